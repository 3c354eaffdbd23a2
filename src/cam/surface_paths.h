// Surface toolpaths: each region of closed outlines faced by parallel passes along X or Y inside its
// boundary (the region offset for the way of working at the edge), then the boundary itself.
#pragma once
#include <cstdint>
#include <vector>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

// One surface run's parameters: the operation record's choices and the tool's bottom diameter.
struct TSurfacePar {
  int La = 1;
  uint8_t EdgeMode = 1;  // 0 inside, 1 on the edge, 2 outside
  Extended EdgeDist = 0;  // "Od hrany", used inside and outside
  Extended D = 0;         // tool diameter
  Extended Step = 0;      // between neighbouring passes
  bool Sousledne = true;
  bool AlongY = false;
};

// The offset of a region's boundary: on the edge 0.001, else the tool radius plus the distance.
Extended SurfaceOffsetDist(const TSurfacePar& par);

// Every region's outer outline turned counter-clockwise for climb (clockwise otherwise) and its
// islands the other way.
void OrientSurfaceRegions(const std::vector<std::vector<Adr>>& regions, bool sousledne);

// The boundary of a region (outer outline first) offset by dist: inside moves the outer outline
// inwards and the islands outwards, otherwise the outer outline outwards and the islands inwards;
// closed loops on layer la appended to the list.
void SurfaceBoundary(const std::vector<Adr>& region, Extended dist, bool inside, uint8_t la, Adr& startAdr,
                     Adr& endAdr);

// What a run made: one group per region that gave paths (its passes sorted from the origin, then
// its boundary loops sorted the same way), appended to the output list.
struct TSurfaceResult {
  std::vector<Adr> Groups;
  int Regions = 0;
};

// The surface paths for the working list of closed polylines (consumed and freed); progress, when
// given, is told how many regions are done.
class TProgress;
TSurfaceResult SurfaceToolpaths(const TSurfacePar& par, Adr& workStart, Adr& workEnd, Adr& outStart, Adr& outEnd,
                                TProgress* progress = nullptr);

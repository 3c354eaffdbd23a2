// Pocket toolpaths: the inside of closed outlines around their islands cleared by a meander or
// offset fill and finished by a contour along the boundary, one group of paths per region.
#pragma once
#include <cstdint>
#include <vector>

#include "cam/meander_links.h"
#include "model/geom/geometry.h"
#include "model/records/arena.h"

// One pocket run's parameters: the operation record's fields (fill angles in radians, [0, pi)) and
// the tool geometry they imply. D is a tool's distance (effective radius) at the depth, R its bottom
// radius, S the step between neighbouring passes.
struct TPocketPar {
  int La1 = 1, La2 = 2;
  uint8_t FillType = 0;  // 0 meander, 1 offsets
  uint8_t Strategy = 0;  // 0 one tool, 1 with centre lines in narrow places, 2 with a rest tool
  bool Crossing = true;
  bool Sousledne = true;
  Extended AllError = 0;
  Extended MFillUhel = Pi / 2;
  Extended MfillPridavek = 0.05L;
  Extended ThinError = 0.03L;  // how far a centre line may cut into the walls of a narrow place
  Extended D1 = 0, R1 = 0, S1 = 0;
};

// What a run made and counted: per region a group (fill paths, then finishing contours) appended to
// the output list; the roughing and finishing paths for the two sub-operations; the regions whose
// offsets did not reproduce all their outlines; the centre lines of narrow places kept and dropped.
struct TPocketResult {
  int Failed = 0;
  int Closed = 0;
  int AxisKept = 0, AxisFailed = 0;
  std::vector<Adr> Groups;
  std::vector<Adr> Rough, Fin;
};

// The region offset: the outer outline moved inwards and the islands outwards by dist, cut where
// they meet, the pieces nearer than dist to the region dropped and the rest rejoined into closed
// loops on layer la, appended to the list. region holds the outer outline first.
void RegionOffset(const std::vector<Adr>& region, Extended dist, uint8_t la, Adr& startAdr, Adr& endAdr);

// The centre lines of the region's places too narrow for an offset at dist: the pairs of offset
// pieces that come nearer than dist to the region and meet at both ends (the two walls of such a
// place), each pair's centre line kept when it stays within thinError of both pieces, appended to
// the list after the short-segment rebuild. kept and failed count the pairs.
void NarrowCentreLines(const std::vector<Adr>& region, Extended dist, Extended thinError, uint8_t la, Adr& startAdr,
                       Adr& endAdr, int& kept, int& failed);

// The closed outlines of the list nested into regions: each outer outline followed by the
// outlines directly inside it.
std::vector<std::vector<Adr>> NestRegions(Adr startAdr);

// The meander fill inside a boundary region at angle phi and step s: lines cut at the boundary
// and linked into zig-zags (MeanderChains) along the shorter stretch of boundary between their ends.
void MeanderFill(const std::vector<Adr>& boundary, Extended phi, Extended s, uint8_t la, Adr& startAdr, Adr& endAdr);
// The pieces the meander fill links, in its order: the fill lines' pieces inside the boundary
// region (outer outline first), line by line, each in its direction of travel.
std::vector<TMeanderPiece> MeanderPieces(const std::vector<Adr>& boundary, Extended phi, Extended s);

// Joins each path of the list to the next by a straight link where the link crosses no polyline of
// the limit list, in the list's order.
void JoinFills(Adr& startAdr, Adr& endAdr, Adr limitStart);

// The pocket's paths for the working list of closed polylines (consumed and freed); progress, when
// given, is told how many regions are done.
class TProgress;
TPocketResult PocketToolpaths(const TPocketPar& par, Adr& workStart, Adr& workEnd, Adr& outStart, Adr& outEnd,
                              TProgress* progress = nullptr);

// The raw offset of a polyline: one offset segment per source segment, joined at the corners.
#pragma once
#include <vector>

#include "model/entities/pline_walk.h"
#include "model/geom/geometry.h"
#include "model/records/arena.h"

// Side angles of an offset: to the left or to the right of the direction of travel.
constexpr Extended SideLeft = Pi / 2;
constexpr Extended SideRight = -Pi / 2;

// The segment moved by dist to the side omega. An arc keeps its centre and angle and grows or shrinks
// its radius; when the radius falls below Eps it becomes the line between its moved ends.
TSeg OffsetSeg(const TSeg& seg, Extended dist, Extended omega);

// A polyline under construction, kept as segments so that the corner step can take its last
// segment off again. Seg drops a segment ending within Eps of the last point, as PlineSeg does.
struct TOffsChain {
  Osy Start;
  std::vector<TSeg> Segs;

  void Begin(const Osy& p) {
    Start = p;
    Segs.clear();
  }
  Osy Last() const { return Segs.empty() ? Start : Segs.back().E; }
  bool Seg(const Osy& p, Extended alfa);
};

// The chain as a new record in no list (Extra 0, nothing measured); 0 when it has no segment or the
// arena is exhausted.
Adr ChainRecord(const TOffsChain& chain, uint8_t layer);

// Appends the next offset segment n after the chain's last segment, q being the source corner between
// their source segments: a corner turning away from the offset side is cut where the two meet, one
// turning towards it is rounded about q with radius dist, unless it turns by at most Glob.MinOffsArc
// and the two lengthened by dist/2 meet. True when n itself (possibly shortened) was appended last.
bool OffsetCorner(TOffsChain& chain, const TSeg& n, const Osy& q, bool right, Extended dist);

// The raw offset of the polyline's segments in order; the chain is empty when every segment collapsed.
void RawOffset(Adr src, Extended dist, bool right, TOffsChain& chain);

// Offset clean-up: the raw offsets of the list split at their own and mutual crossings, and the pieces
// touching a source vertex or coming nearer to the source than dist (less 1e-5) removed.
void CleanOffset(Adr src, Extended dist, Adr& startAdr, Adr& endAdr);

// Replaces the polyline in the list, at its place, by its pieces between the points where two of its
// segments meet (neighbours at their joint and the closing joint aside), in order along it: the pieces
// Divide and PlineTrunc cut a single polyline into.
void SplitAtCrossings(Adr rec, Adr& startAdr, Adr& endAdr);

// A new record (in no list) of q's segments followed by p's; q's layer.
Adr JoinedRecord(Adr q, Adr p);

// FindDir of a closed polyline already known not to cross itself (the crossing test skipped):
// stores the clockwise bit and returns it. Defined beside FindDir.
bool SimpleLoopDir(Adr rec);

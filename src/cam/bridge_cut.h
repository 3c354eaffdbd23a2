// Bridges (holding tabs): a gap cut into a toolpath around a point, the pieces taking the path's
// place in its list.
#pragma once
#include <vector>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

// A place on a polyline: segment Seg (from 0) at the fraction T of its length.
struct TPathPos {
  int Seg = 0;
  Extended T = 0;
};

// The point of the polyline nearest to p, looked for on its nearest segment: the perpendicular foot
// on a line, the nearest point of an arc, the nearer end when the foot falls outside the segment
// (the first segment of equally near ones). False for a record without segments.
bool NearestOnPline(Adr rec, const Osy& p, Osy& c, TPathPos& at);

// Cuts out of the polyline rec the stretch through at (the point c) that lies inside the circle of
// radius r around c, up to its crossings with the circle; an end of the path inside the circle goes
// with it. Every other segment stays as it was. An open path, or a closed one whose first point
// lies outside the gap, leaves up to two pieces (on a closed path they meet at its first point); a
// closed path whose first point lies in the gap leaves one open path from one end of the gap round
// to the other. The pieces are inserted in rec's place in startAdr..endAdr (the list holding rec)
// and rec is deleted; they are returned in order (none when the whole path lies in the circle).
// Nothing changes for r <= 0 or a record without segments (false).
bool BridgeCut(Adr rec, const TPathPos& at, const Osy& c, Extended r, Adr& startAdr, Adr& endAdr,
               std::vector<Adr>& pieces);

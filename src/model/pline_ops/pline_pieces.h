// Pieces of polylines: the parts of a segment on either side of a point on it, and the builder calls
// that write a polyline up to or on from such a point.
#pragma once
#include <cstdint>

#include "model/entities/pline_walk.h"
#include "model/geom/geometry.h"
#include "model/records/arena.h"

// The signed angle of the part of seg from its start to pt, pt lying on seg (0 for a line), in the
// arc's sense; within Eps of no turn at all it is 0.
Extended HeadAngle(const TSeg& seg, const Osy& pt);
// The same for the part from pt to the segment's end.
Extended TailAngle(const TSeg& seg, const Osy& pt);

// Begins a polyline in the builder: rec's first point, every segment before adrSect and the part of
// adrSect up to pt (segments added with tolerance Eps).
void WriteHead(Adr rec, Adr adrSect, const Osy& pt);
// Begins a polyline at pt in the builder: the rest of adrSect and every later segment.
void WriteTail(Adr rec, Adr adrSect, const Osy& pt);
// Finishes the builder's polyline into the list; a piece without a segment (which the builder makes a
// point) is deleted again and 0 returned.
Adr EndPiece(uint8_t layer, Adr& startAdr, Adr& endAdr);

// Where the user picked the polyline (Trim, Extend): clears its selection mark and finds where the
// pick box min..max first crosses it, its segments in order, each against the box's bottom, right,
// top and left edges (the edge as the line of the crossing). False when no segment crosses the box.
bool PickOnPolyline(Adr rec, const Osy& min, const Osy& max, Adr& pickSect, Osy& pick);

// Trim, extend and break as operations on the list they are given: they change the polyline, put
// what they make into that list and never touch the screen. TEnPline's Trim, Extend and BreakPline
// are these on the drawing list, followed by a redraw.
#pragma once
#include <cstdint>
#include <vector>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

// What an edit did: NotAPline (no polyline with a segment: nothing looked at), Unchanged (the pick or
// the cut was not found; the polyline only lost its selection mark) or Changed.
enum class TPlineEdit { NotAPline, Unchanged, Changed };

// Trim: the part of rec picked by the box min..max between the nearest cuts by the polylines from
// firstEdge on is removed; the kept pieces (0 when none) are appended to startAdr..endAdr, the list
// that holds rec, and rec is deleted from it.
TPlineEdit TrimPline(Adr rec, const Osy& min, const Osy& max, Adr firstEdge, Adr& startAdr, Adr& endAdr,
                     Adr& piece1, Adr& piece2);
// Extend: the end of rec picked by the box min..max lengthened to the nearest boundary among the
// polylines from firstEdge on; the result replaces rec at the end of startAdr..endAdr.
TPlineEdit ExtendPline(Adr rec, const Osy& min, const Osy& max, Adr firstEdge, Adr& startAdr, Adr& endAdr);
// Break: rec split at its point nearest to pt (among the feet on its segments) into the list
// startAdr..endAdr that holds it.
TPlineEdit BreakPlineNear(Adr rec, const Osy& pt, Adr& startAdr, Adr& endAdr);

// Join as TEnPline::Join does it, telling for every polyline that took part the record it ended in
// (itself when it joined nothing). Records glued into another are freed: their addresses are only
// names here.
struct TJoinEnd {
  Adr Rec;
  Adr Into;
};
std::vector<TJoinEnd> JoinReporting(uint8_t layer, Adr& startAdr, Adr& endAdr);

// The polyline rebuilt without the segments that end within t (in x and in y) of the last point
// kept, its last point still reached: a new record on its layer appended to startAdr..endAdr, rec
// untouched; 0 when nothing is left. A polyline shorter than t both ways can become a point.
Adr DropShortSegments(Adr rec, Extended t, Adr& startAdr, Adr& endAdr);

// Doubly linked record lists and the allocation of new records.
#pragma once
#include <cstdint>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

// Lists are (StartAdr, EndAdr) pairs passed by reference; an empty list has both 0.
// Every operation given address 0 or an empty list does nothing.

Adr LinkRec(Adr rec, Adr& startAdr, Adr& endAdr);
void UnlinkRec(Adr rec, Adr& startAdr, Adr& endAdr);
void DeleteRec(Adr rec, Adr& startAdr, Adr& endAdr);
void FreeList(Adr& startAdr, Adr& endAdr);
void InsertRec(Adr after, Adr rec, Adr& startAdr, Adr& endAdr);
void ReplaceRec(Adr oldRec, Adr newRec, Adr& startAdr, Adr& endAdr);
void SwapRec(Adr a, Adr b, Adr& startAdr, Adr& endAdr);
void AppendList(Adr& startAdr1, Adr& endAdr1, Adr& startAdr2, Adr& endAdr2);
void ReverseList(Adr& startAdr, Adr& endAdr);
Adr GroupList(bool draw, Adr& startAdr, Adr& endAdr);
// A point on the entity for inside/outside tests: a polyline's first segment midpoint, a point's
// position; groups and texts answer with their first member's.
Osy TestPoint(Adr rec);

// The outline group a text record owns: 0 for other kinds, for none, and for an address that
// does not name a live group record.
Adr TextOwnedGroup(Adr rec);

// Allocates a record of size bytes with the header filled (Size, Layer, Flags 1, Kind),
// not linked anywhere; 0 when the arena is exhausted.
Adr NewRecord(int32_t size, uint8_t kind, uint8_t layer);

// The offset clean-up as it was before its distance tests ran in doubles: every decision in
// extended precision and every closed piece through FindDir. The tests hold the fast path to it.
#pragma once
#include "model/geom/geometry.h"
#include "model/records/arena.h"

namespace offset_oracle {

// TEnPline::GenOffsetOpen and GenOffsetClose, with the oracle's clean-up.
void GenOffsetOpen(Adr src, Extended dist, bool right, Adr& offsStart, Adr& offsEnd, uint8_t la);
void GenOffsetClose(Adr src, Extended dist, bool inside, Adr& offsStart, Adr& offsEnd, uint8_t la);
void CleanOffset(Adr src, Extended dist, Adr& startAdr, Adr& endAdr);

}  // namespace offset_oracle

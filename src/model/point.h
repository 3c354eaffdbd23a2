// TEnPoint: the point entity (record kind 1).
#pragma once
#include <cstdint>

#include "model/arena.h"
#include "model/geometry.h"

class TEnPoint {
 public:
  Adr Add(const Osy& s, uint8_t layer, Adr& startAdr, Adr& endAdr) const;
};

extern const TEnPoint EnPoint;

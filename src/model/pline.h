// TEnPline: the polyline entity (record kind 2), a stateless set of operations over records.
#pragma once
#include <cstdint>

#include "model/arena.h"
#include "model/geometry.h"

class TEnPline {
 public:
  void LineAdd(const Osy& s, const Osy& e, uint8_t layer, Adr& startAdr, Adr& endAdr) const;
  bool OpenPline(Adr adresa) const;
  bool FindDir(Adr adresa) const;
};

extern const TEnPline EnPline;

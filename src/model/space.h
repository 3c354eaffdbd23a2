// TEnSpace: the 3D polyline entity (record kind 5), a stateless set of operations over records.
#pragma once
#include "model/arena.h"

class TEnSpace {
 public:
  // Sets the closed bit of Extra when the end point meets the start point.
  bool FindDir(Adr adresa) const;
};

extern const TEnSpace EnSpace;

// Axis-parallel boxes: the envelopes the indexes and scans compare.
#pragma once
#include "model/geom/geometry.h"

// An axis-parallel box. The empty box meets nothing; a box with an infinite side meets everything
// on that side.
struct TBox {
  Extended MinX, MinY, MaxX, MaxY;
};

// A box in doubles that contains an extended one (its sides rounded outwards), for quick pruning.
struct TBoxD {
  double MinX, MinY, MaxX, MaxY;
};

// One segment of a polyline as the geometry sees it.
#pragma once
#include "model/geom/geometry.h"

// One segment of a stored polyline (the planar part for a 3D one): start, signed angle, end.
struct TSeg {
  Osy S;
  Extended Alfa = 0;
  Osy E;
};

// The safety check every NC program passes before a byte of it is written.
#pragma once
#include <string>
#include <vector>

#include "exchange/nc_program.h"

struct TNcLimits {
  double Travel = 1;  // the travel height: rapid moves across the work stay at or above it
  // Per layer (index 1..64): how low a vertical rapid move may go, the height where the plunge
  // feed starts (lower where the layer reaches a depth at rapid speed).
  std::vector<double> RapidFloor;
  double MinFeed = 0;  // the smallest feed the post writes as more than 0 (mm/s)
};

// No rapid move across the work below the travel height and no rapid move down but straight down
// to the layer's floor; the first move of the program goes straight up to the travel height; the spindle (or the laser) runs before any
// move below the material; every arc's end lies on the circle of its start and centre within
// NcArcEndTolerance; no feed move at a feed the post would write as 0. False with an "Err:" line
// naming the file and the move.
bool CheckNcProgram(const TNcProgram& program, const TNcLimits& limits, std::string& error);

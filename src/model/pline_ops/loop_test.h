// The two scans behind TEnPline::LoopTest, exposed so that tests can hold them to the same answers.
#pragma once
#include "model/geom/geometry.h"
#include "model/records/arena.h"

// The first self-intersection in the order segment i, then each later segment j.
struct TLoopHit {
  int Count = 0;  // 0, 1 or 2
  Osy P1, P2;
  Adr AdrP = 0;  // the segment entry reported
};

// Every pair in order: for short polylines and as the reference.
TLoopHit LoopTestScan(Adr adresa);
// Segment envelopes swept by x: only pairs whose envelopes may meet are intersected; the answer
// is the pair the ordered scan would reach first.
TLoopHit LoopTestSweep(Adr adresa);

// The drawing of the view and edit benchmarks: 10,000 closed outlines of 100 segments (50 teeth of
// a line and an arc), 100 x 100 over the limits (0,0)-(300,200).
#pragma once
#include <cmath>

#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

constexpr int MillionCopies = 10000;
constexpr int MillionTeeth = 50;

// One closed outline of 100 segments about centre: the tips of the teeth are arcs.
inline void AddToothedOutline(const Osy& centre) {
  constexpr Extended radius = 1.2L;
  Adr rec = NewRecord(OffPlineFirstSeg + PlineSegSize * 2 * MillionTeeth, KindPline, LayerOrig);
  auto at = [&](int k, Extended r) {
    const Extended a = 2 * Pi * k / (2 * MillionTeeth);
    return Osy{centre.x + r * cosl(a), centre.y + r * sinl(a)};
  };
  PutOsy(rec + OffPlineStart, at(0, radius * 0.8L));
  for (int k = 0; k < 2 * MillionTeeth; ++k) {
    const bool tip = k % 2 == 1;
    PutSeg(rec + OffPlineFirstSeg + PlineSegSize * k, at(k + 1, (k + 1) % 2 == 1 ? radius : radius * 0.8L),
           tip ? 0.6L : 0);
  }
  SetRecExtra(rec, ExtraClosed);
  LinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
}

// The whole drawing into the (empty) drawing list.
inline void AddMillionSegments() {
  for (int i = 0; i < MillionCopies; ++i) AddToothedOutline(Osy{1.5L + 3 * (i % 100), 1.0L + 2 * (i / 100)});
}

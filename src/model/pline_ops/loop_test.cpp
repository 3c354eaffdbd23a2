// LoopTest: the first self-intersection of a polyline, by an envelope sweep on long polylines.
#include "model/pline_ops/loop_test.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/geom/seg_cross.h"
#include "model/pline_ops/segment_index.h"

namespace {

// Below this many segments the plain ordered scan is cheaper than building the sweep.
constexpr int32_t SweepFrom = 48;

struct TLoopPline {
  Adr Rec = 0;
  int32_t Count = 0;  // segments
  Osy First;
  bool Closed = false;
};

TLoopPline LoopPline(Adr adresa) {
  TLoopPline p;
  p.Rec = adresa;
  p.Count = PlineSegCount(adresa);
  p.First = GetOsy(adresa + OffPlineStart);
  p.Closed = SamePoint(p.First, GetOsy(PlineEndAdr(adresa) - OsySize));
  return p;
}

// Whether the polyline is too short to cross itself at all.
bool CannotLoop(const TLoopPline& p) {
  return p.Count <= 1 || (p.Count == 2 && p.Closed);
}

// The result of the pair (i, j), i < j, when it counts as a self-intersection; Count 0 otherwise.
// Neighbours meeting at their joint, and the closing joint of a closed polyline, do not count.
// arcs holds the segments' ArcGeom when the caller measured them, else it is null.
TLoopHit TestPair(const TLoopPline& p, int32_t i, int32_t j, const TArcGeom* arcs) {
  TLoopHit hit;
  Adr adrI = PlineSegAdr(p.Rec, i), adrJ = PlineSegAdr(p.Rec, j);
  TSeg a = ReadSeg(adrI), b = ReadSeg(adrJ);
  // Neighbours count only with a second point; most certainly have none.
  if (arcs && j == i + 1 && MeetOnlyAtJoint(a.S, a.E, a.Alfa, arcs[i], b.S, b.E, b.Alfa, arcs[j])) return hit;
  int n = arcs ? SegCrossOf(a.S, a.E, a.Alfa, arcs[i], b.S, b.E, b.Alfa, arcs[j], hit.P1, hit.P2)
               : SegCross(a.S, a.E, a.Alfa, b.S, b.E, b.Alfa, hit.P1, hit.P2);
  if (n == 0) return hit;
  bool last = j == p.Count - 1;
  if (n == 1 && j == i + 1) return hit;
  if (n == 1 && i == 0 && last && p.Closed) return hit;
  hit.AdrP = adrI;
  if (i == 0 && SamePoint(hit.P1, p.First)) {
    // A crossing at the very start is reported on the later segment, an overlap from its far end.
    if (n == 2 && last)
      hit.P1 = hit.P2;
    else
      hit.AdrP = adrJ;
  }
  hit.Count = n;
  return hit;
}

}  // namespace

TLoopHit LoopTestScan(Adr adresa) {
  TLoopPline p = LoopPline(adresa);
  if (CannotLoop(p)) return TLoopHit{};
  for (int32_t i = 0; i < p.Count; ++i)
    for (int32_t j = i + 1; j < p.Count; ++j) {
      TLoopHit hit = TestPair(p, i, j, nullptr);
      if (hit.Count > 0) return hit;
    }
  return TLoopHit{};
}

TLoopHit LoopTestSweep(Adr adresa) {
  TLoopPline p = LoopPline(adresa);
  if (CannotLoop(p)) return TLoopHit{};
  std::vector<TBox> boxes(p.Count);
  std::vector<TArcGeom> arcs(p.Count);
  // Boxes in the order of their left sides, each under a key in doubles no greater than its left side.
  std::vector<std::pair<double, int32_t>> order(p.Count);
  for (int32_t i = 0; i < p.Count; ++i) {
    TBox exact;
    SegBoxes(ReadSeg(PlineSegAdr(adresa, i)), exact, boxes[i], arcs[i]);
    order[i] = {OuterBoxD(boxes[i]).MinX, i};
  }
  std::sort(order.begin(), order.end());

  // Every pair whose boxes meet is a candidate; the smallest (i, j) that counts is the answer. A box
  // leaves the active ones once it ends before the key of the box at hand: every later box starts
  // after that key.
  TLoopHit best;
  int32_t bestI = p.Count, bestJ = p.Count;
  std::vector<int32_t> active;
  for (const auto& entry : order) {
    double key = entry.first;
    int32_t k = entry.second;
    const TBox& box = boxes[k];
    std::erase_if(active, [&](int32_t a) { return boxes[a].MaxX < key; });
    for (int32_t a : active) {
      if (boxes[a].MinY > box.MaxY || box.MinY > boxes[a].MaxY) continue;
      int32_t i = std::min(a, k), j = std::max(a, k);
      if (i > bestI || (i == bestI && j > bestJ)) continue;
      TLoopHit hit = TestPair(p, i, j, arcs.data());
      if (hit.Count == 0) continue;
      best = hit;
      bestI = i;
      bestJ = j;
    }
    active.push_back(k);
  }
  return best;
}

namespace {

// Short polylines: the ordered scan, with the slack boxes tested before each pair of segments (a
// pair whose boxes do not meet cannot cross), so the same first crossing is found without most of
// the segment tests; the boxes live on the stack.
TLoopHit LoopTestShort(Adr adresa) {
  TLoopPline p = LoopPline(adresa);
  if (CannotLoop(p)) return TLoopHit{};
  std::array<TBox, SweepFrom> boxes;
  std::array<TArcGeom, SweepFrom> arcs;
  for (int32_t i = 0; i < p.Count; ++i) {
    TBox exact;
    SegBoxes(ReadSeg(PlineSegAdr(adresa, i)), exact, boxes[size_t(i)], arcs[size_t(i)]);
  }
  for (int32_t i = 0; i < p.Count; ++i)
    for (int32_t j = i + 1; j < p.Count; ++j) {
      if (!BoxesMeet(boxes[size_t(i)], boxes[size_t(j)])) continue;
      TLoopHit hit = TestPair(p, i, j, arcs.data());
      if (hit.Count > 0) return hit;
    }
  return TLoopHit{};
}

}  // namespace

int TEnPline::LoopTest(Adr adresa, Osy& p1, Osy& p2, Adr& adrP) const {
  if (adresa == 0 || RecKind(adresa) != KindPline) return 0;
  TLoopHit hit = PlineSegCount(adresa) < SweepFrom ? LoopTestShort(adresa) : LoopTestSweep(adresa);
  if (hit.Count == 0) return 0;
  p1 = hit.P1;
  p2 = hit.P2;
  adrP = hit.AdrP;
  return hit.Count;
}

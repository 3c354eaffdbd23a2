// Paths for the crossing scans: stretches of polylines, how BreakPlineOnPoint would cut them, and the
// ordered pair scans of CrossTestSect and CrossTest over them.
#include "model/pline_ops/pline_path.h"

#include <algorithm>
#include <cmath>

#include "model/geom/seg_cross.h"
#include "model/pline_ops/pline_pieces.h"
#include "model/records/pline_builder.h"
#include "model/records/records.h"

namespace {

// Below this many segment pairs a plain scan is cheaper than walking trees.
constexpr int64_t SmallPairs = 64;

bool PlainScan(const TPath& p, const TPath& q) {
  return int64_t(p.Count()) * q.Count() <= SmallPairs || (p.Tree == nullptr && q.Tree == nullptr);
}

// The pairing of CrossTest: a line and an arc in either order meet through SegCrossAL, the line
// passed as the line.
int AnyPairCross(const TSeg& a, const TSeg& b, Osy& p1, Osy& p2) {
  bool arcA = IsArc(a.Alfa), arcB = IsArc(b.Alfa);
  if (!arcA && !arcB) return SegCrossLL(a.S, a.E, b.S, b.E, p1, p2);
  if (arcA && arcB) return SegCrossAA(a.S, a.E, a.Alfa, b.S, b.E, b.Alfa, p1, p2);
  if (!arcA) return SegCrossAL(a.S, a.E, b.S, b.E, b.Alfa, p1, p2);
  return SegCrossAL(b.S, b.E, a.S, a.E, a.Alfa, p1, p2);
}

// The first pair (i, j) in scan order for which test holds, plainly or through the spans.
template <class FTest>
bool FirstPair(const TPath& p, const TPath& q, FTest test, int32_t& i, int32_t& j) {
  if (PlainScan(p, q)) {
    for (i = 0; i < p.Count(); i++)
      for (j = 0; j < q.Count(); j++)
        if (test(i, j)) return true;
    return false;
  }
  TSpanList a, b;
  p.Spans(a);
  q.Spans(b);
  return FirstSpanPair(a, b, test, i, j);
}

}  // namespace

TSeg TPath::Seg(int32_t k) const {
  int32_t h = int32_t(Head.size());
  if (k < h) return Head[size_t(k)];
  k -= h;
  if (k < Run()) return ReadSeg(PlineSegAdr(Src, A + k));
  return Tail[size_t(k - Run())];
}

Osy TPath::Last() const {
  return Count() == 0 ? Start : Seg(Count() - 1).E;
}

bool TPath::WholeSource() const {
  return Src != 0 && Head.empty() && Tail.empty() && A == 0 && B == PlineSegCount(Src);
}

void TPath::Measure() {
  Env = Count() == 0 ? PointBox(Start, 0) : EmptyBox();
  OwnSlack.clear();
  auto own = [&](const TSeg& seg) {
    Unite(Env, SegBox(seg));
    OwnSlack.push_back(SegSlackBox(seg));
  };
  for (const TSeg& seg : Head) own(seg);
  if (Tree != nullptr && Run() > 0) {
    Unite(Env, Tree->Envelope(Src, A, B));
  } else {
    for (int32_t k = A; k < B; k++) own(ReadSeg(PlineSegAdr(Src, k)));
  }
  for (const TSeg& seg : Tail) own(seg);
}

void TPath::Spans(TSpanList& spans) const {
  spans.clear();
  bool measured = OwnSlack.size() == Head.size() + Tail.size() + (Tree != nullptr ? 0 : size_t(Run()));
  size_t own = 0;
  auto single = [&](int32_t k, const TSeg& seg) {
    spans.push_back(TSegSpan{nullptr, 0, k, measured ? OwnSlack[own++] : SegSlackBox(seg)});
  };
  int32_t k = 0;
  for (const TSeg& seg : Head) single(k++, seg);
  if (Tree != nullptr && Run() > 0) {
    AppendTreeSpans(*Tree, A, B, k, spans);
    k += Run();
  } else {
    for (int32_t s = A; s < B; s++) single(k++, ReadSeg(PlineSegAdr(Src, s)));
  }
  for (const TSeg& seg : Tail) single(k++, seg);
}

TPath RecordPath(Adr rec, const TSegTree* tree) {
  TPath p;
  p.Src = rec;
  p.Tree = tree;
  p.Start = GetOsy(rec + OffPlineStart);
  p.B = PlineSegCount(rec);
  p.Measure();
  return p;
}

TPath SubPath(const TPath& p, int32_t from, int32_t to) {
  TPath s;
  s.Src = p.Src;
  s.Tree = p.Tree;
  s.Start = from == 0 ? p.Start : p.Seg(from - 1).E;
  int32_t h = int32_t(p.Head.size()), r = p.Run();
  for (int32_t k = from; k < std::min(to, h); k++) s.Head.push_back(p.Head[size_t(k)]);
  int32_t lo = std::max(from, h) - h, hi = std::min(to, h + r) - h;
  if (lo < hi) {
    s.A = p.A + lo;
    s.B = p.A + hi;
  }
  for (int32_t k = std::max(from, h + r); k < to; k++) s.Tail.push_back(p.Tail[size_t(k - h - r)]);
  return s;
}

bool BuilderDrops(const Osy& last, const Osy& p) {
  return fabsl(p.x - last.x) <= Eps && fabsl(p.y - last.y) <= Eps;
}

bool BuilderClean(Adr rec) {
  for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    if (BuilderDrops(seg.S, seg.E)) return false;
  }
  return true;
}

std::vector<TPath> SplitPath(const TPath& p, int32_t k, const Osy& x) {
  int32_t n = p.Count();
  if ((k == 0 && SamePoint(x, p.Start)) || (k == n - 1 && SamePoint(x, p.Last()))) return {p};
  TSeg cut = p.Seg(k);
  std::vector<TPath> pieces;

  // Up to x: the earlier segments as they are (each was kept by the builder once already, so it is
  // kept again), then the part of the cut segment unless it falls within Eps of its start.
  TPath one = SubPath(p, 0, k);
  if (!BuilderDrops(cut.S, x)) one.Tail.push_back(TSeg{cut.S, HeadAngle(cut, x), x});
  if (one.Count() > 0) pieces.push_back(std::move(one));

  // From x: the rest of the cut segment; when it is dropped, the following segments start at x until
  // one is kept, after which they run on unchanged.
  std::vector<TSeg> prefix;
  Osy written = x;
  if (!BuilderDrops(x, cut.E)) {
    prefix.push_back(TSeg{x, TailAngle(cut, x), cut.E});
    written = cut.E;
  }
  int32_t s = k + 1;
  for (; s < n; s++) {
    TSeg seg = p.Seg(s);
    if (written.x == seg.S.x && written.y == seg.S.y) break;
    if (BuilderDrops(written, seg.E)) continue;
    prefix.push_back(TSeg{written, seg.Alfa, seg.E});
    written = seg.E;
  }
  TPath two = SubPath(p, s, n);
  two.Start = x;
  two.Head.insert(two.Head.begin(), prefix.begin(), prefix.end());
  if (two.Count() > 0) pieces.push_back(std::move(two));
  return pieces;
}

Adr WritePath(const TPath& p, uint8_t layer, Adr& startAdr, Adr& endAdr) {
  PlineBegin(p.Start);
  for (int32_t k = 0; k < p.Count(); k++) {
    TSeg seg = p.Seg(k);
    PlineSeg(seg.E, seg.Alfa, Eps);
  }
  return EndPiece(layer, startAdr, endAdr);
}

bool FirstSectCross(const TPath& p, const TPath& q, int32_t& i, int32_t& j, Osy& cross) {
  if (p.Count() == 0 || q.Count() == 0 || BoxesApart(p.Env, q.Env)) return false;
  const Osy f1 = p.Start, l1 = p.Last(), f2 = q.Start, l2 = q.Last();
  auto endOfBoth = [&](const Osy& x) {
    return (SamePoint(x, f1) || SamePoint(x, l1)) && (SamePoint(x, f2) || SamePoint(x, l2));
  };
  Osy found;
  auto test = [&](int32_t a, int32_t b) {
    TSeg s = p.Seg(a), t = q.Seg(b);
    Osy p1, p2;
    int n = SegCross(s.S, s.E, s.Alfa, t.S, t.E, t.Alfa, p1, p2);
    if (n == 0) return false;
    if (endOfBoth(p1)) {  // a meeting end to end does not count
      if (n == 1 || endOfBoth(p2)) return false;
      p1 = p2;
    }
    found = p1;
    return true;
  };
  if (!FirstPair(p, q, test, i, j)) return false;
  cross = found;
  return true;
}

bool FirstAnyCross(const TPath& p, const TPath& q, Osy& cross) {
  Osy found;
  auto test = [&](int32_t a, int32_t b) {
    TSeg s = p.Seg(a), t = q.Seg(b);
    Osy p2;
    return AnyPairCross(s, t, found, p2) > 0;
  };
  int32_t i, j;
  if (!FirstPair(p, q, test, i, j)) return false;
  // Tests after the first pair's may have overwritten the point: take it again from that pair.
  Osy p2;
  AnyPairCross(p.Seg(i), q.Seg(j), cross, p2);
  return true;
}

void AllCrossings(const TPath& p, const TPath& q, std::vector<TPairHit>& hits) {
  hits.clear();
  auto add = [&](int32_t a, int32_t b) {
    TSeg s = p.Seg(a), t = q.Seg(b);
    Osy p1, p2;
    int n = SegCross(s.S, s.E, s.Alfa, t.S, t.E, t.Alfa, p1, p2);
    if (n >= 1) hits.push_back(TPairHit{a, b, p1});
    if (n == 2) hits.push_back(TPairHit{a, b, p2});
  };
  if (PlainScan(p, q)) {
    for (int32_t a = 0; a < p.Count(); a++)
      for (int32_t b = 0; b < q.Count(); b++) add(a, b);
    return;
  }
  TSpanList sa, sb;
  p.Spans(sa);
  q.Spans(sb);
  std::vector<std::pair<int32_t, int32_t>> pairs;
  ForEachSpanPair(sa, sb, [&](int32_t a, int32_t b) { pairs.emplace_back(a, b); });
  std::sort(pairs.begin(), pairs.end());
  for (auto [a, b] : pairs) add(a, b);
}

// Envelope indexes over polyline segments and records, visited in stored order so that indexed scans
// find exactly what the plain ordered scans find.
#pragma once
#include <cstdint>
#include <vector>

#include "model/entities/pline_walk.h"
#include "model/geom/box.h"
#include "model/geom/geometry.h"
#include "model/records/arena.h"

// Boxes (model/geom/box.h) of points and segments.
TBox EmptyBox();
TBox PointBox(const Osy& p, Extended grow);
// The box grown by d on every side.
TBox Grown(const TBox& b, Extended d);
// The segment's exact envelope (ArcBox).
TBox SegBox(const TSeg& seg);
// The segment's envelope grown by how far a point that the segment primitives report, or a foot that
// PerpLine / PerpArc accept, may lie from it: Eps on lines and joints, and on an arc also its angular
// slack of Eps radians. A segment that cannot be measured gets an unbounded box.
TBox SegSlackBox(const TSeg& seg);
// SegBox and SegSlackBox together, and the arc's geometry when the segment is an arc.
void SegBoxes(const TSeg& seg, TBox& exact, TBox& slack, TArcGeom& arc);
void Unite(TBox& box, const TBox& other);
// Closed overlap; an empty box meets nothing.
bool BoxesMeet(const TBox& a, const TBox& b);
// Whether the boxes are apart by more than Eps in x or in y (the envelope test of the scans).
bool BoxesApart(const TBox& a, const TBox& b);
// Distance from p to the nearest point of the box; 0 inside.
Extended BoxDist(const TBox& box, const Osy& p);

TBoxD OuterBoxD(const TBox& box);
// The squared distance from (x, y) to the box; 0 inside.
inline double BoxDist2D(const TBoxD& b, double x, double y) {
  double dx = b.MinX - x > x - b.MaxX ? b.MinX - x : x - b.MaxX;
  double dy = b.MinY - y > y - b.MaxY ? b.MinY - y : y - b.MaxY;
  dx = dx > 0 ? dx : 0;
  dy = dy > 0 ? dy : 0;
  return dx * dx + dy * dy;
}

// The segments of one polyline record, in stored order, in blocks of SegBlock under a binary tree of
// boxes. The tree keeps boxes only: the segments are read from whichever record holds them, so an
// identical copy of the record can use the tree of the original.
constexpr int32_t SegBlock = 8;

class TSegTree {
 public:
  explicit TSegTree(Adr rec);
  int32_t Count() const { return Count_; }
  const TBox& SegSlack(int32_t i) const { return Segs_[size_t(i)].Slack; }
  // ArcGeom of an arc segment; radius 0 for a line.
  const TArcGeom& Arc(int32_t i) const { return Segs_[size_t(i)].Arc; }
  // The exact envelope of segments first..end-1 of rec (first < end).
  TBox Envelope(Adr rec, int32_t first, int32_t end) const;

  // Nodes: 1 is the root, 2k and 2k+1 the children of k; the leaves are the blocks.
  int32_t Leaves() const { return Leaves_; }
  const TBox& NodeSlack(int32_t node) const { return Nodes_[size_t(node)].Slack; }
  // The slack boxes in doubles, containing the extended ones.
  const TBoxD& NodeSlackD(int32_t node) const { return Nodes_[size_t(node)].SlackD; }
  const TBoxD& SegSlackD(int32_t i) const { return Segs_[size_t(i)].SlackD; }
  const TBox& NodeExact(int32_t node) const { return Nodes_[size_t(node)].Exact; }
  int32_t NodeFirst(int32_t node) const;  // first segment under the node
  int32_t NodeEnd(int32_t node) const;    // one past the last, at most Count
  bool IsBlock(int32_t node) const { return node >= Leaves_; }

 private:
  int32_t Count_ = 0;
  int32_t Leaves_ = 1;  // blocks rounded up to a power of two
  // What a query reads of one segment or node lies together.
  struct TSegEntry {
    TBox Slack;
    TBoxD SlackD;
    TArcGeom Arc;
  };
  struct TNodeEntry {
    TBox Slack, Exact;
    TBoxD SlackD;
  };
  std::vector<TSegEntry> Segs_;
  std::vector<TNodeEntry> Nodes_;
};

// A run of consecutive segments of a path for the pair scans: a tree node (all its segments), one
// segment of a tree, or one segment of the path's own (Tree null). Lo is the path's index of the
// first segment covered.
struct TSegSpan {
  const TSegTree* Tree = nullptr;
  int32_t Node = 0;  // > 0: a tree node; 0: one segment
  int32_t Lo = 0;
  TBox Box;
};
using TSpanList = std::vector<TSegSpan>;

// Appends the spans of segments first..end-1 of the tree, the first of them being the path's segment lo:
// single segments for partial blocks, the fewest whole nodes for the rest, in order.
void AppendTreeSpans(const TSegTree& tree, int32_t first, int32_t end, int32_t lo, TSpanList& spans);

// Pair scans over two span lists. A pair whose slack boxes do not meet cannot meet (the primitives
// report nothing there), so only pairs whose boxes meet are offered.
namespace span_detail {

inline int32_t Width(const TSegSpan& s) {
  return s.Node == 0 ? 1 : s.Tree->NodeEnd(s.Node) - s.Tree->NodeFirst(s.Node);
}

// Calls f with each child span of a node span, in order.
template <class F>
void ForChildren(const TSegSpan& s, F f) {
  const TSegTree& t = *s.Tree;
  if (t.IsBlock(s.Node)) {
    int32_t first = t.NodeFirst(s.Node);
    for (int32_t i = first; i < t.NodeEnd(s.Node); i++) f(TSegSpan{&t, 0, s.Lo + (i - first), t.SegSlack(i)});
    return;
  }
  int32_t left = 2 * s.Node, right = left + 1;
  f(TSegSpan{&t, left, s.Lo, t.NodeSlack(left)});
  if (t.NodeFirst(right) < t.Count())
    f(TSegSpan{&t, right, s.Lo + (t.NodeFirst(right) - t.NodeFirst(left)), t.NodeSlack(right)});
}

template <class FTest>
struct TFirstPair {
  FTest& Test;
  int32_t BestI, BestJ;
  bool Found = false;

  // Whether some pair under (a, b) could still come before the best pair found.
  bool CanBeat(const TSegSpan& a, const TSegSpan& b) const {
    return !Found || a.Lo < BestI || (a.Lo == BestI && b.Lo < BestJ);
  }
  void Visit(const TSegSpan& a, const TSegSpan& b) {
    if (!CanBeat(a, b) || !BoxesMeet(a.Box, b.Box)) return;
    if (a.Node == 0 && b.Node == 0) {
      if (Test(a.Lo, b.Lo)) {
        Found = true;
        BestI = a.Lo;
        BestJ = b.Lo;
      }
      return;
    }
    if (a.Node != 0 && (b.Node == 0 || Width(a) >= Width(b)))
      ForChildren(a, [&](const TSegSpan& c) { Visit(c, b); });
    else
      ForChildren(b, [&](const TSegSpan& c) { Visit(a, c); });
  }
};

template <class F>
void VisitAll(const TSegSpan& a, const TSegSpan& b, F& f) {
  if (!BoxesMeet(a.Box, b.Box)) return;
  if (a.Node == 0 && b.Node == 0) {
    f(a.Lo, b.Lo);
    return;
  }
  if (a.Node != 0 && (b.Node == 0 || Width(a) >= Width(b)))
    ForChildren(a, [&](const TSegSpan& c) { VisitAll(c, b, f); });
  else
    ForChildren(b, [&](const TSegSpan& c) { VisitAll(a, c, f); });
}

// Every pair i < j under one span, each once.
template <class F>
void VisitSelf(const TSegSpan& s, F& f) {
  if (s.Node == 0) return;
  const TSegTree& t = *s.Tree;
  if (t.IsBlock(s.Node)) {
    int32_t first = t.NodeFirst(s.Node), end = t.NodeEnd(s.Node);
    for (int32_t i = first; i < end; i++)
      for (int32_t j = i + 1; j < end; j++)
        if (BoxesMeet(t.SegSlack(i), t.SegSlack(j))) f(s.Lo + (i - first), s.Lo + (j - first));
    return;
  }
  TSegSpan left{&t, 2 * s.Node, s.Lo, t.NodeSlack(2 * s.Node)};
  VisitSelf(left, f);
  int32_t right = 2 * s.Node + 1;
  if (t.NodeFirst(right) >= t.Count()) return;
  TSegSpan rightSpan{&t, right, s.Lo + (t.NodeFirst(right) - t.NodeFirst(2 * s.Node)), t.NodeSlack(right)};
  VisitSelf(rightSpan, f);
  VisitAll(left, rightSpan, f);
}

}  // namespace span_detail

// The first pair (i, j), in the order of i and then of j, whose boxes meet and for which test(i, j)
// holds; false when there is none. test may be called for other pairs as well, in any order.
template <class FTest>
bool FirstSpanPair(const TSpanList& a, const TSpanList& b, FTest test, int32_t& i, int32_t& j) {
  span_detail::TFirstPair<FTest> scan{test, 0, 0};
  for (const TSegSpan& sa : a)
    for (const TSegSpan& sb : b) scan.Visit(sa, sb);
  i = scan.BestI;
  j = scan.BestJ;
  return scan.Found;
}

// Calls f(i, j) once for every pair whose boxes meet, in no particular order.
template <class F>
void ForEachSpanPair(const TSpanList& a, const TSpanList& b, F f) {
  for (const TSegSpan& sa : a)
    for (const TSegSpan& sb : b) span_detail::VisitAll(sa, sb, f);
}

// A lower bound of the distance DistPoint measures from p to segment i of the tree (seg): to the foot
// PerpLine / PerpArc accept, else to the end point. Found without trigonometry, less an allowance
// for rounding.
Extended SegDistFloor(const TSegTree& tree, int32_t i, const TSeg& seg, const Osy& p);

// Calls f(i, j), i < j, once for every pair of the tree's segments whose boxes meet, in no
// particular order.
template <class F>
void ForEachSelfPair(const TSegTree& tree, F f) {
  if (tree.Count() == 0) return;
  span_detail::VisitSelf(TSegSpan{&tree, 1, 0, tree.NodeSlack(1)}, f);
}

// DistPoint of a polyline through its tree: the same distance and segment as TEnPline::DistPoint,
// visiting only the segments that could become the nearest one.
Extended IndexedDistPoint(const TSegTree& tree, Adr rec, const Osy& pt, Adr& adrSect);
// TEnPline::PointInside through the tree (OpenPline's stored bit included).
bool IndexedPointInside(const TSegTree& tree, Adr rec, const Osy& pt);

// Boxes under ids 0, 1, 2, ... found again by overlap: a grid of cells over an area, each box listed
// in the cells it covers (a box covering many cells, or reaching outside the numbers, in a list of
// its own). Removal is lazy. Queries answer ids in ascending order, so callers visit candidates in
// the order they were added.
class TBoxGrid {
 public:
  // A grid of about cellsWanted cells over area (boxes outside it still work, only slower).
  TBoxGrid(const TBox& area, int64_t cellsWanted);
  // Adds box under the next id and returns the id.
  int32_t Add(const TBox& box);
  void Remove(int32_t id);
  bool Live(int32_t id) const { return Live_[size_t(id)] != 0; }
  const TBox& Box(int32_t id) const { return Boxes_[size_t(id)]; }
  int32_t Size() const { return int32_t(Boxes_.size()); }
  // The live ids whose boxes meet box, ascending (ids is replaced).
  void Query(const TBox& box, std::vector<int32_t>& ids);

 private:
  bool CellRange(const TBox& box, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) const;

  Extended X0 = 0, Y0 = 0, Cell = 1;
  int64_t Nx = 1, Ny = 1;
  std::vector<std::vector<int32_t>> Cells_;
  std::vector<int32_t> Big_;
  std::vector<int32_t> All_;  // every id, the dead ones dropped as the list is read
  std::vector<TBox> Boxes_;
  std::vector<uint8_t> Live_;
  std::vector<uint32_t> Seen_;
  uint32_t Stamp_ = 0;
};

// A grid sized for the given boxes: about one cell per box.
TBoxGrid GridFor(const std::vector<TBox>& boxes);

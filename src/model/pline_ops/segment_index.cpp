// Envelope indexes: segment boxes, the block tree over a polyline's segments, and the id grid.
#include "model/pline_ops/segment_index.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

#include "model/entities/pline.h"
#include "model/geom/angles.h"
#include "model/geom/seg_cross.h"
#include "model/geom/tolerances.h"
#include "model/records/records.h"

namespace {

constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
// A box covering more cells than this is kept in the grid's list of big boxes.
constexpr int64_t MaxCellsPerBox = 16;
// The grid's side never exceeds this many cells.
constexpr int64_t MaxGridSide = 4096;
constexpr int64_t MaxGridCells = 1 << 18;
// DistPoint's start value for a closed outline (the start point of a closed outline is not favoured).
constexpr Extended FarAway = 1000000;

bool FiniteBox(const TBox& b) {
  return std::isfinite(b.MinX) && std::isfinite(b.MinY) && std::isfinite(b.MaxX) && std::isfinite(b.MaxY);
}

bool ProjectOnSeg(const TSeg& seg, const Osy& pt, Extended& distance, Osy& foot) {
  return IsArc(seg.Alfa) ? PerpArc(pt, seg.S, seg.E, seg.Alfa, distance, foot)
                         : PerpLine(pt, seg.S, seg.E, distance, foot);
}

}  // namespace

TBox EmptyBox() {
  return TBox{Inf, Inf, -Inf, -Inf};
}

TBox PointBox(const Osy& p, Extended grow) {
  return Grown(TBox{p.x, p.y, p.x, p.y}, grow);
}

TBox Grown(const TBox& b, Extended d) {
  return TBox{b.MinX - d, b.MinY - d, b.MaxX + d, b.MaxY + d};
}

TBox SegBox(const TSeg& seg) {
  Osy min, max;
  ArcBox(seg.S, seg.E, seg.Alfa, min, max);
  return TBox{min.x, min.y, max.x, max.y};
}

TBox SegSlackBox(const TSeg& seg) {
  TBox exact, slack;
  TArcGeom g;
  SegBoxes(seg, exact, slack, g);
  return slack;
}

void SegBoxes(const TSeg& seg, TBox& exact, TBox& slack, TArcGeom& g) {
  bool arc = IsArc(seg.Alfa);
  g = arc ? ArcGeom(seg.S, seg.E, seg.Alfa) : TArcGeom{};
  Osy min, max;
  ArcBoxOf(seg.S, seg.E, seg.Alfa, g, min, max);
  Extended margin = arc ? ArcBoxMargin + fabsl(g.Radius) * ArcBoxMarginPerRadius : LineBoxMargin;
  exact = TBox{min.x, min.y, max.x, max.y};
  slack = Grown(exact, margin);
  if (!FiniteBox(slack)) slack = TBox{-Inf, -Inf, Inf, Inf};
}

void Unite(TBox& box, const TBox& other) {
  box.MinX = std::min(box.MinX, other.MinX);
  box.MinY = std::min(box.MinY, other.MinY);
  box.MaxX = std::max(box.MaxX, other.MaxX);
  box.MaxY = std::max(box.MaxY, other.MaxY);
}

bool BoxesMeet(const TBox& a, const TBox& b) {
  return a.MinX <= b.MaxX && b.MinX <= a.MaxX && a.MinY <= b.MaxY && b.MinY <= a.MaxY;
}

bool BoxesApart(const TBox& a, const TBox& b) {
  return b.MinX - a.MaxX > Eps || a.MinX - b.MaxX > Eps || b.MinY - a.MaxY > Eps || a.MinY - b.MaxY > Eps;
}

Extended BoxDist(const TBox& box, const Osy& p) {
  Extended dx = std::max(std::max(box.MinX - p.x, p.x - box.MaxX), 0.0L);
  Extended dy = std::max(std::max(box.MinY - p.y, p.y - box.MaxY), 0.0L);
  return sqrtl(dx * dx + dy * dy);
}

namespace {

Extended Cross(const Osy& a, const Osy& b) {
  return a.x * b.y - a.y * b.x;
}

// A line: the distance to the segment lengthened by Eps at both ends, where PerpLine still takes
// the foot; beyond that DistPoint measures to the end point, which is farther. PerpLine measures
// directions with DirAngle, which calls a direction within Eps nil: there it gives no bound.
Extended LineFloor(const TSeg& seg, const Osy& p) {
  if (SamePoint(seg.S, seg.E) || SamePoint(seg.S, p)) return -DistFloorAllowance;
  Osy d{seg.E.x - seg.S.x, seg.E.y - seg.S.y};
  Extended len = sqrtl(d.x * d.x + d.y * d.y);
  Extended t = ((p.x - seg.S.x) * d.x + (p.y - seg.S.y) * d.y) / len;
  t = std::clamp(t, -Eps, len + Eps);
  Osy foot{seg.S.x + d.x * (t / len), seg.S.y + d.y * (t / len)};
  return Dist2D(p, foot) - DistFloorAllowance;
}

// An arc: the distance to its circle; when p lies clearly outside the arc's sector (by more than
// the angular slack PerpArc allows), the distance to the nearer end, which bounds the end point's.
// The sector test holds for arcs short of a half turn.
Extended ArcFloor(const TSeg& seg, const TArcGeom& g, const Osy& p) {
  Extended allowance = DistFloorAllowance + g.Radius * DistFloorPerRadius;
  Osy v{p.x - g.Centre.x, p.y - g.Centre.y};
  Extended toCentre = sqrtl(v.x * v.x + v.y * v.y);
  Extended circle = fabsl(toCentre - g.Radius) - allowance;
  // Next to the centre PerpArc's direction is nil and its foot anywhere on the circle.
  if (fabsl(seg.Alfa) >= Pi - SectorArcShortfall || toCentre <= 2 * Eps) return circle;
  Osy a{seg.S.x - g.Centre.x, seg.S.y - g.Centre.y}, b{seg.E.x - g.Centre.x, seg.E.y - g.Centre.y};
  if (seg.Alfa < 0) std::swap(a, b);
  Extended tol = 4 * Eps * (g.Radius + Eps) * toCentre;
  if (Cross(a, v) >= -tol && Cross(v, b) >= -tol) return circle;
  return std::max(circle, std::min(Dist2D(p, seg.S), Dist2D(p, seg.E)) - allowance);
}

}  // namespace

Extended SegDistFloor(const TSegTree& tree, int32_t i, const TSeg& seg, const Osy& p) {
  return tree.Arc(i).Radius > 0 ? ArcFloor(seg, tree.Arc(i), p) : LineFloor(seg, p);
}

TBoxD OuterBoxD(const TBox& box) {
  // A step of at least one unit in the last place outwards, where rounding went inwards.
  auto step = [](double d) { return std::fabs(d) * 0x1p-52 + 0x1p-1074; };
  // Beyond the doubles' range a side rounds to an infinity; the largest double lies within.
  auto down = [&](Extended v) {
    double d = double(v);
    if (d <= v) return d;
    return std::isinf(d) ? DBL_MAX : d - step(d);
  };
  auto up = [&](Extended v) {
    double d = double(v);
    if (d >= v) return d;
    return std::isinf(d) ? -DBL_MAX : d + step(d);
  };
  return TBoxD{down(box.MinX), down(box.MinY), up(box.MaxX), up(box.MaxY)};
}

// ---- TSegTree ----

TSegTree::TSegTree(Adr rec) : Count_(PlineSegCount(rec)) {
  int32_t blocks = std::max<int32_t>(1, (Count_ + SegBlock - 1) / SegBlock);
  Leaves_ = int32_t(std::bit_ceil(uint32_t(blocks)));
  Segs_.resize(size_t(Count_));
  Nodes_.assign(size_t(2 * Leaves_), TNodeEntry{EmptyBox(), EmptyBox(), TBoxD{}});
  for (int32_t i = 0; i < Count_; i++) {
    TSegEntry& seg = Segs_[size_t(i)];
    TBox exact;
    SegBoxes(ReadSeg(PlineSegAdr(rec, i)), exact, seg.Slack, seg.Arc);
    seg.SlackD = OuterBoxD(seg.Slack);
    TNodeEntry& leaf = Nodes_[size_t(Leaves_ + i / SegBlock)];
    Unite(leaf.Slack, seg.Slack);
    Unite(leaf.Exact, exact);
  }
  for (int32_t node = Leaves_ - 1; node >= 1; node--) {
    TNodeEntry& n = Nodes_[size_t(node)];
    n.Slack = Nodes_[size_t(2 * node)].Slack;
    Unite(n.Slack, Nodes_[size_t(2 * node + 1)].Slack);
    n.Exact = Nodes_[size_t(2 * node)].Exact;
    Unite(n.Exact, Nodes_[size_t(2 * node + 1)].Exact);
  }
  for (TNodeEntry& n : Nodes_) n.SlackD = OuterBoxD(n.Slack);
}

int32_t TSegTree::NodeFirst(int32_t node) const {
  int32_t level = int32_t(std::bit_width(uint32_t(node))) - 1;
  int32_t span = Leaves_ >> level;  // blocks under a node of this level
  return (node - (1 << level)) * span * SegBlock;
}

int32_t TSegTree::NodeEnd(int32_t node) const {
  int32_t level = int32_t(std::bit_width(uint32_t(node))) - 1;
  int32_t span = Leaves_ >> level;
  int64_t end = int64_t(node - (1 << level) + 1) * span * SegBlock;
  return int32_t(std::min<int64_t>(end, Count_));
}

namespace {

// Calls seg(i) for the segments of partial blocks and node(k) for the fewest whole nodes covering
// segments first..end-1, in order.
template <class FSeg, class FNode>
void DecomposeRange(const TSegTree& tree, int32_t first, int32_t end, FSeg seg, FNode node) {
  int32_t firstBlock = (first + SegBlock - 1) / SegBlock;
  int32_t endBlock = end == tree.Count() ? (end + SegBlock - 1) / SegBlock : end / SegBlock;
  if (firstBlock >= endBlock) {
    for (int32_t i = first; i < end; i++) seg(i);
    return;
  }
  for (int32_t i = first; i < firstBlock * SegBlock; i++) seg(i);
  // Bottom-up cover of blocks firstBlock..endBlock-1; the right side is collected and then reversed.
  int32_t rightNodes[64];
  int rightCount = 0;
  for (int32_t lo = firstBlock + tree.Leaves(), hi = endBlock + tree.Leaves(); lo < hi; lo /= 2, hi /= 2) {
    if (lo & 1) node(lo++);
    if (hi & 1) rightNodes[rightCount++] = --hi;
  }
  while (rightCount > 0) node(rightNodes[--rightCount]);
  for (int32_t i = std::max(endBlock * SegBlock, first); i < end; i++) seg(i);
}

}  // namespace

TBox TSegTree::Envelope(Adr rec, int32_t first, int32_t end) const {
  TBox box = EmptyBox();
  DecomposeRange(
      *this, first, end, [&](int32_t i) { Unite(box, SegBox(ReadSeg(PlineSegAdr(rec, i)))); },
      [&](int32_t node) { Unite(box, Nodes_[size_t(node)].Exact); });
  return box;
}

void AppendTreeSpans(const TSegTree& tree, int32_t first, int32_t end, int32_t lo, TSpanList& spans) {
  DecomposeRange(
      tree, first, end,
      [&](int32_t i) {
        spans.push_back(TSegSpan{&tree, 0, lo + (i - first), tree.SegSlack(i)});
      },
      [&](int32_t node) {
        spans.push_back(TSegSpan{&tree, node, lo + (tree.NodeFirst(node) - first), tree.NodeSlack(node)});
      });
}

// ---- Nearest segment and inside test through the tree ----

namespace {

// How many Eps beyond the least distance IndexedDistPoint looks for a gap between distances.
constexpr int NearSteps = 8;

struct TNearest {
  const TSegTree& Tree;
  Adr Rec;
  Osy Pt;
  Extended Best, BestSum;
  Adr BestSect;

  // The distance DistPoint measures to segment i (to the foot on it, else to its end), and the sum
  // of the distances to its ends.
  void Measure(int32_t i, Extended& d, Extended& sum) const {
    TSeg seg = ReadSeg(PlineSegAdr(Rec, i));
    Osy foot;
    if (!ProjectOnSeg(seg, Pt, d, foot)) d = Dist2D(seg.E, Pt);
    sum = Dist2D(seg.S, Pt) + Dist2D(seg.E, Pt);
  }
  bool HasRight(int32_t node) const { return Tree.NodeFirst(2 * node + 1) < Tree.Count(); }

  // The step of TEnPline::DistPoint for one segment.
  void Offer(int32_t i) {
    Adr a = PlineSegAdr(Rec, i);
    if (BoxDist(Tree.SegSlack(i), Pt) > Best + Eps || SegDistLowerBound(ReadSeg(a), Pt) > Best + Eps) return;
    Extended d, sum;
    Measure(i, d, sum);
    if (d < Best - Eps || (fabsl(d - Best) <= Eps && sum < BestSum)) {
      Best = d;
      BestSum = sum;
      BestSect = a;
    }
  }
  // Every segment from `from` on under the node, in order; a node whose every segment is farther
  // than Best + Eps can neither win nor tie, and Best does not change while it is passed over.
  void Walk(int32_t node, int32_t from) {
    if (Tree.NodeEnd(node) <= from || BoxDist(Tree.NodeSlack(node), Pt) > Best + Eps) return;
    if (Tree.IsBlock(node)) {
      for (int32_t i = std::max(from, Tree.NodeFirst(node)); i < Tree.NodeEnd(node); i++) Offer(i);
      return;
    }
    Walk(2 * node, from);
    if (HasRight(node)) Walk(2 * node + 1, from);
  }
  // Lowers least to the least distance of a segment under the node, nearer nodes first.
  void Least(int32_t node, Extended& least) const {
    if (BoxDist(Tree.NodeSlack(node), Pt) > least) return;
    if (Tree.IsBlock(node)) {
      for (int32_t i = Tree.NodeFirst(node); i < Tree.NodeEnd(node); i++) {
        if (BoxDist(Tree.SegSlack(i), Pt) > least) continue;
        Extended d, sum;
        Measure(i, d, sum);
        least = std::min(least, d);
      }
      return;
    }
    int32_t near = 2 * node, far = near + 1;
    if (HasRight(node) && BoxDist(Tree.NodeSlack(far), Pt) < BoxDist(Tree.NodeSlack(near), Pt))
      std::swap(near, far);
    Least(near, least);
    if (far == 2 * node || HasRight(node)) Least(far, least);
  }
  // The segments under the node at most limit away, with their distances.
  void Near(int32_t node, Extended limit, std::vector<std::pair<Extended, int32_t>>& out) const {
    if (BoxDist(Tree.NodeSlack(node), Pt) > limit) return;
    if (Tree.IsBlock(node)) {
      for (int32_t i = Tree.NodeFirst(node); i < Tree.NodeEnd(node); i++) {
        if (BoxDist(Tree.SegSlack(i), Pt) > limit) continue;
        Extended d, sum;
        Measure(i, d, sum);
        if (d <= limit) out.emplace_back(d, i);
      }
      return;
    }
    Near(2 * node, limit, out);
    if (HasRight(node)) Near(2 * node + 1, limit, out);
  }
  // A segment that the ordered scan is sure to take by a margin (d < Best - Eps), whatever came
  // before it: the first in order of those at most L away, where no distance lies in (L, L + Eps]
  // and the start value is beyond L + Eps. -1 when the distances near the least leave no such gap.
  int32_t SureStep() const {
    Extended least = INFINITY;
    Least(1, least);
    if (!std::isfinite(least)) return -1;
    std::vector<std::pair<Extended, int32_t>> near;
    Near(1, least + (NearSteps + 1) * Eps, near);
    std::sort(near.begin(), near.end());
    Extended limit = -1;
    for (size_t k = 0; k < near.size() && near[k].first <= least + NearSteps * Eps; k++)
      if (k + 1 == near.size() || near[k + 1].first > near[k].first + Eps) {
        limit = near[k].first;
        break;
      }
    if (limit < 0 || !(Best > limit + Eps)) return -1;
    int32_t first = -1;
    for (const auto& [d, i] : near)
      if (d <= limit && (first < 0 || i < first)) first = i;
    return first;
  }
};

}  // namespace

// The ordered scan of DistPoint is followed exactly, but it starts at a segment the scan would take
// whatever came before it, so the far segments at the start of the order are not visited one by one.
Extended IndexedDistPoint(const TSegTree& tree, Adr rec, const Osy& pt, Adr& adrSect) {
  adrSect = PlineFirstSeg(rec);
  if (tree.Count() == 0) return 0;
  bool closed = (RecExtra(rec) & ExtraClosed) != 0;
  TSeg first = ReadSeg(PlineFirstSeg(rec));
  TNearest scan{
      tree,   rec, pt, closed ? FarAway : Dist2D(first.S, pt), Dist2D(first.S, pt) + Dist2D(first.E, pt),
      adrSect};
  int32_t from = scan.SureStep();
  if (from >= 0) {
    scan.Measure(from, scan.Best, scan.BestSum);
    scan.BestSect = PlineSegAdr(rec, from);
  }
  scan.Walk(1, from + 1);
  adrSect = scan.BestSect;
  return scan.Best;
}

bool IndexedPointInside(const TSegTree& tree, Adr rec, const Osy& pt) {
  if (rec == 0 || RecKind(rec) != KindPline || EnPline.OpenPline(rec)) return false;
  const TBox& env = tree.NodeExact(1);
  if (!(env.MinX <= pt.x && pt.x <= env.MaxX && env.MinY <= pt.y && pt.y <= env.MaxY)) return false;
  Adr adrSect;
  IndexedDistPoint(tree, rec, pt, adrSect);
  TSeg seg = ReadSeg(adrSect);
  bool right;
  Extended d;
  Osy foot;
  if (ProjectOnSeg(seg, pt, d, foot)) {
    if (!IsArc(seg.Alfa)) {
      right = WrapTurn(DirAngle(seg.S, pt) - DirAngle(seg.S, seg.E)) < 0;
    } else {
      Osy centre;
      Extended r;
      ArcCentre(seg.S, seg.E, seg.Alfa, centre, r);
      right = (r < Dist2D(pt, centre)) != (seg.Alfa <= 0);
    }
  } else {
    Adr next = adrSect + PlineSegSize < PlineEndAdr(rec) ? adrSect + PlineSegSize : PlineFirstSeg(rec);
    right = WrapTurn(SegStartTangent(ReadSeg(next)) - SegEndTangent(seg)) > -Eps;
  }
  return (RecExtra(rec) & ExtraClockwise) ? right : !right;
}

// ---- TBoxGrid ----

TBoxGrid::TBoxGrid(const TBox& area, int64_t cellsWanted) {
  int64_t cells = std::clamp<int64_t>(cellsWanted, 1, MaxGridCells);
  Extended w = area.MaxX - area.MinX, h = area.MaxY - area.MinY;
  if (FiniteBox(area) && w >= 0 && h >= 0 && (w > 0 || h > 0)) {
    X0 = area.MinX;
    Y0 = area.MinY;
    // A flat area (all boxes in a row) gets a row of cells, no more of them than wanted.
    Cell = std::max(sqrtl(w * h / Extended(cells)), std::max(w, h) / Extended(std::min(cells, MaxGridSide)));
    Nx = std::clamp<int64_t>(int64_t(ceill(w / Cell)), 1, MaxGridSide);
    Ny = std::clamp<int64_t>(int64_t(ceill(h / Cell)), 1, MaxGridSide);
  }
  Cells_.resize(size_t(Nx * Ny));
}

bool TBoxGrid::CellRange(const TBox& box, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) const {
  auto cell = [&](Extended v, Extended origin, int64_t n, int64_t& out) {
    Extended c = floorl((v - origin) / Cell);
    if (std::isnan(c)) return false;
    out = int64_t(std::clamp<Extended>(c, 0, Extended(n - 1)));
    return true;
  };
  return cell(box.MinX, X0, Nx, x0) && cell(box.MinY, Y0, Ny, y0) && cell(box.MaxX, X0, Nx, x1) &&
         cell(box.MaxY, Y0, Ny, y1);
}

int32_t TBoxGrid::Add(const TBox& box) {
  int32_t id = int32_t(Boxes_.size());
  Boxes_.push_back(box);
  Live_.push_back(1);
  Seen_.push_back(0);
  All_.push_back(id);
  int64_t x0, y0, x1, y1;
  if (!CellRange(box, x0, y0, x1, y1) || (x1 - x0 + 1) * (y1 - y0 + 1) > MaxCellsPerBox) {
    Big_.push_back(id);
    return id;
  }
  for (int64_t y = y0; y <= y1; y++)
    for (int64_t x = x0; x <= x1; x++) Cells_[size_t(y * Nx + x)].push_back(id);
  return id;
}

void TBoxGrid::Remove(int32_t id) {
  Live_[size_t(id)] = 0;
}

void TBoxGrid::Query(const TBox& box, std::vector<int32_t>& ids) {
  ids.clear();
  if (++Stamp_ == 0) {  // the stamps wrapped: start them afresh
    std::fill(Seen_.begin(), Seen_.end(), 0);
    Stamp_ = 1;
  }
  // Dead ids are dropped from a list as it is read.
  auto take = [&](std::vector<int32_t>& list) {
    size_t kept = 0;
    for (int32_t id : list) {
      if (!Live_[size_t(id)]) continue;
      list[kept++] = id;
      if (Seen_[size_t(id)] == Stamp_) continue;
      Seen_[size_t(id)] = Stamp_;
      if (BoxesMeet(box, Boxes_[size_t(id)])) ids.push_back(id);
    }
    list.resize(kept);
  };
  int64_t x0, y0, x1, y1;
  bool ranged = CellRange(box, x0, y0, x1, y1);
  if (!ranged || (x1 - x0 + 1) * (y1 - y0 + 1) > int64_t(All_.size())) {
    take(All_);  // reading every cell would cost more than testing every live box
    return;
  }
  for (int64_t y = y0; y <= y1; y++)
    for (int64_t x = x0; x <= x1; x++) take(Cells_[size_t(y * Nx + x)]);
  take(Big_);
  std::sort(ids.begin(), ids.end());
}

TBoxGrid GridFor(const std::vector<TBox>& boxes) {
  TBox area = EmptyBox();
  for (const TBox& b : boxes)
    if (FiniteBox(b)) Unite(area, b);
  TBoxGrid grid(area, int64_t(boxes.size()));
  for (const TBox& b : boxes) grid.Add(b);
  return grid;
}

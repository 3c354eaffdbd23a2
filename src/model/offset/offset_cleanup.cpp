// The clean-up of raw offsets and the re-joining of the pieces it leaves into offset polylines.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "model/entities/pline.h"
#include "model/geom/angles.h"
#include "model/geom/tolerances.h"
#include "model/offset/pline_offset.h"
#include "model/pline_ops/segment_index.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// Where DistPoint starts its search on a closed polyline: it may answer this when nothing is nearer.
constexpr Extended ClosedDistStart = 1000000;

Osy FirstPt(Adr rec) {
  return GetOsy(rec + OffPlineStart);
}
Osy LastPt(Adr rec) {
  return GetOsy(PlineEndAdr(rec) - OsySize);
}

// The source's vertices sorted by x, to find whether a point equals (SamePoint) one of them.
class TVertexSet {
 public:
  explicit TVertexSet(Adr src) {
    ForEachVertex(src, PlineLayout, [&](Adr v) { Pts.push_back(GetXY(v)); });
    std::sort(Pts.begin(), Pts.end(), [](const Osy& a, const Osy& b) { return a.x < b.x; });
  }
  // The x window is wider than SamePoint's so that rounding at its edge cannot hide a point.
  bool Has(const Osy& p) const {
    auto it = std::lower_bound(Pts.begin(), Pts.end(), p.x - 2 * Eps,
                               [](const Osy& a, Extended x) { return a.x < x; });
    for (; it != Pts.end() && it->x <= p.x + 2 * Eps; ++it)
      if (SamePoint(*it, p)) return true;
    return false;
  }

 private:
  std::vector<Osy> Pts;
};

// Whether some vertex of the piece (its first point or a segment end) equals a vertex of the source.
bool TouchesVertex(const TOffsChain& piece, const TVertexSet& srcPts) {
  if (srcPts.Has(piece.Start)) return true;
  for (const TSeg& seg : piece.Segs)
    if (srcPts.Has(seg.E)) return true;
  return false;
}

// The distance DistPoint measures from pt to the segment: to the foot on it, else to its end.
Extended MeasuredDist(const TSeg& seg, const Osy& pt) {
  Extended d;
  Osy foot;
  bool onSeg =
      IsArc(seg.Alfa) ? PerpArc(pt, seg.S, seg.E, seg.Alfa, d, foot) : PerpLine(pt, seg.S, seg.E, d, foot);
  return onSeg ? d : Dist2D(seg.E, pt);
}

// The least distance below a limit that DistPoint measures from a point to a segment of the source
// (to the foot on it, else to its end); the limit itself when none is below it. The search stops
// as soon as the distance falls below Stop, when the caller needs no more; nearer children come
// first so that it stops soon.
struct TNearBelow {
  const TSegTree& Tree;
  Adr Src;
  Osy Pt;
  Extended Stop;
  // Boxes are pruned in doubles: a box is passed over when its distance in doubles exceeds the
  // limit by more than the rounding of the point and of the distance itself could make up.
  double X = double(Pt.x), Y = double(Pt.y);
  double Slack = OffsetPruneSlack + OffsetPrunePerCoord * (std::fabs(X) + std::fabs(Y));

  double Prune2(Extended limit) const {
    double d = double(limit) * (1 + OffsetPruneRelative) + Slack;
    return d * d;
  }
  Extended Search(int32_t node, Extended limit) const {
    if (limit <= 0 || limit < Stop) return limit;
    if (Tree.IsBlock(node)) return InBlock(node, limit);
    int32_t near = 2 * node, far = near + 1;
    if (Tree.NodeFirst(far) >= Tree.Count()) return Within(near, limit);
    double dNear = BoxDist2D(Tree.NodeSlackD(near), X, Y), dFar = BoxDist2D(Tree.NodeSlackD(far), X, Y);
    if (dFar < dNear) {
      std::swap(near, far);
      std::swap(dNear, dFar);
    }
    if (dNear >= Prune2(limit)) return limit;
    limit = Search(near, limit);
    return dFar < Prune2(limit) ? Search(far, limit) : limit;
  }
  Extended Within(int32_t node, Extended limit) const {
    return BoxDist2D(Tree.NodeSlackD(node), X, Y) < Prune2(limit) ? Search(node, limit) : limit;
  }
  Extended InBlock(int32_t node, Extended limit) const {
    for (int32_t i = Tree.NodeFirst(node); i < Tree.NodeEnd(node) && limit >= Stop; i++) {
      if (BoxDist2D(Tree.SegSlackD(i), X, Y) >= Prune2(limit)) continue;
      TSeg seg = ReadSeg(PlineSegAdr(Src, i));
      if (SegDistFloor(Tree, i, seg, Pt) >= limit) continue;
      Extended d = MeasuredDist(seg, Pt);
      if (d < limit) limit = d;
    }
    return limit;
  }
};

// The distance test first runs in doubles. A double distance carries an error far below
// QuickDistSlack (plus QuickDistPerCoord per millimetre of the coordinates involved); a decision
// it cannot take by more than that slack is taken again in extended precision.
enum class TQuick { Far, Near, Unsure };

// Whether theta (radians, [0, 2pi)) lies in the counter-clockwise range lower..upper widened by
// slack, as AngleInRange with Eps replaced by slack.
bool InRangeD(double theta, double lower, double upper, double slack) {
  if (lower < upper) return lower - slack <= theta && theta <= upper + slack;
  return theta >= lower - slack || theta <= upper + slack;
}

// Whether the foot of p lies on segment i (PerpLine / PerpArc's answer): 1 yes, 0 no, -1 too near
// the edge of the slack for doubles to tell.
int OnSegD(const TSeg& seg, const TArcGeom& g, double px, double py, double err) {
  if (!IsArc(seg.Alfa)) {
    double sx = double(seg.S.x), sy = double(seg.S.y), dx = double(seg.E.x) - sx, dy = double(seg.E.y) - sy;
    double len = std::hypot(dx, dy);
    double t = ((px - sx) * dx + (py - sy) * dy) / len;
    constexpr double eps = double(Eps);
    if (t >= -eps + err && t <= len + eps - err) return 1;
    if (t < -eps - err || t > len + eps + err) return 0;
    return -1;
  }
  double lower = double(g.StartAngle), upper = double(g.EndAngle);
  if (seg.Alfa < 0) std::swap(lower, upper);
  double theta = std::atan2(py - double(g.Centre.y), px - double(g.Centre.x));
  if (theta < 0) theta += 2 * std::numbers::pi;
  // Near 0 the extended direction may lie on either side of the full turn.
  double other = theta < 1e-6                          ? theta + 2 * std::numbers::pi
                 : theta > 2 * std::numbers::pi - 1e-6 ? theta - 2 * std::numbers::pi
                                                       : theta;
  constexpr double eps = double(Eps);
  bool in = InRangeD(theta, lower, upper, eps - err) && InRangeD(other, lower, upper, eps - err);
  bool out = !InRangeD(theta, lower, upper, eps + err) && !InRangeD(other, lower, upper, eps + err);
  return in ? 1 : out ? 0 : -1;
}

// TooNear's question for one middle, in doubles: Near when some measured distance is certainly
// below tooNear, Far when every one is certainly at least limit (boxes farther than limit hold no
// such distance), Unsure otherwise.
struct TQuickNear {
  const TSegTree& Tree;
  Adr Src;
  Osy Pt;
  Extended Limit, TooNearAt;
  double X = double(Pt.x), Y = double(Pt.y);
  double Slack = OffsetPruneSlack + OffsetPrunePerCoord * (std::fabs(X) + std::fabs(Y));
  double Prune2 = [this] {
    double d = double(Limit) * (1 + OffsetPruneRelative) + Slack;
    return d * d;
  }();
  double LimitD = double(Limit), TooNearD = double(TooNearAt);
  bool Unsure = false;

  // Classifies one distance known within err.
  bool Near(double d, double err) {
    if (d + err < TooNearD) return true;
    if (d - err < LimitD) Unsure = true;
    return false;
  }
  // The measure of segment i in extended precision, where doubles cannot tell its foot.
  bool NearExact(const TSeg& seg) {
    Extended d = MeasuredDist(seg, Pt);
    if (d < TooNearAt) return true;
    if (d < Limit) Unsure = true;
    return false;
  }
  bool SegNear(int32_t i) {
    TSeg seg = ReadSeg(PlineSegAdr(Src, i));
    const TArcGeom& g = Tree.Arc(i);
    double scale = std::fabs(X) + std::fabs(Y) + std::fabs(double(seg.S.x)) + std::fabs(double(seg.S.y)) +
                   std::fabs(double(seg.E.x)) + std::fabs(double(seg.E.y)) + double(g.Radius) +
                   std::fabs(double(g.Centre.x)) + std::fabs(double(g.Centre.y));
    double err = QuickDistSlack + QuickDistPerCoord * scale;
    // Within a few Eps of an end or of the centre DirAngle calls a direction nil: extended decides.
    double toEnd = std::hypot(double(seg.E.x) - X, double(seg.E.y) - Y);
    bool arc = IsArc(seg.Alfa);
    double ref = arc ? std::hypot(X - double(g.Centre.x), Y - double(g.Centre.y))
                     : std::hypot(double(seg.E.x - seg.S.x), double(seg.E.y - seg.S.y));
    bool shortRef = ref <= 4 * Eps || (arc ? g.Radius <= 4 * Eps
                                           : std::hypot(X - double(seg.S.x), Y - double(seg.S.y)) <= 4 * Eps);
    if (shortRef || (arc && std::fabs(seg.Alfa) >= Pi - SectorArcShortfall)) return NearExact(seg);
    int on = OnSegD(seg, g, X, Y, arc ? err / ref + QuickAngleSlack : err);
    if (on < 0) return NearExact(seg);
    if (on == 0) return Near(toEnd, err);
    if (arc) return Near(std::fabs(ref - double(g.Radius)), err);
    double sx = double(seg.S.x), sy = double(seg.S.y), dx = double(seg.E.x) - sx, dy = double(seg.E.y) - sy;
    return Near(std::fabs((X - sx) * dy - (Y - sy) * dx) / ref, err);
  }
  bool Search(int32_t node) {
    if (Tree.IsBlock(node)) {
      for (int32_t i = Tree.NodeFirst(node); i < Tree.NodeEnd(node); i++)
        if (BoxDist2D(Tree.SegSlackD(i), X, Y) < Prune2 && SegNear(i)) return true;
      return false;
    }
    int32_t near = 2 * node, far = near + 1;
    if (Tree.NodeFirst(far) >= Tree.Count()) return Within(near);
    double dNear = BoxDist2D(Tree.NodeSlackD(near), X, Y), dFar = BoxDist2D(Tree.NodeSlackD(far), X, Y);
    if (dFar < dNear) {
      std::swap(near, far);
      std::swap(dNear, dFar);
    }
    if (dNear < Prune2 && Search(near)) return true;
    return dFar < Prune2 && Search(far);
  }
  bool Within(int32_t node) { return BoxDist2D(Tree.NodeSlackD(node), X, Y) < Prune2 && Search(node); }

  TQuick Decide(bool open, const Osy& start) {
    if (Tree.Count() > 0 && Within(1)) return TQuick::Near;
    if (open) {
      double err =
          QuickDistSlack + QuickDistPerCoord * (std::fabs(X) + std::fabs(Y) + std::fabs(double(start.x)) +
                                                std::fabs(double(start.y)));
      if (Near(std::hypot(double(start.x) - X, double(start.y) - Y), err)) return TQuick::Near;
    }
    return Unsure ? TQuick::Unsure : TQuick::Far;
  }
};

// Whether the middle of some segment of the piece lies nearer to the source than dist allows
// (DistPoint d with dist - d > OffsetMargin). DistPoint answers one of the distances it measures
// (or, for an open source, the start point's), and never more than Eps above the least of them
// but through a chain of ties each within Eps of the last. So the least distance m decides: a
// middle is kept when m is not below the limit, and is too near when m lies below it by more than
// a chain of 100 ties could make up; in between DistPoint itself decides.
bool TooNear(const TOffsChain& piece, const TSegTree& tree, Adr src, Extended dist) {
  Extended limit = dist - OffsetMargin;
  bool open = (RecExtra(src) & ExtraClosed) == 0;  // as DistPoint reads it
  Osy start = FirstPt(src);
  for (const TSeg& seg : piece.Segs) {
    Osy mid = ArcMidPoint(seg.S, seg.E, seg.Alfa);
    Extended tooNear = limit - 100 * Eps;
    if (limit < ClosedDistStart) {
      TQuick quick = TQuickNear{tree, src, mid, limit, tooNear}.Decide(open, start);
      if (quick == TQuick::Near) return true;
      if (quick == TQuick::Far) continue;
    }
    Extended m = TNearBelow{tree, src, mid, tooNear}.Within(1, limit);
    if (open) m = fminl(m, Dist2D(start, mid));
    if (m >= limit && limit < ClosedDistStart) continue;
    if (m < tooNear) return true;
    Adr adrSect;
    Extended d = IndexedDistPoint(tree, src, mid, adrSect);
    if (dist - d > OffsetMargin) return true;
  }
  return false;
}

// The pieces of a list in list order, found again by their first points. Joined records are added at
// the end, as they are appended to the list.
class TPieces {
 public:
  TPieces(Adr& startAdr, Adr& endAdr)
      : S(startAdr), E(endAdr), Starts(GridFor(FirstPoints(startAdr, Recs))) {}
  int32_t Size() const { return int32_t(Recs.size()); }
  Adr Rec(int32_t id) const { return Recs[size_t(id)]; }
  void Add(Adr rec) {
    Recs.push_back(rec);
    Starts.Add(PointBox(FirstPt(rec), 0));
  }
  void Delete(int32_t id) {
    DeleteRec(Recs[size_t(id)], S, E);
    Recs[size_t(id)] = 0;
    Starts.Remove(id);
  }
  // The live pieces other than the ones excluded whose first point equals p, in list order.
  const std::vector<int32_t>& StartingAt(const Osy& p, int32_t except1, int32_t except2) {
    Starts.Query(PointBox(p, Eps), Found);
    size_t kept = 0;
    for (int32_t id : Found)
      if (id != except1 && id != except2 && SamePoint(FirstPt(Rec(id)), p)) Found[kept++] = id;
    Found.resize(kept);
    return Found;
  }
  // Replaces pieces a and b by a followed by b: open, it goes to the end of the list; closed, it
  // gets FindDir and goes to the output list.
  void Join(int32_t a, int32_t b, Adr& outStart, Adr& outEnd) {
    Adr joined = JoinedRecord(Rec(a), Rec(b));
    Delete(a);
    Delete(b);
    if (joined == 0) return;
    if (EnPline.OpenPline(joined)) {
      LinkRec(joined, S, E);
      Add(joined);
    } else {
      EnPline.FindDir(joined);
      LinkRec(joined, outStart, outEnd);
    }
  }

 private:
  // The records of the list in order and the boxes of their first points.
  static std::vector<TBox> FirstPoints(Adr startAdr, std::vector<Adr>& recs) {
    std::vector<TBox> boxes;
    for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) {
      recs.push_back(rec);
      boxes.push_back(PointBox(FirstPt(rec), 0));
    }
    return boxes;
  }

  Adr& S;
  Adr& E;
  std::vector<Adr> Recs;  // by id; 0 once deleted
  TBoxGrid Starts;
  std::vector<int32_t> Found;
};

// Moves every closed polyline of the input list to the output list, in order.
void MoveClosed(Adr& inStart, Adr& inEnd, Adr& outStart, Adr& outEnd) {
  for (Adr rec = inStart; rec != 0;) {
    Adr next = RecNext(rec);
    if (!EnPline.OpenPline(rec)) {
      UnlinkRec(rec, inStart, inEnd);
      LinkRec(rec, outStart, outEnd);
    }
    rec = next;
  }
}

// The end tangents without TEnPline's NormAngle step, on purpose: the one caller wraps the
// difference itself (WrapAngleTurn), and the quadrant snap would only move its last bits.
Extended EndTangent(Adr rec) {
  TSeg seg = ReadSeg(PlineEndAdr(rec) - PlineSegSize);
  return DirAngle(seg.S, seg.E) + seg.Alfa / 2;
}
Extended StartTangent(Adr rec) {
  TSeg seg = ReadSeg(PlineFirstSeg(rec));
  return DirAngle(seg.S, seg.E) - seg.Alfa / 2;
}

// A cut of one segment: how far along it (its partial angle for an arc, the length for a line) and
// where.
struct TCut {
  Extended At;
  Osy P;
};

Extended CutParam(const TSeg& seg, const TArcGeom& g, const Osy& p) {
  if (SamePoint(p, seg.S)) return 0;
  if (SamePoint(p, seg.E)) return IsArc(seg.Alfa) ? seg.Alfa : Dist2D(seg.S, seg.E);
  if (!IsArc(seg.Alfa)) return Dist2D(seg.S, p);
  return PartialArcAngle(DirAngle(g.Centre, p) - g.StartAngle, seg.Alfa);
}

// Every point where two segments of the polyline meet, other than the joint of neighbours and the
// closing joint, as cuts of both segments, each segment's cuts in order along it. The same pairs
// and the same rule as LoopTest, found through the segment tree.
std::vector<std::vector<TCut>> SelfCuts(Adr rec) {
  int32_t count = PlineSegCount(rec);
  std::vector<std::vector<TCut>> cuts(static_cast<size_t>(count));
  TSegTree tree(rec);
  bool closed = SamePoint(FirstPt(rec), LastPt(rec));
  ForEachSelfPair(tree, [&](int32_t i, int32_t j) {
    TSeg a = ReadSeg(PlineSegAdr(rec, i)), b = ReadSeg(PlineSegAdr(rec, j));
    // Neighbours count only with a second point; most certainly have none.
    if (j == i + 1 && MeetOnlyAtJoint(a.S, a.E, a.Alfa, tree.Arc(i), b.S, b.E, b.Alfa, tree.Arc(j))) return;
    Osy p[2];
    int n = SegCrossOf(a.S, a.E, a.Alfa, tree.Arc(i), b.S, b.E, b.Alfa, tree.Arc(j), p[0], p[1]);
    if (n == 0 || (n == 1 && (j == i + 1 || (closed && i == 0 && j == count - 1)))) return;
    for (int k = 0; k < n; k++) {
      cuts[size_t(i)].push_back(TCut{CutParam(a, tree.Arc(i), p[k]), p[k]});
      cuts[size_t(j)].push_back(TCut{CutParam(b, tree.Arc(j), p[k]), p[k]});
    }
  });
  for (int32_t i = 0; i < count; i++) {
    std::vector<TCut>& c = cuts[size_t(i)];
    bool ccw = ReadSeg(PlineSegAdr(rec, i)).Alfa >= 0;
    std::sort(c.begin(), c.end(),
              [ccw](const TCut& x, const TCut& y) { return ccw ? x.At < y.At : x.At > y.At; });
  }
  return cuts;
}

}  // namespace

namespace {

constexpr int32_t BusyEvery = 4096;  // segments between two heartbeats to the progress port

// A heartbeat to the run's progress every BusyEvery segments: one outline can take a second.
void BusyPulse(int32_t i) {
  if (i % BusyEvery == BusyEvery - 1 && MainVars.Ports.Progress != nullptr) MainVars.Ports.Progress->Busy();
}

// SplitAtCrossings, writing only the pieces keep(piece) accepts: a piece is judged by itself alone,
// so the pieces that a later step would delete need not be written at all.
template <class FKeep>
void SplitKeeping(Adr rec, Adr& startAdr, Adr& endAdr, FKeep keep) {
  if (RecKind(rec) != KindPline) return;
  std::vector<std::vector<TCut>> cuts = SelfCuts(rec);
  uint8_t layer = RecLayer(rec);
  Adr pieceStart = 0, pieceEnd = 0;
  TOffsChain piece;
  bool cut = false;  // some piece had segments: the polyline gives way to the kept ones
  // A piece is written as the builder would write it; only a closed one needs its direction found.
  // A polyline with no cut comes out whole, and closed it is known not to cross itself: SelfCuts
  // tests the pairs LoopTest tests.
  bool whole = std::all_of(cuts.begin(), cuts.end(), [](const std::vector<TCut>& c) { return c.empty(); });
  auto finish = [&](const Osy& next) {
    cut = cut || !piece.Segs.empty();
    if (!piece.Segs.empty() && keep(piece)) {
      if (Adr written = ChainRecord(piece, layer)) {
        LinkRec(written, pieceStart, pieceEnd);
        if (!EnPline.OpenPline(written)) {
          if (whole && PlineSegCount(written) == PlineSegCount(rec))
            SimpleLoopDir(written);
          else
            EnPline.FindDir(written);
        }
      }
    }
    piece.Begin(next);
  };
  piece.Begin(FirstPt(rec));
  for (int32_t i = 0; i < PlineSegCount(rec); i++) {
    TSeg seg = ReadSeg(PlineSegAdr(rec, i));
    Extended done = 0;  // the part of the segment already written
    for (const TCut& at : cuts[size_t(i)]) {
      piece.Seg(at.P, IsArc(seg.Alfa) ? at.At - done : 0);
      done = at.At;
      if (!piece.Segs.empty()) finish(at.P);
    }
    piece.Seg(seg.E, IsArc(seg.Alfa) ? seg.Alfa - done : 0);
    BusyPulse(i);
  }
  finish(Osy{});
  if (!cut) return;
  // The pieces take the polyline's place.
  Adr before = RecPrev(rec);
  DeleteRec(rec, startAdr, endAdr);
  for (Adr next = pieceStart; next != 0;) {
    Adr cur = next;
    next = RecNext(cur);
    UnlinkRec(cur, pieceStart, pieceEnd);
    InsertRec(before, cur, startAdr, endAdr);
    before = cur;
  }
}

}  // namespace

void SplitAtCrossings(Adr rec, Adr& startAdr, Adr& endAdr) {
  SplitKeeping(rec, startAdr, endAdr, [](const TOffsChain&) { return true; });
}

Adr JoinedRecord(Adr q, Adr p) {
  int32_t qSize = RecSize(q), pSegs = RecSize(p) - OffPlineFirstSeg;
  Adr rec = NewRecord(qSize + pSegs, KindPline, RecLayer(q));
  if (rec == 0) return 0;
  ArenaWrite(rec + OffPlineStart, AdrPtr(q + OffPlineStart), size_t(qSize - OffPlineStart));
  ArenaWrite(rec + qSize, AdrPtr(p + OffPlineFirstSeg), size_t(pSegs));
  return rec;
}

void CleanOffset(Adr src, Extended dist, Adr& startAdr, Adr& endAdr) {
  // The pieces touching a source vertex and those coming too near the source are judged as they are
  // cut, each by itself; the others are written in order, where their polyline stood.
  TVertexSet srcPts(src);
  TSegTree tree(src);
  auto keep = [&](const TOffsChain& piece) {
    return !TouchesVertex(piece, srcPts) && !TooNear(piece, tree, src, dist);
  };
  for (Adr rec = startAdr; rec != 0;) {
    Adr next = RecNext(rec);
    if (RecKind(rec) == KindPline)
      SplitKeeping(rec, startAdr, endAdr, keep);
    else
      DeleteRec(rec, startAdr, endAdr);
    rec = next;
  }
}

// A scan never needs to go back: a piece passed over had no partner, and a joined record starts where
// a piece that was no partner of it started, so it is no partner either.
void TEnPline::OffsPlineJoin(bool cont, Adr& inStart, Adr& inEnd, Adr& outStart, Adr& outEnd) const {
  if (inStart == 0) return;
  TPieces pieces(inStart, inEnd);
  for (int32_t q = 0; q < pieces.Size(); q++) {
    Adr qRec = pieces.Rec(q);
    if (qRec == 0 || PlineSegCount(qRec) == 0) continue;
    Extended theta = EndTangent(qRec);
    int32_t partner = -1;
    Extended largest = 0;
    for (int32_t p : pieces.StartingAt(LastPt(qRec), q, -1)) {
      if (PlineSegCount(pieces.Rec(p)) == 0) continue;
      Extended delta = fabsl(WrapAngleTurn(theta - StartTangent(pieces.Rec(p))));
      if (cont || delta > largest) {
        partner = p;
        largest = delta;
      }
    }
    if (partner < 0) continue;
    pieces.Join(q, partner, outStart, outEnd);
  }
  MoveClosed(inStart, inEnd, outStart, outEnd);
}

void TEnPline::SpecOffsPlineJoin(Adr& inStart, Adr& inEnd, Adr& outStart, Adr& outEnd) const {
  if (inStart == 0) return;
  TPieces pieces(inStart, inEnd);
  std::vector<int32_t> forks;
  for (int32_t b = 0; b < pieces.Size(); b++) {
    Adr bRec = pieces.Rec(b);
    if (bRec == 0) continue;
    forks = pieces.StartingAt(FirstPt(bRec), b, -1);
    for (int32_t q : forks) {
      if (q < b || pieces.Rec(q) == 0) continue;
      bool bGoesOn = !pieces.StartingAt(LastPt(bRec), b, q).empty();
      bool qGoesOn = !bGoesOn && !pieces.StartingAt(LastPt(pieces.Rec(q)), b, q).empty();
      if (bGoesOn) {
        pieces.Delete(q);
        continue;  // b stays; its later forks are tested next, as a fresh search would
      }
      pieces.Delete(b);
      if (!qGoesOn) pieces.Delete(q);
      break;
    }
  }
  for (int32_t a = 0; a < pieces.Size(); a++) {
    Adr aRec = pieces.Rec(a);
    if (aRec == 0 || !OpenPline(aRec)) continue;
    const std::vector<int32_t>& next = pieces.StartingAt(LastPt(aRec), a, -1);
    if (next.empty()) continue;
    pieces.Join(a, next.front(), outStart, outEnd);
  }
  MoveClosed(inStart, inEnd, outStart, outEnd);
}

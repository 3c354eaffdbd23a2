// The oracle of the offset tests: the extended clean-up, and the offsets built with it.
#include "offset_oracle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/entities/pline.h"
#include "model/geom/angles.h"
#include "model/geom/seg_cross.h"
#include "model/geom/tolerances.h"
#include "model/offset/pline_offset.h"
#include "model/pline_ops/segment_index.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"

namespace offset_oracle {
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
      Extended d;
      Osy foot;
      bool onSeg = IsArc(seg.Alfa) ? PerpArc(Pt, seg.S, seg.E, seg.Alfa, d, foot)
                                   : PerpLine(Pt, seg.S, seg.E, d, foot);
      if (!onSeg) d = Dist2D(seg.E, Pt);
      if (d < limit) limit = d;
    }
    return limit;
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

// The closing corner of a closed raw offset: its first segment passed once more through the corner
// step, the copy then standing in for the first segment.
void CloseChain(TOffsChain& chain, const Osy& q, bool right, Extended dist) {
  if (chain.Segs.size() < 2) return;
  TSeg first = chain.Segs.front();
  if (OffsetCorner(chain, first, q, right, dist)) {
    TSeg copy = chain.Segs.back();
    chain.Segs.pop_back();
    chain.Start = copy.S;
    chain.Segs.front().S = copy.S;
    chain.Segs.front().Alfa = copy.Alfa;
    return;
  }
  // The copy shrank to nothing: the corner ends at the first segment's end, which starts the loop.
  chain.Start = first.E;
  chain.Segs.erase(chain.Segs.begin());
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
  auto finish = [&](const Osy& next) {
    cut = cut || !piece.Segs.empty();
    if (!piece.Segs.empty() && keep(piece)) {
      if (Adr written = ChainRecord(piece, layer)) {
        LinkRec(written, pieceStart, pieceEnd);
        if (!EnPline.OpenPline(written)) EnPline.FindDir(written);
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

void GenOffsetOpen(Adr src, Extended dist, bool right, Adr& offsStart, Adr& offsEnd, uint8_t la) {
  offsStart = offsEnd = 0;
  if (src == 0 || RecKind(src) != KindPline || !std::isfinite(dist) || dist <= 0) return;
  Osy p1, p2;
  Adr adrP;
  if (EnPline.LoopTest(src, p1, p2, adrP) >= 1) return;
  TOffsChain chain;
  RawOffset(src, dist, right, chain);
  if (LinkRec(ChainRecord(chain, la), offsStart, offsEnd) == 0) return;
  CleanOffset(src, dist, offsStart, offsEnd);
  if (offsStart == 0) return;
  Adr closedStart = 0, closedEnd = 0;
  EnPline.OffsPlineJoin(false, offsStart, offsEnd, closedStart, closedEnd);
  EnPline.OffsPlineJoin(true, offsStart, offsEnd, closedStart, closedEnd);
  AppendList(offsStart, offsEnd, closedStart, closedEnd);
  for (Adr rec = offsStart; rec != 0; rec = RecNext(rec)) EnPline.FindDir(rec);
}

void GenOffsetClose(Adr src, Extended dist, bool inside, Adr& offsStart, Adr& offsEnd, uint8_t la) {
  offsStart = offsEnd = 0;
  if (src == 0 || RecKind(src) != KindPline || !std::isfinite(dist) || dist <= 0) return;
  bool clockwise = EnPline.FindDir(src);
  if ((RecExtra(src) & ExtraClosed) == 0 || PlineSegCount(src) == 0) return;
  if (inside) {
    Osy min, max;
    EnPline.Envelope(src, min, max);
    if (max.x - min.x - 2 * dist < Eps || max.y - min.y - 2 * dist < Eps) return;
  }
  bool right = !((inside && !clockwise) || (!inside && clockwise));
  TOffsChain chain;
  RawOffset(src, dist, right, chain);
  Osy p0 = GetOsy(src + OffPlineStart);
  CloseChain(chain, p0, right, dist);
  Adr raw = LinkRec(ChainRecord(chain, la), offsStart, offsEnd);
  if (raw == 0) return;
  SetRecExtra(raw, RecExtra(src));
  CleanOffset(src, dist, offsStart, offsEnd);
  if (offsStart == 0) return;
  Adr loopStart = 0, loopEnd = 0;
  EnPline.SpecOffsPlineJoin(offsStart, offsEnd, loopStart, loopEnd);
  AppendList(offsStart, offsEnd, loopStart, loopEnd);
  for (Adr rec = offsStart; rec != 0;) {
    Adr next = RecNext(rec);
    if (EnPline.OpenPline(rec)) DeleteRec(rec, offsStart, offsEnd);
    rec = next;
  }
  Extended w = 1.01L * dist;
  Osy min{p0.x - w, p0.y - w}, max{p0.x + w, p0.y + w};
  Adr newStart = 0, newEnd = 0;
  for (Adr rec = offsStart; rec != 0; rec = RecNext(rec)) {
    Adr moved = EnPline.ChangeStart(rec, p0, min, max);
    if (moved != 0)
      LinkRec(moved, newStart, newEnd);
    else
      EnPline.CopyIdent(rec, newStart, newEnd);
  }
  FreeList(offsStart, offsEnd);
  offsStart = newStart;
  offsEnd = newEnd;
}

}  // namespace offset_oracle

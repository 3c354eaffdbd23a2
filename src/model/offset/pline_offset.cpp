// Parallel offsets of open and closed polylines: the raw offset with its corners, then the clean-up.
#include "model/offset/pline_offset.h"

#include <cmath>
#include <string>

#include "model/entities/pline.h"
#include "model/geom/angles.h"
#include "model/geom/seg_cross.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {


// The segment's ArcGeom when it is an arc.
TArcGeom ArcOf(const TSeg& seg) {
  return IsArc(seg.Alfa) ? ArcGeom(seg.S, seg.E, seg.Alfa) : TArcGeom{};
}

// Where n and l meet, the point nearest to n's start; false when they do not. With n first, SegCross
// takes the two lines, the line n with the arc l, the line l with the arc n (ordered along n) and
// the two arcs as the corner step names them.
bool CrossNearNStart(const TSeg& n, const TArcGeom& gn, const TSeg& l, const TArcGeom& gl, Osy& x) {
  Osy p1, p2;
  int count = SegCrossOf(n.S, n.E, n.Alfa, gn, l.S, l.E, l.Alfa, gl, p1, p2);
  if (count == 0) return false;
  x = count == 2 && Dist2D(p2, n.S) < Dist2D(p1, n.S) ? p2 : p1;
  return true;
}

// The angle of the part of arc seg from its start to x (ahead) or from x to its end (!ahead), in
// the arc's sense.
Extended PartAngle(const TSeg& seg, const TArcGeom& g, const Osy& x, bool ahead) {
  Extended angle = ahead ? DirAngle(g.Centre, x) - g.StartAngle : g.EndAngle - DirAngle(g.Centre, x);
  return PartialArcAngle(angle, seg.Alfa);
}

// Lengthens the segment by len at its end (atEnd) or its start: a line along itself, an arc along
// its circle in its own sense.
void Lengthen(TSeg& seg, const TArcGeom& g, Extended len, bool atEnd) {
  if (!IsArc(seg.Alfa)) {
    Extended phi = DirAngle(seg.S, seg.E);
    Osy v = OnCircle(Osy{}, len, phi);
    if (atEnd)
      seg.E = Osy{seg.E.x + v.x, seg.E.y + v.y};
    else
      seg.S = Osy{seg.S.x - v.x, seg.S.y - v.y};
    return;
  }
  const Osy& c = g.Centre;
  Extended r = g.Radius;
  Extended grow = seg.Alfa > 0 ? len / r : -len / r;
  Extended sigma = g.StartAngle;
  if (atEnd) {
    seg.E = OnCircle(c, r, sigma + seg.Alfa + grow);
  } else {
    seg.S = OnCircle(c, r, sigma - grow);
  }
  seg.Alfa += grow;
}

bool ValidDist(Extended dist) {
  if (std::isfinite(dist) && dist > 0) return true;
  Log("Err:Offset distance " + NumText(dist) + " refused");
  return false;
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

}  // namespace

TSeg OffsetSeg(const TSeg& seg, Extended dist, Extended omega) {
  if (!IsArc(seg.Alfa)) {
    Extended phi = DirAngle(seg.S, seg.E) + omega;
    Osy v = OnCircle(Osy{}, dist, phi);
    return TSeg{Osy{seg.S.x + v.x, seg.S.y + v.y}, 0, Osy{seg.E.x + v.x, seg.E.y + v.y}};
  }
  TArcGeom g = ArcGeom(seg.S, seg.E, seg.Alfa);
  const Osy& c = g.Centre;
  Extended r = g.Radius;
  Extended sigma = g.StartAngle;
  bool outer = (omega < 0 && seg.Alfa > 0) || (omega > 0 && seg.Alfa < 0);
  Extended r2 = outer ? r + dist : r - dist;
  TSeg out{OnCircle(c, r2, sigma), seg.Alfa, OnCircle(c, r2, sigma + seg.Alfa)};
  if (r2 < Eps) out.Alfa = 0;
  return out;
}

bool TOffsChain::Seg(const Osy& p, Extended alfa) {
  Osy last = Last();
  if (fabsl(p.x - last.x) <= Eps && fabsl(p.y - last.y) <= Eps) return false;
  Segs.push_back(TSeg{last, alfa, p});
  return true;
}

Adr ChainRecord(const TOffsChain& chain, uint8_t layer) {
  if (chain.Segs.empty()) return 0;
  Adr rec = NewRecord(OffPlineFirstSeg + PlineSegSize * int32_t(chain.Segs.size()), KindPline, layer);
  if (rec == 0) {
    Log("Err:Out of memory for an offset piece of " + std::to_string(chain.Segs.size()) + " segments");
    return 0;
  }
  PutOsy(rec + OffPlineStart, chain.Start);
  for (size_t i = 0; i < chain.Segs.size(); i++)
    PutSeg(PlineSegAdr(rec, int32_t(i)), chain.Segs[i].E, chain.Segs[i].Alfa);
  return rec;
}

bool OffsetCorner(TOffsChain& chain, const TSeg& nIn, const Osy& q, bool right, Extended dist) {
  if (chain.Segs.empty()) {
    chain.Begin(nIn.S);
    return chain.Seg(nIn.E, nIn.Alfa);
  }
  const TSeg lIn = chain.Segs.back();
  if (SamePoint(lIn.E, nIn.S)) return chain.Seg(nIn.E, nIn.Alfa);
  chain.Segs.pop_back();
  TSeg l = lIn, n = nIn;
  TArcGeom gl = ArcOf(l), gn = ArcOf(n);
  // The turn of the corner about q; the first try that finds no crossing measures it.
  Extended b = 0;
  for (int attempt = 0; attempt < 2; attempt++) {
    Osy x;
    if (CrossNearNStart(n, gn, l, gl, x)) {
      chain.Seg(x, IsArc(l.Alfa) ? PartAngle(l, gl, x, true) : 0);
      return chain.Seg(n.E, IsArc(n.Alfa) ? PartAngle(n, gn, x, false) : 0);
    }
    if (attempt == 1) break;
    b = DirAngle(q, nIn.S) - DirAngle(q, lIn.E);
    if (fabsl(WrapTurn(b)) > Glob.MinOffsArc) break;
    Lengthen(l, gl, dist / 2, true);
    Lengthen(n, gn, dist / 2, false);
    gl = ArcOf(l);
    gn = ArcOf(n);
  }
  chain.Seg(lIn.E, lIn.Alfa);
  if (fabsl(b) > Eps) {
    if (right && b < 0) b += TwoPi;
    if (!right && b > 0) b -= TwoPi;
    if (fabsl(b) - Pi <= Eps) {
      chain.Seg(nIn.S, b);
    } else {
      chain.Seg(q, 0);
      chain.Seg(nIn.S, 0);
    }
  }
  return chain.Seg(nIn.E, nIn.Alfa);
}

void RawOffset(Adr src, Extended dist, bool right, TOffsChain& chain) {
  Extended omega = right ? SideRight : SideLeft;
  int32_t count = PlineSegCount(src);
  chain.Segs.clear();
  chain.Segs.reserve(size_t(count) * 2 + 2);
  bool added = false;
  for (int32_t i = 0; i < count; i++) {
    TSeg seg = ReadSeg(PlineSegAdr(src, i));
    TSeg off = OffsetSeg(seg, dist, omega);
    if (!added) {
      chain.Begin(off.S);
      added = chain.Seg(off.E, off.Alfa);
      continue;
    }
    OffsetCorner(chain, off, seg.S, right, dist);
  }
  if (!added) chain.Segs.clear();
}

void TEnPline::GenOffsetOpen(Adr adresa, Extended dist, bool right, Adr& offsStart, Adr& offsEnd,
                             uint8_t la) const {
  offsStart = offsEnd = 0;
  if (adresa == 0 || RecKind(adresa) != KindPline || !ValidDist(dist)) return;
  Osy p1, p2;
  Adr adrP;
  if (LoopTest(adresa, p1, p2, adrP) >= 1) return;
  TOffsChain chain;
  RawOffset(adresa, dist, right, chain);
  if (LinkRec(ChainRecord(chain, la), offsStart, offsEnd) == 0) return;
  CleanOffset(adresa, dist, offsStart, offsEnd);
  if (offsStart == 0) return;
  Adr closedStart = 0, closedEnd = 0;
  OffsPlineJoin(false, offsStart, offsEnd, closedStart, closedEnd);
  OffsPlineJoin(true, offsStart, offsEnd, closedStart, closedEnd);
  AppendList(offsStart, offsEnd, closedStart, closedEnd);
  for (Adr rec = offsStart; rec != 0; rec = RecNext(rec)) FindDir(rec);
}

void TEnPline::GenOffsetClose(Adr adresa, Extended dist, bool inside, bool analyza, Adr& offsStart,
                              Adr& offsEnd, uint8_t la) const {
  offsStart = offsEnd = 0;
  if (adresa == 0 || RecKind(adresa) != KindPline || !ValidDist(dist)) return;
  bool clockwise = FindDir(adresa);
  // FindDir leaves a closed outline that crosses itself marked as not closed: it has no offset.
  if ((RecExtra(adresa) & ExtraClosed) == 0 || PlineSegCount(adresa) == 0) return;
  if (inside) {
    Osy min, max;
    Envelope(adresa, min, max);
    if (max.x - min.x - 2 * dist < Eps || max.y - min.y - 2 * dist < Eps) return;
  }
  bool right = !((inside && !clockwise) || (!inside && clockwise));
  TOffsChain chain;
  RawOffset(adresa, dist, right, chain);
  Osy p0 = GetOsy(adresa + OffPlineStart);
  CloseChain(chain, p0, right, dist);
  Adr raw = LinkRec(ChainRecord(chain, la), offsStart, offsEnd);
  if (raw == 0) return;
  SetRecExtra(raw, RecExtra(adresa));
  if (!analyza) return;
  CleanOffset(adresa, dist, offsStart, offsEnd);
  if (offsStart == 0) return;
  Adr loopStart = 0, loopEnd = 0;
  SpecOffsPlineJoin(offsStart, offsEnd, loopStart, loopEnd);
  AppendList(offsStart, offsEnd, loopStart, loopEnd);
  for (Adr rec = offsStart; rec != 0;) {
    Adr next = RecNext(rec);
    if (OpenPline(rec)) DeleteRec(rec, offsStart, offsEnd);
    rec = next;
  }
  Extended w = 1.01L * dist;
  Osy min{p0.x - w, p0.y - w}, max{p0.x + w, p0.y + w};
  Adr newStart = 0, newEnd = 0;
  for (Adr rec = offsStart; rec != 0; rec = RecNext(rec)) {
    Adr moved = ChangeStart(rec, p0, min, max);
    if (moved != 0)
      LinkRec(moved, newStart, newEnd);
    else
      CopyIdent(rec, newStart, newEnd);
  }
  FreeList(offsStart, offsEnd);
  offsStart = newStart;
  offsEnd = newEnd;
}

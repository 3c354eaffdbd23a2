// Polyline queries: end points, tangents, length, envelope, closedness, direction, distance, inside.
#include <cmath>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/geom/angles.h"
#include "model/geom/ext_trig.h"
#include "model/geom/seg_cross.h"
#include "model/offset/pline_offset.h"

namespace {

constexpr Extended FarAway = 1000000;  // DistPoint's start value for a closed outline

bool IsPline(Adr adresa) {
  return adresa != 0 && RecKind(adresa) == KindPline;
}

bool ClosedBit(Adr adresa) {
  return (RecExtra(adresa) & ExtraClosed) != 0;
}

// The total turning of a closed path: each segment's Alfa plus the turn at every vertex, the
// closing vertex included. Reports whether some vertex turns straight back.
Extended TurnSum(Adr adresa, bool& reversal) {
  TSeg first = ReadSeg(PlineFirstSeg(adresa));
  Extended total = first.Alfa;
  Extended prevEnd = SegEndTangent(first);
  auto addTurn = [&](Extended nextStart) {
    Extended turn = WrapTurn(nextStart - prevEnd);
    if (fabsl(fabsl(turn) - Pi) <= Eps) reversal = true;
    total += turn;
  };
  for (Adr a = PlineFirstSeg(adresa) + PlineSegSize; a < PlineEndAdr(adresa); a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    Extended start, end;
    SegTangents(seg, start, end);
    addTurn(start);
    total += seg.Alfa;
    prevEnd = end;
  }
  addTurn(SegStartTangent(first));
  return total;
}

// Twice the signed area enclosed by a closed path: the chords' cross products plus the circular
// segment between each arc and its chord. Positive counter-clockwise.
Extended DoubleArea(Adr adresa) {
  Extended sum = 0;
  for (Adr a = PlineFirstSeg(adresa); a < PlineEndAdr(adresa); a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    sum += seg.S.x * seg.E.y - seg.E.x * seg.S.y;
    if (!IsArc(seg.Alfa)) continue;
    Osy centre;
    Extended r;
    ArcCentre(seg.S, seg.E, seg.Alfa, centre, r);
    sum += r * r * (seg.Alfa - SinExt(seg.Alfa));
  }
  return sum;
}

// Whether pt lies in the polyline's envelope (edges included). The box only grows along the walk,
// so the vertices are tried first and the walk ends as soon as the box holds pt.
bool InEnvelope(Adr adresa, const Osy& pt) {
  Osy min = GetOsy(adresa + OffPlineStart), max = min;
  auto holds = [&] { return min.x <= pt.x && pt.x <= max.x && min.y <= pt.y && pt.y <= max.y; };
  if (holds()) return true;
  for (Adr a = PlineFirstSeg(adresa); a < PlineEndAdr(adresa); a += PlineSegSize) {
    Osy v = GetOsy(a + ExtSize);
    UniteBox(min, max, v, v);
    if (holds()) return true;
  }
  for (Adr a = PlineFirstSeg(adresa); a < PlineEndAdr(adresa); a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    if (!IsArc(seg.Alfa)) continue;
    Osy segMin, segMax;
    ArcBox(seg.S, seg.E, seg.Alfa, segMin, segMax);
    UniteBox(min, max, segMin, segMax);
    if (holds()) return true;
  }
  return false;
}

// The following segment's entry, the first after the last.
Adr NextSegAdr(Adr adresa, Adr adrSect) {
  Adr next = adrSect + PlineSegSize;
  return next < PlineEndAdr(adresa) ? next : PlineFirstSeg(adresa);
}

bool ProjectOnSeg(const TSeg& seg, const Osy& pt, Extended& distance, Osy& foot) {
  return IsArc(seg.Alfa) ? PerpArc(pt, seg.S, seg.E, seg.Alfa, distance, foot)
                         : PerpLine(pt, seg.S, seg.E, distance, foot);
}

}  // namespace

Osy TEnPline::StartPt(Adr adresa) const {
  return adresa ? GetOsy(adresa + OffPlineStart) : Osy{};
}

Osy TEnPline::EndPt(Adr adresa) const {
  return adresa ? GetOsy(PlineEndAdr(adresa) - OsySize) : Osy{};
}

Extended TEnPline::TanStart(Adr adresa) const {
  return adresa ? SegStartTangent(ReadSeg(PlineFirstSeg(adresa))) : 0;
}

Extended TEnPline::TanEnd(Adr adresa) const {
  return adresa ? SegEndTangent(ReadSeg(PlineEndAdr(adresa) - PlineSegSize)) : 0;
}

Extended TEnPline::Length(Adr adresa) const {
  if (adresa == 0) return 0;
  Extended sum = 0;
  for (Adr a = PlineFirstSeg(adresa); a < PlineEndAdr(adresa); a += PlineSegSize)
    sum += SegLength(ReadSeg(a));
  return sum;
}

Extended TEnPline::FirstLength(Adr adresa) const {
  return adresa ? SegLength(ReadSeg(PlineFirstSeg(adresa))) : 0;
}

Osy TEnPline::HalfPoint(Adr adresa) const {
  if (adresa == 0) return Osy{};
  Extended half = Length(adresa) / 2;
  Extended sum = 0;
  TSeg seg;
  Extended segLength = 0;
  for (Adr a = PlineFirstSeg(adresa); a < PlineEndAdr(adresa) && sum < half; a += PlineSegSize) {
    seg = ReadSeg(a);
    segLength = SegLength(seg);
    sum += segLength;
  }
  if (fabsl(half - sum) <= Eps || segLength <= 0) return seg.E;
  Extended over = sum - half;  // back from the end of the last segment walked
  if (!IsArc(seg.Alfa))
    return Osy{seg.E.x - (seg.E.x - seg.S.x) * over / segLength,
               seg.E.y - (seg.E.y - seg.S.y) * over / segLength};
  Osy centre;
  Extended r;
  ArcCentre(seg.S, seg.E, seg.Alfa, centre, r);
  Extended theta = ArcEndAngle(seg.S, seg.E, seg.Alfa) - seg.Alfa * over / segLength;
  return OnCircle(centre, r, theta);
}

void TEnPline::Envelope(Adr adresa, Osy& min, Osy& max) const {
  if (adresa != 0) LayoutEnvelope(adresa, PlineLayout, min, max);
}

bool TEnPline::OpenPline(Adr adresa) const {
  if (!IsPline(adresa)) return true;
  int32_t n = PlineSegCount(adresa);
  bool open;
  if (n <= 1) {
    open = true;
  } else if (n == 2 && fabsl(GetExt(PlineSegAdr(adresa, 0)) + GetExt(PlineSegAdr(adresa, 1))) < Eps) {
    open = true;  // out and back along the same path
  } else {
    open = Dist2D(StartPt(adresa), EndPt(adresa)) > Eps;
  }
  uint8_t extra = RecExtra(adresa);
  SetRecExtra(adresa, open ? extra & ~ExtraClosed : extra | ExtraClosed);
  return open;
}

bool TEnPline::IsCircle(Adr adresa, Osy& c, Extended& r) const {
  c = Osy{};
  r = 0;
  if (!IsPline(adresa) || !ClosedBit(adresa)) return false;
  Osy centre0;
  Extended r0 = 0, sum = 0;
  for (Adr a = PlineFirstSeg(adresa); a < PlineEndAdr(adresa); a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    if (!IsArc(seg.Alfa)) return false;
    Osy centre;
    Extended radius;
    ArcCentre(seg.S, seg.E, seg.Alfa, centre, radius);
    if (a == PlineFirstSeg(adresa)) {
      centre0 = centre;
      r0 = radius;
    } else if (!SamePoint(centre, centre0) || fabsl(radius - r0) > Eps) {
      return false;
    }
    sum += seg.Alfa;
  }
  if (fabsl(fabsl(sum) - TwoPi) > Eps) return false;
  c = centre0;
  r = r0;
  return true;
}

bool TEnPline::FindDir(Adr adresa) const {
  if (!IsPline(adresa) || OpenPline(adresa)) return false;
  Osy p1, p2;
  Adr adrP;
  if (LoopTest(adresa, p1, p2, adrP) > 0) {
    SetRecExtra(adresa, ExtraClockwise);  // closed outline crossing itself
    return false;
  }
  return SimpleLoopDir(adresa);
}

bool SimpleLoopDir(Adr adresa) {
  // Where the path turns straight back (a cusp between arcs) the turning is undefined; the
  // enclosed area still tells the sense, also where the chords alone would fold flat.
  bool reversal = false;
  Extended total = TurnSum(adresa, reversal);
  if (reversal) total = DoubleArea(adresa);
  uint8_t extra = RecExtra(adresa);
  bool clockwise = total < 0;
  SetRecExtra(adresa, clockwise ? extra | ExtraClockwise : extra & ~ExtraClockwise);
  return clockwise;
}

Extended TEnPline::DistPoint(Adr adresa, const Osy& pt, Adr& adrSect) const {
  if (adresa == 0) return 0;
  Extended best = ClosedBit(adresa) ? FarAway : Dist2D(StartPt(adresa), pt);
  adrSect = PlineFirstSeg(adresa);
  TSeg first = ReadSeg(adrSect);
  Extended bestSum = Dist2D(first.S, pt) + Dist2D(first.E, pt);
  for (Adr a = PlineFirstSeg(adresa); a < PlineEndAdr(adresa); a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    // A segment surely farther than best + Eps can neither win nor tie: skip its projection.
    if (SegDistLowerBound(seg, pt) > best + Eps) continue;
    Extended d;
    Osy foot;
    if (!ProjectOnSeg(seg, pt, d, foot)) d = Dist2D(seg.E, pt);
    Extended sum = Dist2D(seg.S, pt) + Dist2D(seg.E, pt);
    if (d < best - Eps || (fabsl(d - best) <= Eps && sum < bestSum)) {
      best = d;
      bestSum = sum;
      adrSect = a;
    }
  }
  return best;
}

Extended TEnPline::DistOnPline(Adr adresa, Adr adrPt, const Osy& pt) const {
  if (adresa == 0) return 0;
  Extended sum = 0;
  Adr a = PlineFirstSeg(adresa);
  for (; a < adrPt && a < PlineEndAdr(adresa); a += PlineSegSize) sum += SegLength(ReadSeg(a));
  if (a >= PlineEndAdr(adresa)) return sum;
  TSeg seg = ReadSeg(a);
  if (!IsArc(seg.Alfa)) return sum + Dist2D(seg.S, pt);
  Osy centre;
  Extended r;
  ArcCentre(seg.S, seg.E, seg.Alfa, centre, r);
  Extended theta = PartialArcAngle(DirAngle(centre, pt) - ArcStartAngle(seg.S, seg.E, seg.Alfa), seg.Alfa);
  return sum + r * fabsl(theta);
}

bool TEnPline::PointRight(Adr adresa, const Osy& pt) const {
  if (adresa == 0) return false;
  Adr adrSect;
  DistPoint(adresa, pt, adrSect);
  TSeg seg = ReadSeg(adrSect);
  Extended d;
  Osy foot;
  if (ProjectOnSeg(seg, pt, d, foot)) {
    if (!IsArc(seg.Alfa)) return WrapTurn(DirAngle(seg.S, pt) - DirAngle(seg.S, seg.E)) < 0;
    Osy centre;
    Extended r;
    ArcCentre(seg.S, seg.E, seg.Alfa, centre, r);
    return (r < Dist2D(pt, centre)) != (seg.Alfa <= 0);
  }
  // In the region of the vertex at the segment's end: a left turn or a straight continuation
  // puts the outer region on the right.
  Extended turn = WrapTurn(SegStartTangent(ReadSeg(NextSegAdr(adresa, adrSect))) - SegEndTangent(seg));
  return turn > -Eps;
}

bool TEnPline::PointInside(Adr adresa, const Osy& pt) const {
  if (!IsPline(adresa) || OpenPline(adresa)) return false;
  if (!InEnvelope(adresa, pt)) return false;
  bool right = PointRight(adresa, pt);
  return (RecExtra(adresa) & ExtraClockwise) ? right : !right;
}

bool TEnPline::PlineInside(Adr adresa, Adr closeLimPline) const {
  if (adresa == 0 || adresa == closeLimPline || !IsPline(closeLimPline) || OpenPline(closeLimPline))
    return false;
  TSeg first = ReadSeg(PlineFirstSeg(adresa));
  return PointInside(closeLimPline, ArcMidPoint(first.S, first.E, first.Alfa));
}

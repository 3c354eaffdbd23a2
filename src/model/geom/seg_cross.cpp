// Segment primitives: line and arc crossings, perpendicular feet, angular ranges.
#include "model/geom/seg_cross.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/geom/ext_trig.h"
#include "model/geom/tolerances.h"

namespace {

Osy Along(const Osy& origin, Extended dir, Extended t) {
  Extended s, c;
  SinCosExt(dir, s, c);
  return Osy{origin.x + t * c, origin.y + t * s};
}


// Coordinates of q in the frame of a line from origin in direction dir: the distance along the
// line and the signed distance to its left.
void LineFrame(const Osy& origin, Extended dir, const Osy& q, Extended& along, Extended& side) {
  Extended d = Dist2D(origin, q);
  Extended a = DirAngle(origin, q) - dir;
  Extended s, c;
  SinCosExt(a, s, c);
  along = d * c;
  side = d * s;
}

// Orders two crossings by their distance from the start of the first segment.
void OrderFrom(const Osy& start, Osy& p1, Osy& p2) {
  if (Dist2D(start, p1) > Dist2D(start, p2)) std::swap(p1, p2);
}

// The angle swept from an arc's start to p in the arc's own sense: [0, 2pi) counter-clockwise,
// (-2pi, 0] clockwise.
Extended SweptAngle(const Osy& centre, Extended startAngle, Extended alfa, const Osy& p) {
  Extended a = WrapAngle(DirAngle(centre, p) - startAngle);
  if (alfa < 0 && a > 0) a -= TwoPi;
  return a;
}

// Whether the direction dir lies outside the wedge from `from` counter-clockwise to `to`.
bool OutsideWedge(Extended dir, Extended from, Extended to) {
  return !AngleInRange(dir, from, to);
}

// The arc's angular range from lower counter-clockwise to upper.
void RangeOf(const TArcGeom& g, Extended alfa, Extended& lower, Extended& upper) {
  lower = g.StartAngle;
  upper = g.EndAngle;
  if (alfa < 0) std::swap(lower, upper);
}

// Whether segment q lies on one side of the line through p, farther than 3 Eps from it: then the
// measured sides (slack Eps) cannot meet nor lie on the line, and a crossing of the lines lies more
// than the slack beyond q's ends. Found on vectors, before any angle is measured.
bool ClearlyApart(const Osy& ps, const Osy& pe, const Osy& qs, const Osy& qe) {
  Extended dx = pe.x - ps.x, dy = pe.y - ps.y;
  Extended len = sqrtl(dx * dx + dy * dy);
  if (len <= 2 * Eps) return false;
  Extended sideS = (dx * (qs.y - ps.y) - dy * (qs.x - ps.x)) / len;
  Extended sideE = (dx * (qe.y - ps.y) - dy * (qe.x - ps.x)) / len;
  return (sideS > ClearApartMargin && sideE > ClearApartMargin) ||
         (sideS < -ClearApartMargin && sideE < -ClearApartMargin);
}

// Line with arc; the two public variants differ only in how two crossings are ordered.
// known is the arc's ArcGeom when the caller has it, else null.
int LineArc(const Osy& ls, const Osy& le, const Osy& as, const Osy& ae, Extended alfa, const TArcGeom* known,
            bool alongArc, Osy& p1, Osy& p2) {
  Extended lineDir = DirAngle(ls, le);
  // A line that ends where the arc starts (or starts where it ends) meets it only at that joint,
  // unless it arrives inside the wedge between the arc's chord and its tangent there.
  if (SamePoint(le, as)) {
    Extended c = DirAngle(ae, as);
    Extended t = WrapAngle(c - alfa / 2);
    bool outside = alfa <= 0 ? OutsideWedge(lineDir, c, t) : OutsideWedge(lineDir, t, c);
    if (outside) {
      p1 = le;
      return 1;
    }
  }
  if (SamePoint(ls, ae)) {
    Extended c = DirAngle(ae, as);
    Extended t = WrapAngle(c + alfa / 2);
    bool outside = alfa >= 0 ? OutsideWedge(lineDir, c, t) : OutsideWedge(lineDir, t, c);
    if (outside) {
      p1 = ls;
      return 1;
    }
  }

  const TArcGeom& arc = known ? *known : ArcGeom(as, ae, alfa);
  const Osy& centre = arc.Centre;
  Extended r = arc.Radius;
  Extended length = Dist2D(ls, le);
  Extended xc, yc;
  LineFrame(ls, lineDir, centre, xc, yc);
  if (fabsl(yc) - r > Eps || xc + r < -Eps || xc - r - length > Eps) return 0;
  Extended h = fabsl(r - fabsl(yc)) <= Eps ? 0 : sqrtl(r * r - yc * yc);

  Extended lower = WrapAngle(arc.StartAngle - lineDir);
  Extended upper = WrapAngle(arc.EndAngle - lineDir);
  if (alfa < 0) std::swap(lower, upper);

  const Extended tries[2] = {alongArc ? xc + h : xc - h, alongArc ? xc - h : xc + h};
  const Osy centreInFrame{xc, yc};
  int count = 0;
  for (Extended t : tries) {
    if (t < -Eps || t > length + Eps) continue;
    if (!AngleInRange(DirAngle(centreInFrame, Osy{t, 0}), lower, upper)) continue;
    (count == 0 ? p1 : p2) = Along(ls, lineDir, t);
    ++count;
  }
  if (count == 2 && h <= Eps) count = 1;
  if (count == 2) {
    if (alongArc) {
      Extended start = arc.StartAngle;
      if (fabsl(SweptAngle(centre, start, alfa, p1)) > fabsl(SweptAngle(centre, start, alfa, p2)))
        std::swap(p1, p2);
    } else {
      OrderFrom(ls, p1, p2);
    }
  }
  return count;
}

// Two arcs of one circle: the shared joint, or the ends of their overlap.
int SameCircleArcs(const Osy& s1, const Osy& e1, Extended alfa1, const TArcGeom& g1, const Osy& s2, const Osy& e2,
                   Extended alfa2, const TArcGeom& g2, Osy& p1, Osy& p2) {
  bool sameSense = (alfa1 > 0) == (alfa2 > 0);
  // Continuing arcs share end-to-start joints; opposite arcs share start-start or end-end.
  bool joint1 = sameSense ? SamePoint(e1, s2) : SamePoint(s1, s2);
  bool joint2 = sameSense ? SamePoint(e2, s1) : SamePoint(e1, e2);
  if (joint1 && joint2) {  // together they make the whole circle
    p1 = s1;
    p2 = e1;
    return 2;
  }
  if (joint1) {
    p1 = sameSense ? e1 : s1;
    return 1;
  }
  if (joint2) {
    p1 = sameSense ? s1 : e1;
    return 1;
  }

  Extended lo1, hi1, lo2, hi2;
  RangeOf(g1, alfa1, lo1, hi1);
  RangeOf(g2, alfa2, lo2, hi2);
  struct TEnd {
    const Osy* Pt;
    Extended Angle, Lo, Hi;
  };
  const TEnd ends[4] = {{&s1, g1.StartAngle, lo2, hi2},
                        {&e1, g1.EndAngle, lo2, hi2},
                        {&s2, g2.StartAngle, lo1, hi1},
                        {&e2, g2.EndAngle, lo1, hi1}};
  int count = 0;
  for (const TEnd& end : ends) {
    if (count == 2) break;
    if (!AngleInRange(end.Angle, end.Lo, end.Hi)) continue;
    if (count == 1 && SamePoint(p1, *end.Pt)) continue;
    (count == 0 ? p1 : p2) = *end.Pt;
    ++count;
  }
  if (count == 2) OrderFrom(s1, p1, p2);
  return count;
}

int ArcArc(const Osy& s1, const Osy& e1, Extended alfa1, const TArcGeom& g1, const Osy& s2, const Osy& e2,
           Extended alfa2, const TArcGeom& g2, Osy& p1, Osy& p2) {
  const Osy &c1 = g1.Centre, &c2 = g2.Centre;
  Extended r1 = g1.Radius, r2 = g2.Radius;
  Extended d = Dist2D(c1, c2);
  if (d - r1 - r2 > Eps || r1 - r2 - d > Eps || r2 - r1 - d > Eps) return 0;

  if (fabsl(c1.x - c2.x) < Eps && fabsl(c1.y - c2.y) < Eps && fabsl(r1 - r2) < Eps)
    return SameCircleArcs(s1, e1, alfa1, g1, s2, e2, alfa2, g2, p1, p2);

  // Candidate crossings as (angle on circle 1, angle on circle 2).
  Extended dir = DirAngle(c1, c2);
  Extended on1[2], on2[2];
  int candidates = 1;
  if (fabsl(d - r1 - r2) <= Eps) {
    on1[0] = dir;
    on2[0] = dir + Pi;
  } else if (fabsl(r1 - r2 - d) <= Eps) {
    on1[0] = dir;
    on2[0] = dir;
  } else if (fabsl(r2 - r1 - d) <= Eps) {
    on1[0] = dir + Pi;
    on2[0] = dir + Pi;
  } else {
    if (d <= 0) return 0;
    Extended cos1 = (d * d + r1 * r1 - r2 * r2) / (2 * d * r1);
    Extended cos2 = (d * d + r2 * r2 - r1 * r1) / (2 * d * r2);
    if (!(cos1 >= -1 && cos1 <= 1 && cos2 >= -1 && cos2 <= 1)) return 0;
    Extended beta1 = AcosExt(cos1), beta2 = AcosExt(cos2);
    on1[0] = dir - beta1;
    on2[0] = dir + Pi + beta2;
    on1[1] = dir + beta1;
    on2[1] = dir + Pi - beta2;
    candidates = 2;
  }

  Extended lo1, hi1, lo2, hi2;
  RangeOf(g1, alfa1, lo1, hi1);
  RangeOf(g2, alfa2, lo2, hi2);
  int count = 0;
  for (int i = 0; i < candidates; ++i) {
    Extended a1 = WrapAngle(on1[i]), a2 = WrapAngle(on2[i]);
    if (!AngleInRange(a1, lo1, hi1) || !AngleInRange(a2, lo2, hi2)) continue;
    (count == 0 ? p1 : p2) = OnCircle(c1, r1, a1);
    ++count;
  }
  if (count == 2) OrderFrom(s1, p1, p2);
  return count;
}

}  // namespace

bool AngleInRange(Extended theta, Extended lower, Extended upper) {
  if (lower < upper) return lower - Eps <= theta && theta <= upper + Eps;
  return theta >= lower - Eps || theta <= upper + Eps;
}

void ArcRange(const Osy& s, const Osy& e, Extended alfa, Extended& lower, Extended& upper) {
  ArcAngles(s, e, alfa, lower, upper);
  if (alfa < 0) std::swap(lower, upper);
}

bool PerpLine(const Osy& p, const Osy& s, const Osy& e, Extended& distance, Osy& foot) {
  Extended phi = DirAngle(s, e);
  Extended t, side;
  LineFrame(s, phi, p, t, side);
  distance = fabsl(side);
  foot = Along(s, phi, t);
  return t >= -Eps && t <= Dist2D(s, e) + Eps;
}

bool PerpArc(const Osy& p, const Osy& s, const Osy& e, Extended alfa, Extended& distance, Osy& foot) {
  TArcGeom g = ArcGeom(s, e, alfa);
  Extended theta = DirAngle(g.Centre, p);
  foot = OnCircle(g.Centre, g.Radius, theta);
  distance = Dist2D(foot, p);
  Extended lower, upper;
  RangeOf(g, alfa, lower, upper);
  return AngleInRange(theta, lower, upper);
}

int SegCrossLL(const Osy& s1, const Osy& e1, const Osy& s2, const Osy& e2, Osy& p1, Osy& p2) {
  if (std::min(s2.x, e2.x) - std::max(s1.x, e1.x) > Eps || std::min(s1.x, e1.x) - std::max(s2.x, e2.x) > Eps ||
      std::min(s2.y, e2.y) - std::max(s1.y, e1.y) > Eps || std::min(s1.y, e1.y) - std::max(s2.y, e2.y) > Eps)
    return 0;

  if (ClearlyApart(s1, e1, s2, e2) || ClearlyApart(s2, e2, s1, e1)) return 0;

  // Segments joined end to start meet only at the joint, unless segment 2 folds back along 1.
  Extended phi = DirAngle(s1, e1);
  bool notFolding = fabsl(phi - DirAngle(e2, s2)) > Eps;
  if (SamePoint(e1, s2) && notFolding) {
    p1 = e1;
    return 1;
  }
  if (SamePoint(e2, s1) && notFolding) {
    p1 = e2;
    return 1;
  }

  Extended length = Dist2D(s1, e1);
  Extended a, sideA, b, sideB;
  LineFrame(s1, phi, s2, a, sideA);
  LineFrame(s1, phi, e2, b, sideB);
  if ((sideA > Eps && sideB > Eps) || (sideA < -Eps && sideB < -Eps)) return 0;

  if (fabsl(sideA) > Eps || fabsl(sideB) > Eps) {
    Extended t = a + (b - a) * (0 - sideA) / (sideB - sideA);
    if (t < -Eps || t - length > Eps) return 0;
    p1 = Along(s1, phi, t);
    return 1;
  }

  // Collinear: disjoint, touching at one end, or overlapping.
  if ((a < -Eps && b < -Eps) || (a - length > Eps && b - length > Eps)) return 0;
  if (fabsl(a) <= Eps && b < -Eps) {
    p1 = s2;
    return 1;
  }
  if (fabsl(b) <= Eps && a < -Eps) {
    p1 = e2;
    return 1;
  }
  if (fabsl(a - length) <= Eps && b - length > Eps) {
    p1 = s2;
    return 1;
  }
  if (fabsl(b - length) <= Eps && a - length > Eps) {
    p1 = e2;
    return 1;
  }
  auto within = [&](Extended v, bool openEnd) {
    return v >= -Eps && (openEnd ? v < length + Eps : v <= length + Eps);
  };
  if ((a <= Eps && b >= length - Eps) || (a >= length - Eps && b <= Eps)) {
    p1 = s1;
    p2 = e1;
  } else if (within(a, true) && within(b, true)) {
    p1 = s2;
    p2 = e2;
  } else if (within(a, false)) {
    p1 = s2;
    p2 = a >= b ? s1 : e1;
  } else {
    if (b < -Eps || b - length > Eps) return 0;
    p1 = e2;
    p2 = a <= b ? s1 : e1;
  }
  OrderFrom(s1, p1, p2);
  return SamePoint(p1, p2) ? 1 : 2;
}

int SegCrossLA(const Osy& ls, const Osy& le, const Osy& as, const Osy& ae, Extended alfa, Osy& p1, Osy& p2) {
  return LineArc(ls, le, as, ae, alfa, nullptr, false, p1, p2);
}

int SegCrossAL(const Osy& ls, const Osy& le, const Osy& as, const Osy& ae, Extended alfa, Osy& p1, Osy& p2) {
  return LineArc(ls, le, as, ae, alfa, nullptr, true, p1, p2);
}

int SegCrossAA(const Osy& s1, const Osy& e1, Extended alfa1, const Osy& s2, const Osy& e2, Extended alfa2,
               Osy& p1, Osy& p2) {
  return ArcArc(s1, e1, alfa1, ArcGeom(s1, e1, alfa1), s2, e2, alfa2, ArcGeom(s2, e2, alfa2), p1, p2);
}

int SegCrossOf(const Osy& s1, const Osy& e1, Extended alfa1, const TArcGeom& g1, const Osy& s2, const Osy& e2,
               Extended alfa2, const TArcGeom& g2, Osy& p1, Osy& p2) {
  bool arc1 = IsArc(alfa1), arc2 = IsArc(alfa2);
  if (!arc1 && !arc2) return SegCrossLL(s1, e1, s2, e2, p1, p2);
  if (arc1 && arc2) return ArcArc(s1, e1, alfa1, g1, s2, e2, alfa2, g2, p1, p2);
  if (!arc1) return LineArc(s1, e1, s2, e2, alfa2, &g2, false, p1, p2);
  return LineArc(s2, e2, s1, e1, alfa1, &g1, true, p1, p2);
}

namespace {

Osy Minus(const Osy& a, const Osy& b) {
  return Osy{a.x - b.x, a.y - b.y};
}
Extended CrossOf(const Osy& a, const Osy& b) {
  return a.x * b.y - a.y * b.x;
}
Extended Norm(const Osy& v) {
  return sqrtl(v.x * v.x + v.y * v.y);
}

// Whether direction v lies clearly outside the wedge from `from` counter-clockwise to `to` (narrower
// than a half turn): by more than JointMargin, so that no rounding of angles can take it in.
bool ClearlyOutside(const Osy& v, const Osy& from, const Osy& to) {
  Extended nv = Norm(v);
  return CrossOf(from, v) < -JointMargin * Norm(from) * nv || CrossOf(v, to) < -JointMargin * Norm(to) * nv;
}

// The tangent of an arc at its point p (centre c), in the arc's sense.
Osy TangentAt(const Osy& p, const Osy& c, Extended alfa) {
  Osy r = Minus(p, c);
  return alfa > 0 ? Osy{-r.y, r.x} : Osy{r.y, -r.x};
}

// A wedge test is only taken for arcs well short of a full turn (their wedges well short of a half).
bool WedgeArc(Extended alfa) {
  return fabsl(alfa) < TwoPi - WedgeArcShortfall;
}

// Whether point q lies clearly outside the sector of an arc short of a half turn.
bool ClearlyOffArc(const Osy& q, const Osy& s, const Osy& e, Extended alfa, const TArcGeom& g) {
  if (fabsl(alfa) >= Pi - SectorArcShortfall) return false;
  Osy a = Minus(s, g.Centre), b = Minus(e, g.Centre);
  if (alfa < 0) std::swap(a, b);
  return ClearlyOutside(Minus(q, g.Centre), a, b);
}

}  // namespace

bool MeetOnlyAtJoint(const Osy& s1, const Osy& e1, Extended alfa1, const TArcGeom& g1, const Osy& s2, const Osy& e2,
                     Extended alfa2, const TArcGeom& g2) {
  // Directions between points within Eps are nil to DirAngle; the primitives decide those.
  if (!SamePoint(e1, s2) || SamePoint(s1, e1) || SamePoint(s2, e2) || SamePoint(e2, s1)) return false;
  bool arc1 = IsArc(alfa1), arc2 = IsArc(alfa2);
  if (!arc1 && !arc2) {  // SegCrossLL: one point unless segment 2 folds back along segment 1
    Osy d1 = Minus(e1, s1), back2 = Minus(s2, e2);
    Extended along = d1.x * back2.x + d1.y * back2.y;
    return along <= 0 || fabsl(CrossOf(d1, back2)) > JointMargin * Norm(d1) * Norm(back2);
  }
  if (!arc1) {  // LineArc at the arc's start: one point when the line arrives outside the wedge between
                // the arc's reversed chord and its reversed start tangent
    if (!WedgeArc(alfa2)) return false;
    Osy chord = Minus(s2, e2), tangent = TangentAt(s2, g2.Centre, alfa2);
    Osy back{-tangent.x, -tangent.y};
    Osy line = Minus(e1, s1);
    return alfa2 > 0 ? ClearlyOutside(line, back, chord) : ClearlyOutside(line, chord, back);
  }
  if (!arc2) {  // LineArc at the arc's end: the same with the reversed end tangent
    if (!WedgeArc(alfa1)) return false;
    Osy chord = Minus(s1, e1), tangent = TangentAt(e1, g1.Centre, alfa1);
    Osy back{-tangent.x, -tangent.y};
    Osy line = Minus(e2, s2);
    return alfa1 >= 0 ? ClearlyOutside(line, chord, back) : ClearlyOutside(line, back, chord);
  }
  // Two circles through the joint meet again at its mirror image across the line of their centres;
  // when that point lies clearly off one of the arcs, at most the joint is found.
  Osy axis = Minus(g2.Centre, g1.Centre);
  Extended d = Norm(axis);
  if (d <= 100 * Eps) return false;  // one circle, or nearly: SameCircleArcs decides
  Osy u{axis.x / d, axis.y / d};
  Osy rel = Minus(e1, g1.Centre);
  Extended along = rel.x * u.x + rel.y * u.y;
  Osy mirror{g1.Centre.x + 2 * along * u.x - rel.x, g1.Centre.y + 2 * along * u.y - rel.y};
  // Nearly tangent circles: both crossings crowd at the joint.
  if (Dist2D(mirror, e1) <= 100 * Eps * (1 + g1.Radius + g2.Radius)) return false;
  return ClearlyOffArc(mirror, s1, e1, alfa1, g1) || ClearlyOffArc(mirror, s2, e2, alfa2, g2);
}

int SegCross(const Osy& s1, const Osy& e1, Extended alfa1, const Osy& s2, const Osy& e2, Extended alfa2,
             Osy& p1, Osy& p2) {
  bool arc1 = IsArc(alfa1), arc2 = IsArc(alfa2);
  if (!arc1 && !arc2) return SegCrossLL(s1, e1, s2, e2, p1, p2);
  if (arc1 && arc2) return SegCrossAA(s1, e1, alfa1, s2, e2, alfa2, p1, p2);
  if (!arc1) return SegCrossLA(s1, e1, s2, e2, alfa2, p1, p2);
  return SegCrossAL(s2, e2, s1, e1, alfa1, p1, p2);
}

// Plain geometry worked out from first principles, for the oracles of the tests: the arc of a
// segment from its chord and sweep, points along it and distances to it, without the primitives
// of the code under test.
#pragma once
#include <cmath>

#include "model/pline_walk.h"
#include "model/seg_cross.h"

// The centre and radius of an arc segment worked out from its chord and sweep (positive
// anticlockwise), without the primitives: the centre lies on the chord's perpendicular bisector,
// half the chord over tan(sweep / 2) to the left of it.
inline void RefArcCentre(const TSeg& seg, Osy& c, Extended& r) {
  Extended dx = seg.E.x - seg.S.x, dy = seg.E.y - seg.S.y;
  r = std::hypot(dx, dy) / 2 / std::fabs(std::sin(seg.Alfa / 2));
  Extended k = 1 / (2 * std::tan(seg.Alfa / 2));
  c = Osy{(seg.S.x + seg.E.x) / 2 - dy * k, (seg.S.y + seg.E.y) / 2 + dx * k};
}

// The point a fraction f of the way along a segment.
inline Osy RefSegPoint(const TSeg& seg, Extended f) {
  if (!IsArc(seg.Alfa)) return Osy{seg.S.x + f * (seg.E.x - seg.S.x), seg.S.y + f * (seg.E.y - seg.S.y)};
  Osy c;
  Extended r;
  RefArcCentre(seg, c, r);
  Extended a = std::atan2(seg.S.y - c.y, seg.S.x - c.x) + f * seg.Alfa;
  return Osy{c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// Distance from p to a segment, measured without the primitives.
inline Extended DistToSeg(const Osy& p, const TSeg& seg) {
  if (!IsArc(seg.Alfa)) {
    Extended dx = seg.E.x - seg.S.x, dy = seg.E.y - seg.S.y, len2 = dx * dx + dy * dy;
    Extended t = len2 > 0 ? ((p.x - seg.S.x) * dx + (p.y - seg.S.y) * dy) / len2 : 0;
    t = std::fmax(0.0L, std::fmin(1.0L, t));
    return std::hypot(p.x - seg.S.x - t * dx, p.y - seg.S.y - t * dy);
  }
  Osy c;
  Extended r;
  RefArcCentre(seg, c, r);
  Extended a0 = std::atan2(seg.S.y - c.y, seg.S.x - c.x), ap = std::atan2(p.y - c.y, p.x - c.x);
  Extended swept = std::fmod(seg.Alfa > 0 ? ap - a0 : a0 - ap, 2 * Pi);
  if (swept < 0) swept += 2 * Pi;
  if (swept <= std::fabs(seg.Alfa)) return std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r);
  return std::fmin(std::hypot(p.x - seg.S.x, p.y - seg.S.y), std::hypot(p.x - seg.E.x, p.y - seg.E.y));
}


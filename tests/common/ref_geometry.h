// Plain geometry worked out from first principles, for the oracles of the tests: the arc of a
// segment from its chord and sweep, points along it and distances to it, without the primitives
// of the code under test.
#pragma once
#include <cmath>
#include <vector>

#include "model/entities/pline_walk.h"
#include "model/geom/seg_cross.h"
#include "model/records/records.h"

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


// Distance from p to the polyline.
inline Extended DistToPline(const Osy& p, Adr rec) {
  Extended best = INFINITY;
  for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize)
    best = std::fmin(best, DistToSeg(p, ReadSeg(a)));
  return best;
}

// The polyline as a polygon: its arcs cut into chords of at most 0.02 radians, which stray less
// than r / 20000 from them.
inline std::vector<Osy> RefFlattening(Adr rec) {
  std::vector<Osy> points{GetOsy(rec + OffPlineStart)};
  for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize) {
    const TSeg seg = ReadSeg(a);
    const int chords = IsArc(seg.Alfa) ? int(std::ceil(std::fabs(seg.Alfa) / 0.02L)) : 1;
    for (int k = 1; k < chords; k++) points.push_back(RefSegPoint(seg, Extended(k) / chords));
    points.push_back(seg.E);
  }
  return points;
}

// Inside the polygon by the even-odd rule: a ray to the right crosses it an odd number of times.
inline bool RefPointInside(const std::vector<Osy>& v, const Osy& p) {
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    if ((v[i].y > p.y) == (v[j].y > p.y)) continue;
    const Extended x = v[j].x + (p.y - v[j].y) * (v[i].x - v[j].x) / (v[i].y - v[j].y);
    if (x > p.x) inside = !inside;
  }
  return inside;
}

// Inside the closed polyline, judged on its flattening: points nearer the outline than the
// flattening strays are undecided.
inline bool RefPointInside(Adr rec, const Osy& p) { return RefPointInside(RefFlattening(rec), p); }

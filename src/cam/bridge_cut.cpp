// The bridge gap: the nearest point of a path, its crossings with the bridge circle and the pieces
// that stay.
#include "cam/bridge_cut.h"

#include <algorithm>
#include <cmath>

#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/geom/angles.h"
#include "model/geom/tolerances.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"

namespace {

bool IsArc(const TSeg& s) { return std::fabs(s.Alfa) > Eps; }

std::vector<TSeg> SegsOf(Adr rec) {
  std::vector<TSeg> segs;
  for (int32_t i = 0; i < PlineSegCount(rec); ++i) segs.push_back(ReadSeg(PlineSegAdr(rec, i)));
  return segs;
}

Osy PointAt(const TSeg& s, Extended t) {
  if (t <= 0) return s.S;
  if (t >= 1) return s.E;
  if (!IsArc(s)) return Osy{s.S.x + t * (s.E.x - s.S.x), s.S.y + t * (s.E.y - s.S.y)};
  const TArcGeom g = ArcGeom(s.S, s.E, s.Alfa);
  return OnCircle(g.Centre, g.Radius, g.StartAngle + t * s.Alfa);
}

// The fraction of an arc at which the circle's point in direction angle from the centre lies; -1
// when outside the arc.
Extended ArcFraction(const TSeg& s, const TArcGeom& g, Extended angle) {
  const Extended swept = s.Alfa > 0 ? WrapAngle(angle - g.StartAngle) : WrapAngle(g.StartAngle - angle);
  return swept <= std::fabs(s.Alfa) ? swept / std::fabs(s.Alfa) : -1;
}

Extended NearestFraction(const TSeg& s, const Osy& p) {
  if (!IsArc(s)) {
    const Extended dx = s.E.x - s.S.x, dy = s.E.y - s.S.y, l2 = dx * dx + dy * dy;
    if (l2 == 0) return 0;
    return std::clamp(((p.x - s.S.x) * dx + (p.y - s.S.y) * dy) / l2, Extended(0), Extended(1));
  }
  const TArcGeom g = ArcGeom(s.S, s.E, s.Alfa);
  if (!SamePoint(p, g.Centre)) {
    const Extended t = ArcFraction(s, g, DirAngle(g.Centre, p));
    if (t >= 0) return t;
  }
  return Dist2D(p, s.S) <= Dist2D(p, s.E) ? 0 : 1;
}

// The places where the segment crosses the circle (c, r), by fraction.
void Crossings(const TSeg& s, const Osy& c, Extended r, std::vector<Extended>& ts) {
  if (!IsArc(s)) {
    const Extended dx = s.E.x - s.S.x, dy = s.E.y - s.S.y;
    const Extended fx = s.S.x - c.x, fy = s.S.y - c.y;
    const Extended a = dx * dx + dy * dy, b = 2 * (dx * fx + dy * fy), cc = fx * fx + fy * fy - r * r;
    const Extended disc = b * b - 4 * a * cc;
    if (a == 0 || disc < 0) return;
    const Extended root = std::sqrt(disc);
    for (Extended t : {(-b - root) / (2 * a), (-b + root) / (2 * a)})
      if (t >= 0 && t <= 1) ts.push_back(t);
    return;
  }
  const TArcGeom g = ArcGeom(s.S, s.E, s.Alfa);
  const Extended d = Dist2D(g.Centre, c), R = g.Radius;
  if (d == 0 || d > R + r || d < std::fabs(R - r)) return;
  const Extended a = (R * R - r * r + d * d) / (2 * d);
  const Extended h = std::sqrt(std::max(Extended(0), R * R - a * a));
  const Extended ux = (c.x - g.Centre.x) / d, uy = (c.y - g.Centre.y) / d;
  const Osy base{g.Centre.x + a * ux, g.Centre.y + a * uy};
  for (Extended side : {Extended(-1), Extended(1)}) {
    const Osy x{base.x - side * h * uy, base.y + side * h * ux};
    const Extended t = ArcFraction(s, g, DirAngle(g.Centre, x));
    if (t >= 0) ts.push_back(t);
  }
}

// A place along the path: segment, then fraction.
struct TPlace {
  int Seg;
  Extended T;
  bool operator<(const TPlace& o) const { return Seg != o.Seg ? Seg < o.Seg : T < o.T; }
  bool operator==(const TPlace& o) const { return Seg == o.Seg && T == o.T; }
};

// The stretch from a to b (a before b) as a new polyline appended to the list; 0 when it is a point.
Adr Stretch(const std::vector<TSeg>& segs, TPlace a, TPlace b, uint8_t layer, Adr& s, Adr& e) {
  if (!(a < b)) return 0;
  PlineBegin(PointAt(segs[size_t(a.Seg)], a.T));
  for (int i = a.Seg; i <= b.Seg && i < int(segs.size()); ++i) {
    const TSeg& seg = segs[size_t(i)];
    const Extended t0 = i == a.Seg ? a.T : 0, t1 = i == b.Seg ? b.T : 1;
    if (t1 <= t0) continue;
    PlineSeg(PointAt(seg, t1), seg.Alfa * (t1 - t0), 0);
  }
  return PlineEnd(layer, s, e);
}

// Two stretches as one polyline: from a to the path's end, then from its first point to b.
Adr StretchRound(const std::vector<TSeg>& segs, TPlace a, TPlace b, uint8_t layer, Adr& s, Adr& e) {
  const TPlace end{int(segs.size()) - 1, 1};
  PlineBegin(PointAt(segs[size_t(a.Seg)], a.T));
  auto add = [&](TPlace from, TPlace to) {
    for (int i = from.Seg; i <= to.Seg; ++i) {
      const TSeg& seg = segs[size_t(i)];
      const Extended t0 = i == from.Seg ? from.T : 0, t1 = i == to.Seg ? to.T : 1;
      if (t1 > t0) PlineSeg(PointAt(seg, t1), seg.Alfa * (t1 - t0), 0);
    }
  };
  add(a, end);
  add(TPlace{0, 0}, b);
  return PlineEnd(layer, s, e);
}

}  // namespace

bool NearestOnPline(Adr rec, const Osy& p, Osy& c, TPathPos& at) {
  const std::vector<TSeg> segs = SegsOf(rec);
  if (segs.empty()) return false;
  Extended best = -1;
  for (size_t i = 0; i < segs.size(); ++i) {
    const Extended t = NearestFraction(segs[i], p);
    const Osy q = PointAt(segs[i], t);
    const Extended d = Dist2D(p, q);
    if (best < 0 || d < best) {
      best = d;
      c = q;
      at = TPathPos{int(i), t};
    }
  }
  return true;
}

bool BridgeCut(Adr rec, const TPathPos& at, const Osy& c, Extended r, Adr& startAdr, Adr& endAdr,
               std::vector<Adr>& pieces) {
  pieces.clear();
  const std::vector<TSeg> segs = SegsOf(rec);
  if (segs.empty() || !(r > 0)) return false;
  std::vector<TPlace> cross;
  for (size_t i = 0; i < segs.size(); ++i) {
    std::vector<Extended> ts;
    Crossings(segs[i], c, r, ts);
    for (Extended t : ts) cross.push_back(TPlace{int(i), t});
  }
  std::sort(cross.begin(), cross.end());
  cross.erase(std::unique(cross.begin(), cross.end()), cross.end());
  const TPlace here{at.Seg, at.T};
  const TPlace first{0, 0}, last{int(segs.size()) - 1, 1};
  const auto after = std::upper_bound(cross.begin(), cross.end(), here);
  const bool hasAfter = after != cross.end();
  const bool hasBefore = after != cross.begin() && *(after - 1) < here;
  const uint8_t layer = RecLayer(rec);
  Adr s = 0, e = 0;
  const bool closed = !EnPline.OpenPline(rec);
  if (closed && !(hasBefore && hasAfter)) {
    // The gap holds the first point: what stays runs from the gap's end round to its start.
    if (!cross.empty()) {
      const TPlace from = hasAfter ? *after : cross.front();
      const TPlace to = hasBefore ? *(after - 1) : cross.back();
      if (from < to) {
        Stretch(segs, from, to, layer, s, e);
      } else {
        StretchRound(segs, from, to, layer, s, e);
      }
    }
  } else {
    if (hasBefore) Stretch(segs, first, *(after - 1), layer, s, e);
    if (hasAfter) Stretch(segs, *after, last, layer, s, e);
  }
  // Into rec's place, in order.
  Adr place = rec;
  while (s != 0) {
    const Adr piece = s;
    UnlinkRec(piece, s, e);
    InsertRec(place, piece, startAdr, endAdr);
    pieces.push_back(piece);
    place = piece;
  }
  DeleteRec(rec, startAdr, endAdr);
  return true;
}

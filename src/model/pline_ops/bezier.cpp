// Cubic Bézier curves replaced by straight or arc segments of the polyline under construction.
#include "model/pline_ops/bezier.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/geom/angles.h"
#include "model/geom/seg_cross.h"
#include "model/records/pline_builder.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// The flattening's own builder buffer starts small; the builder grows it when a curve needs more.
constexpr int32_t FlattenStartBytes = 4096;
// Every emitted arc is this much flatter than the arc through the piece's middle point.
constexpr Extended ArcFlattening = 0.95L;

struct TCubic {
  Osy P0, P1, P2, P3;
};

Osy Mid(const Osy& a, const Osy& b) {
  return Osy{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// de Casteljau at t = 1/2.
void SplitHalf(const TCubic& c, TCubic& first, TCubic& second) {
  Osy a = Mid(c.P0, c.P1), b = Mid(c.P1, c.P2), d = Mid(c.P2, c.P3);
  Osy ab = Mid(a, b), bd = Mid(b, d);
  Osy m = Mid(ab, bd);
  first = TCubic{c.P0, a, ab, m};
  second = TCubic{m, bd, d, c.P3};
}

// Heron's formula; a triangle with a side as long as the other two together (within Eps) is flat.
Extended TriangleArea(const Osy& p, const Osy& q, const Osy& r) {
  Extended a = Dist2D(p, q), b = Dist2D(q, r), c = Dist2D(r, p);
  Extended s = (a + b + c) / 2;
  if (s - a < Eps || s - b < Eps || s - c < Eps || std::fabs(s) < Eps) return 0;
  return std::sqrt(s * (s - a) * (s - b) * (s - c));
}

// Calls emit with the end of every flat piece, in order along the curve.
template <class F>
void FlattenPiece(const TCubic& c, Extended flatness, int depth, F& emit) {
  Extended area = TriangleArea(c.P0, c.P1, c.P2) + TriangleArea(c.P0, c.P2, c.P3);
  if (!(area > flatness) || depth >= MaxBezierDepth) {
    emit(c.P3);
    return;
  }
  TCubic first, second;
  SplitHalf(c, first, second);
  FlattenPiece(first, flatness, depth + 1, emit);
  FlattenPiece(second, flatness, depth + 1, emit);
}

// The flattening's vertices as the polyline builder keeps them (an end within Eps of the last
// vertex on both axes is dropped), into a list reused from piece to piece: measuring a piece then
// needs neither a record nor its direction.
void FlattenToPoints(const TCubic& c, Extended flatness, std::vector<Osy>& pts) {
  pts.clear();
  pts.push_back(c.P0);
  auto keep = [&](const Osy& p) {
    const Osy& last = pts.back();
    if (!(std::fabs(p.x - last.x) <= Eps && std::fabs(p.y - last.y) <= Eps)) pts.push_back(p);
  };
  FlattenPiece(c, flatness, 0, keep);
}

// The point halfway along a chain of straight segments, walked as a polyline's half point is.
Osy HalfPointOf(const std::vector<Osy>& pts) {
  Extended length = 0;
  for (size_t k = 1; k < pts.size(); ++k) length += Dist2D(pts[k - 1], pts[k]);
  const Extended half = length / 2;
  Extended sum = 0, segLength = 0;
  size_t k = 1;
  for (; k < pts.size() && sum < half; ++k) {
    segLength = Dist2D(pts[k - 1], pts[k]);
    sum += segLength;
  }
  const Osy& s = pts[k - 2];
  const Osy& e = pts[k - 1];
  if (fabsl(half - sum) <= Eps || segLength <= 0) return e;
  const Extended over = sum - half;  // back from the end of the last segment walked
  return Osy{e.x - (e.x - s.x) * over / segLength, e.y - (e.y - s.y) * over / segLength};
}

void Widen(Osy& min, Osy& max, const Osy& p) {
  min.x = std::min(min.x, p.x);
  min.y = std::min(min.y, p.y);
  max.x = std::max(max.x, p.x);
  max.y = std::max(max.y, p.y);
}

// Distance to the line through a and b; to the point a when the two coincide, so that a curve
// that returns to its start is measured by how far it strays instead of along an arbitrary line.
Extended LineDistance(const Osy& p, const Osy& a, const Osy& b) {
  if (Dist2D(a, b) < Eps) return Dist2D(p, a);
  Extended distance;
  Osy foot;
  PerpLine(p, a, b, distance, foot);
  return distance;
}

// The largest distance of the flattening's vertices from a segment's line (|alfa| <= Eps) or circle.
// A point's distance from a circle is how far its distance from the centre differs from the radius:
// the centre is found once for all vertices.
Extended MaxDeviation(const std::vector<Osy>& flat, const Osy& a, const Osy& b, Extended alfa) {
  Extended worst = 0;
  const bool arc = IsArc(alfa);
  Osy centre;
  Extended radius = 0;
  if (arc) ArcCentre(a, b, alfa, centre, radius);
  for (const Osy& p : flat) {
    const Extended d = arc ? std::fabs(Dist2D(centre, p) - radius) : LineDistance(p, a, b);
    if (!(d <= worst)) worst = d;  // a NaN distance counts as too far
  }
  return worst;
}

// One approximation: its limits, the caller's envelope that every emitted end widens, and the
// flattening of the piece being measured.
struct TApproximation {
  Extended Flatness;
  Extended Tolerance;
  Osy& Min;
  Osy& Max;
  std::vector<Osy> Flat;

  // The piece's flattening into Flat; false when it has no segment (the piece adds nothing).
  bool Flatten(const TCubic& c) {
    FlattenToPoints(c, Flatness, Flat);
    return Flat.size() >= 2;
  }

  void Emit(const Osy& end, Extended alfa) {
    Widen(Min, Max, end);
    PlineSeg(end, alfa, Glob.InputFiltr);
  }
};

void LinesPiece(const TCubic& c, TApproximation& a, int depth) {
  if (!a.Flatten(c)) return;
  Extended deviation = MaxDeviation(a.Flat, c.P0, c.P3, 0);
  if (deviation <= a.Tolerance || depth >= MaxBezierDepth) {
    a.Emit(c.P3, 0);
    return;
  }
  TCubic first, second;
  SplitHalf(c, first, second);
  LinesPiece(first, a, depth + 1);
  LinesPiece(second, a, depth + 1);
}

void ArcsPiece(const TCubic& c, TApproximation& a, int depth) {
  if (!a.Flatten(c)) return;
  Osy h = HalfPointOf(a.Flat);
  Extended g = Dist2D(c.P0, c.P3), cl = Dist2D(c.P0, h), f = Dist2D(h, c.P3);
  if (g < Eps || cl < Eps || f < Eps || cl + f - g < Eps) {  // the three points are in line
    Widen(a.Min, a.Max, c.P3);
    LinesPiece(c, a, depth);
    return;
  }
  Extended cosTheta = std::clamp((cl * cl + g * g - f * f) / (2 * g * cl), -1.0L, 1.0L);
  Extended alfa = ArcFlattening * 4 * std::acos(cosTheta);
  // H to the right of P0 -> P3: the arc bulges right, which is a counter-clockwise (positive) arc.
  Extended cross = (c.P3.x - c.P0.x) * (h.y - c.P0.y) - (c.P3.y - c.P0.y) * (h.x - c.P0.x);
  if (cross > 0) alfa = -alfa;
  // An arc of a full turn or more cannot stand for a piece whose ends differ.
  bool fits = std::fabs(alfa) < TwoPi && MaxDeviation(a.Flat, c.P0, c.P3, alfa) <= a.Tolerance;
  if (fits || depth >= MaxBezierDepth) {
    a.Emit(c.P3, fits ? alfa : 0);
    return;
  }
  TCubic first, second;
  SplitHalf(c, first, second);
  ArcsPiece(first, a, depth + 1);
  ArcsPiece(second, a, depth + 1);
}

// A negative or NaN flatness or tolerance counts as 0: a piece is then flat once its control
// triangles collapse within Eps, which a halving always reaches.
Extended NotNegative(Extended value) {
  return value > 0 ? value : 0;
}

}  // namespace

Adr FlattenBezier(const Osy& p0, const Osy& p1, const Osy& p2, const Osy& p3, Extended flatness) {
  // The builder has one buffer; the caller's polyline under construction waits in it untouched
  // while the flattening is built in a buffer of its own.
  const Adr callerBase = MainVars.AdrBasePline, callerPos = MainVars.AdrPline;
  Adr buffer = ArenaAlloc(FlattenStartBytes);
  if (buffer == 0) return 0;
  MainVars.AdrBasePline = buffer;
  MainVars.AdrPline = buffer;
  PlineBegin(p0);
  auto emit = [](const Osy& p) { PlineSeg(p, 0, Eps); };
  FlattenPiece(TCubic{p0, p1, p2, p3}, NotNegative(flatness), 0, emit);
  Adr startAdr = 0, endAdr = 0;
  PlineEnd(Glob.LayerDraw, startAdr, endAdr);
  ArenaFree(MainVars.AdrBasePline);  // the builder may have moved to a larger block
  MainVars.AdrBasePline = callerBase;
  MainVars.AdrPline = callerPos;
  return TakeOnly(startAdr, endAdr);
}

void BezierToLines(const Osy& p0, const Osy& p1, const Osy& p2, const Osy& p3, Extended flatness,
                   Extended tolerance, Osy& min, Osy& max) {
  TApproximation a{NotNegative(flatness), NotNegative(tolerance), min, max, {}};
  LinesPiece(TCubic{p0, p1, p2, p3}, a, 0);
}

void BezierToArcs(const Osy& p0, const Osy& p1, const Osy& p2, const Osy& p3, Extended flatness,
                  Extended tolerance, Osy& min, Osy& max) {
  TApproximation a{NotNegative(flatness), NotNegative(tolerance), min, max, {}};
  ArcsPiece(TCubic{p0, p1, p2, p3}, a, 0);
}

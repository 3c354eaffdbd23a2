// Strokes of drawing geometry on the canvas: clipped to the visible window, arcs as chords within
// a quarter of a device pixel, points kept to a fraction of a pixel.
#include "view/stroke.h"

#include <algorithm>
#include <cmath>

#include "model/geom/ext_trig.h"
#include "model/geom/seg_cross.h"
#include "model/state/state.h"
#include "view/view_transform.h"

namespace {

// The clip window reaches this far beyond the pen, for the direction marks and round stroke ends.
constexpr int ClipSlackPixels = 16;
constexpr int MarkPixels = 10;
constexpr Extended MarkSpread = 0.4L;
// No arc piece is cut into more chords than this, however large it is on the screen.
constexpr int MaxArcChords = 65536;

bool Inside(const Osy& min, const Osy& max, const Osy& p) {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

// An arc segment as its start, signed angle and the radius and direction of travel at its start:
// every point is reached from the nearer end along its chord, which stays exact however large the
// radius, where a point found from a far-off centre would not.
struct TArcPath {
  Osy S, E;
  Extended Alfa = 0;
  Extended Radius = 0;
  Extended StartDir = 0;  // direction of travel at S

  // The point after turning t (same sign as Alfa) along the arc, from the nearer end.
  Osy At(Extended t) const {
    if (fabsl(t) <= fabsl(Alfa) / 2) {
      const Extended chord = Chord(t), dir = StartDir + t / 2;
      return Osy{S.x + chord * CosExt(dir), S.y + chord * SinExt(dir)};
    }
    const Extended chord = Chord(Alfa - t), dir = StartDir + (Alfa + t) / 2;
    return Osy{E.x - chord * CosExt(dir), E.y - chord * SinExt(dir)};
  }
  Extended Chord(Extended turn) const { return 2 * Radius * SinExt(fabsl(turn) / 2); }
  // How far a piece of the given turn strays from its chord, in drawing units.
  Extended Sagitta(Extended turn) const {
    const Extended q = SinExt(fabsl(turn) / 4);
    return 2 * Radius * q * q;
  }
};

void StrokeLine(TDrawPass& pass, const Osy& s, const Osy& e, bool whole) {
  if (whole) {
    StrokePoint(pass, s);
    StrokePoint(pass, e);
    return;
  }
  Osy a = s, b = e;
  if (!ClipLine(pass.ClipMin, pass.ClipMax, a, b)) {
    FlushStroke(pass);
    return;
  }
  if (a.x != s.x || a.y != s.y) FlushStroke(pass);
  StrokePoint(pass, a);
  StrokePoint(pass, b);
  if (b.x != e.x || b.y != e.y) FlushStroke(pass);
}

// The chords an arc of this radius and turn is cut into, each within tolerance of the arc.
int ArcChords(Extended radius, Extended turn, Extended tolerance) {
  Extended chords = 1;
  if (radius > tolerance) chords = floorl(turn / (2 * acosl((radius - tolerance) / radius))) + 1;
  return !(chords <= MaxArcChords) ? MaxArcChords : static_cast<int>(chords);
}

// The chords of a piece that lies within the clip window, each within ArcTolerance of the arc.
void StrokeArcPiece(TDrawPass& pass, const TArcPath& arc, const TArcPiece& piece) {
  const int n = ArcChords(arc.Radius, fabsl(piece.T1 - piece.T0), pass.ArcTolerance);
  StrokePoint(pass, piece.P0);
  for (int i = 1; i < n; ++i) StrokePoint(pass, arc.At(piece.T0 + (piece.T1 - piece.T0) * i / n));
  StrokePoint(pass, piece.P1);
}

// An arc partly in the clip window: halved until each piece lies within the window, lies outside it
// (and ends the stroke), or strays less than ArcTolerance from its chord. The halving follows the
// travel, so the stroke runs in order; it stops at the precision of the numbers.
void StrokeArcClipped(TDrawPass& pass, const TArcPath& arc) {
  const Extended tolerance = pass.ArcTolerance;
  // Pieces of at most a quarter turn, so that each lies within half its chord of the chord's middle.
  const int quarters = std::max(1, static_cast<int>(ceill(fabsl(arc.Alfa) / (Pi / 2))));
  pass.ArcPieces.clear();
  for (int i = quarters; i > 0; --i) {
    const Extended t0 = arc.Alfa * (i - 1) / quarters, t1 = arc.Alfa * i / quarters;
    pass.ArcPieces.push_back(
        TArcPiece{t0, t1, i == 1 ? arc.S : arc.At(t0), i == quarters ? arc.E : arc.At(t1)});
  }
  while (!pass.ArcPieces.empty()) {
    const TArcPiece piece = pass.ArcPieces.back();
    pass.ArcPieces.pop_back();
    const Osy mid{(piece.P0.x + piece.P1.x) / 2, (piece.P0.y + piece.P1.y) / 2};
    const Extended half = Dist2D(piece.P0, piece.P1) / 2;
    const Osy min{mid.x - half, mid.y - half}, max{mid.x + half, mid.y + half};
    if (!BoxMeetsClip(pass, min, max)) {
      FlushStroke(pass);
      continue;
    }
    const Extended tm = (piece.T0 + piece.T1) / 2;
    const bool flat = arc.Sagitta(piece.T1 - piece.T0) <= tolerance;
    if (flat || tm == piece.T0 || tm == piece.T1) {
      StrokeLine(pass, piece.P0, piece.P1, false);
      continue;
    }
    if (BoxInClip(pass, min, max)) {
      StrokeArcPiece(pass, arc, piece);
      continue;
    }
    const Osy pm = arc.At(tm);
    pass.ArcPieces.push_back(TArcPiece{tm, piece.T1, pm, piece.P1});
    pass.ArcPieces.push_back(TArcPiece{piece.T0, tm, piece.P0, pm});
  }
}

// Whether an arc of at most a half turn with this chord strays from it by at most half the
// tolerance: its sagitta, chord / 2 * tan(|alfa| / 4), is at most chord * |alfa| / (2 pi) there.
bool SurelyOneChord(Extended chord, Extended alfa, Extended tolerance) {
  return fabsl(alfa) <= Pi && chord * fabsl(alfa) <= Pi * tolerance;
}

// An arc wholly in the clip window: chords at equal turns about its centre. An arc turns more than
// Eps, so its radius is at most about a million times its chord, which is on the screen: the
// centre is then exact enough. The count comes first, from the radius as ArcGeom finds it (chord
// is Dist2D of the ends), so that an arc of one chord needs no centre.
void StrokeArcWhole(TDrawPass& pass, const TSeg& seg, Extended chord) {
  StrokePoint(pass, seg.S);
  const int n = ArcChords(chord / (2 * SinExt(fabsl(seg.Alfa) / 2)), fabsl(seg.Alfa), pass.ArcTolerance);
  if (n > 1) {
    const TArcGeom arc = ArcGeom(seg.S, seg.E, seg.Alfa);
    Extended sinStep, cosStep, s, c;
    SinCosExt(seg.Alfa / n, sinStep, cosStep);
    SinCosExt(arc.StartAngle, s, c);
    for (int i = 1; i < n; ++i) {
      const Extended next = c * cosStep - s * sinStep;
      s = s * cosStep + c * sinStep;
      c = next;
      StrokePoint(pass, Osy{arc.Centre.x + arc.Radius * c, arc.Centre.y + arc.Radius * s});
    }
  }
  StrokePoint(pass, seg.E);
}

}  // namespace

TDrawPass::TDrawPass(TCanvas& canvas)
    : Canvas(canvas),
      ZoomMin(Glob.ZoomMin),
      Scale(Glob.BoduNaMm),
      ArcTolerance(ArcToleranceDevicePixels / (Glob.BoduNaMm * canvas.DevicePixelRatio())),
      Left(Glob.OknoStart.x),
      Bottom(Glob.OknoStart.y + Glob.Okno.y) {
  VisibleWindow(VisMin, VisMax);
  ClipMin = VisMin;
  ClipMax = VisMax;
}

void SetPenMargin(TDrawPass& pass, int penWidth) {
  const Extended margin = (penWidth / 2 + ClipSlackPixels) / pass.Scale;
  pass.ClipMin = Osy{pass.VisMin.x - margin, pass.VisMin.y - margin};
  pass.ClipMax = Osy{pass.VisMax.x + margin, pass.VisMax.y + margin};
}

bool BoxMeetsClip(const TDrawPass& pass, const Osy& min, const Osy& max) {
  return max.x >= pass.ClipMin.x && min.x <= pass.ClipMax.x && max.y >= pass.ClipMin.y &&
         min.y <= pass.ClipMax.y;
}

bool BoxInClip(const TDrawPass& pass, const Osy& min, const Osy& max) {
  return Inside(pass.ClipMin, pass.ClipMax, min) && Inside(pass.ClipMin, pass.ClipMax, max);
}

bool PointInClip(const TDrawPass& pass, const Osy& p) {
  return Inside(pass.ClipMin, pass.ClipMax, p);
}

bool PointVisible(const TDrawPass& pass, const Osy& p) {
  return Inside(pass.VisMin, pass.VisMax, p);
}

void SegBound(const TSeg& seg, Osy& min, Osy& max) {
  if (IsArc(seg.Alfa) && fabsl(seg.Alfa) > Pi) {
    ArcBox(seg.S, seg.E, seg.Alfa, min, max);
    return;
  }
  min = Osy{fminl(seg.S.x, seg.E.x), fminl(seg.S.y, seg.E.y)};
  max = Osy{fmaxl(seg.S.x, seg.E.x), fmaxl(seg.S.y, seg.E.y)};
  if (!IsArc(seg.Alfa)) return;
  const Osy mid{(seg.S.x + seg.E.x) / 2, (seg.S.y + seg.E.y) / 2};
  const Extended half = Dist2D(seg.S, seg.E) / 2;
  UniteBox(min, max, Osy{mid.x - half, mid.y - half}, Osy{mid.x + half, mid.y + half});
}

bool ClipLine(const Osy& min, const Osy& max, Osy& a, Osy& b) {
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return false;
  const Extended dx = b.x - a.x, dy = b.y - a.y;
  Extended t0 = 0, t1 = 1;
  // One border: p the rate at which the line leaves through it, q the room on the inner side.
  auto border = [&](Extended p, Extended q) {
    if (p == 0) return q >= 0;
    const Extended r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!border(-dx, a.x - min.x) || !border(dx, max.x - a.x) || !border(-dy, a.y - min.y) ||
      !border(dy, max.y - a.y))
    return false;
  const Osy start = a;
  if (t1 < 1) b = Osy{start.x + t1 * dx, start.y + t1 * dy};
  if (t0 > 0) a = Osy{start.x + t0 * dx, start.y + t0 * dy};
  return true;
}

void StrokeSegment(TDrawPass& pass, const TSeg& seg, bool whole) {
  // An arc of at most a half turn strays at most half its chord from it: one whose chord is under
  // twice the tolerance is its chord.
  const Extended dx = seg.E.x - seg.S.x, dy = seg.E.y - seg.S.y;
  const Extended limit = 2 * pass.ArcTolerance;
  if (!IsArc(seg.Alfa) || (fabsl(seg.Alfa) <= Pi && dx * dx + dy * dy < limit * limit)) {
    StrokeLine(pass, seg.S, seg.E, whole);
    return;
  }
  const Extended chord = sqrtl(dx * dx + dy * dy);
  if (!IsFinitePt(seg.S) || !IsFinitePt(seg.E) || !(fabsl(seg.Alfa) < 2 * Pi) || chord == 0) {
    FlushStroke(pass);
    return;
  }
  if (!whole) {
    Osy min, max;
    SegBound(seg, min, max);
    if (!BoxMeetsClip(pass, min, max)) {
      FlushStroke(pass);
      return;
    }
    whole = BoxInClip(pass, min, max);
  }
  pass.InArc = true;
  // Most arcs of small lettering are a single chord on the screen: the same chord as below, without
  // the centre and angles. Only one that surely strays under the tolerance is taken here (so no
  // rounding at the limit decides differently), and while clipped only one of at most a quarter
  // turn, which the clipped stroking would not cut either.
  if (SurelyOneChord(chord, seg.Alfa, pass.ArcTolerance) && (whole || fabsl(seg.Alfa) <= Pi / 2)) {
    StrokeLine(pass, seg.S, seg.E, whole);
    pass.InArc = false;
    return;
  }
  if (whole) {
    StrokeArcWhole(pass, seg, chord);
    pass.InArc = false;
    return;
  }
  TArcPath path;
  path.S = seg.S;
  path.E = seg.E;
  path.Alfa = seg.Alfa;
  path.Radius = chord / (2 * SinExt(fabsl(seg.Alfa) / 2));
  path.StartDir = DirAngle(seg.S, seg.E) - seg.Alfa / 2;
  StrokeArcClipped(pass, path);
  pass.InArc = false;
}

bool PassPixel(const TDrawPass& pass, const Osy& p, TPixelPt& pixel) {
  const Extended x = pass.Left + pass.Scale * (p.x - pass.ZoomMin.x);
  const Extended y = pass.Bottom - pass.Scale * (p.y - pass.ZoomMin.y);
  if (!(fabsl(x) <= MaxPixelCoord && fabsl(y) <= MaxPixelCoord)) return false;  // also NaN
  pixel = TPixelPt{RoundPixel(x), RoundPixel(y)};
  return true;
}

void StrokePoint(TDrawPass& pass, const Osy& p) {
  const Extended x = pass.Left + pass.Scale * (p.x - pass.ZoomMin.x);
  const Extended y = pass.Bottom - pass.Scale * (p.y - pass.ZoomMin.y);
  if (!(fabsl(x) <= MaxPixelCoord && fabsl(y) <= MaxPixelCoord)) {  // also NaN
    FlushStroke(pass);
    return;
  }
  const TPixelF point = pass.InArc
                            ? TPixelF{static_cast<double>(x), static_cast<double>(y)}
                            : TPixelF{static_cast<double>(RoundPixel(x)), static_cast<double>(RoundPixel(y))};
  // A segment starts where the one before it ended: that point is in the stroke already.
  if (!pass.Stroke.empty() && p.x == pass.StrokeEnd.x && p.y == pass.StrokeEnd.y &&
      pass.Stroke.back() == point)
    return;
  pass.StrokeEnd = p;
  if (pass.Stroke.empty() || !(pass.Stroke.back() == point)) pass.Stroke.push_back(point);
}

void FlushStroke(TDrawPass& pass) {
  if (!pass.Stroke.empty()) pass.Canvas.PolylineF(pass.Stroke.data(), static_cast<int>(pass.Stroke.size()));
  pass.Stroke.clear();
}

void DrawDirectionMark(TCanvas& canvas, const TDirMark& mark) {
  for (const Extended side : {-MarkSpread, MarkSpread}) {
    const Extended back = mark.Direction + Pi + side;
    const TPixelPt end{mark.Tip.X + static_cast<int>(lroundl(MarkPixels * CosExt(back))),
                       mark.Tip.Y - static_cast<int>(lroundl(MarkPixels * SinExt(back)))};
    canvas.Line(mark.Tip, end);
  }
}

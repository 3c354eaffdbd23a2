// The modes of stroking a text: drawing, hit-testing, measuring and building polylines.
#include "text/stroke_sinks.h"

#include <algorithm>
#include <cmath>

#include "model/records/pline_builder.h"
#include "model/state/state.h"
#include "view/view_transform.h"

namespace {

constexpr Extended PreviewChordTolerance = 0.5L;
constexpr int StartMarkPixels = 5;  // the circle about a pen-down point in vDir

// The included angle of the arc through a, its middle m and b: four times the angle at a between
// the chords to b and to m. 0 when the points do not span an arc.
Extended ThreePointAngle(const Osy& a, const Osy& m, const Osy& b) {
  Extended l = Dist2D(a, m), chord = Dist2D(a, b), k = Dist2D(m, b);
  if (l < Eps || chord < Eps) return 0;
  return 4 * std::acos(std::clamp((l * l + chord * chord - k * k) / (2 * chord * l), -1.0L, 1.0L));
}

// Sub-arcs a transformed arc is cut into: 2 for a similarity (only arcs over a half turn come
// here), else one per v * 45° of sweep.
int SubArcCount(const TStrokeXform& xf, Extended sweep) {
  if (xf.Similar) return 2;
  Extended wf = std::fabs(xf.WidthFactor);
  Extended v = wf < 1 ? wf : 1 / wf;
  Extended k = std::ceil(sweep / (v * Pi / 4));
  if (!(k < MaxArcPieces)) return MaxArcPieces;  // also a width factor of 0
  return k < 1 ? 1 : int(k);
}

// The preview's canvas: drawing units are pixels, y up from the bottom row.
class TPreviewSink : public TStrokeSink {
 public:
  TPreviewSink(TCanvas& canvas, int height) : Canvas(canvas), Height(height) {}
  void Line(const Osy& from, const Osy& to, bool /*mark*/) override {
    TPixelPt a, b;
    if (ToPixel(from, a) && ToPixel(to, b)) Canvas.Line(a, b);
  }
  Extended ChordTolerance() const override { return PreviewChordTolerance; }

 private:
  bool ToPixel(const Osy& p, TPixelPt& pixel) const {
    Extended x = std::round(p.x), y = std::round(Height - p.y);
    if (!(std::fabs(x) <= MaxPixelCoord && std::fabs(y) <= MaxPixelCoord)) return false;
    pixel = TPixelPt{int(x), int(y)};
    return true;
  }

  TCanvas& Canvas;
  int Height;
};

// A line or the last chord of an arc gets a direction mark like a polyline segment does.
bool DirMarkFits(const TDrawPass& pass, const TSeg& seg, TDirMark& mark) {
  if (!(Dist2D(seg.S, seg.E) * pass.Scale > DirMarkMinPixels) || !PointInClip(pass, seg.E) ||
      !PassPixel(pass, seg.E, mark.Tip))
    return false;
  mark.Direction = DirAngle(seg.S, seg.E);
  return true;
}

}  // namespace

Extended ViewChordTolerance() {
  Extended scale = Glob.BoduNaMm;
  if (!(scale > 0 && std::isfinite(scale))) scale = 1;
  return 1 / (2 * scale);
}

TDrawSink::TDrawSink(TDrawPass& pass)
    : Pass(pass),
      Marks(Glob.Arrow && (Glob.View == vDir || Glob.View == vSort)),
      StartMarks(Glob.Arrow && Glob.View == vDir) {
  Pass.Stroke.clear();
  Pass.Marks.clear();
}

void TDrawSink::Finish() {
  FlushStroke(Pass);
  for (const TDirMark& mark : Pass.Marks) DrawDirectionMark(Pass.Canvas, mark);
  Pass.Marks.clear();
}

void TDrawSink::ShapeStart(const Osy& /*t*/) {
  FlushStroke(Pass);
}

void TDrawSink::PenDown(const Osy& t) {
  FlushStroke(Pass);
  TPixelPt pixel;
  if (!StartMarks || !PointVisible(Pass, t) || !PassPixel(Pass, t, pixel)) return;
  Pass.Canvas.Ellipse(pixel, StartMarkPixels / 2.0, StartMarkPixels / 2.0, false);
}

void TDrawSink::PenUp() {
  FlushStroke(Pass);
}

void TDrawSink::Jump(const Osy& /*t*/, bool /*penDown*/) {
  FlushStroke(Pass);
}

void TDrawSink::ShapeEnd() {
  FlushStroke(Pass);
}

void TDrawSink::Line(const Osy& from, const Osy& to, bool mark) {
  const TSeg seg{from, 0, to};
  StrokeSegment(Pass, seg, Whole);
  TDirMark dirMark;
  if (Marks && mark && DirMarkFits(Pass, seg, dirMark)) Pass.Marks.push_back(dirMark);
}

// ArcChordCount gives one chord for a radius within the tolerance, or when the arc strays less than
// the tolerance from its chord; 1 - cos(x) <= x^2 / 2 bounds the sagitta, and a margin of half keeps
// rounding at the limit on the same side. Anything else goes the common way.
void TDrawSink::Arc(const TStrokeXform& xf, const TFontArc& arc) {
  const Extended r = std::fabs(arc.R * xf.H), t = ChordTolerance(), sweep = std::fabs(arc.Sweep);
  if (!(r <= t || (sweep <= Pi / 2 && r * sweep * sweep <= 4 * t))) {
    TStrokeSink::Arc(xf, arc);
    return;
  }
  Line(xf.Apply(arc.From), xf.Apply(arc.End), true);
}

void THitTestSink::Line(const Osy& from, const Osy& to, bool /*mark*/) {
  if (Hit) return;
  TClipResult clip = ClipSegment(Min, Max, from, to);
  Hit = clip.InsideA || clip.InsideB || clip.CrossMinX || clip.CrossMaxX || clip.CrossMinY || clip.CrossMaxY;
}

void THitTestSink::Arc(const TStrokeXform& xf, const TFontArc& arc) {
  if (Hit) return;
  Osy lo, hi;
  PlacedArcBox(xf, arc, lo, hi);
  if (hi.x < Min.x || lo.x > Max.x || hi.y < Min.y || lo.y > Max.y) return;
  TStrokeSink::Arc(xf, arc);
}

void TEnvelopeSink::Widen(const Osy& p) {
  Min.x = std::min(Min.x, p.x);
  Min.y = std::min(Min.y, p.y);
  Max.x = std::max(Max.x, p.x);
  Max.y = std::max(Max.y, p.y);
}

void TEnvelopeSink::Line(const Osy& from, const Osy& to, bool /*mark*/) {
  // The start counts too: a stroke that begins where the shape began has had no pen-down point.
  Widen(from);
  Widen(to);
}

void TEnvelopeSink::Arc(const TStrokeXform& xf, const TFontArc& arc) {
  Osy lo, hi;
  PlacedArcBox(xf, arc, lo, hi);
  Widen(lo);
  Widen(hi);
}

void TBuildSink::Begin(const Osy& t) {
  if (Open && Segs > 0) End();
  PlineBegin(t);
  Open = true;
  Segs = 0;
}

void TBuildSink::End() {
  if (!Open) return;
  PlineEnd(Layer, StartAdr, EndAdr);
  Open = false;
}

void TBuildSink::Jump(const Osy& t, bool penDown) {
  End();
  if (penDown) Begin(t);
}

void TBuildSink::AddSeg(const Osy& to, Extended alfa) {
  if (Open && PlineSeg(to, alfa, Eps)) Segs++;
}

void TBuildSink::Line(const Osy& /*from*/, const Osy& to, bool /*mark*/) {
  AddSeg(to, 0);
}

void TBuildSink::Arc(const TStrokeXform& xf, const TFontArc& arc) {
  const Extended sweep = std::fabs(arc.Sweep);
  const int sense = (arc.Sweep < 0 ? -1 : 1) * xf.Orientation;
  if (xf.Similar && sweep <= Pi + Eps) {
    AddSeg(xf.Apply(arc.End), sense * sweep);
    return;
  }
  const int k = SubArcCount(xf, sweep);
  const Extended start = arc.StartAngle();
  Osy from = xf.Apply(arc.From);
  for (int i = 1; i <= k; i++) {
    Osy mid = xf.Apply(arc.PointAt(start + arc.Sweep * (i - 0.5L) / k));
    Osy to = xf.Apply(i == k ? arc.End : arc.PointAt(start + arc.Sweep * i / k));
    AddSeg(to, sense * ThreePointAngle(from, mid, to));
    from = to;
  }
}

void PrevStroke(const ParText& text, TCanvas& canvas, int height) {
  TPreviewSink sink(canvas, height);
  StrokeText(text, sink);
}

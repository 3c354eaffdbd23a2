// The modes of stroking a text: drawing, hit-testing, measuring and building polylines.
#pragma once
#include <limits>

#include "model/entities/par_text.h"
#include "model/geom/geometry.h"
#include "model/records/arena.h"
#include "platform/canvas.h"
#include "text/shp_interpreter.h"
#include "view/stroke.h"

// Arcs are drawn, hit and measured as chords within half a pixel of the view (1 / (2 BoduNaMm));
// at a scale that is not a positive finite number, as at one pixel per millimetre.
Extended ViewChordTolerance();

// Draw: the strokes on the view in the pen the caller set (the text entity's colour, width and
// selection), clipped to the visible window. With direction marks (Glob.Arrow in the view modes
// that show them) each stroke longer than 8 pixels gets a mark at its end, an arc only at its last
// chord, and with Glob.View vDir each pen-down point inside the window gets a 5 x 5 pixel circle.
class TDrawSink : public TStrokeSink {
 public:
  explicit TDrawSink(TDrawPass& pass);
  // Paints what is still being built, then the direction marks.
  void Finish();
  void ShapeStart(const Osy& t) override;
  void PenDown(const Osy& t) override;
  void PenUp() override;
  void Jump(const Osy& t, bool penDown) override;
  void ShapeEnd() override;
  void Line(const Osy& from, const Osy& to, bool mark) override;
  // An arc that is surely a single chord is drawn as that chord without working out the count.
  void Arc(const TStrokeXform& xf, const TFontArc& arc) override;
  Extended ChordTolerance() const override { return ViewChordTolerance(); }
  // Every stroke lies within the clip window (the text's envelope does): none is clipped.
  bool Whole = false;

 private:
  TDrawPass& Pass;
  bool Marks;
  bool StartMarks;
};

// HitTest: whether any stroke (lines and the chords of arcs) lies inside or crosses the window
// Min..Max; the stroking stops at the first hit. An arc whose box misses the window is not cut.
class THitTestSink : public TStrokeSink {
 public:
  THitTestSink(const Osy& min, const Osy& max) : Min(min), Max(max) {}
  void Line(const Osy& from, const Osy& to, bool mark) override;
  void Arc(const TStrokeXform& xf, const TFontArc& arc) override;
  Extended ChordTolerance() const override { return ViewChordTolerance(); }
  bool Finished() const override { return Hit; }

  Osy Min, Max;
  bool Hit = false;
};

// Envelope: the box of every pen-down point, every stroke's ends and every arc's exact box
// (PlacedArcBox), whatever the view's scale. Empty (Min above Max) until something is stroked.
class TEnvelopeSink : public TStrokeSink {
 public:
  void PenDown(const Osy& t) override { Widen(t); }
  void Line(const Osy& from, const Osy& to, bool mark) override;
  void Arc(const TStrokeXform& xf, const TFontArc& arc) override;
  Extended ChordTolerance() const override { return ViewChordTolerance(); }
  bool Empty() const { return Min.x > Max.x || Min.y > Max.y; }

  Osy Min{std::numeric_limits<Extended>::max(), std::numeric_limits<Extended>::max()};
  Osy Max{-std::numeric_limits<Extended>::max(), -std::numeric_limits<Extended>::max()};

 private:
  void Widen(const Osy& p);
};

// Build: polylines on layer appended to the list startAdr..endAdr, through the polyline builder.
// Each stroke run from a pen-down point becomes one polyline; one that received no segment becomes
// a point record. Arcs stay arc segments where the transform keeps circles (at most a half turn
// each); otherwise they are cut into sub-arcs, ceil(|sweep| / (v 45°)) of them with v the width
// factor or its inverse, whichever is below 1, each fitted through its transformed ends and middle.
class TBuildSink : public TStrokeSink {
 public:
  TBuildSink(uint8_t layer, Adr& startAdr, Adr& endAdr) : Layer(layer), StartAdr(startAdr), EndAdr(endAdr) {}
  void ShapeStart(const Osy& t) override { Begin(t); }
  void PenDown(const Osy& t) override { Begin(t); }
  void PenUp() override { End(); }
  void Jump(const Osy& t, bool penDown) override;
  void SubShapeCall() override { End(); }
  void ShapeEnd() override { End(); }
  void Line(const Osy& from, const Osy& to, bool mark) override;
  void Arc(const TStrokeXform& xf, const TFontArc& arc) override;
  Extended ChordTolerance() const override { return ViewChordTolerance(); }

 private:
  // A polyline begun where one with segments is open ends that one first; an open one without
  // segments is simply begun again.
  void Begin(const Osy& t);
  void End();
  void AddSeg(const Osy& to, Extended alfa);

  uint8_t Layer;
  Adr& StartAdr;
  Adr& EndAdr;
  bool Open = false;
  int Segs = 0;
};

// The font preview of the text dialog: the strokes of text on a plain raster canvas whose pixels
// are the text's drawing units, y up from the canvas's bottom row (height pixels high), in the
// pen the caller set; arcs as chords within 0.5 pixels, no marks.
void PrevStroke(const ParText& text, TCanvas& canvas, int height);

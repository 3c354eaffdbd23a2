// The shape interpreter: the strokes of a text's characters in an SHP font, handed to a sink.
#pragma once
#include <cmath>
#include <cstdint>

#include "model/entities/par_text.h"
#include "model/geom/ext_trig.h"
#include "model/geom/geometry.h"

// Bounds of the interpretation, so that no font can make it run away: sub-shape calls (code 7)
// nest this deep at most, a shape's position stack holds this many entries, a vector scale (codes
// 3 and 4) leaving the range is refused, and one text runs at most this many commands (255
// characters of 4,000 commands each; real glyphs take tens) however its sub-shapes multiply.
constexpr int MaxSubShapeDepth = 16;
constexpr int PositionStackSize = 20;
constexpr Extended MinVectorScale = 1e-6L;
constexpr Extended MaxVectorScale = 1e6L;
constexpr int32_t MaxTextCommands = int32_t(1) << 20;
// An arc is never cut into more chords (drawing) or sub-arcs (building) than these.
constexpr int MaxArcChords = 4096;
constexpr int MaxArcPieces = 1024;

// From font units (x along the baseline, y up) to drawing coordinates: scaled by H (Vyska / the
// font's capital height) and WidthFactor, slanted by Zkos, mirrored about the baseline, rotated
// by Rotate and moved to Base.
struct TStrokeXform {
  Extended H = 0;  // the height scale
  Extended WidthFactor = 1;
  Extended TanZkos = 0, CosR = 1, SinR = 0;
  Osy Base;
  bool MirrorY = false;
  bool Similar = true;  // WidthFactor 1 and no slant (within Eps): circles stay circles
  int Orientation = 1;  // -1 when the transform turns counter-clockwise arcs clockwise

  Osy Apply(const Osy& p) const {
    Extended y = p.y * H;
    const Extended x = p.x * H * WidthFactor + y * TanZkos;
    if (MirrorY) y = -y;
    return Osy{Base.x + x * CosR - y * SinR, Base.y + x * SinR + y * CosR};
  }
};

// The transform of a text in a font whose capitals are above font units high; false when above is
// not positive or a number of the transform is not finite (such a text strokes nothing).
bool MakeStrokeXform(const ParText& text, int above, TStrokeXform& xf);

// An arc of a shape in font units: from the current point From about Centre with radius R
// through Sweep (radians, negative = clockwise); End is where it ends, exact for the bulge arcs.
struct TFontArc {
  Osy From;
  Osy Centre;
  Extended R = 0;
  Extended Sweep = 0;
  Osy End;

  Extended StartAngle() const { return std::atan2(From.y - Centre.y, From.x - Centre.x); }
  Osy PointAt(Extended angle) const {
    return Osy{Centre.x + R * CosExt(angle), Centre.y + R * SinExt(angle)};
  }
};

// Where the strokes go: the mode of the stroking. Points are in drawing coordinates. The events
// come in the order the shape's commands make them; the pen-related ones carry the transformed
// current point T.
class TStrokeSink {
 public:
  virtual ~TStrokeSink() = default;
  // A shape (character or sub-shape) starts with the pen down at t.
  virtual void ShapeStart(const Osy& /*t*/) {}
  // Code 1: pen down at t.
  virtual void PenDown(const Osy& /*t*/) {}
  // Code 2.
  virtual void PenUp() {}
  // The current point moved to t without drawing (a pop; the return from a sub-shape with the pen
  // down); penDown tells whether drawing goes on from there.
  virtual void Jump(const Osy& /*t*/, bool /*penDown*/) {}
  // A sub-shape is about to start.
  virtual void SubShapeCall() {}
  // Code 0, or the end of the shape's buffer.
  virtual void ShapeEnd() {}
  // A straight stroke; mark is false for the chords of an arc except its last (no direction mark).
  virtual void Line(const Osy& from, const Osy& to, bool mark) = 0;
  // An arc stroke. By default cut into chords that stray at most
  // ChordTolerance() (drawing units) from the circle of radius R * H, each passed to Line.
  virtual void Arc(const TStrokeXform& xf, const TFontArc& arc);
  virtual Extended ChordTolerance() const = 0;
  // True once the sink needs nothing more (a hit was found): the stroking stops.
  virtual bool Finished() const { return false; }
};

// The exact box of the arc as the transform places it: its ends and the points where x or y turns
// back within the sweep. Cheap and independent of any chord tolerance, so that an envelope never
// depends on the view's scale and a huge arc costs no more than a small one.
void PlacedArcBox(const TStrokeXform& xf, const TFontArc& arc, Osy& min, Osy& max);

// The chord count of an arc of radius r (drawing units) and sweep for the tolerance t: 1 for a
// radius within t, else trunc(|sweep| / (2 acos((r - t) / r))) + 1, at most MaxArcChords.
int ArcChordCount(Extended r, Extended sweep, Extended t);

// Strokes every character of text.Text in the font text.JmFontu: C starts at (0, 0) and the vector
// scale at 1; a character code 0 or one without a shape is skipped. Nothing is stroked for a font
// that is not loaded, an empty text, or a transform that is not finite. Returns sink.Finished():
// for the hit-test sink whether a stroke met the window. Allocates nothing.
bool StrokeText(const ParText& text, TStrokeSink& sink);

// The shape interpreter: the strokes of a text's characters in an SHP font, handed to a sink.
#include "text/shp_interpreter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "model/geom/angles.h"
#include "model/geom/ext_trig.h"
#include "model/state/font_slots.h"
#include "text/font_table.h"

namespace {

constexpr Extended Octant = Pi / 4;

// The unit steps of the sixteen vector directions (the low nibble of codes 16..255).
constexpr std::array<Osy, 16> VectorSteps = {{
    {1, 0},
    {1, 0.5L},
    {1, 1},
    {0.5L, 1},
    {0, 1},
    {-0.5L, 1},
    {-1, 1},
    {-1, 0.5L},
    {-1, 0},
    {-1, -0.5L},
    {-1, -1},
    {-0.5L, -1},
    {0, -1},
    {0.5L, -1},
    {1, -1},
    {1, -0.5L},
}};

// The state of one text's stroking: what carries from character to character and into and out of
// sub-shapes.
struct TStrokeRun {
  const TFontSlot& Font;
  const TStrokeXform& Xf;
  TStrokeSink& Sink;
  Extended S = 1;  // vector scale
  Osy C;           // current point, font units
  Osy T;           // C transformed
  bool Pen = true;
  int32_t Budget = MaxTextCommands;
  bool Stop = false;  // the sink is finished or the budget spent: every shape ends
};

// Reads a shape's bytes in place; past the end it reads 0 and notes that the shape ran out.
struct TShapeReader {
  const uint8_t* Bytes;
  size_t Size;
  size_t Pos = 0;
  bool RanOut = false;

  uint8_t U() {
    if (Pos < Size) return Bytes[Pos++];
    RanOut = true;
    return 0;
  }
  int S() { return int8_t(U()); }
  bool AtEnd() const { return Pos >= Size; }
};

void MoveTo(TStrokeRun& run, const Osy& c) {
  Osy t = run.Xf.Apply(c);
  if (run.Pen) run.Sink.Line(run.T, t, true);
  run.C = c;
  run.T = t;
}

void MoveBy(TStrokeRun& run, Extended dx, Extended dy) {
  MoveTo(run, Osy{run.C.x + dx, run.C.y + dy});
}

void ArcTo(TStrokeRun& run, const TFontArc& arc) {
  if (run.Pen) run.Sink.Arc(run.Xf, arc);
  run.C = arc.End;
  run.T = run.Xf.Apply(arc.End);
}

// An arc about the centre that puts C at angle start.
TFontArc ArcFromStart(const TStrokeRun& run, Extended r, Extended start, Extended sweep) {
  TFontArc arc;
  arc.From = run.C;
  arc.R = r;
  arc.Sweep = sweep;
  arc.Centre = Osy{run.C.x - r * CosExt(start), run.C.y - r * SinExt(start)};
  arc.End = arc.PointAt(start + sweep);
  return arc;
}

// The octant fields of codes 10 and 11: the sign gives the direction, then the start octant in
// the high nibble and the octant count (0 = 8) in the low three bits.
void OctantFields(int o, bool& clockwise, int& startOctant, int& count) {
  clockwise = o < 0;
  int m = o < 0 ? -o : o;
  startOctant = m / 16;
  count = m % 8;
  if (count == 0) count = 8;
}

// Code 10: an arc of whole octants.
TFontArc OctantArc(const TStrokeRun& run, int r, int o) {
  bool clockwise;
  int s, n;
  OctantFields(o, clockwise, s, n);
  Extended sweep = n * Octant;
  return ArcFromStart(run, r * run.S, s * Octant, clockwise ? -sweep : sweep);
}

// Code 11: an octant arc with fractional start and end offsets (1/256 of an octant each).
TFontArc FractionalArc(const TStrokeRun& run, int so, int eo, int rh, int rl, int o) {
  bool clockwise;
  int s, n;
  OctantFields(o, clockwise, s, n);
  Extended startOffset = so * Octant / 256, endOffset = eo * Octant / 256;
  Extended start = s * Octant + (clockwise ? -startOffset : startOffset);
  if (eo != 0) n--;
  Extended sweep = n * Octant + endOffset;
  return ArcFromStart(run, (rh * 256 + rl) * run.S, start, clockwise ? -sweep : sweep);
}

// 4 atan(b / 127) for every bulge byte, worked out once: texts are stroked on every redraw.
Extended BulgeAngle(int b) {
  static const std::array<Extended, 256> angles = [] {
    std::array<Extended, 256> table{};
    for (int i = 0; i < 256; i++) table[i] = 4 * std::atan(Extended(i - 128) / 127);
    return table;
  }();
  return angles[b + 128];
}

// Codes 12 and 13: a move to C + (dx, dy) * S bulging by b: the included angle is 4 atan(q) with
// q = b / 127, so the centre lies (1 - q^2) / (4 q) chord lengths left of the chord's middle.
void BulgeTo(TStrokeRun& run, int dx, int dy, int b) {
  const Osy end{run.C.x + dx * run.S, run.C.y + dy * run.S};
  const Extended cx = end.x - run.C.x, cy = end.y - run.C.y;
  const Extended chord = std::sqrt(cx * cx + cy * cy);
  if (b == 0 || chord < Eps) {
    MoveTo(run, end);
    return;
  }
  const Extended q = Extended(b) / 127;
  const Extended off = (1 - q * q) / (4 * q);
  TFontArc arc;
  arc.From = run.C;
  arc.Centre = Osy{(run.C.x + end.x) / 2 - off * cy, (run.C.y + end.y) / 2 + off * cx};
  arc.R = chord * (1 + q * q) / (4 * std::fabs(q));
  arc.Sweep = BulgeAngle(b);
  arc.End = end;
  ArcTo(run, arc);
}

void Rescale(TStrokeRun& run, Extended s) {
  if (s >= MinVectorScale && s <= MaxVectorScale) run.S = s;
}

// A pair of code 9 or 13 whose scaled components both lie below Eps ends the list.
bool ListEnds(const TStrokeRun& run, int dx, int dy) {
  return std::fabs(dx * run.S) < Eps && std::fabs(dy * run.S) < Eps;
}

void RunShape(TStrokeRun& run, int number, int depth);

// Code 7: runs a sub-shape; the pen, C, T and S it leaves carry on here.
void CallSubShape(TStrokeRun& run, int number, int depth) {
  // Shape 0 is the font's header, not a drawing; deeper nesting than allowed is ignored.
  if (number == 0 || depth >= MaxSubShapeDepth || run.Font.Data[number].empty()) return;
  run.Sink.SubShapeCall();
  RunShape(run, number, depth + 1);
  if (run.Pen && !run.Stop) run.Sink.Jump(run.T, true);
}

// One command with its parameters; false when the shape ends (code 0, or its buffer ran out while
// the command was read: a cut-off command has no effect).
bool RunCommand(TStrokeRun& run, TShapeReader& rd, bool skip, int depth,
                std::array<Osy, PositionStackSize>& stack, int& pushed, int& code) {
  code = rd.U();
  switch (code) {
    case 0:
      return skip;  // a skipped code 0 does not end the shape
    case 1:
      if (skip) return true;
      run.Pen = true;
      run.T = run.Xf.Apply(run.C);
      run.Sink.PenDown(run.T);
      return true;
    case 2:
      if (skip) return true;
      run.Pen = false;
      run.Sink.PenUp();
      return true;
    case 3:
    case 4: {
      int n = rd.U();
      if (rd.RanOut) return false;
      if (!skip && n != 0) Rescale(run, code == 3 ? run.S / n : run.S * n);
      return true;
    }
    case 5:
      if (!skip && pushed < PositionStackSize) stack[pushed++] = run.C;
      return true;
    case 6:
      if (skip || pushed == 0) return true;
      run.C = stack[--pushed];
      run.T = run.Xf.Apply(run.C);
      run.Sink.Jump(run.T, run.Pen);
      return true;
    case 7: {
      int n = rd.U();
      if (rd.RanOut) return false;
      if (!skip) CallSubShape(run, n, depth);
      return true;
    }
    case 8: {
      int dx = rd.S(), dy = rd.S();
      if (rd.RanOut) return false;
      if (!skip) MoveBy(run, dx * run.S, dy * run.S);
      return true;
    }
    case 9:
      for (;;) {
        int dx = rd.S(), dy = rd.S();
        if (rd.RanOut) return false;
        bool last = ListEnds(run, dx, dy);
        if (!skip) MoveBy(run, dx * run.S, dy * run.S);  // the end pair too: a move of length 0
        if (last) return true;
      }
    case 10: {
      int r = rd.U(), o = rd.S();
      if (rd.RanOut) return false;
      if (!skip) ArcTo(run, OctantArc(run, r, o));
      return true;
    }
    case 11: {
      int so = rd.U(), eo = rd.U(), rh = rd.U(), rl = rd.U(), o = rd.S();
      if (rd.RanOut) return false;
      if (!skip) ArcTo(run, FractionalArc(run, so, eo, rh, rl, o));
      return true;
    }
    case 12: {
      int dx = rd.S(), dy = rd.S(), b = rd.S();
      if (rd.RanOut) return false;
      if (!skip) BulgeTo(run, dx, dy, b);
      return true;
    }
    case 13:
      for (;;) {
        int dx = rd.S(), dy = rd.S();
        if (rd.RanOut) return false;
        if (ListEnds(run, dx, dy)) return true;  // the end pair has no bulge byte
        int b = rd.S();
        if (rd.RanOut) return false;
        if (!skip) BulgeTo(run, dx, dy, b);
      }
    case 14:
    case 15:
      return true;
    default: {
      const Osy& step = VectorSteps[code & 0x0F];
      Extended length = (code >> 4) * run.S;
      if (!skip) MoveBy(run, length * step.x, length * step.y);
      return true;
    }
  }
}

void RunShape(TStrokeRun& run, int number, int depth) {
  const std::vector<uint8_t>& buffer = run.Font.Data[number];
  TShapeReader rd{buffer.data(), buffer.size()};
  std::array<Osy, PositionStackSize> stack;
  int pushed = 0;
  bool skip = false;
  run.Pen = true;
  run.Sink.ShapeStart(run.T);
  while (!run.Stop && !rd.AtEnd()) {
    if (--run.Budget < 0) {
      run.Stop = true;
      break;
    }
    int code = 0;
    if (!RunCommand(run, rd, skip, depth, stack, pushed, code)) break;
    skip = code == 14;
    if (run.Sink.Finished()) run.Stop = true;
  }
  run.Sink.ShapeEnd();
}

}  // namespace

bool MakeStrokeXform(const ParText& text, int above, TStrokeXform& xf) {
  if (above <= 0) return false;
  xf.H = text.Vyska / above;
  xf.WidthFactor = text.WidthFactor;
  xf.TanZkos = std::tan(text.Zkos);
  xf.CosR = CosExt(text.Rotate);
  xf.SinR = SinExt(text.Rotate);
  xf.Base = text.Base;
  xf.MirrorY = text.MirrorY;
  xf.Similar = std::fabs(text.WidthFactor - 1) <= Eps && std::fabs(text.Zkos) <= Eps;
  xf.Orientation = (text.WidthFactor < 0) != text.MirrorY ? -1 : 1;
  return std::isfinite(xf.H * xf.WidthFactor) && std::isfinite(xf.H) && std::isfinite(xf.TanZkos) &&
         std::isfinite(xf.CosR) && std::isfinite(xf.SinR) && std::isfinite(xf.Base.x) &&
         std::isfinite(xf.Base.y);
}

int ArcChordCount(Extended r, Extended sweep, Extended t) {
  if (!(r > t)) return 1;
  Extended step = 2 * std::acos((r - t) / r);
  Extended k = std::trunc(std::fabs(sweep) / step) + 1;
  return k < MaxArcChords ? int(k) : MaxArcChords;  // also for a step of 0 or NaN
}

namespace {

// Whether angle lies on the arc starting at start and turning through sweep.
bool AngleOnArc(Extended angle, Extended start, Extended sweep) {
  if (std::fabs(sweep) >= TwoPi) return true;
  return sweep >= 0 ? WrapAngle(angle - start) <= sweep : WrapAngle(start - angle) <= -sweep;
}

void WidenBox(Osy& min, Osy& max, const Osy& p) {
  min = Osy{std::min(min.x, p.x), std::min(min.y, p.y)};
  max = Osy{std::max(max.x, p.x), std::max(max.y, p.y)};
}

}  // namespace

void PlacedArcBox(const TStrokeXform& xf, const TFontArc& arc, Osy& min, Osy& max) {
  min = max = xf.Apply(arc.From);
  WidenBox(min, max, xf.Apply(arc.End));
  // The placed arc is c + R (cos a u + sin a v) with u, v the images of the unit vectors; x turns
  // back where tan a = v.x / u.x, y where tan a = v.y / u.y, each also half a turn further on.
  const Osy origin = xf.Apply(Osy{});
  const Osy xImage = xf.Apply(Osy{1, 0}), yImage = xf.Apply(Osy{0, 1});
  const Osy u{xImage.x - origin.x, xImage.y - origin.y};
  const Osy v{yImage.x - origin.x, yImage.y - origin.y};
  const Extended start = arc.StartAngle();
  const Extended turns[2] = {std::atan2(v.x, u.x), std::atan2(v.y, u.y)};
  for (Extended turn : turns) {
    for (Extended angle : {turn, turn + Pi}) {
      if (AngleOnArc(angle, start, arc.Sweep)) WidenBox(min, max, xf.Apply(arc.PointAt(angle)));
    }
  }
}

void TStrokeSink::Arc(const TStrokeXform& xf, const TFontArc& arc) {
  const int k = ArcChordCount(std::fabs(arc.R * xf.H), arc.Sweep, ChordTolerance());
  // The chord ends turn about the centre by equal steps; the last one is the arc's own end.
  Extended cosStep = 1, sinStep = 0;
  if (k > 1) {
    cosStep = CosExt(arc.Sweep / k);
    sinStep = SinExt(arc.Sweep / k);
  }
  Extended vx = arc.From.x - arc.Centre.x, vy = arc.From.y - arc.Centre.y;
  Osy from = xf.Apply(arc.From);
  for (int i = 1; i <= k; i++) {
    const Extended nx = vx * cosStep - vy * sinStep;
    vy = vx * sinStep + vy * cosStep;
    vx = nx;
    const Osy to = xf.Apply(i == k ? arc.End : Osy{arc.Centre.x + vx, arc.Centre.y + vy});
    Line(from, to, i == k);
    from = to;
  }
}

bool StrokeText(const ParText& text, TStrokeSink& sink) {
  const TFontSlot* font = FindFont(text.JmFontu);
  if (font == nullptr || text.Text.empty()) return false;
  TStrokeXform xf;
  if (!MakeStrokeXform(text, FontAbove(*font), xf)) return false;
  TStrokeRun run{*font, xf, sink, 1, Osy{}, xf.Apply(Osy{})};
  for (unsigned char code : text.Text) {
    if (code == 0 || font->Data[code].empty()) continue;
    RunShape(run, code, 0);
    if (run.Stop) break;
  }
  return sink.Finished();
}

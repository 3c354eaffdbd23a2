// The dimension builders: the linear ones laid out in a frame along their measured axis, the
// angular one along its arc, the leader along its legs.
#include "commands/dimensions.h"

#include <utility>

#include "model/entities/pline.h"
#include "model/geom/angles.h"
#include "model/geom/ext_trig.h"
#include "model/geom/tolerances.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "text/text_entity.h"

namespace {

// A private list the pieces of one dimension gather in, in their order.
struct TPieces {
  Adr Start = 0, End = 0;
};

// The linear dimensions are laid out along u (the measured axis) with v across it; a vertical
// dimension exchanges x and y.
struct TFrame {
  bool Swap = false;
  Osy World(Extended u, Extended v) const { return Swap ? Osy{v, u} : Osy{u, v}; }
};

Extended Tan15() {
  Extended s, c;
  SinCosExt(Pi / 12, s, c);
  return s / c;
}

Adr FrameArrow(const TFrame& f, const Osy& tip, bool toMinus, uint8_t layer, TPieces& list) {
  const Extended a = Glob.DimArrowLen;
  const Extended side = toMinus ? a : -a;
  const Extended half = a * Tan15();
  if (!InitPlineBuilder()) return 0;
  PlineBegin(f.World(tip.x + side, tip.y + half));
  PlineLineTo(f.World(tip.x, tip.y));
  PlineLineTo(f.World(tip.x + side, tip.y - half));
  return PlineEnd(layer, list.Start, list.End);
}

// An empty dimension text is written as "?".
void DimTextOrQuestion() {
  if (Glob.CurText.Text.empty()) Glob.CurText.Text = "?";
}

// The text of the dimension from Glob.CurText at origin, turned by rotate, with the justification
// code in bits 0-3; the TrueType bit kept, italic and bold cleared.
void DimTextAdd(const Osy& origin, Extended rotate, uint8_t code, uint8_t layer, TPieces& list) {
  ParText& t = Glob.CurText;
  t.Origin = origin;
  t.Rotate = rotate;
  t.Justify = static_cast<uint8_t>((t.Justify & JustifyTrueType) | code);
  EnText.Add(layer, list.Start, list.End, false);
}

// The pieces into the drawing list: one group record on the layer, or loose.
void DimFinish(TPieces& list, uint8_t layer) {
  if (list.Start == 0) return;
  if (!Glob.DimGroup) {
    AppendList(MainVars.DataStart, MainVars.DataEnd, list.Start, list.End);
    return;
  }
  const Adr group = GroupList(false, list.Start, list.End);
  if (group == 0) {
    FreeList(list.Start, list.End);
    return;
  }
  SetRecLayer(group, layer);
  LinkRec(group, MainVars.DataStart, MainVars.DataEnd);
}

struct TLinearText {
  Extended U = 0;
  uint8_t Code = 1;
};

// Extension lines, arrowheads and the dimension line of a linear dimension in the frame (p1.x <=
// p2.x along u, the dimension line at v = locV); where the text goes along u and its code.
TLinearText LinearLines(const Osy& p1, const Osy& p2, Extended locV, Extended w, const TFrame& f,
                        uint8_t layer, TPieces& list) {
  // The extension lines end 1 beyond the dimension line.
  const auto beyond = [locV](Extended v) { return locV < v ? locV - 1 : locV + 1; };
  EnPline.LineAdd(f.World(p1.x, p1.y), f.World(p1.x, beyond(p1.y)), layer, list.Start, list.End);
  EnPline.LineAdd(f.World(p2.x, p2.y), f.World(p2.x, beyond(p2.y)), layer, list.Start, list.End);
  const Extended a = Glob.DimArrowLen;
  const TDimFit fit = DimFitCase(p2.x - p1.x, a, w);
  const bool inside = fit == TDimFit::Inside || fit == TDimFit::InsideTextBeyond;
  FrameArrow(f, Osy{p1.x, locV}, inside, layer, list);
  FrameArrow(f, Osy{p2.x, locV}, !inside, layer, list);
  const Extended from = inside ? p1.x : p1.x - a - 1;
  Extended to = inside ? p2.x : p2.x + a + 1;
  TLinearText text{(p1.x + p2.x) / 2, 1};
  if (fit == TDimFit::InsideTextBeyond || fit == TDimFit::OutsideTextBeyond) {
    text = TLinearText{to + (inside ? 1 : 0), 0};
    to = text.U + w;
  }
  EnPline.LineAdd(f.World(from, locV), f.World(to, locV), layer, list.Start, list.End);
  return text;
}

}  // namespace

uint8_t DimLayer() {
  return Glob.DimLayerKot ? uint8_t(LayerKoty) : Glob.LayerDraw;
}

Extended DimTextWidth() {
  const ParText kept = Glob.CurText;
  Glob.CurText.Rotate = 0;
  Adr start = 0, end = 0;
  Extended w = 0;
  if (EnText.Add(Glob.LayerDraw, start, end, false) != 0) w = Glob.CurText.WinMax.x - Glob.CurText.WinMin.x;
  FreeList(start, end);
  Glob.CurText = kept;
  return w;
}

Adr ArrowAdd(const Osy& tip, bool toMinus, Extended angle, uint8_t layer, Adr& startAdr, Adr& endAdr) {
  TPieces list{startAdr, endAdr};
  const Adr rec = FrameArrow(TFrame{}, tip, toMinus, layer, list);
  startAdr = list.Start;
  endAdr = list.End;
  if (rec != 0 && angle != 0) EnPline.Rotate(rec, tip, angle);
  return rec;
}

TDimFit DimFitCase(Extended h, Extended a, Extended w) {
  if (h >= 2 * (a + 1) + w) return TDimFit::Inside;
  if (h >= w + 2) return TDimFit::Outside;
  if (h >= 2 * a + 1) return TDimFit::InsideTextBeyond;
  return TDimFit::OutsideTextBeyond;
}

namespace {

// DimHor and DimVert: laid out along x, or along y with x and y exchanged; the text of a vertical
// one turned to read upwards, raised towards -x.
void AxisDim(const Osy& p1, const Osy& p2, const Osy& loc, bool vertical) {
  const uint8_t layer = DimLayer();
  DimTextOrQuestion();
  const Extended w = DimTextWidth();
  const TFrame f{vertical};
  Osy a = f.World(p1.x, p1.y), b = f.World(p2.x, p2.y);  // the exchange is its own inverse
  if (b.x < a.x) std::swap(a, b);
  const Osy l = f.World(loc.x, loc.y);
  TPieces list;
  const TLinearText text = LinearLines(a, b, l.y, w, f, layer, list);
  const Extended lift = Glob.CurText.Vyska / 5;
  const Osy origin = vertical ? Osy{loc.x - lift, text.U} : Osy{text.U, loc.y + lift};
  DimTextAdd(origin, vertical ? Pi / 2 : 0, text.Code, layer, list);
  DimFinish(list, layer);
}

}  // namespace

void DimHor(const Osy& p1, const Osy& p2, const Osy& loc) {
  AxisDim(p1, p2, loc, false);
}

void DimVert(const Osy& p1, const Osy& p2, const Osy& loc) {
  AxisDim(p1, p2, loc, true);
}

// Laid out as a horizontal dimension in the frame turned by -theta about p1, then turned back.
void DimRot(Osy p1, Osy p2, const Osy& loc) {
  const uint8_t layer = DimLayer();
  DimTextOrQuestion();
  const Extended w = DimTextWidth();
  if (p2.x < p1.x) std::swap(p1, p2);
  const Extended theta = DirAngle(p1, p2);
  const Extended len = Dist2D(p1, p2);
  const Extended phi = DirAngle(p1, loc);
  const Extended r = Dist2D(p1, loc);
  const Osy p2Turned{p1.x + len, p1.y};
  const Osy locTurned{p1.x + r * CosExt(phi - theta), p1.y + r * SinExt(phi - theta)};
  TPieces list;
  const TLinearText text = LinearLines(p1, p2Turned, locTurned.y, w, TFrame{}, layer, list);
  DimTextAdd(Osy{text.U, locTurned.y + Glob.CurText.Vyska / 5}, 0, text.Code, layer, list);
  if (theta != 0) {
    for (Adr rec = list.Start; rec != 0; rec = RecNext(rec)) {
      if (RecKind(rec) == KindText) {
        EnText.Rotate(rec, p1, theta);
      } else {
        EnPline.Rotate(rec, p1, theta);
      }
    }
  }
  DimFinish(list, layer);
}

void DimAngleSweep(const Osy& vert, const Osy& p1, const Osy& p2, const Osy& loc, Extended& start,
                   Extended& sweep) {
  Extended l = DirAngle(vert, p1), m = DirAngle(vert, p2);
  if (m < l) std::swap(l, m);
  const Extended toLoc = DirAngle(vert, loc);
  if (toLoc < l || toLoc > m) {
    start = m;
    sweep = 2 * Pi - (m - l);
  } else {
    start = l;
    sweep = m - l;
  }
}

namespace {

Osy Polar(const Osy& c, Extended r, Extended angle) {
  Extended s, co;
  SinCosExt(angle, s, co);
  return Osy{c.x + r * co, c.y + r * s};
}

// The text of an angular dimension at direction j, on the side of the arc its top faces, turned so
// that it reads from left to right: outside the arc above the vertex, inside below it.
void AngleTextAdd(const Osy& vert, Extended r, Extended j, bool beyond, uint8_t layer, TPieces& list) {
  j = WrapAngle(j);
  const Extended lift = Glob.CurText.Vyska / 5;
  const bool below = j > Pi;
  // Beyond the arc's end the text must run on counter-clockwise, away from the arc: from its left
  // end where it reads counter-clockwise (below), from its right end where it reads clockwise.
  const uint8_t code = beyond ? (below ? 0 : 2) : 1;
  if (below) {
    DimTextAdd(Polar(vert, r - lift, j), j + Pi / 2, code, layer, list);
  } else {
    DimTextAdd(Polar(vert, r + lift, j), j - Pi / 2, code, layer, list);
  }
}

}  // namespace

// The four cases of the linear dimensions along the arc, distances measured along it: inside,
// outside (the arc lengthened by A + 1 at both ends), and when the text does not fit, the text
// beyond the second end (1 beyond it, or A + 1 with the arrowheads outside) with the arc running on
// under it for the text's width, as the linear dimension line does.
void DimAngle(const Osy& vert, const Osy& p1, const Osy& loc, const Osy& p2) {
  const uint8_t layer = DimLayer();
  DimTextOrQuestion();
  const Extended w = DimTextWidth();
  const Extended r = Dist2D(vert, loc);
  if (!(r > Eps) || Dist2D(vert, p1) <= Eps || Dist2D(vert, p2) <= Eps) return;
  TPieces list;
  EnPline.LineAdd(p1, Polar(vert, r + 1, DirAngle(vert, p1)), layer, list.Start, list.End);
  EnPline.LineAdd(p2, Polar(vert, r + 1, DirAngle(vert, p2)), layer, list.Start, list.End);
  Extended l = 0, sweep = 0;
  DimAngleSweep(vert, p1, p2, loc, l, sweep);
  const Extended m = l + sweep;
  const Extended a = Glob.DimArrowLen;
  const TDimFit fit = DimFitCase(r * sweep, a, w);
  const bool inside = fit == TDimFit::Inside || fit == TDimFit::InsideTextBeyond;
  const bool beyond = fit == TDimFit::InsideTextBeyond || fit == TDimFit::OutsideTextBeyond;
  const Extended outside = inside ? 0 : (a + 1) / r;
  const Extended textAt = m + outside + (inside ? 1 / r : 0);
  const Extended arcEnd = beyond ? textAt + w / r : m + outside;
  const Extended arcStart = l - outside;
  EnPline.ArcAdd(Polar(vert, r, arcStart), Polar(vert, r, arcEnd), arcEnd - arcStart, layer, list.Start,
                 list.End);
  // Arrowheads made pointing towards -x point towards angle + pi once turned by angle: outwards is
  // clockwise at the start, counter-clockwise at the end.
  const Extended quarter = Pi / 2;
  ArrowAdd(Polar(vert, r, l), true, inside ? l + quarter : l - quarter, layer, list.Start, list.End);
  ArrowAdd(Polar(vert, r, m), true, inside ? m - quarter : m + quarter, layer, list.Start, list.End);
  AngleTextAdd(vert, r, beyond ? textAt : l + sweep / 2, beyond, layer, list);
  DimFinish(list, layer);
}

void DimLeader(Adr startLines, Adr /*endLines*/) {
  if (startLines == 0) return;
  const uint8_t layer = DimLayer();
  DimTextOrQuestion();
  const Extended w = DimTextWidth();
  if (!InitPlineBuilder()) return;
  const Osy first = GetOsy(startLines + OffPlineStart);
  Osy last = first;
  PlineBegin(first);
  for (Adr leg = startLines; leg != 0; leg = RecNext(leg)) {
    if (RecKind(leg) != KindPline || PlineSegCount(leg) < 1) continue;
    Extended alfa;
    GetSeg(PlineFirstSeg(leg), alfa, last);
    PlineSeg(last, alfa, Eps);
  }
  const Osy shoulder{last.x + 1 + w, last.y};
  PlineLineTo(shoulder);
  TPieces list;
  PlineEnd(layer, list.Start, list.End);
  Extended alfa;
  Osy firstEnd;
  GetSeg(PlineFirstSeg(startLines), alfa, firstEnd);
  ArrowAdd(first, true, DirAngle(first, firstEnd), layer, list.Start, list.End);
  DimTextAdd(Osy{shoulder.x, shoulder.y + Glob.CurText.Vyska / 5}, 0, 2, layer, list);
  DimFinish(list, layer);
}

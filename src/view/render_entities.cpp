// How each kind of record is drawn: points, polylines, 3D polylines and groups.
#include <algorithm>
#include <cmath>
#include <string>

#include "model/entities/pline_walk.h"
#include "model/geom/seg_cross.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "model/state/tool_profile.h"
#include "view/draw_procs.h"
#include "view/render.h"
#include "view/view_transform.h"

namespace {

constexpr int StartDiscPixels = 5;  // the filled disc at a start point
constexpr int ToolUpDiscs = 10;     // along a plunge or ramp in vToolUp
// Wider pens are drawn this wide: a tool larger than several areas paints nothing more.
constexpr int MaxPenPixels = 20000;

// A box a record is known to lie in.
struct TEnvelope {
  Osy Min, Max;
};

struct TPen {
  uint32_t Color = 0;
  int Width = 1;
  float Opacity = 1;
};

bool LayerShown(uint8_t layer) {
  return layer >= 1 && layer <= LayerCount && Glob.TabLayer[layer].Show;
}

// Hidden layers are not drawn; in vSort only the current layer is.
bool LayerInView(uint8_t layer) {
  return LayerShown(layer) && (Glob.View != vSort || layer == Glob.LayerDraw);
}

int PenPixels(int width) {
  return std::clamp(width, 1, MaxPenPixels);
}

// A width in drawing units as a pen: truncated pixels plus one.
int WidthPixels(Extended width) {
  return PenPixels(PixelLength(width) + 1);
}

// The direction class of a polyline's Extra bits (closed, clockwise): 1 counter-clockwise closed,
// 2 clockwise closed, 3 open, 4 self-crossing (clockwise bit alone).
int DirectClass(uint8_t extra) {
  switch (extra & (ExtraClosed | ExtraClockwise)) {
    case ExtraClosed:
      return 1;
    case ExtraClosed | ExtraClockwise:
      return 2;
    case 0:
      return 3;
    default:
      return 4;
  }
}

uint32_t DirectColor(uint8_t extra) {
  const TDirect& direct = Glob.Direct[DirectClass(extra)];
  return direct.Show ? direct.Color : 0;
}

// The colour of a polyline or 3D polyline by the view mode.
uint32_t OutlineColor(Adr rec, uint32_t sortColor) {
  switch (Glob.View) {
    case vDir:
      return DirectColor(RecExtra(rec));
    case vSort:
      return Glob.Sort.InGroup ? Glob.Sort.GroupColor : sortColor;
    default:
      return Glob.TabLayer[RecLayer(rec)].Color;
  }
}

TPen SelectedPen() {
  return TPen{Glob.SelObjColor, PenPixels(Glob.SelObjWidth), Glob.SelObjOpac};
}

TPen PreviewPen() {
  return TPen{Glob.PrevObjColor, PenPixels(Glob.PrevObjWidth), Glob.PrevObjOpac};
}

TPen RecordPen(bool selected, uint32_t color, int width) {
  if (selected) return SelectedPen();
  return TPen{color, std::max(width, PenPixels(Glob.ObjWidth)), Glob.ObjOpac};
}

void UsePen(TDrawPass& pass, const TPen& pen) {
  pass.Canvas.SetPen(pen.Color, pen.Width, pen.Opacity);
  SetPenMargin(pass, pen.Width);
}

// Calls f(S, Alfa, E) for every segment of a polyline or 3D polyline, reading the record's bytes
// straight (the planar part of a 3D vertex is its first 20 bytes).
template <class F>
void ForEachPlanarSeg(Adr rec, const TLayout& layout, F f) {
  const uint8_t* bytes = AdrPtr(rec);
  const int32_t size = RecSize(rec);
  Osy s = PtAt(bytes + OffPlineStart);
  for (int32_t at = layout.FirstSeg; at + layout.SegSize <= size; at += layout.SegSize) {
    const Osy e = PtAt(bytes + at + ExtSize);
    f(s, ExtAt(bytes + at), e);
    s = e;
  }
}

void Grow(Osy& min, Osy& max, const Osy& p) {
  if (p.x < min.x) min.x = p.x;
  if (p.x > max.x) max.x = p.x;
  if (p.y < min.y) min.y = p.y;
  if (p.y > max.y) max.y = p.y;
}

// A box that holds every segment of the record: the vertices, and around the chord's middle each
// arc of at most a half turn (within half its chord, which is at most (|dx| + |dy|) / 2); a longer
// arc by its exact box. False when some value is not finite: the segments are then clipped one by
// one and such a segment is left out.
bool RecordBound(Adr rec, const TLayout& layout, Osy& min, Osy& max) {
  const Osy start = GetXY(rec + OffPlineStart);
  bool finite = IsFinitePt(start);
  min = max = start;
  ForEachPlanarSeg(rec, layout, [&](const Osy& s, Extended alfa, const Osy& e) {
    finite = finite && IsFinitePt(e) && std::isfinite(alfa);
    Grow(min, max, e);
    if (!IsArc(alfa)) return;
    if (fabsl(alfa) > Pi) {
      Osy arcMin, arcMax;
      ArcBox(s, e, alfa, arcMin, arcMax);
      Grow(min, max, arcMin);
      Grow(min, max, arcMax);
      return;
    }
    const Extended half = (fabsl(e.x - s.x) + fabsl(e.y - s.y)) / 2;
    const Osy mid{(s.x + e.x) / 2, (s.y + e.y) / 2};
    Grow(min, max, Osy{mid.x - half, mid.y - half});
    Grow(min, max, Osy{mid.x + half, mid.y + half});
  });
  return finite;
}

Osy LastVertex(Adr rec, const TLayout& layout) {
  const int32_t count = (RecSize(rec) - layout.FirstSeg) / layout.SegSize;
  if (count <= 0) return GetXY(rec + OffPlineStart);
  return GetXY(rec + layout.FirstSeg + (count - 1) * layout.SegSize + ExtSize);
}

// The outline of a polyline or 3D polyline in the current pen, culled by its box first; with marks,
// each drawn segment longer than 8 pixels gets a direction mark at its end.
// within, when given, holds a box the record lies in (the envelope of the text it outlines): when
// that box lies in the clip window the record's own bound is not needed.
void StrokeOutline(TDrawPass& pass, Adr rec, const TLayout& layout, bool marks,
                   const TEnvelope* within = nullptr) {
  bool whole = within != nullptr && BoxInClip(pass, within->Min, within->Max);
  if (!whole) {
    Osy min, max;
    const bool finite = RecordBound(rec, layout, min, max);
    if (!BoxMeetsClip(pass, min, max)) return;
    whole = finite && BoxInClip(pass, min, max);
  }
  pass.Stroke.clear();
  pass.Marks.clear();
  if (RecSize(rec) < layout.FirstSeg + layout.SegSize) StrokePoint(pass, GetXY(rec + OffPlineStart));
  ForEachPlanarSeg(rec, layout, [&](const Osy& s, Extended alfa, const Osy& e) {
    const TSeg seg{s, alfa, e};
    StrokeSegment(pass, seg, whole);
    TDirMark mark;
    if (marks && SegLength(seg) * pass.Scale > DirMarkMinPixels && PointInClip(pass, e) &&
        PassPixel(pass, e, mark.Tip)) {
      mark.Direction = SegEndTangent(seg);
      pass.Marks.push_back(mark);
    }
  });
  FlushStroke(pass);
  for (const TDirMark& mark : pass.Marks) DrawDirectionMark(pass.Canvas, mark);
}

// The rapid move of vSort from the end of the previous record to this one's start.
void DrawRapid(TDrawPass& pass, const Osy& to, uint32_t color) {
  UsePen(pass, TPen{color, PenPixels(Glob.RapidsWidth), Glob.RapidsOpac});
  StrokeSegment(pass, TSeg{pass.RapidFrom, 0, to}, false);
  FlushStroke(pass);
}

void DrawStartDisc(TDrawPass& pass, const Osy& start, uint32_t color) {
  TPixelPt pixel;
  if (!PointVisible(pass, start) || !WorldToPixel(start, pixel)) return;
  pass.Canvas.SetPen(color, 1, 1);
  pass.Canvas.Ellipse(pixel, StartDiscPixels / 2.0, StartDiscPixels / 2.0, true);
}

// The order number in a small frame centred on the middle of the first segment.
void DrawOrderNumber(TDrawPass& pass, Adr rec, const TLayout& layout, uint32_t color) {
  if (RecSize(rec) < layout.FirstSeg + layout.SegSize) return;
  const TSeg first = ReadSeg(rec + layout.FirstSeg, layout);
  const Osy mid = ArcMidPoint(first.S, first.E, first.Alfa);
  TPixelPt centre;
  if (!PointVisible(pass, mid) || !WorldToPixel(mid, centre)) return;
  const std::string text = std::to_string(Glob.Sort.Index);
  int width = 0, height = 0;
  pass.Canvas.TextSize(text, width, height);
  const int left = centre.X - width / 2 - 2, top = centre.Y - height / 2 - 1;
  const int right = left + width + 4, bottom = top + height + 2;
  pass.Canvas.FillRect(left, top, right + 1, bottom + 1, Glob.BackColor);
  pass.Canvas.SetPen(color, 1, 1);
  const TPixelPt frame[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  pass.Canvas.Polyline(frame, 5);
  pass.Canvas.Text(TPixelPt{left + 2, top + 1}, text);
}

Extended VertexZ(Adr vertex) {
  return GetExt(vertex + 2 * ExtSize);
}

// vToolUp: a plunge or ramp (z changes) shown by ten discs whose size steps from the tool width at
// its start depth to the one at its end depth.
void DrawToolUpDiscs(TDrawPass& pass, Adr rec, uint32_t color) {
  const uint8_t layer = RecLayer(rec);
  pass.Canvas.SetPen(color, 1, 1);
  for (Adr entry = rec + OffSpaceFirstSeg; entry < PlineEndAdr(rec); entry += SpaceSegSize) {
    const Extended z0 = VertexZ(entry - Osy3DSize), z1 = VertexZ(entry + ExtSize);
    if (!(fabsl(z1 - z0) > Eps)) continue;
    const TSeg seg = ReadSeg(entry, SpaceLayout);
    const Extended w0 = ToolStrokeWidth(layer, vToolUp, z0), w1 = ToolStrokeWidth(layer, vToolUp, z1);
    for (int i = 0; i < ToolUpDiscs; ++i) {
      const Extended t = Extended(i) / (ToolUpDiscs - 1);
      const Osy p{seg.S.x + (seg.E.x - seg.S.x) * t, seg.S.y + (seg.E.y - seg.S.y) * t};
      TPixelPt pixel;
      if (!PointInClip(pass, p) || !WorldToPixel(p, pixel)) continue;
      const double radius = WidthPixels(w0 + (w1 - w0) * t) / 2.0;
      pass.Canvas.Ellipse(pixel, radius, radius, true);
    }
  }
}

// Polylines and 3D polylines: visibility, colour, width, rapid move, start disc, the segments with
// their marks, and the order number.
void DrawOutline(TDrawPass& pass, Adr rec, const TLayout& layout, uint32_t sortColor, bool selected,
                 const TEnvelope* within = nullptr) {
  const uint8_t layer = RecLayer(rec);
  if (!LayerInView(layer)) return;
  const uint32_t color = OutlineColor(rec, sortColor);
  const bool sortView = Glob.View == vSort;
  const bool marks = Glob.Arrow && (Glob.View == vDir || sortView);
  const Osy start = GetXY(rec + OffPlineStart);
  if (sortView && Glob.Sort.Prejezdy) DrawRapid(pass, start, color);
  if (marks) DrawStartDisc(pass, start, color);
  const int width = WidthPixels(ToolStrokeWidth(layer, Glob.View, NAN));
  UsePen(pass, RecordPen(selected || RecSelected(rec), color, width));
  StrokeOutline(pass, rec, layout, marks, within);
  if (Glob.View == vToolUp && layout.SegSize == SpaceSegSize) DrawToolUpDiscs(pass, rec, color);
  pass.RapidFrom = LastVertex(rec, layout);
  if (sortView && Glob.Sort.Cisla) DrawOrderNumber(pass, rec, layout, color);
}

void DrawPoint(TDrawPass& pass, Adr rec, bool selected) {
  const uint8_t layer = RecLayer(rec);
  if (!LayerInView(layer)) return;
  uint32_t color = Glob.TabLayer[layer].Color;
  if (Glob.View == vSort) color = Glob.Sort.InGroup ? Glob.Sort.GroupColor : Glob.Sort.PointColor;
  const Osy p = GetOsy(rec + OffPointPos);
  TPixelPt pixel;
  if (!PointVisible(pass, p) || !WorldToPixel(p, pixel)) return;
  const TPen pen = RecordPen(selected || RecSelected(rec), color, 1);
  pass.Canvas.SetPen(pen.Color, pen.Width, pen.Opacity);
  DrawPointSymbol(pass.Canvas, pixel);
}

constexpr uint32_t TextFrameColor = 0xC0C0C0;  // silver
constexpr int TextOriginPixels = 5;             // the circle about a text's insertion point
constexpr int TextDirectClass = 5;              // Glob.Direct[5]: "Texty"

void DrawTextFrame(TDrawPass& pass, Adr rec) {
  UsePen(pass, TPen{TextFrameColor, 1, 1});
  Osy corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = GetOsy(rec + OffTextEnvP1 + i * OsySize);
  for (int i = 0; i < 4; ++i) StrokeSegment(pass, TSeg{corners[i], 0, corners[(i + 1) % 4]}, false);
  FlushStroke(pass);
  const Osy origin = GetOsy(rec + OffTextOrigin);
  TPixelPt pixel;
  if (PointVisible(pass, origin) && PassPixel(pass, origin, pixel)) {
    pass.Canvas.Ellipse(pixel, TextOriginPixels / 2.0, TextOriginPixels / 2.0, false);
  }
}

// A text: its frame when TextEnv is on, then its strokes (SHP) or its outline group drawn as
// polylines are.
void DrawText(TDrawPass& pass, Adr rec, bool selected) {
  const uint8_t layer = RecLayer(rec);
  if (RecSize(rec) < TextRecSize || !LayerInView(layer)) return;
  const TEnvelope envelope{GetOsy(rec + OffTextWinMin), GetOsy(rec + OffTextWinMax)};
  if (!BoxMeetsClip(pass, envelope.Min, envelope.Max)) return;
  if (Glob.TextEnv) DrawTextFrame(pass, rec);
  selected = selected || RecSelected(rec);
  if (const Adr group = TextOwnedGroup(rec)) {
    for (Adr member = GroupStart(group); member != 0; member = RecNext(member)) {
      if (RecKind(member) == KindPline) {
        DrawOutline(pass, member, PlineLayout, Glob.Sort.TextColor, selected, &envelope);
      }
    }
    return;
  }
  if (MainVars.TextHooks.DrawStrokes == nullptr) return;
  uint32_t color = Glob.TabLayer[layer].Color;
  if (Glob.View == vDir) {
    color = Glob.Direct[TextDirectClass].Show ? Glob.Direct[TextDirectClass].Color : 0;
  } else if (Glob.View == vSort) {
    color = Glob.Sort.InGroup ? Glob.Sort.GroupColor : Glob.Sort.TextColor;
  }
  UsePen(pass, RecordPen(selected, color, WidthPixels(ToolStrokeWidth(layer, Glob.View, NAN))));
  MainVars.TextHooks.DrawStrokes(pass, rec);
}

void DrawLeaf(TDrawPass& pass, Adr rec, bool selected) {
  switch (RecKind(rec)) {
    case KindText:
      DrawText(pass, rec, selected);
      break;
    case KindPoint:
      DrawPoint(pass, rec, selected);
      break;
    case KindPline:
      DrawOutline(pass, rec, PlineLayout, Glob.Sort.PlineColor, selected);
      break;
    case KindSpace:
      DrawOutline(pass, rec, SpaceLayout, Glob.Sort.SpaceColor, selected);
      break;
    default:
      break;
  }
}

// A group's members at any depth, without recursion; a member of a selected group is drawn selected.
void DrawGroup(TDrawPass& pass, Adr group, bool selected) {
  const bool wasInGroup = Glob.Sort.InGroup;
  Glob.Sort.InGroup = true;
  pass.GroupResume.clear();
  pass.GroupSelected.clear();
  bool memberSelected = selected || RecSelected(group);
  Adr rec = GroupStart(group);
  while (rec != 0 || !pass.GroupResume.empty()) {
    if (rec == 0) {
      rec = pass.GroupResume.back();
      memberSelected = pass.GroupSelected.back();
      pass.GroupResume.pop_back();
      pass.GroupSelected.pop_back();
      continue;
    }
    if (RecKind(rec) == KindGroup) {
      pass.GroupResume.push_back(RecNext(rec));
      pass.GroupSelected.push_back(memberSelected);
      memberSelected = memberSelected || RecSelected(rec);
      rec = GroupStart(rec);
      continue;
    }
    DrawLeaf(pass, rec, memberSelected);
    rec = RecNext(rec);
  }
  Glob.Sort.InGroup = wasInGroup;
}

// One record's outline in the pen already set (a preview): no marks, discs or numbers.
void PreviewLeaf(TDrawPass& pass, Adr rec) {
  switch (RecKind(rec)) {
    case KindPline:
      StrokeOutline(pass, rec, PlineLayout, false);
      break;
    case KindSpace:
      StrokeOutline(pass, rec, SpaceLayout, false);
      break;
    case KindPoint: {
      TPixelPt pixel;
      if (WorldToPixel(GetOsy(rec + OffPointPos), pixel)) DrawPointSymbol(pass.Canvas, pixel);
      break;
    }
    case KindText:
      if (const Adr group = TextOwnedGroup(rec)) {
        for (Adr member = GroupStart(group); member != 0; member = RecNext(member)) PreviewLeaf(pass, member);
      } else if (MainVars.TextHooks.DrawStrokes != nullptr) {
        MainVars.TextHooks.DrawStrokes(pass, rec);
      }
      break;
    default:
      break;
  }
}

}  // namespace

Extended ToolStrokeWidth(uint8_t layer, TView view, Extended z) {
  if (layer < 1 || layer > ToolCount || (view != vToolDn && view != vToolUp)) return 0;
  const TTool& tool = Glob.Tool[layer];
  Extended depth = 0;  // vToolDn: the tip
  if (view == vToolUp) {
    if (std::isfinite(z)) {
      depth = -z;
    } else if (!DeepestPass(tool, depth)) {
      return 0;
    }
  }
  Extended radius = 0;
  return ToolRadiusAt(tool, depth, radius) ? 2 * radius : 0;
}

void DrawRecord(TDrawPass& pass, Adr rec) {
  if (RecKind(rec) == KindGroup) {
    DrawGroup(pass, rec, false);
  } else {
    DrawLeaf(pass, rec, false);
  }
}

void RawDrawRecord(TDrawPass& pass, Adr rec, bool thin) {
  UsePen(pass, thin ? TPen{Glob.PrevObjColor, 1, 1} : PreviewPen());
  if (RecKind(rec) != KindGroup) {
    PreviewLeaf(pass, rec);
    return;
  }
  ForEachDeep(GroupStart(rec), [&](Adr member) {
    PreviewLeaf(pass, member);
    return true;
  });
}

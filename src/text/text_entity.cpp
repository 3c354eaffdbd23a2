// TEnText: texts in stroke fonts and system faces.
#include "text/text_entity.h"

#include <cmath>
#include <cstring>

#include "model/entities/entity_common.h"
#include "model/entities/group.h"
#include "model/entities/pline.h"
#include "model/entities/text_record.h"
#include "model/geom/ext_trig.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/text_files.h"
#include "text/font_table.h"
#include "text/outline_text.h"
#include "text/shp_interpreter.h"
#include "text/stroke_sinks.h"

// The single instance that the hooks installed by InstallTextHooks call into.
const TEnText EnText;

namespace {

// The record's bytes from Size on: what EditTextParam copies, the list links kept.
constexpr int TextBodyOffset = 8;

bool Finite(const Osy& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Only the placement and size fields are checked; the string, the font name and the flag bits are
// not.
bool Finite(const ParText& t) {
  return Finite(t.Base) && std::isfinite(t.Vyska) && std::isfinite(t.WidthFactor) && std::isfinite(t.Rotate) &&
         std::isfinite(t.Zkos) && Finite(t.Origin) && Finite(t.WinMin) && Finite(t.WinMax) && Finite(t.EnvP1) &&
         Finite(t.EnvP2) && Finite(t.EnvP3) && Finite(t.EnvP4);
}

// A text is refused when it is empty or both starts and ends with a space: " A " and " " count as
// blank, while "A " and " A" do not.
bool Blank(const std::string& text) { return text.empty() || (text.front() == ' ' && text.back() == ' '); }

bool IsFace(const ParText& t) { return (t.Justify & JustifyTrueType) != 0; }

// (p.x, -p.y when mirrored) turned by the text's rotation about the origin.
Osy Place(const ParText& t, const Osy& p) {
  // Mirroring negates y before the turn, so a mirrored text reads upside down along the same
  // baseline direction. For example, with Rotate π/2 and no mirror, (1, 0) goes to about (0, 1).
  const Extended y = t.MirrorY ? -p.y : p.y;
  const Extended c = CosExt(t.Rotate), s = SinExt(t.Rotate);
  return Osy{p.x * c - y * s, p.x * s + y * c};
}

Osy Add2(const Osy& a, const Osy& b) { return Osy{a.x + b.x, a.y + b.y}; }
Osy Sub2(const Osy& a, const Osy& b) { return Osy{a.x - b.x, a.y - b.y}; }

// Justification point and frame from the envelope of the unplaced strokes (x along the baseline).
void Justify(ParText& t) {
  // Expects WinMin/WinMax to hold the unplaced envelope. The code's row (code / 3) picks baseline,
  // middle or top, and its column (code % 3) picks left, centre or right. For example, code 4 with
  // Vyska 10 and WinMin.x 0, WinMax.x 8 gives dx 4 and dy 5, so Origin is the frame's centre.
  const int code = t.Justify & JustifyCodeMask;
  const Extended dy = Extended(code / 3) * t.Vyska / 2;
  const Extended dx = t.WinMin.x + Extended(code % 3) * (t.WinMax.x - t.WinMin.x) / 2;
  t.Base = Sub2(t.Origin, Place(t, Osy{dx, dy}));
  // The four frame corners run from WinMin.x to WinMax.x along the baseline and from 0 to Vyska
  // up, each placed and then moved by Base.
  t.EnvP1 = Add2(t.Base, Place(t, Osy{t.WinMin.x, 0}));
  t.EnvP2 = Add2(t.Base, Place(t, Osy{t.WinMax.x, 0}));
  t.EnvP3 = Add2(t.Base, Place(t, Osy{t.WinMax.x, t.Vyska}));
  t.EnvP4 = Add2(t.Base, Place(t, Osy{t.WinMin.x, t.Vyska}));
}

// The stroke envelope of an SHP text as it stands; Base .. Base + (1, 1) when nothing is stroked.
void StrokeEnvelope(ParText& t) {
  // The text is stroked as placed, so the result is in drawing coordinates.
  TEnvelopeSink env;
  StrokeText(t, env);
  if (env.Empty()) {
    t.WinMin = t.Base;
    t.WinMax = Osy{t.Base.x + 1, t.Base.y + 1};
  } else {
    t.WinMin = env.Min;
    t.WinMax = env.Max;
  }
}

// Always succeeds. The flat stroking (Base 0, no turn or mirror) measures the text along its own
// baseline, which Justify needs before the placed envelope replaces it.
bool LayOutShp(ParText& t) {
  ParText flat = t;
  flat.Base = Osy{};
  flat.MirrorY = false;
  flat.Rotate = 0;
  TEnvelopeSink env;
  StrokeText(flat, env);
  if (env.Empty()) {
    t.WinMin = Osy{};
    // A text that strokes nothing still gets a frame, half its height wide, so it can be justified
    // and picked.
    t.WinMax = Osy{t.Vyska / 2, t.Vyska};
  } else {
    t.WinMin = env.Min;
    t.WinMax = env.Max;
  }
  Justify(t);
  // Neither turned nor mirrored, the text's strokes are the flat ones moved by Base, bit for bit
  // (cos 0 and sin 0 are exact), and so is their envelope: no second stroking.
  if (!t.MirrorY && !env.Empty() && CosExt(t.Rotate) == 1 && SinExt(t.Rotate) == 0) {
    t.WinMin = Add2(t.Base, env.Min);
    t.WinMax = Add2(t.Base, env.Max);
  } else {
    StrokeEnvelope(t);
  }
  // Stroke-font texts own no outline group; they are stroked from the record each time.
  t.AdrGroup = 0;
  return true;
}

// The envelope of the polylines of a list; false for a list without one.
bool ListEnvelope(Adr start, Osy& min, Osy& max) {
  // Records whose envelope cannot be taken are skipped rather than ending the search.
  bool any = false;
  for (Adr rec = start; rec != 0; rec = RecNext(rec)) {
    Osy lo, hi;
    if (!EntityEnvelope(rec, lo, hi)) continue;
    if (!any) {
      min = lo;
      max = hi;
      any = true;
    } else {
      UniteBox(min, max, lo, hi);
    }
  }
  return any;
}

bool LayOutFace(ParText& t, uint8_t layer) {
  TFontService& fonts = *MainVars.Ports.Fonts;
  // The face is looked up by its name converted to UTF-8, with bold and italic taken from the
  // justify bits.
  const TFaceId face = fonts.Face(Cp1250ToUtf8(t.JmFontu), (t.Justify & JustifyBold) != 0,
                                  (t.Justify & JustifyItalic) != 0);
  if (face == NoFace) {
    Log("Err:Text face not installed (" + Cp1250ToUtf8(t.JmFontu) + ")");
    return false;
  }
  // The height of "E" is what Vyska means.
  TGlyphOutline e;
  Adr eStart = 0, eEnd = 0;
  Osy eMin, eMax;
  // The "E" is converted at the origin only to be measured. The && chain stops at the first
  // failure, so a missing glyph skips the conversion.
  const bool measured = fonts.Glyph(face, U'E', e) && GlyphToPlines(e, Osy{}, layer, eStart, eEnd) &&
                        ListEnvelope(eStart, eMin, eMax) && eMax.y - eMin.y > Eps;
  // The measuring polylines are freed whether or not the measurement worked.
  FreeList(eStart, eEnd);
  if (!measured) {
    Log("Err:Text face without an outline E (" + Cp1250ToUtf8(t.JmFontu) + ")");
    return false;
  }
  const Extended eHeight = eMax.y - eMin.y;
  // The outlines are in glyph units; k scales them so the "E" is Vyska high. For example, Vyska 5
  // and an "E" 700 units high give k ≈ 0.00714.
  const Extended k = t.Vyska / eHeight;
  if (!std::isfinite(k)) return false;
  Adr start = 0, end = 0;
  // A text of no height keeps its record without outlines, as one without glyphs does.
  if (k != 0 && !TextToPlines(fonts, face, t.Text, eHeight * t.Zkos / 100, layer, start, end)) {
    Log("Err:Text outline not converted (" + Cp1250ToUtf8(t.JmFontu) + ")");
    return false;
  }
  const Adr group = GroupList(false, start, end);
  if (group == 0) {  // no character with an outline: a frame of half the height's width
    // The frame is justified only to find the base point. The stored envelope then becomes a
    // one-unit box there, and Base is reset as for every face text.
    t.WinMin = Osy{};
    t.WinMax = Osy{t.Vyska / 2, t.Vyska};
    Justify(t);
    t.WinMin = t.Base;
    t.WinMax = Osy{t.Base.x + 1, t.Base.y + 1};
    t.Base = Osy{};
    t.AdrGroup = 0;
    return true;
  }
  // The order mirrors Place: the "E"'s bottom is moved to y 0, scaled by k, and stretched by the
  // width factor. The envelope is then taken unplaced for Justify, then the group is mirrored
  // about the x axis, turned and moved by Base.
  bool ok = EnGroup.Move(group, Osy{0, -eMin.y}) && EnGroup.Scale(group, Osy{}, k);
  if (ok && std::fabs(t.WidthFactor - 1) > Eps) ok = EnGroup.NpropScale(group, t.Origin, Osy{t.WidthFactor, 1});
  ok = ok && EnGroup.Envelope(group, t.WinMin, t.WinMax);
  if (ok) {
    Justify(t);
    if (t.MirrorY) ok = EnGroup.Mirror(group, Osy{}, Osy{1, 0});
    ok = ok && EnGroup.Rotate(group, Osy{}, t.Rotate) && EnGroup.Move(group, t.Base) &&
         EnGroup.Envelope(group, t.WinMin, t.WinMax);
  }
  if (!ok) {  // the group's transforms refuse only numbers that are not finite
    FreeLoose(group);
    Log("Err:Text layout not finite, skipped");
    return false;
  }
  // For a face text Base is stored as 0; the placed outlines live in the group.
  t.Base = Osy{};
  t.AdrGroup = group;
  return true;
}

// Lays t out; the outline group it makes (faces) is in t.AdrGroup. False, nothing kept, when refused.
bool LayOut(ParText& t, uint8_t layer) {
  // Justify is normalised for the font's kind first, so IsFace sees the face bit that the name
  // implies.
  t.Justify = JustifyForFont(t.JmFontu, t.Justify);
  const bool made = IsFace(t) ? LayOutFace(t, layer) : LayOutShp(t);
  // A layout refused here frees the group it made, so nothing is kept.
  if (made && !Finite(t)) {
    if (t.AdrGroup != 0) FreeLoose(t.AdrGroup);
    t.AdrGroup = 0;
    Log("Err:Text layout not finite, skipped");
    return false;
  }
  return made;
}

void Redraw() { MainVars.Ports.Ui->Redraw(); }

// One ±2π step, as rotations do.
Extended StepInto2Pi(Extended angle) {
  if (angle > 2 * Pi) return angle - 2 * Pi;
  if (angle < 0) return angle + 2 * Pi;
  return angle;
}

// The cosine and sine are passed in so that a loop over many points works them out once.
Osy RotateAbout(const Osy& p, const Osy& base, Extended c, Extended s) {
  const Extended x = p.x - base.x, y = p.y - base.y;
  return Osy{base.x + x * c - y * s, base.y + x * s + y * c};
}

}  // namespace

void InstallTextHooks() {
  MainVars.TextHooks.DrawStrokes = [](TDrawPass& pass, Adr text) {
    TDrawSink draw(pass);
    const ParText t = ReadTextRecord(text);
    // Inside the clip window no stroke needs clipping. The envelope holds the chords of the view the
    // text was laid out in, so arcs may bulge past it by that view's tolerance: the text's height
    // is kept as a margin. (A stroke that still passed the window would only go unclipped, which
    // the pixel conversion bounds.)
    const Osy margin{t.Vyska, t.Vyska};
    draw.Whole = BoxInClip(pass, Sub2(t.WinMin, margin), Add2(t.WinMax, margin));
    StrokeText(t, draw);
    draw.Finish();
  };
  MainVars.TextHooks.StrokesMeet = [](Adr text, const Osy& min, const Osy& max) {
    THitTestSink hit(min, max);
    return StrokeText(ReadTextRecord(text), hit);
  };
  MainVars.TextHooks.Transform = [](Adr text, TTextTransform kind, const Osy& a, const Osy& b, Extended value,
                                    bool raw) { return EnText.Transform(text, raw, kind, a, b, value); };
  // The record address that NpropScale reports is not passed on.
  MainVars.TextHooks.NpropScale = [](Adr text, const Osy& base, const Osy& scale) {
    Adr same = 0;
    return EnText.NpropScale(text, base, scale, same);
  };
  MainVars.TextHooks.StartEndPt = [](Adr text, Osy& s, Osy& e) { return EnText.StartEndPt(text, s, e); };
  // Exploding through the hook never erases the text.
  MainVars.TextHooks.Explode = [](Adr text, Adr& start, Adr& end) { EnText.Explode(text, false, start, end); };
}

bool IsShpFontName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  // The cast to unsigned char keeps std::toupper defined for bytes above 127, which Windows-1250
  // names contain.
  for (char& c : tail) c = char(std::toupper(static_cast<unsigned char>(c)));
  return tail == ".SHP";
}

uint8_t JustifyForFont(const std::string& fontName, uint8_t justify) {
  if (IsShpFontName(fontName)) return justify & JustifyCodeMask;
  // Stroke fonts keep only the code bits; faces keep code, bold and italic and gain the face bit.
  return uint8_t((justify & (JustifyCodeMask | JustifyBold | JustifyItalic)) | JustifyTrueType);
}

// Faces are checked in their regular style only.
bool FontAvailable(const std::string& fontName) {
  if (IsShpFontName(fontName)) return FindFont(fontName) != nullptr;
  return !fontName.empty() && MainVars.Ports.Fonts->Face(Cp1250ToUtf8(fontName), false, false) != NoFace;
}

void LayOutStrokeText(ParText& t) { LayOutShp(t); }

void TEnText::ReadParamText(Adr adresa, ParText& paramText) const {
  if (adresa == 0) return;
  // The caller's MeziRadky survives the read; every other field comes from the record.
  const Extended meziRadky = paramText.MeziRadky;
  paramText = ReadTextRecord(adresa);
  paramText.MeziRadky = meziRadky;
}

void TEnText::WriteParamText(Adr adresa) const {
  if (adresa != 0) WriteTextRecord(adresa, Glob.CurText);
}

Adr TEnText::Add(uint8_t layer, Adr& startAdr, Adr& endAdr, bool draw) const {
  // Layout works on a copy, so a refused text leaves Glob.CurText untouched.
  ParText t = Glob.CurText;
  if (Blank(t.Text)) return 0;
  if (!LayOut(t, layer)) return 0;
  const Adr rec = NewRecord(TextRecSize, KindText, layer);
  if (rec == 0) {
    // Without a record to own it, the group made by the layout is freed here.
    if (t.AdrGroup != 0) FreeLoose(t.AdrGroup);
    Log("Err:Text out of memory");
    return 0;
  }
  // Must come before WriteParamText, which writes Glob.CurText rather than t.
  Glob.CurText = t;
  WriteParamText(rec);
  LinkRec(rec, startAdr, endAdr);
  if (draw) Redraw();
  return rec;
}

bool TEnText::EditTextParam(Adr adresa) const {
  if (adresa == 0) return false;
  Adr start = 0, end = 0;
  // The new layout is built as a separate record in a temporary list. The old group is freed only
  // after it succeeds, so a refusal leaves the record as it was.
  const Adr fresh = Add(RecLayer(adresa), start, end, true);
  if (fresh == 0) return false;
  if (Adr old = TextOwnedGroup(adresa)) FreeLoose(old);
  // The body from TextBodyOffset on is copied, leaving the edited record's list links in place.
  ArenaWrite(adresa + TextBodyOffset, AdrPtr(fresh + TextBodyOffset), TextRecSize - TextBodyOffset);
  // After this the fresh record no longer names the group that the edited record now holds.
  SetTextAdrGroup(fresh, 0);  // the group now belongs to the edited record
  FreeList(start, end);
  ClearSelected(adresa);
  if (Adr group = TextOwnedGroup(adresa)) ClearSelected(group);
  return true;
}

// The stored window is returned without stroking anything again.
void TEnText::Envelope(Adr adresa, Osy& min, Osy& max) const {
  if (adresa == 0) return;
  min = GetOsy(adresa + OffTextWinMin);
  max = GetOsy(adresa + OffTextWinMax);
}

void TEnText::ChangeLayer(Adr adresa, uint8_t layer) const {
  if (adresa == 0) return;
  SetRecLayer(adresa, layer);
  if (Adr group = TextOwnedGroup(adresa)) {
    SetRecLayer(group, layer);
    EnGroup.ChangeLayer(group, layer);
  }
  ClearSelected(adresa);
  Redraw();
}

bool TEnText::Transform(Adr adresa, bool raw, TTextTransform kind, const Osy& a, const Osy& b, Extended value) const {
  if (adresa == 0) return false;
  // Starting from Glob.CurText carries its MeziRadky into the result.
  ParText t = Glob.CurText;
  ReadParamText(adresa, t);
  // Rotation turns only the first six points; the window (the last two) is stroked again instead.
  // Move, scale and mirror carry all eight.
  Osy* points[] = {&t.Base, &t.Origin, &t.EnvP1, &t.EnvP2, &t.EnvP3, &t.EnvP4, &t.WinMin, &t.WinMax};
  const Adr group = TextOwnedGroup(adresa);
  const bool face = group != 0;
  bool restroke = false;
  switch (kind) {
    case ttMove:
      for (Osy* p : points) *p = Add2(*p, a);
      break;
    case ttRotate: {
      const Extended c = CosExt(value), s = SinExt(value);
      for (int i = 0; i < 6; ++i) *points[i] = RotateAbout(*points[i], a, c, s);
      t.Rotate = StepInto2Pi(t.Rotate + value);
      restroke = true;
      break;
    }
    case ttScale:
      // Zero, negative and NaN factors are refused. A positive factor keeps WinMin below WinMax,
      // so no new stroking is needed.
      if (!(value > 0)) return false;
      for (Osy* p : points) *p = Osy{a.x + (p->x - a.x) * value, a.y + (p->y - a.y) * value};
      t.Vyska *= value;
      break;
    default: {
      const Extended axis = DirAngle(a, b);
      for (Osy* p : points) {
        const Extended r = Dist2D(a, *p);
        // A point at the mirror's base point stays where it is.
        if (r == 0) continue;
        // Reflecting a direction about the axis: with the axis at 0, a point at 30° goes to −30°
        // at the same distance.
        const Extended phi = 2 * axis - DirAngle(a, *p);
        *p = Osy{a.x + r * CosExt(phi), a.y + r * SinExt(phi)};
      }
      // A mirror flips MirrorY and reflects the rotation. The loops bring the rotation back into
      // 0..2π.
      t.MirrorY = !t.MirrorY;
      t.Rotate = 2 * axis - t.Rotate;
      while (t.Rotate < 0) t.Rotate += 2 * Pi;
      while (t.Rotate > 2 * Pi) t.Rotate -= 2 * Pi;
      restroke = true;
      break;
    }
  }
  // Checked before the group is touched, so a refused transform changes neither the record nor its
  // outlines.
  if (!Finite(t)) return false;
  if (face) {
    bool ok = false;
    switch (kind) {
      case ttMove: ok = raw ? EnGroup.RawMove(group, a) : EnGroup.Move(group, a); break;
      case ttRotate: ok = raw ? EnGroup.RawRotate(group, a, value) : EnGroup.Rotate(group, a, value); break;
      case ttScale: ok = raw ? EnGroup.RawScale(group, a, value) : EnGroup.Scale(group, a, value); break;
      default: ok = raw ? EnGroup.RawMirror(group, a, b) : EnGroup.Mirror(group, a, b); break;
    }
    if (!ok) return false;
    // After a turn or mirror, a face text's window comes from its group. If that fails, the window
    // becomes a one-unit box at Base.
    if (restroke && !EnGroup.Envelope(group, t.WinMin, t.WinMax)) {
      t.WinMin = t.Base;
      t.WinMax = Osy{t.Base.x + 1, t.Base.y + 1};
    }
  } else if (restroke) {
    StrokeEnvelope(t);
  }
  Glob.CurText = t;
  WriteParamText(adresa);
  // Raw transforms leave the selected marks as they were.
  if (!raw) {
    ClearSelected(adresa);
    if (group != 0) ClearSelected(group);
  }
  return true;
}

bool TEnText::Move(Adr adresa, const Osy& rel) const { return Transform(adresa, false, ttMove, rel, rel, 0); }
bool TEnText::RawMove(Adr adresa, const Osy& rel) const { return Transform(adresa, true, ttMove, rel, rel, 0); }
bool TEnText::Rotate(Adr adresa, const Osy& rotBase, Extended angle) const {
  return Transform(adresa, false, ttRotate, rotBase, rotBase, angle);
}
bool TEnText::RawRotate(Adr adresa, const Osy& rotBase, Extended angle) const {
  return Transform(adresa, true, ttRotate, rotBase, rotBase, angle);
}
bool TEnText::Scale(Adr adresa, const Osy& scBase, Extended scale) const {
  return Transform(adresa, false, ttScale, scBase, scBase, scale);
}
bool TEnText::RawScale(Adr adresa, const Osy& scBase, Extended scale) const {
  return Transform(adresa, true, ttScale, scBase, scBase, scale);
}
bool TEnText::Mirror(Adr adresa, const Osy& p1, const Osy& p2) const {
  return Transform(adresa, false, ttMirror, p1, p2, 0);
}
bool TEnText::RawMirror(Adr adresa, const Osy& p1, const Osy& p2) const {
  return Transform(adresa, true, ttMirror, p1, p2, 0);
}

bool TEnText::NpropScale(Adr adresa, const Osy& scBase, const Osy& scale, Adr& adr) const {
  adr = 0;
  if (adresa == 0 || !(scale.x > 0) || !(scale.y > 0)) return false;
  ParText t = Glob.CurText;
  ReadParamText(adresa, t);
  const Extended v = t.Vyska, w = t.WidthFactor;
  const Extended up = t.Rotate + Pi / 2;
  t.Origin = Osy{scBase.x + (t.Origin.x - scBase.x) * scale.x, scBase.y + (t.Origin.y - scBase.y) * scale.y};
  // The height is Vyska times the stretched length of the text's up direction. The width factor is
  // the stretched baseline length over the new height. For example, with Rotate 0 and scale (2,
  // 3), the height becomes about 3 Vyska and the width factor 2w / 3.
  t.Vyska = v * std::hypot(scale.x * CosExt(up), scale.y * SinExt(up));
  t.WidthFactor = v * w * std::hypot(scale.x * CosExt(t.Rotate), scale.y * SinExt(t.Rotate)) / t.Vyska;
  if (!Finite(t)) return false;
  // EditTextParam lays out from Glob.CurText; the previous value is put back if it refuses.
  const ParText saved = Glob.CurText;
  Glob.CurText = t;
  const bool ok = EditTextParam(adresa);
  if (!ok) Glob.CurText = saved;
  if (ok) adr = adresa;
  return ok;
}

Adr TEnText::CopyIdent(Adr adresa, Adr& startAdr, Adr& endAdr) const {
  if (adresa == 0) return 0;
  const Adr copy = CloneRecord(adresa);
  if (copy == 0) return 0;
  // The clone is first cleared of the original's group, so freeing it on failure leaves that group
  // alone.
  SetTextAdrGroup(copy, 0);
  if (Adr group = TextOwnedGroup(adresa)) {
    Adr ownStart = 0, ownEnd = 0;
    const Adr own = EnGroup.CopyIdent(group, ownStart, ownEnd);
    if (own == 0) {
      FreeLoose(copy);
      return 0;
    }
    // The copied group becomes the clone's own.
    SetTextAdrGroup(copy, TakeOnly(ownStart, ownEnd));
  }
  ClearSelected(adresa);
  return LinkRec(copy, startAdr, endAdr);
}

Adr TEnText::Copy(Adr adresa, const Osy& rel, Adr& startAdr, Adr& endAdr) const {
  Adr start = 0, end = 0;
  // The copy is made and moved in a temporary list, so a failed move frees it without touching the
  // caller's list.
  const Adr copy = CopyIdent(adresa, start, end);
  if (copy == 0) return 0;
  SetRecSavedFlags(copy, 0);
  if (!Move(copy, rel)) {
    FreeList(start, end);
    return 0;
  }
  AppendList(startAdr, endAdr, start, end);
  Redraw();
  return copy;
}

void TEnText::Explode(Adr adresa, bool erase, Adr& startAdr, Adr& endAdr) const {
  if (adresa == 0) return;
  Adr start = 0, end = 0;
  if (Adr group = TextOwnedGroup(adresa)) {
    for (Adr rec = GroupStart(group); rec != 0; rec = RecNext(rec)) {
      // Only polylines are copied from the group; other kinds are skipped. A face text without a
      // group gives nothing.
      if (RecKind(rec) == KindPline) EnPline.CopyIdent(rec, start, end);
    }
  } else if (!IsFace(ReadTextRecord(adresa))) {
    TBuildSink build(RecLayer(adresa), start, end);
    StrokeText(ReadTextRecord(adresa), build);
    // The builder's point records, made for pen-down points without strokes, are removed so that
    // only polylines remain. The next address is read before a record is deleted.
    for (Adr rec = start; rec != 0;) {
      const Adr next = RecNext(rec);
      if (RecKind(rec) != KindPline) DeleteRec(rec, start, end);
      rec = next;
    }
  }
  AppendList(startAdr, endAdr, start, end);
  if (erase) DeleteFrom(adresa, MainVars.DataStart, MainVars.DataEnd);
}

Extended TEnText::Length(Adr adresa) const {
  Adr start = 0, end = 0;
  Explode(adresa, false, start, end);
  Extended length = 0;
  // Works on a temporary explosion, which is freed afterwards.
  for (Adr rec = start; rec != 0; rec = RecNext(rec)) length += EnPline.Length(rec);
  FreeList(start, end);
  return length;
}

bool TEnText::StartEndPt(Adr adresa, Osy& s, Osy& e) const {
  Adr start = 0, end = 0;
  Explode(adresa, false, start, end);
  const bool any = start != 0;
  if (any) {
    // The start is taken from the first polyline and the end from the last.
    s = EnPline.StartPt(start);
    e = EnPline.EndPt(end);
  }
  FreeList(start, end);
  return any;
}

// The text dialog's form model.
#include "commands/text_dialog.h"

#include <algorithm>
#include <cmath>

#include "commands/command_steps.h"
#include "commands/form_fields.h"
#include "model/geom/ext_trig.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/text_files.h"
#include "text/shp_interpreter.h"
#include "text/stroke_sinks.h"
#include "text/text_entity.h"

namespace {

constexpr int JustifyCodes = 9;

Extended RadToDeg(Extended radians) { return radians * 180 / Pi; }
Extended DegToRad(Extended degrees) { return degrees * Pi / 180; }

std::string Shown(Extended value) { return GeneralNumText(std::fabs(value) < Eps ? 0 : value); }
// Counts the polylines building a text would make: runs from a pen-down point with a stroke.
class TPlineCountSink : public TStrokeSink {
 public:
  void ShapeStart(const Osy& /*t*/) override { Begin(); }
  void PenDown(const Osy& /*t*/) override { Begin(); }
  void PenUp() override { End(); }
  void Jump(const Osy& /*t*/, bool penDown) override {
    End();
    if (penDown) Begin();
  }
  void SubShapeCall() override { End(); }
  void ShapeEnd() override { End(); }
  void Line(const Osy& from, const Osy& to, bool /*mark*/) override {
    if (Open && !SamePoint(from, to)) Strokes++;
  }
  Extended ChordTolerance() const override { return 1; }

  int Plines = 0;

 private:
  void Begin() {
    if (Open && Strokes > 0) End();
    Open = true;
    Strokes = 0;
  }
  void End() {
    if (Open && Strokes > 0) Plines++;
    Open = false;
  }
  bool Open = false;
  int Strokes = 0;
};

int StrokePlines(const ParText& font, const char* text) {
  ParText t = font;
  t.Text = Utf8ToCp1250(text);
  t.Vyska = 10;
  t.WidthFactor = 1;
  t.Zkos = 0;
  TPlineCountSink count;
  StrokeText(t, count);
  return count.Plines;
}

std::string PlainCzechLetters(std::string text) {
  static const std::string accented = Utf8ToCp1250("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚÝŽ");
  static const std::string plain = "acdeeinorstuuyzACDEEINORSTUYZ";
  for (char& c : text) {
    const size_t at = accented.find(c);
    if (at != std::string::npos) c = plain[at];
  }
  return text;
}

}  // namespace

bool FaceFamilyStorable(const std::string& family) {
  bool lossless = true;
  const std::string stored = Utf8ToCp1250(family, &lossless);
  return lossless && !stored.empty() && stored.size() <= MaxFaceFamilyBytes;
}

std::vector<TTextDgFont> TextDgFonts() {
  std::vector<TTextDgFont> fonts;
  for (const TFontSlot& slot : Glob.FontTable) {
    if (slot.Name.empty()) continue;
    const std::string name = Cp1250ToUtf8(slot.Name);
    const std::string shown = IsShpFontName(name) ? name.substr(0, name.size() - 4) : name;
    fonts.push_back({name, shown, true});
  }
  for (const std::string& family : MainVars.Ports.Fonts->Families()) {
    if (FaceFamilyStorable(family)) fonts.push_back({family, family, false});
  }
  std::stable_sort(fonts.begin(), fonts.end(), [](const TTextDgFont& a, const TTextDgFont& b) {
    return UpCaseText(a.Shown) < UpCaseText(b.Shown);
  });
  return fonts;
}

std::string StrokePreviewText(const ParText& text) {
  const std::string shown = text.Text.empty() ? std::string("Text") : text.Text;
  if (StrokePlines(text, "č") <= StrokePlines(text, "c")) return PlainCzechLetters(shown);
  return shown;
}

void PaintStrokePreview(const ParText& text, TCanvas& canvas, int width, int height) {
  constexpr uint32_t White = 0xFFFFFF, Red = 0x0000FF;
  canvas.BeginFrame();
  canvas.SetClip(0, 0, width, height);
  canvas.FillRect(0, 0, width, height, White);
  ParText t = text;
  t.Text = StrokePreviewText(text);
  t.Vyska = height / 2.0L;
  t.Origin = Osy{1, height / 4.0L};
  t.Justify = 0;
  t.Rotate = 0;
  t.MirrorY = false;
  LayOutStrokeText(t);
  canvas.SetPen(Red, 2, 1);
  PrevStroke(t, canvas, height);
  canvas.EndFrame();
}

TDialogForm TextDgForm(const ParText& t) {
  const bool face = !IsShpFontName(t.JmFontu);
  TDialogForm form{"TextDg", {}};
  auto add = [&](const std::string& control, const std::string& value) { form.Fields.push_back({control, value}); };
  add("EditText", Cp1250ToUtf8(t.Text));
  add("EditFont", Cp1250ToUtf8(t.JmFontu));
  add("EditHeight", Shown(t.Vyska));
  add("EditWidthFactor", Shown(t.WidthFactor));
  add("EditAngle", Shown(face ? t.Zkos : RadToDeg(t.Zkos)));
  add("EditRotate", Shown(RadToDeg(t.Rotate)));
  add("ChBoxMirror", FormFlag(t.MirrorY));
  add("EditBetweenRows", Shown(t.MeziRadky));
  add("EditInsertPointX", Shown(t.Origin.x));
  add("EditInsertPointY", Shown(t.Origin.y));
  for (int code = 0; code < JustifyCodes; ++code) {
    add("RBtnJustify" + std::to_string(code), FormFlag((t.Justify & JustifyCodeMask) == code));
  }
  add("ChBoxBold", FormFlag(face && (t.Justify & JustifyBold)));
  add("ChBoxItalic", FormFlag(face && (t.Justify & JustifyItalic)));
  return form;
}

void ApplyTextDg(const TDialogForm& form, ParText& t) {
  if (const std::string* text = FormValue(form, "EditText")) t.Text = Utf8ToCp1250(*text).substr(0, MaxTextLength);
  if (const std::string* font = FormValue(form, "EditFont")) {
    const std::string name = Utf8ToCp1250(*font).substr(0, MaxFontNameLength);
    if (!name.empty()) t.JmFontu = name;
  }
  const bool face = !IsShpFontName(t.JmFontu);
  Extended v = 0;
  if (TakeFormNumber(form, "EditHeight", v) && v > 0) t.Vyska = v;
  if (TakeFormNumber(form, "EditWidthFactor", v) && v > 0) t.WidthFactor = v;
  if (TakeFormNumber(form, "EditAngle", v)) {
    if (face) {
      t.Zkos = v;
    } else if (std::fabs(v) < MaxSlantDegrees) {
      t.Zkos = DegToRad(v);
    }
  }
  if (TakeFormNumber(form, "EditRotate", v)) t.Rotate = DegToRad(v);
  t.MirrorY = FormTrue(form, "ChBoxMirror");
  if (TakeFormNumber(form, "EditBetweenRows", v)) t.MeziRadky = v;
  if (TakeFormNumber(form, "EditInsertPointX", v)) t.Origin.x = v;
  if (TakeFormNumber(form, "EditInsertPointY", v)) t.Origin.y = v;
  uint8_t code = t.Justify & JustifyCodeMask;
  for (int c = 0; c < JustifyCodes; ++c) {
    if (FormTrue(form, "RBtnJustify" + std::to_string(c))) {
      code = uint8_t(c);
      break;
    }
  }
  uint8_t justify = code;
  if (face) {
    justify |= JustifyTrueType;
    if (FormTrue(form, "ChBoxBold")) justify |= JustifyBold;
    if (FormTrue(form, "ChBoxItalic")) justify |= JustifyItalic;
  }
  t.Justify = justify;
}

const std::vector<TControlMeaning>& TextDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"EditText", "\"Text\": the characters (\"? ruzny ?\" when several texts are edited)"},
      {"EditFont", "the font: a stroke font as \"KF01.SHP\" or a system face by its family"},
      {"EditHeight", "\"Výška verzálky\": the height of a capital, above 0"},
      {"EditWidthFactor", "\"Šířkový faktor\": the horizontal stretch, above 0"},
      {"EditAngle", "\"Zkosení\" (LabAngle): slant in degrees inside (-89, 89) for a stroke font; "
                    "\"Proložka % Vv\" (LabSpace): extra space in % of the \"E\" height for a face"},
      {"EditRotate", "\"Rotace\": the direction of the baseline in degrees"},
      {"ChBoxMirror", "\"Zrcadlení\": characters mirrored about the baseline"},
      {"EditBetweenRows", "\"Mezi řádky\": the line spacing TEXT moves down by"},
      {"EditInsertPointX", "\"Vkládací bod\" X (ignored when several texts are edited)"},
      {"EditInsertPointY", "\"Vkládací bod\" Y (ignored when several texts are edited)"},
      {"RBtnJustify0", "justification bottom left; RBtnJustify1..8 bottom centre, bottom right, middle left ... "
                       "top right: the first TRUE picks"},
      {"ChBoxBold", "\"Tučné\": bold (faces only)"},
      {"ChBoxItalic", "\"Kurzíva\": italic (faces only)"},
  };
  return meanings;
}

bool RunTextDialog() {
  Log("Sys:TextDg Open");
  TDialogForm form = TextDgForm(Glob.CurText);
  const bool ok = MainVars.Ports.Dialogs->ShowForm(form);
  if (ok) {
    Log("Usr:ok");
    ApplyTextDg(form, Glob.CurText);
  } else {
    Log("Usr:cancel");
  }
  Log("Sys:TextDg Close");
  return ok;
}

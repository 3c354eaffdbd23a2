// The text dialog's form model.
#include "commands/text_dialog.h"

#include <cmath>

#include "commands/command_steps.h"
#include "model/geom/ext_trig.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/text_files.h"
#include "text/text_entity.h"

namespace {

constexpr int JustifyCodes = 9;

Extended RadToDeg(Extended radians) { return radians * 180 / Pi; }
Extended DegToRad(Extended degrees) { return degrees * Pi / 180; }

std::string Shown(Extended value) { return GeneralNumText(std::fabs(value) < Eps ? 0 : value); }
std::string Flag(bool on) { return on ? "TRUE" : "FALSE"; }

const std::string* ValueOf(const TDialogForm& form, const std::string& control) {
  for (const TFormField& field : form.Fields) {
    if (field.Control == control) return &field.Value;
  }
  return nullptr;
}

bool FlagOf(const TDialogForm& form, const std::string& control) {
  const std::string* value = ValueOf(form, control);
  return value != nullptr && UpCaseText(*value) == "TRUE";
}

// The number of a field; false (value kept) when it is missing or does not read.
bool NumberOf(const TDialogForm& form, const std::string& control, Extended& value) {
  const std::string* text = ValueOf(form, control);
  Extended read = 0;
  if (text == nullptr || !ParseNumber(*text, read)) return false;
  value = read;
  return true;
}

}  // namespace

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
  add("ChBoxMirror", Flag(t.MirrorY));
  add("EditBetweenRows", Shown(t.MeziRadky));
  add("EditInsertPointX", Shown(t.Origin.x));
  add("EditInsertPointY", Shown(t.Origin.y));
  for (int code = 0; code < JustifyCodes; ++code) {
    add("RBtnJustify" + std::to_string(code), Flag((t.Justify & JustifyCodeMask) == code));
  }
  add("ChBoxBold", Flag(face && (t.Justify & JustifyBold)));
  add("ChBoxItalic", Flag(face && (t.Justify & JustifyItalic)));
  return form;
}

void ApplyTextDg(const TDialogForm& form, ParText& t) {
  if (const std::string* text = ValueOf(form, "EditText")) t.Text = Utf8ToCp1250(*text).substr(0, MaxTextLength);
  if (const std::string* font = ValueOf(form, "EditFont")) {
    const std::string name = Utf8ToCp1250(*font).substr(0, MaxFontNameLength);
    if (!name.empty()) t.JmFontu = name;
  }
  const bool face = !IsShpFontName(t.JmFontu);
  Extended v = 0;
  if (NumberOf(form, "EditHeight", v) && v > 0) t.Vyska = v;
  if (NumberOf(form, "EditWidthFactor", v) && v > 0) t.WidthFactor = v;
  if (NumberOf(form, "EditAngle", v)) {
    if (face) {
      t.Zkos = v;
    } else if (std::fabs(v) < MaxSlantDegrees) {
      t.Zkos = DegToRad(v);
    }
  }
  if (NumberOf(form, "EditRotate", v)) t.Rotate = DegToRad(v);
  t.MirrorY = FlagOf(form, "ChBoxMirror");
  if (NumberOf(form, "EditBetweenRows", v)) t.MeziRadky = v;
  if (NumberOf(form, "EditInsertPointX", v)) t.Origin.x = v;
  if (NumberOf(form, "EditInsertPointY", v)) t.Origin.y = v;
  uint8_t code = t.Justify & JustifyCodeMask;
  for (int c = 0; c < JustifyCodes; ++c) {
    if (FlagOf(form, "RBtnJustify" + std::to_string(c))) {
      code = uint8_t(c);
      break;
    }
  }
  uint8_t justify = code;
  if (face) {
    justify |= JustifyTrueType;
    if (FlagOf(form, "ChBoxBold")) justify |= JustifyBold;
    if (FlagOf(form, "ChBoxItalic")) justify |= JustifyItalic;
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

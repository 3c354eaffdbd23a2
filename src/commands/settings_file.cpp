// The settings section: one table of keys drives the writer and the reader, so that every key is
// written and read in the same form.
#include "commands/settings_file.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <variant>

#include "document/kdf_sections.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "text/font_table.h"
#include "text/text_entity.h"

namespace {

constexpr int RealDigits = 15;  // significant digits of a written number

// How a key's value is written and read.
enum class TForm {
  Int,        // decimal integer, the whole value
  WholeReal,  // as Int, and the value must also read as a number
  Byte,       // as Int, within [Lo, Hi]
  Real,       // SettingsRealText; read with ParseNumber
  Single,     // SettingsSingleText; read as Real, a finite single-precision value
  Num,        // as Real with at least one decimal ("5.0")
  Degrees,    // radians kept, degrees written as Real
  NumDegrees, // radians kept, degrees written as Num
  Bool,       // "TRUE" / "FALSE"; only "TRUE" in any case reads true
  Colour,     // decimal integer of 0x00BBGGRR
  Text,       // as it stands
  Font,       // a text style's font, Windows-1250 kept, cut to MaxFontNameLength
  NumField,   // a dialog field written as Real when it reads as a number; read: must be a number
  Digits,     // a format "0.000" kept, its count of zeros written; read as Real in [Lo, Hi], rounded
  Justify,    // a byte whose justification code (bits 0-3) is 0..8
  SideIn,     // the contour side includes the inside
  SideOut,    // the contour side includes the outside
  Layers      // the layer lines, at their place in the order
};

using TRef = std::variant<std::monostate, int*, uint8_t*, long double*, float*, bool*, TColor*, std::string*,
                          TContSide*>;

struct TSetupKey {
  std::string Key;
  TForm Form;
  TRef Ref;
  int Lo = INT_MIN;  // Int and Byte keys used as indexes or choices are taken only in range
  int Hi = INT_MAX;
  // Kept from Default.cfg and the dialog only: a drawing's value is not taken.
  bool WorkshopOnly = false;
};

// The keys in writing order, bound to g.
std::vector<TSetupKey> SetupKeys(TGlob& g) {
  TDialogFields& d = g.Dialogs;
  std::vector<TSetupKey> k;
  auto add = [&](const std::string& key, TForm form, TRef ref, int lo = INT_MIN, int hi = INT_MAX) {
    k.push_back(TSetupKey{key, form, ref, lo, hi, false});
  };
  add("ProgramFont", TForm::Text, &g.ProgramFont);
  add("ProgramFontSize", TForm::Int, &g.ProgramFontSize);
  add("JobType", TForm::Byte, &g.JobType);
  add("StockShape", TForm::Byte, &g.StockShape);
  add("StockOrigin", TForm::Byte, &g.StockOrigin);
  add("StockSizeX", TForm::Real, &g.StockSize.x);
  add("StockSizeY", TForm::Real, &g.StockSize.y);
  add("StockSizeZ", TForm::Real, &g.StockSize.z);
  add("StockMaterial", TForm::Int, &g.MID);
  add("ToolLocation", TForm::Int, &g.ToolLoc, 0, 2);
  add("SinumStopMode", TForm::Int, &g.SinumStopMode);
  add("MinLimX", TForm::Real, &g.MinLim.x);
  add("MinLimY", TForm::Real, &g.MinLim.y);
  add("MaxLimX", TForm::Real, &g.MaxLim.x);
  add("MaxLimY", TForm::Real, &g.MaxLim.y);

  add("BackColor", TForm::Colour, &g.BackColor);
  add("OutLimColor", TForm::Colour, &g.OutLimColor);
  add("GridColor", TForm::Colour, &g.GridColor);
  add("CrossHairColor", TForm::Colour, &g.CrossHairColor);
  add("SelObjColor", TForm::Colour, &g.SelObjColor);
  add("PrevObjColor", TForm::Colour, &g.PrevObjColor);
  add("OsnapColor", TForm::Colour, &g.OSnapColor);
  add("PrevSelContColor", TForm::Colour, &g.PrevSelContColor);
  add("PrevSelSurfColor", TForm::Colour, &g.PrevSelSurfColor);
  add("SelObjOpac", TForm::Single, &g.SelObjOpac);
  add("PrevObjOpac", TForm::Single, &g.PrevObjOpac);
  add("RapidsOpac", TForm::Single, &g.RapidsOpac);
  add("CrosshairOpac", TForm::Single, &g.CrossHairOpac);
  add("RasterOpac", TForm::Single, &g.RasterOpac);
  add("OsnapOpac", TForm::Single, &g.OSnapOpac);
  add("ObjOpac", TForm::Single, &g.ObjOpac);
  add("PrevSelContOpac", TForm::Single, &g.PrevSelContOpac);
  add("PrevSelSurfOpac", TForm::Single, &g.PrevSelSurfOpac);
  add("SelObjWidth", TForm::Int, &g.SelObjWidth);
  add("PrevObjWidth", TForm::Int, &g.PrevObjWidth);
  add("RapidsWidth", TForm::Int, &g.RapidsWidth);
  add("ObjWidth", TForm::Int, &g.ObjWidth);
  add("OsnapWidth", TForm::Int, &g.OsnapWidth);
  add("CrossHairWidth", TForm::Int, &g.CrossHairWidth);
  add("RasterWidth", TForm::Int, &g.RasterWidth);
  add("PrevSelContWidth", TForm::Int, &g.PrevSelContWidth);

  add("GridStartX", TForm::Real, &g.GridStart.x);
  add("GridStartY", TForm::Real, &g.GridStart.y);
  add("GridDistX", TForm::Real, &g.GridDist.x);
  add("GridDistY", TForm::Real, &g.GridDist.y);
  add("GridType", TForm::Int, &g.GridType, 0, 2);
  add("SnapStartX", TForm::Real, &g.SnapStart.x);
  add("SnapStartY", TForm::Real, &g.SnapStart.y);
  add("SnapDistX", TForm::Real, &g.SnapDist.x);
  add("SnapDistY", TForm::Real, &g.SnapDist.y);
  add("ASnapDist", TForm::Real, &g.ASnapDist);
  add("SnapRatio", TForm::Real, &g.SnapRatio);
  add("SelectSize", TForm::Byte, &g.SelectSize);
  add("OsnapSize", TForm::Byte, &g.OsnapSize);
  add("OsnapSymbSize", TForm::Byte, &g.OsnapSymbSize);
  add("ZoomInRatio", TForm::Real, &g.ZoomInRatio);
  add("PanRatio", TForm::Real, &g.PanRatio);
  add("WheelRatio", TForm::Real, &g.WheelRatio);
  add("CheckBoxWheel", TForm::Bool, &g.WheelCheck);
  add("ZoomCenter", TForm::Bool, &g.ZoomCenter);
  add("CheckUpdates", TForm::Bool, &g.CheckUpdates);
  k.back().WorkshopOnly = true;
  add("CursorType", TForm::Byte, &g.CursorType, 0, 2);

  add("DecNum", TForm::Digits, &g.DecNum, 1, 6);
  add("JoinTol", TForm::Real, &g.JoinTol);
  add("OSExplode", TForm::Real, &g.OSExplode);
  add("InputFiltr", TForm::Real, &g.InputFiltr);
  add("MinOffsArc", TForm::Degrees, &g.MinOffsArc);
  add("DimGroup", TForm::Bool, &g.DimGroup);
  add("DimLayerKot", TForm::Bool, &g.DimLayerKot);
  add("DimDecNum", TForm::Digits, &g.DimDecForm, 1, 4);
  add("DimArrowLen", TForm::Real, &g.DimArrowLen);
  add("HatchGroup", TForm::Bool, &g.HatchGroup);
  add("HatchLayerKot", TForm::Bool, &g.HatchLayerKot);
  add("RotateLeave", TForm::Bool, &d.RotateLeave);
  add("MirrorLeave", TForm::Bool, &d.MirrorLeave);
  add("OffsetLeave", TForm::Bool, &d.OffsetLeave);
  add("ContGroup", TForm::Bool, &g.ContGroup);
  add("ManipShowObj", TForm::Bool, &g.ManipShowObj);
  add("ViewPanelOps", TForm::Byte, &g.ViewPanelOps, 0, 2);
  add("ViewPanelLays", TForm::Byte, &g.ViewPanelLays, 0, 2);
  add("ViewPanelIcons", TForm::Byte, &g.ViewPanelIcons, 0, 2);
  add("ViewPanelMenu", TForm::Byte, &g.ViewPanelMenu, 0, 2);
  add("AutoLayerNum", TForm::Bool, &g.AutoLayNum);
  add("AutoRegen", TForm::Bool, &g.AutoRegen);
  add("AutoLayerRecalc", TForm::Bool, &g.AutoLayRecalc);
  add("CopyCamOps", TForm::Bool, &g.CopyCamOps);
  add("AutoApplyToolOpen", TForm::Bool, &g.AutoApplyToolOpen);
  add("ShowNewFileDg", TForm::Bool, &g.ShowNewFileDg);
  add("SaveBakFiles", TForm::Bool, &g.SaveBakFiles);
  add("BakFilesDir", TForm::Text, &g.BakFilesDir);
  k.back().WorkshopOnly = true;
  add("GCodeEdit", TForm::Text, &g.GCodeEd);
  k.back().WorkshopOnly = true;
  add("ReadKdfCfg", TForm::Bool, &g.ReadKdfCfg);
  add("DefmatToNewTool", TForm::Bool, &g.DefMatToNewTool);
  add("AutoSave", TForm::WholeReal, &g.AutoSave);
  add("MaxUndo", TForm::WholeReal, &g.MaxUndo);
  add("MaxFileHist", TForm::WholeReal, &g.MaxFileHist);
  add("MaxShowLogCount", TForm::WholeReal, &g.MaxShowLogCount);
  add("TextEnv", TForm::Bool, &g.TextEnv);

  add("", TForm::Layers, std::monostate{});
  add("LayerDraw", TForm::Byte, &g.LayerDraw, 1, LayerCount);
  for (int n = 1; n <= DirectCount; ++n) {
    add("Direct" + std::to_string(n) + "Show", TForm::Bool, &g.Direct[n].Show);
    add("Direct" + std::to_string(n) + "Color", TForm::Colour, &g.Direct[n].Color);
  }
  add("Arrow", TForm::Bool, &g.Arrow);
  add("SortPrejezdy", TForm::Bool, &g.Sort.Prejezdy);
  add("SortCisla", TForm::Bool, &g.Sort.Cisla);
  add("SortPointColor", TForm::Colour, &g.Sort.PointColor);
  add("SortPlineColor", TForm::Colour, &g.Sort.PlineColor);
  add("SortTextColor", TForm::Colour, &g.Sort.TextColor);
  add("SortGroupColor", TForm::Colour, &g.Sort.GroupColor);

  add("HpImpX", TForm::Text, &d.HpImpX);
  add("HpImpY", TForm::Text, &d.HpImpY);
  add("HpExpX", TForm::Text, &d.HpExpX);
  add("HpExpY", TForm::Text, &d.HpExpY);
  add("ExportPost", TForm::Text, &d.ExportPost);
  k.back().WorkshopOnly = true;  // the machine belongs to the workshop, not to the drawing
  add("EpsImpErr", TForm::Real, &g.ErrorConv);
  add("ShowContours", TForm::Bool, &g.OpShowContours);
  add("ShowPockets", TForm::Bool, &g.OpShowPockets);
  add("ShowSurfaces", TForm::Bool, &g.OpShowSurfaces);

  // Each row of the text-style table names the style's key, then the dimension style's.
  ParText& t = g.TextStyle;
  ParText& dt = g.DimTextStyle;
  add("Font", TForm::Font, &t.JmFontu);
  add("DimFont", TForm::Font, &dt.JmFontu);
  add("Heigth", TForm::Num, &t.Vyska);
  add("DimHeigth", TForm::Num, &dt.Vyska);
  add("WidthFactor", TForm::Num, &t.WidthFactor);
  add("DimWidthFactor", TForm::Num, &dt.WidthFactor);
  add("Rotate", TForm::NumDegrees, &t.Rotate);
  add("DimRotate", TForm::NumDegrees, &dt.Rotate);
  add("Angle", TForm::NumDegrees, &t.Zkos);
  add("DimAngle", TForm::NumDegrees, &dt.Zkos);
  add("MirrorY", TForm::Bool, &t.MirrorY);
  add("DimMirrorY", TForm::Bool, &dt.MirrorY);
  add("Justify", TForm::Justify, &t.Justify);
  add("DimJustify", TForm::Justify, &dt.Justify);

  add("ContInside", TForm::SideIn, &d.ContSide);
  add("ContOutside", TForm::SideOut, &d.ContSide);
  add("ContSousl", TForm::Bool, &d.ContSousl);
  add("ContAdd", TForm::NumField, &d.ContAdd);
  add("ContDepth", TForm::NumField, &d.ContDepth);
  add("SmallTool", TForm::Byte, &g.SmallTool);
  add("MeaAllErr", TForm::NumField, &d.MeaAllErr);
  add("MeaThinErr", TForm::NumField, &d.MeaThinErr);
  add("MeaHatAngle", TForm::NumField, &d.MeaHatAngle);
  add("MeaHatOver", TForm::NumField, &d.MeaHatOver);
  add("MeaHatAdd", TForm::NumField, &d.MeaHatAdd);
  add("MeaFinSousl", TForm::Bool, &d.MeaFinSousl);
  add("SmallHatAngle", TForm::NumField, &d.SmallHatAngle);
  add("SmallHatOver", TForm::NumField, &d.SmallHatOver);
  add("SmallHatAdd", TForm::NumField, &d.SmallHatAdd);
  return k;
}

long double RadToDeg(long double radians) { return radians * 180 / Pi; }
long double DegToRad(long double degrees) { return degrees * Pi / 180; }

std::string Flag(bool on) { return on ? "TRUE" : "FALSE"; }

// The count of characters after the "." of a number format ("0.000" gives 3).
int FormatDigits(const std::string& format) {
  const size_t dot = format.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(format.size() - dot - 1);
}

std::string NumForm(long double value) {
  std::string text = SettingsRealText(value);
  if (std::isfinite(value) && text.find('.') == std::string::npos) text += ".0";
  return text;
}

// A number field's text as the file keeps numbers ("0,03" as "0.03"); text that is no number as it
// stands.
std::string NumFieldText(const std::string& field) {
  long double value = 0;
  return ParseNumber(field, value) ? SettingsRealText(value) : field;
}

bool SideHasInside(TContSide side) { return side != TContSide::Outside; }
bool SideHasOutside(TContSide side) { return side != TContSide::Inside; }

std::string ValueText(const TSetupKey& key) {
  switch (key.Form) {
    case TForm::Int:
    case TForm::WholeReal:
      return std::to_string(*std::get<int*>(key.Ref));
    case TForm::Byte:
    case TForm::Justify:
      return std::to_string(*std::get<uint8_t*>(key.Ref));
    case TForm::Real:
      return SettingsRealText(*std::get<long double*>(key.Ref));
    case TForm::Single:
      return SettingsSingleText(*std::get<float*>(key.Ref));
    case TForm::Num:
      return NumForm(*std::get<long double*>(key.Ref));
    case TForm::Degrees:
      return SettingsRealText(RadToDeg(*std::get<long double*>(key.Ref)));
    case TForm::NumDegrees:
      return NumForm(RadToDeg(*std::get<long double*>(key.Ref)));
    case TForm::Bool:
      return Flag(*std::get<bool*>(key.Ref));
    case TForm::Colour:
      return std::to_string(*std::get<TColor*>(key.Ref));
    case TForm::Text:
      return *std::get<std::string*>(key.Ref);
    case TForm::NumField:
      return NumFieldText(*std::get<std::string*>(key.Ref));
    case TForm::Font:
      return Cp1250ToUtf8(*std::get<std::string*>(key.Ref));
    case TForm::Digits:
      return std::to_string(FormatDigits(*std::get<std::string*>(key.Ref)));
    case TForm::SideIn:
      return Flag(SideHasInside(*std::get<TContSide*>(key.Ref)));
    case TForm::SideOut:
      return Flag(SideHasOutside(*std::get<TContSide*>(key.Ref)));
    case TForm::Layers:
      break;
  }
  return "";
}

void AppendLayerLines(const TGlob& g, bool pack, std::vector<std::string>& lines) {
  for (int n = 1; n <= LayerCount; ++n) {
    const TLayer& layer = g.TabLayer[n];
    const std::string key = "  Layer" + std::to_string(n);
    if (pack) {
      lines.push_back(key + "=" + layer.Name + "," + (layer.Show ? "1" : "0") + "," + std::to_string(layer.Color) +
                      "," + (layer.Apply ? "1" : "0"));
    } else {
      lines.push_back(key + "Name=" + layer.Name);
      lines.push_back(key + "Show=" + Flag(layer.Show));
      lines.push_back(key + "Color=" + std::to_string(layer.Color));
      lines.push_back(key + "Apply=" + Flag(layer.Apply));
    }
  }
}

// ---- reading ----

template <typename T>
bool WholeNumber(std::string_view text, T& value) {
  T read{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = read;
  return true;
}

bool ReadInt(std::string_view text, int& value) { return WholeNumber(text, value); }

bool ReadReal(std::string_view text, long double& value) {
  return ParseNumber(std::string(text), value);
}

bool ReadColour(std::string_view text, TColor& value) {
  long long read = 0;
  if (!WholeNumber(text, read) || read < INT32_MIN || read > UINT32_MAX) return false;
  value = static_cast<TColor>(read);
  return true;
}

bool IsTrue(std::string_view text) { return UpCaseText(std::string(text)) == "TRUE"; }

// What a read gathers besides the keys' own settings.
struct TReadState {
  bool Packed = false;
  bool Inside = true;
  bool Outside = true;
};

// Stores one key's value; false (nothing changed) when it does not read in the key's form.
bool StoreValue(const TSetupKey& key, std::string_view value, TReadState& state) {
  long double real = 0;
  int whole = 0;
  switch (key.Form) {
    case TForm::Int:
      if (!ReadInt(value, whole) || whole < key.Lo || whole > key.Hi) return false;
      *std::get<int*>(key.Ref) = whole;
      return true;
    case TForm::WholeReal:
      if (!ReadInt(value, whole) || !ReadReal(value, real)) return false;
      *std::get<int*>(key.Ref) = whole;
      return true;
    case TForm::Byte:
      if (!ReadInt(value, whole) || whole < std::max(key.Lo, 0) || whole > std::min(key.Hi, 255)) return false;
      *std::get<uint8_t*>(key.Ref) = static_cast<uint8_t>(whole);
      return true;
    case TForm::Justify:
      if (!ReadInt(value, whole) || whole < 0 || whole > 255 || (whole & JustifyCodeMask) > 8) return false;
      *std::get<uint8_t*>(key.Ref) = static_cast<uint8_t>(whole);
      return true;
    case TForm::Real:
    case TForm::Num:
      if (!ReadReal(value, real)) return false;
      *std::get<long double*>(key.Ref) = real;
      return true;
    case TForm::Degrees:
    case TForm::NumDegrees:
      if (!ReadReal(value, real) || !std::isfinite(DegToRad(real))) return false;
      *std::get<long double*>(key.Ref) = DegToRad(real);
      return true;
    case TForm::Single:
      if (!ReadReal(value, real) || !std::isfinite(static_cast<float>(real))) return false;
      *std::get<float*>(key.Ref) = static_cast<float>(real);
      return true;
    case TForm::Bool:
      *std::get<bool*>(key.Ref) = IsTrue(value);
      return true;
    case TForm::Colour:
      return ReadColour(value, *std::get<TColor*>(key.Ref));
    case TForm::Text:
      *std::get<std::string*>(key.Ref) = std::string(value);
      return true;
    case TForm::Font:
      *std::get<std::string*>(key.Ref) = Utf8ToCp1250(value).substr(0, MaxFontNameLength);
      return true;
    case TForm::NumField:
      if (!ReadReal(value, real)) return false;
      *std::get<std::string*>(key.Ref) = SettingsRealText(real);
      return true;
    case TForm::Digits: {
      if (!ReadReal(value, real)) return false;
      const long double held = std::min<long double>(std::max<long double>(real, key.Lo), key.Hi);
      *std::get<std::string*>(key.Ref) = "0." + std::string(static_cast<size_t>(std::lround(held)), '0');
      return true;
    }
    case TForm::SideIn:
      state.Inside = IsTrue(value);
      return true;
    case TForm::SideOut:
      state.Outside = IsTrue(value);
      return true;
    case TForm::Layers:
      break;
  }
  return false;
}

// "LAYER" n followed by suffix, n = 1..68 written without leading zeros; 0 when the key is not one.
int LayerNumber(std::string_view key, std::string_view suffix) {
  constexpr std::string_view prefix = "LAYER";
  if (key.size() <= prefix.size() + suffix.size() || key.substr(0, prefix.size()) != prefix ||
      key.substr(key.size() - suffix.size()) != suffix) {
    return 0;
  }
  const std::string_view digits = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
  int n = 0;
  if (digits.front() == '0' || !WholeNumber(digits, n) || n < 1 || n > LayerCount) return 0;
  return n;
}

// "Name,1,8421504,0": the name skipped, shown, colour and, when present, Apply.
void ReadPackedLayer(TLayer& layer, std::string_view value) {
  const size_t comma = value.find(',');
  if (comma == std::string_view::npos) return;
  std::string_view rest = value.substr(comma + 1);
  layer.Show = !rest.empty() && rest.front() == '1';
  rest.remove_prefix(std::min<size_t>(2, rest.size()));
  const size_t next = rest.find(',');
  ReadColour(rest.substr(0, next), layer.Color);
  if (next != std::string_view::npos && next + 1 < rest.size()) layer.Apply = rest[next + 1] == '1';
}

bool ReadLayerKey(TGlob& g, const std::string& key, std::string_view value, bool packed) {
  if (packed) {
    const int n = LayerNumber(key, "");
    if (n != 0) ReadPackedLayer(g.TabLayer[n], value);
    return n != 0;
  }
  if (const int n = LayerNumber(key, "SHOW")) {
    g.TabLayer[n].Show = IsTrue(value);
  } else if (const int n = LayerNumber(key, "COLOR")) {
    ReadColour(value, g.TabLayer[n].Color);
  } else if (const int n = LayerNumber(key, "APPLY")) {
    g.TabLayer[n].Apply = IsTrue(value);
  } else {
    return false;
  }
  return true;
}

// A line's key and value: at the first "=", the key upper-cased without leading blanks; a line
// without "=" is a bare word, trimmed, as it stands.
void SplitLine(std::string_view line, std::string& key, std::string_view& value) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    key = std::string(TrimRightBlanks(TrimLeftBlanks(line)));
    value = {};
    return;
  }
  key = UpCaseText(std::string(TrimLeftBlanks(line.substr(0, eq))));
  value = line.substr(eq + 1);
}

// An unavailable font becomes the built-in one; the kind bit of Justify follows the font.
void HoldStyleFont(ParText& style) {
  if (!FontAvailable(style.JmFontu)) {
    Log("Err:Missing font " + Cp1250ToUtf8(style.JmFontu) + ", using " + BuiltInFontName);
    style.JmFontu = BuiltInFontName;
  }
  style.Justify = JustifyForFont(style.JmFontu, style.Justify);
}

void SetSideFromFlags(TContSide& side, const TReadState& state) {
  if (state.Inside && state.Outside) {
    side = TContSide::Both;
  } else if (state.Inside) {
    side = TContSide::Inside;
  } else if (state.Outside) {
    side = TContSide::Outside;
  }
}

void ReadSectionLines(std::string_view rest, TSettingsSource source) {
  std::vector<TSetupKey> keys = SetupKeys(Glob);
  TReadState state;
  std::string_view line;
  std::string key;
  std::string_view value;
  bool inSection = false;
  std::string clean;
  while (NextKdfLine(rest, line)) {
    // A CR that does not end the line is dropped.
    clean.assign(line);
    std::erase(clean, '\r');
    SplitLine(clean, key, value);
    if (!inSection) {
      inSection = key == "SETUP";
      continue;
    }
    if (key == "PACKED") {
      state.Packed = true;
      continue;
    }
    if (key == "ENDSETUP") break;
    if (ReadLayerKey(Glob, key, value, state.Packed)) continue;
    for (const TSetupKey& k : keys) {
      if (k.Form == TForm::Layers || UpCaseText(k.Key) != key) continue;
      if (!(k.WorkshopOnly && source == TSettingsSource::Drawing)) StoreValue(k, value, state);
      break;
    }
  }
  SetSideFromFlags(Glob.Dialogs.ContSide, state);
  HoldStyleFont(Glob.TextStyle);
  HoldStyleFont(Glob.DimTextStyle);
  ClampSettings(Glob);
}

void ShowWriteFailure(const std::string& what, const std::string& error) {
  Log("Err:Save " + what + " FAILED (" + error + ")");
  MainVars.Ports.Dialogs->Message("Soubor se nepodarilo zapsat");
}

bool WriteLinesAtomic(const std::string& path, const std::vector<std::string>& lines, TFileFault fault,
                      const std::string& what) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Utf8ToCp1250(line) + "\r\n";
  TAtomicWrite how;
  how.Fault = fault;
  std::string error;
  if (WriteFileAtomic(path, bytes, how, &error) == TWriteResult::Ok) return true;
  ShowWriteFailure(what, path + ": " + error);
  return false;
}

void WriteSetupHook(bool pack, std::vector<std::string>& lines) {
  const std::vector<std::string> section = SetupSectionLines(pack);
  lines.insert(lines.end(), section.begin(), section.end());
}

void ReadSetupHook(std::string_view file) {
  ReadSetupText(Cp1250ToUtf8(file), TSettingsSource::Drawing, "KDF");
  MainVars.Ports.Ui->RefreshLayerPanel();
}

}  // namespace

std::string SettingsRealText(long double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  if (value == 0) return "0";
  char sci[64];
  char* end = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, RealDigits - 1).ptr;
  char* e = std::find(sci, end, 'e');
  int exp10 = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exp10);
  std::string digits;
  for (char* c = sci; c != e; ++c) {
    if (*c >= '0' && *c <= '9') digits += *c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string text = value < 0 ? "-" : "";
  if (exp10 < 0) {
    text += "0." + std::string(static_cast<size_t>(-exp10 - 1), '0') + digits;
  } else if (static_cast<size_t>(exp10) + 1 >= digits.size()) {
    text += digits + std::string(static_cast<size_t>(exp10) + 1 - digits.size(), '0');
  } else {
    text += digits.substr(0, static_cast<size_t>(exp10) + 1) + "." + digits.substr(static_cast<size_t>(exp10) + 1);
  }
  return text;
}

std::string SettingsSingleText(float value) {
  if (!std::isfinite(value)) return SettingsRealText(value);
  char text[128];
  return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
}

std::vector<std::string> SetupSectionLines(bool pack) {
  std::vector<std::string> lines{"SETUP"};
  if (pack) lines.push_back("  PACKED");
  for (const TSetupKey& key : SetupKeys(Glob)) {
    if (key.Form == TForm::Layers) {
      AppendLayerLines(Glob, pack, lines);
    } else {
      lines.push_back("  " + key.Key + "=" + ValueText(key));
    }
  }
  lines.push_back("ENDSETUP");
  return lines;
}

bool GlobalCfgToFile(const std::string& path, bool pack) {
  std::vector<std::string> lines;
  std::string error;
  if (FileExists(path) && !ReadTextLines(path, lines, size_t(1) << 26, &error)) {
    ShowWriteFailure("CFG", path + ": " + error);
    return false;
  }
  const std::vector<std::string> section = SetupSectionLines(pack);
  lines.insert(lines.end(), section.begin(), section.end());
  return WriteLinesAtomic(path, lines, TFileFault::None, "CFG");
}

void ReadSetupText(std::string_view text, TSettingsSource source, const std::string& name) {
  Glob.Dialogs.ContSousl = false;
  Log("Sys:Load CFG (" + name + ")");
  ReadSectionLines(text, source);
}

void FileToGlobalCfg(const std::string& path) {
  Glob.Dialogs.ContSousl = false;
  std::vector<std::string> lines;
  if (!ReadTextLines(path, lines, size_t(1) << 26)) {
    Log("Err:FAILED Load CFG, file not found (" + path + ")");
    return;
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  ReadSetupText(text, TSettingsSource::ProgramFile, path);
}

std::string DefaultCfgPath() {
  return ProgramFilePath(Glob.ProgramDir, DefaultCfgName);
}

bool SaveDefaultCfg(TFileFault fault) {
  std::vector<std::string> lines{DefaultCfgVersionLine};
  const std::vector<std::string> section = SetupSectionLines(true);
  lines.insert(lines.end(), section.begin(), section.end());
  return WriteLinesAtomic(DefaultCfgPath(), lines, fault, "CFG");
}

bool SaveStyle(TFileFault fault) {
  return WriteLinesAtomic(ProgramFilePath(Glob.ProgramDir, "Style"), {Glob.GuiStyle}, fault, "Style");
}

void ApplyFont(const std::string& face, int height) {
  Log("Sys:Font:" + face + " Size:" + std::to_string(height));
  Glob.ProgramFont = face;
  Glob.ProgramFontSize = height;
  MainVars.Ports.Ui->ApplyFont();
}

void RegisterSetupSection() {
  RegisterKdfSection(TKdfSection::Setup, WriteSetupHook, ReadSetupHook);
}

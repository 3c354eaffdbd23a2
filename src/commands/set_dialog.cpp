// The settings dialog's form model: the settings into its fields and back, its buttons and SET.
#include "commands/set_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "commands/command_procs.h"
#include "commands/comset_file.h"
#include "commands/form_fields.h"
#include "commands/settings_file.h"
#include "model/editor/undo.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {

// A stored opacity of 0.7 is shown as track-bar position 7 (Opacity) and read back as 7 / 10
// (TakeOpacity).
constexpr int OpacitySteps = 10;  // track-bar positions per unit of opacity
constexpr int GridColumns = 4;    // "Název v menu", "Zkrácený", "Zkratka", "Opakovat"
// Every radio group written by AddChoice and read by TakeChoice has buttons with the suffixes 0, 1
// and 2.
constexpr int ChoiceCount = 3;    // grid types, panel modes and tool locations

// These conversions are used only for EditOffsetAngle, whose setting is held in radians but shown
// in degrees.
long double RadToDeg(long double radians) { return radians * 180 / Pi; }
long double DegToRad(long double degrees) { return degrees * Pi / 180; }

// Column 0..3 becomes a letter and the row a decimal number: column 2, row 15 gives "CellC15".
// FillCommands and CommandGridToTable both build their names here, so the two always agree.
std::string CellName(int column, int row) {
  return "Cell" + std::string(1, static_cast<char>('A' + column)) + std::to_string(row);
}

// A whole-number field: rounded, or truncated; false when it does not read or lies outside [lo, hi].
bool WholeOf(const TDialogForm& form, const std::string& control, long double lo, long double hi, long& value,
             bool truncate = false) {
  long double read = 0;
  if (!TakeFormNumber(form, control, read)) return false;
  // For example, 2.6 becomes 3 when rounded and 2 when truncated; -2.6 becomes -3 or -2.
  read = truncate ? std::trunc(read) : std::round(read);
  // The test is negated so that a NaN, which fails both comparisons, is also refused. With [0,
  // 255], 255.4 passes as 255, while 255.6 fails as 256.
  if (!(read >= lo && read <= hi)) return false;
  value = static_cast<long>(read);
  return true;
}

template <typename T>
void TakeWhole(const TDialogForm& form, const std::string& control, T& setting, long double lo, long double hi,
               bool truncate = false) {
  long value = 0;
  // When the read fails the setting keeps its old value, so a missing or unreadable field never
  // changes a setting.
  if (WholeOf(form, control, lo, hi, value, truncate)) setting = static_cast<T>(value);
}

void TakeInt(const TDialogForm& form, const std::string& control, int& setting, bool truncate = false) {
  // The INT32 bounds keep any accepted value within a 32-bit int. The truncate flag is passed on
  // for the two System fields that use it.
  TakeWhole(form, control, setting, INT32_MIN, INT32_MAX, truncate);
}
void TakeByte(const TDialogForm& form, const std::string& control, uint8_t& setting) {
  // Values 0..255 fit in uint8_t; 256 or -1 leave the setting unchanged.
  TakeWhole(form, control, setting, 0, 255);
}
void TakeColour(const TDialogForm& form, const std::string& control, TColor& setting) {
  // FillView writes a colour with std::to_string, so the field must hold a whole decimal number
  // from 0 to 0xFFFFFFFF (4294967295).
  TakeWhole(form, control, setting, 0, 0xFFFFFFFFL);
}
void TakeReal(const TDialogForm& form, const std::string& control, long double& setting) {
  // No range is applied here; any limits come from ClampSettings, which EditToGlobal calls after
  // TakeFields.
  TakeFormNumber(form, control, setting);
}
void TakeOpacity(const TDialogForm& form, const std::string& control, float& setting) {
  long position = 0;
  // Position 7 gives 0.7f; 11 or -1 are refused and the opacity stays as it was.
  if (WholeOf(form, control, 0, OpacitySteps, position)) setting = static_cast<float>(position) / OpacitySteps;
}
// A number format "0." and n zeros from a field holding n, held to [lo, hi].
void TakeDigits(const TDialogForm& form, const std::string& control, std::string& format, int lo, int hi) {
  long double read = 0;
  if (!TakeFormNumber(form, control, read)) return;
  // The value is clamped before rounding, so out-of-range input is corrected rather than refused.
  // With [1, 4], 2.4 gives "0.00", 9 gives "0.0000" and -3 gives "0.0".
  const long digits = std::lround(std::min<long double>(std::max<long double>(read, lo), hi));
  format = "0." + std::string(static_cast<size_t>(digits), '0');
}
// A radio group prefix0..prefix2: the first button other than the current choice that holds TRUE
// (a script sets one button without clearing the one chosen before).
template <typename T>
void TakeChoice(const TDialogForm& form, const std::string& prefix, T& setting) {
  // Skipping the current choice matters: if a script sets button 2 while button 1 is still TRUE, a
  // plain first-TRUE scan would keep 1. Example: with setting 1 and buttons 0/1/2 =
  // FALSE/TRUE/TRUE, the result is 2; if only button 1 is TRUE, the setting stays 1.
  for (int choice = 0; choice < ChoiceCount; ++choice) {
    if (choice != static_cast<int>(setting) && FormTrue(form, prefix + std::to_string(choice))) {
      setting = static_cast<T>(choice);
      return;
    }
  }
}
// A pair of radio buttons for one switch, read the same way.
void TakePair(const TDialogForm& form, const std::string& on, const std::string& off, bool& setting) {
  // Only the button opposite the current value is checked. With setting true, a TRUE off button
  // flips it to false, while a TRUE on button changes nothing.
  if (FormTrue(form, setting ? off : on)) setting = !setting;
}

// Counts the characters after the first '.': "0.000" gives 3, and a format with no dot gives 0.
// TakeDigits builds the format back from such a count.
int FormatDigits(const std::string& format) {
  const size_t dot = format.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(format.size() - dot - 1);
}

// The fields of one page, added to form.
using TPageFill = void (*)(TDialogForm& form);

void Add(TDialogForm& form, const std::string& control, const std::string& value) {
  // Fields are appended in call order with no check for a duplicate control name.
  form.Fields.push_back({control, value});
}
void AddChoice(TDialogForm& form, const std::string& prefix, int chosen) {
  // Exactly one of the three buttons gets FormFlag(true), the one equal to chosen; a chosen value
  // outside 0..2 leaves all three false.
  for (int choice = 0; choice < ChoiceCount; ++choice) Add(form, prefix + std::to_string(choice), FormFlag(chosen == choice));
}
std::string Real(long double value) { return SettingsRealText(value); }
// The value is rounded to the nearest track-bar position: 0.34 shows as 3 and 0.36 as 4.
std::string Opacity(float value) { return std::to_string(std::lround(value * OpacitySteps)); }

// Each Fill function writes fields under the same control names that TakeFields reads. A name
// changed in one place but not the other quietly stops that setting from updating.
void FillDesktop(TDialogForm& f) {
  Add(f, "EditMinX", Real(Glob.MinLim.x));
  Add(f, "EditMinY", Real(Glob.MinLim.y));
  Add(f, "EditMaxX", Real(Glob.MaxLim.x));
  Add(f, "EditMaxY", Real(Glob.MaxLim.y));
}

void FillView(TDialogForm& f) {
  // Colours are written as plain decimal numbers, the form TakeColour reads back.
  Add(f, "EditColorInLim", std::to_string(Glob.BackColor));
  Add(f, "EditColorOutLim", std::to_string(Glob.OutLimColor));
  Add(f, "EditColorGrid", std::to_string(Glob.GridColor));
  Add(f, "EditColorCrossHair", std::to_string(Glob.CrossHairColor));
  Add(f, "EditSelObjColor", std::to_string(Glob.SelObjColor));
  Add(f, "EditPrevObjColor", std::to_string(Glob.PrevObjColor));
  Add(f, "EditOsnapColor", std::to_string(Glob.OSnapColor));
  Add(f, "EditPrevSelContColor", std::to_string(Glob.PrevSelContColor));
  Add(f, "EditPrevSelSurfColor", std::to_string(Glob.PrevSelSurfColor));
  Add(f, "EditSelObjOpac", Opacity(Glob.SelObjOpac));
  Add(f, "EditPrevObjOpac", Opacity(Glob.PrevObjOpac));
  Add(f, "EditRapidsOpac", Opacity(Glob.RapidsOpac));
  Add(f, "EditCrosshairOpac", Opacity(Glob.CrossHairOpac));
  Add(f, "EditRasterOpac", Opacity(Glob.RasterOpac));
  Add(f, "EditOsnapOpac", Opacity(Glob.OSnapOpac));
  Add(f, "EditObjOpac", Opacity(Glob.ObjOpac));
  Add(f, "EditPrevSelContOpac", Opacity(Glob.PrevSelContOpac));
  Add(f, "EditPrevSelSurfOpac", Opacity(Glob.PrevSelSurfOpac));
  Add(f, "EditSelObjWidth", std::to_string(Glob.SelObjWidth));
  Add(f, "EditPrevObjWidth", std::to_string(Glob.PrevObjWidth));
  Add(f, "EditRapidsWidth", std::to_string(Glob.RapidsWidth));
  Add(f, "EditObjWidth", std::to_string(Glob.ObjWidth));
  Add(f, "EditOsnapWidth", std::to_string(Glob.OsnapWidth));
  Add(f, "EditCrossHairWidth", std::to_string(Glob.CrossHairWidth));
  Add(f, "EditRasterWidth", std::to_string(Glob.RasterWidth));
  Add(f, "EditPrevSelContWidth", std::to_string(Glob.PrevSelContWidth));
  Add(f, "EditGuiStyle", Glob.GuiStyle);
}

void FillSnap(TDialogForm& f) {
  Add(f, "EditStartGridX", Real(Glob.GridStart.x));
  Add(f, "EditStartGridY", Real(Glob.GridStart.y));
  Add(f, "EditDistGridX", Real(Glob.GridDist.x));
  Add(f, "EditDistGridY", Real(Glob.GridDist.y));
  AddChoice(f, "RBtnGridType", Glob.GridType);
  Add(f, "EditStartSnapX", Real(Glob.SnapStart.x));
  Add(f, "EditStartSnapY", Real(Glob.SnapStart.y));
  Add(f, "EditDistSnapX", Real(Glob.SnapDist.x));
  Add(f, "EditDistSnapY", Real(Glob.SnapDist.y));
  Add(f, "EditSnapUpDnRatio", Real(Glob.SnapRatio));
  Add(f, "EditASnapDist", Real(Glob.ASnapDist));
  Add(f, "EditBoxSize", std::to_string(Glob.SelectSize));
  Add(f, "EditObjSnapBox", std::to_string(Glob.OsnapSize));
  Add(f, "EditOsnapSymbSize", std::to_string(Glob.OsnapSymbSize));
  // A CursorType beyond the three names is shown as the first name, so confirming the form then
  // sets it to 0.
  Add(f, "EditCursorType", CursorTypeNames()[Glob.CursorType < 3 ? Glob.CursorType : 0]);
}

void FillZoom(TDialogForm& f) {
  Add(f, "EditPanRatio", Real(Glob.PanRatio));
  Add(f, "EditZoomInOutRatio", Real(Glob.ZoomInRatio));
  Add(f, "EditWheelRatio", Real(Glob.WheelRatio));
  Add(f, "CheckBoxWheel", FormFlag(Glob.WheelCheck));
  Add(f, "ChBoxZoomCenter", FormFlag(Glob.ZoomCenter));
}

void FillBitMap(TDialogForm& f) {
  Add(f, "EditBitMapFile", Glob.BitmapFile);
  Add(f, "EditLength", Real(Glob.BitmapSize));
  Add(f, "ChBoxUseBitMap", FormFlag(Glob.BitmapUse));
}

// Each switch is written as two complementary buttons, which TakePair reads back.
void FillDim(TDialogForm& f) {
  Add(f, "RBtnDimLayKoty", FormFlag(Glob.DimLayerKot));
  Add(f, "RBtnDimLayActiv", FormFlag(!Glob.DimLayerKot));
  Add(f, "RBtnDimGroup", FormFlag(Glob.DimGroup));
  Add(f, "RBtnDimObject", FormFlag(!Glob.DimGroup));
  Add(f, "RBtnHatchLayKoty", FormFlag(Glob.HatchLayerKot));
  Add(f, "RBtnHatchLayActiv", FormFlag(!Glob.HatchLayerKot));
  Add(f, "RBtnHatchGroup", FormFlag(Glob.HatchGroup));
  Add(f, "RBtnHatchObject", FormFlag(!Glob.HatchGroup));
  // The field holds the number of decimals taken from the format string; for example, "0.00" shows
  // as 2.
  Add(f, "EditDecNum", std::to_string(FormatDigits(Glob.DimDecForm)));
  Add(f, "EditArrowLen", Real(Glob.DimArrowLen));
}

void FillCam(TDialogForm& f) {
  const TDialogFields& d = Glob.Dialogs;
  Add(f, "RBtnContGroup", FormFlag(Glob.ContGroup));
  Add(f, "RBtnContObject", FormFlag(!Glob.ContGroup));
  Add(f, "RBtnRotLeave", FormFlag(d.RotateLeave));
  Add(f, "RBtnRotDel", FormFlag(!d.RotateLeave));
  Add(f, "RBtnMirLeave", FormFlag(d.MirrorLeave));
  Add(f, "RBtnMirDel", FormFlag(!d.MirrorLeave));
  Add(f, "RBtnOffLeave", FormFlag(d.OffsetLeave));
  Add(f, "RBtnOffDel", FormFlag(!d.OffsetLeave));
  Add(f, "ChBoxManipShowObj", FormFlag(Glob.ManipShowObj));
  Add(f, "ChBoxAutoLayerNum", FormFlag(Glob.AutoLayNum));
  Add(f, "ChBoxAutoRegen", FormFlag(Glob.AutoRegen));
  Add(f, "ChBoxAutoLayerRecalc", FormFlag(Glob.AutoLayRecalc));
  Add(f, "ChBoxAutoApplyToolOpen", FormFlag(Glob.AutoApplyToolOpen));
  Add(f, "ChBoxCopyCamOps", FormFlag(Glob.CopyCamOps));
  Add(f, "EditGCodeEdit", Glob.GCodeEd);
}

void FillPrecision(TDialogForm& f) {
  Add(f, "EditDecimalNum", std::to_string(FormatDigits(Glob.DecNum)));
  Add(f, "EditJoinTolerance", Real(Glob.JoinTol));
  Add(f, "EditErrTextExplode1", Real(Glob.OSExplode));
  Add(f, "EditFilterFile", Real(Glob.InputFiltr));
  // The value is stored in radians and shown in degrees; TakeFields converts it back with
  // DegToRad.
  Add(f, "EditOffsetAngle", Real(RadToDeg(Glob.MinOffsArc)));
}

void FillSystem(TDialogForm& f) {
  Add(f, "EditAutoSaveTime", std::to_string(Glob.AutoSave));
  Add(f, "EditMaxUndo", std::to_string(Glob.MaxUndo));
  Add(f, "EditMaxFileHist", std::to_string(Glob.MaxFileHist));
  Add(f, "EditMaxShowLogCount", std::to_string(Glob.MaxShowLogCount));
  Add(f, "EditProgramFontSize", std::to_string(Glob.ProgramFontSize));
  Add(f, "EditProgramFont", Glob.ProgramFont);
  Add(f, "CheckBoxEnvText", FormFlag(Glob.TextEnv));
  Add(f, "ChBoxShowNewFileDg", FormFlag(Glob.ShowNewFileDg));
  Add(f, "ChBoxReadKdfCfg", FormFlag(Glob.ReadKdfCfg));
  Add(f, "ChBoxCheckUpdates", FormFlag(Glob.CheckUpdates));
  Add(f, "ChBoxSaveBakFiles", FormFlag(Glob.SaveBakFiles));
  Add(f, "EditBakFilesDir", Glob.BakFilesDir);
}

void FillPanels(TDialogForm& f) {
  AddChoice(f, "RBtnViewPanelOps", Glob.ViewPanelOps);
  AddChoice(f, "RBtnViewPanelLays", Glob.ViewPanelLays);
  AddChoice(f, "RBtnViewPanelIcons", Glob.ViewPanelIcons);
  AddChoice(f, "RBtnViewPanelMenu", Glob.ViewPanelMenu);
}

void FillLibrary(TDialogForm& f) {
  AddChoice(f, "RBtnToolLocation", Glob.ToolLoc);
  Add(f, "ChBoxDefmatToNewTool", FormFlag(Glob.DefMatToNewTool));
}

void FillCommands(TDialogForm& f) {
  // Rows start at 1 and match MainVars.Prikaz indexes 1..BuiltInComCount, so entry 0 is not shown.
  // Column 3 shows RBtnRep as "A" or "N".
  for (int row = 1; row <= BuiltInComCount; ++row) {
    const TPrikaz& p = MainVars.Prikaz[row];
    Add(f, CellName(0, row), p.MenuName);
    Add(f, CellName(1, row), p.User);
    Add(f, CellName(2, row), p.Short);
    Add(f, CellName(3, row), p.RBtnRep ? "A" : "N");
  }
}

// Pairs a tab's description with its fill function. The position in PageDefs is the page number
// used by SetDgForm, SetDgPageControls and SetDgPages.
struct TPageDef {
  TSetDgPage Page;
  TPageFill Fill;
};

const std::vector<TPageDef>& PageDefs() {
  // This order sets the page numbers: 0 is TabDesktop and 11 is TabCommands.
  static const std::vector<TPageDef> pages = {
      {{"TabDesktop", "Plocha"}, FillDesktop},     {{"TabView", "Zobrazení"}, FillView},
      {{"TabSet", "Pomůcky"}, FillSnap},           {{"TabZoom", "Zoom"}, FillZoom},
      {{"TabBitMap", "BitMapa"}, FillBitMap},      {{"TabDim", "Kóty/Šrafy"}, FillDim},
      {{"TabCAM", "Edit/CAM"}, FillCam},           {{"TabPrecision", "Přesnost"}, FillPrecision},
      {{"TabSystem", "Systém"}, FillSystem},       {{"TabPanels", "Panely"}, FillPanels},
      {{"TabLibrary", "Knihovna"}, FillLibrary},   {{"TabCommands", "Příkazy"}, FillCommands},
  };
  return pages;
}

// Reads the controls of every page in one pass, whichever page was shown. A control that is
// missing or unreadable leaves its setting unchanged, so a partial form changes only what it
// holds. Limits beyond those of the types are left to ClampSettings, and the command grid is read
// separately by CommandGridToTable.
void TakeFields(const TDialogForm& f) {
  TakeReal(f, "EditMinX", Glob.MinLim.x);
  TakeReal(f, "EditMinY", Glob.MinLim.y);
  TakeReal(f, "EditMaxX", Glob.MaxLim.x);
  TakeReal(f, "EditMaxY", Glob.MaxLim.y);

  TakeColour(f, "EditColorInLim", Glob.BackColor);
  TakeColour(f, "EditColorOutLim", Glob.OutLimColor);
  TakeColour(f, "EditColorGrid", Glob.GridColor);
  TakeColour(f, "EditColorCrossHair", Glob.CrossHairColor);
  TakeColour(f, "EditSelObjColor", Glob.SelObjColor);
  TakeColour(f, "EditPrevObjColor", Glob.PrevObjColor);
  TakeColour(f, "EditOsnapColor", Glob.OSnapColor);
  TakeColour(f, "EditPrevSelContColor", Glob.PrevSelContColor);
  TakeColour(f, "EditPrevSelSurfColor", Glob.PrevSelSurfColor);
  TakeOpacity(f, "EditSelObjOpac", Glob.SelObjOpac);
  TakeOpacity(f, "EditPrevObjOpac", Glob.PrevObjOpac);
  TakeOpacity(f, "EditRapidsOpac", Glob.RapidsOpac);
  TakeOpacity(f, "EditCrosshairOpac", Glob.CrossHairOpac);
  TakeOpacity(f, "EditRasterOpac", Glob.RasterOpac);
  TakeOpacity(f, "EditOsnapOpac", Glob.OSnapOpac);
  TakeOpacity(f, "EditObjOpac", Glob.ObjOpac);
  TakeOpacity(f, "EditPrevSelContOpac", Glob.PrevSelContOpac);
  TakeOpacity(f, "EditPrevSelSurfOpac", Glob.PrevSelSurfOpac);
  TakeInt(f, "EditSelObjWidth", Glob.SelObjWidth);
  TakeInt(f, "EditPrevObjWidth", Glob.PrevObjWidth);
  TakeInt(f, "EditRapidsWidth", Glob.RapidsWidth);
  TakeInt(f, "EditObjWidth", Glob.ObjWidth);
  TakeInt(f, "EditOsnapWidth", Glob.OsnapWidth);
  TakeInt(f, "EditCrossHairWidth", Glob.CrossHairWidth);
  TakeInt(f, "EditRasterWidth", Glob.RasterWidth);
  TakeInt(f, "EditPrevSelContWidth", Glob.PrevSelContWidth);
  // An empty style text is ignored rather than stored.
  if (const std::string* look = FormValue(f, "EditGuiStyle"); look != nullptr && !look->empty()) Glob.GuiStyle = *look;

  TakeReal(f, "EditStartGridX", Glob.GridStart.x);
  TakeReal(f, "EditStartGridY", Glob.GridStart.y);
  TakeReal(f, "EditDistGridX", Glob.GridDist.x);
  TakeReal(f, "EditDistGridY", Glob.GridDist.y);
  TakeChoice(f, "RBtnGridType", Glob.GridType);
  TakeReal(f, "EditStartSnapX", Glob.SnapStart.x);
  TakeReal(f, "EditStartSnapY", Glob.SnapStart.y);
  TakeReal(f, "EditDistSnapX", Glob.SnapDist.x);
  TakeReal(f, "EditDistSnapY", Glob.SnapDist.y);
  TakeReal(f, "EditSnapUpDnRatio", Glob.SnapRatio);
  TakeReal(f, "EditASnapDist", Glob.ASnapDist);
  TakeByte(f, "EditBoxSize", Glob.SelectSize);
  TakeByte(f, "EditObjSnapBox", Glob.OsnapSize);
  TakeByte(f, "EditOsnapSymbSize", Glob.OsnapSymbSize);
  // Only an exact match with one of CursorTypeNames changes CursorType; any other text leaves it
  // as it was.
  if (const std::string* cursor = FormValue(f, "EditCursorType")) {
    const std::vector<std::string>& names = CursorTypeNames();
    for (size_t i = 0; i < names.size(); ++i) {
      if (*cursor == names[i]) Glob.CursorType = static_cast<uint8_t>(i);
    }
  }

  TakeReal(f, "EditPanRatio", Glob.PanRatio);
  TakeReal(f, "EditZoomInOutRatio", Glob.ZoomInRatio);
  TakeReal(f, "EditWheelRatio", Glob.WheelRatio);
  TakeFormFlag(f, "CheckBoxWheel", Glob.WheelCheck);
  TakeFormFlag(f, "ChBoxZoomCenter", Glob.ZoomCenter);

  TakeFormValue(f, "EditBitMapFile", Glob.BitmapFile);
  TakeReal(f, "EditLength", Glob.BitmapSize);
  TakeFormFlag(f, "ChBoxUseBitMap", Glob.BitmapUse);

  TakePair(f, "RBtnDimLayKoty", "RBtnDimLayActiv", Glob.DimLayerKot);
  TakePair(f, "RBtnDimGroup", "RBtnDimObject", Glob.DimGroup);
  TakePair(f, "RBtnHatchLayKoty", "RBtnHatchLayActiv", Glob.HatchLayerKot);
  TakePair(f, "RBtnHatchGroup", "RBtnHatchObject", Glob.HatchGroup);
  // Dimension texts get 1..4 decimals; the general format below gets 1..6.
  TakeDigits(f, "EditDecNum", Glob.DimDecForm, 1, 4);
  TakeReal(f, "EditArrowLen", Glob.DimArrowLen);

  TDialogFields& d = Glob.Dialogs;
  TakePair(f, "RBtnContGroup", "RBtnContObject", Glob.ContGroup);
  TakePair(f, "RBtnRotLeave", "RBtnRotDel", d.RotateLeave);
  TakePair(f, "RBtnMirLeave", "RBtnMirDel", d.MirrorLeave);
  TakePair(f, "RBtnOffLeave", "RBtnOffDel", d.OffsetLeave);
  TakeFormFlag(f, "ChBoxManipShowObj", Glob.ManipShowObj);
  TakeFormFlag(f, "ChBoxAutoLayerNum", Glob.AutoLayNum);
  TakeFormFlag(f, "ChBoxAutoRegen", Glob.AutoRegen);
  TakeFormFlag(f, "ChBoxAutoLayerRecalc", Glob.AutoLayRecalc);
  TakeFormFlag(f, "ChBoxAutoApplyToolOpen", Glob.AutoApplyToolOpen);
  TakeFormFlag(f, "ChBoxCopyCamOps", Glob.CopyCamOps);
  TakeFormValue(f, "EditGCodeEdit", Glob.GCodeEd);

  TakeDigits(f, "EditDecimalNum", Glob.DecNum, 1, 6);
  TakeReal(f, "EditJoinTolerance", Glob.JoinTol);
  TakeReal(f, "EditErrTextExplode1", Glob.OSExplode);
  TakeReal(f, "EditFilterFile", Glob.InputFiltr);
  long double degrees = 0;
  // Unlike TakeReal, this converts before storing: 45 in the field becomes Pi/4 in MinOffsArc.
  if (TakeFormNumber(f, "EditOffsetAngle", degrees)) Glob.MinOffsArc = DegToRad(degrees);

  TakeInt(f, "EditAutoSaveTime", Glob.AutoSave);
  TakeInt(f, "EditMaxUndo", Glob.MaxUndo);
  TakeInt(f, "EditMaxFileHist", Glob.MaxFileHist);
  // These two fields truncate instead of rounding, so 12.9 becomes 12.
  TakeInt(f, "EditMaxShowLogCount", Glob.MaxShowLogCount, true);
  TakeInt(f, "EditProgramFontSize", Glob.ProgramFontSize, true);
  // An empty font face is ignored, like an empty style above.
  if (const std::string* face = FormValue(f, "EditProgramFont"); face != nullptr && !face->empty()) {
    Glob.ProgramFont = *face;
  }
  TakeFormFlag(f, "CheckBoxEnvText", Glob.TextEnv);
  TakeFormFlag(f, "ChBoxShowNewFileDg", Glob.ShowNewFileDg);
  TakeFormFlag(f, "ChBoxReadKdfCfg", Glob.ReadKdfCfg);
  TakeFormFlag(f, "ChBoxCheckUpdates", Glob.CheckUpdates);
  TakeFormFlag(f, "ChBoxSaveBakFiles", Glob.SaveBakFiles);
  TakeFormValue(f, "EditBakFilesDir", Glob.BakFilesDir);

  TakeChoice(f, "RBtnViewPanelOps", Glob.ViewPanelOps);
  TakeChoice(f, "RBtnViewPanelLays", Glob.ViewPanelLays);
  TakeChoice(f, "RBtnViewPanelIcons", Glob.ViewPanelIcons);
  TakeChoice(f, "RBtnViewPanelMenu", Glob.ViewPanelMenu);
  TakeChoice(f, "RBtnToolLocation", Glob.ToolLoc);
  TakeFormFlag(f, "ChBoxDefmatToNewTool", Glob.DefMatToNewTool);
}

// The dialog's two buttons; BtnLoad closes the dialog.
bool PressSetDgButton(const std::string& button, TDialogForm& form) {
  // BtnSave applies the form to the settings while the dialog stays open (it returns false), then
  // writes the settings file. The style is written only if that write succeeded.
  if (button == "BtnSave") {
    Log("Usr:Save CFG");
    Log("Sys:Save CFG Start");
    EditToGlobal(form);
    if (SaveDefaultCfg()) SaveStyle();
    Log("Sys:Save CFG End");
    return false;
  }
  // BtnLoad rereads the default settings file and rebuilds every field from it with page 0
  // selected, then returns true so the dialog closes.
  if (button == "BtnLoad") {
    Log("Usr:Load CFG");
    Log("Sys:Load CFG Start");
    FileToGlobalCfg(DefaultCfgPath());
    TDialogForm fresh = SetDgForm(0);
    // Only Fields is taken over, so the form keeps its name and the Press handler that
    // RunSetDialog installed.
    form.Fields = std::move(fresh.Fields);
    Log("Sys:Load CFG End");
    return true;
  }
  return false;
}

}  // namespace

const std::vector<TSetDgPage>& SetDgPages() {
  // Built once from PageDefs in the same order, so index i here is page i.
  static const std::vector<TSetDgPage> pages = [] {
    std::vector<TSetDgPage> list;
    for (const TPageDef& def : PageDefs()) list.push_back(def.Page);
    return list;
  }();
  return pages;
}

const std::vector<std::string>& CursorTypeNames() {
  // Position matters: CursorType holds the index into this list.
  static const std::vector<std::string> names = {"Šipka", "Kříž", "Šipka+kříž"};
  return names;
}

std::vector<std::string> SetDgPageControls(int page) {
  // Fills a scratch form with only that page's fields and returns their control names in fill
  // order.
  TDialogForm form;
  // A page outside the PageDefs range gives an empty list rather than an error.
  if (page >= 0 && page < static_cast<int>(PageDefs().size())) PageDefs()[static_cast<size_t>(page)].Fill(form);
  std::vector<std::string> controls;
  for (const TFormField& field : form.Fields) controls.push_back(field.Control);
  return controls;
}

TDialogForm SetDgForm(int page) {
  // PressSetDgButton is the default handler; RunSetDialog replaces it with one that also records a
  // close caused by BtnLoad.
  TDialogForm form{"SetDg", {}, PressSetDgButton};
  // The tab flags come first. Exactly one is TRUE when page is in range, and none otherwise.
  for (size_t i = 0; i < PageDefs().size(); ++i) Add(form, PageDefs()[i].Page.Tab, FormFlag(static_cast<int>(i) == page));
  for (const TPageDef& def : PageDefs()) def.Fill(form);
  Add(form, "BtnSave", "FALSE");
  Add(form, "BtnLoad", "FALSE");
  return form;
}

void EditToGlobal(const TDialogForm& form) {
  // TakeFields runs first, then ClampSettings covers the whole of Glob, so every setting is
  // clamped, not only those the form held.
  TakeFields(form);
  ClampSettings(Glob);
}

void CommandGridToTable(const TDialogForm& form) {
  // Reads the same rows that FillCommands writes; a missing cell keeps its current table text.
  for (int row = 1; row <= BuiltInComCount; ++row) {
    TPrikaz& p = MainVars.Prikaz[row];
    TakeFormValue(form, CellName(0, row), p.MenuName);
    TakeFormValue(form, CellName(1, row), p.User);
    TakeFormValue(form, CellName(2, row), p.Short);
    // Only an exact "A" sets repeat; "a", "N" or any other text clears it, while a missing cell
    // leaves it unchanged.
    if (const std::string* repeat = FormValue(form, CellName(3, row))) p.RBtnRep = *repeat == "A";
  }
}

bool RunSetDialog(int page) {
  Log("Sys:ConfigDg Open");
  TDialogForm form = SetDgForm(page);
  bool closedByLoad = false;
  // The lambda replaces the form's default handler so that a close caused by BtnLoad can be told
  // apart from a cancel. Each press overwrites closedByLoad, so a later BtnSave press sets it
  // false again.
  form.Press = [&closedByLoad](const std::string& button, TDialogForm& fields) {
    closedByLoad = PressSetDgButton(button, fields);
    return closedByLoad;
  };
  // Captured before ShowForm because BtnSave can already change the font settings while the dialog
  // is open; comparing against these values still detects that change.
  const std::string oldFace = Glob.ProgramFont;
  const int oldHeight = Glob.ProgramFontSize;
  const bool ok = MainVars.Ports.Dialogs->ShowForm(form);
  if (ok) {
    Log("Usr:ok");
    const std::string oldLook = Glob.GuiStyle;
    // On confirmation, the settings and the command grid are taken from the form, and the command
    // set is saved.
    EditToGlobal(form);
    CommandGridToTable(form);
    SaveComSet();
    // Panels are applied before the font and the redraw; the style, if it changed, is written and
    // applied last.
    MainVars.Ports.Ui->ApplyPanels();
    if (Glob.ProgramFont != oldFace || Glob.ProgramFontSize != oldHeight) {
      Log("Sys:Changed font (from:" + oldFace + " to:" + Glob.ProgramFont + ")");
      ApplyFont(Glob.ProgramFont, Glob.ProgramFontSize);
    }
    MainVars.Ports.Ui->Redraw();
    if (Glob.GuiStyle != oldLook) {
      Log("Sys:Changed style (From:" + oldLook + " to:" + Glob.GuiStyle + ")");
      SaveStyle();
      MainVars.Ports.Ui->ApplyStyle();
    }
  } else if (!closedByLoad) {
    // When the dialog was closed through BtnLoad, nothing is logged as a cancel.
    Log("Usr:cancel");
  }
  Log("Sys:ConfigDg close");
  return ok;
}

void OpenSetDialogOnPage(int page) {
  Log("Sys:ComSet Start");
  MainVars.ComCnt = -1;
  // Remembered so that a changed undo limit clears the undo history afterwards, whether the change
  // came from a confirmed dialog or from a BtnSave press.
  const int maxUndo = Glob.MaxUndo;
  RunSetDialog(page);
  if (Glob.MaxUndo != maxUndo) ClearUndo();
  // Applied after the dialog even on cancel, because BtnSave and BtnLoad can change AutoSave
  // without the dialog being confirmed.
  MainVars.Ports.Ui->SetAutoSaveInterval(Glob.AutoSave);
  MainVars.Ports.Ui->Redraw();
  Log("Sys:ComSet End");
}

void ComSet() {
  // Opens on page 0, the TabDesktop page.
  OpenSetDialogOnPage(0);
}

const std::vector<TControlMeaning>& SetDgMeanings() {
  // Descriptive text for each control, keyed by a control name or range. Nothing in this file
  // reads it, and the limits it names are not enforced through it.
  static const std::vector<TControlMeaning> meanings = {
      {"TabDesktop ... TabCommands", "the page shown: \"Plocha\", \"Zobrazení\" (TabView), \"Pomůcky\" (TabSet), "
                                     "\"Zoom\", \"BitMapa\", \"Kóty/Šrafy\" (TabDim), \"Edit/CAM\" (TabCAM), "
                                     "\"Přesnost\", \"Systém\", \"Panely\" (TabPanels), \"Knihovna\" (TabLibrary), "
                                     "\"Příkazy\" (TabCommands)"},
      {"EditMinX, EditMinY, EditMaxX, EditMaxY", "\"Plocha\": the drawing limits (at least 10 mm apart)"},
      {"EditColorInLim, EditColorOutLim, EditColorGrid, EditColorCrossHair",
       "colours (0x00BBGGRR as a decimal) of the area inside and outside the limits, the grid and the cross hair"},
      {"EditSelObjColor, EditPrevObjColor, EditOsnapColor, EditPrevSelContColor, EditPrevSelSurfColor",
       "colours of selected objects, previews, object-snap marks and the preview of selected contours and surfaces"},
      {"EditSelObjOpac ... EditPrevSelSurfOpac", "the nine opacities as track-bar positions 0..10 (tenths)"},
      {"EditSelObjWidth ... EditPrevSelContWidth", "the eight pen widths in pixels"},
      {"EditGuiStyle", "the look: \"Aqua Graphite\", \"Auric\", \"Glossy\", \"Luna\", \"Windows\", \"Windows 10\""},
      {"EditStartGridX/Y, EditDistGridX/Y", "\"Pomůcky\": grid start and distance (a negative distance becomes 10)"},
      {"RBtnGridType0..2", "grid type \"Body\", \"Linky\", \"Křížky\""},
      {"EditStartSnapX/Y, EditDistSnapX/Y", "snap start and step (held to [0.001, 100])"},
      {"EditSnapUpDnRatio", "the factor PgUp and PgDn change the snap step by, [1, 100]"},
      {"EditASnapDist", "angle step in degrees, [0.001, 180]"},
      {"EditBoxSize, EditObjSnapBox, EditOsnapSymbSize",
       "pick box and object-snap aperture (odd, 5..31 pixels), object-snap mark size"},
      {"EditCursorType", "\"Šipka\", \"Kříž\" or \"Šipka+kříž\""},
      {"EditPanRatio, EditZoomInOutRatio, EditWheelRatio", "\"Zoom\": pan step [0.01, 1], zoom factor [1, 100], "
                                                           "wheel factor [1, 10]"},
      {"CheckBoxWheel", "\"Kolečkem myši k sobě zvětšovat\""},
      {"ChBoxZoomCenter", "\"Polohu kurzoru na střed obrazovky\""},
      {"EditBitMapFile, EditLength, ChBoxUseBitMap", "\"BitMapa\": the background picture, its longer side in mm, "
                                                     "whether it is shown (not kept in the settings file)"},
      {"RBtnDimLayKoty / RBtnDimLayActiv", "dimensions on the layer Koty / the current layer"},
      {"RBtnDimGroup / RBtnDimObject", "a dimension as one group / single objects"},
      {"RBtnHatchLayKoty / RBtnHatchLayActiv, RBtnHatchGroup / RBtnHatchObject", "the same for hatching"},
      {"EditDecNum, EditArrowLen", "decimals of dimension texts [1, 4], arrow length [0.1, 10]"},
      {"RBtnContGroup / RBtnContObject", "\"Edit/CAM\": a contour's result as one group / single objects"},
      {"RBtnRotLeave / RBtnRotDel, RBtnMirLeave / RBtnMirDel, RBtnOffLeave / RBtnOffDel",
       "rotate, mirror and offset keep (\"Původní objekt zachovat\") or delete the original"},
      {"ChBoxManipShowObj, ChBoxAutoLayerNum, ChBoxAutoRegen, ChBoxAutoLayerRecalc, ChBoxAutoApplyToolOpen, "
       "ChBoxCopyCamOps",
       "the editing and CAM switches of the settings file's keys of those names"},
      {"EditGCodeEdit", "the program that edits NC files"},
      {"EditDecimalNum, EditJoinTolerance, EditErrTextExplode1, EditFilterFile, EditOffsetAngle",
       "\"Přesnost\": decimals [1, 6], join tolerance, explode tolerance and input filter [0.0001, 1], "
       "the least offset arc in degrees [0, 30]"},
      {"EditAutoSaveTime, EditMaxUndo, EditMaxFileHist, EditMaxShowLogCount",
       "\"Systém\": auto-save minutes (at least 1), undo steps and history entries [2, 100], log viewer lines"},
      {"EditProgramFontSize, EditProgramFont", "the height in pixels and the face of every window's font"},
      {"CheckBoxEnvText", "\"Zobrazovat obálky textů\""},
      {"ChBoxShowNewFileDg", "\"Zobrazovat okno nového souboru\""},
      {"ChBoxReadKdfCfg", "\"Načítat nastavení programu z KDF souborů\""},
      {"ChBoxCheckUpdates", "\"Kontrolovat dostupnost aktualizace\""},
      {"ChBoxSaveBakFiles, EditBakFilesDir", "\"Ukládat .bak soubory výkresů\" and their folder"},
      {"RBtnViewPanelOps0..2, RBtnViewPanelLays0..2, RBtnViewPanelIcons0..2, RBtnViewPanelMenu0..2",
       "\"Panely\": operations panel, layer panel, icon bar, menu: \"Nezobrazovat\", \"Vždy viditelný\", \"Skrývat\""},
      {"RBtnToolLocation0..2", "\"Knihovna\": \"Vždy se zeptat\", \"Vždy z knihovny\", \"Vždy ze souboru\""},
      {"ChBoxDefmatToNewTool", "new tools get the default material"},
      {"CellA1 ... CellD101", "\"Příkazy\": row n is command n: \"Název v menu\", \"Zkrácený\" (alias), \"Zkratka\", "
                              "\"Opakovat\" (\"A\" or \"N\")"},
      {"BtnSave", "\"Uložit Default.cfg\": the fields into the settings, Default.cfg and Style written"},
      {"BtnLoad", "\"Načíst Default.cfg\": the settings read from Default.cfg, the dialog closed"},
  };
  return meanings;
}

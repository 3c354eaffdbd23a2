// The tool editor and its two small dialogs as form models, and TOOL.
#include "commands/tool_dialog.h"

#include <algorithm>
#include <cmath>

#include "cam/cutting_conditions.h"
#include "cam/tool_files.h"
#include "cam/tool_geometry.h"
#include "cam/tool_numbers.h"
#include "commands/com_cam_ops.h"
#include "commands/command_procs.h"
#include "commands/form_fields.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

// Maps a grid column index to its letter, so CellName takes columns 0..3 only; CellOf accepts the
// same four letters back.
constexpr const char* GridColumnLetters = "ABCD";
// The refusal message is this prefix followed by the control's Label, e.g. a refused EditToolR
// ends in "R".
constexpr const char* WrongNumber = "Špatně zadané číslo: ";
constexpr const char* LoseChanges = "Všechny provedené změny budou ztraceny.\nPokračovat?";
constexpr const char* Overwrite = "Přepsat soubor ?";
// Rychloposuv is stored per second and shown multiplied by this when the unit is mm/min: a stored
// 50 shows as 3000, and a typed 3000 is stored as 50.
constexpr Extended FeedPerMin = 60;

// Every dialog of the editor goes through this host, so the port must be set before any Press
// function or RunToolDialog runs.
TDialogHost& Dialogs() {
  return *MainVars.Ports.Dialogs;
}

// The text form of a number for the form; the overload below with a TToolEditor returns the shown
// tool instead.
std::string Shown(Extended value) {
  return GeneralFileNumText(value);
}

// What a typed number must be to be taken.
enum class TCheck { Any, NotNegative, Length, Angle };

// Length and NotNegative run the same test. Angle takes both ends of the range, so U = 180 is
// accepted and 180.5 is refused.
bool Acceptable(Extended v, TCheck check) {
  switch (check) {
    case TCheck::Any:
      return true;
    case TCheck::NotNegative:
    case TCheck::Length:
      return v >= 0;
    case TCheck::Angle:
      return v >= 0 && v <= 180;
  }
  // Reached only for a value outside the listed enumerators, which is then accepted.
  return true;
}

// One control of the editor bound to a field of the shown tool. Label: what the refusal of a
// wrong number names (empty: refused silently, the old value kept).
enum class TKind { Real, Int, Text, Flag };
// One row of the control table. Ref returns the address of the bound field, and ControlValue and
// TypeInto cast it by Kind, so Kind must match the field's real type (Extended, int, std::string
// or bool).
struct TToolControl {
  const char* Control;
  TKind Kind;
  // A captureless lambda from QM_REF, converted to a plain function pointer, so the table can be a
  // static constant.
  void* (*Ref)(TTool&);
  TCheck Check = TCheck::Any;
  const char* Label = "";
};

// The lambda captures nothing; it only returns the address of a member of its argument, which lets
// it convert to the Ref function pointer.
#define QM_REF(expr) [](TTool& t) -> void* { return &(expr); }

const std::vector<TToolControl>& ToolControls() {
  // Built once, on the first call. ToolDgForm emits the fields in this order, and TypeToolControl
  // searches the table linearly by name.
  static const std::vector<TToolControl> controls = [] {
    std::vector<TToolControl> c = {
        // "Info/Geo"
        {"EditToolName", TKind::Text, QM_REF(t.JmNastroje)},
        {"EditToolMaterial", TKind::Text, QM_REF(t.MatNastroje)},
        {"EditTnum", TKind::Int, QM_REF(t.Tnum), TCheck::Any, "T"},
        {"EditDnum", TKind::Int, QM_REF(t.Dnum), TCheck::Any, "D"},
        {"EditToolDSpodni", TKind::Real, QM_REF(t.SpodniPrumer), TCheck::Length, "Ds"},
        {"EditToolR", TKind::Real, QM_REF(t.Radius), TCheck::Length, "R"},
        {"EditToolU", TKind::Real, QM_REF(t.UhelSpicky), TCheck::Angle, "U"},
        {"EditToolV", TKind::Real, QM_REF(t.VyskaKuzele), TCheck::NotNegative, "V"},
        {"EditToolDHorni", TKind::Real, QM_REF(t.HorniPrumer), TCheck::Length, "Dh"},
        {"EditToolBrit", TKind::Real, QM_REF(t.DelkaBritu), TCheck::NotNegative, "B"},
        {"EditPocetBritu", TKind::Int, QM_REF(t.PocetBritu), TCheck::NotNegative, "z"},
        // "Technologie"
        {"EditLayNote", TKind::Text, QM_REF(t.Poznamka)},
        {"EditLaySpindleWait", TKind::Real, QM_REF(t.VretTime)},
        {"EditLayAIndexAxisAngle", TKind::Real, QM_REF(t.AngleA)},
        {"ChBoxLayNoRetreat", TKind::Flag, QM_REF(t.BezVyjezdu)},
        {"ChBoxLayaserUse", TKind::Flag, QM_REF(t.UseLaser)},
        {"EditToolLaserWaitStart", TKind::Real, QM_REF(t.LaserTime)},
        {"EditLaserTime2", TKind::Real, QM_REF(t.LaserTime2)},
        {"ChBoxToolCoolCross", TKind::Flag, QM_REF(t.ChlazPrejezd)},
        {"EditLayDepthByRapid", TKind::Real, QM_REF(t.HloubkaRychloposuvem)},
        {"EditLayCoolWait", TKind::Real, QM_REF(t.ChlazTime)},
        {"ChBoxLayAirClearingUse", TKind::Flag, QM_REF(t.UseOfuk)},
        {"EditLayAirClearingCount", TKind::Int, QM_REF(t.OfukCount)},
        {"EditLayAirClearingTime", TKind::Real, QM_REF(t.OfukTime)},
        // "RezPod"
        {"EditN", TKind::Int, QM_REF(t.Material.Tech.N)},
        {"EditMaxN", TKind::Int, QM_REF(t.Material.Tech.MaxN)},
        {"EditMaxPwr", TKind::Int, QM_REF(t.Material.Tech.MaxPwr)},
        {"EditVc", TKind::Real, QM_REF(t.Material.Tech.Vc)},
        {"EditFz", TKind::Real, QM_REF(t.Material.Tech.Fz)},
        {"EditFn", TKind::Real, QM_REF(t.Material.Tech.Fn)},
        {"EditAe", TKind::Real, QM_REF(t.Material.Tech.Ae)},
        {"EditAp", TKind::Real, QM_REF(t.Material.Tech.Ap)},
        {"ChBoxAePercent", TKind::Flag, QM_REF(t.Material.Tech.AePercent)},
        {"ChBoxApPercent", TKind::Flag, QM_REF(t.Material.Tech.ApPercent)},
        // "Výstupy"
        {"ChBoxLaserUse", TKind::Flag, QM_REF(t.Material.Vystup.LaserUse)},
        {"EditLaserTime", TKind::Real, QM_REF(t.Material.Vystup.LaserTime)},
        {"EditCoolantTime", TKind::Real, QM_REF(t.Material.Vystup.CoolantTime)},
        {"ChBoxCoolantRapid", TKind::Flag, QM_REF(t.Material.Vystup.CoolantRapid)},
        {"ChBoxOfukUse", TKind::Flag, QM_REF(t.Material.Vystup.OfukUse)},
        {"EditOfukCount", TKind::Int, QM_REF(t.Material.Vystup.OfukCount)},
        {"EditOfukTime", TKind::Real, QM_REF(t.Material.Vystup.OfukTime)},
    };
    return c;
  }();
  return controls;
}

#undef QM_REF

// The plunge set controls: "Plunge" + set + the record field.
struct TPlungeControl {
  // The suffix after "Plunge<set>"; the prefix "Edit" or "ChBox" comes from Kind.
  const char* Field;
  TKind Kind;
  void* (*Ref)(TToolPlunge&);
};

// Same idea as QM_REF, bound to one plunge record instead of the whole tool.
#define QM_PREF(expr) [](TToolPlunge& p) -> void* { return &(expr); }

const std::vector<TPlungeControl>& PlungeControls() {
  // One table serves every plunge set; the set number only enters the control name.
  static const std::vector<TPlungeControl> controls = {
      {"FeedTime", TKind::Real, QM_PREF(p.FeedTime)},
      {"FeedPct", TKind::Real, QM_PREF(p.FeedPct)},
      {"FeedPercent", TKind::Flag, QM_PREF(p.FeedPercent)},
      {"RampAngle", TKind::Real, QM_PREF(p.RampAngle)},
      {"RampLength", TKind::Real, QM_PREF(p.RampLength)},
      {"RampPercent", TKind::Flag, QM_PREF(p.RampPercent)},
      {"SpiralPitch", TKind::Real, QM_PREF(p.SpiralPitch)},
      {"SpiralRad", TKind::Real, QM_PREF(p.SpiralRad)},
      {"SpiralAngle", TKind::Real, QM_PREF(p.SpiralAngle)},
      {"SpiralRadPercent", TKind::Flag, QM_PREF(p.SpiralRadPercent)},
      {"SpiralLeft", TKind::Flag, QM_PREF(p.SpiralLeft)},
      {"SpiralDownStep", TKind::Flag, QM_PREF(p.SpiralDownStep)},
      {"SpiralOuter", TKind::Flag, QM_PREF(p.SpiralOuter)},
      {"TangAngle", TKind::Real, QM_PREF(p.TangAngle)},
      {"TangRad", TKind::Real, QM_PREF(p.TangRad)},
      {"TangEntry", TKind::Flag, QM_PREF(p.TangEntry)},
      {"TangExit", TKind::Flag, QM_PREF(p.TangExit)},
      {"TangCenter", TKind::Flag, QM_PREF(p.TangCenter)},
      {"TangRadPercent", TKind::Flag, QM_PREF(p.TangRadPercent)},
      {"IgnoreDepthDiv", TKind::Flag, QM_PREF(p.IgnoreDepthDiv)},
  };
  return controls;
}

#undef QM_PREF

std::string PlungeControl(int set, const TPlungeControl& c) {
  // Set 2 with RampAngle gives "EditPlunge2RampAngle"; set 0 with the flag SpiralLeft gives
  // "ChBoxPlunge0SpiralLeft".
  return std::string(c.Kind == TKind::Flag ? "ChBox" : "Edit") + "Plunge" + std::to_string(set) + c.Field;
}

std::string PlungeMethodControl(int set, int method) {
  // Set 3 with method 1 gives "RBtnPlunge3Method1".
  return "RBtnPlunge" + std::to_string(set) + "Method" + std::to_string(method);
}

// Radio groups of the shown tool: control names with the value each stands for.
constexpr const char* VyjezdButtons[] = {"RBtnLayRapidFeedRate", "RBtnLayPlungeRate", "RBtnLayPlungeRateRevers",
                                         "RBtnLayCycleG63"};
// In each radio group, a button's index in the array is the value stored in the field. TypeRadio
// casts the index, and ToolDgForm compares the field with the index.
constexpr const char* ObrobButtons[] = {"RBtnLayObject", "RBtnLayPassage"};
constexpr const char* MethodButtons[] = {"RBtnMethod0", "RBtnMethod1", "RBtnMethod2"};
constexpr const char* ChlazButtons[] = {"RBtnChlaz0", "RBtnChlaz1", "RBtnChlaz2", "RBtnChlaz3"};
constexpr const char* CoolantButtons[] = {"RBtnCoolantType0", "RBtnCoolantType1", "RBtnCoolantType2",
                                          "RBtnCoolantType3"};

// Every name here is shown as FALSE by ToolDgForm and recognised by IsButton. It must also appear
// in PressButton's chain, or pressing it does nothing.
constexpr const char* ToolButtons[] = {"BtnToolCalculateAngle", "BtnOpenTool",   "BtnSaveTool",   "BtnLayConstIncrement",
                                       "BtnLayClearTab",        "BtnGeneralParam", "BtnOpenSet", "BtnSaveSet",
                                       "BtnCopyTool",           "BtnReport"};

std::string CellName(int row, int column) {
  // Rows are 0-based and the shown numbers 1-based: row 11, column 1 gives "CellB12".
  return std::string("Cell") + GridColumnLetters[column] + std::to_string(row + 1);
}

// "CellB12" as row 11, column 1; false for any other name.
bool CellOf(const std::string& control, int& row, int& column) {
  // Six characters is the shortest name: "Cell", a letter and at least one digit.
  if (control.size() < 6 || control.compare(0, 4, "Cell") != 0) return false;
  const char letter = control[4];
  if (letter < 'A' || letter > 'D') return false;
  int number = 0;
  for (size_t i = 5; i < control.size(); ++i) {
    // Stopping as soon as the number passes PassCount keeps it small, however many digits follow.
    if (control[i] < '0' || control[i] > '9' || number > PassCount) return false;
    number = number * 10 + (control[i] - '0');
  }
  // A leading zero is refused, so "CellA01" is not a second name for "CellA1", and "CellA0" is
  // refused as well.
  if (control[5] == '0' || number < 1 || number > PassCount) return false;
  row = number - 1;
  column = letter - 'A';
  return true;
}

// "TabT7" as 7; 0 for any other name.
int TabOf(const std::string& control) {
  // Only one or two digits without a leading zero: "TabT7" and "TabT64" read, "TabT07" and "TabT0"
  // do not.
  if (control.size() < 5 || control.size() > 6 || control.compare(0, 4, "TabT") != 0 || control[4] == '0') return 0;
  int n = 0;
  for (size_t i = 4; i < control.size(); ++i) {
    // As in CellOf, reading stops once the value passes ToolCount, so "TabT99" returns 0 when
    // ToolCount is below 99.
    if (control[i] < '0' || control[i] > '9' || n > ToolCount) return 0;
    n = n * 10 + (control[i] - '0');
  }
  return n >= 1 && n <= ToolCount ? n : 0;
}

std::string ControlValue(TKind kind, void* ref) {
  switch (kind) {
    case TKind::Real:
      // Reals go through GeneralFileNumText, ints through plain decimal, and flags through
      // FormFlag.
      return Shown(*static_cast<Extended*>(ref));
    case TKind::Int:
      return std::to_string(*static_cast<int*>(ref));
    case TKind::Text:
      return *static_cast<std::string*>(ref);
    case TKind::Flag:
      return FormFlag(*static_cast<bool*>(ref));
  }
  // Reached only for a Kind outside the enumerators.
  return "";
}

// Types value into the field; false when a number does not read or is refused.
bool TypeInto(TKind kind, void* ref, const std::string& value, TCheck check) {
  // Text and Flag are always taken. Int and Real must read, pass Acceptable and, for a real, be
  // finite; otherwise the field keeps its value and false is returned.
  switch (kind) {
    case TKind::Text:
      *static_cast<std::string*>(ref) = value;
      return true;
    case TKind::Flag:
      *static_cast<bool*>(ref) = TrueText(value);
      return true;
    case TKind::Int: {
      int v = 0;
      // Rounding happens on reading, so the check sees the rounded integer.
      if (!ParseIntRounded(value, v) || !Acceptable(v, check)) return false;
      *static_cast<int*>(ref) = v;
      return true;
    }
    case TKind::Real: {
      Extended v = 0;
      // A parse that yields infinity or NaN is refused here even under TCheck::Any.
      if (!ParseNumber(value, v) || !std::isfinite(v) || !Acceptable(v, check)) return false;
      *static_cast<Extended*>(ref) = v;
      return true;
    }
  }
  return false;
}

TTool& Shown(TToolEditor& editor) {
  // The shown layer's tool in the working copy MainVars.ToolCopy. Glob.Tool stays untouched until
  // ConfirmToolDialog.
  return MainVars.ToolCopy[editor.La];
}

std::string TypeName(int type) {
  // A type inside the list shows its name. Any other shows its number, e.g. "7" with five listed
  // types, which TypeOf reads back.
  if (type >= 0 && static_cast<size_t>(type) < Glob.MillToolType.size()) {
    return Glob.MillToolType[static_cast<size_t>(type)].Name;
  }
  return std::to_string(type);
}

// A type by its name or its number.
bool TypeOf(const std::string& value, int& type) {
  // A name match wins over reading a number. A number that is not negative is taken even when it
  // lies past the end of the list.
  for (size_t i = 0; i < Glob.MillToolType.size(); ++i) {
    if (Glob.MillToolType[i].Name == value) {
      type = static_cast<int>(i);
      return true;
    }
  }
  return ParseIntRounded(value, type) && type >= 0;
}

// The cutting conditions that follow from a typed one.
void RecalcFrom(TTool& t, TCutField edited) {
  // The values go to RecalcCutting in the display unit of Glob.SpolParObr. Any result other than
  // None names a lacking field, and then nothing is written back, so the tool keeps its previous
  // conditions.
  TToolTech& tech = t.Material.Tech;
  TCutValues v{t.SpodniPrumer, t.PocetBritu, static_cast<Extended>(tech.N), tech.Vc, tech.Fz, tech.Fn, tech.Vf};
  if (RecalcCutting(v, edited, Glob.SpolParObr.VelUnit) != TCutField::None) return;
  // The speed is written back truncated toward zero (1234.9 gives 1234), and only when it fits an
  // int; otherwise N keeps its value.
  if (std::fabs(v.N) <= 2147483647.0L) tech.N = static_cast<int>(v.N);
  tech.Vc = v.Vc;
  tech.Fz = v.Fz;
  tech.Fn = v.Fn;
  tech.Vf = v.Vf;
}

TCutField CutFieldOf(const std::string& control) {
  // EditVf also maps to Vf here, even though it is not in ToolControls; TypeToolControl handles it
  // on its own branch.
  if (control == "EditN") return TCutField::N;
  if (control == "EditVc") return TCutField::Vc;
  if (control == "EditFz") return TCutField::Fz;
  if (control == "EditFn") return TCutField::Fn;
  if (control == "EditVf") return TCutField::Vf;
  return TCutField::None;
}

// Picks the radio button of a group given TRUE.
template <class E, size_t N>
bool TypeRadio(const std::string& control, const std::string& value, const char* const (&buttons)[N], E& field) {
  // A button of the group returns true even for FALSE, so the lookup stops. Only a TRUE button
  // writes the field, and a FALSE answer never clears a selection.
  for (size_t i = 0; i < N; ++i) {
    if (control == buttons[i]) {
      if (TrueText(value)) field = static_cast<E>(i);
      return true;
    }
  }
  return false;
}

void PressButton(const std::string& control, TToolEditor& editor) {
  // Names not listed in this chain are ignored.
  if (control == "BtnToolCalculateAngle") PressTipAngleFromV(editor);
  else if (control == "BtnOpenTool") PressOpenGeo(editor);
  else if (control == "BtnSaveTool") PressSaveGeo(editor);
  else if (control == "BtnLayConstIncrement") PressConstIncrement(editor);
  else if (control == "BtnLayClearTab") PressClearTable(editor);
  else if (control == "BtnGeneralParam") PressGeneralParam(editor);
  else if (control == "BtnOpenSet") PressOpenSet(editor);
  else if (control == "BtnSaveSet") PressSaveSet(editor);
  else if (control == "BtnCopyTool") PressCopyTool(editor);
  else if (control == "BtnReport") PressReport(editor);
}

bool IsButton(const std::string& control) {
  for (const char* b : ToolButtons) {
    if (control == b) return true;
  }
  return false;
}

// Types one control of the answer into the shown tab.
void TypeToolControl(const std::string& control, const std::string& value, TToolEditor& editor) {
  // The lookup order is cells, buttons, tool type, the control table, EditVf, the radio groups,
  // then the plunge controls. The first match handles the control, and an unknown name does
  // nothing.
  TTool& t = Shown(editor);
  int row = 0, column = 0;
  if (CellOf(control, row, column)) {
    // The cell keeps the text as typed; it reaches the tool's passes only through StoreToolGrid.
    editor.Grid.Cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = value;
    return;
  }
  if (IsButton(control)) {
    // A button acts only on TRUE, so the FALSE that ToolDgForm lists for every button is a no-op
    // when answered back.
    if (TrueText(value)) PressButton(control, editor);
    return;
  }
  if (control == "EditToolType") {
    int type = 0;
    // A type that does not read leaves ToolType unchanged, without any message.
    if (TypeOf(value, type)) t.ToolType = type;
    return;
  }
  for (const TToolControl& c : ToolControls()) {
    if (control != c.Control) continue;
    // On refusal the old value stays and no recalculation runs. The message appears only for
    // controls with a Label, e.g. "-2" in EditToolR gives WrongNumber + "R".
    if (!TypeInto(c.Kind, c.Ref(t), value, c.Check)) {
      if (*c.Label != '\0') Dialogs().Message(WrongNumber + std::string(c.Label));
      return;
    }
    // After N, Vc, Fz or Fn is accepted, the other cutting conditions follow through RecalcFrom.
    const TCutField cut = CutFieldOf(control);
    if (cut != TCutField::None) RecalcFrom(t, cut);
    return;
  }
  if (control == "EditVf") {
    // The feed is typed in the shown unit and stored in it, as the page recalculates from it.
    Extended v = 0;
    // Any number that reads is taken here without an Acceptable test; text that does not read
    // leaves Vf and the other conditions as they were.
    if (ParseNumber(value, v)) {
      t.Material.Tech.Vf = v;
      RecalcFrom(t, TCutField::Vf);
    }
    return;
  }
  // The groups are tried in turn, and the first group that owns the control handles it.
  if (TypeRadio(control, value, VyjezdButtons, t.VyjezdZapichem) || TypeRadio(control, value, ObrobButtons, t.Obrob) ||
      TypeRadio(control, value, MethodButtons, t.Material.Tech.Method) ||
      TypeRadio(control, value, ChlazButtons, t.Chlaz) ||
      TypeRadio(control, value, CoolantButtons, t.Material.Vystup.CoolantType)) {
    return;
  }
  // Each set's control names are built and compared one by one, so a plunge control costs a walk
  // over all sets.
  for (int set = 0; set < PlungeSetCount; ++set) {
    TToolPlunge& p = t.Material.Zapich[static_cast<size_t>(set)];
    for (int m = 0; m < PlungeMethodCount; ++m) {
      if (control == PlungeMethodControl(set, m)) {
        // The method index is stored as uint8_t.
        if (TrueText(value)) p.Method = static_cast<uint8_t>(m);
        return;
      }
    }
    for (const TPlungeControl& c : PlungeControls()) {
      if (control == PlungeControl(set, c)) {
        // Plunge fields pass only the read and finiteness tests. A refused value is kept silently,
        // with no message.
        TypeInto(c.Kind, c.Ref(p), value, TCheck::Any);
        return;
      }
    }
  }
}

// The file dialogs of the editor start in the program folder's "TOOL".
std::string ToolFolder() {
  // Used as the starting path of the file dialogs, which replace it with the chosen path.
  return ProgramFilePath(Glob.ProgramDir, "\\TOOL") + "/";
}

// A name chosen for saving, with ext forced; empty when cancelled or when the user keeps an
// existing file.
std::string ChooseSaveName(const std::string& title, const std::string& filter, const std::string& ext) {
  std::string path = ToolFolder();
  // Cancelling the file dialog gives an empty name, which every caller reads as "do nothing".
  if (!Dialogs().SaveFile(title, filter, path)) return "";
  // The extension is forced before the overwrite question, so the question concerns the file that
  // will actually be written.
  path = WithExtension(path, ext);
  if (FileExists(path) && !Dialogs().Question(Overwrite)) return "";
  return path;
}

void ShowPasses(TToolEditor& editor) {
  // Overwrites every cell from the shown tool's passes in the current unit. Typed cells not yet
  // stored are lost, which is why callers run StoreToolGrid first.
  PassesToGrid(Shown(editor), Glob.SpolParObr.VelUnit, editor.Grid);
}

}  // namespace

TDialogForm ToolDgForm(const TToolEditor& editor) {
  // The order is tabs, type, the control table, EditVf, radio groups, plunge sets, cells, then
  // buttons. ApplyToolDg relies on this order for its positional comparison.
  TTool& t = MainVars.ToolCopy[editor.La];
  TDialogForm form{"ToolDg", {}};
  auto add = [&](const std::string& control, const std::string& value) { form.Fields.push_back({control, value}); };
  // Only the shown layer's tab is TRUE.
  for (int n = 1; n <= ToolCount; ++n) add("TabT" + std::to_string(n), FormFlag(n == editor.La));
  add("EditToolType", TypeName(t.ToolType));
  for (const TToolControl& c : ToolControls()) add(c.Control, ControlValue(c.Kind, c.Ref(t)));
  add("EditVf", Shown(t.Material.Tech.Vf));
  // In each group, only the button whose index equals the stored value is TRUE.
  for (size_t i = 0; i < std::size(VyjezdButtons); ++i) add(VyjezdButtons[i], FormFlag(t.VyjezdZapichem == i));
  for (size_t i = 0; i < std::size(ObrobButtons); ++i) add(ObrobButtons[i], FormFlag(t.Obrob == i));
  for (size_t i = 0; i < std::size(MethodButtons); ++i) add(MethodButtons[i], FormFlag(t.Material.Tech.Method == i));
  for (size_t i = 0; i < std::size(ChlazButtons); ++i) add(ChlazButtons[i], FormFlag(t.Chlaz == i));
  for (size_t i = 0; i < std::size(CoolantButtons); ++i) {
    add(CoolantButtons[i], FormFlag(t.Material.Vystup.CoolantType == i));
  }
  for (int set = 0; set < PlungeSetCount; ++set) {
    TToolPlunge& p = t.Material.Zapich[static_cast<size_t>(set)];
    for (int m = 0; m < PlungeMethodCount; ++m) add(PlungeMethodControl(set, m), FormFlag(p.Method == m));
    for (const TPlungeControl& c : PlungeControls()) add(PlungeControl(set, c), ControlValue(c.Kind, c.Ref(p)));
  }
  for (int row = 0; row < PassCount; ++row) {
    for (int column = 0; column < GridColumns; ++column) {
      add(CellName(row, column), editor.Grid.Cells[static_cast<size_t>(row)][static_cast<size_t>(column)]);
    }
  }
  // Buttons are always listed as FALSE, so answering TRUE presses them.
  for (const char* button : ToolButtons) add(button, "FALSE");
  return form;
}

void StoreToolGrid(TToolEditor& editor) {
  // Reads the grid into the passes of the shown layer. This must run before the layer is left,
  // saved or reported, or the typed cells are lost.
  GridToPasses(editor.Grid, Shown(editor), Glob.SpolParObr.VelUnit);
}

bool SwitchToolTab(TToolEditor& editor, int la) {
  // Out-of-range layers return false and the shown layer returns true, both without storing. For
  // example, 0 returns false, and La itself returns true.
  if (la < 1 || la > ToolCount || la == editor.La) return la == editor.La;
  StoreToolGrid(editor);
  // The layer being left is checked after its grid is stored. A refusal keeps it shown and returns
  // false, with its new passes already stored.
  if (!CheckEdgeLength(editor.La, true)) return false;
  Log("Usr:Tab T" + std::to_string(la));
  editor.La = la;
  ShowPasses(editor);
  return true;
}

// With no answered list, the typed controls are those whose value differs from a freshly built
// form. Tabs are handled first, so the other values land on the layer that ends up shown.
void ApplyToolDg(const TDialogForm& form, const std::vector<std::string>& answered, TToolEditor& editor) {
  std::vector<std::string> typed = answered;
  if (typed.empty()) {
    const TDialogForm shown = ToolDgForm(editor);
    for (size_t i = 0; i < form.Fields.size(); ++i) {
      const TFormField& field = form.Fields[i];
      // The fields stand in the shown form's order; a lookup only when they do not.
      const std::string* before = i < shown.Fields.size() && shown.Fields[i].Control == field.Control
                                      ? &shown.Fields[i].Value
                                      : FormValue(shown, field.Control);
      // A control the shown form lacks counts as typed.
      if (before == nullptr || *before != field.Value) typed.push_back(field.Control);
    }
  }
  for (const std::string& control : typed) {
    const int tab = TabOf(control);
    const std::string* value = FormValue(form, control);
    // Only the first TRUE tab that differs from the shown layer switches. If SwitchToolTab
    // refuses, the remaining values go to the old layer.
    if (tab != 0 && tab != editor.La && value != nullptr && TrueText(*value)) {
      SwitchToolTab(editor, tab);
      break;
    }
  }
  for (const std::string& control : typed) {
    const std::string* value = FormValue(form, control);
    // Tabs were handled above, and controls missing from the form are skipped.
    if (value == nullptr || TabOf(control) != 0) continue;
    TypeToolControl(control, *value, editor);
  }
  // Stores the cells typed in this pass into the passes of the shown layer.
  StoreToolGrid(editor);
}

TToolEditor ToolEditorOf(const TDialogForm& form) {
  // Rebuilds only the shown layer and the grid from a form. If several tabs are TRUE, the last
  // wins; every other member keeps its default.
  TToolEditor editor;
  for (const TFormField& field : form.Fields) {
    int row = 0, column = 0;
    if (const int tab = TabOf(field.Control); tab != 0 && TrueText(field.Value)) {
      editor.La = tab;
    } else if (CellOf(field.Control, row, column)) {
      editor.Grid.Cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = field.Value;
    }
  }
  return editor;
}

void PressToolDg(const std::string& control, TDialogForm& form, std::string& caption) {
  TToolEditor editor = ToolEditorOf(form);
  editor.Caption = caption;
  // Taken before the form is applied, so a toggle of a percent box can be seen by comparing with
  // the applied value.
  const TToolTech before = Shown(editor).Material.Tech;
  // The empty answered list makes ApplyToolDg take every changed field from the form.
  ApplyToolDg(form, {}, editor);
  if (const int tab = TabOf(control)) {
    SwitchToolTab(editor, tab);
  } else if (IsButton(control)) {
    PressButton(control, editor);
  } else if (control == "ChBoxApPercent" || control == "ChBoxAePercent") {
    // Switching between mm and % of the tool diameter converts the value shown.
    TTool& t = Shown(editor);
    const bool ap = control == "ChBoxApPercent";
    Extended& value = ap ? t.Material.Tech.Ap : t.Material.Tech.Ae;
    const bool percent = ap ? t.Material.Tech.ApPercent : t.Material.Tech.AePercent;
    const bool switched = percent != (ap ? before.ApPercent : before.AePercent);
    // Ap = 2 with diameter 10 becomes 2 / 10 × 100 = 20 when % is switched on, and 20 × 10 / 100 =
    // 2 when it is switched off. Without a positive diameter the number stays as it is.
    if (switched && t.SpodniPrumer > 0) {
      value = percent ? value / t.SpodniPrumer * 100 : value * t.SpodniPrumer / 100;
    }
  }
  // The form is rebuilt so that recomputed values, a new tab and its grid appear, replacing
  // whatever was typed.
  form.Fields = ToolDgForm(editor).Fields;
  caption = editor.Caption;
}

std::vector<std::string> ToolDgRedControls(const TDialogForm& form, const std::string& control) {
  // Works on the form's text, not on the tool. A value that does not read or is not finite counts
  // as 0.
  auto number = [&](const char* name) {
    Extended v = 0;
    const std::string* text = FormValue(form, name);
    return text != nullptr && ParseNumber(*text, v) && std::isfinite(v) ? v : Extended(0);
  };
  std::vector<std::string> red;
  const TCutField edited = CutFieldOf(control);
  if (edited != TCutField::None) {
    const Extended teeth = number("EditPocetBritu");
    // The tooth count is truncated to int only when it is safely within range; otherwise 0 is
    // passed.
    TCutValues v{number("EditToolDSpodni"), std::fabs(teeth) < 1e9L ? static_cast<int>(teeth) : 0,
                 number("EditN"), number("EditVc"), number("EditFz"), number("EditFn"), number("EditVf")};
    static const std::pair<TCutField, const char*> controls[] = {
        {TCutField::D, "EditToolDSpodni"}, {TCutField::Z, "EditPocetBritu"}, {TCutField::N, "EditN"},
        {TCutField::Vc, "EditVc"},         {TCutField::Fz, "EditFz"},       {TCutField::Fn, "EditFn"},
        {TCutField::Vf, "EditVf"}};
    // Only the field that RecalcCutting reports as lacking is marked, and None marks nothing.
    const TCutField lacking = RecalcCutting(v, edited, Glob.SpolParObr.VelUnit);
    for (const auto& [field, name] : controls) {
      if (field == lacking) red.push_back(name);
    }
  }
  for (const char* positive : {"EditAp", "EditAe"}) {
    // Ap and Ae must be above 0, so a blank or unreadable field, read as 0, is marked.
    if (!(number(positive) > 0)) red.push_back(positive);
  }
  return red;
}

std::array<bool, ToolCount + 1> ChangedToolLayers() {
  // Index 0 stays false, and layers run from 1 to ToolCount. A layer counts as changed when its
  // tool, plunge records or depths differ from Glob.Tool.
  std::array<bool, ToolCount + 1> changed{};
  for (int n = 1; n <= ToolCount; ++n) {
    const TTool& a = MainVars.ToolCopy[n];
    const TTool& b = Glob.Tool[n];
    changed[static_cast<size_t>(n)] =
        !CompareTool(a, b) || !ComparePlunge(a.Material.Zapich, b.Material.Zapich) || !CompareDepth(a, b);
  }
  return changed;
}

void PressConstIncrement(TToolEditor& editor) {
  Log("Usr:Const increment");
  // Storing first keeps the tool matching the typed grid even when ConstIncrement returns false.
  // The second store and the redisplay carry the filled rows into the passes and show them
  // formatted.
  StoreToolGrid(editor);
  if (!ConstIncrement(editor.Grid)) return;
  StoreToolGrid(editor);
  ShowPasses(editor);
}

void PressClearTable(TToolEditor& editor) {
  Log("Usr:Clear table");
  // Only the grid is emptied; the passes follow at the next StoreToolGrid, at the end of
  // ApplyToolDg, a tab switch or OK.
  editor.Grid = TPassGrid{};
}

void PressTipAngleFromV(TToolEditor& editor) {
  TTool& t = Shown(editor);
  Extended u = 0;
  // Done sets U. TopTooNarrow leaves it silently, and NoTangent leaves it with a logged error.
  switch (TipAngleFromCone(t.SpodniPrumer, t.Radius, t.HorniPrumer, t.VyskaKuzele, u)) {
    case TTipAngle::Done:
      t.UhelSpicky = u;
      Log("Usr:Angle from V (" + Shown(u) + ")");
      break;
    case TTipAngle::TopTooNarrow:
      break;
    case TTipAngle::NoTangent:
      Log("Err:Angle from V, the corner radius does not fit the cone (La:" + std::to_string(editor.La) + ")");
      break;
  }
}

void PressCopyTool(TToolEditor& editor) {
  TDialogForm form{"CopyFromToolDg", {{"EditCopy", ""}}};
  if (!Dialogs().ShowForm(form)) return;
  int from = 0;
  const std::string* value = FormValue(form, "EditCopy");
  // Truncated reading takes "3.7" as 3; anything outside 1..ToolCount is logged and ignored.
  if (value == nullptr || !ParseIntTruncated(*value, from) || from < 1 || from > ToolCount) {
    Log("Err:Copy tool, no layer T1..T64 (" + (value ? *value : std::string()) + ")");
    return;
  }
  Log("Usr:Copy from T" + std::to_string(from));
  // Copying a layer onto itself is logged but changes nothing.
  if (from == editor.La) return;
  // The whole tool is copied from the working copy, so unconfirmed edits of the source layer come
  // along. The grid is then replaced by its passes.
  Shown(editor) = MainVars.ToolCopy[from];
  ShowPasses(editor);
}

void PressGeneralParam(TToolEditor& editor) {
  // Stored first because ShowPasses rebuilds the grid afterwards in a possibly new unit.
  // Glob.SpolParObr changes at once, so Cancel in the tool editor does not undo it.
  StoreToolGrid(editor);
  TDialogForm form = GenParamDgForm(Glob.SpolParObr);
  if (!Dialogs().ShowForm(form)) return;
  ApplyGenParamDg(form, Dialogs().AnsweredControls(), Glob.SpolParObr);
  ShowPasses(editor);  // the feed columns follow the unit
}

void PressOpenSet(TToolEditor& editor) {
  std::string path = ToolFolder();
  if (!Dialogs().OpenFile("Parametry obrábění", "Parametry obrábění (*.set)|*.set|", path)) return;
  // A failed load keeps the caption and the grid as they were.
  if (!LoadMillset(path, true)) return;
  editor.Caption = "Parametry obrábění " + path;
  ShowPasses(editor);
}

void PressSaveSet(TToolEditor& editor) {
  // Stored first so the shown layer's typed cells are part of the saved file.
  StoreToolGrid(editor);
  const std::string path = ChooseSaveName("Parametry obrábění", "Parametry obrábění (*.set)|*.set|", ".set");
  if (path.empty()) return;
  if (SaveMillset(path, true, true)) editor.Caption = "Parametry obrábění " + path;
}

void PressOpenGeo(TToolEditor& editor) {
  std::string path = ToolFolder();
  if (!Dialogs().OpenFile("Geometrie nástroje", "Geometrie nástroje (*.geo)|*.geo|", path)) return;
  // Writes into the shown layer's tool; the grid is not redisplayed here.
  OpenToolGeo(editor.La, path);
}

void PressSaveGeo(TToolEditor& editor) {
  const std::string path = ChooseSaveName("Geometrie nástroje", "Geometrie nástroje (*.geo)|*.geo|", ".geo");
  if (!path.empty()) SaveToolGeo(editor.La, path);
}

void PressReport(TToolEditor& editor) {
  // The report is written from MainVars.ToolCopy, so the shown layer's cells are stored into it
  // first.
  StoreToolGrid(editor);
  const std::string path = ChooseSaveName("Technologická návodka", "Technologická návodka (*.txt)|*.txt|", ".txt");
  if (path.empty()) return;
  if (!SaveToolReport(path, Glob.DrawingPath, MainVars.ToolCopy, Glob.SpolParObr)) {
    Dialogs().Message("Soubor se nepodarilo zapsat");
  }
}

void ConfirmToolDialog(TToolEditor& editor) {
  StoreToolGrid(editor);
  // The edge-length result is not consulted here, so OK always goes on to commit.
  CheckEdgeLength(editor.La, true);
  // Computed before the copy on the next line; afterwards every layer would compare equal to
  // Glob.Tool.
  MainVars.ToolLayersChanged = ChangedToolLayers();
  Glob.Tool = MainVars.ToolCopy;
  MainVars.Ports.Ui->Redraw();
}

TDialogForm GenParamDgForm(const TSpolParObr& par) {
  // The rapid speed is shown ×60 in mm/min. The material shows the list entry at MatIndex when
  // valid, otherwise the stored MatPolot text.
  const bool perMin = par.VelUnit == MmPerMin;
  std::string material = par.MatPolot;
  if (par.MatIndex >= 0 && static_cast<size_t>(par.MatIndex) < Glob.Material.size()) {
    material = Glob.Material[static_cast<size_t>(par.MatIndex)].Jmeno;
  }
  return TDialogForm{"GenParamDg",
                     {{"RBtnMmPerSec", FormFlag(!perMin)},
                      {"RBtnMmPerMin", FormFlag(perMin)},
                      {"EditCrossingRate", Shown(perMin ? par.Rychloposuv * FeedPerMin : par.Rychloposuv)},
                      {"EditMatCrossHeight", Shown(par.PrejezdNadMat)},
                      {"EditClampCrossHeight", Shown(par.PrejezdNadUpin)},
                      {"EditDepthToPlunge", Shown(par.DepthToPlunge)},
                      {"EditStartXYNote", par.PocatekXY},
                      {"EditSizeNote", par.RozmerPolot},
                      {"EditMaterialNote", material},
                      {"EditNote", par.Poznamka}}};
}

void ApplyGenParamDg(const TDialogForm& form, const std::vector<std::string>& answered, TSpolParObr& par) {
  const std::string* perMin = FormValue(form, "RBtnMmPerMin");
  const std::string* perSec = FormValue(form, "RBtnMmPerSec");
  // The unit is set before the rate is read, so a typed rate is converted with the unit chosen in
  // the same answer.
  if (perMin != nullptr && TrueText(*perMin)) par.VelUnit = MmPerMin;
  else if (perSec != nullptr && TrueText(*perSec)) par.VelUnit = MmPerSec;
  Extended v = 0;
  // The rapid speed is typed in the unit chosen with it; only a typed value changes it.
  const bool typedRate =
      answered.empty() || std::find(answered.begin(), answered.end(), "EditCrossingRate") != answered.end();
  if (const std::string* rate = FormValue(form, "EditCrossingRate"); typedRate && rate && ParseNumber(*rate, v) && v >= 0) {
    par.Rychloposuv = par.VelUnit == MmPerMin ? v / FeedPerMin : v;
  }
  // The heights have no range test; text that does not read keeps the old value.
  if (const std::string* s = FormValue(form, "EditMatCrossHeight"); s && ParseNumber(*s, v)) par.PrejezdNadMat = v;
  if (const std::string* s = FormValue(form, "EditClampCrossHeight"); s && ParseNumber(*s, v)) par.PrejezdNadUpin = v;
  if (const std::string* s = FormValue(form, "EditDepthToPlunge"); s && ParseNumber(*s, v)) par.DepthToPlunge = v;
  if (const std::string* s = FormValue(form, "EditStartXYNote")) par.PocatekXY = *s;
  if (const std::string* s = FormValue(form, "EditSizeNote")) par.RozmerPolot = *s;
  if (const std::string* s = FormValue(form, "EditNote")) par.Poznamka = *s;
  if (const std::string* s = FormValue(form, "EditMaterialNote")) {
    // Only a name from the material list is taken, and with duplicate names the last match wins.
    // Other text leaves MatIndex and MatPolot unchanged.
    for (size_t i = 0; i < Glob.Material.size(); ++i) {
      if (Glob.Material[i].Jmeno == *s) {
        par.MatIndex = static_cast<int>(i);
        par.MatPolot = *s;
      }
    }
  }
}

const std::vector<TControlMeaning>& ToolDgMeanings() {
  // Documentation rows; the first row of a group also describes its numbered siblings.
  static const std::vector<TControlMeaning> meanings = {
      {"TabT1", "layer tabs TabT1 … TabT64: TRUE switches to that layer as a click does (the layer left is stored "
                "and its passes checked against the edge length, which may refuse)"},
      {"EditToolType", "tool type: a name of the milling types (or its number)"},
      {"EditToolName", "tool name"},
      {"EditToolMaterial", "tool material"},
      {"EditTnum", "T: position in the magazine"},
      {"EditDnum", "D: correction number"},
      {"EditToolDSpodni", "Ds: bottom diameter, not negative"},
      {"EditToolR", "R: corner radius, not negative"},
      {"EditToolU", "U: tip angle in degrees, 0..180"},
      {"EditToolV", "V: cone height, not negative"},
      {"EditToolDHorni", "Dh: top diameter, not negative"},
      {"EditToolBrit", "B: cutting edge length, not negative"},
      {"EditPocetBritu", "z: number of teeth"},
      {"EditLayNote", "the layer's note"},
      {"EditLaySpindleWait", "dwell after spindle start (s)"},
      {"EditLayAIndexAxisAngle", "A axis angle (degrees)"},
      {"ChBoxLayNoRetreat", "no retract between passes"},
      {"ChBoxLayaserUse", "the layer drives a laser / plasma / water jet"},
      {"EditToolLaserWaitStart", "dwell after laser switch-on (s)"},
      {"EditLaserTime2", "dwell after laser switch-off (s)"},
      {"ChBoxToolCoolCross", "coolant on during rapid moves"},
      {"EditLayDepthByRapid", "depth reached at rapid speed"},
      {"EditLayCoolWait", "dwell after coolant start (s)"},
      {"ChBoxLayAirClearingUse", "air blast after leaving the cut"},
      {"EditLayAirClearingCount", "number of air blasts"},
      {"EditLayAirClearingTime", "length of one air blast (s)"},
      {"EditN", "\"RezPod\": spindle speed n (recomputes Vc, Vf)"},
      {"EditMaxN", "maximum spindle speed"},
      {"EditMaxPwr", "maximum spindle load (W)"},
      {"EditVc", "cutting speed Vc in m/min (recomputes n, Vf)"},
      {"EditFz", "feed per tooth (recomputes Fn, Vf)"},
      {"EditFn", "feed per revolution (recomputes Fz, Vf)"},
      {"EditAe", "side load (mm, or % with ChBoxAePercent)"},
      {"EditAp", "depth per pass (mm, or % with ChBoxApPercent)"},
      {"ChBoxAePercent", "Ae in % of the tool diameter"},
      {"ChBoxApPercent", "Ap in % of the tool diameter"},
      {"ChBoxLaserUse", "\"Výstupy\": laser"},
      {"EditLaserTime", "laser dwell (s)"},
      {"EditCoolantTime", "coolant dwell (s)"},
      {"ChBoxCoolantRapid", "coolant during rapid moves"},
      {"ChBoxOfukUse", "air blow"},
      {"EditOfukCount", "air blow count"},
      {"EditOfukTime", "air blow time (s)"},
      {"EditVf", "feed Vf in the shown unit (recomputes Fn, Fz)"},
      {"RBtnLayRapidFeedRate", "leave the cut at rapid speed; RBtnLayPlungeRate at plunge speed, "
                               "RBtnLayPlungeRateRevers with spindle reversal, RBtnLayCycleG63 tapping cycle"},
      {"RBtnLayObject", "each object with all its passes; RBtnLayPassage all objects pass by pass"},
      {"RBtnMethod0", "milling direction both; RBtnMethod1 climb, RBtnMethod2 conventional"},
      {"RBtnChlaz0", "coolant none; RBtnChlaz1 air, RBtnChlaz2 mist, RBtnChlaz3 flood"},
      {"RBtnCoolantType0", "output coolant none; 1 air, 2 mist, 3 flood"},
      {"RBtnPlunge0Method0", "\"Zápich\": plunge set 0..5 (points, open, contours, pocket roughing, pocket "
                             "finishing, surfaces) method 0 vertical, 1 tangential, 2 ramp, 3 helix; the set's "
                             "fields are EditPlunge<set><field> and ChBoxPlunge<set><field>"},
      {"CellA1", "pass grid CellA1 … CellD255: columns depth, plunge feed (\"?\" none), feed, spindle speed in "
                 "the shown units; row n is pass n, an empty row a free one"},
      {"BtnToolCalculateAngle", "\"Doplnit z V\": the tip angle from the cone height"},
      {"BtnOpenTool", "open a .geo file into the layer (asks for the file)"},
      {"BtnSaveTool", "save the layer's geometry as a .geo file (asks for the file)"},
      {"BtnLayConstIncrement", "\"Konst. přírůstek hloubky\": equal steps up to the last complete row"},
      {"BtnLayClearTab", "\"Smazat tabulku\": empties the grid"},
      {"BtnGeneralParam", "\"Společné par. obrábění\": opens GenParamDg"},
      {"BtnOpenSet", "open a .set file into every layer (asks for the file)"},
      {"BtnSaveSet", "save every layer as a .set file (asks for the file)"},
      {"BtnCopyTool", "\"Kopírovat T\": opens CopyFromToolDg"},
      {"BtnReport", "\"Návodka\": writes the tool report (asks for the file)"},
  };
  return meanings;
}

const std::vector<TControlMeaning>& GenParamDgMeanings() {
  // Documentation rows for GenParamDg, in the order of GenParamDgForm.
  static const std::vector<TControlMeaning> meanings = {
      {"RBtnMmPerSec", "feeds shown and typed in mm/s"},
      {"RBtnMmPerMin", "feeds shown and typed in mm/min"},
      {"EditCrossingRate", "rapid speed in the chosen unit"},
      {"EditMatCrossHeight", "travel height above the material (mm)"},
      {"EditClampCrossHeight", "travel height above the clamps (mm)"},
      {"EditDepthToPlunge", "height above the material where the plunge feed starts (mm)"},
      {"EditStartXYNote", "X,Y origin on the stock"},
      {"EditSizeNote", "stock size"},
      {"EditMaterialNote", "stock material: a name of the material list"},
      {"EditNote", "note"},
  };
  return meanings;
}

const std::vector<TControlMeaning>& CopyFromToolDgMeanings() {
  // The only control of CopyFromToolDg, read by PressCopyTool.
  static const std::vector<TControlMeaning> meanings = {
      {"EditCopy", "\"Kopírovat z T\": the layer 1..64 whose tool is shown in the current tab"},
  };
  return meanings;
}

bool RunToolDialog(int la, int* shownLa) {
  Log("Sys:ToolDg Open");
  // Every edit goes to this working copy, and Glob.Tool changes only in ConfirmToolDialog.
  MainVars.ToolCopy = Glob.Tool;
  TToolEditor editor;
  // A layer out of range falls back to the drawn layer, and then to 1.
  if (la < 1 || la > ToolCount) la = Glob.LayerDraw;
  editor.La = la >= 1 && la <= ToolCount ? la : 1;
  ShowPasses(editor);
  bool ok = false;
  for (;;) {
    TDialogForm form = ToolDgForm(editor);
    ok = Dialogs().ShowForm(form);
    const std::vector<std::string> answered = Dialogs().AnsweredControls();
    // A window acts on the editor its fields show (its tabs and buttons act while it is open).
    if (answered.empty()) editor = ToolEditorOf(form);
    // Applied on Cancel too, so that declining the loss question shows the dialog again with the
    // edits kept.
    ApplyToolDg(form, answered, editor);
    if (ok) {
      Log("Usr:ok");
      ConfirmToolDialog(editor);
      break;
    }
    Log("Usr:cancel");
    // Agreeing to lose the changes leaves without confirming, and Glob.Tool keeps its old tools.
    if (Dialogs().Question(LoseChanges)) break;
    // Stops the loop when no further answer is available, which would otherwise show the form
    // endlessly.
    if (Dialogs().FormUnanswered()) {
      Log("Sys:ToolDg ends as Cancel, no answer queued");
      break;
    }
  }
  // Logs from the working copy, so after Cancel the logged name may be an unconfirmed one.
  const TTool& t = MainVars.ToolCopy[editor.La];
  Log("Sys:ToolDg Close ( ToolName:" + t.JmNastroje + ", La:" + std::to_string(editor.La) +
      ", Tnum:" + std::to_string(t.Tnum) + ", Dnum:" + std::to_string(t.Dnum) + ")");
  if (shownLa != nullptr) *shownLa = editor.La;
  return ok;
}

// TOOL ("Parametry obrábění"): the tool editor; it takes no undo snapshot.
void ComTool() {
  Log("Sys:ComTool Start");
  MainVars.ComCnt = -1;
  // Follow-up operations run only when the dialog ended with OK.
  if (RunToolDialog()) OpsAfterToolChange();
  Log("Sys:ComTool End");
}

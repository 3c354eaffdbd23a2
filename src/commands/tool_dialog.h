// The tool editor ("Parametry obrábění", ToolDg) and its two small dialogs, the general machining
// parameters (GenParamDg) and the copy from another layer (CopyFromToolDg), as form models over the
// working copy of the 64 layer tools (MainVars.ToolCopy), and TOOL, which runs the editor.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "cam/pass_grid.h"
#include "commands/text_dialog.h"
#include "platform/ports.h"

// The editor while it is open: the layer of the shown tab and its pass grid as typed.
struct TToolEditor {
  int La = 1;
  TPassGrid Grid;
  std::string Caption = "Parametry obrábění";
};

// The controls of the shown tab with the working copy's values: the tabs TabT1..TabT64, the
// geometry ("Info/Geo"), the cutting conditions ("RezPod"), the six plunge sets ("Zápich"), the
// outputs ("Výstupy"), the layer's group "Technologie" with the pass grid CellA1..CellD255, and the
// buttons (FALSE; TRUE presses one).
TDialogForm ToolDgForm(const TToolEditor& editor);

// Applies an answer to the form: a tab given TRUE is switched to as a click does (the tab left is
// stored and checked by CheckEdgeLength, which may refuse), then the answered controls are typed
// in their order (with none, as from a window: the controls whose values differ from what the
// editor shows), buttons pressed where they stand. A number that does not read, or an impossible
// tool value, keeps the old value.
void ApplyToolDg(const TDialogForm& form, const std::vector<std::string>& answered, TToolEditor& editor);

// The editor a form shows: the layer of its tab given TRUE (T1 when none) and its pass grid.
TToolEditor ToolEditorOf(const TDialogForm& form);
// The window's side of the editor: control acted on (a tab clicked, a button pressed, a field of
// "RezPod" typed into, which recalculates the others, a switch of Ap or Ae between mm and % of the
// tool diameter, which converts its value) with the fields as the window shows them.
// The edits made since the fields were last shown are typed first, then the tab is switched to
// or the button pressed, and the fields show the editor again. caption: the window's title, which
// opening or saving a .set file changes.
void PressToolDg(const std::string& control, TDialogForm& form, std::string& caption);
// The controls of "RezPod" to show in red after control was typed into: the one the recalculation
// from it lacks (a value missing, zero or negative where a positive one is needed: the edited one,
// the diameter or the teeth) and Ap or Ae when not positive.
std::vector<std::string> ToolDgRedControls(const TDialogForm& form, const std::string& control);

// Switches to layer la's tab: the shown layer is stored and checked first; false (and no switch)
// when its passes exceed the edge length.
bool SwitchToolTab(TToolEditor& editor, int la);
// The grid into the shown layer's passes.
void StoreToolGrid(TToolEditor& editor);

// The layers whose tool, plunge sets or final depth differ between the working copy and Glob.Tool
// (CompareTool, ComparePlunge, CompareDepth), [1..64].
std::array<bool, ToolCount + 1> ChangedToolLayers();

// The buttons of the editor: "Konst. přírůstek hloubky", "Smazat tabulku", "Doplnit z V",
// "Kopírovat T", "Společné par. obrábění", the .set and .geo files and "Návodka".
void PressConstIncrement(TToolEditor& editor);
void PressClearTable(TToolEditor& editor);
void PressTipAngleFromV(TToolEditor& editor);
void PressCopyTool(TToolEditor& editor);
void PressGeneralParam(TToolEditor& editor);
void PressOpenSet(TToolEditor& editor);
void PressSaveSet(TToolEditor& editor);
void PressOpenGeo(TToolEditor& editor);
void PressSaveGeo(TToolEditor& editor);
void PressReport(TToolEditor& editor);

// "OK": stores the shown layer, checks it (the result only informs), notes which layers changed
// (MainVars.ToolLayersChanged) and copies the working copy into Glob.Tool.
void ConfirmToolDialog(TToolEditor& editor);

// The general machining parameters: RBtnMmPerSec, RBtnMmPerMin, EditCrossingRate (rapid speed in the
// shown unit), EditMatCrossHeight, EditClampCrossHeight, EditDepthToPlunge, EditStartXYNote,
// EditSizeNote, EditMaterialNote (a material's name from Glob.Material), EditNote.
TDialogForm GenParamDgForm(const TSpolParObr& par);
// The rapid speed is taken in the chosen unit when it was typed (always from an interactive form).
void ApplyGenParamDg(const TDialogForm& form, const std::vector<std::string>& answered, TSpolParObr& par);

// What each control means, for docs/DIALOGS.md.
const std::vector<TControlMeaning>& ToolDgMeanings();
const std::vector<TControlMeaning>& GenParamDgMeanings();
const std::vector<TControlMeaning>& CopyFromToolDgMeanings();

// Runs the editor on the tab of layer la (0: the current drawing layer; T1 when that is not a tool
// layer), logging "Sys:ToolDg Open" and its close line. OK copies the working copy into Glob.Tool;
// Cancel asks first, and a script with nothing more queued ends it as Cancel. True for OK;
// shownLa, when given, receives the layer of the tab shown at the end.
bool RunToolDialog(int la = 0, int* shownLa = nullptr);

// The surface dialog's form model (SurfaceDg, "SurfacingDialog"): the page "Obrábění" with the
// operation's values and tool, and "Zápich" editing plunge set 5 of the tool of its layer.
#pragma once
#include <string>
#include <vector>

#include "commands/plunge_fields.h"
#include "commands/text_dialog.h"
#include "model/state/cam_op_records.h"
#include "platform/ports.h"

// The dialog's values as texts and switches. EdgeDist keeps its text while "Na hraně" disables it.
struct TSurfaceDgValues {
  std::string Name = "Povrch1";
  int La = 1;
  std::string Depth = "1";
  std::string Feed = "1";
  int EdgeMode = 1;  // 0 "Uvnitř", 1 "Na hraně", 2 "Zvenčí"
  std::string EdgeDist = "0";
  std::string Overlap = "0";
  bool Sousledne = true;
  bool AlongY = false;
  TPlungeValues Plunge;
  std::string RampLength = "5";
  std::string TgPolomer = "5";
  std::string TgUhel = "45";
};

// A new operation's values: "Povrch" + (1 + surfaces), the layer (LastLa with AutoLayNum, else the
// current drawing layer, 1 when that is no tool layer) with its final depth and plunge set 5, the
// choices of the last run (Glob.Dialogs).
TSurfaceDgValues NewSurfaceDgValues(int surfaces);
// The values of a recorded surface operation (editing, regeneration).
TSurfaceDgValues SurfaceDgValuesOf(const TCamOp& op);

// "Odstup: 0.500mm" of layer la at the depth text, or "Špatně zadaný nástroj!"; the tool's name, or
// "Hladina bez nástroje!" outside 1..64.
std::string SurfaceOffsetText(int la, const std::string& depth);
std::string SurfaceToolText(int la);

TDialogForm SurfaceDgForm(const TSurfaceDgValues& v);
// The answered form into v. The depth and feed only with Glob.AutoApplyToolOpen; "Od hrany" only
// while it is enabled (not "Na hraně"). GrBoxTool=n (1..64) makes n the layer as confirming the tool
// editor on its tab does: its final depth, its plunge set 5 and, with AutoApplyToolOpen on a new
// operation, the direction and "where" of its cutting data.
void ApplySurfaceDg(const TDialogForm& form, TSurfaceDgValues& v);

// The dialog's OK: every field of the table checked ("Od hrany" also while disabled), each failure
// logged ("Err:...") and shown; true when all pass.
bool CheckDgParam(const TSurfaceDgValues& v);
// The page "Zápich" into plunge set 5 of Glob.Tool[la] (a field that does not parse keeps its value).
void ApplySurfacePlunge(const TSurfaceDgValues& v, int la);

// The tool group's click: the tool editor on the tab of the form's layer (its pass table first
// rebuilt for the depth field with AutoApplyToolOpen). Confirmed, the tab shown becomes the layer and
// the form shows it (labels, depth, plunge page); cancelled, the tools are as they were. Logs
// "Usr:Select tool"; true when confirmed.
bool ChooseSurfaceTool(TDialogForm& form);

// Shows the dialog until its values pass CheckDgParam or it is cancelled; "Sys:SurfaceDg Open",
// "Usr:ok" / "Usr:cancel", "Sys:SurfaceDg Close (OpJm:..., OpNum:..., SurfaceLa:..., TID:...)". OK
// stores the plunge page and keeps the choices for the next run. True for OK.
bool RunSurfaceDialog(TSurfaceDgValues& v, int opNum);

// The run's parameters read from the values (the generator's value table).
struct TSurfaceRead {
  TCamOp Op;            // every field RecordSurfaceOp writes
  Extended D = 0;       // the tool's bottom diameter
  Extended Step = 0;    // between neighbouring passes: D - overlap
  Extended EdgeDist = 0;
};

// Reads every value; each invalid one adds its message to errors (and its log line, where it has
// one), in the order of the table. True when none failed.
bool ReadSurfaceDgValues(const TSurfaceDgValues& v, TSurfaceRead& read, std::vector<std::string>& errors);

const std::vector<TControlMeaning>& SurfaceDgMeanings();

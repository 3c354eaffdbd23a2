// The pocket dialog's form model (FillDg, "Výplně objektů"): three pages, "Obrábění" with the fill,
// strategy and tools, "Zápich hrubování" and "Zápich finish" editing plunge sets 3 and 4.
#pragma once
#include <string>
#include <vector>

#include "commands/plunge_fields.h"
#include "commands/text_dialog.h"
#include "model/state/cam_op_records.h"
#include "platform/ports.h"

// The dialog's values as texts and switches. The plunge pages offer no tangential entry.

struct TFillDgValues {
  std::string Name = "Výplň1";
  std::string Depth = "1";
  int FillType = 0;  // 0 "Meandry", 1 "Offsety"
  int Strategy = 0;  // 0 one tool, 1 one tool with narrow places widened, 2 main and rest tool
  std::string ThinError = "0,03";
  std::string AllError = "0,03";
  bool Crossing = true;
  std::string AngleMain = "90";
  std::string OverlapMain = "0.1";
  std::string AdditionMain = "0.05";
  std::string AngleSmall = "135";
  std::string OverlapSmall = "0";
  std::string AdditionSmall = "0";
  bool Sousledne = true;
  bool Corner3D = false;
  std::string Corner3DUhel = "170";
  int La1 = 1;
  int La2 = 2;
  TPlungeValues Rough;  // plunge set 3 of La1
  TPlungeValues Fin;    // plunge set 4 of La1
};

// The values a new pocket starts with: the settings' last values (Glob.Dialogs), the main tool from
// the current drawing layer (1..64, else 1) or the list's LastLa with AutoLayNum, the rest tool the
// next layer (the same from 63 on), the main layer's final depth, "Výplň" + (1 + pockets).
TFillDgValues NewFillDgValues(int pockets);
// The values of a recorded pocket (editing, regeneration).
TFillDgValues FillDgValuesOf(const TCamOp& op);

TDialogForm FillDgForm(const TFillDgValues& v);
// The answered form into v; the depth only with Glob.AutoApplyToolOpen. GrBoxMainTool and
// GrBoxSmallTool pick layers 1..64 (other texts keep the layer); picking the main tool reloads the
// plunge pages from its sets.
void ApplyFillDg(const TDialogForm& form, TFillDgValues& v);

// "Jméno: name" and "Odstup.: 0.500mm" of layer la at the depth text, or "Špatně zadaný nástroj!".
std::string FillToolNameText(int la);
std::string FillToolDistText(int la, const std::string& depth);

// The plunge pages into plunge sets 3 and 4 of Glob.Tool[la] (a value that does not parse keeps
// the set's own).
void ApplyFillPlunges(const TFillDgValues& v, int la);

// Shows the dialog; "Sys:FillDg Open", "Usr:ok" / "Usr:cancel", "Sys:FillDg Close". True for OK.
bool RunFillDialog(TFillDgValues& v);

// The parameters of a pocket run read from the values, angles normalised into [0, pi) radians, with
// the tool geometry they imply.
struct TFillRead {
  TCamOp Op;           // Name, La1, La2, Depth and every pocket field of the record
  Extended H = 0;      // the depth the distances are taken at
  Extended D1 = 0, R1 = 0, S1 = 0;  // main tool: distance, bottom radius, step
  Extended D2 = 0, R2 = 0, S2 = 0;  // rest tool (strategy 2)
};

// Reads every value; each invalid one logs "Err:..." and adds its message to errors, in the order
// of the table. True when none failed.
bool ReadFillDgValues(const TFillDgValues& v, TFillRead& read, std::vector<std::string>& errors);

const std::vector<TControlMeaning>& FillDgMeanings();

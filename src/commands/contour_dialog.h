// The contour dialog's form model (ContourDg, "Parametry obrábění kontury") and its validation.
#pragma once
#include <string>
#include <vector>

#include "cam/contour_paths.h"
#include "commands/plunge_fields.h"
#include "commands/text_dialog.h"
#include "platform/ports.h"

// The dialog's values as texts and switches; the page "Zápich" edits plunge set 2 of the tool of
// layer La, its tangential group the operation's own leads.
struct TContourDgValues {
  std::string Name = "Kontura1";
  std::string Tool = "1";  // the tool layer 1..64
  std::string Depth = "1";
  std::string Feed = "1";
  bool Fillet = false;
  bool Inside = false;
  bool Outside = true;
  bool Revers = true;
  bool Sousledne = true;
  std::string Addition = "0";
  bool Corner3D = false;
  std::string Corner3DUhel = "170";
  TPlungeValues Plunge;
  bool TgIn = false;
  bool TgOut = false;
  std::string TgPolomer = "1";
  std::string TgUhel = "45";
};

// The values a new contour starts with: side, direction and allowance from the settings
// (Glob.Dialogs), the layer from the current drawing layer (1..64, else 1), its final depth, the
// name "Kontura" + (1 + contours), the page "Zápich" from that layer's plunge set 2.
TContourDgValues NewContourDgValues(int contours);
// The values of an operation's parameters (editing), the depth and name given.
TContourDgValues ContourDgValuesOf(const TContourPar& par, const std::string& name, Extended depth);

// "Odstup: 0.500mm" for layer la at the depth text (the layer's final depth when it does not parse),
// or "Špatně zadaný nástroj!" when the tool gives no distance.
std::string OffsetLabelText(int la, const std::string& depth);

TDialogForm ContourDgForm(const TContourDgValues& v);
// The answered form into v; the depth and feed keep their values unless Glob.AutoApplyToolOpen is on.
void ApplyContourDg(const TDialogForm& form, TContourDgValues& v);

// The dialog's OK: every field of the table checked, each failure logged ("Err:...") and shown; true
// when all pass.
bool CheckDgParam(const TContourDgValues& v);

// The layer of the tool text, 1..64; 0 when it is not such a number.
int ContourDgLayer(const TContourDgValues& v);
// The page "Zápich" into plunge set 2 of Glob.Tool[la] (a field that does not parse keeps its value).
void ApplyContourPlunge(const TContourDgValues& v, int la);

// Shows the dialog until its values pass CheckDgParam (each failing OK shows it again) or it is
// cancelled; "Sys:ContourDg Open", "Usr:ok" / "Usr:cancel", "Sys:ContourDg Close". True for OK.
bool RunContourDialog(TContourDgValues& v);

const std::vector<TControlMeaning>& ContourDgMeanings();

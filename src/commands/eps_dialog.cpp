// The EPS import dialog as a form model.
#include "commands/eps_dialog.h"

#include <algorithm>

#include "commands/command_steps.h"
#include "commands/form_fields.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {

constexpr Extended MinErrorConv = 0.000001L, MaxErrorConv = 1;

}  // namespace

TDialogForm EpsInDgForm() {
  return TDialogForm{"EpsInDg",
                     {{"EditAxisX", NumText(Glob.Dest.x)},
                      {"EditAxisY", NumText(Glob.Dest.y)},
                      {"RBtnToLine", FormFlag(!Glob.Dialogs.EpsToArcs)},
                      {"RBtnToArc", FormFlag(Glob.Dialogs.EpsToArcs)},
                      {"EditErrConv", NumText(Glob.ErrorConv)}}};
}

void ApplyEpsInDg(const TDialogForm& form) {
  // The radio button that became TRUE is the new choice (the other may still read TRUE).
  bool& arcs = Glob.Dialogs.EpsToArcs;
  if (FormTrue(form, arcs ? "RBtnToLine" : "RBtnToArc")) arcs = !arcs;
  Extended error = 0;
  Osy dest;
  if (!ParseNumberReported(FormText(form, "EditErrConv"), error, true)) {
    Log("Err:Wrong number Error (" + FormText(form, "EditErrConv") + ")");
    return;
  }
  if (!ParseNumberReported(FormText(form, "EditAxisX"), dest.x, true) || !CoordinateInRange({dest.x, 0})) {
    Log("Err:Wrong number X pos (" + FormText(form, "EditAxisX") + ")");
    return;
  }
  if (!ParseNumberReported(FormText(form, "EditAxisY"), dest.y, true) || !CoordinateInRange({0, dest.y})) {
    Log("Err:Wrong number Y pos (" + FormText(form, "EditAxisY") + ")");
    return;
  }
  Glob.ErrorConv = std::clamp(error, MinErrorConv, MaxErrorConv);
  Glob.Dest = dest;
}

bool RunEpsInDialog() {
  TDialogForm form = EpsInDgForm();
  Log("Sys:EpsInDg Open");
  const bool ok = MainVars.Ports.Dialogs->ShowForm(form);
  if (ok) {
    Log("Usr:ok");
    ApplyEpsInDg(form);
  } else {
    Log("Usr:cancel");
  }
  Log("Sys:EpsInDg Close (Xpos:" + FormText(form, "EditAxisX") + ", Ypos:" + FormText(form, "EditAxisY") + ", Err;" +
      FormText(form, "EditErrConv") + ", Curves:" + (Glob.Dialogs.EpsToArcs ? "Arcs" : "Lines"));
  return ok;
}

const std::vector<TControlMeaning>& EpsInDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"EditAxisX", "\"osa X\" (group \"Poloha levého, spodního rohu\"): where the lower-left corner of what was "
                    "read goes, x"},
      {"EditAxisY", "\"osa Y\": the same, y"},
      {"RBtnToLine", "\"Na úsečky\": curves become straight segments"},
      {"RBtnToArc", "\"Na oblouky\" (TRUE when first opened, then the last choice of the run): curves become arcs"},
      {"EditErrConv", "\"Maximální chyba\" (mm): the largest distance between a curve and what replaces it, held "
                      "to 0.000001 .. 1 (settings key EpsImpErr)"},
  };
  return meanings;
}

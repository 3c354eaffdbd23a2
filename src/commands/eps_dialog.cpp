// The EPS import dialog as a form model.
#include "commands/eps_dialog.h"

#include <algorithm>

#include "commands/command_steps.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {

constexpr Extended MinErrorConv = 0.000001L, MaxErrorConv = 1;

std::string Flag(bool on) { return on ? "TRUE" : "FALSE"; }

std::string Text(const TDialogForm& form, const std::string& control) {
  for (const TFormField& field : form.Fields)
    if (field.Control == control) return field.Value;
  return "";
}

}  // namespace

TDialogForm EpsInDgForm() {
  return TDialogForm{"EpsInDg",
                     {{"EditAxisX", NumText(Glob.Dest.x)},
                      {"EditAxisY", NumText(Glob.Dest.y)},
                      {"RBtnToLine", Flag(!Glob.Dialogs.EpsToArcs)},
                      {"RBtnToArc", Flag(Glob.Dialogs.EpsToArcs)},
                      {"EditErrConv", NumText(Glob.ErrorConv)}}};
}

void ApplyEpsInDg(const TDialogForm& form) {
  // The radio button that became TRUE is the new choice (the other may still read TRUE).
  bool& arcs = Glob.Dialogs.EpsToArcs;
  if (UpCaseText(Text(form, arcs ? "RBtnToLine" : "RBtnToArc")) == "TRUE") arcs = !arcs;
  Extended error = 0;
  Osy dest;
  if (!ParseNumberReported(Text(form, "EditErrConv"), error, true)) {
    Log("Err:Wrong number Error (" + Text(form, "EditErrConv") + ")");
    return;
  }
  if (!ParseNumberReported(Text(form, "EditAxisX"), dest.x, true) || !CoordinateInRange({dest.x, 0})) {
    Log("Err:Wrong number X pos (" + Text(form, "EditAxisX") + ")");
    return;
  }
  if (!ParseNumberReported(Text(form, "EditAxisY"), dest.y, true) || !CoordinateInRange({0, dest.y})) {
    Log("Err:Wrong number Y pos (" + Text(form, "EditAxisY") + ")");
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
  Log("Sys:EpsInDg Close (Xpos:" + Text(form, "EditAxisX") + ", Ypos:" + Text(form, "EditAxisY") + ", Err;" +
      Text(form, "EditErrConv") + ", Curves:" + (Glob.Dialogs.EpsToArcs ? "Arcs" : "Lines"));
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

// IMPORT's placement dialog as a form model.
#include "commands/import_dialog.h"

#include "commands/form_fields.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {

}  // namespace

TDialogForm DxfInDgForm(bool tools) {
  TDialogForm form{"DxfInDg",
                   {{"RBtnZeroDxfCoord", FormFlag(Glob.DxfInZero)},
                    {"RBtnLeftBottom", FormFlag(!Glob.DxfInZero)},
                    {"EditDestX", NumText(Glob.Dest.x)},
                    {"EditDestY", NumText(Glob.Dest.y)}}};
  if (tools) form.Fields.push_back({"ChBoxTools", FormFlag(Glob.DxfInTools)});
  return form;
}

void ApplyDxfInDg(const TDialogForm& form) {
  // The radio button that became TRUE is the new choice (the other may still read TRUE).
  if (Glob.DxfInZero ? FormTrue(form, "RBtnLeftBottom") : FormTrue(form, "RBtnZeroDxfCoord"))
    Glob.DxfInZero = !Glob.DxfInZero;
  TakeFormFlag(form, "ChBoxTools", Glob.DxfInTools);
  const std::string* xText = FormValue(form, "EditDestX");
  const std::string* yText = FormValue(form, "EditDestY");
  Osy dest;
  if (xText == nullptr || !ParseNumber(*xText, dest.x) || !CoordinateInRange({dest.x, 0})) {
    Log("Err:Wrong number X pos (" + (xText ? *xText : std::string()) + ")");
    return;
  }
  if (yText == nullptr || !ParseNumber(*yText, dest.y) || !CoordinateInRange({0, dest.y})) {
    Log("Err:Wrong number Y pos (" + (yText ? *yText : std::string()) + ")");
    return;
  }
  Glob.Dest = dest;
}

bool RunDxfInDialog(bool tools) {
  TDialogForm form = DxfInDgForm(tools);
  Log("Sys:DxfInDg Open");
  const bool ok = MainVars.Ports.Dialogs->ShowForm(form);
  if (ok) {
    Log("Usr:ok");
    ApplyDxfInDg(form);
  } else {
    Log("Usr:cancel");
  }
  Log("Sys: DxfInDg Close (Xpos:" + NumText(Glob.Dest.x) + " Ypos:" + NumText(Glob.Dest.y) +
      " Origin:" + (Glob.DxfInZero ? "0,0" : "Down-left") + ")");
  return ok;
}

const std::vector<TControlMeaning>& DxfInDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"RBtnZeroDxfCoord", "\"0,0 KDF nebo DXF souřadnic\" (TRUE when first opened, then the last choice): the "
                           "file's origin goes to the destination point"},
      {"RBtnLeftBottom", "\"Levý, spodní roh\": the lower-left corner of what was read goes to the destination point"},
      {"EditDestX", "\"osa X\": the destination point's x, a number"},
      {"EditDestY", "\"osa Y\": the destination point's y, a number"},
      {"ChBoxTools", "drawings only: their tools, cutting conditions, plunges and outputs are read too"},
  };
  return meanings;
}

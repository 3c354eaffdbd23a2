// IMPORT's placement dialog as a form model.
#include "commands/import_dialog.h"

#include "model/state/log.h"
#include "model/state/state.h"

namespace {

std::string Flag(bool on) { return on ? "TRUE" : "FALSE"; }

const std::string* Field(const TDialogForm& form, const std::string& control) {
  for (const TFormField& field : form.Fields)
    if (field.Control == control) return &field.Value;
  return nullptr;
}

bool FieldTrue(const TDialogForm& form, const std::string& control, bool fallback) {
  const std::string* v = Field(form, control);
  return v == nullptr ? fallback : UpCaseText(*v) == "TRUE";
}

}  // namespace

TDialogForm DxfInDgForm(bool tools) {
  TDialogForm form{"DxfInDg",
                   {{"RBtnZeroDxfCoord", Flag(Glob.DxfInZero)},
                    {"RBtnLeftBottom", Flag(!Glob.DxfInZero)},
                    {"EditDestX", NumText(Glob.Dest.x)},
                    {"EditDestY", NumText(Glob.Dest.y)}}};
  if (tools) form.Fields.push_back({"ChBoxTools", Flag(Glob.DxfInTools)});
  return form;
}

void ApplyDxfInDg(const TDialogForm& form) {
  // The radio button that became TRUE is the new choice (the other may still read TRUE).
  if (Glob.DxfInZero ? FieldTrue(form, "RBtnLeftBottom", false) : FieldTrue(form, "RBtnZeroDxfCoord", false))
    Glob.DxfInZero = !Glob.DxfInZero;
  Glob.DxfInTools = FieldTrue(form, "ChBoxTools", Glob.DxfInTools);
  const std::string* xText = Field(form, "EditDestX");
  const std::string* yText = Field(form, "EditDestY");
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

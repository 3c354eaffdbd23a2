// FILTR's dialog as a form model.
#include "commands/filter_dialog.h"

#include "commands/command_steps.h"
#include "commands/form_fields.h"
#include "model/state/state.h"

namespace {

const char* const FilterHelp =
    "Filtr úseků: z vybraných polyline vypustí úseky kratší než zadaná délka (v mm, nejvýše 1 mm).\r\n"
    "Duplicitní polyline: smaže polyline, které opakují jinou vybranou polyline (i s jiným počátkem "
    "nebo opačným směrem), jen ve stejné hladině nebo v jakékoli.\r\n"
    "Oblouky s \"loukotěmi\": smaže samostatné oblouky a úsečky vedoucí z jejich středu na délku "
    "poloměru, jak je mívají importované výkresy.";

std::string ParamLine(const TFilterChoice& c) {
  return std::string("Sys:Filter param:") + (c.Short ? "FilterShort:true" : "FilterShort:false") +
         ", ShortLen:" + c.ShortLen + (c.Duplicity ? " DeleteDuplicit:true" : " DeleteDupl:false") +
         (c.AnyLayer ? " DuplicityDetect:Any layer" : " DuplicityDetect:Same layer") +
         (c.Arcs ? " DeleteArcRungs:true" : " DeleteArcRungs:false");
}

}  // namespace

TDialogForm FiltrDgForm(const TFilterChoice& c) {
  return TDialogForm{"FiltrDg",
                     {{"ChBoxSmall", FormFlag(c.Short)},
                      {"EditSmall", c.ShortLen},
                      {"ChBoxDuplicity", FormFlag(c.Duplicity)},
                      {"RBtnEqLayer", FormFlag(!c.AnyLayer)},
                      {"RBtnAnyLayer", FormFlag(c.AnyLayer)},
                      {"ChBoxArc", FormFlag(c.Arcs)},
                      {"MemoHelp", FilterHelp}}};
}

void ApplyFiltrDg(const TDialogForm& form, TFilterChoice& c) {
  TakeFormFlag(form, "ChBoxSmall", c.Short);
  for (const TFormField& field : form.Fields) {
    if (field.Control == "EditSmall") c.ShortLen = field.Value;
  }
  TakeFormFlag(form, "ChBoxDuplicity", c.Duplicity);
  // The radio button that became TRUE is the new choice (the other may still read TRUE).
  if (c.AnyLayer ? FormTrue(form, "RBtnEqLayer") : FormTrue(form, "RBtnAnyLayer"))
    c.AnyLayer = !c.AnyLayer;
  TakeFormFlag(form, "ChBoxArc", c.Arcs);
}

bool RunFilterDialog(TFilterChoice& choice) {
  TDialogForm form = FiltrDgForm(choice);
  Log("Sys:FilterDg Open");
  if (!MainVars.Ports.Dialogs->ShowForm(form)) {
    Log("Usr:cancel");
    return false;
  }
  ApplyFiltrDg(form, choice);
  Log("Usr:ok");
  Log(ParamLine(choice));
  return true;
}

const std::vector<TControlMeaning>& FiltrDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"ChBoxSmall", "\"Filtr úseků kratších než\" (initially checked): segments shorter than EditSmall dropped"},
      {"EditSmall", "the length in mm (\"(mm)\"), initially \"0,01\"; used within 0.000001 .. 1"},
      {"ChBoxDuplicity", "\"Smazat duplicitní polyline\" (initially checked)"},
      {"RBtnEqLayer", "\"Jen ve stejné hladině\" (initially TRUE): duplicates only on one layer"},
      {"RBtnAnyLayer", "\"V jakékoli hladině\": duplicates on any layers"},
      {"ChBoxArc", "\"Smazat oblouky i s \"loukotěmi\"\" (initially unchecked): one-segment arcs and the lines "
                   "from their centres a radius long deleted"},
      {"MemoHelp", "read-only: what the three filters do"},
  };
  return meanings;
}

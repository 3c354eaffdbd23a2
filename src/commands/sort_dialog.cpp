// SORT's dialog as a form model, and the ordering run of its "Start" button.
#include "commands/sort_dialog.h"

#include <sstream>

#include "commands/command_steps.h"
#include "commands/edit_report.h"
#include "commands/form_fields.h"
#include "commands/length_dialog.h"
#include "commands/pline_edit_steps.h"
#include "model/editor/layers.h"
#include "model/state/state.h"

namespace {

const char* const SortHelp =
    "Seřadí objekty zaškrtnutých hladin tak, aby přejezdy mezi nimi byly co nejkratší: od počátku "
    "(0, 0) vždy k nejbližšímu dalšímu začátku objektu. Hladiny se řadí vzestupně, každá od počátku.\r\n"
    "Obsah skupin: nejdříve se stejně seřadí objekty uvnitř skupin.\r\n"
    "Dělení skupin: skupiny s objekty v několika hladinách se nejdříve rozdělí na skupiny po hladinách.\r\n"
    "Spojování pline: navazující polyline se spojí (jen polyline stejných operací).\r\n"
    "Změny směrů polylin: polyline se obrátí, je-li blíže její konec.";

void SetField(TDialogForm& form, const std::string& control, const std::string& value) {
  for (TFormField& field : form.Fields)
    if (field.Control == control) field.Value = value;
}

std::string ParamsLine(const TSortChoice& c) {
  auto b = [](bool on) { return on ? "true" : "false"; };
  return std::string("Usr:Start sort (params:") + "SortGroups:" + b(c.SortGroups) + " DivGroups:" + b(c.DivGroups) +
         " JoinPlines:" + b(c.JoinPlines) + " ChDirPlines:" + b(c.ChDirPlines);
}

// Applies entries as the standard report (reverse: as CHANGEDIR reports reversed toolpaths).
void Report(std::vector<TEditAdr> entries, bool reverse) {
  if (entries.empty()) return;
  Glob.OpEditAdr = std::move(entries);
  Glob.OpEditAdrCnt = int(Glob.OpEditAdr.size());
  if (reverse) {
    ApplyReversingReport();
  } else {
    ApplyEditReport();
  }
  StartEditReport();
}

}  // namespace

std::string CheckedLayersText(const TSortChoice& choice) {
  std::string text;
  for (int layer = 1; layer <= ToolLayerCount; ++layer) {
    if (!choice.Layers[size_t(layer)]) continue;
    if (!text.empty()) text += ' ';
    text += "T" + std::to_string(layer);
  }
  return text;
}

TDialogForm SortDgForm(const TSortChoice& c) {
  return TDialogForm{"SortDg",
                     {{"EditLayer", CheckedLayersText(c)},
                      {"BtnNone", "FALSE"},
                      {"BtnAll", "FALSE"},
                      {"ChBoxSortGroup", FormFlag(c.SortGroups)},
                      {"ChBoxDivGroup", FormFlag(c.DivGroups)},
                      {"ChBoxJoin", FormFlag(c.JoinPlines)},
                      {"ChBoxPlineSwap1", FormFlag(c.ChDirPlines)},
                      {"BitBtnStart", "FALSE"},
                      {"BtnStatistika", "FALSE"},
                      {"MemoHelp", SortHelp}}};
}

void ApplySortDg(const TDialogForm& form, TSortChoice& c) {
  if (const std::string* layers = FormValue(form, "EditLayer")) {
    c.Layers = {};
    std::istringstream words(*layers);
    for (std::string word; words >> word;) {
      const std::string up = UpCaseText(word);
      if (up.size() < 2 || up[0] != 'T' || up.size() > 3) continue;
      int layer = 0;
      for (size_t i = 1; i < up.size(); ++i) layer = up[i] >= '0' && up[i] <= '9' ? layer * 10 + (up[i] - '0') : -1000;
      if (layer >= 1 && layer <= ToolLayerCount) c.Layers[size_t(layer)] = true;
    }
  }
  TakeFormFlag(form, "ChBoxSortGroup", c.SortGroups);
  TakeFormFlag(form, "ChBoxDivGroup", c.DivGroups);
  TakeFormFlag(form, "ChBoxJoin", c.JoinPlines);
  TakeFormFlag(form, "ChBoxPlineSwap1", c.ChDirPlines);
}

void RunSortChoice(const TSortChoice& c) {
  Log(ParamsLine(c));
  StartEditReport();
  if (c.DivGroups) {
    std::vector<TEditAdr> replaced;
    DivideGroups(MainVars.DataStart, MainVars.DataEnd, &replaced);
    Report(std::move(replaced), false);
  }
  const TSortOptions options{c.SortGroups, c.JoinPlines, c.ChDirPlines};
  TSortReport report;
  for (int layer = 1; layer <= ToolLayerCount; ++layer) {
    if (!c.Layers[size_t(layer)]) continue;
    Sort(uint8_t(layer), MainVars.DataStart, MainVars.DataEnd, Osy{0, 0}, options, MainVars.Ports.Progress, &report);
  }
  Report(std::move(report.Joined), false);
  Report(std::move(report.Reversed), true);
  MainVars.FileSaved = false;
  RecalcLayerUse();
  MainVars.Ports.Ui->Redraw();
}

bool PressSortDg(const std::string& button, TDialogForm& form) {
  if (button == "BtnNone" || button == "BtnAll") {
    TSortChoice all;
    if (button == "BtnAll") all.Layers.fill(true);
    SetField(form, "EditLayer", CheckedLayersText(all));
  } else if (button == "BitBtnStart") {
    TSortChoice choice;
    ApplySortDg(form, choice);
    RunSortChoice(choice);
  } else if (button == "BtnStatistika") {
    Log("Usr:Stats show");
    ShowLengthDialog();
  }
  SetField(form, button, "FALSE");
  return false;
}

const std::vector<TControlMeaning>& SortDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"EditLayer", "the check list of the layers \"T1\"..\"T64\": the checked captions, blank-separated "
                    "(\"T1 T3\"); none checked on opening"},
      {"BtnNone", "\"Žádná hladina\": unchecks every layer"},
      {"BtnAll", "\"Všechny hladiny\": checks every layer"},
      {"ChBoxSortGroup", "\"Obsah skupin\" (off on opening): the members of groups ordered first"},
      {"ChBoxDivGroup", "\"Dělení skupin\" (off on opening): groups on several layers split into one per layer"},
      {"ChBoxJoin", "\"Spojování pline\" (off on opening): touching polylines of the same operations joined"},
      {"ChBoxPlineSwap1", "\"Změny směrů polylin\" (off on opening): a polyline reversed when its end is nearer"},
      {"BitBtnStart", "\"Start\": orders every checked layer in ascending order from (0, 0); the dialog stays open"},
      {"BtnStatistika", "\"Statistika\": the machining statistics"},
      {"MemoHelp", "read-only: how the ordering works"},
  };
  return meanings;
}

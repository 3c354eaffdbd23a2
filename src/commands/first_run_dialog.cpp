// The first-run wizard's form model.
#include "commands/first_run_dialog.h"

#include "commands/form_fields.h"
#include "commands/settings_file.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {

std::string ControlName(const TFirstRunPage& page, size_t choice) {
  return "RBtn" + page.Key + std::to_string(choice);
}

// The chosen choice of page: the first button other than the preselected one holding TRUE (a
// script sets one button without clearing the preselected one), else the preselected one.
int ChosenOf(const TDialogForm& form, const TFirstRunPage& page) {
  for (size_t choice = 0; choice < page.Choices.size(); ++choice) {
    if (static_cast<int>(choice) == page.Preselected) continue;
    for (const TFormField& field : form.Fields) {
      if (field.Control == ControlName(page, choice) && UpCaseText(field.Value) == "TRUE") {
        return static_cast<int>(choice);
      }
    }
  }
  return page.Preselected;
}

}  // namespace

const std::vector<std::string>& LookNames() {
  static const std::vector<std::string> names = {"Aqua Graphite", "Auric", "Glossy", "Luna", "Windows", "Windows 10"};
  return names;
}

const std::vector<TFirstRunPage>& FirstRunPages() {
  static const std::vector<std::string> panel = {"Nezobrazovat", "Vždy viditelný", "Skrývat"};
  static const std::vector<TFirstRunPage> pages = {
      {"Vzhled", "GuiStyle", LookNames(), 4},
      {"Kurzor", "CursorType", {"Šipka", "Kříž", "Šipka + kříž"}, 1},
      {"Rastr", "GridType", {"Body", "Linky", "Kříž"}, 0},
      {"Panel operací", "ViewPanelOps", panel, 1},
      {"Panel hladin", "ViewPanelLays", panel, 1},
      {"Lišta ikon", "ViewPanelIcons", panel, 1},
  };
  return pages;
}

TDialogForm FirstRunDgForm() {
  TDialogForm form{"FirstRunDg", {}};
  for (const TFirstRunPage& page : FirstRunPages()) {
    for (size_t choice = 0; choice < page.Choices.size(); ++choice) {
      form.Fields.push_back({ControlName(page, choice), FormFlag(static_cast<int>(choice) == page.Preselected)});
    }
  }
  return form;
}

void ApplyFirstRunDg(const TDialogForm& form) {
  const std::vector<TFirstRunPage>& pages = FirstRunPages();
  const auto chosen = [&](size_t page) { return ChosenOf(form, pages[page]); };
  Glob.GuiStyle = LookNames()[static_cast<size_t>(chosen(0))];
  Glob.CursorType = static_cast<uint8_t>(chosen(1));
  Glob.GridType = chosen(2);
  Glob.ViewPanelOps = static_cast<uint8_t>(chosen(3));
  Glob.ViewPanelLays = static_cast<uint8_t>(chosen(4));
  Glob.ViewPanelIcons = static_cast<uint8_t>(chosen(5));
}

const std::vector<TControlMeaning>& FirstRunDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"RBtnGuiStyle0..5", "\"Vzhled\": \"Aqua Graphite\", \"Auric\", \"Glossy\", \"Luna\", \"Windows\" (preselected), "
                           "\"Windows 10\""},
      {"RBtnCursorType0..2", "\"Kurzor\": \"Šipka\", \"Kříž\" (preselected), \"Šipka + kříž\""},
      {"RBtnGridType0..2", "\"Rastr\": \"Body\" (preselected), \"Linky\", \"Kříž\""},
      {"RBtnViewPanelOps0..2", "\"Panel operací\": \"Nezobrazovat\", \"Vždy viditelný\" (preselected), \"Skrývat\""},
      {"RBtnViewPanelLays0..2", "\"Panel hladin\": the same choices"},
      {"RBtnViewPanelIcons0..2", "\"Lišta ikon\": the same choices"},
      {"OK", "\"Další\" on the last page: the choices stored, Default.cfg and Style written"},
  };
  return meanings;
}

bool RunFirstRunWizard() {
  Log("Sys:FirstRunDg Open");
  TDialogForm form = FirstRunDgForm();
  const bool finished = MainVars.Ports.Dialogs->ShowForm(form);
  if (finished) {
    ApplyFirstRunDg(form);
    if (SaveDefaultCfg()) SaveStyle();
    MainVars.Ports.Ui->ApplyPanels();
  } else {
    Log("Usr:cancel");
  }
  Log("Sys:FirstRunDg Close");
  return finished;
}

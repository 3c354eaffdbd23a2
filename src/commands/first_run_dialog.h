// The first-run wizard ("Quillmark první spuštění", FirstRunDg): the first choices of a new user,
// kept in Default.cfg and "Style".
#pragma once
#include <string>
#include <vector>

#include "commands/text_dialog.h"
#include "platform/ports.h"

// The looks the wizard and the settings dialog offer, sorted; "Windows" is the platform's own.
const std::vector<std::string>& LookNames();

// One page of the wizard: its caption, the settings key its radio buttons are named after
// (RBtn + key + the choice's number) and the captions of its choices.
struct TFirstRunPage {
  std::string Caption;
  std::string Key;
  std::vector<std::string> Choices;
  int Preselected = 0;
};
const std::vector<TFirstRunPage>& FirstRunPages();

// The wizard's radio buttons with their preselected choices: RBtnGuiStyle0..5, RBtnCursorType0..2,
// RBtnGridType0..2, RBtnViewPanelOps0..2, RBtnViewPanelLays0..2, RBtnViewPanelIcons0..2.
TDialogForm FirstRunDgForm();

// The chosen look, cursor, grid and panels into Glob: on each page the first button holding TRUE
// other than the preselected one, else the preselected choice.
void ApplyFirstRunDg(const TDialogForm& form);

const std::vector<TControlMeaning>& FirstRunDgMeanings();

// Shows the wizard ("Sys:FirstRunDg Open" ... "Sys:FirstRunDg Close"); its "Další" on the last
// page stores the choices and writes Default.cfg and "Style". True when it was finished.
bool RunFirstRunWizard();

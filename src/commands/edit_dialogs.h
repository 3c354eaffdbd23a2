// The form models of the array, align and info dialogs (ArrRectDg, ArrPolarDg, AlignDg, InfoDg);
// their fields live in MainVars.EditDialogs for the program run.
#pragma once
#include <string>
#include <vector>

#include "commands/text_dialog.h"
#include "platform/ports.h"

// The nine reference points of AlignDg, in the order of TEditDialogValues::AlignChoice.
extern const char* const AlignButtons[9];

TDialogForm ArrRectDgForm();
TDialogForm ArrPolarDgForm();
TDialogForm AlignDgForm();
// The values of an answered form into MainVars.EditDialogs. A radio button of AlignDg that became
// TRUE is the new choice (the first such), logged "Usr:" + its name; otherwise the choice stays.
void ApplyArrRectDg(const TDialogForm& form);
void ApplyArrPolarDg(const TDialogForm& form);
void ApplyAlignDg(const TDialogForm& form);

// Each shows its dialog modally with its log lines; true for OK with the values kept.
bool RunArrRectDialog();
bool RunArrPolarDialog();
bool RunAlignDialog();

// INFO's grids: StrGridCnt (6 x 70) and StrGridSize (3 x 5) of the selected records and SelEnv.
std::vector<TDialogGrid> InfoDgGrids();

// What each control means, for docs/DIALOGS.md.
const std::vector<TControlMeaning>& ArrRectDgMeanings();
const std::vector<TControlMeaning>& ArrPolarDgMeanings();
const std::vector<TControlMeaning>& AlignDgMeanings();
const std::vector<TControlMeaning>& InfoDgMeanings();

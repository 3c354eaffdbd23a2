// The form model of SORT's dialog (SortDg, "Automatické třídění") and the ordering run its "Start"
// button makes.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "cam/toolpath_sort.h"
#include "commands/text_dialog.h"
#include "platform/ports.h"

struct TSortChoice {
  std::array<bool, ToolLayerCount + 1> Layers{};  // [1..64] checked
  bool SortGroups = false;
  bool DivGroups = false;
  bool JoinPlines = false;
  bool ChDirPlines = false;
};

// The layer check list as its field holds it: the checked captions, blank-separated ("T1 T3").
std::string CheckedLayersText(const TSortChoice& choice);
TDialogForm SortDgForm(const TSortChoice& choice);
// Takes the fields into choice; captions that name no tool layer are passed over.
void ApplySortDg(const TDialogForm& form, TSortChoice& choice);

// One run of "Start": the "Usr:Start sort (params:..." line, groups split with "Dělení skupin",
// then every checked layer sorted in ascending order from (0, 0), each replaced or reversed
// polyline and each split group reported to the operation list as an editing command reports it.
void RunSortChoice(const TSortChoice& choice);

// The buttons that act inside the dialog: BtnNone and BtnAll set the check list, BitBtnStart runs
// the sort with the fields as they stand, BtnStatistika opens the statistics. None closes it.
bool PressSortDg(const std::string& button, TDialogForm& form);

const std::vector<TControlMeaning>& SortDgMeanings();

// The form model of FILTR's dialog (FiltrDg, "Filtrace"): which filters run and with what length.
#pragma once
#include <string>
#include <vector>

#include "commands/text_dialog.h"
#include "platform/ports.h"

struct TFilterChoice {
  bool Short = true;
  std::string ShortLen = "0,01";  // as typed, read when the filter runs
  bool Duplicity = true;
  bool AnyLayer = false;  // RBtnAnyLayer; otherwise RBtnEqLayer: duplicates only within a layer
  bool Arcs = false;
};

TDialogForm FiltrDgForm(const TFilterChoice& choice);
void ApplyFiltrDg(const TDialogForm& form, TFilterChoice& choice);
// Shows the dialog with its log lines ("Sys:FilterDg Open", then "Usr:cancel", or "Usr:ok" and the
// "Sys:Filter param:" line); true for OK, with the choice taken from it.
bool RunFilterDialog(TFilterChoice& choice);
const std::vector<TControlMeaning>& FiltrDgMeanings();

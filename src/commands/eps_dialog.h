// The form model of the EPS import dialog (EpsInDg, "Parametry vstupu EPS").
#pragma once
#include <vector>

#include "commands/text_dialog.h"
#include "platform/ports.h"

// EditAxisX, EditAxisY from Glob.Dest, RBtnToLine / RBtnToArc from Glob.Dialogs.EpsToArcs,
// EditErrConv from Glob.ErrorConv.
TDialogForm EpsInDgForm();
// An OK'd form: the curve choice, then the error, X and Y read in that order; at the first that
// does not read "Err:Wrong number Error (" (X pos, Y pos) + text + ")" is logged and the stored
// values stay; otherwise the error, held to [0.000001, 1], goes to Glob.ErrorConv and the point to
// Glob.Dest.
void ApplyEpsInDg(const TDialogForm& form);
// Shows the dialog with its log lines; true for OK (the import goes on either way the numbers read).
bool RunEpsInDialog();
const std::vector<TControlMeaning>& EpsInDgMeanings();

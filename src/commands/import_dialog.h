// The form model of IMPORT's placement dialog (DxfInDg, "Parametry vstupu KDF a DXF").
#pragma once
#include <vector>

#include "commands/text_dialog.h"
#include "platform/ports.h"

// The form from Glob.Dest, Glob.DxfInZero and, for a drawing (tools), Glob.DxfInTools.
TDialogForm DxfInDgForm(bool tools);
// Takes an OK'd form into Glob: the origin choice, the tools box, and the destination point when
// both fields are numbers; otherwise "Err:Wrong number X pos (" + text + ")" (or Y) is logged and
// the point stays.
void ApplyDxfInDg(const TDialogForm& form);
// Shows the dialog with its log lines ("Sys:DxfInDg Open", "Usr:ok" or "Usr:cancel", then
// "Sys: DxfInDg Close (Xpos:..."); true for OK.
bool RunDxfInDialog(bool tools);
const std::vector<TControlMeaning>& DxfInDgMeanings();

// OPEDIT and OPDELETE, the operation choice dialog, and what a confirmed tool editor asks of the
// CAM operation list.
#pragma once
#include <string>
#include <vector>

#include "commands/text_dialog.h"
#include "platform/ports.h"

// OPEDIT: the operations panel's current operation, or the one of the selected records (a choice
// in OpChoiceDg when several), is edited through its generator's command.
void ComOpEdit();
// OPDELETE ("Smazat" in the panel): the current operation goes with its sub-operations and its
// toolpaths.
void ComOpDelete();

// The choice among operations: EditOps holds a name or a position from 1 in names.
TDialogForm OpChoiceDgForm(const std::vector<std::string>& names);
const std::vector<TControlMeaning>& OpChoiceDgMeanings();
// The position (0-based) that the answer names in names; -1 when none.
int ChosenOp(const std::string& answer, const std::vector<std::string>& names);

// The end of every command run: an operation edit that is still open is closed ("Sys:ComCamOpEdit
// End;"), its operation no longer current.
void EndOpEdit();

// After the tool editor's OK: every operation (but sub-operations) of each layer whose tool,
// plunges or final depth changed goes on the regeneration list, the layers' final depths go into
// their operations, and the list is solved.
void OpsAfterToolChange();

// After a generator rebuilt layer la's pass table to another final depth: the layer's operations
// other than except go on the regeneration list, take the new depth, and the list is solved.
void OpsAfterLayerDepthChange(int la, int except);

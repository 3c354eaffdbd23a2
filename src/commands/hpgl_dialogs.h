// The form models of the HPGL dialogs: HpInDg ("Parametry vstupu HPGL") before IMPORT of a plot
// file, HpOutDg ("HPGL výstup") before EXPORT and EXPORTSEL to one.
#pragma once
#include <string>
#include <vector>

#include "commands/text_dialog.h"
#include "exchange/hpgl_reader.h"
#include "exchange/hpgl_writer.h"
#include "platform/ports.h"

// HpInDg from Glob.Dialogs.HpImpX/Y (steps per mm), Glob.Dest and Glob.Dialogs.HpInZero.
TDialogForm HpInDgForm();
// Shows HpInDg with its log lines ("Sys:HpglInDg Open", "Usr:ok" or "Usr:cancel", "Sys:HpglInDg
// Close (..."). On OK the origin choice is taken; steps per mm that do not read or are not above
// 0 log "Err:Wrong scale X (" + text + ")" (or Y), a position that does not read "Err:Wrong pos X
// (" + text + ")" (or Y), say so and keep the stored values. True when the import may go on.
bool RunHpInDialog();
// The steps per mm of Glob.Dialogs.HpImpX/Y; false when either does not read or is not above 0.
bool HpInScale(THpglScale& scale);
const std::vector<TControlMeaning>& HpInDgMeanings();

// HpOutDg from Glob.Dialogs: EditStepX/Y, ChBoxExplodeArc, ChBoxInfoToPlt, ChBoxOnlyOne, the pen
// grid's cells CellA1..CellH8 (letter the file, number the pen), BtnDelTab, BtnFillTab ("FALSE").
TDialogForm HpOutDgForm();
// An OK'd form into Glob.Dialogs. answered lists the controls a script set, in its order: a button
// set to TRUE is pressed at its place in that order ("Usr:Delete table", "Usr:AutoFill table");
// empty, every field is taken as it stands.
void ApplyHpOutDg(const TDialogForm& form, const std::vector<std::string>& answered);
// Shows HpOutDg with its log lines; true for OK.
bool RunHpOutDialog();
// The writer's options from Glob.Dialogs.
THpglOptions HpOutOptions(bool selectedOnly);
const std::vector<TControlMeaning>& HpOutDgMeanings();

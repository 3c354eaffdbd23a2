// The settings dialog ("Nastavení", SetDg) as a form model, its buttons, and the SET command.
#pragma once
#include <string>
#include <vector>

#include "commands/text_dialog.h"
#include "platform/ports.h"

// One page of the dialog: its tab control and the caption the list at the left shows.
struct TSetDgPage {
  const char* Tab;
  const char* Caption;
};
// The twelve pages in list order.
const std::vector<TSetDgPage>& SetDgPages();
constexpr int SetDgSnapPage = 2;  // "Pomůcky"

// The cursor types as the dialog's list shows them (Glob.CursorType 0, 1, 2).
const std::vector<std::string>& CursorTypeNames();

// The fields' control names on one page, in the order the form holds them (the command grid's
// cells for "Příkazy").
std::vector<std::string> SetDgPageControls(int page);

// GlobalToEdit: the settings, the dialog choices the settings file keeps and the command table as
// the dialog's fields, the page tab of page holding TRUE. Numbers in the settings file's form,
// opacities as track-bar positions 0..10, colours as decimal 0x00BBGGRR.
TDialogForm SetDgForm(int page);

// EditToGlobal: each number field taken only when it reads as a number (whole numbers rounded, the
// log line limit and the font height truncated, a byte outside 0..255 ignored), DecNum held to
// [1, 6] and DimDecNum to [1, 4], MinOffsArc from degrees, in each radio group the first TRUE
// other than the current choice;
// then ClampSettings. The command grid is not taken (CommandGridToTable).
void EditToGlobal(const TDialogForm& form);

// The command grid's cells back into the command table: "Název v menu", "Zkrácený", "Zkratka" and
// "Opakovat" (exactly "A" for a repeated command) of row n into entry n.
void CommandGridToTable(const TDialogForm& form);

// What each control of SetDg means, for docs/DIALOGS.md.
const std::vector<TControlMeaning>& SetDgMeanings();

// Shows the dialog on page, logging "Sys:ConfigDg Open" and "Sys:ConfigDg close". Its buttons
// "Uložit Default.cfg" (BtnSave: the fields into the settings, Default.cfg and Style written) and
// "Načíst Default.cfg" (BtnLoad: Default.cfg read, the dialog closed). OK ("Usr:ok") takes the
// fields and the command grid (ComSet.cfg rewritten), applies the panels, a changed font and a
// changed look (written to "Style"); Default.cfg is not written. Cancel logs "Usr:cancel". True
// for OK.
bool RunSetDialog(int page);

// SET (ComSet in commands/command_procs.h) opens the dialog on its first page, a double click on
// the status bar's snap panels on page: "Sys:ComSet Start", the dialog, a changed MaxUndo empties
// the undo ring, the auto-save timer takes Glob.AutoSave, "Sys:ComSet End".
void OpenSetDialogOnPage(int page);

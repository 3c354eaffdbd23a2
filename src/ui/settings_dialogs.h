// The Qt windows of the settings dialog ("Nastavení") and the first-run wizard over their form
// models (commands/set_dialog.h, commands/first_run_dialog.h).
#pragma once
#include "platform/ports.h"

class QWidget;

// The settings dialog: its pages listed at the left, each field with its chooser (colour swatches,
// opacity track bars, lists of looks, cursor types and fonts, folder and file pickers, the command
// grid). Its buttons "Uložit Default.cfg" and "Načíst Default.cfg" run the form's Press. True for
// OK with the fields updated.
bool ShowSetDialog(TDialogForm& form, QWidget* parent);

// The first-run wizard: six pages stepped through with "Zpět" and "Další" ("Usr:Back", "Usr:Next");
// a look chosen is shown at once. True when "Další" was pressed on the last page.
bool ShowFirstRunDialog(TDialogForm& form, QWidget* parent);

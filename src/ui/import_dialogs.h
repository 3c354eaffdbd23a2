// IMPORT's windows: "Parametry vstupu KDF a DXF" over the form DxfInDg, and the modal progress bar
// of long imports.
#pragma once
#include "platform/ports.h"

class QWidget;

// Shows the placement dialog modally; true for OK with the form's fields as the user left them.
bool ShowDxfInDialog(TDialogForm& form, QWidget* parent);

// The window "Nový soubor" over the form NewFileDg: three pages driven by its "Další" and "Zpět".
#pragma once
#include "platform/ports.h"

class QWidget;

// Shows the wizard modally; every button acts through the form's Press, which closes the window
// at the wizard's end (the result is then false: nothing is left to apply).
bool ShowNewFileWindow(TDialogForm& form, QWidget* parent);

// The window "Zobrazení" over the form ViewDg: the pages "Hladina", "Směr" and "Pořadí".
#pragma once
#include "platform/ports.h"

class QWidget;

// Shows the form modally; the layer buttons act at once through the form's Press. True for OK with
// the fields as the user left them.
bool ShowViewWindow(TDialogForm& form, QWidget* parent);

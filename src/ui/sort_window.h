// "Automatické třídění": SORT's window over its form model SortDg.
#pragma once

#include "platform/ports.h"

class QWidget;

// The layer check list in four columns with "Žádná hladina" and "Všechny hladiny", the four options,
// a vertical progress bar that follows each "Start", "Statistika" and "Konec". Buttons act at once
// through the form's Press; the window closes only by "Konec" (or its frame), answering false.
bool ShowSortWindow(TDialogForm& form, QWidget* parent);

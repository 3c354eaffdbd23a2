// The tool editor "Parametry obrábění" and its two small dialogs as Qt windows over their form
// models (commands/tool_dialog.h): every rule runs in the model, the windows only show its fields.
#pragma once
#include "platform/ports.h"

class QWidget;

// ToolDg: the 64 layer tabs, the pages "Info/Geo", "RezPod", "Zápich" and "Výstupy", the layer's
// group "Technologie" with the pass grid, and the buttons. A tab click, a button, a key press in a
// cutting-condition field and a switch of Ap or Ae between mm and % act at once through
// PressToolDg; the fields that lack a value for the recalculation turn red. True for OK with the
// fields updated.
bool ShowToolDialog(TDialogForm& form, QWidget* parent);

// GenParamDg ("Společné parametry obrábění"): switching the speed unit converts the shown rapid
// speed at once. True for OK with the fields updated.
bool ShowGenParamDialog(TDialogForm& form, QWidget* parent);

// CopyFromToolDg ("Kopírovat nastavení hladiny"). True for OK with the field updated.
bool ShowCopyFromToolDialog(TDialogForm& form, QWidget* parent);

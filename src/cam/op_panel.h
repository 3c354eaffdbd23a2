// The operations panel as a model: its items, its current operation, hovering and the filters. The
// main window shows it; the headless program keeps it for the script's ":oppanel" lines.
#pragma once
#include <string>
#include <vector>

#include "cam/op_regen.h"

struct TOpPanel {
  std::vector<TOpPanelItem> Items;  // as shown, filters applied
  int CurrentOp = -1;               // the operation picked by a click; -1 none
};

// The items built again from the list; a current operation no longer shown is let go.
void OpPanelRebuild(TOpPanel& panel);
// A click on item (0-based): its operation becomes current and its parents the selection, logged
// "Usr:Select Op (...)". False for an item not shown.
bool OpPanelClick(TOpPanel& panel, int item);
// The mouse over item (0-based; -1 leaves the panel): its operation's parents are marked while no
// command runs, and its status text is the hint. Returns the hint; empty for no item.
std::string OpPanelHover(TOpPanel& panel, int item);
// Flips the filter whose check image carries label ("Kontury", "Výplně", "Přerovnání ploch") and
// rebuilds the items; false for another label.
bool OpPanelToggle(TOpPanel& panel, const std::string& label);
// The filters' labels in the panel's order.
const std::vector<std::string>& OpPanelFilterLabels();

// The operation dump: Logs/CamOpDump.txt under the program folder, shown in the debug panel. False,
// with an "Err:" line, when the file cannot be written.
bool CamOpDump();

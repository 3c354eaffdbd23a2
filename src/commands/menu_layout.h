// The main menu and the icon bar as data: menus, their items in order, captions, shortcuts, switches.
#pragma once
#include <string>
#include <vector>

constexpr int MenuCount = 8;  // "Soubor" .. "CAM"; icon-bar page n shows menu n
constexpr int MaxIconButtons = 19;
constexpr int MenuInfo = 2;
constexpr int MenuZobrazeni = 1;

enum class TMenuItemKind { Command, Separator, Osnap, ASnap, ASnapUp, ASnapDown, ToolLibrary, Help };

// One menu item as the window shows it.
struct TMenuEntry {
  TMenuItemKind Kind = TMenuItemKind::Separator;
  int ComNo = 0;           // the command's table row (Kind Command)
  std::string Name;        // what MenuItem() takes: the command's Orig, or "OSNAP", "U-KROK", ...
  std::string Caption;     // as applied from ComSet.cfg at start-up
  std::string Shortcut;    // canonical key text ("Ctrl+S", "Shift+F9"), empty = none
  bool Checkable = false;  // a switch: "Mřížka", "Ortogonálně", "Krok", "U-Krok", "Osnap"
};

// One icon-bar button: a menu item without the separators.
struct TIconButtonEntry {
  TMenuEntry Item;
  bool Cancels = true;  // pressing it first cancels the running command
  bool Toggle = false;  // shows the checked state of its switch
};

const char* MenuTitle(int menu);  // "" for a number out of range
std::vector<TMenuEntry> MenuEntries(int menu);
std::vector<TIconButtonEntry> IconPage(int page);
// Finds the item named as MenuItem() takes it (case-insensitive); false when none.
bool FindMenuEntry(const std::string& name, TMenuEntry& entry);
// The checked state of a switch item (false for any other item).
bool MenuItemChecked(const std::string& name);

// What an item shows now, read by the window after every event. Only "Zpět" (UNDO) changes: it can
// be chosen while there is something to undo, and then its caption names the command that the next
// UNDO reverts (the caption, a space and that command's alias, or its name when it has none).
struct TMenuItemState {
  std::string Caption;
  bool Enabled = true;
};
TMenuItemState MenuItemState(const TMenuEntry& entry);

// An icon-bar button's tooltip: the caption as it stands now, the command's alias in brackets when
// it has one ("Kružnice (C)"), and the shortcut after a dash ("Uložit (S) – Ctrl+S").
std::string IconToolTip(const TMenuEntry& entry);

// The file name (without ".svg") of an item's icon: its name in capitals, a trailing "+" or "-"
// spelt "-PLUS" or "-MINUS" ("U-KROK+" -> "U-KROK-PLUS"), so that every name makes a plain file name.
std::string IconName(const std::string& itemName);

// The "Help" window's text: every menu with its items, the commands' names and aliases, shortcuts.
std::string MenuHelpText();

// Shortcut text in the usual notation ("ctrl+s", "Shift+F9", "PgDn", "Del") to its canonical form
// ("Ctrl+S", "Shift+F9", "PgDown", "Del"; modifiers in the order Ctrl, Alt, Shift). False for a text
// that names no key, and for a key that types into the command line (a character, Space, Enter,
// Escape, Backspace, Tab) without Ctrl or Alt.
bool CanonicalShortcut(const std::string& text, std::string& canonical);

// Fixes the menu texts of the built-in commands from the table (MainVars.MenuText): MenuName
// replaces the built-in caption, Short the built-in shortcut. A shortcut that cannot be read, or that
// an earlier item in table order already holds, is dropped with an "Err:" line when report is set.
void ApplyMenuTexts(bool report);

// The command table: the built-in rows, the plug-in rows USER0..USER99, and look-ups by name or alias.
#pragma once
#include <array>
#include <string>

#include "model/state/main_vars.h"

// One built-in row as the program ships it.
struct TBuiltInCom {
  const char* Name;      // the command name, upper case
  bool Undo;             // default `Undo`
  const char* Caption;   // built-in menu caption; empty = no main-menu item
  const char* Shortcut;  // built-in shortcut text; empty = none
};
extern const std::array<TBuiltInCom, BuiltInComCount + 1> BuiltInCom;  // [0] unused

constexpr int FirstUserCom = BuiltInComCount + 1;  // row of USER0
constexpr int UserComCount = ComTableSize - BuiltInComCount;

// Row numbers the dispatcher needs by name.
constexpr int ComPrint = 9;
constexpr int ComZoomW = 13;

// Start-up state of MainVars.Prikaz, MainVars.MenuText and the prompt table: every row with its
// name, Undo flag, RBtnRep set, no alias, caption or shortcut of the user. Call before LoadComSet.
void SetComTableDefaults();

// Row (1..201) whose Orig is name, 0 if none.
int FindComByOrig(const std::string& name);
// Row matching an upper-cased typed input: equal to Orig, or to User when the input is not empty.
// The first matching row in table order wins; 0 if none.
int FindComByInput(const std::string& input);

// Plug-in commands are those whose name contains "USER".
bool IsUserCom(const std::string& orig);

// The procedure table of the geometry library that a plug-in receives: the free procedures in the
// plug-in order, each by name and code address.
#pragma once
#include <array>

struct TProcEntry {
  const char* Name;  // the procedure's name; null for an entry the program does not fill
  void* Adr;         // its code address; null for an entry the program does not fill
};

constexpr int GlobalProcCount = 66;

// The table, index 0 NumText ... index 65 HasKindOnLayer.
const std::array<TProcEntry, GlobalProcCount>& GlobalProcTable();

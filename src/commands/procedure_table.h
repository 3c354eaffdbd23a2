// The seven procedure tables a plug-in receives (plugin_api/quillmark_plugin.h gives their orders
// and the type of every entry): plain function pointers, null where the program has no procedure.
#pragma once
#include <array>

#include "plugin_api/quillmark_plugin.h"

struct TProcTables {
  std::array<void*, QmGlobal::Count> Global{};
  std::array<void*, QmPoint::Count> Point{};
  std::array<void*, QmPline::Count> Pline{};
  std::array<void*, QmMain::Count> Main{};
  std::array<void*, QmSpace::Count> Space{};
  std::array<void*, QmText::Count> Text{};
  std::array<void*, QmGroup::Count> Group{};
};

// The tables, filled once.
const TProcTables& ProcTables();

// The start-up values of the tool layers, the material list and the milling tool types.
#include "cam/tool_defaults.h"

#include "model/state/state.h"

namespace {

constexpr const char* MillTypeNames[] = {"Univerzální",     "Fréza válcová",   "Fréza kuželová",
                                         "Fréza kulová",    "Fréza toroidní",  "Fréza korunková",
                                         "Fréza závitová",  "Vrták",           "Sonda"};

// The cutting conditions and plunge sets every tool starts with; SpiralDownStep and IgnoreDepthDiv
// stay as the material had them.
void SetDefaultCutting(TMaterial& material) {
  material.Tech = TToolTech{};
  for (TToolPlunge& plunge : material.Zapich) {
    const bool downStep = plunge.SpiralDownStep;
    const bool ignoreDiv = plunge.IgnoreDepthDiv;
    plunge = TToolPlunge{};
    plunge.SpiralDownStep = downStep;
    plunge.IgnoreDepthDiv = ignoreDiv;
  }
  material.Vystup = TToolOutputs{};
}

}  // namespace

void InitMaterial() {
  Log("Sys:Init Materials");
  TMaterial material;
  material.Jmeno = "Výchozí materiál";
  Glob.Material = {material};
}

void InitToolType() {
  Log("Sys:Init Tool types");
  Glob.MillToolType.clear();
  for (const char* name : MillTypeNames) {
    TToolType type;
    type.Name = name;
    Glob.MillToolType.push_back(type);
  }
  Glob.LatheToolType.clear();
  Glob.MillTypesLast = static_cast<int>(Glob.MillToolType.size()) - 1;
  Glob.LatheTypesLast = -1;
}

void InitToolLib() {
  Log("Sys:Init ToolLib");
  Glob.ToolLib.clear();
  for (int n = 2; n <= 6; ++n) {
    TToolLib entry;
    TTool& t = entry.Tool;
    t.JmNastroje = "Fréza válc. " + std::to_string(n) + "mm";
    t.MatNastroje = "Slinutý karbid";
    t.SpodniPrumer = n;
    t.HorniPrumer = n;
    t.Radius = 0;
    t.UhelSpicky = 0;
    t.VyskaKuzele = 8;
    t.DelkaBritu = 8;
    t.PocetBritu = 2;
    // Numbered as if added one by one, so that each library tool has its own identity.
    t.TID = n - 2;
    ClearPasses(t);
    if (!Glob.Material.empty()) {
      t.Material = Glob.Material.front();
      entry.Material = {Glob.Material.front()};
    }
    Glob.ToolLib.push_back(entry);
  }
}

void ClearPasses(TTool& tool) {
  for (TPruchod& pass : tool.Pruchod) pass = TPruchod{FreeDepth, NoPlungeFeed, 5, 10000};
}

void InitTool() {
  if (Glob.Material.empty()) Log("Err:FAILED init Tools, no materials");
  for (int n = 1; n <= ToolCount; ++n) {
    TTool tool;
    tool.SpodniPrumer = 0.2L * n;
    ClearPasses(tool);
    tool.Pruchod[1].Hloubka = 0.2L;
    if (!Glob.Material.empty()) tool.Material = Glob.Material.front();
    SetDefaultCutting(tool.Material);
    Glob.Tool[n] = tool;
  }
  Glob.SpolParObr = TSpolParObr{};
}

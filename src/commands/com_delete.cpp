// DELETE: the selection leaves the drawing, and an operation left without sources or toolpaths
// goes with its sub-operations and toolpaths.
#include "commands/command_procs.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "model/editor/layers.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"

void DeleteRecords(const std::vector<Adr>& doomed) {
  MainVars.FileSaved = false;
  std::vector<uint32_t> generations;
  generations.reserve(doomed.size());
  for (Adr rec : doomed) generations.push_back(ArenaGeneration(rec));
  Log("Sys:Deleted:" + std::to_string(doomed.size()) + " objects");
  RemoveFromOperations(doomed);
  // An operation's toolpaths may already have left with it.
  for (size_t i = 0; i < doomed.size(); ++i) {
    if (ArenaGeneration(doomed[i]) == generations[i]) DeleteRec(doomed[i], MainVars.DataStart, MainVars.DataEnd);
  }
  RecalcLayerUse();
}

void ComDelete() {
  if (MainVars.ComCnt == 0) {
    StartSelection("Sys:ComDelete Start");
    return;
  }
  if (!SelectionEnded()) return;
  MainVars.ComCnt = -1;
  DeleteRecords(SelectedRecords());
  MainVars.Mouse.NextMove = mmCross;
  MainVars.Mouse.NextDown = mdNone;
  Log("Sys:ComDelete End");
}

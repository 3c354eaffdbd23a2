// DELETE: the selection leaves the drawing, and an operation left without sources or toolpaths
// goes with its sub-operations and toolpaths.
#include <algorithm>

#include "commands/command_procs.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "model/editor/layers.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"

namespace {

void AppendOnce(std::vector<int>& ops, int op) {
  if (std::find(ops.begin(), ops.end(), op) == ops.end()) ops.push_back(op);
}

// The record leaves every operation; an operation left with no parent or no child is collected.
void LeaveOperations(Adr rec, std::vector<int>& emptied) {
  TCamOpList& ops = *MainVars.CamOps;
  ForEachOp(ops.OpOfObject(rec), [&](int op, uint8_t relation) {
    if (relation == orParent) {
      ops.DeleteParent(rec, op);
      if (ops.ParCnt(op) == 0) AppendOnce(emptied, op);
    } else {
      ops.DeleteChild(rec, op);
      if (ops.ChilCnt(op) == 0) AppendOnce(emptied, op);
    }
  });
}

// From the highest index down, so that every deletion removes the operation collected: first its
// sub-operations (right after it), last to first, then its toolpaths and itself.
void DeleteOperations(std::vector<int> emptied) {
  TCamOpList& ops = *MainVars.CamOps;
  std::sort(emptied.rbegin(), emptied.rend());
  for (int op : emptied) {
    int last = op;
    while (last + 1 < ops.CamCnt() && ops.MasterOp(last + 1) == op) ++last;
    for (int sub = last; sub > op; --sub) {
      Log("Sys:Delete CamOp (OpNum:" + std::to_string(sub) + ", OpName:" + ops.Name(sub) + ")");
      ops.DeleteOp(sub);
    }
    Log("Sys:Delete CamOp:" + std::to_string(op));
    ops.DeleteAllChildren(op);
    ops.DeleteOp(op);
  }
}

}  // namespace

void ComDelete() {
  if (MainVars.ComCnt == 0) {
    StartSelection("Sys:ComDelete Start");
    return;
  }
  if (!SelectionEnded()) return;
  MainVars.ComCnt = -1;
  MainVars.FileSaved = false;
  const std::vector<Adr> doomed = SelectedRecords();
  std::vector<uint32_t> generations;
  generations.reserve(doomed.size());
  std::vector<int> emptied;
  for (Adr rec : doomed) {
    generations.push_back(ArenaGeneration(rec));
    LeaveOperations(rec, emptied);
  }
  Log("Sys:Deleted:" + std::to_string(doomed.size()) + " objects");
  DeleteOperations(emptied);
  // An operation's toolpaths may already have left with it.
  for (size_t i = 0; i < doomed.size(); ++i) {
    if (ArenaGeneration(doomed[i]) == generations[i]) DeleteRec(doomed[i], MainVars.DataStart, MainVars.DataEnd);
  }
  MainVars.Mouse.NextMove = mmCross;
  MainVars.Mouse.NextDown = mdNone;
  RecalcLayerUse();
  Log("Sys:ComDelete End");
}

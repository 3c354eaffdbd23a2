// The manual machining order: TOSTART, TOEND, ONETOSTART, ONETOEND and TOPOS move the selected
// objects within the drawing list, which is the machining order of each tool layer.
#include <algorithm>
#include <cmath>
#include <set>

#include "commands/command_procs.h"
#include "commands/command_steps.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "commands/pline_edit_steps.h"
#include "model/editor/selection.h"
#include "model/entities/entity_common.h"
#include "model/entities/group.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// An object of the current drawing layer: not a group and on it, or a group holding records of it.
bool OnDrawLayer(Adr rec) {
  const uint8_t layer = Glob.LayerDraw;
  return RecKind(rec) == KindGroup ? EnGroup.Contents(layer, rec) : RecLayer(rec) == layer;
}

// Every operation a moved object belongs to gets its parents and children attached again in the
// order of the drawing list, so that its lists follow the new machining order.
void ReattachInListOrder(const std::vector<Adr>& moved) {
  TCamOpList& ops = *MainVars.CamOps;
  if (ops.CamCnt() == 0) return;
  std::set<int> touched;
  for (Adr rec : moved) ForEachOp(ops.OpOfObject(rec), [&](int op, uint8_t) { touched.insert(op); });
  if (touched.empty()) return;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    ForEachOp(ops.OpOfObject(rec), [&](int op, uint8_t relation) {
      if (touched.count(op) == 0) return;
      if (relation == orParent) {
        ops.DeleteParent(rec, op);
        ops.AddParent(rec, op);
      } else {
        ops.DeleteChild(rec, op);
        ops.AddChild(rec, op);
      }
    });
  }
  ops.CamOpsToPanel();
}

void Finish(const std::vector<Adr>& moved) {
  ReattachInListOrder(moved);
  MainVars.Ports.Ui->Redraw();
}

// ONETOSTART / ONETOEND: each selected object changes places with its nearest neighbour of the
// current layer before (after) it. Forward, the selection is taken from the end backwards, so that
// adjacent selected objects move together.
void OneStep(bool towardsStart) {
  std::vector<Adr> selected = SelectedRecords();
  if (!towardsStart) std::reverse(selected.begin(), selected.end());
  for (Adr rec : selected) {
    Unmark(rec);
    Adr other = towardsStart ? RecPrev(rec) : RecNext(rec);
    while (other != 0 && !OnDrawLayer(other)) other = towardsStart ? RecPrev(other) : RecNext(other);
    if (other != 0) SwapRec(rec, other, MainVars.DataStart, MainVars.DataEnd);
  }
  Finish(selected);
}

}  // namespace

void ComToStart() {
  if (!SelectionDone("Sys:ComToStart Start")) return;
  const std::vector<Adr> selected = SelectedRecords();
  for (Adr rec : selected) {
    Unmark(rec);
    UnlinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
    InsertRec(0, rec, MainVars.DataStart, MainVars.DataEnd);
  }
  Finish(selected);
}

void ComToEnd() {
  if (!SelectionDone("Sys:ComToEnd Start")) return;
  const std::vector<Adr> selected = SelectedRecords();
  for (Adr rec : selected) {
    Unmark(rec);
    UnlinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
    LinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
  }
  Finish(selected);
}

void ComOneToStart() {
  if (SelectionDone("Sys:ComOneToStart Start")) OneStep(true);
}

void ComOneToEnd() {
  if (SelectionDone("Sys:ComOneToEnd Start")) OneStep(false);
}

void ComToPos() {
  static const std::string endLine = "Sys:ComToPos End";
  switch (MainVars.ComCnt) {
    case 0:
      StartSelection("Sys:ComToPos Start");
      return;
    case 1:
      if (!SelectionEnded()) return;
      AskValue(PrObjectOrder);
      return;
    default:
      break;
  }
  FinalEditStep();
  const std::string& input = MainVars.Command[2];
  Extended value = 0;
  if (!ParseNumberReported(input, value, true) || std::floor(value) != value || std::fabs(value) > 2e9L) {
    Log("Err:Wrong position (" + input + ")");
    DeselectAll(MainVars.DataStart, MainVars.DataEnd);
    Log(endLine);
    return;
  }
  int count = 0;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) count += OnDrawLayer(rec) ? 1 : 0;
  if (count < 2) {
    Log("Sys:Low objects count, nothing to change");
    DeselectAll(MainVars.DataStart, MainVars.DataEnd);
    Log(endLine);
    return;
  }
  const int p = std::clamp(int(value), 1, count);
  std::vector<Adr> moved;
  for (Adr rec : SelectedRecords()) {
    Unmark(rec);
    if (!OnDrawLayer(rec)) continue;
    UnlinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
    moved.push_back(rec);
  }
  // After the (p - 1)-th remaining object of the layer; the list's front for p = 1 (or when fewer
  // remain).
  Adr after = 0;
  int seen = 0;
  for (Adr rec = MainVars.DataStart; rec != 0 && seen < p - 1; rec = RecNext(rec)) {
    if (!OnDrawLayer(rec)) continue;
    after = rec;
    ++seen;
  }
  for (Adr rec : moved) {
    InsertRec(after, rec, MainVars.DataStart, MainVars.DataEnd);
    after = rec;
  }
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  Finish(moved);
  Log(endLine);
}

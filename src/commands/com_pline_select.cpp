// The polyline edits of one selection: EXPLODE, JOIN, CHANGEDIR, FILLETALL / CHAMFERALL,
// FILLETOFFS, WELD, DIVIDE and MARK.
#include <cmath>
#include <unordered_map>

#include "commands/command_procs.h"
#include "commands/command_steps.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "commands/pline_edit_steps.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/space.h"
#include "model/pline_ops/pline_edits.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

bool IsPline(Adr rec) { return RecKind(rec) == KindPline; }

// Step 0 a value's prompt, step 1 the selection, step 2 its end ("P" asks again): true then, after
// the final step.
bool ValueThenSelection(const std::string& startLine, TPromptNo valuePrompt, const std::string& selectPrompt) {
  switch (MainVars.ComCnt) {
    case 0:
      Log(startLine);
      AskValue(valuePrompt);
      return false;
    case 1:
      AskSelection(selectPrompt);
      return false;
    default:
      if (SelectPreviousAt(2, SelectPromptText())) return false;
      FinalEditStep();
      return true;
  }
}

}  // namespace

void ComExplode() {
  if (!SelectionDone("Sys:ComExplode Start")) return;
  StartEditReport();
  for (Adr rec : SelectedRecords()) {
    Unmark(rec);
    if (!IsPline(rec)) continue;
    const int entry = AddEditEntry(rec, 0);
    const Adr anchor = AppendAnchor(rec);
    EnPline.Explode(rec, MainVars.DataStart, MainVars.DataEnd);
    Glob.OpEditAdr[entry].New = RecordsAfter(anchor);
  }
  ApplyEditReport();
  RecalcLayerUse();
  MainVars.Ports.Ui->Redraw();
  Log("Sys:ComExplode End");
}

void ComJoin() {
  if (MainVars.ComCnt == 0) {
    StartSelection("Sys:ComJoin Start");
    return;
  }
  if (!SelectionEnded()) return;
  MainVars.ComCnt = -1;
  MainVars.FileSaved = false;
  StartEditReport();
  const std::vector<Adr> selected = SelectedRecords();
  for (Adr rec : selected) AddEditEntry(rec, 0);
  std::unordered_map<Adr, Adr> into;
  for (const TJoinEnd& end : JoinReporting(0, MainVars.DataStart, MainVars.DataEnd)) into[end.Rec] = end.Into;
  // Only what was glued is replaced; the operations of a selected source are regenerated either way.
  ApplyReplacementReport([&](Adr orig) {
    const auto joined = into.find(orig);
    return joined != into.end() ? joined->second : orig;
  });
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  RecalcLayerUse();
  MainVars.Ports.Ui->Redraw();
  Log("Sys:ComJoin End");
}

void ComChangeDir() {
  if (!SelectionDone("Sys:ComChangeDir Start")) return;
  StartEditReport();
  for (Adr rec : SelectedRecords()) {
    if (IsPline(rec)) {
      EnPline.ChangeDir(rec);
    } else if (RecKind(rec) == KindSpace) {
      EnSpace.ChangeDir(rec);
    } else {
      continue;
    }
    AddEditEntry(rec, 0, {rec});
  }
  ApplyReversingReport();
  StartEditReport();
  MainVars.Ports.Ui->Redraw();
  Log("Sys:ComChangeDir End");
}

namespace {

void FilletAllSteps(bool chamfer) {
  const std::string startLine = chamfer ? "Sys:ComChamferAll Start" : "Sys:ComFilletAll Start";
  const std::string endLine = chamfer ? "Sys:ComChamferAll End" : "Sys:ComFillerAll End";
  if (!ValueThenSelection(startLine, chamfer ? PrDistance : PrRadius, SelectPromptText())) return;
  Extended value = 0;
  if (!ParseNumberReported(MainVars.Command[1], value, true)) {
    Log(chamfer ? "Sys:wrong chamfer len" : "Sys:Wrong fillet radius");
    Log(endLine);
    return;
  }
  StartEditReport();
  for (Adr rec : SelectedRecords()) {
    Unmark(rec);
    if (!IsPline(rec)) continue;
    const Adr rounded = EnPline.FilletAll(rec, value, chamfer);
    if (rounded != 0) ReplaceAtEnd(rec, rounded);
  }
  ApplyEditReport();
  RecalcLayerUse();
  MainVars.Ports.Ui->Redraw();
  Log(endLine);
}

}  // namespace

void ComFilletAll() { FilletAllSteps(false); }
void ComChamferAll() { FilletAllSteps(true); }

namespace {

// The offset of rec by dist to the side (right of an open polyline, inside a closed one) on the
// drawing layer: the one record made, 0 when there was none or more than one.
Adr SingleOffset(Adr rec, Extended dist, bool side) {
  Adr start = 0, end = 0;
  if (EnPline.OpenPline(rec)) {
    EnPline.GenOffsetOpen(rec, dist, side, start, end, Glob.LayerDraw);
  } else {
    EnPline.GenOffsetClose(rec, dist, side, true, start, end, Glob.LayerDraw);
  }
  if (start != 0 && start == end) {
    const Adr made = start;
    UnlinkRec(made, start, end);
    return made;
  }
  FreeList(start, end);
  return 0;
}

// Out by r, in by 2r and out by r again: every corner rounded with radius r where it fits. 0 when
// a step does not give exactly one polyline.
Adr RoundedByOffsets(Adr rec, Extended r) {
  const Adr a = SingleOffset(rec, r, false);
  if (a == 0) return 0;
  const Adr b = SingleOffset(a, 2 * r, true);
  FreeLoose(a);
  if (b == 0) return 0;
  const Adr c = SingleOffset(b, r, false);
  FreeLoose(b);
  return c;
}

}  // namespace

void ComFilletOffset() {
  static const std::string line = "Sys:ComFilletOffset Start";
  if (!ValueThenSelection(line, PrRadius, SelectPromptText())) return;
  const std::string& text = MainVars.Command[1];
  Extended r = 0;
  if (!ParseNumberReported(text, r, true) || !(r > 0)) {
    Log("Err:Wrong distance (" + text + ")");
    Log(line);
    return;
  }
  StartEditReport();
  for (Adr rec : SelectedRecords()) {
    Unmark(rec);
    if (!IsPline(rec)) continue;
    const Adr rounded = RoundedByOffsets(rec, r);
    if (rounded == 0) continue;
    SetRecLayer(rounded, RecLayer(rec));
    SetRecFlags(rounded, RecFlags(rec));
    SetRecSavedFlags(rounded, RecSavedFlags(rec));
    ReplaceAtEnd(rec, rounded);
  }
  ApplyReversingReport();
  RecalcLayerUse();
  MainVars.Ports.Ui->Redraw();
  Log(line);
}

void ComWeld() {
  if (!SelectionDone("Sys:ComWeld Start")) return;
  Adr start = 0, end = 0;
  bool used = false;
  for (Adr rec : SelectedRecords()) {
    if (!IsPline(rec)) continue;
    ForEachOp(MainVars.CamOps->OpOfObject(rec), [&](int, uint8_t) { used = true; });
    UnlinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
    LinkRec(rec, start, end);
  }
  if (used) {
    MainVars.Ports.Dialogs->Message(MsgUsedByOperation);
  } else if (start != 0) {
    EnPline.Weld(start, end);
  }
  AppendList(MainVars.DataStart, MainVars.DataEnd, start, end);
  MainVars.CamOps->CamOpsToPanel();
  MainVars.Ports.Ui->Redraw();
  RecalcLayerUse();
  Log("Sys:ComWeld End");
}

void ComDivide() {
  if (!SelectionDone("Sys:ComDivide Start")) return;
  StartEditReport();
  Adr start = 0, end = 0;
  for (Adr rec : SelectedRecords()) {
    Unmark(rec);
    if (!IsPline(rec)) continue;
    AddEditEntry(rec, 0);
    UnlinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
    LinkRec(rec, start, end);
  }
  if (start != 0) {
    std::vector<Adr> divided;
    for (Adr rec = start; rec != 0; rec = RecNext(rec)) divided.push_back(rec);
    for (Adr rec : divided) EnPline.Divide(rec, start, end);
    EnPline.PlineTrunc(start, end);
    AppendList(MainVars.DataStart, MainVars.DataEnd, start, end);
  }
  // The pieces replace nothing: the divided polylines leave their operations.
  ApplyEditReport();
  FindDirAll(MainVars.DataStart, MainVars.DataEnd);
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  RecalcLayerUse();
  MainVars.Ports.Ui->Redraw();
  Log("Sys:ComDivide End");
}

// The most points Mark places on one polyline.
constexpr Extended MaxMarkCount = 1000000;

void ComMark() {
  static const std::string endLine = "Sys:ComMark End";
  if (MainVars.ComCnt == 0) MainVars.Mouse.OsnapAuto.Search = false;
  if (!ValueThenSelection("Sys:ComMark Start", PrPointCount, PromptText(PrSelectPline))) return;
  const std::string& text = MainVars.Command[1];
  Extended count = 0;
  // Halves round to even, as Mark counts.
  const bool read = ParseNumberReported(text, count, true) && std::isfinite(count);
  const Extended points = read ? std::nearbyint(count) : 0;
  if (!(points >= 3 && points <= MaxMarkCount)) {
    Log("Err:Wrong count (" + text + ")");
    Log(endLine);
    return;
  }
  Log("Usr:Count:" + std::to_string(static_cast<int64_t>(count)));
  const Adr lastBefore = MainVars.DataEnd;
  for (Adr rec : SelectedRecords()) {
    Unmark(rec);
    if (!IsPline(rec)) continue;
    const Adr group = EnPline.Mark(rec, static_cast<int32_t>(points));
    if (group != 0) LinkRec(group, MainVars.DataStart, MainVars.DataEnd);
  }
  LayerUseAppended(lastBefore);
  MainVars.Ports.Ui->Redraw();
  Log(endLine);
}

// COPY (repeated copies from one base point) and COPYTOACTIVE (copies in place on the current layer).
#include "commands/command_procs.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/entities/entity_common.h"
#include "model/entities/group.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "text/text_entity.h"

namespace {

// The chain ends at an input that is not a point; the operations the copies joined are solved.
void EndCopy(const std::string& input) {
  WrongPickPoint(input);
  FreeList(MainVars.SaveStart, MainVars.SaveEnd);
  SolveOpsToReg();
  Log("Sys:ComCopy End");
}

// One target: every scratch record copied by rel to the drawing; each copy is its entry's New.
void CopyTo(const Osy& rel) {
  MainVars.FileSaved = false;
  const Adr lastBefore = MainVars.DataEnd;
  int entry = 0;
  for (Adr scratch = MainVars.SaveStart; scratch != 0; scratch = RecNext(scratch)) {
    const Adr copy = CopyRecordTo(scratch, true, rel, MainVars.DataStart, MainVars.DataEnd);
    entry = EditEntryOfTemp(scratch, entry);
    if (entry < 0) continue;
    Glob.OpEditAdr[entry++].New = copy != 0 ? std::vector<Adr>{copy} : std::vector<Adr>{};
  }
  ReportAddedRecords(false);
  LayerUseAppended(lastBefore);
}

}  // namespace

void ComCopy() {
  switch (MainVars.ComCnt) {
    case 0:
      StartSelection("Sys:ComCopy Start");
      return;
    case 1:
      if (!SelectionEnded()) return;
      SelEnvelope();
      StartEditReport();
      for (Adr rec : SelectedRecords()) {
        const Adr scratch = CopyRecordTo(rec, false, Osy{}, MainVars.SaveStart, MainVars.SaveEnd);
        if (Glob.CopyCamOps && scratch != 0) AddEditEntry(rec, scratch);
      }
      AskPoint(PromptText(PrFrom));
      return;
    case 2:
      if (!ParsePointReported(MainVars.Command[2], Osy{}, MainVars.SavePick)) {
        EndCopy(MainVars.Command[2]);
        return;
      }
      Log("Usr:PickPoint" + CoordText(MainVars.SavePick));
      AskPoint(PromptText(PrTo), mmDragEnv);
      return;
    default:
      break;
  }
  const std::string& input = MainVars.Command[MainVars.ComCnt];
  if (!ParsePointReported(input, MainVars.SavePick, MainVars.PickPoint)) {
    EndCopy(input);
    return;
  }
  Log("Usr:PickPoint" + CoordText(MainVars.PickPoint));
  CopyTo(Rel(MainVars.SavePick, MainVars.PickPoint));
  MainVars.PickPoint = MainVars.SavePick;
  MainVars.ComCnt = 2;
  AskPoint(PromptText(PrTo), mmDragEnv);
}

void ComCopyToActive() {
  if (MainVars.ComCnt == 0) {
    StartSelection("Sys:ComCopyToActive Start");
    return;
  }
  if (!SelectionEnded()) return;
  FinalEditStep();
  const Adr lastBefore = MainVars.DataEnd;
  for (Adr rec : SelectedRecords()) {
    ClearSelected(rec);
    CopyRecordTo(rec, false, Osy{}, MainVars.DataStart, MainVars.DataEnd);
  }
  for (Adr copy = lastBefore == 0 ? MainVars.DataStart : RecNext(lastBefore); copy != 0; copy = RecNext(copy)) {
    SetRecLayer(copy, Glob.LayerDraw);
    if (RecKind(copy) == KindGroup) EnGroup.ChangeLayer(copy, Glob.LayerDraw);
    if (RecKind(copy) == KindText) EnText.ChangeLayer(copy, Glob.LayerDraw);
  }
  LayerUseAppended(lastBefore);
  Log("Sys:ComCopyToActive End");
}

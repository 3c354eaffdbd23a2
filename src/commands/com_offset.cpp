// OFFSET: parallel outlines of the selection on the side of a picked point, for one distance and
// as many selections as the user makes.
#include "commands/command_procs.h"
#include "commands/command_steps.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "commands/pline_edit_steps.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

constexpr const char* EndLine = "Sys:ComOffset End";

// The distance typed at the first step: positive and finite, or the error line.
bool OffsetDistance(Extended& d) {
  const std::string& text = MainVars.Command[1];
  if (ParseNumberReported(text, d, true) && d > 0) return true;
  Log("Err:Wrong distance (" + text + ")");
  return false;
}

// Copies of the selected records in the scratch list, each with its entry {Orig, Temp}.
void CopySelection() {
  for (Adr rec : SelectedRecords()) {
    const Adr copy = CopyRecordTo(rec, false, Osy{}, MainVars.SaveStart, MainVars.SaveEnd);
    if (copy != 0) AddEditEntry(rec, copy);
  }
}

}  // namespace

namespace {

// Each scratch polyline split at its own crossings; the pieces, in order, with the entry each came
// from (an entry's Temp is the last piece of its copy).
struct TPiece {
  Adr Rec;
  int Entry;
};
std::vector<TPiece> DividedCopies() {
  std::vector<TPiece> pieces;
  for (int e = 0; e < Glob.OpEditAdrCnt; ++e) {
    const Adr copy = Glob.OpEditAdr[e].Temp;
    if (RecKind(copy) != KindPline) {
      pieces.push_back(TPiece{copy, e});
      continue;
    }
    const Adr before = RecPrev(copy), after = RecNext(copy);
    EnPline.Divide(copy, MainVars.SaveStart, MainVars.SaveEnd);
    for (Adr rec = before == 0 ? MainVars.SaveStart : RecNext(before); rec != after; rec = RecNext(rec)) {
      pieces.push_back(TPiece{rec, e});
      Glob.OpEditAdr[e].Temp = rec;
    }
  }
  return pieces;
}

// The offsets of one scratch record, appended to the drawing; the last record made (0 when none).
// failed counts a polyline whose offset is not exactly one record.
Adr OffsetPiece(Adr rec, Extended d, int& failed) {
  Adr start = 0, end = 0;
  switch (RecKind(rec)) {
    case KindPoint:
      LinkRec(EnPoint.Offset(rec, false, false, d, 0, 0), start, end);
      break;
    case KindPline:
      if (EnPline.OpenPline(rec)) {
        EnPline.GenOffsetOpen(rec, d, EnPline.PointRight(rec, MainVars.PickPoint), start, end, Glob.LayerDraw);
      } else {
        EnPline.GenOffsetClose(rec, d, EnPline.PointInside(rec, MainVars.PickPoint), true, start, end,
                               Glob.LayerDraw);
      }
      if (start == 0 || start != end) ++failed;
      break;
    default:
      break;
  }
  const Adr last = end;
  AppendList(MainVars.DataStart, MainVars.DataEnd, start, end);
  return last;
}

// The offsets take their sources' places as sources of operations (the sources stay as well); a
// source that was a toolpath gains its offset as another toolpath. A record of which nothing was
// made keeps its place.
void ReportOffsets() {
  TCamOpList& ops = *MainVars.CamOps;
  for (int e = 0; e < Glob.OpEditAdrCnt; ++e) {
    const TEditAdr& entry = Glob.OpEditAdr[e];
    if (entry.New.empty()) continue;
    ForEachOp(entry.Relations, [&](int op, uint8_t relation) {
      if (relation == orParent) {
        for (Adr n : entry.New) ops.AddParent(n, op);
        ops.DeleteParent(entry.Orig, op);
        PutOnRegen(op);
      } else {
        for (Adr n : entry.New) ops.AddChild(n, op);
      }
    });
  }
}

// Without OffsetLeave the sources (points and polylines) go, out of every operation too; a source
// of which no offset came out stays, or it would be lost without a replacement.
void DeleteSources() {
  TCamOpList& ops = *MainVars.CamOps;
  for (int e = 0; e < Glob.OpEditAdrCnt; ++e) {
    const Adr orig = Glob.OpEditAdr[e].Orig;
    if (RecKind(orig) != KindPoint && RecKind(orig) != KindPline) continue;
    if (Glob.OpEditAdr[e].New.empty()) continue;
    ForEachOp(ops.OpOfObject(orig), [&](int op, uint8_t relation) {
      if (relation == orParent) {
        ops.DeleteParent(orig, op);
      } else {
        ops.DeleteChild(orig, op);
      }
    });
    DeleteRec(orig, MainVars.DataStart, MainVars.DataEnd);
  }
}

void MakeOffsets() {
  MainVars.ComCnt = -1;
  MainVars.FileSaved = false;
  Extended d = 0;
  if (!ReadEditPoint(MainVars.Command[3], Osy{}, MainVars.PickPoint, EndLine)) return;
  if (!OffsetDistance(d)) {
    Log(EndLine);
    return;
  }
  int failed = 0;
  const Adr lastBefore = MainVars.DataEnd;
  for (const TPiece& piece : DividedCopies()) {
    const Adr last = OffsetPiece(piece.Rec, d, failed);
    if (last != 0) Glob.OpEditAdr[piece.Entry].New.push_back(last);
  }
  LayerUseAppended(lastBefore);
  if (failed > 0) {
    Log("Err:Offset did not fit");
    MainVars.Ports.Dialogs->Message(MsgDoesNotFit + std::to_string(failed) + "\r\n" +
                                    "Prohlédněte si důkladně výsledek");
  }
  ReportOffsets();
  if (!Glob.Dialogs.OffsetLeave) DeleteSources();
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  SolveOpsToReg();
  StartEditReport();
  FreeList(MainVars.SaveStart, MainVars.SaveEnd);
  MainVars.Ports.Ui->Redraw();
  MainVars.ComCnt = 1;
  MainVars.PanelSelect = "0";
  AskSelection(SelectPromptText());
  RecalcLayerUse();
  Log(EndLine);
}

}  // namespace

void ComOffset() {
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComOffset Start");
      AskValue(PrDistance);
      StartEditReport();
      return;
    case 1: {
      Extended d = 0;
      if (!OffsetDistance(d)) {
        MainVars.ComCnt = -1;
        Log(EndLine);
        return;
      }
      AskSelection(SelectPromptText());
      return;
    }
    case 2:
      if (MainVars.Command[2] == "P") {
        Log("Usr:Select previous");
        ApplySelection();
        MainVars.ComCnt = 1;
        AskSelection(SelectPromptText());
        return;
      }
      SaveSelection();
      StartEditReport();
      CopySelection();
      if (MainVars.SaveStart == 0) {
        MainVars.ComCnt = -1;
        Log(EndLine);
        return;
      }
      AskPoint(PromptText(PrOffsetSide));
      return;
    default:
      MakeOffsets();
  }
}

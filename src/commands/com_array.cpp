// RECTARR and POLARARR: rectangular (serpentine) and polar arrays of the selection.
#include <cmath>
#include <limits>

#include "commands/command_procs.h"
#include "commands/edit_dialogs.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/entities/entity_common.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// Bytes of a record with everything it owns (group members at any depth, a text's outline).
size_t RecordBytes(Adr rec) {
  size_t bytes = 0;
  auto add = [&](Adr r) {
    bytes += size_t(RecSize(r));
    if (Adr owned = TextOwnedGroup(r)) {
      bytes += size_t(RecSize(owned));
      ForEachDeep(GroupStart(owned), [&](Adr m) {
        bytes += size_t(RecSize(m));
        return true;
      });
    }
    return true;
  };
  add(rec);
  if (RecKind(rec) == KindGroup) ForEachDeep(GroupStart(rec), add);
  return bytes;
}

// Whether copies copies of recs can be made; otherwise "Err:Array too large (copies)" and message 8.
// Counted in floating point, so that no count converts to an integer before it is known to fit.
bool ArrayFits(Extended copies, const std::vector<Adr>& recs) {
  long double bytes = 0;
  for (Adr rec : recs) bytes += RecordBytes(rec);
  const bool fits = copies <= std::numeric_limits<int32_t>::max() && copies * bytes <= ArenaBytesLeft();
  if (!fits) {
    Log("Err:Array too large (" + GeneralNumText(copies) + ")");
    MainVars.Ports.Dialogs->Message(MsgDoesNotFit + GeneralNumText(copies));
  }
  return fits;
}

// The originals' private copies, each with its entry when the copies join the operations.
struct TArraySource {
  Adr Start = 0, End = 0;
  bool Failed = false;  // the arena ran out while copying
  Adr LastBefore = 0;   // the drawing's last record before the array
};

TArraySource PrivateCopies(const std::vector<Adr>& recs) {
  TArraySource src;
  src.LastBefore = MainVars.DataEnd;
  StartEditReport();
  for (Adr rec : recs) {
    ClearSelected(rec);
    const Adr copy = CopyRecordTo(rec, false, Osy{}, src.Start, src.End);
    if (copy == 0) src.Failed = true;
    if (Glob.CopyCamOps && copy != 0) AddEditEntry(rec, copy);
  }
  return src;
}

// Appends a copy of every private record to the drawing, placed by place(copy) (false: refused, the
// copy is dropped); false when the arena ran out.
template <class FPlace>
bool CopyRound(TArraySource& src, bool moved, const Osy& rel, FPlace place) {
  SelectAll(src.Start, src.End);
  int entry = 0;
  for (Adr p = src.Start; p != 0; p = RecNext(p)) {
    const Adr copy = CopyRecordTo(p, moved, rel, MainVars.DataStart, MainVars.DataEnd);
    if (copy == 0) return false;
    if (!place(copy)) {
      DeleteRec(copy, MainVars.DataStart, MainVars.DataEnd);
      continue;
    }
    entry = EditEntryOfTemp(p, entry);
    if (entry >= 0) Glob.OpEditAdr[entry++].New.push_back(copy);
  }
  return true;
}

// The array is complete: report it; or the arena ran out midway: the copies made go again.
void FinishArray(TArraySource& src, bool complete, Extended copies) {
  if (complete && !src.Failed) {
    ReportAddedRecords(true);
    SolveOpsToReg();
    LayerUseAppended(src.LastBefore);
  } else {
    Adr rec = src.LastBefore == 0 ? MainVars.DataStart : RecNext(src.LastBefore);
    while (rec != 0) {
      const Adr next = RecNext(rec);
      DeleteRec(rec, MainVars.DataStart, MainVars.DataEnd);
      rec = next;
    }
    StartEditReport();
    Log("Err:Array too large (" + GeneralNumText(copies) + ")");
    MainVars.Ports.Dialogs->Message(MsgDoesNotFit + GeneralNumText(copies));
  }
  FreeList(src.Start, src.End);
}

// A count from a dialog field: the number read, rounded half to even. False when it does not read.
bool ReadCount(const std::string& text, Extended& count) {
  if (!ParseNumberReported(text, count, true)) return false;
  count = std::nearbyint(count);
  return true;
}

}  // namespace

void ComArrRect() {
  static const std::string endLine = "Sys:ComArrRect End";
  if (MainVars.ComCnt == 0) {
    StartSelection("Sys:ComArrRect Start");
    return;
  }
  if (!SelectionEnded("")) return;
  FinalEditStep();
  if (!RunArrRectDialog()) {
    Log(endLine);
    return;
  }
  const TEditDialogValues& v = MainVars.EditDialogs;
  Extended rows = 0, cols = 0, rowDist = 0, colDist = 0;
  if (!ReadCount(v.RowCount, rows) || rows < 1) {
    Log("Err:Wrong Row Count (" + v.RowCount + ")");
    Log(endLine);
    return;
  }
  if (!ReadCount(v.ColCount, cols) || cols < 1) {
    Log("Err:Wrong Col Count (" + v.ColCount + ")");
    Log(endLine);
    return;
  }
  if (rows == 1 && cols == 1) return;  // nothing to copy; the command ends without its end line
  if (!ParseNumberReported(v.RowDist, rowDist, true)) {
    Log("Err:Wrong Row dist (" + v.RowDist + ")");
    Log(endLine);
    return;
  }
  if (!ParseNumberReported(v.ColDist, colDist, true)) {
    Log("Err:Wrong Col dist (" + v.ColDist + ")");
    Log(endLine);
    return;
  }
  const std::vector<Adr> recs = SelectedRecords();
  const Extended copies = rows * cols - 1;
  if (recs.empty() || !ArrayFits(copies, recs)) {
    Log(endLine);
    return;
  }
  TArraySource src = PrivateCopies(recs);
  bool complete = !src.Failed;
  const int32_t rowCount = int32_t(rows), colCount = int32_t(cols);
  for (int32_t j = 0; j < rowCount && complete; ++j) {
    for (int32_t k = 0; k < colCount && complete; ++k) {
      if (j == 0 && k == 0) continue;
      const int32_t c = j % 2 == 0 ? k : colCount - 1 - k;
      complete = CopyRound(src, true, Osy{c * colDist, j * rowDist}, [](Adr) { return true; });
    }
  }
  FinishArray(src, complete, copies);
  Log(endLine);
}

void ComArrPolar() {
  static const std::string endLine = "Sys:ComArrPolar End";
  switch (MainVars.ComCnt) {
    case 0:
      StartSelection("Sys:ComArrPolar Start");
      return;
    case 1:
      if (!SelectionEnded()) return;
      AskPoint(PromptText(PrBasePoint));
      return;
    default:
      break;
  }
  FinalEditStep();
  if (!ReadEditPoint(MainVars.Command[2], Osy{}, MainVars.PickPoint, endLine)) return;
  if (!RunArrPolarDialog()) {
    Log(endLine);
    return;
  }
  const TEditDialogValues& v = MainVars.EditDialogs;
  Extended n = 0, angle = 0;
  if (!ReadCount(v.PolarCount, n)) {
    Log("Usr:Count:" + v.PolarCount);
    Log(endLine);
    return;
  }
  if (n < 1) n = 1;
  if (n == 1) {
    Log("Err:no elements to array");
    Log(endLine);
    return;
  }
  if (!ParseNumberReported(v.PolarAngle, angle, true)) {
    Log("Err:Wrong angle (" + v.PolarAngle + ")");
    Log(endLine);
    return;
  }
  Log("Usr:Angle:" + v.PolarAngle);
  const std::vector<Adr> recs = SelectedRecords();
  if (recs.empty() || !ArrayFits(n - 1, recs)) {
    Log(endLine);
    return;
  }
  TArraySource src = PrivateCopies(recs);
  bool complete = !src.Failed;
  const int32_t count = int32_t(n);
  for (int32_t j = 1; j < count && complete; ++j) {
    const TEditTransform turn{TEditOp::Rotate, MainVars.PickPoint, {}, j * angle * Pi / 180};
    complete = CopyRound(src, false, Osy{}, [&](Adr copy) {
      return TransformRecord(copy, turn, false, MainVars.DataStart, MainVars.DataEnd) != 0;
    });
  }
  DeselectAll(src.Start, src.End);
  FinishArray(src, complete, n - 1);
  Log(endLine);
}

// CLIPCOPY, CLIPCUT and CLIPPASTE: drawing objects through the clipboard as text, in the drawing
// file's record blocks, so that they travel between drawings and between running programs.
#include <string>
#include <vector>

#include "commands/command_procs.h"
#include "commands/drawing_steps.h"
#include "commands/edit_steps.h"
#include "document/kdf_reader.h"
#include "document/kdf_writer.h"
#include "model/editor/edit_transforms.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/entities/entity_common.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

constexpr const char* CopyEnd = "Sys:ComClipCopy End";
constexpr const char* PasteEnd = "Sys:ComClipPaste End";

// Copies the selection with the base point typed at step 2; a cut then deletes it as DELETE does,
// only once the text is on the clipboard.
void CopySelection(bool cut) {
  if (!ReadEditPoint(MainVars.Command[2], Osy{}, MainVars.PickPoint, CopyEnd)) return;
  const Osy base = MainVars.PickPoint;
  EndDrawingStep();
  const std::vector<Adr> selected = SelectedRecords();
  MainVars.Ports.Clipboard->SetText(ClipboardRecordsText(base));
  Log("Sys:Copied:" + std::to_string(selected.size()) + " objects");
  if (cut) {
    DeleteRecords(selected);
  } else {
    DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  }
  MainVars.Ports.Ui->Redraw();
  Log(CopyEnd);
}

// Whether rec moved by rel keeps every coordinate within the drawing's range.
bool MovesWithinRange(Adr rec, const Osy& rel) {
  Osy min, max;
  if (!EntityEnvelope(rec, min, max)) return true;  // nothing that has a place
  return CoordinateInRange(Osy{min.x + rel.x, min.y + rel.y}) && CoordinateInRange(Osy{max.x + rel.x, max.y + rel.y});
}

// Moves the records read by rel; 0 when all moved, else the line the first that cannot move began at.
int MoveRead(Adr& start, Adr& end, const TClipboardRead& read, const Osy& rel) {
  size_t i = 0;
  for (Adr rec = start; rec != 0; rec = RecNext(rec), ++i) {
    if (!MovesWithinRange(rec, rel)) return read.RecordLines[i];
  }
  TEditTransform move;
  move.A = rel;
  i = 0;
  for (Adr rec = start; rec != 0; ++i) {
    const Adr next = RecNext(rec);
    if (TransformRecord(rec, move, false, start, end) == 0) return read.RecordLines[i];
    rec = next;
  }
  return 0;
}

// Reads the clipboard's text and inserts its records so that its base point lands on at; text that
// is not of the format, or that cannot be taken whole, changes nothing.
void PasteAt(const Osy& at) {
  const std::string text = MainVars.Ports.Clipboard->Text();
  if (text.size() > MaxClipboardBytes) {
    Log("Err:Clipboard text too large, nothing pasted");
    return;
  }
  Adr start = 0, end = 0;
  const TClipboardRead read = ReadClipboardObjects(text, start, end);
  if (!read.Objects) {
    Log("Err:The clipboard holds no drawing objects");
    return;
  }
  int refusedLine = read.RefusedLine;
  std::string refusal = read.Refusal;
  if (refusedLine == 0) {
    refusedLine = MoveRead(start, end, read, Osy{at.x - read.Base.x, at.y - read.Base.y});
    refusal = "the objects would move beyond 1e15 mm";
  }
  if (refusedLine != 0) {
    FreeList(start, end);
    Log("Err:Clipboard line " + std::to_string(refusedLine) + ": " + refusal + ", nothing pasted");
    return;
  }
  if (read.FontReplaced) Log("Err:Missing font, using KF01.shp");
  if (start == 0) return;
  MainVars.FileSaved = false;
  FindDirAll(start, end);
  const Adr lastBefore = MainVars.DataEnd;
  AppendList(MainVars.DataStart, MainVars.DataEnd, start, end);
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  LayerUseAppended(lastBefore);
}

// One procedure for both: the selection, then the base point.
void ComClipCopyOrCut(bool cut) {
  switch (MainVars.ComCnt) {
    case 0:
      StartSelection("Sys:ComClipCopy Start");
      return;
    case 1:
      if (!SelectionEnded()) return;
      if (SelectedRecords().empty()) {
        EndDrawingStep();
        Log("Err:Nothing selected, the clipboard unchanged");
        Log(CopyEnd);
        return;
      }
      AskPoint(PromptText(PrBasePoint));
      return;
    default:
      CopySelection(cut);
      return;
  }
}

}  // namespace

void ComClipCopy() {
  ComClipCopyOrCut(false);
}

void ComClipCut() {
  ComClipCopyOrCut(true);
}

void ComClipPaste() {
  if (MainVars.ComCnt == 0) {
    Log("Sys:ComClipPaste Start");
    AskPoint(PromptText(PrInsertPoint));
    return;
  }
  const std::string& input = MainVars.Command[1];
  MainVars.SavePick = MainVars.PickPoint;
  EndDrawingStep();
  if (!ParsePointReported(input, Osy{}, MainVars.PickPoint)) {
    WrongPickPoint(input);
    Log(PasteEnd);
    return;
  }
  PasteAt(MainVars.PickPoint);
  MainVars.Ports.Ui->Redraw();
  Log(PasteEnd);
}

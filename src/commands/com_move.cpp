// MOVE, MOVETOCEN and ALIGN: the selection moved by two points, centre onto centre, or by a chosen
// point of its envelope onto a picked point.
#include "commands/command_procs.h"
#include "commands/edit_dialogs.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/entities/pline.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// Moves the selected records by rel; the records that moved.
std::vector<Adr> MoveSelected(const Osy& rel) {
  const TEditTransform t{TEditOp::Move, rel, {}, 0};
  std::vector<Adr> moved;
  // The selection is listed before anything moves. Only records whose TransformRecord returns
  // non-zero go into the result used for the report.
  for (Adr rec : SelectedRecords()) {
    if (TransformRecord(rec, t, false, MainVars.DataStart, MainVars.DataEnd) != 0) moved.push_back(rec);
  }
  return moved;
}

Osy EnvelopeCentre() {
  // This is the midpoint of the envelope's two corners: corners (0,0) and (10,4) give (5,2).
  return Osy{(MainVars.SelEnv1.x + MainVars.SelEnv3.x) / 2, (MainVars.SelEnv1.y + MainVars.SelEnv3.y) / 2};
}

}  // namespace

void ComMove() {
  static const std::string endLine = "Sys:ComMove End";
  if (!BasePointSteps("Sys:ComMove Start", PrFrom, PrTo, mmDragEnv, mdCoord, endLine)) return;
  // The second point is read with the first as its base. The move is the displacement from the
  // first point to the second.
  if (!ReadEditPoint(MainVars.Command[3], MainVars.SavePick, MainVars.PickPoint, endLine)) return;
  StartEditReport();
  ReportMovedRecords(MoveSelected(Rel(MainVars.SavePick, MainVars.PickPoint)), false);
  Log(endLine);
}

void ComMoveToCen() {
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComMoveToCen Start");
      AskSelection(PromptText(PrAlignRef));
      return;
    case 1:
      if (SelectPrevious(MainVars.Command[1], PromptText(PrAlignRef))) return;
      StartEditReport();
      // Step 1 keeps the reference selection's centre in SavePick, then clears the selection so
      // the objects to move are chosen afresh.
      SaveSelection();
      SelEnvelope();
      MainVars.SavePick = EnvelopeCentre();
      DeselectAll(MainVars.DataStart, MainVars.DataEnd);
      CountSelection();
      AskSelection(PromptText(PrAlignObjects));
      return;
    default:
      break;
  }
  FinalEditStep();
  SelEnvelope();
  // The displacement takes the second selection's centre onto the saved one: centre (5,2) onto
  // (20,10) moves by (15,8).
  const Osy rel = Rel(EnvelopeCentre(), MainVars.SavePick);
  ReportMovedRecords(MoveSelected(rel), true);
  MainVars.Ports.Ui->Redraw();
  Log("Sys:ComMoveToCen End");
}

namespace {

// The point of the envelope the checked button of AlignDg names.
Osy AlignReference(int choice) {
  const Osy& a = MainVars.SelEnv1;
  const Osy& b = MainVars.SelEnv3;
  // The nine choices form a 3 by 3 grid. The column picks x from SelEnv1.x, the middle or
  // SelEnv3.x; row 0 takes SelEnv3.y and row 2 takes SelEnv1.y. With corners (0,0) and (10,4),
  // choice 5 is column 2, row 1, giving (10,2).
  const int column = choice % 3, row = choice / 3;
  const Extended x = column == 0 ? a.x : column == 1 ? (a.x + b.x) / 2 : b.x;
  const Extended y = row == 0 ? b.y : row == 1 ? (a.y + b.y) / 2 : a.y;
  return Osy{x, y};
}

}  // namespace

void ComAlign() {
  static const std::string endLine = "Sys:ComAlign End";
  switch (MainVars.ComCnt) {
    case 0:
      StartSelection("Sys:ComAlign Start");
      return;
    case 1:
      if (!SelectionEnded("")) return;
      AskPoint(PromptText(PrTo));
      return;
    default:
      break;
  }
  FinalEditStep();
  // The target point is read with the origin as its base, not a previous pick.
  if (!ReadEditPoint(MainVars.Command[2], Osy{}, MainVars.PickPoint, endLine)) return;
  // A cancelled dialog ends the command with nothing moved.
  if (!RunAlignDialog()) {
    Log(endLine);
    return;
  }
  StartEditReport();
  SelEnvelope();
  // The reference is taken from the envelope before any frame is added; the frame has the same
  // corners anyway.
  const Osy ref = AlignReference(MainVars.EditDialogs.AlignChoice);
  if (MainVars.EditDialogs.AddEnvelope) {
    Log("Sys:Adding envelope");
    const Adr lastBefore = MainVars.DataEnd;
    const Adr frame =
        EnPline.RectangleAdd(MainVars.SelEnv1, MainVars.SelEnv3, Glob.LayerDraw, MainVars.DataStart, MainVars.DataEnd);
    if (frame != 0) {
      // The frame is marked selected so the move below carries it along with the objects.
      SetRecFlags(frame, RecFlags(frame) | FlagSelected);
      LayerUseAppended(lastBefore);
    }
  }
  // The displacement takes the chosen envelope point onto the picked point.
  const Osy rel = Rel(ref, MainVars.PickPoint);
  Log("Sys:Align to X:" + GeneralNumText(ref.x) + " Y:" + GeneralNumText(ref.y));
  ReportMovedRecords(MoveSelected(rel), false);
  Log(endLine);
}

// LINE: a chain of one-segment polylines, each from the previous point to the next one.
#include "commands/command_procs.h"
#include "commands/prompts.h"
#include "model/editor/layers.h"
#include "model/entities/pline.h"
#include "model/state/state.h"

namespace {

// After a point is accepted: the next segment starts there.
void AskNextPoint() {
  MainVars.SavePick = MainVars.PickPoint;
  AskPoint(PromptText(PrTo), mmLine);
}

void FirstPoint() {
  if (ParsePointReported(MainVars.Command[1], Osy{}, MainVars.PickPoint)) {
    AskNextPoint();
    return;
  }
  WrongPickPoint(MainVars.Command[1]);
  Log("Sys:ComLine End");
}

void NextPoint() {
  MainVars.ComCnt = -1;
  MainVars.PickPoint = MainVars.SavePick;
  MainVars.Mouse.NextMove = mmNone;
  MainVars.Mouse.NextDown = mdNone;
  MainVars.Ports.Ui->Redraw();
  if (!ParsePointReported(MainVars.Command[2], MainVars.SavePick, MainVars.PickPoint)) {
    WrongPickPoint(MainVars.Command[2]);
    Log("Sys:ComLine End");
    return;
  }
  Log("Sys:LineTo" + CoordText(MainVars.PickPoint));
  const Adr lastBefore = MainVars.DataEnd;
  EnPline.LineAdd(MainVars.SavePick, MainVars.PickPoint, Glob.LayerDraw, MainVars.DataStart,
                  MainVars.DataEnd);
  // Only a stored segment changes the drawing; a zero-length one is refused by the polyline entity.
  if (MainVars.DataEnd != lastBefore) {
    MainVars.FileSaved = false;
    MainVars.Ports.Ui->Redraw();
  } else {
    Log("Err:Segment not stored");
  }
  // The chain goes on from the new point as if it had been the first one.
  MainVars.ComCnt = 1;
  MainVars.Command[1] = MainVars.Command[2];
  MainVars.Command[2].clear();
  AskNextPoint();
  LayerUseAppended(lastBefore);
  Log("Sys:ComLine End");
}

}  // namespace

void ComLine() {
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComLine Start");
      AskPoint(PromptText(PrFrom));
      break;
    case 1:
      FirstPoint();
      break;
    default:
      NextPoint();
      break;
  }
}

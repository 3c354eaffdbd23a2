// DIST: the distance, direction and offsets between two points, shown and kept in the echo line.
#include "commands/command_procs.h"
#include "commands/prompts.h"
#include "model/state/state.h"
#include "view/overlay.h"

namespace {

void FirstPoint() {
  // The first point is read with the origin as its base; a bad entry is reported and logged as the
  // end, and no second point is asked for.
  if (!ParsePointReported(MainVars.Command[1], Osy{}, MainVars.PickPoint)) {
    WrongPickPoint(MainVars.Command[1]);
    Log("Sys:ComDist End");
    return;
  }
  MainVars.SavePick = MainVars.PickPoint;
  AskPoint(PromptText(PrTo), mmLine);
}

// Measuring stores nothing: the drawing stays as saved.
void SecondPoint() {
  // Setting ComCnt to -1 ends the command, and PickPoint goes back to the first point.
  MainVars.ComCnt = -1;
  MainVars.PickPoint = MainVars.SavePick;
  MainVars.Mouse.NextMove = mmCross;
  MainVars.Mouse.NextDown = mdNone;
  MainVars.Mouse.OsnapAuto.Search = false;
  MainVars.Ports.Ui->Redraw();
  const Osy& a = MainVars.SavePick;
  Osy p;
  if (ParsePointReported(MainVars.Command[2], a, p)) {
    // With a=(0,0) and p=(3,4) this gives d=5, dx=3 and dy=4; the direction is turned from radians
    // into degrees.
    MainVars.ComResult = "d=" + DecNumText(Dist2D(p, a)) + ", u=" + DecNumText(DirAngle(a, p) * 180 / Pi) +
                         ", dx=" + DecNumText(p.x - a.x) + ", dy=" + DecNumText(p.y - a.y);
    MainVars.ComLine2 = MainVars.ComResult;
    MainVars.Ports.Ui->CommandLineChanged();
    Log("Sys:Dist " + MainVars.ComResult);
  } else {
    WrongPickPoint(MainVars.Command[2]);
  }
  Log("Sys:ComDist End");
}

}  // namespace

void ComDist() {
  // ComCnt picks the step: 0 asks for the first point, 1 reads it and asks for the second, and any
  // other value reads the second point and ends the command.
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComDist Start");
      AskPoint(PromptText(PrFrom));
      break;
    case 1:
      FirstPoint();
      break;
    default:
      SecondPoint();
      break;
  }
}

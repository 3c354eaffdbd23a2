// ZOOMW: the view zoomed to a window given by two corners.
#include "commands/command_procs.h"
#include "commands/prompts.h"
#include "model/state/state.h"
#include "view/view_transform.h"
#include "view/zoom.h"

namespace {

void AskCorner(TPromptNo prompt, TMouseMove move) {
  MainVars.Mouse.NextMove = move;
  MainVars.Mouse.NextDown = mdCoord;
  ShowPrompt(PromptText(prompt));
  MainVars.Ports.Ui->Redraw();
}

void FirstCorner() {
  if (!ParsePointReported(MainVars.Command[1], Osy{}, MainVars.PickPoint)) {
    WrongPickPoint(MainVars.Command[1]);
    Log("Sys:ComZoomWindow End");
    return;
  }
  MainVars.SavePick = MainVars.PickPoint;
  AskCorner(PrSecondCorner, mmWin);
}

// The second corner is read before the history is touched, so an unreadable one changes nothing; a
// relative entry is taken from the first corner.
void SecondCorner() {
  MainVars.ComCnt = -1;
  MainVars.PickPoint = MainVars.SavePick;
  MainVars.Mouse.NextMove = mmCross;
  MainVars.Ports.Ui->Redraw();
  if (WindowAtLeast(ZoomWMinSize)) {
    Osy corner;
    if (ParsePointReported(MainVars.Command[2], MainVars.SavePick, corner)) {
      ZoomWindow(MainVars.SavePick, corner);
    } else {
      WrongPickPoint(MainVars.Command[2]);
    }
  }
  Log("Sys:ComZoomWindow End");
}

}  // namespace

void ComZoomWindow() {
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComZoomWindow Start");
      RecalcOkno();
      AskCorner(PrFirstCorner, mmCross);
      break;
    case 1:
      FirstCorner();
      break;
    default:
      SecondCorner();
      break;
  }
}

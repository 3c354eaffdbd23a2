// POINT: one point record at a typed or clicked position.
#include "commands/command_procs.h"
#include "commands/prompts.h"
#include "model/editor/layers.h"
#include "model/entities/point.h"
#include "model/state/state.h"

void ComPoint() {
  if (MainVars.ComCnt == 0) {
    Log("Sys:ComPoint Start");
    AskPoint(PromptText(PrPoint));
    return;
  }
  MainVars.ComCnt = -1;
  MainVars.Mouse.NextMove = mmNone;
  MainVars.Mouse.NextDown = mdNone;
  MainVars.Mouse.OsnapAuto.Search = false;
  MainVars.Ports.Ui->Redraw();
  const Adr lastBefore = MainVars.DataEnd;
  if (!ParsePointReported(MainVars.Command[1], Osy{}, MainVars.PickPoint)) {
    WrongPickPoint(MainVars.Command[1]);
  } else if (EnPoint.Add(MainVars.PickPoint, Glob.LayerDraw, MainVars.DataStart, MainVars.DataEnd) == 0) {
    Log("Err:Point not stored, no memory for records");
  } else {
    // Only a stored record changes the drawing: a refused input leaves it saved.
    MainVars.FileSaved = false;
    Log("Sys:PointTo" + CoordText(MainVars.PickPoint));
    LayerUseAppended(lastBefore);
  }
  Log("Sys:ComPoint End");
}

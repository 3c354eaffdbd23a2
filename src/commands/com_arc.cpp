// ARC: one polyline of one arc segment from a start, an end and a radius or a leaving direction.
#include "commands/command_procs.h"
#include "commands/drawing_steps.h"
#include "commands/prompts.h"
#include "model/editor/layers.h"
#include "model/entities/pline.h"
#include "model/geom/angles.h"
#include "model/state/state.h"

namespace {

void StartPoint() {
  if (!ParsePointReported(MainVars.Command[1], Osy{}, MainVars.PickPoint)) {
    WrongPickPoint(MainVars.Command[1]);
    Log("Sys:ComArc End");
    return;
  }
  Log("Usr:PickPoint1" + CoordText(MainVars.PickPoint));
  MainVars.ArcStart = MainVars.SavePick = MainVars.PickPoint;
  AskPoint(PromptText(PrEnd), mmLine);
}

// The end must differ from the start: a chord of no length has no arc.
void EndPoint() {
  Osy end;
  if (!ParsePointReported(MainVars.Command[2], MainVars.SavePick, end) || SamePoint(end, MainVars.SavePick)) {
    WrongPickPoint(MainVars.Command[2]);
    Log("Sys:ComArc End");
    return;
  }
  Log("Usr:PickPoint2" + CoordText(end));
  MainVars.ArcEnd = end;
  MainVars.PickPoint = MainVars.SavePick;
  AskPoint(PromptText(PrRadius), mmArc);
}

// The third input: a point (it has a space) gives the direction leaving the start, else a radius.
// False, with the error logged, when it is neither.
bool ArcAlfa(const std::string& input, Extended& alfa) {
  const Osy& s = MainVars.ArcStart;
  if (input.find(' ') != std::string::npos) {
    Osy p;
    if (!ParsePointReported(input, MainVars.SavePick, p)) {
      Log("Err:Wrong angle (" + input + ")");
      return false;
    }
    const Extended h = DirAngle(s, p) - DirAngle(s, MainVars.ArcEnd);
    Log("Sys:Arc angle:" + GeneralNumText(h));
    alfa = -2 * LimitedTurn(h);
    return true;
  }
  Extended r;
  if (!ParseNumberReported(input, r, true)) {
    Log("Err:Wrong radius (" + input + ")");
    return false;
  }
  Log("Sys:Arc radius:" + GeneralNumText(r));
  alfa = AlfaFromRadius(r, Dist2D(s, MainVars.ArcEnd));
  return true;
}

void Bulge() {
  EndDrawingStep();
  Extended alfa = 0;
  if (ArcAlfa(MainVars.Command[3], alfa)) {
    Log("Sys:ArcTo" + CoordText(MainVars.ArcEnd));
    const Adr lastBefore = MainVars.DataEnd;
    if (EnPline.ArcAdd(MainVars.ArcStart, MainVars.ArcEnd, alfa, Glob.LayerDraw, MainVars.DataStart,
                       MainVars.DataEnd) != 0) {
      MainVars.FileSaved = false;
      LayerUseAppended(lastBefore);
    } else {
      Log("Err:Arc not stored");
    }
  }
  Log("Sys:ComArc End");
}

}  // namespace

void ComArc() {
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComArc Start");
      AskPoint(PromptText(PrStart));
      break;
    case 1:
      StartPoint();
      break;
    case 2:
      EndPoint();
      break;
    default:
      Bulge();
      break;
  }
}

// RECTANGLE: one closed four-segment polyline from two opposite corners.
#include <cmath>

#include "commands/command_procs.h"
#include "commands/drawing_steps.h"
#include "commands/prompts.h"
#include "model/editor/layers.h"
#include "model/entities/pline.h"
#include "model/state/state.h"

namespace {

void FirstCorner() {
  if (!ParsePointReported(MainVars.Command[1], Osy{}, MainVars.PickPoint)) {
    WrongPickPoint(MainVars.Command[1]);
    Log("Sys:ComRectangle End");
    return;
  }
  Log("Usr:PickPoint" + CoordText(MainVars.PickPoint));
  MainVars.SavePick = MainVars.PickPoint;
  AskPoint(PromptText(PrSecondCorner), mmRect);
}

// A rectangle without width or height would be a line walked twice: such a corner is refused.
bool HasArea(const Osy& a, const Osy& b) {
  return std::fabs(a.x - b.x) > Eps && std::fabs(a.y - b.y) > Eps;
}

void SecondCorner() {
  EndDrawingStep();
  const std::string& input = MainVars.Command[2];
  Osy corner;
  if (!ParsePointReported(input, MainVars.SavePick, corner) || !HasArea(MainVars.SavePick, corner)) {
    WrongPickPoint(input);
  } else {
    MainVars.PickPoint = corner;
    Log("Usr:PickPoint" + CoordText(corner));
    Log("Sys:RectangleTo" + CoordText(corner));
    const Adr lastBefore = MainVars.DataEnd;
    if (EnPline.RectangleAdd(MainVars.SavePick, corner, Glob.LayerDraw, MainVars.DataStart,
                             MainVars.DataEnd) != 0) {
      MainVars.FileSaved = false;
      LayerUseAppended(lastBefore);
    } else {
      Log("Err:Rectangle not stored");
    }
  }
  Log("Sys:ComRectangle End");
}

}  // namespace

void ComRectangle() {
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComRectangle Start");
      AskPoint(PromptText(PrFirstCorner));
      break;
    case 1:
      FirstCorner();
      break;
    default:
      SecondCorner();
      break;
  }
}

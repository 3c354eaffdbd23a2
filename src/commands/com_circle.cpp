// CIRCLE: one closed circle polyline from a centre and a radius, a diameter ("D") or a point on it.
#include <cmath>

#include "commands/command_procs.h"
#include "commands/drawing_steps.h"
#include "commands/prompts.h"
#include "model/editor/layers.h"
#include "model/entities/pline.h"
#include "model/state/state.h"

namespace {

void Centre() {
  if (!ParsePointReported(MainVars.Command[1], Osy{}, MainVars.PickPoint)) {
    WrongPickPoint(MainVars.Command[1]);
    Log("Sys:ComCircle End");
    return;
  }
  MainVars.SavePick = MainVars.PickPoint;
  AskPoint(PromptText(PrRadius), mmCircle);
}

// A point on the circle (the input has a space), else a radius or, after "D", a diameter; the sign
// does not count. False, with the error logged, when the input is none of them.
bool Radius(const std::string& input, Extended& r) {
  if (input.find(' ') != std::string::npos) {
    Osy p;
    if (!ParsePointReported(input, MainVars.SavePick, p)) {
      Log("Err:Wrong radius (" + input + ")");
      return false;
    }
    r = Dist2D(MainVars.SavePick, p);
    Log("Sys:Circle radius:" + GeneralNumText(r));
    return true;
  }
  const bool diameter = !input.empty() && (input[0] == 'D' || input[0] == 'd');
  const std::string number = diameter ? input.substr(1) : input;
  if (!ParseNumberReported(number, r, true)) {
    Log("Err:Wrong radius (" + number + ")");
    return false;
  }
  r = std::fabs(diameter ? r / 2 : r);
  return true;
}

void CircleRadius() {
  EndDrawingStep();
  Extended r = 0;
  if (Radius(MainVars.Command[2], r)) {
    const Osy& c = MainVars.SavePick;
    // A circle of no size, or one that reaches beyond the coordinates anything can be drawn at.
    if (r <= Eps || !CoordinateInRange(Osy{std::fabs(c.x) + r, std::fabs(c.y) + r})) {
      Log("Err:Wrong radius (" + MainVars.Command[2] + ")");
    } else {
      Log("Sys:CircleTo" + CoordText(MainVars.PickPoint));
      const Adr lastBefore = MainVars.DataEnd;
      if (EnPline.CircleAdd(MainVars.SavePick, r, Glob.LayerDraw, MainVars.DataStart, MainVars.DataEnd) !=
          0) {
        MainVars.FileSaved = false;
        LayerUseAppended(lastBefore);
      } else {
        Log("Err:Circle not stored");
      }
    }
  }
  Log("Sys:ComCircle End");
}

}  // namespace

void ComCircle() {
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComCircle Start");
      AskPoint(PromptText(PrCircleCentre));
      break;
    case 1:
      Centre();
      break;
    default:
      CircleRadius();
      break;
  }
}

// Steps shared by the drawing commands: the closing of their last step and the bulge of an arc.
#include "commands/drawing_steps.h"

#include <algorithm>
#include <cmath>

#include "model/state/state.h"

void EndDrawingStep() {
  MainVars.ComCnt = -1;
  MainVars.Mouse.NextMove = mmNone;
  MainVars.Mouse.NextDown = mdNone;
  MainVars.Mouse.OsnapAuto.Search = false;
  MainVars.PickPoint = MainVars.SavePick;
  MainVars.Ports.Ui->Redraw();
}

Extended AlfaFromRadius(Extended r, Extended c) {
  const Extended big = std::fabs(r), half = c / 2;
  const Extended alfa = big - half <= Eps ? Pi : 2 * std::atan(c / (2 * std::sqrt(big * big - half * half)));
  return r < 0 ? -alfa : alfa;
}

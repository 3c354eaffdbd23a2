// Pointer buttons on the drawing, and the switches of the pointer: grid snap, ortho, the snap steps.
#include "commands/pointer_buttons.h"

#include <cmath>

#include "model/editor/selection_window.h"
#include "model/state/state.h"
#include "view/pointer_point.h"

namespace {

// Both limits are inclusive, and each axis of the grid step must stay between them.
constexpr Extended MaxSnapStep = 100;
constexpr Extended MinSnapStep = 9.9999999e-5L;

bool StepAllowed(Extended step) {
  return std::isfinite(step) && step >= MinSnapStep && step <= MaxSnapStep;
}

// Example with step 1×1 and ratio 10: up gives 10, then 100, and a third up (1000) is refused,
// leaving the step unchanged. Both axes must pass, so x and y always scale together.
bool ScaleGridStep(bool up) {
  if (!Glob.SnapOnMnu) return false;
  const Extended ratio = Glob.SnapRatio;
  const Osy next = up ? Osy{Glob.SnapDist.x * ratio, Glob.SnapDist.y * ratio}
                      : Osy{Glob.SnapDist.x / ratio, Glob.SnapDist.y / ratio};
  if (!StepAllowed(next.x) || !StepAllowed(next.y)) return false;
  Glob.SnapDist = next;
  MainVars.Ports.Ui->Redraw();
  ShowSnapPanels();
  return true;
}

// Unlike the grid step, this refreshes only the panels; no redraw is asked for.
bool ScaleAngleStep(bool up) {
  if (!Glob.ASnapOnMnu) return false;
  const Extended next = up ? Glob.ASnapDist * Glob.SnapRatio : Glob.ASnapDist / Glob.SnapRatio;
  if (!StepAllowed(next)) return false;
  Glob.ASnapDist = next;
  ShowSnapPanels();
  return true;
}

// The end of a selection gesture: a window to the right, a crossing to the left, a single pick
// when the pointer stayed within half the pick box.
void EndSelectionWindow() {
  const Extended h = PickHalf();
  MainVars.Mouse.NextMove = mmSel;
  MainVars.Mouse.NextDown = mdSel;
  MainVars.Ports.Ui->Redraw();
  const Osy& press = MainVars.PickPoint;
  const Osy& release = MainVars.PosMouse;
  // Only the horizontal direction decides between window and crossing.
  int mode = press.x < release.x ? SelWindow : SelCrossing;
  Osy a = press, b = release;
  // A release within h of the press on both axes becomes a pick box 2h wide centred on the release
  // point.
  if (fabsl(release.x - press.x) <= h && fabsl(release.y - press.y) <= h) {
    mode = SelPick;
    a = Osy{release.x - h, release.y - h};
    b = Osy{release.x + h, release.y + h};
  }
  // The corners are put into min/max order, since a crossing drags leftwards and may drag upwards.
  SelectByWindow(Osy{std::fmin(a.x, b.x), std::fmin(a.y, b.y)}, Osy{std::fmax(a.x, b.x), std::fmax(a.y, b.y)},
                 mode);
}

}  // namespace

void PointerPress(TMouseButton button) {
  // Only the left button uses the snapped ClickPoint; the others take the raw pointer position.
  MouseButton(button, button == TMouseButton::Left ? ClickPoint() : MainVars.PosMouse);
}

void PointerRelease(TMouseButton button) {
  if (button != TMouseButton::Left) return;
  // Only a release that ends a window started by a selection press continues; any other mouse
  // state is left alone.
  if (MainVars.Mouse.Down != mdSel || MainVars.Mouse.NextMove != mmWin) return;
  EndSelectionWindow();
}

bool SnapStepUp() {
  return ScaleGridStep(true);
}

bool SnapStepDown() {
  return ScaleGridStep(false);
}

bool AngleStepUp() {
  return ScaleAngleStep(true);
}

bool AngleStepDown() {
  return ScaleAngleStep(false);
}

void ShowSnapPanels() {
  // Only the x step is shown, with four decimals; the angle step is shown with one.
  MainVars.PanelSnap = FixedNumText(Glob.SnapDist.x, 4);
  MainVars.PanelASnap = FixedNumText(Glob.ASnapDist, 1);
  MainVars.Ports.Ui->RefreshStatusBar();
}

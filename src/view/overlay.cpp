// The pointer overlay: the pointer's state at each redraw and what is drawn over the drawing.
#include "view/overlay.h"

#include <algorithm>
#include <cstdio>

#include "model/object_snap.h"
#include "model/state.h"
#include "view/pointer_input.h"
#include "view/view_transform.h"

namespace {

// CursorType 2 leaves this many pixels free on each side of the pointer.
constexpr int CrosshairGap = 20;
constexpr int MaxDecimals = 18;

enum TCursorType : uint8_t { CursorNone = 0, CursorFull = 1, CursorGap = 2 };

bool ShowsCrosshair(TMouseMove move) {
  switch (move) {
    case mmCross:
    case mmLine:
    case mmLineTg:
    case mmArc:
    case mmArcTg:
    case mmDragEnv:
    case mmRotEnv:
    case mmMirEnv:
    case mmScalEnv:
    case mmSizeEnv:
      return true;
    default:
      return false;
  }
}

// One line of the crosshair from a to b, with the gap around the pointer cut out for CursorType 2.
void CrosshairLine(TCanvas& canvas, TPixelPt a, TPixelPt b, TPixelPt at, bool horizontal) {
  if (Glob.CursorType != CursorGap) {
    canvas.Line(a, b);
    return;
  }
  if (horizontal) {
    canvas.Line(a, TPixelPt{at.X - CrosshairGap, at.Y});
    canvas.Line(TPixelPt{at.X + CrosshairGap, at.Y}, b);
  } else {
    canvas.Line(a, TPixelPt{at.X, at.Y - CrosshairGap});
    canvas.Line(TPixelPt{at.X, at.Y + CrosshairGap}, b);
  }
}

void DrawCrosshair(TCanvas& canvas, TPixelPt at) {
  if (Glob.CursorType != CursorFull && Glob.CursorType != CursorGap) return;
  const int left = static_cast<int>(Glob.OknoStart.x), top = static_cast<int>(Glob.OknoStart.y);
  const int right = left + static_cast<int>(Glob.Okno.x) - 1,
            bottom = top + static_cast<int>(Glob.Okno.y) - 1;
  canvas.SetPen(Glob.CrossHairColor ^ Glob.BackColor, std::clamp(Glob.CrossHairWidth, 1, 10),
                Glob.CrossHairOpac);
  CrosshairLine(canvas, TPixelPt{left, at.Y}, TPixelPt{right, at.Y}, at, true);
  CrosshairLine(canvas, TPixelPt{at.X, top}, TPixelPt{at.X, bottom}, at, false);
}

}  // namespace

std::string DecNumText(Extended value) {
  const size_t dot = Glob.DecNum.find('.');
  const int decimals = dot == std::string::npos
                           ? 0
                           : static_cast<int>(std::min<size_t>(Glob.DecNum.size() - dot - 1, MaxDecimals));
  char text[64];
  std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
  return text;
}

void PointerUpdate() {
  if (!ViewUsable()) return;
  PointerPosition();
  TMouseMode& mouse = MainVars.Mouse;
  if (mouse.NextMove != mouse.Move || mouse.NextDown != mouse.Down || !mouse.OsnapAuto.Enabled) {
    mouse.Move = mouse.NextMove;
    mouse.Down = mouse.NextDown;
    MainVars.Ports.Ui->RefreshStatusBar();
  }
  OsnapSearch(MainVars.PosMouse, MainVars.PickPoint, OsnapRadius());
  MainVars.LabelParam = MeasureText();
  MainVars.LabelCoord = DecNumText(MainVars.PosMouse.x) + "  " + DecNumText(MainVars.PosMouse.y);
}

void PointerMoved(TPixelPt pixel) {
  MainVars.NewPosPix = pixel;
  PointerUpdate();
  MainVars.Ports.Ui->RedrawPointer();
}

void RenderOverlay(TCanvas& canvas) {
  const int left = static_cast<int>(Glob.OknoStart.x), top = static_cast<int>(Glob.OknoStart.y);
  canvas.SetClip(left, top, left + static_cast<int>(Glob.Okno.x), top + static_cast<int>(Glob.Okno.y));
  TPixelPt at;
  if (!ViewUsable() || !WorldToPixel(MainVars.PosMouse, at)) return;
  if (ShowsCrosshair(MainVars.Mouse.Move)) DrawCrosshair(canvas, at);
}

// The pointer overlay: the pointer's state at each redraw and what is drawn over the drawing.
#include "view/overlay.h"

#include <algorithm>

#include "model/editor/object_snap.h"
#include "model/state/state.h"
#include "view/draw_procs.h"
#include "view/edit_preview.h"
#include "view/pointer_point.h"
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

constexpr uint32_t WindowColor = 0x00FF00;    // lime: a window, left to right
constexpr uint32_t CrossingColor = 0x0000FF;  // red: a crossing, right to left

// The pen of rubber bands: the current layer's colour.
void PreviewPen(TCanvas& canvas) {
  const uint8_t layer = Glob.LayerDraw >= 1 && Glob.LayerDraw <= LayerCount ? Glob.LayerDraw : LayerOrig;
  canvas.SetPen(Glob.TabLayer[layer].Color, std::clamp(Glob.PrevObjWidth, 1, 100), Glob.PrevObjOpac);
}

// A rectangle between two drawing points in the pen already set.
void WorldRect(TCanvas& canvas, const Osy& a, const Osy& b) {
  TPixelPt pa, pb;
  if (!WorldToPixel(a, pa) || !WorldToPixel(b, pb)) return;
  const TPixelPt corners[5] = {pa, TPixelPt{pb.X, pa.Y}, pb, TPixelPt{pa.X, pb.Y}, pa};
  canvas.Polyline(corners, 5);
}

void WorldLine(TCanvas& canvas, const Osy& a, const Osy& b) {
  TPixelPt pa, pb;
  if (WorldToPixel(a, pa) && WorldToPixel(b, pb)) canvas.Line(pa, pb);
}

void DrawPickBox(TCanvas& canvas, TPixelPt at) {
  const int h = Glob.SelectSize / 2;
  canvas.SetPen(Glob.CrossHairColor ^ Glob.BackColor, 1, Glob.CrossHairOpac);
  const TPixelPt corners[5] = {TPixelPt{at.X - h, at.Y - h}, TPixelPt{at.X + h, at.Y - h}, TPixelPt{at.X + h, at.Y + h},
                               TPixelPt{at.X - h, at.Y + h}, TPixelPt{at.X - h, at.Y - h}};
  canvas.Polyline(corners, 5);
}

void DrawAperture(TCanvas& canvas, TPixelPt at) {
  canvas.SetPen(Glob.OSnapColor, std::clamp(Glob.OsnapWidth, 1, 10), Glob.OSnapOpac);
  canvas.Ellipse(at, Glob.OsnapSize / 2.0, Glob.OsnapSize / 2.0, false);
}

bool ShowsAperture(TMouseMove move) {
  const TOsnapAuto& os = MainVars.Mouse.OsnapAuto;
  return os.Enabled && os.Search && move != mmNone && move != mmSel && move != mmWin;
}

// The rubber band of the command in progress; P is the snapped point.
void DrawRubberBand(TCanvas& canvas, TMouseMove move) {
  const Osy p = ClickPoint();
  const Osy& pick = MainVars.PickPoint;
  switch (move) {
    case mmWin:
      canvas.SetPen(pick.x <= MainVars.PosMouse.x ? WindowColor : CrossingColor, 1, 1);
      WorldRect(canvas, pick, MainVars.PosMouse);
      break;
    case mmLine:
      DrawSegPreview(canvas, pick, p, 0);
      break;
    case mmArc: {
      // ARC's third point: in the colour of the current layer.
      const TArcPreview arc = ArcPreview(move, p);
      DrawSegPreview(canvas, arc.S, arc.E, arc.Alfa, Glob.TabLayer[Glob.LayerDraw].Color);
      break;
    }
    case mmArcTg: {
      // Green for a left turn, red where the turn had to be limited, else the preview colour.
      const TArcPreview arc = ArcPreview(move, p);
      const uint32_t color = arc.Limited ? CrossingColor : arc.H > 0 ? WindowColor : Glob.PrevObjColor;
      DrawSegPreview(canvas, arc.S, arc.E, arc.Alfa, color);
      break;
    }
    case mmLineTg: {
      const TArcPreview line = ArcPreview(move, p);
      DrawSegPreview(canvas, line.S, line.E, 0);
      break;
    }
    case mmCircle: {
      TPixelPt c;
      if (!WorldToPixel(pick, c)) break;
      PreviewPen(canvas);
      const double r = double(Dist2D(pick, p) * Glob.BoduNaMm);
      if (r < MaxPixelCoord) canvas.Ellipse(c, r, r, false);
      break;
    }
    case mmRect:
      PreviewPen(canvas);
      WorldRect(canvas, pick, MainVars.PosMouse);
      break;
    case mmDragEnv:
    case mmRotEnv:
    case mmMirEnv:
    case mmScalEnv:
    case mmSizeEnv:
      DrawEditPreview(canvas, move, p);
      PreviewPen(canvas);
      WorldLine(canvas, MainVars.SavePick, p);
      break;
    default:
      break;
  }
}

}  // namespace

std::string DecNumText(Extended value) {
  const size_t dot = Glob.DecNum.find('.');
  const int decimals = dot == std::string::npos
                           ? 0
                           : static_cast<int>(std::min<size_t>(Glob.DecNum.size() - dot - 1, MaxDecimals));
  // A small negative value rounds to zero: show it as zero, not "-0.000".
  std::string shown = FixedNumText(value, decimals);
  if (shown[0] == '-' && shown.find_first_not_of("0.", 1) == std::string::npos) shown.erase(0, 1);
  return shown;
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
  // While a snap marker is shown, a click takes its point: the status bar shows that one.
  const TOsnapAuto& os = mouse.OsnapAuto;
  const Osy& shown = os.PointFound ? os.LastPoint : MainVars.PosMouse;
  MainVars.LabelCoord = DecNumText(shown.x) + "  " + DecNumText(shown.y);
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
  const TMouseMove move = MainVars.Mouse.Move;
  if (ShowsAperture(move)) DrawAperture(canvas, at);
  if (ShowsCrosshair(move)) DrawCrosshair(canvas, at);
  if (move == mmSel) DrawPickBox(canvas, at);
  DrawRubberBand(canvas, move);
  const TOsnapAuto& os = MainVars.Mouse.OsnapAuto;
  if (os.PointFound) DrawOsnapMarker(canvas, os.LastIndex, os.LastPoint);
}

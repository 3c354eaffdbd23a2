// Zoom and pan: the history of windows and the view operations of the drawing area.
#include "view/zoom.h"

#include <algorithm>
#include <cmath>

#include "model/entities/entity_common.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "view/view_transform.h"

namespace {

// ZOOMOBJ widens this box by every record, so a drawing far beyond it is framed from its edge.
constexpr Extended ObjectBoxStart = 10000;
// The margin around the framed objects or limits, as a fraction of their width and height.
constexpr Extended FrameMargin = 0.01L;
constexpr int WindowValues = 4;

void RequestRedraw() {
  MainVars.Ports.Ui->Redraw();
}

bool FinitePt(const Osy& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// A window the view can take: finite, with a positive width and height.
bool ValidWindow(const Osy& min, const Osy& max) {
  return FinitePt(min) && FinitePt(max) && max.x > min.x && max.y > min.y;
}

bool ValidScale(Extended scale) {
  return std::isfinite(scale) && scale > 0;
}

// Whether the view can take the window with the scale Okno.x / width.
bool CanSetWindow(const Osy& min, const Osy& max) {
  return ValidWindow(min, max) && ValidScale(Glob.Okno.x / (max.x - min.x));
}

// ZoomMin, ZoomMax and BoduNaMm := Okno.x / width; false, changing nothing, when the view cannot
// take the window.
bool SetWindow(const Osy& min, const Osy& max) {
  if (!CanSetWindow(min, max)) return false;
  Glob.ZoomMin = min;
  Glob.ZoomMax = max;
  Glob.BoduNaMm = Glob.Okno.x / (max.x - min.x);
  return true;
}

// The newest stored window's index, held to what the array can hold.
int TopIndex() {
  const int index = std::min<int>(Glob.ZoomIndex, ZoomIndexMax);
  return index - index % WindowValues;
}

bool HistoryFull() {
  return TopIndex() >= ZoomIndexMax;
}

void StoreWindow(int index) {
  Glob.ZoomArr[index] = Glob.ZoomMin.x;
  Glob.ZoomArr[index + 1] = Glob.ZoomMin.y;
  Glob.ZoomArr[index + 2] = Glob.ZoomMax.x;
  Glob.ZoomArr[index + 3] = Glob.ZoomMax.y;
}

// Stacks the current window; the caller has checked that the history has room.
void PushWindow() {
  Glob.ZoomIndex = static_cast<uint8_t>(TopIndex() + WindowValues);
  StoreWindow(Glob.ZoomIndex);
}

void ResetHistory() {
  Glob.ZoomIndex = 0;
  StoreWindow(0);
}

// The window of a zoom in by f about the pointer (ZOOMIN, the wheel).
void MagnifiedWindow(Extended f, Osy& min, Osy& max) {
  const Osy p = MainVars.PosMouse;
  if (Glob.ZoomCenter) {
    const Extended w = Glob.ZoomMax.x - Glob.ZoomMin.x;
    const Extended h = Glob.ZoomMax.y - Glob.ZoomMin.y;
    min = Osy{p.x - w / (2 * f), p.y - h / (2 * f)};
    max = Osy{p.x + w / (2 * f), p.y + h / (2 * f)};
  } else {
    min = Osy{p.x - (p.x - Glob.ZoomMin.x) / f, p.y - (p.y - Glob.ZoomMin.y) / f};
    max = Osy{p.x + (Glob.ZoomMax.x - p.x) / f, p.y + (Glob.ZoomMax.y - p.y) / f};
  }
}

// Zooms in by f about the pointer, pushing the window before; false (nothing changed) when the
// history is full or the new window is not valid.
bool ZoomInBy(Extended f) {
  if (HistoryFull()) return false;
  Osy min, max;
  MagnifiedWindow(f, min, max);
  if (!CanSetWindow(min, max)) return false;
  PushWindow();
  SetWindow(min, max);
  return true;
}

// Fits a window to the area: the scale of the tighter direction, the window enlarged to the right
// or upwards from its bottom-left corner.
bool FitWindow(const Osy& min, Osy max) {
  if (!ValidWindow(min, max)) return false;
  const Extended w = max.x - min.x;
  const Extended h = max.y - min.y;
  Extended scale;
  if (Glob.Okno.x / Glob.Okno.y >= w / h) {
    scale = Glob.Okno.y / h;
    max.x = min.x + Glob.Okno.x / scale;
  } else {
    scale = Glob.Okno.x / w;
    max.y = min.y + Glob.Okno.y / scale;
  }
  if (!ValidScale(scale) || !ValidWindow(min, max)) return false;
  Glob.ZoomMin = min;
  Glob.ZoomMax = max;
  Glob.BoduNaMm = scale;
  return true;
}

// ZOOMOBJ and ZOOMLIM: the box with 1 % margins fitted, and the history restarted from it.
void FrameBox(Osy min, Osy max) {
  const Extended dx = (max.x - min.x) * FrameMargin;
  const Extended dy = (max.y - min.y) * FrameMargin;
  min = Osy{min.x - dx, min.y - dy};
  max = Osy{max.x + dx, max.y + dy};
  if (!FitWindow(min, max)) return;
  ResetHistory();
  RequestRedraw();
}

// The box of the drawing's records, started from the ZOOMOBJ box; records without a finite envelope
// are passed over.
void DrawingBox(Osy& min, Osy& max) {
  min = Osy{ObjectBoxStart, ObjectBoxStart};
  max = Osy{-ObjectBoxStart, -ObjectBoxStart};
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    Osy recMin, recMax;
    if (EntityEnvelope(rec, recMin, recMax) && FinitePt(recMin) && FinitePt(recMax))
      UniteBox(min, max, recMin, recMax);
  }
}

bool StartZoom() {
  RecalcOkno();
  return ViewUsable();
}

// Moves the window by (dx, dy) in drawing units.
void ShiftWindow(Extended dx, Extended dy) {
  const Osy min{Glob.ZoomMin.x + dx, Glob.ZoomMin.y + dy};
  const Osy max{Glob.ZoomMax.x + dx, Glob.ZoomMax.y + dy};
  if (!FinitePt(min) || !FinitePt(max)) return;
  Glob.ZoomMin = min;
  Glob.ZoomMax = max;
  RequestRedraw();
}

}  // namespace

void ComZoomIn() {
  if (StartZoom() && ZoomInBy(Glob.ZoomInRatio)) RequestRedraw();
}

void ComZoomPr() {
  if (!StartZoom()) return;
  const int top = TopIndex();
  if (top < WindowValues) {
    const Osy p = MainVars.PosMouse;
    const Extended f = Glob.WheelRatio;
    const Osy min{p.x - (p.x - Glob.ZoomMin.x) * f, p.y - (p.y - Glob.ZoomMin.y) * f};
    const Osy max{p.x + (Glob.ZoomMax.x - p.x) * f, p.y + (Glob.ZoomMax.y - p.y) * f};
    if (!SetWindow(min, max)) return;
    ResetHistory();
  } else {
    const Osy min{Glob.ZoomArr[top], Glob.ZoomArr[top + 1]};
    const Osy max{Glob.ZoomArr[top + 2], Glob.ZoomArr[top + 3]};
    Glob.ZoomIndex = static_cast<uint8_t>(top - WindowValues);
    if (!SetWindow(min, max)) return;
  }
  RequestRedraw();
}

void ComZoomObj() {
  if (!StartZoom()) return;
  Osy min, max;
  DrawingBox(min, max);
  if (min.x > max.x || min.y > max.y) {
    min = Glob.MinLim;
    max = Glob.MaxLim;
  }
  if (max.x - min.x <= Eps) {
    min.x -= 1;
    max.x += 1;
  }
  if (max.y - min.y <= Eps) {
    min.y -= 1;
    max.y += 1;
  }
  FrameBox(min, max);
}

void ComZoomLim() {
  if (StartZoom()) FrameBox(Glob.MinLim, Glob.MaxLim);
}

bool WindowAtLeast(Extended size) {
  return Glob.ZoomMax.x - Glob.ZoomMin.x >= size && Glob.ZoomMax.y - Glob.ZoomMin.y >= size;
}

bool ZoomWindow(const Osy& corner1, const Osy& corner2) {
  if (!StartZoom() || HistoryFull()) return false;
  Osy min{std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y)};
  Osy max{std::max(corner1.x, corner2.x), std::max(corner1.y, corner2.y)};
  if (!(max.x - min.x >= ZoomWMinSize && max.y - min.y >= ZoomWMinSize)) return false;  // also NaN
  const Extended w = max.x - min.x;
  const Extended h = max.y - min.y;
  if (w / h < Glob.Okno.x / Glob.Okno.y) {
    max.x = min.x + h * Glob.Okno.x / Glob.Okno.y;
  } else {
    max.y = min.y + w * Glob.Okno.y / Glob.Okno.x;
  }
  if (!CanSetWindow(min, max)) return false;
  PushWindow();
  SetWindow(min, max);
  RequestRedraw();
  return true;
}

void WheelZoom(int delta) {
  if (!StartZoom()) return;
  const bool back = Glob.WheelCheck ? delta > 0 : delta <= 0;
  if (back) {
    ComZoomPr();
    return;
  }
  if (!WindowAtLeast(WheelMinSize) || !ZoomInBy(Glob.WheelRatio)) return;
  if (Glob.ZoomCenter) {
    // The zoom put the pointer's point in the middle of the view: the pointer follows it there.
    MainVars.NewPosPix = TPixelPt{static_cast<int>(Glob.OknoStart.x + Glob.Okno.x / 2),
                                  static_cast<int>(Glob.OknoStart.y + Glob.Okno.y / 2)};
    MainVars.Ports.Ui->MovePointer(MainVars.NewPosPix.X, MainVars.NewPosPix.Y);
  }
  RequestRedraw();
}

void ArrowPan(TPanKey key) {
  if (!ViewUsable()) return;
  const Extended dx = Glob.PanRatio * (Glob.ZoomMax.x - Glob.ZoomMin.x);
  const Extended dy = Glob.PanRatio * (Glob.ZoomMax.y - Glob.ZoomMin.y);
  switch (key) {
    case TPanKey::Left:
      ShiftWindow(-dx, 0);
      break;
    case TPanKey::Right:
      ShiftWindow(dx, 0);
      break;
    case TPanKey::Up:
      ShiftWindow(0, dy);
      break;
    case TPanKey::Down:
      ShiftWindow(0, -dy);
      break;
  }
}

bool PanKeyByName(const std::string& name, TPanKey& key) {
  const std::string upper = UpCaseText(name);
  if (upper == "LEFT") {
    key = TPanKey::Left;
  } else if (upper == "RIGHT") {
    key = TPanKey::Right;
  } else if (upper == "UP") {
    key = TPanKey::Up;
  } else if (upper == "DOWN") {
    key = TPanKey::Down;
  } else {
    return false;
  }
  return true;
}

void MiddleButtonUp() {
  if (!ViewUsable()) return;
  // The pointer as it stands, not snapped: with grid snap on, the snapped release point would make
  // the view jump by up to half a grid step against the hand's drag.
  const Osy released = PixelToWorld(MainVars.NewPosPix);
  ShiftWindow(MainVars.SavedPosMouse.x - released.x, MainVars.SavedPosMouse.y - released.y);
}

void ResizeView() {
  RecalcOkno();
  RequestRedraw();
}

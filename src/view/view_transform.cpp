// The view transform: the drawing area's size, drawing coordinates to pixels and back.
#include "view/view_transform.h"

#include <algorithm>
#include <cmath>

#include "model/state/state.h"

// Maps drawing coordinates to pixels and back through Glob: x runs right from OknoStart.x, y is
// flipped to run up from the area's bottom edge, and one drawing unit is BoduNaMm pixels.
// RecalcOkno reads the area's size from the UI, with negative sizes taken as zero. Coordinates
// beyond MaxPixelCoord give false rather than a pixel.
void RecalcOkno() {
  int width = 0, height = 0;
  MainVars.Ports.Ui->DrawingAreaSize(width, height);
  Glob.Okno = Osy{static_cast<Extended>(std::max(width, 0)), static_cast<Extended>(std::max(height, 0))};
  Glob.OknoStart = Osy{0, 0};
}

bool ViewUsable() {
  return Glob.Okno.x >= 1 && Glob.Okno.y >= 1 && std::isfinite(Glob.BoduNaMm) && Glob.BoduNaMm > 0 &&
         std::isfinite(Glob.ZoomMin.x) && std::isfinite(Glob.ZoomMin.y);
}

Extended PixelX(Extended x) {
  return Glob.OknoStart.x + Glob.BoduNaMm * (x - Glob.ZoomMin.x);
}

Extended PixelY(Extended y) {
  return Glob.OknoStart.y + Glob.Okno.y - Glob.BoduNaMm * (y - Glob.ZoomMin.y);
}

namespace {

bool PixelCoord(Extended value, int& coord) {
  if (!(std::fabs(value) <= MaxPixelCoord)) return false;  // also NaN
  coord = RoundPixel(value);
  return true;
}

}  // namespace

bool PixelColumn(Extended x, int& column) {
  return PixelCoord(PixelX(x), column);
}

bool PixelRow(Extended y, int& row) {
  return PixelCoord(PixelY(y), row);
}

bool WorldToPixel(const Osy& p, TPixelPt& pixel) {
  TPixelPt found;
  if (!PixelColumn(p.x, found.X) || !PixelRow(p.y, found.Y)) return false;
  pixel = found;
  return true;
}

Osy PixelToWorld(TPixelPt pixel) {
  // The inverse of PixelX and PixelY: with BoduNaMm 2 and OknoStart.y 0 in a 600-row area, row 580
  // gives ZoomMin.y + 10.
  return Osy{Glob.ZoomMin.x + (pixel.X - Glob.OknoStart.x) / Glob.BoduNaMm,
             Glob.ZoomMin.y + (Glob.OknoStart.y + Glob.Okno.y - pixel.Y) / Glob.BoduNaMm};
}

void VisibleWindow(Osy& min, Osy& max) {
  min = Glob.ZoomMin;
  max = Osy{Glob.ZoomMin.x + Glob.Okno.x / Glob.BoduNaMm, Glob.ZoomMin.y + Glob.Okno.y / Glob.BoduNaMm};
}

int PixelLength(Extended length) {
  const Extended pixels = std::fabs(length) * Glob.BoduNaMm;
  // Lengths too large, or NaN, are capped at MaxPixelCoord; the rest are truncated, not rounded.
  if (!(pixels < MaxPixelCoord)) return static_cast<int>(MaxPixelCoord);
  return static_cast<int>(pixels);
}

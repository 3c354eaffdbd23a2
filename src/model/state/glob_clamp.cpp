// ClampSettings: holds the settings to the ranges the rest of the program relies on.
#include <cmath>
#include <utility>

#include "model/state/glob.h"

namespace {

// Not a number counts as "below": a setting read as "nan" must not reach the view or the geometry.
bool Below(Extended value, Extended limit) {
  return std::isnan(value) || value < limit;
}

// Settings without an upper bound also refuse infinities.
bool Unusable(Extended value, Extended lo) {
  return !std::isfinite(value) || value < lo;
}

void HoldTo(Extended& value, Extended lo, Extended hi) {
  if (Below(value, lo)) {
    value = lo;
  } else if (value > hi) {
    value = hi;
  }
}

void HoldTo(int& value, int lo, int hi) {
  if (value < lo) {
    value = lo;
  } else if (value > hi) {
    value = hi;
  }
}

// Pick box and snap aperture: odd pixel sizes, so that the box has a centre pixel.
void HoldOddSize(uint8_t& value) {
  int size = value;
  HoldTo(size, 5, 31);
  if (size % 2 == 0) size += 1;
  value = static_cast<uint8_t>(size);
}

void HoldStep(Extended& value, Extended hi) {
  if (Below(value, Eps)) {
    value = 0.001L;
  } else if (value > hi) {
    value = hi;
  }
}

// A limit that is no number at all falls back to the origin; then the window gets at least 10 mm.
void HoldLimits(Extended& minLim, Extended& maxLim) {
  if (!std::isfinite(minLim)) minLim = 0;
  if (!std::isfinite(maxLim)) maxLim = minLim;
  if (maxLim < minLim) std::swap(minLim, maxLim);
  if (maxLim < minLim + 10) maxLim = minLim + 10;
}

}  // namespace

void ClampSettings(TGlob& glob) {
  HoldStep(glob.ASnapDist, 180);
  HoldStep(glob.SnapDist.x, 100);
  HoldStep(glob.SnapDist.y, 100);
  if (Unusable(glob.GridDist.x, 0)) glob.GridDist.x = 10;
  if (Unusable(glob.GridDist.y, 0)) glob.GridDist.y = 10;
  HoldLimits(glob.MinLim.x, glob.MaxLim.x);
  HoldLimits(glob.MinLim.y, glob.MaxLim.y);
  HoldTo(glob.SnapRatio, 1, 100);
  HoldTo(glob.ZoomInRatio, 1, 100);
  HoldOddSize(glob.SelectSize);
  HoldOddSize(glob.OsnapSize);
  HoldTo(glob.PanRatio, 0.01L, 1);
  HoldTo(glob.WheelRatio, 1, 10);
  HoldTo(glob.JoinTol, 0.0001L, 1);
  HoldTo(glob.OSExplode, 0.0001L, 1);
  HoldTo(glob.InputFiltr, 0.0001L, 1);
  HoldTo(glob.MinOffsArc, 0, Pi / 6);
  if (glob.AutoSave < 1) glob.AutoSave = 1;
  HoldTo(glob.MaxUndo, 2, 100);
  HoldTo(glob.MaxFileHist, 2, 100);
  HoldTo(glob.DimArrowLen, 0.1L, 10);
}

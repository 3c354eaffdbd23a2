// The grid of the drawing area: dots, lines or crosses at the grid positions in the window.
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/state/state.h"
#include "view/render.h"
#include "view/view_transform.h"

namespace {

// The grid is drawn only when both steps reach this on the screen ...
constexpr Extended MinGridPixels = 6;
// ... and its step is doubled while the x step is under this.
constexpr Extended DoubleBelowPixels = 10;
constexpr int CrossHalf = 2;
// No more positions than this are visited along one axis, whatever the numbers say.
constexpr long MaxGridCount = 100000;

enum TGridType { GridDots = 0, GridLines = 1, GridCrosses = 2 };

// The grid positions origin + k * step that lie in [min, max]: the first one and how many.
struct TGridAxis {
  Extended First = 0;
  Extended Step = 0;
  long Count = 0;
  Extended At(long i) const { return First + i * Step; }
};

TGridAxis Axis(Extended origin, Extended step, Extended min, Extended max) {
  const Extended k0 = ceill((min - origin) / step);
  const Extended k1 = floorl((max - origin) / step);
  TGridAxis axis;
  if (!(k1 >= k0) || !std::isfinite(k0) || !std::isfinite(k1)) return axis;
  axis.First = origin + k0 * step;
  axis.Step = step;
  axis.Count = static_cast<long>(std::fmin(k1 - k0 + 1, MaxGridCount));
  return axis;
}

void DrawLines(TCanvas& canvas, const TGridAxis& xs, const TGridAxis& ys) {
  const int left = static_cast<int>(Glob.OknoStart.x), top = static_cast<int>(Glob.OknoStart.y);
  const int right = left + static_cast<int>(Glob.Okno.x) - 1,
            bottom = top + static_cast<int>(Glob.Okno.y) - 1;
  int x = 0, y = 0;
  for (long i = 0; i < xs.Count; ++i) {
    if (PixelColumn(xs.At(i), x)) canvas.Line(TPixelPt{x, top}, TPixelPt{x, bottom});
  }
  for (long j = 0; j < ys.Count; ++j) {
    if (PixelRow(ys.At(j), y)) canvas.Line(TPixelPt{left, y}, TPixelPt{right, y});
  }
}

void DrawMarks(TCanvas& canvas, const TGridAxis& xs, const TGridAxis& ys, bool crosses) {
  TPixelPt p;
  for (long j = 0; j < ys.Count; ++j) {
    if (!PixelRow(ys.At(j), p.Y)) continue;
    for (long i = 0; i < xs.Count; ++i) {
      if (!PixelColumn(xs.At(i), p.X)) continue;
      if (!crosses) {
        canvas.Polyline(&p, 1);
        continue;
      }
      canvas.Line(TPixelPt{p.X - CrossHalf, p.Y}, TPixelPt{p.X + CrossHalf, p.Y});
      canvas.Line(TPixelPt{p.X, p.Y - CrossHalf}, TPixelPt{p.X, p.Y + CrossHalf});
    }
  }
}

}  // namespace

void DrawGrid(TCanvas& canvas, const Osy& visMin, const Osy& visMax) {
  const Extended scale = Glob.BoduNaMm;
  Extended stepX = fabsl(Glob.GridDist.x), stepY = fabsl(Glob.GridDist.y);
  if (!(stepX * scale >= MinGridPixels && stepY * scale >= MinGridPixels)) return;  // also NaN
  while (stepX * scale < DoubleBelowPixels) {
    stepX *= 2;
    stepY *= 2;
  }
  const TGridAxis xs = Axis(Glob.GridStart.x, stepX, visMin.x, visMax.x);
  const TGridAxis ys = Axis(Glob.GridStart.y, stepY, visMin.y, visMax.y);
  if (xs.Count == 0 || ys.Count == 0) return;
  canvas.SetPen(Glob.GridColor, std::max(Glob.RasterWidth, 1), Glob.RasterOpac);
  if (Glob.GridType == GridLines) {
    DrawLines(canvas, xs, ys);
  } else {
    DrawMarks(canvas, xs, ys, Glob.GridType == GridCrosses);
  }
}

// The canvas port's stroke through points between pixels, for canvases that draw whole pixels.
#include "platform/canvas.h"

#include <cmath>
#include <vector>

void TCanvas::PolylineF(const TPixelF* points, int count) {
  std::vector<TPixelPt> pixels;
  pixels.reserve(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i) {
    // nearbyint rounds ties to even in the default rounding mode, as the view's pixels do.
    const TPixelPt pixel{static_cast<int>(std::nearbyint(points[i].X)),
                         static_cast<int>(std::nearbyint(points[i].Y))};
    if (pixels.empty() || !(pixels.back() == pixel)) pixels.push_back(pixel);
  }
  if (!pixels.empty()) Polyline(pixels.data(), static_cast<int>(pixels.size()));
}

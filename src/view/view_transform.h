// The view transform: the drawing area's size, drawing coordinates to pixels and back.
#pragma once
#include "model/geom/geometry.h"
#include "platform/canvas.h"

// No pixel coordinate lies farther from the area than this; geometry beyond it is clipped first.
constexpr Extended MaxPixelCoord = 1000000;

// A pixel coordinate within MaxPixelCoord rounded to the nearest integer, ties to even, as llrintl
// rounds, without a library call: adding 1.5 * 2^63 leaves no fraction bit in the 64-bit mantissa.
inline int RoundPixel(Extended value) {
  constexpr Extended Shift = 1.5L * 9223372036854775808.0L;
  return static_cast<int>((value + Shift) - Shift);
}

// Okno := the drawing area's size as the window reports it, OknoStart := (0, 0). The area is a canvas
// of its own, so its top-left pixel is the origin whatever panels surround it, and the window
// already measures in device-independent pixels. ZoomMin, ZoomMax and BoduNaMm stay.
void RecalcOkno();
// Whether the area is at least one pixel each way with a finite positive scale (a minimised window
// is not); the zoom operations do nothing otherwise.
bool ViewUsable();

// Unrounded pixel coordinates of a drawing coordinate: OknoStart.x + BoduNaMm * (x - ZoomMin.x) and
// OknoStart.y + Okno.y - BoduNaMm * (y - ZoomMin.y) (y runs down on the screen).
Extended PixelX(Extended x);
Extended PixelY(Extended y);
// The pixel column of x and the pixel row of y, rounded to the nearest integer (ties to even); false,
// the value untouched, when the coordinate is not finite or lies farther than MaxPixelCoord.
bool PixelColumn(Extended x, int& column);
bool PixelRow(Extended y, int& row);
// The pixel of a drawing point, rounded to the nearest integer (ties to even); false, pixel untouched,
// when the point is not finite or lies farther than MaxPixelCoord from the area.
bool WorldToPixel(const Osy& p, TPixelPt& pixel);
// The drawing point of a pixel (the inverse of the unrounded transform).
Osy PixelToWorld(TPixelPt pixel);
// The drawing window the area shows: ZoomMin to the point of the area's top-right corner.
void VisibleWindow(Osy& min, Osy& max);
// A length in drawing units as whole pixels, truncated; MaxPixelCoord when longer or not finite.
int PixelLength(Extended length);

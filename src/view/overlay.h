// The pointer overlay: the pointer's state at each redraw and what is drawn over the drawing.
#pragma once
#include <string>

#include "model/geom/geometry.h"
#include "platform/canvas.h"

// A number in the user's format DecNum ("0.000": three decimals), with "." as the separator.
std::string DecNumText(Extended value);

// The pointer's part of every redraw, run before anything is painted: PosMouse from NewPosPix (the
// view may have changed under a still pointer) through grid snap and orthogonal mode, the command's
// pointer modes made current (Move := NextMove, Down := NextDown, and a status bar refresh when they
// differ or object snap is off), the object snap search at the pointer, LabelParam := the rubber
// band's measure and LabelCoord := x + "  " + y of PosMouse. The window and the headless runner run
// it at every redraw request, so both see the same pointer and click the same point. Nothing changes
// while the view is not usable.
void PointerUpdate();
// The pointer moved to a pixel of the drawing area: PointerUpdate, then a redraw of what lies over
// the drawing only.
void PointerMoved(TPixelPt pixel);
// What lies over the drawing, clipped to the area: the crosshair by CursorType through the pointer's
// pixel, in the pointer modes that show one.
void RenderOverlay(TCanvas& canvas);

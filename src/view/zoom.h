// Zoom and pan: the history of windows and the view operations of the drawing area.
#pragma once
#include <string>

#include "model/geom/geometry.h"

// The smallest window that ZOOMW and the wheel still magnify, in drawing units either way.
constexpr Extended ZoomWMinSize = 0.05L;
constexpr Extended WheelMinSize = 0.005L;

// Every operation does nothing while the drawing area is under a pixel either way (ViewUsable), and
// refuses a new window that would not be finite or would have no extent; one that changes the view
// ends with a redraw. The history holds the base window and up to 16 windows stacked above it.

// ZOOMIN (F2): in about PosMouse by ZoomInRatio (with ZoomCenter PosMouse becomes the middle); the
// window before is pushed. Nothing when the history is full.
void ComZoomIn();
// ZOOMPR (F3): back to the previous window; with nothing stacked, out about PosMouse by WheelRatio,
// and the result becomes the base window.
void ComZoomPr();
// ZOOMOBJ (F4): every record of the drawing with 1 % margins (the limits for an empty drawing); the
// history restarts from it.
void ComZoomObj();
// ZOOMLIM (F5): the limits with 1 % margins; the history restarts from it.
void ComZoomLim();

// Whether the current window, ZoomMin to ZoomMax, is at least size wide and high.
bool WindowAtLeast(Extended size);
// The window of ZOOMW's last step: the box of two corners given in either order, widened to the
// area's proportions to the right or upwards. False, changing nothing, for a box under ZoomWMinSize
// either way or a full history.
bool ZoomWindow(const Osy& corner1, const Osy& corner2);

// One step of the mouse wheel; delta > 0 is rolled away from the user. It zooms back exactly as
// ZOOMPR when WheelCheck is set and delta > 0, or WheelCheck is clear and delta <= 0; otherwise in by
// WheelRatio as ZOOMIN does, unless the window is under WheelMinSize. With ZoomCenter the pointer
// is then moved to the middle of the area.
void WheelZoom(int delta);

enum class TPanKey { Left, Right, Up, Down };
// An arrow key, also while a command runs: the window moves by PanRatio of its width or height.
// Scale and history stay.
void ArrowPan(TPanKey key);
// "Left", "Right", "Up" or "Down" in any letter case; false for any other name.
bool PanKeyByName(const std::string& name, TPanKey& key);
// The middle button was released: the view moves by the drag from SavedPosMouse (the press point)
// to the pointer's unsnapped point, so the point under the pointer at the press is under it again.
// Scale and history stay.
void MiddleButtonUp();
// The drawing area changed its size: RecalcOkno and redraw. ZoomMin and BoduNaMm stay, so the
// drawing keeps its scale and its bottom-left corner; ZoomMax waits for the next zoom.
void ResizeView();

// The drawing procedures of the geometry library: the point symbol, the segment preview and the
// object snap markers.
#pragma once
#include <cstdint>

#include "model/editor/object_snap.h"
#include "model/geom/geometry.h"
#include "platform/canvas.h"

// A point record's symbol about its pixel, in the pen already set: a small diagonal cross.
void DrawPointSymbol(TCanvas& canvas, TPixelPt at);
// One segment S->E (an arc when |alfa| > Eps) in the preview pen (PrevObjColor, PrevObjWidth,
// PrevObjOpac), clipped to the area: a rubber band or a segment under construction.
void DrawSegPreview(TCanvas& canvas, const Osy& s, const Osy& e, Extended alfa);
// The same in another colour (the arc previews of ARC and POLYLINE).
void DrawSegPreview(TCanvas& canvas, const Osy& s, const Osy& e, Extended alfa, uint32_t color);
// The marker of an object snap kind at a drawing point, OsnapSymbSize pixels across, in OSnapColor,
// OsnapWidth and OSnapOpac: a circle (centre), a triangle (midpoint), a square (end point), a
// right-angle sign (perpendicular), a circle on a line (tangent) or a cross (intersection). Nothing
// for another kind or a point outside the area.
void DrawOsnapMarker(TCanvas& canvas, uint8_t kind, const Osy& p);

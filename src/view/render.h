// The redraw of the drawing area: what is painted, in which order, with which pens.
#pragma once
#include <cstdint>

#include "model/records/arena.h"
#include "model/state/glob.h"
#include "platform/canvas.h"
#include "view/stroke.h"

// The whole redraw (REDRAW and the commands' redraws) as one frame: the static picture, then the
// pointer overlay. The desktop program keeps the static picture and paints it again only when the
// drawing, the selection, the view, the layers or the settings change (every such change asks for a
// redraw); a pointer move paints the overlay over the kept picture. Both give the pixels of this.
void ComRedraw(TCanvas& canvas);
// In order: the background, the bands outside the limits, the background picture, the grid, the
// drawing list and the marker list (ViewStart..ViewEnd), clipped to the area.
void RenderStatic(TCanvas& canvas);

// The grid when it is switched on (GridOnMnu): positions GridStart + k * step in the window, the
// step GridDist doubled while its x step is under 10 pixels; drawn only when both GridDist steps
// reach 6 pixels. Dots, full lines or small crosses by GridType.
void DrawGrid(TCanvas& canvas, const Osy& visMin, const Osy& visMax);

// One record by its kind's Draw: visibility by layer (and, in vSort, the current layer only), the
// colour and width of the view mode, the selection pen for a selected record or one inside a
// selected group; groups draw their members at any depth. Texts are drawn by the text entity.
void DrawRecord(TDrawPass& pass, Adr rec);
// The preview of a record (RawDraw), as the drag and transform previews show it: its outline in
// PrevObjColor, PrevObjWidth and PrevObjOpac, whatever its layer, selection or the view mode;
// thin: one opaque pixel wide, for previews too large to follow the pointer in the wide pen.
void RawDrawRecord(TDrawPass& pass, Adr rec, bool thin = false);

// The width in drawing units that records of a tool layer are drawn with, from Glob.Tool: the
// tool's diameter at its tip (vToolDn) or twice its effective cutting radius at depth -z (vToolUp;
// at the layer's final depth when z is not finite); 0 in the other modes, on other layers, for
// impossible tool data and, at the final depth, for a layer without a used pass. Logs nothing.
Extended ToolStrokeWidth(uint8_t layer, TView view, Extended z);

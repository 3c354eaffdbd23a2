// The redraw of the drawing area: what is painted, in which order, with which pens.
#include "view/render.h"

#include <algorithm>
#include <cmath>

#include "model/entities/group.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "view/overlay.h"
#include "view/view_transform.h"

namespace {

struct TArea {
  int Left, Top, Right, Bottom;
};

TArea DrawingArea() {
  const int left = static_cast<int>(Glob.OknoStart.x), top = static_cast<int>(Glob.OknoStart.y);
  return TArea{left, top, left + static_cast<int>(Glob.Okno.x), top + static_cast<int>(Glob.Okno.y)};
}

// A drawing coordinate's pixel column or row held to the area (the bands only need their edge).
int ColumnIn(const TArea& area, Extended x) {
  return RoundPixel(std::clamp<Extended>(PixelX(x), area.Left, area.Right));
}

int RowIn(const TArea& area, Extended y) {
  return RoundPixel(std::clamp<Extended>(PixelY(y), area.Top, area.Bottom));
}

// The parts of the area beyond each side of the limits, each when that side lies in the window.
void DrawOutOfLimits(TCanvas& canvas, const TArea& area, const Osy& visMin, const Osy& visMax) {
  const uint32_t color = Glob.OutLimColor;
  if (Glob.MinLim.x > visMin.x)
    canvas.FillRect(area.Left, area.Top, ColumnIn(area, Glob.MinLim.x), area.Bottom, color);
  if (Glob.MaxLim.x < visMax.x)
    canvas.FillRect(ColumnIn(area, Glob.MaxLim.x), area.Top, area.Right, area.Bottom, color);
  if (Glob.MinLim.y > visMin.y)
    canvas.FillRect(area.Left, RowIn(area, Glob.MinLim.y), area.Right, area.Bottom, color);
  if (Glob.MaxLim.y < visMax.y)
    canvas.FillRect(area.Left, area.Top, area.Right, RowIn(area, Glob.MaxLim.y), color);
}

// The background picture from the origin, its longer side BitmapSize long; only the part in the
// window goes to the canvas, so no pixel coordinate runs beyond the area however far it is zoomed.
void DrawBackgroundPicture(TCanvas& canvas, const Osy& visMin, const Osy& visMax) {
  if (!Glob.BitmapUse || Glob.BitmapFile.empty()) return;
  int width = 0, height = 0;
  if (!canvas.PictureSize(Glob.BitmapFile, width, height) || width <= 0 || height <= 0) {
    Log("Err:Background picture cannot be read (" + Glob.BitmapFile + ")");
    return;
  }
  const Extended size = Glob.BitmapSize;
  if (!(std::isfinite(size) && size > 0)) return;
  const Osy extent = width >= height ? Osy{size, size * height / width} : Osy{size * width / height, size};
  const Osy min{std::max<Extended>(0, visMin.x), std::max<Extended>(0, visMin.y)};
  const Osy max{std::min(extent.x, visMax.x), std::min(extent.y, visMax.y)};
  if (!(max.x > min.x && max.y > min.y)) return;
  TPixelPt topLeft, bottomRight;
  if (!WorldToPixel(Osy{min.x, max.y}, topLeft) || !WorldToPixel(Osy{max.x, min.y}, bottomRight)) return;
  // The picture's rows run down from its top edge at extent.y.
  const TPictureSpan span{static_cast<double>(min.x / extent.x), static_cast<double>(1 - max.y / extent.y),
                          static_cast<double>(max.x / extent.x), static_cast<double>(1 - min.y / extent.y)};
  canvas.Picture(Glob.BitmapFile, span, topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
}

// A top-level record counts in the machining order when it lies on the current layer; a group
// when it holds a record there.
bool OnCurrentLayer(Adr rec) {
  if (RecKind(rec) == KindGroup) return EnGroup.Contents(Glob.LayerDraw, rec);
  return RecLayer(rec) == Glob.LayerDraw;
}

void DrawDrawingList(TDrawPass& pass) {
  Glob.Sort.Index = 1;
  pass.RapidFrom = Osy{0, 0};
  const bool counting = Glob.View == vSort;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    DrawRecord(pass, rec);
    if (counting && OnCurrentLayer(rec)) ++Glob.Sort.Index;
  }
  Glob.Sort.Index = 0;
}

void DrawMarkerList(TDrawPass& pass) {
  for (Adr rec = MainVars.ViewStart; rec != 0; rec = RecNext(rec)) DrawRecord(pass, rec);
}

}  // namespace

void RenderStatic(TCanvas& canvas) {
  const TArea area = DrawingArea();
  canvas.SetClip(area.Left, area.Top, area.Right, area.Bottom);
  canvas.FillRect(area.Left, area.Top, area.Right, area.Bottom, Glob.BackColor);
  if (!ViewUsable()) return;
  TDrawPass pass(canvas);
  DrawOutOfLimits(canvas, area, pass.VisMin, pass.VisMax);
  DrawBackgroundPicture(canvas, pass.VisMin, pass.VisMax);
  if (Glob.GridOnMnu) DrawGrid(canvas, pass.VisMin, pass.VisMax);
  DrawDrawingList(pass);
  DrawMarkerList(pass);
}

void ComRedraw(TCanvas& canvas) {
  canvas.BeginFrame();
  RenderStatic(canvas);
  RenderOverlay(canvas);
  canvas.EndFrame();
}

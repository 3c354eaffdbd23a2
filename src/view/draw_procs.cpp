// The drawing procedures of the geometry library: the point symbol, the segment preview and the
// object snap markers.
#include "view/draw_procs.h"

#include <algorithm>
#include <cmath>

#include "model/entities/pline_walk.h"
#include "model/geom/seg_cross.h"
#include "model/state/state.h"
#include "view/stroke.h"
#include "view/view_transform.h"

namespace {

constexpr int PointSymbolHalf = 3;

TPixelPt Offset(TPixelPt p, int dx, int dy) {
  return TPixelPt{p.X + dx, p.Y + dy};
}

void Outline(TCanvas& canvas, TPixelPt at, const int (*corners)[2], int count) {
  TPixelPt points[5];
  for (int i = 0; i < count; ++i) points[i] = Offset(at, corners[i][0], corners[i][1]);
  points[count] = points[0];
  canvas.Polyline(points, count + 1);
}

// An arc wholly inside the visible window goes to the canvas as an arc; any other is cut into chords
// and clipped.
bool ArcOnCanvas(TCanvas& canvas, const Osy& s, const Osy& e, Extended alfa) {
  Osy min, max, visMin, visMax;
  ArcBox(s, e, alfa, min, max);
  VisibleWindow(visMin, visMax);
  if (!(min.x >= visMin.x && max.x <= visMax.x && min.y >= visMin.y && max.y <= visMax.y)) return false;
  Osy centre;
  Extended radius;
  ArcCentre(s, e, alfa, centre, radius);
  TPixelPt pixel;
  if (!WorldToPixel(centre, pixel)) return false;
  canvas.Arc(pixel, static_cast<double>(radius * Glob.BoduNaMm),
             static_cast<double>(ArcStartAngle(s, e, alfa)), static_cast<double>(alfa));
  return true;
}

}  // namespace

void DrawPointSymbol(TCanvas& canvas, TPixelPt at) {
  const int h = PointSymbolHalf;
  canvas.Line(Offset(at, -h, -h), Offset(at, h, h));
  canvas.Line(Offset(at, -h, h), Offset(at, h, -h));
}

void DrawSegPreview(TCanvas& canvas, const Osy& s, const Osy& e, Extended alfa) {
  DrawSegPreview(canvas, s, e, alfa, Glob.PrevObjColor);
}

void DrawSegPreview(TCanvas& canvas, const Osy& s, const Osy& e, Extended alfa, uint32_t color) {
  const int width = std::clamp(Glob.PrevObjWidth, 1, 100);
  canvas.SetPen(color, width, Glob.PrevObjOpac);
  if (IsArc(alfa) && IsFinitePt(s) && IsFinitePt(e) && !SamePoint(s, e) && ArcOnCanvas(canvas, s, e, alfa))
    return;
  TDrawPass pass(canvas);
  SetPenMargin(pass, width);
  StrokeSegment(pass, TSeg{s, alfa, e}, false);
  FlushStroke(pass);
}

void DrawOsnapMarker(TCanvas& canvas, uint8_t kind, const Osy& p) {
  Osy visMin, visMax;
  VisibleWindow(visMin, visMax);
  TPixelPt at;
  if (!(p.x >= visMin.x && p.x <= visMax.x && p.y >= visMin.y && p.y <= visMax.y) || !WorldToPixel(p, at))
    return;
  const int h = std::max(Glob.OsnapSymbSize / 2, 2);
  canvas.SetPen(Glob.OSnapColor, std::clamp(Glob.OsnapWidth, 1, 10), Glob.OSnapOpac);
  switch (kind) {
    case OsnapCentre:
      canvas.Ellipse(at, h, h, false);
      break;
    case OsnapMid: {
      const int triangle[3][2] = {{-h, h}, {h, h}, {0, -h}};
      Outline(canvas, at, triangle, 3);
      break;
    }
    case OsnapEnd: {
      const int square[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
      Outline(canvas, at, square, 4);
      break;
    }
    case OsnapPerp: {
      const TPixelPt corner[3] = {Offset(at, -h, -h), Offset(at, -h, h), Offset(at, h, h)};
      canvas.Polyline(corner, 3);
      canvas.Line(Offset(at, -h, 0), Offset(at, 0, 0));
      canvas.Line(Offset(at, 0, 0), Offset(at, 0, h));
      break;
    }
    case OsnapTan:
      canvas.Ellipse(at, h - 1, h - 1, false);
      canvas.Line(Offset(at, -h, 1 - h), Offset(at, h, 1 - h));
      break;
    case OsnapInt:
      canvas.Line(Offset(at, -h, -h), Offset(at, h, h));
      canvas.Line(Offset(at, -h, h), Offset(at, h, -h));
      break;
    default:
      break;
  }
}

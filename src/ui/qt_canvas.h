// The canvas port over QPainter: the desktop program's drawing area and quillmark-cli's snapshots.
#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QTransform>
#include <string>
#include <vector>

#include "platform/canvas.h"

// The background picture as last read, so that a redraw reads its file again only when it changed.
struct TQtPictureCache {
  std::string Path;
  qint64 Modified = -1;  // the file's time of change when it was read (ms since the epoch)
  bool Readable = false;
  QImage Picture;
};

// Strokes, ellipses and arcs are drawn about device-pixel centres, antialiased while Glob.Antialias is on
// (lines along a pixel row or column stay crisp); strokes given between pixels keep their
// fractions. With Antialias off, pens one pixel wide are drawn aliased exactly on their pixel rows
// and columns, and strokes between pixels are rounded to pixels first.
class TQtCanvas : public TCanvas {
 public:
  TQtCanvas(QPainter& painter, TQtPictureCache& pictures);

  void BeginFrame() override;
  void EndFrame() override;
  void SetClip(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom, uint32_t color) override;
  void SetPen(uint32_t color, int width, float opacity) override;
  void Line(TPixelPt a, TPixelPt b) override;
  void Polyline(const TPixelPt* points, int count) override;
  void PolylineF(const TPixelF* points, int count) override;
  double DevicePixelRatio() const override;
  void Ellipse(TPixelPt centre, double rx, double ry, bool filled) override;
  void Arc(TPixelPt centre, double radius, double startAngle, double sweep) override;
  void Text(TPixelPt topLeft, const std::string& text) override;
  void TextSize(const std::string& text, int& width, int& height) override;
  bool PictureSize(const std::string& path, int& width, int& height) override;
  bool Picture(const std::string& path, const TPictureSpan& span, int left, int top, int right,
               int bottom) override;

 private:
  // Strokes of wide pens and round shapes run through pixel centres, antialiased.
  void SmoothMode(bool smooth);
  const QImage* LoadPicture(const std::string& path);

  QPainter& Painter;
  TQtPictureCache& Pictures;
  QTransform Base;
  QColor PenColor;
  int PenWidth = 1;
  bool Smooth = false;
  QFont Font;
  std::vector<QPoint> Points;
  std::vector<QPointF> PointsF;
  const bool Antialias;
  const double Ratio;  // device pixels per logical pixel
};

// The static picture of the drawing area (RenderStatic) into image, which has the area's size.
void PaintStatic(QImage& image, TQtPictureCache& pictures);
// The pointer overlay (RenderOverlay) over what the painter's device already holds.
void PaintOverlay(QPainter& painter, TQtPictureCache& pictures);
// One full redraw (ComRedraw) as a picture of the area's size: the static picture with the overlay
// over it, composed exactly as the drawing area composes them.
QImage RenderDrawingImage(TQtPictureCache& pictures);

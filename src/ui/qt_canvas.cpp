// The canvas port over QPainter: the desktop program's drawing area and quillmark-cli's snapshots.
#include "ui/qt_canvas.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "model/state/state.h"
#include "view/overlay.h"
#include "view/render.h"

namespace {

// Texts on the drawing (order numbers) are this many pixels high.
constexpr int TextPixels = 11;
// Background pictures larger than this many pixels are not read.
constexpr qint64 MaxPicturePixels = 64LL * 1024 * 1024;

QColor ToQColor(uint32_t color, float opacity = 1) {
  QColor c(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  c.setAlphaF(std::clamp(opacity, 0.0f, 1.0f));
  return c;
}

QPoint ToQPoint(TPixelPt p) {
  return QPoint(p.X, p.Y);
}

qint64 ModifiedTime(const QString& path) {
  const QFileInfo info(path);
  return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
}

}  // namespace

TQtCanvas::TQtCanvas(QPainter& painter, TQtPictureCache& pictures)
    : Painter(painter),
      Pictures(pictures),
      Base(painter.worldTransform()),
      Antialias(Glob.Antialias),
      Ratio(painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1) {
  Font.setPixelSize(TextPixels);
}

void TQtCanvas::BeginFrame() {
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Painter.setWorldTransform(Base);
  Painter.setFont(Font);
  Smooth = false;
}

void TQtCanvas::EndFrame() {
  Painter.restore();
  Smooth = false;
}

void TQtCanvas::SmoothMode(bool smooth) {
  if (smooth == Smooth) return;
  Smooth = smooth;
  Painter.setRenderHint(QPainter::Antialiasing, smooth && Antialias);
  // Half a device pixel: at any scaling a one-device-pixel stroke then covers whole device pixels.
  Painter.setWorldTransform(smooth ? QTransform::fromTranslate(0.5 / Ratio, 0.5 / Ratio) * Base : Base);
}

void TQtCanvas::SetClip(int left, int top, int right, int bottom) {
  SmoothMode(false);
  Painter.setClipRect(QRect(left, top, right - left, bottom - top));
}

void TQtCanvas::FillRect(int left, int top, int right, int bottom, uint32_t color) {
  if (right <= left || bottom <= top) return;
  SmoothMode(false);
  Painter.fillRect(QRect(left, top, right - left, bottom - top), ToQColor(color));
}

void TQtCanvas::SetPen(uint32_t color, int width, float opacity) {
  PenColor = ToQColor(color, opacity);
  PenWidth = std::max(width, 1);
  // A one-pixel pen is one device pixel at any scaling, so lines stay fine on a high-density screen;
  // wider pens keep their width in logical pixels.
  QPen pen(PenColor, PenWidth == 1 ? 1 / Ratio : PenWidth);
  if (PenWidth > 1) {
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  Painter.setPen(pen);
  Painter.setBrush(Qt::NoBrush);
}

void TQtCanvas::Line(TPixelPt a, TPixelPt b) {
  SmoothMode(PenWidth > 1 || Antialias);
  Painter.drawLine(ToQPoint(a), ToQPoint(b));
}

void TQtCanvas::Polyline(const TPixelPt* points, int count) {
  if (count <= 0) return;
  if (count == 1) {
    // A dot of a one-pixel pen is its pixel, antialiased or not.
    SmoothMode(PenWidth > 1);
    Painter.drawPoint(ToQPoint(points[0]));
    return;
  }
  SmoothMode(PenWidth > 1 || Antialias);
  Points.resize(count);
  for (int i = 0; i < count; ++i) Points[i] = ToQPoint(points[i]);
  Painter.drawPolyline(Points.data(), count);
}

void TQtCanvas::PolylineF(const TPixelF* points, int count) {
  if (!Antialias) {
    TCanvas::PolylineF(points, count);
    return;
  }
  if (count <= 0) return;
  SmoothMode(true);
  // Points nearer than this to the last one kept add nothing that can be seen, only work.
  constexpr double MergePixels = 0.125;
  PointsF.clear();
  for (int i = 0; i < count; ++i) {
    const QPointF p(points[i].X, points[i].Y);
    if (!PointsF.empty() && i + 1 < count && std::abs(p.x() - PointsF.back().x()) < MergePixels &&
        std::abs(p.y() - PointsF.back().y()) < MergePixels)
      continue;
    PointsF.push_back(p);
  }
  if (PointsF.size() == 1) {
    Painter.drawPoint(PointsF[0]);
    return;
  }
  Painter.drawPolyline(PointsF.data(), static_cast<int>(PointsF.size()));
}

double TQtCanvas::DevicePixelRatio() const {
  return Ratio;
}

void TQtCanvas::Ellipse(TPixelPt centre, double rx, double ry, bool filled) {
  SmoothMode(true);
  Painter.save();
  if (filled) {
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(PenColor);
  }
  Painter.drawEllipse(QPointF(centre.X, centre.Y), rx, ry);
  Painter.restore();
}

void TQtCanvas::Arc(TPixelPt centre, double radius, double startAngle, double sweep) {
  SmoothMode(true);
  const QRectF box(centre.X - radius, centre.Y - radius, 2 * radius, 2 * radius);
  const double toDegrees = 180 / M_PI;
  QPainterPath path;
  path.arcMoveTo(box, startAngle * toDegrees);
  path.arcTo(box, startAngle * toDegrees, sweep * toDegrees);
  Painter.drawPath(path);
}

void TQtCanvas::Text(TPixelPt topLeft, const std::string& text) {
  SmoothMode(false);
  Painter.setRenderHint(QPainter::TextAntialiasing, true);
  const QFontMetrics metrics(Font);
  Painter.drawText(QPoint(topLeft.X, topLeft.Y + metrics.ascent()), QString::fromStdString(text));
}

void TQtCanvas::TextSize(const std::string& text, int& width, int& height) {
  const QFontMetrics metrics(Font);
  width = metrics.horizontalAdvance(QString::fromStdString(text));
  height = metrics.height();
}

const QImage* TQtCanvas::LoadPicture(const std::string& path) {
  const QString file = QString::fromStdString(path);
  const qint64 modified = ModifiedTime(file);
  if (path != Pictures.Path || modified != Pictures.Modified) {
    Pictures.Path = path;
    Pictures.Modified = modified;
    Pictures.Picture = QImage();
    QImageReader reader(file);
    const QSize size = reader.size();
    Pictures.Readable = size.isValid() && qint64(size.width()) * size.height() <= MaxPicturePixels &&
                        reader.read(&Pictures.Picture) && !Pictures.Picture.isNull();
  }
  return Pictures.Readable ? &Pictures.Picture : nullptr;
}

bool TQtCanvas::PictureSize(const std::string& path, int& width, int& height) {
  const QImage* picture = LoadPicture(path);
  if (picture == nullptr) return false;
  width = picture->width();
  height = picture->height();
  return true;
}

bool TQtCanvas::Picture(const std::string& path, const TPictureSpan& span, int left, int top, int right,
                        int bottom) {
  const QImage* picture = LoadPicture(path);
  if (picture == nullptr) return false;
  SmoothMode(false);
  const QRectF source(span.Left * picture->width(), span.Top * picture->height(),
                      (span.Right - span.Left) * picture->width(),
                      (span.Bottom - span.Top) * picture->height());
  Painter.save();
  Painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  Painter.drawImage(QRectF(left, top, right - left, bottom - top), *picture, source);
  Painter.restore();
  return true;
}

void PaintStatic(QImage& image, TQtPictureCache& pictures) {
  QPainter painter(&image);
  TQtCanvas canvas(painter, pictures);
  canvas.BeginFrame();
  RenderStatic(canvas);
  canvas.EndFrame();
}

void PaintOverlay(QPainter& painter, TQtPictureCache& pictures) {
  TQtCanvas canvas(painter, pictures);
  canvas.BeginFrame();
  RenderOverlay(canvas);
  canvas.EndFrame();
}

QImage RenderDrawingImage(TQtPictureCache& pictures) {
  QImage image(std::max(1, static_cast<int>(Glob.Okno.x)), std::max(1, static_cast<int>(Glob.Okno.y)),
               QImage::Format_RGB32);
  PaintStatic(image, pictures);
  QPainter painter(&image);
  PaintOverlay(painter, pictures);
  return image;
}

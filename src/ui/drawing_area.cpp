// The drawing area of the main window.
#include "ui/drawing_area.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "commands/dispatcher.h"
#include "commands/pointer_buttons.h"
#include "model/state/state.h"
#include "view/overlay.h"
#include "view/zoom.h"

namespace {

// One notch of a mouse wheel.
constexpr int WheelStep = 120;

// Glob keeps colours as 0x00BBGGRR.
QColor BackgroundColour() {
  const uint32_t c = Glob.BackColor;
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TPixelPt PixelOf(const QPointF& position) {
  return TPixelPt{static_cast<int>(position.x()), static_cast<int>(position.y())};
}

}  // namespace

TDrawingArea::TDrawingArea(QWidget* parent) : QWidget(parent) {
  setObjectName("DrawArea");
  setMinimumSize(200, 150);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

// CursorType 1 draws the crosshair as the pointer itself; 0 and 2 keep the arrow.
void TDrawingArea::ShowCursorType() {
  setCursor(Glob.CursorType == 1 ? Qt::BlankCursor : Qt::ArrowCursor);
}

void TDrawingArea::RedrawAll() {
  PictureStale = true;
  ShowCursorType();
  update();
}

void TDrawingArea::RedrawOverlay() {
  update();
}

void TDrawingArea::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = size() * ratio;
  if (PictureStale || Picture.size() != pixels || Picture.devicePixelRatio() != ratio) {
    Picture = QImage(pixels, QImage::Format_RGB32);
    Picture.setDevicePixelRatio(ratio);
    PaintStatic(Picture, Pictures);
    PictureStale = false;
  }
  QPainter painter(this);
  if (Panning) {
    // The kept picture moved with the pointer; what it uncovers is background until the release.
    painter.fillRect(rect(), BackgroundColour());
    painter.drawImage(PanShift, Picture);
    return;
  }
  painter.drawImage(0, 0, Picture);
  PaintOverlay(painter, Pictures);
}

void TDrawingArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ResizeView();
}

void TDrawingArea::mouseMoveEvent(QMouseEvent* event) {
  if (Panning) {
    PanShift = (event->position() - PanFrom).toPoint();
    update();
    return;
  }
  PointerMoved(PixelOf(event->position()));
}

// Every button goes through the core at the pointer's point: the left one typed as coordinates
// (grid snap, ortho and object snap applied) or starting a selection window, right as Enter,
// middle the start of a pan.
void TDrawingArea::mousePressEvent(QMouseEvent* event) {
  PointerMoved(PixelOf(event->position()));
  switch (event->button()) {
    case Qt::LeftButton:
      PointerPress(TMouseButton::Left);
      break;
    case Qt::RightButton:
      PointerPress(TMouseButton::Right);
      break;
    case Qt::MiddleButton:
      PointerPress(TMouseButton::Middle);
      Panning = true;
      PanFrom = event->position();
      PanShift = QPoint();
      break;
    default:
      break;
  }
}

void TDrawingArea::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) Panning = false;
  PointerMoved(PixelOf(event->position()));
  if (event->button() == Qt::LeftButton) {
    PointerRelease(TMouseButton::Left);
  } else if (event->button() == Qt::MiddleButton) {
    MiddleButtonUp();  // redraws in full
  }
}

void TDrawingArea::wheelEvent(QWheelEvent* event) {
  event->accept();
  const int delta = event->angleDelta().y();
  if (delta == 0) return;  // a sideways wheel
  PointerMoved(PixelOf(event->position()));
  // Opposite turns cancel; each full step zooms once.
  if ((WheelRest > 0) != (delta > 0)) WheelRest = 0;
  WheelRest += delta;
  while (WheelRest >= WheelStep || WheelRest <= -WheelStep) {
    const int step = WheelRest > 0 ? WheelStep : -WheelStep;
    WheelZoom(step);
    WheelRest -= step;
  }
}

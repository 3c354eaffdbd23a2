// The drawing area of the main window.
#include "ui/drawing_area.h"

#include <QMouseEvent>
#include <QPainter>

#include "commands/dispatcher.h"
#include "model/state.h"

TDrawingArea::TDrawingArea(QWidget* parent) : QWidget(parent) {
  setObjectName("DrawArea");
  setMinimumSize(200, 150);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDrawingArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(24, 24, 28));
}

// Right is Enter and middle starts a pan at the pointer, both at the last known pointer position.
// A left click needs the pixel-to-drawing transform, which this area does not have yet.
void TDrawingArea::mousePressEvent(QMouseEvent* event) {
  switch (event->button()) {
    case Qt::RightButton:
      MouseButton(TMouseButton::Right, MainVars.PosMouse);
      break;
    case Qt::MiddleButton:
      MouseButton(TMouseButton::Middle, MainVars.PosMouse);
      break;
    default:
      break;
  }
}

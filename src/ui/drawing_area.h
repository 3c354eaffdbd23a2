// The drawing area of the main window: the drawing painted by the core through the Qt canvas, and the
// pointer, wheel and buttons passed to the core.
#pragma once
#include <QImage>
#include <QWidget>

#include "ui/qt_canvas.h"

class TDrawingArea : public QWidget {
  Q_OBJECT
 public:
  explicit TDrawingArea(QWidget* parent = nullptr);
  // The drawing, the view or the settings changed: the kept picture is painted anew at the next paint.
  void RedrawAll();
  // Only what lies over the drawing changed: the next paint puts the kept picture back under it.
  void RedrawOverlay();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void ShowCursorType();

  // The static picture (background to the marker list) as last painted.
  QImage Picture;
  bool PictureStale = true;
  TQtPictureCache Pictures;
  // Wheel rotation not yet taken as a step (touchpads send parts of a step).
  int WheelRest = 0;
  // While the middle button is held the kept picture follows the pointer by this many pixels from
  // where the button went down; the view itself moves once, on release.
  bool Panning = false;
  QPointF PanFrom;
  QPoint PanShift;
};

// The drawing area of the main window: a dark canvas that passes mouse buttons to the dispatcher.
#pragma once
#include <QWidget>

class TDrawingArea : public QWidget {
  Q_OBJECT
 public:
  explicit TDrawingArea(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

// What a script run by the desktop program asks of the real main window.
#include "ui/window_script_view.h"

#include <QCoreApplication>
#include <QPixmap>

#include "ui/drawing_area.h"
#include "ui/main_window.h"

bool TWindowScriptView::Resize(int width, int height, std::string& error) {
  Window.showNormal();
  QCoreApplication::processEvents();
  const QSize area = Window.DrawingArea()->size();
  Window.resize(Window.size() + QSize(width, height) - area);
  QCoreApplication::processEvents();
  if (Window.DrawingArea()->size() != QSize(width, height)) {
    const QSize got = Window.DrawingArea()->size();
    error = "the drawing area could only be sized " + std::to_string(got.width()) + " x " +
            std::to_string(got.height()) + " pixels";
    return false;
  }
  return true;
}

bool TWindowScriptView::Snapshot(const std::string& pngPath, std::string& error) {
  // The script runs inside one event: let pending layouts and paints settle first.
  QCoreApplication::processEvents();
  const QPixmap picture = Window.grab();
  if (!picture.save(QString::fromStdString(pngPath), "PNG")) {
    error = "cannot write " + pngPath;
    return false;
  }
  return true;
}

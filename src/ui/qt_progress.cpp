// The progress port in the desktop program.
#include "ui/qt_progress.h"

#include <QApplication>
#include <QStatusBar>

void QtProgress::Begin(int total) {
  if (Shown) End();
  Total = total;
  Clock.start();
  LastPaint = 0;
}

void QtProgress::Step(int done) {
  if (!Clock.isValid()) return;
  const qint64 now = Clock.elapsed();
  if (now < ShowAfterMs || now - LastPaint < RepaintMs) return;
  if (!Shown) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Shown = true;
  }
  LastPaint = now;
  Bar->showMessage(QString("Objekty: %1 z %2").arg(done).arg(Total));
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtProgress::End() {
  if (Shown) {
    Bar->clearMessage();
    QApplication::restoreOverrideCursor();
  }
  Shown = false;
  Clock.invalidate();
}

// The progress port in the desktop program.
#include "ui/qt_progress.h"

#include <algorithm>

#include <QApplication>
#include <QProgressDialog>
#include <QStatusBar>

QtProgress::~QtProgress() {
  delete Dialog;
}

void QtProgress::Begin(int total) {
  if (Shown || Dialog) End();
  Total = total;
  Done = 0;
  Clock.start();
  LastPaint = 0;
}

void QtProgress::Step(int done) {
  if (!Clock.isValid()) return;
  Done = done;
  const qint64 now = Clock.elapsed();
  if (now < ShowAfterMs || now - LastPaint < RepaintMs) return;
  LastPaint = now;
  if (Dialog) {
    Dialog->setValue(std::min(done, Total));
    QCoreApplication::processEvents();
    return;
  }
  if (!Shown) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Shown = true;
  }
  Bar->showMessage(QString("Objekty: %1 z %2").arg(done).arg(Total));
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool QtProgress::Cancelled() {
  if (!Clock.isValid() || Clock.elapsed() < ShowAfterMs) return false;
  if (!Dialog) {
    if (Shown) {
      Bar->clearMessage();
      QApplication::restoreOverrideCursor();
      Shown = false;
    }
    Dialog = new QProgressDialog("Probíhá zpracování…", "Storno", 0, std::max(Total, 1), Bar ? Bar->window() : nullptr);
    Dialog->setWindowTitle("Quillmark");
    Dialog->setWindowModality(Qt::ApplicationModal);
    Dialog->setMinimumDuration(0);
    Dialog->setAutoReset(false);
    Dialog->setAutoClose(false);
    Dialog->setValue(std::min(Done, Total));
    Dialog->show();
  }
  // The bar is modal: only its own button takes input while the run goes on.
  QCoreApplication::processEvents();
  return Dialog->wasCanceled();
}

void QtProgress::End() {
  if (Shown) {
    Bar->clearMessage();
    QApplication::restoreOverrideCursor();
  }
  delete Dialog;
  Shown = false;
  Clock.invalidate();
}

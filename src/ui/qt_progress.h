// The progress port in the desktop program: a busy cursor and the count in the status bar, and for
// runs that can stop, a modal progress bar with "Storno".
#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

#include "platform/progress.h"

class QStatusBar;

// Shows nothing for a run shorter than ShowAfterMs; then the wait cursor and "Objekty: done z total"
// in the status bar, repainted every RepaintMs with user input held back until the run ends, so that
// no click reaches the drawing while the core is busy with it. A run that asks Cancelled gets, once
// it has lasted ShowAfterMs, a modal progress bar instead, whose "Storno" is its answer; only that
// bar takes input while the run goes on.
class QtProgress : public TProgress {
 public:
  explicit QtProgress(QStatusBar* bar) : Bar(bar) {}
  ~QtProgress() override;
  void Begin(int total) override;
  void Step(int done) override;
  void Busy() override { Step(Done); }
  void End() override;
  bool Cancelled() override;
  // The bar while it is shown (tests).
  QProgressDialog* CancelBar() const { return Dialog; }

  static constexpr int ShowAfterMs = 500;
  static constexpr int RepaintMs = 200;

 private:
  QStatusBar* Bar;
  QElapsedTimer Clock;
  qint64 LastPaint = 0;
  int Total = 0;
  int Done = 0;
  bool Shown = false;
  QPointer<QProgressDialog> Dialog;
};

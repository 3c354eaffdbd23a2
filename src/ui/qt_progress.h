// The progress port in the desktop program: a busy cursor and the count in the status bar.
#pragma once
#include <QElapsedTimer>

#include "platform/progress.h"

class QStatusBar;

// Shows nothing for a run shorter than ShowAfterMs; then the wait cursor and "Objekty: done z total"
// in the status bar, repainted every RepaintMs with user input held back until the run ends, so that
// no click reaches the drawing while the core is busy with it.
class QtProgress : public TProgress {
 public:
  explicit QtProgress(QStatusBar* bar) : Bar(bar) {}
  void Begin(int total) override;
  void Step(int done) override;
  void End() override;

  static constexpr int ShowAfterMs = 500;
  static constexpr int RepaintMs = 200;

 private:
  QStatusBar* Bar;
  QElapsedTimer Clock;
  qint64 LastPaint = 0;
  int Total = 0;
  bool Shown = false;
};

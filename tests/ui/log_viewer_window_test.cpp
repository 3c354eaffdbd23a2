// The log viewer window: its caption, live appends, the "Err:" view and its close line.
#include "ui/log_viewer_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "model/state/log.h"
#include "model/state/state.h"
#include "ui_tests.h"

// Qt Test runs each private slot as one test case. The single case here works on the global log
// ring, so it resets that ring before anything else.
class TLogViewerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheLogLiveAndClosesWithItsLine();
};

void TLogViewerWindowTest::showsTheLogLiveAndClosesWithItsLine() {
  // Resetting the ring drops entries left by earlier tests, so the counts and lines checked below
  // come only from the four Log calls made here.
  Glob.LogRing = TLogRing{};
  // There are four entries in the end but the limit is three, so the viewer is expected to show
  // three lines: "Err: one", then "Sys:ComLine End", then "Usr:ok".
  Glob.MaxShowLogCount = 3;
  Log("Sys:ComLine Start");
  Log("Err:one");
  TLogViewerWindow window;
  window.show();
  auto* text = window.findChild<QPlainTextEdit*>("LogText");
  QCOMPARE(window.windowTitle(), QString("SysLog (3)"));
  // The entry is logged as "Err:one" but is expected in the view as "Err: one", with a space after
  // the prefix.
  QVERIFY(text->toPlainText().endsWith("Err: one"));
  Log("Sys:ComLine End");
  Log("Usr:ok");
  const QStringList lines = text->toPlainText().split('\n');
  QCOMPARE(lines.size(), 3);
  QVERIFY(lines.last().endsWith("] Usr:ok"));
  QVERIFY(lines[1].endsWith("] Sys:ComLine End"));
  // The errors view keeps just one line, and "Err:one" is the only entry with the "Err:" prefix.
  window.findChild<QPushButton*>("BtnErrors")->click();
  QCOMPARE(text->toPlainText().split('\n').size(), 1);
  window.close();
  // Closing the window must clear the ring's Viewer and log "Sys:Syslog Close".
  QVERIFY(!Glob.LogRing.Viewer);
  QCOMPARE(Glob.LogRing.LastLogLine, std::string("Sys:Syslog Close"));
}

// Runs the test object through QTest::qExec with the caller's arguments and returns its result,
// which is non-zero when any case fails.
int RunLogViewerWindowTests(int argc, char** argv) {
  TLogViewerWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "log_viewer_window_test.moc"

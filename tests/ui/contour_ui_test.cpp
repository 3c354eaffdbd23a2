// The contour dialog's window and the progress port of the desktop program.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

#include "cam/tool_defaults.h"
#include "commands/contour_dialog.h"
#include "model/state/state.h"
#include "ui/contour_params_dialog.h"
#include "ui/qt_progress.h"
#include "ui_tests.h"

namespace {

std::string Field(const TDialogForm& form, const std::string& control) {
  for (const TFormField& f : form.Fields)
    if (f.Control == control) return f.Value;
  return "(none)";
}

class TContourUiTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    SetGlobDefaults(Glob);
    InitMaterial();
    InitToolType();
    InitTool();
  }

  // The radio groups are exclusive and the form gets every control back; "Odstup:" follows the
  // tool layer as it is typed.
  void DialogHandsBackItsControls() {
    TContourParamsDialog dialog(ContourDgForm(NewContourDgValues(0)));
    auto* offset = dialog.findChild<QLabel*>("LabOdstup");
    QVERIFY(offset != nullptr);
    QCOMPARE(offset->text(), QString("Odstup: 0.183mm"));
    dialog.findChild<QLineEdit*>("EditTool")->setText("65");
    QCOMPARE(offset->text(), QString("Špatně zadaný nástroj!"));
    dialog.findChild<QAbstractButton*>("RBtnBoth")->click();
    dialog.findChild<QAbstractButton*>("RBtnPlungeHelix")->click();
    TDialogForm form = ContourDgForm(NewContourDgValues(0));
    dialog.Collect(form);
    QCOMPARE(Field(form, "RBtnBoth"), std::string("TRUE"));
    QCOMPARE(Field(form, "RBtnOutside"), std::string("FALSE"));
    QCOMPARE(Field(form, "RBtnPlungeHelix"), std::string("TRUE"));
    QCOMPARE(Field(form, "RBtnPlungeVert"), std::string("FALSE"));
    QCOMPARE(Field(form, "EditTool"), std::string("65"));
  }

  // Nothing shows for a short run; a longer one gets the wait cursor and the count, and its end
  // takes both away again.
  void ProgressShowsOnlyLongRuns() {
    QStatusBar bar;
    QtProgress progress(&bar);
    progress.Begin(10);
    progress.Step(1);
    QVERIFY(bar.currentMessage().isEmpty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QTest::qWait(QtProgress::ShowAfterMs + 100);
    // One huge object: only the kernel's heartbeat comes, and the count it shows stays.
    progress.Busy();
    QCOMPARE(bar.currentMessage(), QString("Objekty: 1 z 10"));
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QTest::qWait(QtProgress::RepaintMs + 50);
    progress.Step(4);
    QCOMPARE(bar.currentMessage(), QString("Objekty: 4 z 10"));
    QVERIFY(QApplication::overrideCursor() != nullptr);
    progress.End();
    QVERIFY(bar.currentMessage().isEmpty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }
};

}  // namespace

int RunContourUiTests(int argc, char** argv) {
  TContourUiTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "contour_ui_test.moc"

// IMPORT's windows: the placement dialog over DxfInDg, and "Storno" on the progress bar of a DXF
// import, which leaves the drawing as it was.
#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "exchange/dxf_reader.h"
#include "model/entities/point.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"
#include "ui/import_dialogs.h"
#include "ui/qt_progress.h"
#include "ui_tests.h"

namespace {

// A port that makes every step of the run last long enough for the bar to show, and presses
// "Storno" once it is there.
class TSlowProgress : public QtProgress {
 public:
  using QtProgress::QtProgress;
  bool Cancelled() override {
    QTest::qWait(QtProgress::RepaintMs);
    const bool answer = QtProgress::Cancelled();
    if (CancelBar() != nullptr && !Pressed) {
      Pressed = true;
      for (QPushButton* b : CancelBar()->findChildren<QPushButton*>())
        if (b->text() == "Storno") QTest::mouseClick(b, Qt::LeftButton);
    }
    return answer;
  }
  bool Pressed = false;
};

}  // namespace

class TImportUiTest : public QObject {
  Q_OBJECT

 private slots:
  void placementDialogReturnsItsFields() {
    TDialogForm form{"DxfInDg",
                     {{"RBtnZeroDxfCoord", "TRUE"}, {"RBtnLeftBottom", "FALSE"}, {"EditDestX", "0.0"},
                      {"EditDestY", "0.0"}}};
    QTimer::singleShot(0, [] {
      QWidget* w = QApplication::activeModalWidget();
      QVERIFY(w != nullptr);
      QCOMPARE(w->windowTitle(), QString("Parametry vstupu KDF a DXF"));
      w->findChild<QRadioButton*>("RBtnLeftBottom")->setChecked(true);
      w->findChild<QLineEdit*>("EditDestX")->setText("10");
      QVERIFY(w->findChild<QWidget*>("ChBoxTools") == nullptr);  // DXF files have no tools
      QTest::keyClick(w, Qt::Key_Return);
    });
    QVERIFY(ShowDxfInDialog(form, nullptr));
    QCOMPARE(QString::fromStdString(form.Fields[0].Value), QString("FALSE"));
    QCOMPARE(QString::fromStdString(form.Fields[1].Value), QString("TRUE"));
    QCOMPARE(QString::fromStdString(form.Fields[2].Value), QString("10"));
  }

  void stornoLeavesTheDrawingAsItWas() {
    ArenaReset();
    MainVars = TMainVars{};
    SetGlobDefaults(Glob);
    QVERIFY(InitPlineBuilder());
    const Adr kept = EnPoint.Add(Osy{7, 7}, 3, MainVars.DataStart, MainVars.DataEnd);
    const std::string path = (std::filesystem::temp_directory_path() / "qm_import_storno.dxf").string();
    {
      std::ofstream out(path, std::ios::binary);
      out << "0\nSECTION\n2\nENTITIES\n";
      for (int i = 0; i < 200000; ++i) out << "0\nLINE\n8\nT1\n10\n0\n20\n" << i << "\n11\n5\n21\n" << i << "\n";
      out << "0\nENDSEC\n0\nEOF\n";
    }
    QStatusBar bar;
    TSlowProgress progress(&bar);
    MainVars.Ports.Progress = &progress;
    TImportReport report;
    Osy min, max;
    QCOMPARE(int(ImportDxf(path, min, max, report)), int(TDxfOutcome::Cancelled));
    QVERIFY(progress.Pressed);
    QVERIFY(progress.CancelBar() == nullptr);  // gone with the run
    QCOMPARE(MainVars.DataStart, kept);
    QCOMPARE(MainVars.DataEnd, kept);
    MainVars = TMainVars{};
    ArenaReset();
    std::filesystem::remove(path);
  }
};

int RunImportUiTests(int argc, char** argv) {
  TImportUiTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "import_ui_test.moc"

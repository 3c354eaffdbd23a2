// The tool editor's window: answering it gives the tools a scripted answer gives, and its
// cutting conditions recalculate as they are typed.
#include "ui/tool_dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "cam/tool_defaults.h"
#include "cam/tool_geometry.h"
#include "commands/tool_dialog.h"
#include "model/state/state.h"
#include "ui/qt_dialog_host.h"
#include "ui_tests.h"

namespace {

// A failed check leaves act early: the window is then closed with OK, so that the test goes on.
void WhenModalOpens(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    act(modal);
    if (modal->isVisible()) modal->findChild<QPushButton*>("BitBtnOK")->click();
  });
}

// Answers ToolDg as a script does: the listed controls, in order.
struct TAnswerHost : TDialogHost {
  std::vector<TFormField> Answer;
  bool ShowForm(TDialogForm& form) override {
    for (const TFormField& value : Answer) {
      for (TFormField& field : form.Fields) {
        if (field.Control == value.Control) field.Value = value.Value;
      }
    }
    return true;
  }
  std::vector<std::string> AnsweredControls() const override {
    std::vector<std::string> names;
    for (const TFormField& value : Answer) names.push_back(value.Control);
    return names;
  }
  bool FormUnanswered() const override { return false; }
};

void SetCell(QWidget* dialog, int row, int column, const char* text) {
  dialog->findChild<QTableWidget*>("GridPasses")->item(row, column)->setText(text);
}

QString Cell(QWidget* dialog, int row, int column) {
  return dialog->findChild<QTableWidget*>("GridPasses")->item(row, column)->text();
}

void TypeInto(QWidget* dialog, const char* control, const char* text) {
  auto* edit = dialog->findChild<QLineEdit*>(control);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

bool ShownRed(QWidget* dialog, const char* control) {
  return dialog->findChild<QLineEdit*>(control)->styleSheet().contains("red");
}

bool SamePasses(const TTool& a, const TTool& b) {
  for (int j = 1; j <= PassCount; ++j) {
    const TPruchod &p = a.Pruchod[j], &q = b.Pruchod[j];
    if (p.Hloubka != q.Hloubka || p.Zapich != q.Zapich || p.Posuv != q.Posuv || p.Otacky != q.Otacky) return false;
  }
  return true;
}

}  // namespace

class TToolDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    SetGlobDefaults(Glob);
    MainVars = TMainVars{};
    InitMaterial();
    InitToolType();
    InitTool();
    Glob.LayerDraw = 5;
  }
  void cleanup() { MainVars = TMainVars{}; }
  void windowGivesTheToolsOfTheScriptedAnswer();
  void cuttingConditionsRecalculateAsTyped();
  void generalParametersConvertTheRapidSpeedWithTheUnit();
};

void TToolDialogsTest::windowGivesTheToolsOfTheScriptedAnswer() {
  QtDialogHost host(nullptr);
  MainVars.Ports.Dialogs = &host;
  WhenModalOpens([](QWidget* dialog) {
    auto* tabs = dialog->findChild<QTabBar*>("TabsT");
    QCOMPARE(tabs->count(), 64);
    QCOMPARE(tabs->currentIndex(), 4);  // the current drawing layer's
    QCOMPARE(dialog->findChild<QLineEdit*>("EditToolDSpodni")->text(), QString("1"));
    tabs->setCurrentIndex(2);
    QCOMPARE(dialog->findChild<QLineEdit*>("EditToolDSpodni")->text(), QString("0.6"));
    SetCell(dialog, 0, 0, "0.5");
    SetCell(dialog, 0, 1, "?");
    SetCell(dialog, 0, 2, "5");
    SetCell(dialog, 0, 3, "10000");
    for (int c = 0; c < 4; ++c) SetCell(dialog, 4, c, c == 0 ? "2.5" : c == 1 ? "?" : c == 2 ? "5" : "10000");
    dialog->findChild<QLineEdit*>("EditToolName")->setText("Fréza");
    dialog->findChild<QPushButton*>("BtnLayConstIncrement")->click();
    QCOMPARE(Cell(dialog, 1, 0), QString("1"));
    QCOMPARE(Cell(dialog, 3, 1), QString("?"));
    QCOMPARE(Cell(dialog, 5, 0), QString());
    dialog->findChild<QPushButton*>("BitBtnOK")->click();
  });
  QVERIFY(RunToolDialog());
  const TTool byWindow = Glob.Tool[3];
  QCOMPARE(byWindow.Pruchod[4].Hloubka, Extended(2));
  QCOMPARE(byWindow.Pruchod[5].Hloubka, Extended(2.5L));
  QCOMPARE(byWindow.JmNastroje, std::string("Fréza"));

  init();
  TAnswerHost answers;
  answers.Answer = {{"TabT3", "TRUE"},          {"CellA1", "0.5"},   {"CellB1", "?"}, {"CellC1", "5"},
                    {"CellD1", "10000"},        {"CellA5", "2.5"},   {"CellB5", "?"}, {"CellC5", "5"},
                    {"CellD5", "10000"},        {"EditToolName", "Fréza"}, {"BtnLayConstIncrement", "TRUE"}};
  MainVars.Ports.Dialogs = &answers;
  QVERIFY(RunToolDialog());
  QVERIFY(CompareTool(byWindow, Glob.Tool[3]));
  QVERIFY(SamePasses(byWindow, Glob.Tool[3]));
  QVERIFY(SamePasses(Glob.Tool[5], byWindow) == false);
}

void TToolDialogsTest::cuttingConditionsRecalculateAsTyped() {
  QtDialogHost host(nullptr);
  MainVars.Ports.Dialogs = &host;
  WhenModalOpens([](QWidget* dialog) {
    dialog->findChild<QLineEdit*>("EditToolDSpodni")->setText("10");
    TypeInto(dialog, "EditN", "1000");
    // Vc = pi * 10 * 1000 / 1000, the diameter typed before taken with it.
    QVERIFY(dialog->findChild<QLineEdit*>("EditVc")->text().startsWith("31.4159"));
    QVERIFY(!ShownRed(dialog, "EditN"));
    TypeInto(dialog, "EditN", "0");
    QVERIFY(ShownRed(dialog, "EditN"));
    QVERIFY(dialog->findChild<QLineEdit*>("EditVc")->text().startsWith("31.4159"));
    TypeInto(dialog, "EditAp", "0");
    QVERIFY(ShownRed(dialog, "EditAp"));
    TypeInto(dialog, "EditN", "2000");
    QVERIFY(!ShownRed(dialog, "EditN"));
    dialog->findChild<QPushButton*>("BitBtnOK")->click();
  });
  QVERIFY(RunToolDialog());
  QCOMPARE(Glob.Tool[5].Material.Tech.N, 2000);
  QCOMPARE(Glob.Tool[5].SpodniPrumer, Extended(10));
  QVERIFY(std::fabs(Glob.Tool[5].Material.Tech.Vc - 20 * Pi) < 1e-9L);
}

void TToolDialogsTest::generalParametersConvertTheRapidSpeedWithTheUnit() {
  Glob.SpolParObr.Rychloposuv = 50;
  TDialogForm form = GenParamDgForm(Glob.SpolParObr);
  WhenModalOpens([](QWidget* dialog) {
    QCOMPARE(dialog->findChild<QLineEdit*>("EditCrossingRate")->text(), QString("50"));
    dialog->findChild<QRadioButton*>("RBtnMmPerMin")->click();
    QCOMPARE(dialog->findChild<QLineEdit*>("EditCrossingRate")->text(), QString("3000"));
    dialog->findChild<QPushButton*>("BitBtnOK")->click();
  });
  QVERIFY(ShowGenParamDialog(form, nullptr));
  ApplyGenParamDg(form, {}, Glob.SpolParObr);
  QCOMPARE(Glob.SpolParObr.VelUnit, MmPerMin);
  QCOMPARE(Glob.SpolParObr.Rychloposuv, Extended(50));
}

int RunToolDialogsTests(int argc, char** argv) {
  TToolDialogsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tool_dialogs_test.moc"

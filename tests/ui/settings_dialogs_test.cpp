// The settings dialog and the first-run wizard as Qt windows, and the looks they offer.
#include "ui/settings_dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <functional>

#include "commands/command_table.h"
#include "commands/first_run_dialog.h"
#include "commands/set_dialog.h"
#include "model/state/state.h"
#include "ui/gui_style.h"
#include "ui_tests.h"

namespace {

// The same helper as in the dialog host test. It acts on the active modal widget once the dialog's
// blocking event loop is running.
void WhenModalOpens(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    if (QWidget* modal = QApplication::activeModalWidget()) act(modal);
  });
}

// Returns "(none)" for a control missing from the form, so a missing field fails the comparisons
// that follow instead of reading out of range.
std::string FieldOf(const TDialogForm& form, const std::string& control) {
  for (const TFormField& field : form.Fields) {
    if (field.Control == control) return field.Value;
  }
  return "(none)";
}

}  // namespace

class TSettingsDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Reset before every case, so a value changed in one case, such as GridType, does not carry into
  // the next.
  void init() {
    SetGlobDefaults(Glob);
    SetComTableDefaults();
  }
  void setDialogOpensOnItsPageAndItsButtonsAct();
  void loadClosesTheDialogWithoutOk();
  void wizardStepsToItsLastPage();
  void looksApplyAtOnce();
};

void TSettingsDialogsTest::setDialogOpensOnItsPageAndItsButtonsAct() {
  // The page argument sets where the dialog opens. The check inside expects the "Pomůcky" page of
  // the twelve.
  TDialogForm form = SetDgForm(SetDgSnapPage);
  std::vector<std::string> pressed;
  // Called for the dialog's extra buttons with the fields as currently edited. Returning false
  // keeps the dialog open. The load test below returns true for BtnLoad, which closes the dialog
  // and makes ShowSetDialog return false.
  form.Press = [&](const std::string& button, TDialogForm& fields) {
    // The field value is recorded as well, to show the edit ("11") had already been collected when
    // Save was pressed.
    pressed.push_back(button + " " + FieldOf(fields, "EditBoxSize"));
    return false;
  };
  WhenModalOpens([](QWidget* dialog) {
    auto* pages = dialog->findChild<QListWidget*>("PageList");
    QCOMPARE(pages->count(), 12);
    QCOMPARE(pages->currentItem()->text(), QString("Pomůcky"));
    dialog->findChild<QLineEdit*>("EditBoxSize")->setText("11");
    // Checking grid type 1 is expected to uncheck RBtnGridType0, which reads back as "FALSE".
    dialog->findChild<QRadioButton*>("RBtnGridType1")->setChecked(true);
    dialog->findChild<QPushButton*>("BtnSave")->click();
    dialog->findChild<QPushButton*>("BitBtnOK")->click();
  });
  QVERIFY(ShowSetDialog(form, nullptr));
  QCOMPARE(pressed, std::vector<std::string>{"BtnSave 11"});
  QCOMPARE(FieldOf(form, "EditBoxSize"), std::string("11"));
  QCOMPARE(FieldOf(form, "RBtnGridType0"), std::string("FALSE"));
  QCOMPARE(FieldOf(form, "RBtnGridType1"), std::string("TRUE"));
  // Controls the test never touched keep their form values: "255" here and an empty string for
  // CellB25.
  QCOMPARE(FieldOf(form, "EditColorGrid"), std::string("255"));
  QCOMPARE(FieldOf(form, "CellB25"), std::string(""));
  // Copies the form into Glob: EditBoxSize "11" becomes SelectSize 11, and RBtnGridType1 being
  // checked becomes GridType 1.
  EditToGlobal(form);
  QCOMPARE(Glob.SelectSize, uint8_t(11));
  QCOMPARE(Glob.GridType, 1);
}

void TSettingsDialogsTest::loadClosesTheDialogWithoutOk() {
  TDialogForm form = SetDgForm(0);
  form.Press = [](const std::string& button, TDialogForm&) { return button == "BtnLoad"; };
  WhenModalOpens([](QWidget* dialog) { dialog->findChild<QPushButton*>("BtnLoad")->click(); });
  QVERIFY(!ShowSetDialog(form, nullptr));
}

// Trace of the wizard: it starts on page 1, two Nexts reach page 3, where grid type 2 is chosen,
// and Back returns to page 2. The loop's four Nexts (page 2 to 5) then land on page 6, and one
// more Next finishes the wizard.
void TSettingsDialogsTest::wizardStepsToItsLastPage() {
  TDialogForm form = FirstRunDgForm();
  WhenModalOpens([](QWidget* dialog) {
    QCOMPARE(dialog->windowTitle(), QString("Quillmark první spuštění"));
    auto* next = dialog->findChild<QPushButton*>("BtnNext");
    next->click();
    next->click();
    dialog->findChild<QRadioButton*>("RBtnGridType2")->setChecked(true);
    dialog->findChild<QPushButton*>("BtnBack")->click();
    for (int page = 2; page < 6; ++page) next->click();
    QVERIFY(dialog->isVisible());  // the sixth page is showing
    next->click();
  });
  QVERIFY(ShowFirstRunDialog(form, nullptr));
  ApplyFirstRunDg(form);
  // The grid choice survived the Back step. CursorType and GuiStyle are values the test never set.
  QCOMPARE(Glob.GridType, 2);
  QCOMPARE(Glob.CursorType, uint8_t(1));
  QCOMPARE(Glob.GuiStyle, std::string("Windows"));
}

// "Windows" is expected to give the style the application had at the start, and every other look
// Fusion. Names are compared in lower case. The final apply brings the system style back, and an
// unknown name is refused.
void TSettingsDialogsTest::looksApplyAtOnce() {
  const QString system = QApplication::style()->name();
  for (const std::string& look : LookNames()) {
    QVERIFY(ApplyLook(look));
    QCOMPARE(QApplication::style()->name().toLower(), look == "Windows" ? system.toLower() : QString("fusion"));
  }
  QVERIFY(ApplyLook("Windows"));
  QCOMPARE(QApplication::style()->name(), system);
  QVERIFY(!ApplyLook("No such look"));
}

int RunSettingsDialogsTests(int argc, char** argv) {
  TSettingsDialogsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "settings_dialogs_test.moc"

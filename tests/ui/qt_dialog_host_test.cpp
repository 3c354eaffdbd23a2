// The Qt dialog port: file filters, the Czech yes/no question and the form dialog built from fields.
#include "ui/qt_dialog_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/qt_translation.h"
#include "ui_tests.h"

namespace {

// Acts on the modal window once its event loop runs; the host's call returns after that.
void WhenModalOpens(std::function<void(QWidget*)> act) {
  // The host's call blocks in the dialog's own event loop, so this zero-delay timer fires only
  // once that loop is running. If no modal widget is active at that moment, nothing is done and
  // the test's own checks decide the outcome.
  QTimer::singleShot(0, [act] {
    if (QWidget* modal = QApplication::activeModalWidget()) act(modal);
  });
}

// Returns the first push button whose text matches exactly, or nullptr if there is none. The
// result serves both as a presence check and as the button to click. Mnemonic '&' marks are not
// stripped here.
QPushButton* ButtonNamed(QWidget* window, const QString& text) {
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

}  // namespace

// A single QtDialogHost, built with a null argument, serves every slot.
class TDialogHostTest : public QObject {
  Q_OBJECT

 private slots:
  void fileFilters_data();
  void fileFilters();
  void questionAnswers_data();
  void questionAnswers();
  void saveQuestionAnswers_data();
  void saveQuestionAnswers();
  void fileDialogSpeaksCzech();
  void formDialogReturnsTheFields();

 private:
  QtDialogHost Host{nullptr};
};

// Each row pairs the program's "description|pattern" filter with the Qt filter expected from it.
// For example, "HPGL|*.plt" gains its pattern in parentheses, "*.*" becomes "*", ';' between
// patterns becomes a space, and pairs are joined with ";;". A trailing description with no pattern
// is dropped, and empty input gives an empty result.
void TDialogHostTest::fileFilters_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("qt");
  QTest::newRow("description with its pattern") << "Výkresy (*.kdf)|*.kdf"
                                                << "Výkresy (*.kdf)";
  QTest::newRow("bare description") << "HPGL|*.plt"
                                    << "HPGL (*.plt)";
  QTest::newRow("every file") << "Vše (*.*)|*.*"
                              << "Vše (*)";
  QTest::newRow("several patterns and filters") << "DXF|*.dxf;*.DXF|Kresby (*.eps;*.ai)|*.eps;*.ai"
                                                << "DXF (*.dxf *.DXF);;Kresby (*.eps *.ai)";
  QTest::newRow("pattern missing at the end") << "A|*.a|B"
                                              << "A (*.a)";
  QTest::newRow("empty") << ""
                         << "";
}

void TDialogHostTest::fileFilters() {
  QFETCH(QString, filter);
  QFETCH(QString, qt);
  QCOMPARE(QtFileFilter(filter.toStdString()), qt);
}

void TDialogHostTest::questionAnswers_data() {
  QTest::addColumn<QString>("button");  // empty: the user presses Escape
  QTest::addColumn<bool>("yes");
  QTest::newRow("Ano") << "Ano" << true;
  QTest::newRow("Ne") << "Ne" << false;
  QTest::newRow("Escape") << "" << false;
}

void TDialogHostTest::questionAnswers() {
  QFETCH(QString, button);
  QFETCH(bool, yes);
  bool bothButtons = false;
  // The lambda captures by reference. This works because Question does not return until the box
  // has closed, so the captured locals are still alive when the lambda runs.
  WhenModalOpens([&](QWidget* box) {
    bothButtons = ButtonNamed(box, "Ano") && ButtonNamed(box, "Ne");
    if (button.isEmpty()) {
      QTest::keyClick(box, Qt::Key_Escape);
    } else if (QPushButton* chosen = ButtonNamed(box, button)) {
      chosen->click();
    }
  });
  // Escape is expected to count as not yes, the same as "Ne".
  QCOMPARE(Host.Question("Uložit změny?"), yes);
  QVERIFY(bothButtons);
}

void TDialogHostTest::saveQuestionAnswers_data() {
  QTest::addColumn<QString>("button");  // empty: Escape; "close": the box's window button
  QTest::addColumn<int>("answer");
  QTest::newRow("Ano") << "Ano" << int(TSaveAnswer::Yes);
  QTest::newRow("Ne") << "Ne" << int(TSaveAnswer::No);
  QTest::newRow("Zpět") << "Zpět" << int(TSaveAnswer::Cancel);
  QTest::newRow("Escape") << "" << int(TSaveAnswer::Cancel);
  QTest::newRow("window button") << "close" << int(TSaveAnswer::Cancel);
}

// Only "Ne" gives up the work: Escape and closing the box go back like "Zpět".
void TDialogHostTest::saveQuestionAnswers() {
  QFETCH(QString, button);
  QFETCH(int, answer);
  bool threeButtons = false;
  WhenModalOpens([&](QWidget* box) {
    threeButtons = ButtonNamed(box, "Ano") && ButtonNamed(box, "Ne") && ButtonNamed(box, "Zpět");
    if (button.isEmpty()) {
      QTest::keyClick(box, Qt::Key_Escape);
    } else if (button == "close") {
      // Closing the box directly stands in for its title-bar button.
      box->close();
    } else if (QPushButton* chosen = ButtonNamed(box, button)) {
      chosen->click();
    }
  });
  // The answer is cast to int because the data column is an int.
  QCOMPARE(int(Host.SaveQuestion("Uložit soubor ?")), answer);
  QVERIFY(threeButtons);
}

// With Qt's Czech translation installed (as the program does at start) the file dialog's own
// buttons are Czech.
void TDialogHostTest::fileDialogSpeaksCzech() {
  // Installs the "cs" translation on the application object, and must succeed before the dialog is
  // built.
  QVERIFY(InstallQtTranslation(*QCoreApplication::instance(), "cs"));
  QStringList captions;
  WhenModalOpens([&](QWidget* dialog) {
    // Only the non-native dialog has a QDialogButtonBox. The '&' is removed so that a mnemonic
    // caption such as "&Otevřít" still matches.
    for (QPushButton* b : dialog->findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
      captions << b->text().remove('&');
    dialog->close();
  });
  QFileDialog dialog(nullptr, "Otevřít");
  // Without this option a platform dialog could open, and the timer would find none of Qt's
  // widgets.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.exec();
  QVERIFY2(captions.contains("Zrušit") && captions.contains("Otevřít"), qPrintable(captions.join(", ")));
}

// Switch fields become check boxes, the others lines; OK returns the edits, Storno keeps the form.
void TDialogHostTest::formDialogReturnsTheFields() {
  // "CheckBoxZapich" holds a switch value ("FALSE"), so the dialog builds a check box for it.
  // "EditHloubka" becomes a line edit.
  const TDialogForm original{"ContDg", {{"EditHloubka", "1.5"}, {"CheckBoxZapich", "FALSE"}}};
  // Each pass starts from a fresh copy of the original. That way the cancelled pass can show that
  // the values came back unchanged.
  for (const bool ok : {true, false}) {
    TDialogForm form = original;
    WhenModalOpens([ok](QWidget* dialog) {
      // The comma decimal is text only: it is expected back exactly as typed, without being
      // parsed.
      dialog->findChild<QLineEdit*>("EditHloubka")->setText("2,25");
      dialog->findChild<QCheckBox*>("CheckBoxZapich")->setChecked(true);
      auto* buttons = dialog->findChild<QDialogButtonBox*>();
      buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    QCOMPARE(Host.ShowForm(form), ok);
    QCOMPARE(form.Fields[0].Value, ok ? "2,25" : "1.5");
    // A checked box is returned as the string "TRUE".
    QCOMPARE(form.Fields[1].Value, ok ? "TRUE" : "FALSE");
  }
}

// Entry point for this test object. It returns the qExec result.
int RunDialogHostTests(int argc, char** argv) {
  TDialogHostTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "qt_dialog_host_test.moc"

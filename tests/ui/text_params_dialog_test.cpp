// The text dialog "Parametry textu": its font list, the controls that follow the font's kind, the
// previews and the form it hands back.
#include "ui/text_params_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "commands/text_dialog.h"
#include "model/state/state.h"
#include "platform/font_service.h"
#include "text/font_table.h"
#include "ui/qt_dialog_host.h"
#include "ui_tests.h"

namespace {

// Returns "(none)" when the form has no such control.
std::string Field(const TDialogForm& form, const std::string& control) {
  for (const TFormField& f : form.Fields) {
    if (f.Control == control) return f.Value;
  }
  return "(none)";
}

QStringList ListTexts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

// QVERIFY only returns from this helper, so on failure the calling test continues. Setting the
// current item is what makes the dialog switch fonts and log the choice.
void SelectFont(TTextParamsDialog& dialog, const QString& shown) {
  auto* list = dialog.findChild<QListWidget*>("EditFont");
  const QList<QListWidgetItem*> found = list->findItems(shown, Qt::MatchExactly);
  QVERIFY(!found.isEmpty());
  list->setCurrentItem(found.front());
}

// Pixels of the preview that are mostly red and mostly blue.
void CountColours(const QImage& image, int& red, int& blue) {
  red = blue = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
      blue += c.blue() > 180 && c.red() < 90 && c.green() < 90;
    }
  }
}

// Renders the preview widget into an image as it stands now.
QImage PreviewPicture(TTextParamsDialog& dialog) {
  return dialog.findChild<QWidget*>("TextPreview")->grab().toImage();
}

}  // namespace

class TTextDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();
  void fontListAndControlsFollowTheKind();
  void okAndCancelThroughTheHost();
  void severalTextsKeepTheirInsertPoints();
  void previewsPaintInTheirColours();
  void aFontNotOfferedStaysUntilAnotherIsPicked();

 private:
  // The font service owned by this test. The previous port value is kept so cleanupTestCase can
  // put it back.
  std::unique_ptr<TFontService> Fonts;
  TFontService* FormerFonts = nullptr;
  // Log entries seen through the ring's Echo hook, each cut to the part after the first "] ".
  std::vector<std::string> Logged;
};

void TTextDialogTest::initTestCase() {
  // Installing the FreeType service built from the test font configuration gives the dialog the
  // face list expected below, next to the built-in stroke font. The internal font is loaded after
  // the font memory has been freed.
  Fonts = NewFreeTypeFontService(QM_TEST_FONTS_CONF);
  FormerFonts = MainVars.Ports.Fonts;
  MainVars.Ports.Fonts = Fonts.get();
  FontFreeMem();
  QVERIFY(LoadInternalFont());
  // For example, an entry whose message is "Usr:Select font:DejaVu Sans" is stored as just that
  // message, without its bracketed prefix.
  Glob.LogRing.Echo = [this](const std::string& entry) {
    Logged.push_back(entry.substr(entry.find("] ") + 2));
  };
}

// Restores the echo hook and the previous font port.
void TTextDialogTest::cleanupTestCase() {
  Glob.LogRing.Echo = nullptr;
  MainVars.Ports.Fonts = FormerFonts;
}

// Each case starts from the built-in font with the text "Ab", and with an empty log list, so the
// logged entries checked belong to that case alone.
void TTextDialogTest::init() {
  Glob.CurText = DefaultTextStyle(BuiltInFontName);
  Glob.CurText.Text = "Ab";
  Logged.clear();
}

// Stroke fonts show the slant label and hide the style boxes; a face swaps them. Picking is logged,
// and what the controls hold reads back through the form model.
void TTextDialogTest::fontListAndControlsFollowTheKind() {
  TDialogForm form = TextDgForm(Glob.CurText);
  TTextParamsDialog dialog(form, Glob.CurText);
  dialog.show();
  auto* list = dialog.findChild<QListWidget*>("EditFont");
  QCOMPARE(ListTexts(list), QStringList({"DejaVu Sans", "DejaVu Serif", "KF01"}));
  // The built-in font from init is the current entry, and it is a stroke font, so the slant label
  // shows and the style boxes do not.
  QCOMPARE(list->currentItem()->text(), QString("KF01"));
  QVERIFY(!list->item(0)->icon().isNull());
  auto visible = [&](const char* name) { return dialog.findChild<QWidget*>(name)->isVisible(); };
  QVERIFY(visible("LabAngle") && !visible("LabSpace") && !visible("ChBoxBold") && !visible("ChBoxItalic"));

  SelectFont(dialog, "DejaVu Sans");
  QVERIFY(!visible("LabAngle") && visible("LabSpace") && visible("ChBoxBold") && visible("ChBoxItalic"));
  QCOMPARE(Logged, std::vector<std::string>({"Usr:Select font:DejaVu Sans"}));
  dialog.findChild<QLineEdit*>("EditHeight")->setText("8");
  dialog.findChild<QLineEdit*>("EditAngle")->setText("12");
  dialog.findChild<QRadioButton*>("RBtnJustify7")->click();
  dialog.findChild<QCheckBox*>("ChBoxBold")->setChecked(true);
  dialog.Collect(form);
  QCOMPARE(Field(form, "EditFont"), "DejaVu Sans");
  QCOMPARE(Field(form, "RBtnJustify7"), "TRUE");
  QCOMPARE(Field(form, "RBtnJustify0"), "FALSE");
  ParText text = Glob.CurText;
  // Reads the form into a copy of the style. The Justify value combines the radio index 7 with the
  // face flag and the bold flag.
  ApplyTextDg(form, text);
  QCOMPARE(text.JmFontu, "DejaVu Sans");
  QCOMPARE(double(text.Vyska), 8.0);
  QCOMPARE(double(text.Zkos), 12.0);  // a face's spacing in %, as typed
  QCOMPARE(int(text.Justify), 7 | JustifyTrueType | JustifyBold);

  // The radio buttons are one group: picking another clears the first.
  dialog.findChild<QRadioButton*>("RBtnJustify2")->click();
  QVERIFY(!dialog.findChild<QRadioButton*>("RBtnJustify7")->isChecked());
}

// The desktop program's dialog host shows this dialog for TextDg: OK returns the controls, Storno
// leaves the form as it was.
void TTextDialogTest::okAndCancelThroughTheHost() {
  QtDialogHost host(nullptr);
  const TDialogForm original = TextDgForm(Glob.CurText);
  for (const bool ok : {true, false}) {
    TDialogForm form = original;
    QString title;
    // The dialog's title is captured inside the modal loop. If no dialog is active, the title
    // stays empty and the comparison below fails.
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr) return;
      title = dialog->windowTitle();
      dialog->findChild<QLineEdit*>("EditText")->setText("Nový");
      dialog->findChild<QAbstractButton*>(ok ? "BitBtnOK" : "BitBtnCancel")->click();
    });
    QCOMPARE(host.ShowForm(form), ok);
    QCOMPARE(title, QString("Parametry textu"));
    // On Storno the field keeps "Ab", set by init.
    QCOMPARE(Field(form, "EditText"), ok ? "Nový" : "Ab");
  }
}

void TTextDialogTest::severalTextsKeepTheirInsertPoints() {
  ParText several = Glob.CurText;
  // With SeveralTexts as the text, the insert point fields are expected to be disabled. A single
  // text keeps them enabled.
  several.Text = SeveralTexts;
  TTextParamsDialog dialog(TextDgForm(several), several);
  QVERIFY(!dialog.findChild<QLineEdit*>("EditInsertPointX")->isEnabled());
  QVERIFY(!dialog.findChild<QLineEdit*>("EditInsertPointY")->isEnabled());
  TTextParamsDialog single(TextDgForm(Glob.CurText), Glob.CurText);
  QVERIFY(single.findChild<QLineEdit*>("EditInsertPointX")->isEnabled());
}

// A stroke font is previewed by its strokes in red, a face in blue; the preview follows the text.
void TTextDialogTest::previewsPaintInTheirColours() {
  TTextParamsDialog dialog(TextDgForm(Glob.CurText), Glob.CurText);
  dialog.show();
  int red = 0, blue = 0;
  const QImage before = PreviewPicture(dialog);
  CountColours(before, red, blue);
  // The stroke font must paint at least 51 red pixels and no blue ones.
  QVERIFY2(red > 50 && blue == 0, qPrintable(QString("red %1 blue %2").arg(red).arg(blue)));
  dialog.findChild<QLineEdit*>("EditText")->setText("Abcdef");
  const QImage longer = PreviewPicture(dialog);
  QVERIFY(longer != before);
  int longerRed = 0;
  CountColours(longer, longerRed, blue);
  // A longer text is expected to paint more red pixels than "Ab" did.
  QVERIFY(longerRed > red);

  SelectFont(dialog, "DejaVu Sans");
  // CountColours zeroes both counters first, so reusing them holds only this picture's counts.
  CountColours(PreviewPicture(dialog), red, blue);
  QVERIFY2(blue > 50 && red == 0, qPrintable(QString("red %1 blue %2").arg(red).arg(blue)));
}

void TTextDialogTest::aFontNotOfferedStaysUntilAnotherIsPicked() {
  ParText missing = Glob.CurText;
  // The face name is not in the offered list. The dialog is expected to show it as the current
  // entry anyway and return it unchanged until another font is picked.
  missing.JmFontu = "Gone Face";
  TDialogForm form = TextDgForm(missing);
  TTextParamsDialog dialog(form, missing);
  auto* list = dialog.findChild<QListWidget*>("EditFont");
  QCOMPARE(list->currentItem()->text(), QString("Gone Face"));
  dialog.Collect(form);
  QCOMPARE(Field(form, "EditFont"), "Gone Face");
  SelectFont(dialog, "KF01");
  dialog.Collect(form);
  // The list shows "KF01", but picking it puts "KF01.SHP" into the form.
  QCOMPARE(Field(form, "EditFont"), "KF01.SHP");
}

int RunTextDialogTests(int argc, char** argv) {
  TTextDialogTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "text_params_dialog_test.moc"

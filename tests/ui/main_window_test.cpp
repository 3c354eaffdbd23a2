// The main window driven as a user drives it: menus, keys typed anywhere, icon buttons, HISTORY.
#include "ui/main_window.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "commands/history.h"
#include "commands/menu_layout.h"
#include "model/editor/selection.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "platform/text_files.h"
#include "shell/script_runner.h"
#include "shell/startup.h"
#include "ui/drawing_area.h"
#include "ui/history_window.h"
#include "ui/icon_bar.h"
#include "ui/window_state.h"
#include "ui_tests.h"

namespace {

// Kreslení: "Bod" is button 0, "Úsečka" button 1. Zobrazení: "Mřížka" is button 7 (the 8th).
constexpr int PageKresleni = 3;
constexpr int ButtonLine = 1;
constexpr int ButtonPoint = 0;
constexpr int ButtonGrid = 7;
constexpr int PageEditace = 4;  // "Zpět" is its button 0

enum class TStart { Typed, Menu, Shortcut, Icon };

}  // namespace

Q_DECLARE_METATYPE(TStart)

class TMainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void menusShowTheCoreLayout();
  void everyPathStartsTheCommand_data();
  void everyPathStartsTheCommand();
  void keysTypedAnywhereReachTheCommandLine();
  void iconButtonCancelsOrActsAtOnce();
  void iconBarShowsIconsOrCaptions();
  void narrowWindowKeepsTheStatusBarWhole();
  void windowPlaceAndIconLookAreKept();
  void rightButtonIsEnter();
  void historyWindowShowsTheLines();
  void undoItemAndButtonFollowTheRing();
  void closingOffersToSaveUnsavedWork();
  void titleFollowsUnsavedWork();
  void errorsReachTheEchoLine();
  void ctrlCAndCtrlVGoThroughTheDesktopClipboard();

 private:
  QString Line(const char* name) const { return Window->findChild<QLineEdit*>(name)->text(); }
  QAction* Action(const char* name) const { return Window->menuBar()->findChild<QAction*>(name); }
  QToolButton* Button(int page, int position) const {
    Window->IconBar()->SelectPage(page);
    return Window->IconBar()->findChild<QToolButton*>(QString("IconButton%1").arg(position));
  }
  void Type(QWidget* target, const QString& text) {
    QTest::keyClicks(target, text);
    QTest::keyClick(target, Qt::Key_Return);
  }

  std::unique_ptr<QTemporaryDir> Home;
  std::unique_ptr<TMainWindow> Window;
};

// A program folder whose ComSet.cfg renames POINT's item and gives it a shortcut; LINE keeps no
// alias, so its echo is its name.
void TMainWindowTest::init() {
  Home = std::make_unique<QTemporaryDir>();
  QVERIFY(Home->isValid());
  const std::string home = Home->path().toStdString();
  QVERIFY(WriteTextLinesAtomic(home + "/ComSet.cfg", {"STARTCOM", "POINT=Bod_nový==TRUE=Ctrl+B"}));
  std::string error;
  QVERIFY2(StartUp(home, error), error.c_str());
  Window = std::make_unique<TMainWindow>();
  QSignalSpy startUpFinished(Window.get(), &TMainWindow::StartUpFinished);
  Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  // Every test starts from the finished start-up, whatever the machine's speed.
  QVERIFY(startUpFinished.count() == 1 || startUpFinished.wait(10000));
}

void TMainWindowTest::cleanup() {
  Window.reset();
  ShutDown();
  Home.reset();
}

void TMainWindowTest::menusShowTheCoreLayout() {
  QStringList titles;
  for (QAction* menu : Window->menuBar()->actions()) titles << menu->text();
  QCOMPARE(titles,
           QStringList({"Soubor", "Zobrazení", "Info", "Kreslení", "Editace", "Polyline", "Text", "CAM"}));

  const QList<QAction*> soubor = Window->menuBar()->actions()[0]->menu()->actions();
  QCOMPARE(soubor[0]->text(), "Nový");
  QCOMPARE(soubor[1]->text(), "Otevřít\tCtrl+O");
  QCOMPARE(Action("LINE")->text(), "Úsečka");
  QCOMPARE(Action("POINT")->text(), "Bod nový\tCtrl+B");  // caption and shortcut from ComSet.cfg
  QCOMPARE(Action("OSNAP")->text(), "Osnap\tF11");

  QStringList checkable;
  for (QAction* action : Window->menuBar()->findChildren<QAction*>()) {
    if (action->isCheckable()) checkable << action->objectName();
  }
  checkable.sort();
  QCOMPARE(checkable, QStringList({"GRID", "ORTHO", "OSNAP", "SNAP", "U-KROK"}));
}

// A typed name, a menu item, a shortcut and an icon button all reach the dispatcher as the same start.
void TMainWindowTest::everyPathStartsTheCommand_data() {
  QTest::addColumn<TStart>("start");
  QTest::addColumn<QString>("echo");
  QTest::addColumn<QString>("prompt");
  QTest::newRow("typed name") << TStart::Typed << "?>LINE"
                              << "Odkud>";
  QTest::newRow("menu item Úsečka") << TStart::Menu << "?>LINE"
                                    << "Odkud>";
  QTest::newRow("shortcut from ComSet.cfg") << TStart::Shortcut << "?>POINT"
                                            << "Bod>";
  QTest::newRow("icon button Úsečka") << TStart::Icon << "?>LINE"
                                      << "Odkud>";
}

void TMainWindowTest::everyPathStartsTheCommand() {
  QFETCH(TStart, start);
  QFETCH(QString, echo);
  QFETCH(QString, prompt);
  switch (start) {
    case TStart::Typed:
      Type(Window.get(), "LINE");
      break;
    case TStart::Menu:
      Action("LINE")->trigger();
      break;
    case TStart::Shortcut:
      QTest::keyClick(Window.get(), Qt::Key_B, Qt::ControlModifier);
      break;
    case TStart::Icon:
      QTest::mouseClick(Button(PageKresleni, ButtonLine), Qt::LeftButton);
      break;
  }
  QCOMPARE(Line("ComLine1"), echo);
  QCOMPARE(Line("ComLine2"), prompt);
  QTest::keyClick(Window.get(), Qt::Key_Escape);
  QCOMPARE(Line("ComLine2"), "?>");
  QCOMPARE(Line("ComLine1"), prompt + " CANCEL");
}

// Keys go to the command line whichever widget receives them; Backspace stops at the prompt.
void TMainWindowTest::keysTypedAnywhereReachTheCommandLine() {
  QTest::keyClicks(Window.get(), "LIX");
  QTest::keyClick(Window->DrawingArea(), Qt::Key_Backspace);
  QTest::keyClicks(Window->IconBar(), "NE");
  QCOMPARE(Line("ComLine2"), "?>LINE");
  QTest::keyClick(Window->DrawingArea(), Qt::Key_Enter);  // the keypad's Enter
  QCOMPARE(Line("ComLine2"), "Odkud>");
  for (int i = 0; i < 3; ++i) QTest::keyClick(Window.get(), Qt::Key_Backspace);
  QCOMPARE(Line("ComLine2"), "Odkud>");
  QTest::keyClicks(Window.get(), "1,5 2");
  QCOMPARE(Line("ComLine2"), "Odkud>1,5 2");
}

// Buttons first cancel the running command, except the switches of Zobrazení, which act at once.
void TMainWindowTest::iconButtonCancelsOrActsAtOnce() {
  Type(Window.get(), "LINE");
  Type(Window.get(), "0 0");
  QCOMPARE(Line("ComLine2"), "Kam>");

  QToolButton* grid = Button(MenuZobrazeni, ButtonGrid);
  QVERIFY(grid->isCheckable());
  QCOMPARE(grid->toolTip(), "Mřížka – F7");
  QTest::mouseClick(grid, Qt::LeftButton);
  QCOMPARE(Line("ComLine2"), "Kam>");
  QVERIFY(grid->isChecked());
  QVERIFY(Action("GRID")->isChecked());

  QTest::mouseClick(Button(PageKresleni, ButtonPoint), Qt::LeftButton);
  QCOMPARE(Line("ComLine2"), "Bod>");
  QVERIFY(QString::fromStdString(HistoryText()).contains("Kam> CANCEL"));

  QTest::keyClick(Window.get(), Qt::Key_F7);  // Mřížka's shortcut switches it back
  Window->IconBar()->SelectPage(MenuZobrazeni);
  QVERIFY(!grid->isChecked());
  QVERIFY(!Action("GRID")->isChecked());
}

// Every button shows its drawn icon; the bar's context switch "Text místo ikon" shows captions.
void TMainWindowTest::iconBarShowsIconsOrCaptions() {
  for (int page = 0; page < MenuCount; ++page) {
    for (size_t position = 0; position < IconPage(page).size(); ++position) {
      QToolButton* button = Button(page, int(position));
      QVERIFY2(!button->icon().isNull(), qPrintable(button->toolTip()));
      QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
  }
  QToolButton* line = Button(PageKresleni, ButtonLine);
  QCOMPARE(line->toolTip(), "Úsečka");
  auto* textOnly = Window->IconBar()->findChild<QAction*>("ActionIconText");
  QVERIFY(textOnly && textOnly->isCheckable() && !textOnly->isChecked());
  textOnly->trigger();
  QVERIFY(Window->IconBar()->TextOnly());
  QCOMPARE(line->toolButtonStyle(), Qt::ToolButtonTextOnly);
  // The caption, shortened to the width the row leaves it once laid out.
  QTRY_VERIFY(line->text().startsWith("Úse"));
  Window->IconBar()->SetTextOnly(false);
  QCOMPARE(line->toolButtonStyle(), Qt::ToolButtonIconOnly);
  QVERIFY(!textOnly->isChecked());
}

// At 800 px the coordinates and every snap button stay whole inside the status bar.
void TMainWindowTest::narrowWindowKeepsTheStatusBarWhole() {
  // A desktop's usual text size (the offscreen platform's default is smaller).
  const QFont before = QApplication::font();
  QFont desktop = before;
  desktop.setPixelSize(15);
  QApplication::setFont(desktop);
  const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
  Window->showNormal();
  Window->resize(800, 600);
  QTRY_COMPARE(Window->width(), 800);
  MainVars.LabelCoord = "X: -12345.678  Y: -12345.678";
  Window->ShowCommandLine();
  QCoreApplication::processEvents();
  QStatusBar* bar = Window->statusBar();
  for (const char* name : {"LabelCoord", "PanelSnap", "PanelASnap", "SbtnOsnapSwitch", "SpdBtnPer", "SpdBtnEnd",
                           "SpdBtnInt", "SpdBtnMid", "SpdBtnCen", "SpdBtnTan"}) {
    auto* widget = bar->findChild<QWidget*>(name);
    QVERIFY2(widget && widget->isVisible(), name);
    QTRY_VERIFY2(widget->width() >= widget->sizeHint().width(), name);
    const QRect inBar(widget->mapTo(bar, QPoint(0, 0)), widget->size());
    QVERIFY2(bar->rect().contains(inBar), name);
  }
  auto* coord = bar->findChild<QLabel*>("LabelCoord");
  QVERIFY(coord->width() >= coord->fontMetrics().horizontalAdvance(coord->text()));
}

// The next start finds the window where this one was closed, in the icon bar's look it had.
void TMainWindowTest::windowPlaceAndIconLookAreKept() {
  auto next = std::make_unique<TMainWindow>();
  QVERIFY(!RestoreWindowState(*next, *next->IconBar()));  // nothing kept yet: the start maximises
  next.reset();
  Window->showNormal();
  Window->resize(900, 650);
  QTRY_COMPARE(Window->size(), QSize(900, 650));
  Window->IconBar()->SetTextOnly(true);
  SaveWindowState(*Window, *Window->IconBar());

  next = std::make_unique<TMainWindow>();
  QVERIFY(RestoreWindowState(*next, *next->IconBar()));
  QCOMPARE(next->size(), QSize(900, 650));
  QVERIFY(!next->isMaximized());
  QVERIFY(next->IconBar()->TextOnly());
}

// The right button is Enter: an empty input at "Kam>" ends the chain of LINE.
void TMainWindowTest::rightButtonIsEnter() {
  Type(Window.get(), "LINE");
  Type(Window.get(), "0 0");
  QTest::mouseClick(Window->DrawingArea(), Qt::RightButton);
  QCOMPARE(Line("ComLine2"), "?>");
  QCOMPARE(MainVars.ComCnt, -1);
}

void TMainWindowTest::historyWindowShowsTheLines() {
  Type(Window.get(), "LINE");
  QTest::keyClick(Window.get(), Qt::Key_Escape);
  QString title, text;
  int caretOnOpen = -1, caretAfterHome = -1, caretAfterEnd = -1;
  bool stillOpen = true;
  QTimer::singleShot(0, [&] {
    auto* history = qobject_cast<THistoryWindow*>(QApplication::activeModalWidget());
    if (!history) return;
    auto* edit = history->findChild<QPlainTextEdit*>();
    title = history->windowTitle();
    text = edit->toPlainText();
    caretOnOpen = edit->textCursor().position();
    QTest::keyClick(edit, Qt::Key_Home);
    caretAfterHome = edit->textCursor().position();
    QTest::keyClick(edit, Qt::Key_End);
    caretAfterEnd = edit->textCursor().position();
    QTest::keyClick(edit, Qt::Key_Escape);
    stillOpen = history->isVisible();
  });
  Type(Window.get(), "HISTORY");  // returns when the modal window has closed
  QCOMPARE(title, "Historie");
  QCOMPARE(text, "?>LINE\nOdkud> CANCEL");
  QCOMPARE(caretOnOpen, int(text.size()));
  QCOMPARE(caretAfterHome, 0);
  QCOMPARE(caretAfterEnd, int(text.size()));
  QVERIFY(!stillOpen);
  QCOMPARE(Line("ComLine2"), "?>");
}

// "Zpět" and its button can be chosen only with something to undo, and then name the command.
void TMainWindowTest::undoItemAndButtonFollowTheRing() {
  QToolButton* undo = Button(PageEditace, 0);
  QVERIFY(!Action("UNDO")->isEnabled());
  QVERIFY(!undo->isEnabled());
  QCOMPARE(Action("UNDO")->text(), "Zpět\tCtrl+Z");

  Type(Window.get(), "POINT");
  Type(Window.get(), "1 1");
  QVERIFY(Action("UNDO")->isEnabled());
  QCOMPARE(Action("UNDO")->text(), "Zpět POINT\tCtrl+Z");
  QVERIFY(undo->isEnabled());
  QCOMPARE(undo->toolTip(), "Zpět POINT – Ctrl+Z");

  QTest::mouseClick(undo, Qt::LeftButton);
  QVERIFY(!Action("UNDO")->isEnabled());
  QVERIFY(!undo->isEnabled());
  QCOMPARE(undo->toolTip(), "Zpět – Ctrl+Z");
  QCOMPARE(MainVars.DataStart, 0);
}

// Ctrl+C puts the selection on the desktop's clipboard, where another program finds the text; what
// another program (a text editor) puts there comes in with Ctrl+V. The menu names them.
void TMainWindowTest::ctrlCAndCtrlVGoThroughTheDesktopClipboard() {
  QCOMPARE(Action("CLIPCUT")->text(), "Vyjmout\tCtrl+X");
  QCOMPARE(Action("CLIPCOPY")->text(), "Kopírovat\tCtrl+C");
  QCOMPARE(Action("CLIPPASTE")->text(), "Vložit\tCtrl+V");
  Type(Window.get(), "LINE");
  Type(Window.get(), "0 0");
  Type(Window.get(), "10 0");
  QTest::keyClick(Window.get(), Qt::Key_Escape);
  SelectAll(MainVars.DataStart, MainVars.DataEnd);
  QTest::keyClick(Window.get(), Qt::Key_C, Qt::ControlModifier);
  Type(Window.get(), "");
  Type(Window.get(), "5 5");
  const QString copied = QGuiApplication::clipboard()->text();
  QVERIFY2(copied.startsWith("BasePoint X=5.0 Y=5.0\r\nOBJECTS\r\n  PLINE\r\n"), qPrintable(copied));

  QString edited = copied;
  edited.replace("x=10.0 y=0.0", "x=10.0 y=20.0");
  QGuiApplication::clipboard()->setText(edited);
  QTest::keyClick(Window.get(), Qt::Key_V, Qt::ControlModifier);
  Type(Window.get(), "105 5");
  QVERIFY(MainVars.DataStart != MainVars.DataEnd);
  Osy end;
  Extended alfa = 0;
  GetSeg(PlineFirstSeg(MainVars.DataEnd), alfa, end);
  QCOMPARE(double(end.x), 110.0);
  QCOMPARE(double(end.y), 20.0);
}

// Closing the window with unsaved changes asks with Ano/Ne/Zpět: Zpět (a queued :cancel) keeps the
// window open and the drawing as it was; Ano whose save does not happen (its file dialog cancelled)
// keeps it open too; Ne closes. EXIT asks the same question once, and the close it starts does not
// ask again.
void TMainWindowTest::closingOffersToSaveUnsavedWork() {
  TScriptDialogHost answers;
  TDialogHost* previous = MainVars.Ports.Dialogs;
  MainVars.Ports.Dialogs = &answers;
  Type(Window.get(), "LINE");
  Type(Window.get(), "0 0");
  Type(Window.get(), "10 10");
  QTest::keyClick(Window.get(), Qt::Key_Escape);

  answers.Answers = {{TScriptAnswer::Cancel, 1}, {TScriptAnswer::Yes, 2}};
  QVERIFY(!Window->close());
  QVERIFY(Window->isVisible());
  QVERIFY(MainVars.DataStart != 0);
  QVERIFY(!Window->close());  // Ano, then the save dialog cancelled
  QVERIFY(Window->isVisible());

  answers.Answers = {{TScriptAnswer::Cancel, 3}};
  Type(Window.get(), "EXIT");
  QTest::qWait(20);
  QVERIFY(Window->isVisible());

  answers.Answers = {{TScriptAnswer::No, 4}};
  Type(Window.get(), "EXIT");
  QTRY_VERIFY(!Window->isVisible());
  QVERIFY(answers.Answers.empty());
  MainVars.Ports.Dialogs = previous;
}

// The title names the drawing and carries the modified mark while there is unsaved work.
void TMainWindowTest::titleFollowsUnsavedWork() {
  QCOMPARE(Window->windowTitle(), "Quillmark – bez názvu[*]");
  QVERIFY(!Window->isWindowModified());
  Type(Window.get(), "POINT");
  Type(Window.get(), "1 1");
  QVERIFY(Window->isWindowModified());

  TScriptDialogHost answers;
  TDialogHost* previous = MainVars.Ports.Dialogs;
  MainVars.Ports.Dialogs = &answers;
  answers.Files = {{Home->filePath("plan.kdf").toStdString(), 1}};
  Type(Window.get(), "SAVE");
  MainVars.Ports.Dialogs = previous;
  QCOMPARE(Window->windowTitle(), "Quillmark – plan[*]");
  QVERIFY(!Window->isWindowModified());
}

// An error the command shows no message for reaches the echo line, in the error colour.
void TMainWindowTest::errorsReachTheEchoLine() {
  Type(Window.get(), "LINE");
  Type(Window.get(), "abc");
  auto* echo = Window->findChild<QLineEdit*>("ComLine1");
  QVERIFY2(echo->text().contains("ABC") && echo->text().contains("Wrong pickpoint"),
           qPrintable(echo->text()));
  const QColor errorColour = echo->palette().color(QPalette::Text);
  Type(Window.get(), "LINE");
  QVERIFY(echo->palette().color(QPalette::Text) != errorColour);
}

int RunMainWindowTests(int argc, char** argv) {
  TMainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"

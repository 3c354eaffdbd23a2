// The main window of the desktop program.
#include "ui/main_window.h"

#include <QSignalBlocker>
#include <QToolButton>

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "cam/op_panel.h"
#include "commands/auto_save.h"
#include "commands/com_file.h"
#include "commands/set_dialog.h"
#include "commands/view_dialog.h"
#include "commands/dispatcher.h"
#include "commands/menu_layout.h"
#include "model/editor/undo.h"
#include "model/state/state.h"
#include "ui/command_icons.h"
#include "shell/startup.h"
#include "ui/command_line_widget.h"
#include "ui/drawing_area.h"
#include "ui/gui_style.h"
#include "ui/update_check.h"
#include "ui/icon_bar.h"
#include "ui/key_text.h"
#include "ui/log_viewer_window.h"
#include "ui/op_panel_widget.h"
#include "ui/qt_dialog_host.h"
#include "ui/qt_clipboard.h"
#include "ui/qt_progress.h"
#include "ui/qt_ui_host.h"
#include "ui/window_state.h"
#include "view/zoom.h"

namespace {

constexpr int StartUpTimerMs = 50;

// Menu texts are plain: a "&" of a caption from ComSet.cfg must not become a mnemonic.
QString MenuText(const std::string& text) {
  return QString::fromStdString(text).replace('&', "&&");
}

// The shortcut is only shown: keys reach the dispatcher through ShortcutKey, like every other key.
QString ActionText(const TMenuEntry& entry) {
  QString text = MenuText(entry.Caption);
  if (!entry.Shortcut.empty()) text += '\t' + QString::fromStdString(entry.Shortcut);
  return text;
}

// The arrow keys pan the view, also while a command runs.
bool PanKey(int key, TPanKey& pan) {
  switch (key) {
    case Qt::Key_Left:
      pan = TPanKey::Left;
      return true;
    case Qt::Key_Right:
      pan = TPanKey::Right;
      return true;
    case Qt::Key_Up:
      pan = TPanKey::Up;
      return true;
    case Qt::Key_Down:
      pan = TPanKey::Down;
      return true;
    default:
      return false;
  }
}

bool IsPrintable(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text) {
    if (!c.isPrint()) return false;
  }
  return true;
}

}  // namespace

TMainWindow::TMainWindow(QWidget* parent)
    : QMainWindow(parent),
      Icons(new TIconBar(this)),
      DrawArea(new TDrawingArea(this)),
      CommandLine(new TCommandLineWidget(this)),
      PanelSelect(new QLabel(this)),
      LabelParam(new QLabel(this)),
      LabelCoord(new QLabel(this)),
      PanelSnap(new QToolButton(this)),
      PanelASnap(new QToolButton(this)),
      SbtnOsnapSwitch(new QToolButton(this)),
      DebugPanel(new QDockWidget("Debug", this)),
      DebugText(new QPlainTextEdit(this)),
      AutoSaveTimer(new QTimer(this)),
      Ui(std::make_unique<QtUiHost>(this)),
      Dialogs(std::make_unique<QtDialogHost>(this)),
      SavedPorts(MainVars.Ports) {
  setObjectName("MainForm");
  ShowTitle("");
  resize(1000, 700);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Icons);
  layout->addWidget(DrawArea, 1);
  layout->addWidget(CommandLine);
  setCentralWidget(central);

  BuildMenus();
  BuildStatusBar();
  BuildDebugPanel();
  BuildOpPanel();

  Progress = std::make_unique<QtProgress>(statusBar());
  MainVars.Ports.Ui = Ui.get();
  MainVars.Ports.Dialogs = Dialogs.get();
  MainVars.Ports.Progress = Progress.get();
  Clipboard = std::make_unique<QtClipboard>();
  MainVars.Ports.Clipboard = Clipboard.get();
  connect(AutoSaveTimer, &QTimer::timeout, this, [] { AutoSaveDrawing(); });
  qApp->installEventFilter(this);
  ShowState();
}

TMainWindow::~TMainWindow() {
  qApp->removeEventFilter(this);
  MainVars.Ports.Ui = SavedPorts.Ui;
  MainVars.Ports.Dialogs = SavedPorts.Dialogs;
  MainVars.Ports.Progress = SavedPorts.Progress;
  MainVars.Ports.Clipboard = SavedPorts.Clipboard;
}

void TMainWindow::BuildMenus() {
  for (int menu = 0; menu < MenuCount; ++menu) {
    QMenu* popup = menuBar()->addMenu(MenuText(MenuTitle(menu)));
    for (const TMenuEntry& entry : MenuEntries(menu)) {
      if (entry.Kind == TMenuItemKind::Separator) {
        popup->addSeparator();
        continue;
      }
      QAction* action = popup->addAction(ActionText(entry));
      action->setObjectName(QString::fromStdString(entry.Name));
      action->setIcon(CommandIcon(entry.Name));
      action->setCheckable(entry.Checkable);
      if (entry.Checkable) SwitchActions.emplace_back(action, entry.Name);
      ItemActions.emplace_back(action, entry);
      const std::string name = entry.Name;
      connect(action, &QAction::triggered, this, [name] { MenuItem(name); });
      if (name == "HELP") {
        QAction* sysLog = popup->addAction("SysLog");
        sysLog->setObjectName("SYSLOG");
        connect(sysLog, &QAction::triggered, this, &TMainWindow::ShowLogViewer);
      }
    }
  }
}

void TMainWindow::BuildStatusBar() {
  PanelSelect->setObjectName("PanelSelect");
  PanelSelect->setMinimumWidth(60);
  PanelSelect->setAlignment(Qt::AlignCenter);
  PanelSelect->setToolTip("Počet vybraných objektů");
  LabelParam->setObjectName("LabelParam");
  LabelCoord->setObjectName("LabelCoord");
  LabelCoord->setMinimumWidth(180);
  LabelCoord->setToolTip("Souřadnice kurzoru");
  statusBar()->addWidget(PanelSelect);
  PanelView = new QLabel(this);
  PanelView->setObjectName("PanelView");
  PanelView->setMinimumWidth(40);
  PanelView->setAlignment(Qt::AlignCenter);
  PanelView->setToolTip("Režim zobrazení");
  PanelLayer = new QLabel(this);
  PanelLayer->setObjectName("PanelLayer");
  PanelLayer->setMinimumWidth(40);
  PanelLayer->setAlignment(Qt::AlignCenter);
  PanelLayer->setToolTip("Aktuální hladina");
  statusBar()->addWidget(PanelView);
  statusBar()->addWidget(PanelLayer);
  statusBar()->addWidget(LabelParam, 1);
  statusBar()->addPermanentWidget(LabelCoord);
  BuildSnapButtons();
}

// The grid step and angle step panels switch their snaps when clicked; "Osnap" and the six kind
// buttons set object snap.
void TMainWindow::BuildSnapButtons() {
  PanelSnap->setObjectName("PanelSnap");
  PanelSnap->setToolTip("Krok");
  connect(PanelSnap, &QToolButton::clicked, this, [this] {
    MenuItem("SNAP");
    ShowState();
  });
  PanelASnap->setObjectName("PanelASnap");
  PanelASnap->setToolTip("U-Krok");
  connect(PanelASnap, &QToolButton::clicked, this, [this] {
    MenuItem("U-KROK");
    ShowState();
  });
  SbtnOsnapSwitch->setObjectName("SbtnOsnapSwitch");
  SbtnOsnapSwitch->setText("Osnap");
  SbtnOsnapSwitch->setCheckable(true);
  connect(SbtnOsnapSwitch, &QToolButton::clicked, this, [this] {
    MenuItem("OSNAP");
    ShowState();
  });
  statusBar()->addPermanentWidget(PanelSnap);
  statusBar()->addPermanentWidget(PanelASnap);
  statusBar()->addPermanentWidget(SbtnOsnapSwitch);
  // The kinds show their snap markers, their names as tooltips: six captions would crowd the
  // coordinates out of a narrow window.
  const struct {
    const char* Name;
    const char* Caption;
    const char* Icon;
    TOsnapKind Kind;
  } kinds[] = {{"SpdBtnPer", "Kolmice", "OSNAP-PER", OsnapPerp}, {"SpdBtnEnd", "Koncový bod", "OSNAP-END", OsnapEnd},
               {"SpdBtnInt", "Průsečík", "OSNAP-INT", OsnapInt}, {"SpdBtnMid", "Polovina", "OSNAP-MID", OsnapMid},
               {"SpdBtnCen", "Střed", "OSNAP-CEN", OsnapCentre}, {"SpdBtnTan", "Tečna", "OSNAP-TAN", OsnapTan}};
  for (const auto& k : kinds) {
    auto* button = new QToolButton(this);
    button->setObjectName(k.Name);
    button->setText(QString::fromUtf8(k.Caption));
    button->setToolTip(QString::fromUtf8(k.Caption));
    button->setIcon(CommandIcon(k.Icon));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setCheckable(true);
    const TOsnapKind kind = k.Kind;
    connect(button, &QToolButton::toggled, this, [kind](bool on) {
      SetOsnapKind(kind, on);
      MainVars.Ports.Ui->Redraw();
    });
    statusBar()->addPermanentWidget(button);
    SnapKindButtons.emplace_back(button, kind);
  }
}

void TMainWindow::BuildDebugPanel() {
  DebugPanel->setObjectName("DebugPanel");
  DebugText->setReadOnly(true);
  DebugText->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* panel = new QWidget(DebugPanel);
  auto* layout = new QVBoxLayout(panel);
  auto* sysLog = new QPushButton("SysLog", panel);
  sysLog->setObjectName("BtnSysLog");
  connect(sysLog, &QPushButton::clicked, this, &TMainWindow::ShowLogViewer);
  layout->addWidget(sysLog);
  // The diagnostic dumps of the operation list and of the undo ring's operations.
  auto* opDump = new QPushButton("CamOpDump", panel);
  opDump->setObjectName("BtnCamOpDump");
  connect(opDump, &QPushButton::clicked, this, [] { CamOpDump(); });
  layout->addWidget(opDump);
  auto* undoDump = new QPushButton("UndoOpDump", panel);
  undoDump->setObjectName("BtnUndoOpDump");
  connect(undoDump, &QPushButton::clicked, this, [] { UndoOpDump(); });
  layout->addWidget(undoDump);
  layout->addWidget(DebugText, 1);
  DebugPanel->setWidget(panel);
  addDockWidget(Qt::RightDockWidgetArea, DebugPanel);
  DebugPanel->hide();
}

void TMainWindow::BuildOpPanel() {
  OpDock = new QDockWidget("Operace", this);
  OpDock->setObjectName("OpDock");
  OpPanel = new TOpPanelWidget(Ui->Panel, OpDock);
  OpDock->setWidget(OpPanel);
  addDockWidget(Qt::LeftDockWidgetArea, OpDock);
  ShowOpPanel();
}

void TMainWindow::ShowOpPanel() {
  if (OpPanel == nullptr) return;
  OpPanel->Show();
  OpDock->setVisible(Glob.ViewPanelOps == 1 || (Glob.ViewPanelOps == 2 && MainVars.OpList.CamCnt > 0));
}

void TMainWindow::ShowCommandLine() {
  CommandLine->Show(MainVars.ComLine1, MainVars.ComLine1Error, MainVars.ComLine2);
  PanelSelect->setText(QString::fromStdString(MainVars.PanelSelect));
  LabelParam->setText(QString::fromStdString(MainVars.LabelParam));
  LabelCoord->setText(QString::fromStdString(MainVars.LabelCoord));
  PanelSnap->setText(QString::fromStdString(MainVars.PanelSnap));
  PanelASnap->setText(QString::fromStdString(MainVars.PanelASnap));
  PanelView->setText(QString::fromStdString(ViewModeName(Glob.View)));
  const int layer = Glob.LayerDraw >= 1 && Glob.LayerDraw <= LayerCount ? Glob.LayerDraw : LayerOrig;
  const TColor bgr = Glob.TabLayer[layer].Color;
  const QColor colour(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
  // The name in black or white, whichever reads on the layer's colour.
  const QString ink = colour.lightness() > 128 ? "black" : "white";
  PanelLayer->setText(QString::fromStdString(Glob.TabLayer[layer].Name));
  PanelLayer->setStyleSheet("background-color: " + colour.name() + "; color: " + ink + ";");
}

void TMainWindow::ShowSwitches() {
  for (const auto& [action, name] : SwitchActions) action->setChecked(MenuItemChecked(name));
  PanelSnap->setCheckable(true);
  PanelSnap->setChecked(Glob.SnapOnMnu);
  PanelASnap->setCheckable(true);
  PanelASnap->setChecked(Glob.ASnapOnMnu);
  SbtnOsnapSwitch->setChecked(MainVars.Mouse.OsnapAuto.Enabled);
  for (const auto& [button, kind] : SnapKindButtons) {
    const QSignalBlocker quiet(button);
    button->setChecked(OsnapKindOn(kind));
  }
  Icons->ShowSwitches();
}

// Only "Zpět" changes today; the core says what every item shows.
void TMainWindow::ShowItemStates() {
  for (const auto& [action, entry] : ItemActions) {
    TMenuEntry shown = entry;
    const TMenuItemState state = MenuItemState(entry);
    shown.Caption = state.Caption;
    action->setEnabled(state.Enabled);
    action->setText(ActionText(shown));
  }
  Icons->ShowItemStates();
}

void TMainWindow::ShowState() {
  setWindowModified(!MainVars.FileSaved);
  ShowCommandLine();
  ShowSwitches();
  ShowItemStates();
}

void TMainWindow::RedrawDrawing() {
  DrawArea->RedrawAll();
  LabelCoord->setText(QString::fromStdString(MainVars.LabelCoord));
}

void TMainWindow::ShowPointer() {
  DrawArea->RedrawOverlay();
  LabelCoord->setText(QString::fromStdString(MainVars.LabelCoord));
  LabelParam->setText(QString::fromStdString(MainVars.LabelParam));
}

void TMainWindow::ShowTitle(const std::string& title) {
  const QString name = title.empty() ? QString("bez názvu") : QString::fromStdString(title);
  setWindowTitle("Quillmark – " + name + "[*]");
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  // Closing never loses unsaved work: the drawing is offered for saving, and the window stays
  // open when the user cancelled, or wanted it saved and the save did not happen.
  if (!CloseAsked && !OfferToSave()) {
    event->ignore();
    return;
  }
  SaveWindowState(*this, *Icons);
  event->accept();
}

void TMainWindow::CloseLater() {
  CloseAsked = true;
  QTimer::singleShot(0, this, &QWidget::close);
}

void TMainWindow::ShowLogViewer() {
  if (LogViewer == nullptr) LogViewer = new TLogViewerWindow(this);
  LogViewer->show();
  LogViewer->raise();
}

void TMainWindow::ApplyPanels() {
  Icons->setVisible(Glob.ViewPanelIcons != 0);
  menuBar()->setVisible(Glob.ViewPanelMenu != 0);
  ShowOpPanel();
}

void TMainWindow::SetAutoSaveMinutes(int minutes) {
  constexpr int MsPerMinute = 60000;
  AutoSaveTimer->start(std::max(minutes, 1) * MsPerMinute);
}

void TMainWindow::SetDebugPanelVisible(bool visible) {
  DebugPanel->setVisible(visible);
}

void TMainWindow::ShowDebugText(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  DebugText->setPlainText(text.join('\n'));
}

// The first show starts the one-shot timer that finishes the start-up.
void TMainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (Shown) return;
  Shown = true;
  QTimer::singleShot(StartUpTimerMs, this, &TMainWindow::FinishStartUp);
}

// The limits are framed once the maximised size has reached the drawing area; a window manager
// that maximises later only adds room above and to the right of them.
void TMainWindow::FinishStartUp() {
  // A window closed before its start-up finished (an EXIT typed at once) stays closed.
  if (!isVisible()) return;
  // The place of the last close, else the whole screen.
  if (!RestoreWindowState(*this, *Icons)) showMaximized();
  QCoreApplication::processEvents();
  ApplyGuiStyle();
  ComZoomLim();
  if (Glob.CheckUpdates) CheckForUpdate(this);
  ShowVersionNews();
  emit StartUpFinished();
}

// Keys typed anywhere in this window feed the command line; other windows (dialogs, open menus)
// receive their own keys. Key presses are consumed here, so none reaches the dispatcher twice on
// its way up the widget tree.
bool TMainWindow::IsOurKeyPress(QObject* watched, QEvent* event) const {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  const auto* widget = static_cast<QWidget*>(watched);
  // The menu bar keeps its keyboard navigation once the user has entered it.
  return widget->window() == this && qobject_cast<const QMenuBar*>(widget) == nullptr;
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A double click on the snap panels opens the settings on "Pomůcky", once the click is done.
  if (event->type() == QEvent::MouseButtonDblClick && (watched == PanelSnap || watched == PanelASnap)) {
    QTimer::singleShot(0, this, [this] {
      OpenSetDialogOnPage(SetDgSnapPage);
      ShowState();
    });
  }
  if (!IsOurKeyPress(watched, event)) return QMainWindow::eventFilter(watched, event);
  HandleKey(*static_cast<QKeyEvent*>(event));
  return true;
}

void TMainWindow::HandleKey(const QKeyEvent& event) {
  const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  const int key = event.key();
  TPanKey pan = TPanKey::Left;
  if (plain && key == Qt::Key_Backspace) {
    Backspace();
  } else if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    EnterKey();
  } else if (plain && key == Qt::Key_Escape) {
    EscapeKey();
  } else if (plain && PanKey(key, pan)) {
    ArrowPan(pan);
  } else {
    const QString keyText = KeyText(event);
    if ((keyText.isEmpty() || !ShortcutKey(keyText.toStdString())) && IsPrintable(event.text())) {
      TypeText(event.text().toStdString());
    }
  }
}

// The main window: menus, icon bar, drawing area, command line and status bar over the one dispatcher.
#pragma once
#include <QMainWindow>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/menu_layout.h"
#include "model/editor/object_snap.h"
#include "model/state/main_vars.h"

class QAction;
class QDockWidget;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QTimer;
class TLogViewerWindow;
class QtDialogHost;
class QtUiHost;
class QtProgress;
class QtClipboard;
class TCommandLineWidget;
class TDrawingArea;
class TIconBar;
class TOpPanelWidget;
class QToolButton;

class TMainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Builds the window from the core's menu layout, so the command table and ComSet.cfg must be read
  // (StartUp). The window is the core's UI and dialog host until it is destroyed.
  explicit TMainWindow(QWidget* parent = nullptr);
  ~TMainWindow() override;

  // Shows ComLine1, ComLine2, PanelSelect and LabelParam as MainVars holds them.
  void ShowCommandLine();
  // Shows everything an input may have changed: the command line, the switches' checked state and
  // the items' captions and enabled state.
  void ShowState();
  void RedrawDrawing();
  // The pointer moved: its coordinates and what lies over the drawing.
  void ShowPointer();
  // "Quillmark – " and the drawing's name ("bez názvu" for none), marked modified while the drawing
  // has unsaved changes (ShowState keeps the mark).
  void ShowTitle(const std::string& title);
  // Closes the window once the running event has been handled, without the save question (EXIT has
  // asked it).
  void CloseLater();
  // The debug panel: shown only for a run started with "debug"; dumps fill it either way.
  void SetDebugPanelVisible(bool visible);
  void ShowDebugText(const std::vector<std::string>& lines);
  // The operations panel shows the list again, shown or hidden as Glob.ViewPanelOps says (0 never,
  // 1 always, 2 while the drawing has operations).
  void ShowOpPanel();

  // The log viewer ("SysLog"), from the Info menu after its Help item and from the debug panel.
  void ShowLogViewer();
  // The icon bar and the menu shown as Glob.ViewPanelIcons and Glob.ViewPanelMenu say (0 hides).
  void ApplyPanels();
  // Unsaved work goes to its recovery file every minutes minutes (at least one).
  void SetAutoSaveMinutes(int minutes);

  QtUiHost& UiHost() const { return *Ui; }
  TDrawingArea* DrawingArea() const { return DrawArea; }
  TIconBar* IconBar() const { return Icons; }

 signals:
  // The start-up timer has maximised the window and applied the style: the program is up.
  void StartUpFinished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildStatusBar();
  void BuildSnapButtons();
  void BuildDebugPanel();
  void BuildOpPanel();
  void FinishStartUp();
  bool IsOurKeyPress(QObject* watched, QEvent* event) const;
  void HandleKey(const QKeyEvent& event);
  void ShowSwitches();
  void ShowItemStates();

  TIconBar* Icons;
  TDrawingArea* DrawArea;
  TCommandLineWidget* CommandLine;
  QLabel* PanelSelect;
  QLabel* LabelParam;
  QLabel* LabelCoord;
  // The view mode's short name and the current drawing layer on its colour.
  QLabel* PanelView = nullptr;
  QLabel* PanelLayer = nullptr;
  QToolButton* PanelSnap;
  QToolButton* PanelASnap;
  QToolButton* SbtnOsnapSwitch;
  std::vector<std::pair<QToolButton*, TOsnapKind>> SnapKindButtons;
  QDockWidget* DebugPanel;
  QPlainTextEdit* DebugText;
  QDockWidget* OpDock = nullptr;
  TOpPanelWidget* OpPanel = nullptr;
  QTimer* AutoSaveTimer;
  TLogViewerWindow* LogViewer = nullptr;
  std::vector<std::pair<QAction*, std::string>> SwitchActions;  // checkable items and their names
  std::vector<std::pair<QAction*, TMenuEntry>> ItemActions;     // every item, for its live state
  std::unique_ptr<QtUiHost> Ui;
  std::unique_ptr<QtDialogHost> Dialogs;
  std::unique_ptr<QtProgress> Progress;
  std::unique_ptr<QtClipboard> Clipboard;
  TPorts SavedPorts;
  bool Shown = false;
  bool CloseAsked = false;  // EXIT asked the save question; the close that follows does not
};

// The UI port in the desktop program.
#include "ui/qt_ui_host.h"

#include "ui/main_window.h"

void QtUiHost::Redraw() {
  Window->RedrawDrawing();
}

// The dispatcher reports every event's end here, so the window shows each change of the core once.
void QtUiHost::CommandLineChanged() {
  Window->ShowState();
}

void QtUiHost::RefreshStatusBar() {
  Window->ShowCommandLine();
}

void QtUiHost::SetTitle(const std::string& title) {
  Window->ShowTitle(title);
}

// Closing is queued: the core asks from inside a command step, which must finish first.
void QtUiHost::CloseMainWindow() {
  TScriptUi::CloseMainWindow();
  Window->CloseLater();
}

void QtUiHost::ShowDebugText(const std::vector<std::string>& lines) {
  Window->ShowDebugText(lines);
}

// The UI port in the desktop program.
#include "ui/qt_ui_host.h"

#include <QCursor>

#include "ui/drawing_area.h"
#include "ui/gui_style.h"
#include "ui/main_window.h"

// The pointer's part of the redraw runs at once, as headless; the painting follows with the next
// paint event.
void QtUiHost::Redraw() {
  TScriptUi::Redraw();
  Window->RedrawDrawing();
}

void QtUiHost::RedrawPointer() {
  Window->ShowPointer();
}

void QtUiHost::DrawingAreaSize(int& width, int& height) const {
  width = Window->DrawingArea()->width();
  height = Window->DrawingArea()->height();
}

void QtUiHost::MovePointer(int x, int y) {
  QCursor::setPos(Window->DrawingArea()->mapToGlobal(QPoint(x, y)));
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

// Closing is queued: the core asks from inside a command step, which must finish first. EXIT has
// asked its save question already, so the window does not ask again.
void QtUiHost::CloseMainWindow() {
  TScriptUi::CloseMainWindow();
  Window->CloseLater();
}

void QtUiHost::RefreshOpPanel() {
  TScriptUi::RefreshOpPanel();
  Window->ShowOpPanel();
}

void QtUiHost::ShowDebugText(const std::vector<std::string>& lines) {
  Window->ShowDebugText(lines);
}

void QtUiHost::ApplyFont() {
  ApplyProgramFont();
}

void QtUiHost::ApplyStyle() {
  ApplyGuiStyle();
}

void QtUiHost::SetAutoSaveInterval(int minutes) {
  Window->SetAutoSaveMinutes(minutes);
}

void QtUiHost::ApplyPanels() {
  Window->ApplyPanels();
}

// The UI port in the desktop program: the core's redraw, panel and title requests reach the main window.
#pragma once
#include "shell/script_runner.h"

class TMainWindow;

// A TScriptUi, so that a script run by the desktop program stops at EXIT as the headless one does.
class QtUiHost : public TScriptUi {
 public:
  explicit QtUiHost(TMainWindow* window) : Window(window) {}
  void Redraw() override;
  void RedrawPointer() override;
  void DrawingAreaSize(int& width, int& height) const override;
  void MovePointer(int x, int y) override;
  void CommandLineChanged() override;
  void RefreshStatusBar() override;
  void SetTitle(const std::string& title) override;
  void CloseMainWindow() override;
  void ShowDebugText(const std::vector<std::string>& lines) override;
  void ApplyFont() override;
  void ApplyStyle() override;
  void SetAutoSaveInterval(int minutes) override;
  void ApplyPanels() override;
  void RefreshOpPanel() override;

 private:
  TMainWindow* Window;
};

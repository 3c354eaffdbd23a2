// What a script run by the desktop program asks of the real main window: its size and its picture.
#pragma once
#include "shell/script_runner.h"

class TMainWindow;

class TWindowScriptView : public TScriptView {
 public:
  explicit TWindowScriptView(TMainWindow& window) : Window(window) {}
  // Sizes the window so that its drawing area is width x height pixels.
  bool Resize(int width, int height, std::string& error) override;
  // The whole main window as it is on the screen, saved as a PNG.
  bool Snapshot(const std::string& pngPath, std::string& error) override;

 private:
  TMainWindow& Window;
};

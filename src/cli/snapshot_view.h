// quillmark-cli's drawing area: its size and its picture, painted by the desktop program's canvas.
#pragma once
#include <QGuiApplication>
#include <memory>
#include <string>

#include "shell/script_runner.h"
#include "ui/qt_canvas.h"

class TSnapshotView : public TScriptView {
 public:
  explicit TSnapshotView(TScriptUi& ui) : Ui(ui) {}
  // The area becomes width x height pixels, as a resized window's would.
  bool Resize(int width, int height, std::string& error) override;
  // One full redraw of the area written as a PNG picture.
  bool Snapshot(const std::string& pngPath, std::string& error) override;

 private:
  TScriptUi& Ui;
  TQtPictureCache Pictures;
  // Qt's font database needs an application object; it is made at the first snapshot, on the
  // windowless platform, so that a run without snapshots starts no Qt at all.
  int Argc = 3;
  char* Argv[4] = {};
  std::unique_ptr<QGuiApplication> App;
};

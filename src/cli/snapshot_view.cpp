// quillmark-cli's drawing area: its size and its picture, painted by the desktop program's canvas.
#include "cli/snapshot_view.h"

#include <QImage>
#include <QString>

#include "view/zoom.h"

namespace {

char ProgramName[] = "quillmark-cli";
char PlatformOption[] = "-platform";
char PlatformName[] = "offscreen";

}  // namespace

bool TSnapshotView::Resize(int width, int height, std::string& /*error*/) {
  Ui.AreaWidth = width;
  Ui.AreaHeight = height;
  ResizeView();
  return true;
}

bool TSnapshotView::Snapshot(const std::string& pngPath, std::string& error) {
  if (QGuiApplication::instance() == nullptr) {
    Argv[0] = ProgramName;
    Argv[1] = PlatformOption;
    Argv[2] = PlatformName;
    App = std::make_unique<QGuiApplication>(Argc, Argv);
  }
  const QImage picture = RenderDrawingImage(Pictures);
  if (!picture.save(QString::fromStdString(pngPath), "PNG")) {
    error = "cannot write " + pngPath;
    return false;
  }
  return true;
}

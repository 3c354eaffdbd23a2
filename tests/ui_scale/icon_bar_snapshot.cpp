// The icon bar as a user sees it at 100 %, 150 % and 200 % scaling: ctest runs this program once per
// scale factor (QT_SCALE_FACTOR, set before Qt starts) and compares the bar's pixels with a golden
// picture of that scale. QM_UPDATE_GOLDEN=1 rewrites the pictures on a developer's machine.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/startup.h"
#include "ui/icon_bar.h"

namespace {

bool UpdatingGoldens() {
  const char* flag = std::getenv("QM_UPDATE_GOLDEN");
  return flag != nullptr && std::string(flag) == "1";
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "icon bar snapshot: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: qm_icon_bar_snapshot GOLDEN.png");
  QApplication app(argc, argv);
  const QString golden = QString::fromLocal8Bit(argv[1]);
  QTemporaryDir home;
  std::string error;
  if (!home.isValid() || !StartUp(home.path().toStdString(), error)) return Fail("start-up: " + error);
  QImage actual;
  {
    TIconBar bar;
    bar.resize(800, bar.sizeHint().height());
    bar.SelectPage(3);  // Kreslení: the drawing commands
    actual = bar.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  }
  ShutDown();
  const QString actualPath = golden + ".actual.png";
  if (UpdatingGoldens()) {
    if (std::getenv("CI") != nullptr && *std::getenv("CI") != '\0') return Fail("QM_UPDATE_GOLDEN=1 is refused under CI");
    return actual.save(golden) ? 0 : Fail("cannot write " + golden.toStdString());
  }
  QImage expected(golden);
  if (expected.isNull()) {
    actual.save(actualPath);
    return Fail("no golden picture " + golden.toStdString() + " (QM_UPDATE_GOLDEN=1 makes it)");
  }
  if (expected.convertToFormat(QImage::Format_ARGB32) != actual) {
    actual.save(actualPath);
    return Fail("differs from " + golden.toStdString() + " (see " + actualPath.toStdString() + ")");
  }
  QFile::remove(actualPath);
  std::printf("icon bar matches %s\n", qPrintable(golden));
  return 0;
}

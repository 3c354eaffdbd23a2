// One executable for every UI test class, under Qt's offscreen platform.
#include <QApplication>

#include "ui_tests.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int failed = RunMainWindowTests(argc, argv);
  failed += RunDialogHostTests(argc, argv);
  failed += RunDrawingAreaTests(argc, argv);
  failed += RunTextDialogTests(argc, argv);
  failed += RunSettingsDialogsTests(argc, argv);
  failed += RunLogViewerWindowTests(argc, argv);
  failed += RunToolDialogsTests(argc, argv);
  failed += RunContourUiTests(argc, argv);
  failed += RunFillUiTests(argc, argv);
  failed += RunSurfaceUiTests(argc, argv);
  failed += RunImportUiTests(argc, argv);
  return failed == 0 ? 0 : 1;
}

// The Qt Test classes of the UI tests, run one after another by ui_test_main.cpp.
#pragma once

int RunMainWindowTests(int argc, char** argv);
int RunDialogHostTests(int argc, char** argv);
int RunDrawingAreaTests(int argc, char** argv);
int RunTextDialogTests(int argc, char** argv);
int RunSettingsDialogsTests(int argc, char** argv);
int RunLogViewerWindowTests(int argc, char** argv);
int RunToolDialogsTests(int argc, char** argv);
int RunContourUiTests(int argc, char** argv);
int RunFillUiTests(int argc, char** argv);
int RunSurfaceUiTests(int argc, char** argv);
int RunImportUiTests(int argc, char** argv);

// quillmark: the desktop program, optionally driven by a script once its main window is up.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/state.h"
#include "platform/font_service.h"
#include "shell/program_options.h"
#include "shell/script_runner.h"
#include "shell/startup.h"
#include "ui/gui_style.h"
#include "ui/main_window.h"
#include "ui/qt_dialog_host.h"
#include "ui/qt_ui_host.h"
#include "ui/window_script_view.h"

namespace {

constexpr int ExitScriptProblem = 1;
constexpr int ExitBadUsage = 2;
const std::string Program = "quillmark";

void EchoToStdout(const std::string& entry) {
  std::fwrite(entry.data(), 1, entry.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Runs the whole script inside one event, then ends the program with the script's exit code.
void RunScriptFile(std::FILE* script, TMainWindow& window, TScriptDialogHost& dialogs) {
  TWindowScriptView view(window);
  TScriptSession session{dialogs, view};
  int status = RunScript(script, session, window.UiHost(), stderr);
  std::fclose(script);
  for (const std::string& leftover : ScriptLeftovers(dialogs)) {
    std::fprintf(stderr, "%s\n", leftover.c_str());
    status = ExitScriptProblem;
  }
  QApplication::exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // takes Qt's own options (-platform ...) out of argv
  TProgramOptions options;
  std::string error;
  if (!ParseProgramOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "%s: %s\n%s", Program.c_str(), error.c_str(), UsageText(Program).c_str());
    return ExitBadUsage;
  }
  if (options.Help) {
    std::fputs(UsageText(Program).c_str(), stdout);
    return 0;
  }
  std::FILE* script = nullptr;
  if (!options.Script.empty() && !(script = std::fopen(options.Script.c_str(), "rb"))) {
    std::fprintf(stderr, "%s: cannot read the script %s\n", Program.c_str(), options.Script.c_str());
    return ExitBadUsage;
  }

  // Until the main window exists, start-up messages have no window to belong to; a script answers
  // every message from the start, so that no box waits for a user who is not there.
  TScriptDialogHost scriptDialogs;
  QtDialogHost startDialogs(nullptr);
  MainVars.Ports.Dialogs = script ? static_cast<TDialogHost*>(&scriptDialogs) : &startDialogs;
  // The system's faces; tests point FONTCONFIG_FILE at a configuration of their own.
  const std::unique_ptr<TFontService> fonts = NewFreeTypeFontService();
  MainVars.Ports.Fonts = fonts.get();
  if (options.EchoLog) Glob.LogRing.Echo = EchoToStdout;
  if (!StartUp(options.Home, error)) {
    std::fprintf(stderr, "%s: %s\n", Program.c_str(), error.c_str());
    if (script) {
      std::fclose(script);
    } else {
      QMessageBox::critical(nullptr, "Quillmark", QString::fromStdString(error));
    }
    return ExitBadUsage;
  }

  int status = 0;
  {
    TMainWindow window;
    if (script) MainVars.Ports.Dialogs = &scriptDialogs;
    window.SetDebugPanelVisible(options.Drawing.find("debug") != std::string::npos);
    window.show();
    FirstShow(options.Drawing);
    ApplyProgramFont();
    if (script) {
      QObject::connect(&window, &TMainWindow::StartUpFinished, &window, [&] {
        QTimer::singleShot(0, &window, [&] { RunScriptFile(script, window, scriptDialogs); });
      });
    }
    status = app.exec();
    if (!ShutDown()) std::fprintf(stderr, "%s: %s\n", Program.c_str(), Glob.LogRing.LastLogLine.c_str());
  }
  return status;
}

// quillmark: the desktop program, optionally driven by a script once its main window is up.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "model/state/state.h"
#include "shell/program_run.h"
#include "shell/script_runner.h"
#include "shell/startup.h"
#include "ui/exit_signals.h"
#include "ui/main_window.h"
#include "ui/qt_dialog_host.h"
#include "ui/qt_translation.h"
#include "ui/qt_ui_host.h"
#include "ui/window_script_view.h"

namespace {

const std::string Program = "quillmark";

// Runs the whole script inside one event, then ends the program with the script's exit code.
void RunScriptFile(std::FILE* script, TMainWindow& window, TScriptDialogHost& dialogs, TScriptLines top) {
  TWindowScriptView view(window);
  TScriptSession session{dialogs, view, &window.UiHost()};
  const int status = RunScript(script, session, window.UiHost(), stderr, std::move(top));
  std::fclose(script);
  EndOfScript(window.UiHost());
  QApplication::exit(ReportLeftovers(dialogs, status));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // takes Qt's own options (-platform ...) out of argv
  TProgramRun run;
  int status = 0;
  if (!BeginRun(Program, std::vector<std::string>(argv + 1, argv + argc), run, status)) return status;
  const TProgramOptions& options = run.Options;
  std::FILE* script = run.Script;
  if (!options.Export.empty()) {
    std::fprintf(stderr, "%s: --export is quillmark-cli's\n", Program.c_str());
    return ExitBadUsage;
  }

  // Until the main window exists, start-up messages have no window to belong to; a script answers
  // every message from the start, so that no box waits for a user who is not there.
  TScriptDialogHost scriptDialogs;
  QtDialogHost startDialogs(nullptr);
  MainVars.Ports.Dialogs = script ? static_cast<TDialogHost*>(&scriptDialogs) : &startDialogs;
  if (options.EchoLog) Glob.LogRing.Echo = EchoToStdout;
  // Answers at the top of the script wait for what the start-up asks; no view is needed for them.
  TScriptLines top;
  if (script) {
    TScriptView noView;
    TScriptSession session{scriptDialogs, noView};
    if (QueueScriptTop(script, session, top, stderr) != 0) {
      std::fclose(script);
      return ExitScriptProblem;
    }
  }
  std::string error;
  if (!StartUp(options.Home, error)) {
    std::fprintf(stderr, "%s: %s\n", Program.c_str(), error.c_str());
    if (script) {
      std::fclose(script);
    } else {
      QMessageBox::critical(nullptr, "Quillmark", QString::fromStdString(error));
    }
    return ExitBadUsage;
  }

  InstallQtTranslation(app, "cs");
  {
    TMainWindow window;
    if (script) MainVars.Ports.Dialogs = &scriptDialogs;
    window.SetDebugPanelVisible(options.Drawing.find("debug") != std::string::npos);
    window.show();
    FirstShow(options.Drawing, true);
    window.SetAutoSaveMinutes(Glob.AutoSave);
    CatchExitSignals();
    if (script) {
      QObject::connect(&window, &TMainWindow::StartUpFinished, &window, [&] {
        QTimer::singleShot(0, &window, [&] { RunScriptFile(script, window, scriptDialogs, std::move(top)); });
      });
    }
    status = EndRun(Program, app.exec());
  }
  return status;
}

// quillmark-cli: the editor without windows, driven by a script from a file or standard input.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cli/snapshot_view.h"
#include "model/state/state.h"
#include "shell/export_run.h"
#include "shell/program_run.h"
#include "shell/script_runner.h"
#include "shell/startup.h"
#include "view/zoom.h"

int main(int argc, char** argv) {
  const std::string program = "quillmark-cli";
  TProgramRun run;
  int status = 0;
  if (!BeginRun(program, std::vector<std::string>(argv + 1, argv + argc), run, status)) return status;
  if (!run.Options.Export.empty()) {
    // A shop's export: the drawing as OPEN leaves it, no script, no answers.
    TScriptDialogHost dialogs;
    TScriptUi ui;
    MainVars.Ports.Ui = &ui;
    MainVars.Ports.Dialogs = &dialogs;
    if (run.Options.EchoLog) Glob.LogRing.Echo = EchoToStdout;
    std::string error;
    if (!StartUp(run.Options.Home, error)) {
      std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
      return ExitBadUsage;
    }
    FirstShow(run.Options.Drawing);
    status = RunExportOption(run.Options, stdout, stderr);
    return EndRun(program, status);
  }
  std::FILE* script = run.Script ? run.Script : stdin;

  TScriptDialogHost dialogs;
  TScriptUi ui;
  TSnapshotView view(ui);
  TScriptSession session{dialogs, view, &ui};
  MainVars.Ports.Ui = &ui;
  MainVars.Ports.Dialogs = &dialogs;
  if (run.Options.EchoLog) Glob.LogRing.Echo = EchoToStdout;

  // Answers at the top of the script wait for what the start-up asks.
  TScriptLines top;
  if (QueueScriptTop(script, session, top, stderr) != 0) return ExitScriptProblem;

  std::string error;
  if (!StartUp(run.Options.Home, error)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return ExitBadUsage;
  }
  FirstShow(run.Options.Drawing);
  // What the desktop program's start-up timer does once its window is up: the limits in view.
  // The update check and the version news belong to the desktop program.
  ComZoomLim();
  status = RunScript(script, session, ui, stderr, std::move(top));
  if (run.Script) std::fclose(run.Script);

  // The end of the script closes the program as EXIT does.
  EndOfScript(ui);
  status = EndRun(program, status);
  return ReportLeftovers(dialogs, status);
}

// quillmark-cli: the editor without windows, driven by a script from a file or standard input.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/snapshot_view.h"
#include "model/state.h"
#include "platform/font_service.h"
#include "shell/program_options.h"
#include "shell/script_runner.h"
#include "shell/startup.h"
#include "view/zoom.h"

namespace {

constexpr int ExitScriptProblem = 1;
constexpr int ExitBadUsage = 2;

void EchoToStdout(const std::string& entry) {
  std::fwrite(entry.data(), 1, entry.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = "quillmark-cli";
  TProgramOptions options;
  std::string error;
  if (!ParseProgramOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error.c_str(), UsageText(program).c_str());
    return ExitBadUsage;
  }
  if (options.Help) {
    std::fputs(UsageText(program).c_str(), stdout);
    return 0;
  }
  std::FILE* script = stdin;
  if (!options.Script.empty()) {
    script = std::fopen(options.Script.c_str(), "rb");
    if (!script) {
      std::fprintf(stderr, "%s: cannot read the script %s\n", program.c_str(), options.Script.c_str());
      return ExitBadUsage;
    }
  }

  TScriptDialogHost dialogs;
  TScriptUi ui;
  TSnapshotView view(ui);
  TScriptSession session{dialogs, view};
  MainVars.Ports.Ui = &ui;
  MainVars.Ports.Dialogs = &dialogs;
  // The system's faces; tests point FONTCONFIG_FILE at a configuration of their own.
  const std::unique_ptr<TFontService> fonts = NewFreeTypeFontService();
  MainVars.Ports.Fonts = fonts.get();
  if (options.EchoLog) Glob.LogRing.Echo = EchoToStdout;

  if (!StartUp(options.Home, error)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return ExitBadUsage;
  }
  FirstShow(options.Drawing);
  // What the desktop program's start-up timer does once its window is up: the limits in view.
  ComZoomLim();
  int status = RunScript(script, session, ui, stderr);
  if (script != stdin) std::fclose(script);

  // The end of the script closes the program as EXIT does.
  if (!ShutDown()) std::fprintf(stderr, "%s: %s\n", program.c_str(), Glob.LogRing.LastLogLine.c_str());
  for (const std::string& leftover : ScriptLeftovers(dialogs)) {
    std::fprintf(stderr, "%s\n", leftover.c_str());
    status = ExitScriptProblem;
  }
  return status;
}

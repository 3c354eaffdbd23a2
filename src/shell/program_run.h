// What the desktop program and quillmark-cli do alike around the editor: their arguments, the
// script file, the --log echo, the exit statuses and the end of a run.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/font_service.h"
#include "shell/program_options.h"
#include "shell/script_runner.h"

constexpr int ExitScriptProblem = 1;  // a script line failed, an answer was left unused, the log was not saved
constexpr int ExitBadUsage = 2;       // bad arguments, an unreadable script, no usable program folder

struct TProgramRun {
  TProgramOptions Options;
  std::FILE* Script = nullptr;  // the --script file, open; nullptr without --script
  std::unique_ptr<TFontService> Fonts;  // the system's faces, installed as MainVars.Ports.Fonts
};

// Reads the arguments after the program's name and opens the --script file. False when the
// program should end at once, with status: 0 after --help (usage on standard output), ExitBadUsage
// with the reason on standard error for bad options, a script that is not a readable regular file
// (a folder, a pipe, a device: never read), or a first parameter that is not a drawing: a
// parameter that contains "debug" is the debug switch, any other must end in ".kdf" and, when it
// exists, be a regular file. A missing .kdf file is left to the start-up to report. On success the
// font service of the system's faces is made and installed (tests point FONTCONFIG_FILE at their own).
bool BeginRun(const std::string& program, const std::vector<std::string>& args, TProgramRun& run, int& status);

// The --log echo: one log entry and a line end to standard output, flushed at once.
void EchoToStdout(const std::string& entry);

// The end of a script: each queued answer no dialog took and each problem met while answering
// goes to standard error, and makes the status ExitScriptProblem.
int ReportLeftovers(const TScriptDialogHost& dialogs, int status);

// Shuts the editor down (ShutDown). A log file that cannot be written is reported on standard
// error and makes a successful status ExitScriptProblem, so that no caller takes the run for a
// complete one.
int EndRun(const std::string& program, int status);

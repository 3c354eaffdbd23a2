// The start and the end of a program run, shared by the desktop program and quillmark-cli.
#include "shell/program_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "model/state/state.h"
#include "platform/text_files.h"
#include "shell/startup.h"

namespace {

bool EndsWithKdf(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".kdf";
}

// Why the first parameter cannot be the drawing to open; empty when it can (or is the debug switch).
std::string DrawingParameterProblem(const std::string& parameter) {
  if (parameter.empty() || parameter.find("debug") != std::string::npos) return "";
  if (!EndsWithKdf(parameter)) return PrintableText(parameter) + " is not a .kdf drawing";
  struct stat st {};
  if (::stat(parameter.c_str(), &st) != 0 && errno == ENOENT) return "";
  std::string error;
  const int fd = OpenRegularFile(parameter, &error);
  if (fd < 0) return "cannot open the drawing " + PrintableText(parameter) + ": " + error;
  ::close(fd);
  return "";
}

std::FILE* OpenScript(const std::string& path, std::string& error) {
  const int fd = OpenRegularFile(path, &error);
  std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "rb");
  if (fd >= 0 && !file) {
    error = "cannot read it";
    ::close(fd);
  }
  return file;
}

int BadUsage(const std::string& program, const std::string& reason, bool withUsage) {
  std::fprintf(stderr, "%s: %s\n%s", program.c_str(), reason.c_str(), withUsage ? UsageText(program).c_str() : "");
  return ExitBadUsage;
}

}  // namespace

bool BeginRun(const std::string& program, const std::vector<std::string>& args, TProgramRun& run, int& status) {
  std::string error;
  if (!ParseProgramOptions(args, run.Options, error)) {
    status = BadUsage(program, error, true);
    return false;
  }
  if (run.Options.Help) {
    std::fputs(UsageText(program).c_str(), stdout);
    status = 0;
    return false;
  }
  if (const std::string problem = DrawingParameterProblem(run.Options.Drawing); !problem.empty()) {
    status = BadUsage(program, problem, false);
    return false;
  }
  if (!run.Options.Script.empty() && !(run.Script = OpenScript(run.Options.Script, error))) {
    status = BadUsage(program, "cannot read the script " + PrintableText(run.Options.Script) + ": " + error, false);
    return false;
  }
  run.Fonts = NewFreeTypeFontService();
  MainVars.Ports.Fonts = run.Fonts.get();
  return true;
}

void EchoToStdout(const std::string& entry) {
  std::fwrite(entry.data(), 1, entry.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int ReportLeftovers(const TScriptDialogHost& dialogs, int status) {
  for (const std::string& leftover : ScriptLeftovers(dialogs)) {
    std::fprintf(stderr, "%s\n", PrintableText(leftover).c_str());
    status = ExitScriptProblem;
  }
  return status;
}

int EndRun(const std::string& program, int status) {
  if (ShutDown()) return status;
  std::fprintf(stderr, "%s: %s\n", program.c_str(), Glob.LogRing.LastLogLine.c_str());
  return status == 0 ? ExitScriptProblem : status;
}

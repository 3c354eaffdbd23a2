// The command-line options that quillmark and quillmark-cli share.
#include "shell/program_options.h"

std::string UsageText(const std::string& program) {
  return "usage: " + program +
         " [--home DIR] [--script FILE] [--log] [--export FILE [--post NAME]] [DRAWING.kdf]\n"
         "  --home DIR     program folder (default: $QUILLMARK_HOME, else $XDG_DATA_HOME/quillmark,\n"
         "                 else ~/.local/share/quillmark)\n"
         "  --script FILE  script to run (quillmark-cli reads standard input without it)\n"
         "  --log          echo every log entry to standard output\n"
         "  --export FILE  quillmark-cli: write the drawing's tool layers to FILE (.nc, .gcode, .tap\n"
         "                 G-code; .ncp Isel NCP) and end, without a script\n"
         "  --post NAME    the post (POST/NAME.post) of a G-code export\n";
}

bool ParseProgramOptions(const std::vector<std::string>& args, TProgramOptions& options, std::string& error) {
  TProgramOptions result;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = arg == "--home" || arg == "--script" || arg == "--export" || arg == "--post";
    if (takesValue) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = arg + " needs a value";
        return false;
      }
      std::string& value = arg == "--home"     ? result.Home
                           : arg == "--script" ? result.Script
                           : arg == "--export" ? result.Export
                                               : result.Post;
      value = args[++i];
    } else if (arg == "--log") {
      result.EchoLog = true;
    } else if (arg == "--help" || arg == "-h") {
      result.Help = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return false;
    } else if (!result.Drawing.empty()) {
      error = "more than one drawing: " + result.Drawing + " and " + arg;
      return false;
    } else {
      result.Drawing = arg;
    }
  }
  if (!result.Post.empty() && result.Export.empty()) {
    error = "--post needs --export";
    return false;
  }
  options = result;
  return true;
}

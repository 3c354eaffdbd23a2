// The command-line options that quillmark and quillmark-cli share.
#pragma once
#include <string>
#include <vector>

struct TProgramOptions {
  std::string Home;      // --home DIR: the program folder; empty = from the environment
  std::string Script;    // --script FILE: the script to run; empty = none (the headless runner: stdin)
  bool EchoLog = false;  // --log: every log entry to standard output as it is written
  bool Help = false;     // --help
  std::string Drawing;   // the first parameter that is not an option (a .kdf drawing, or "debug")
  std::string Export;    // --export FILE (quillmark-cli): write the drawing's NC program or DXF and end
  std::string Post;      // --post NAME: the post of a G-code export
};

// The usage text, program being the program's name.
std::string UsageText(const std::string& program);

// Reads the arguments after the program name. False with a reason for an unknown option, an option
// without its value, a second parameter, or --post without --export.
bool ParseProgramOptions(const std::vector<std::string>& args, TProgramOptions& options, std::string& error);

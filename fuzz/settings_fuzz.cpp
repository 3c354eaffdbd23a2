// Fuzz target: arbitrary bytes as a settings file, read into the settings; what is then written
// reads back to the very same section.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "commands/settings_file.h"
#include "model/state/state.h"
#include "platform/text_files.h"
#include "text/font_table.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool fonts = LoadInternalFont();
  Require(fonts);
  SetGlobDefaults(Glob);
  ReadSetupText(Cp1250ToUtf8(std::string_view(reinterpret_cast<const char*>(data), size)),
                TSettingsSource::ProgramFile, "fuzz");
  for (const bool pack : {false, true}) {
    const std::vector<std::string> first = SetupSectionLines(pack);
    SetGlobDefaults(Glob);
    ReadSetupText(Joined(first), TSettingsSource::ProgramFile, "again");
    Require(SetupSectionLines(pack) == first);
  }
  return 0;
}

// Fuzz target: arbitrary bytes as a file holding the tool sections and as a layer .geo file. What
// the readers take writes out; once written, reading and writing again is stable (the first write
// may still round a value, such as a depth just above -Eps written as -0.000001, a free row).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cam/tool_defaults.h"
#include "cam/tool_files.h"
#include "cam/tool_sections.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

std::string FileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Utf8ToCp1250(line) + "\r\n";
  return bytes;
}

std::string AllSections(const TToolArr& tools, const TSpolParObr& par) {
  return FileOf(MillsetLines(tools, par, true)) + FileOf(ToolTechLines(tools)) + FileOf(ToolPlungesLines(tools)) +
         FileOf(ToolOutsLines(tools));
}

void ReadAll(std::string_view file, TToolArr& tools, TSpolParObr& par) {
  ReadMillset(file, tools, par);
  ReadToolTech(file, tools);
  ReadToolPlunges(file, tools);
  ReadToolOuts(file, tools);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialised = [] {
    InitMaterial();
    InitToolType();
    InitTool();
    return true;
  }();
  (void)initialised;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  static TToolArr tools;
  tools = Glob.Tool;
  TSpolParObr par;
  ReadAll(input, tools, par);
  ReadToolGeo(input, tools[1]);

  ReadAll(AllSections(tools, par), tools, par);
  const std::string written = AllSections(tools, par);
  ReadAll(written, tools, par);
  Require(AllSections(tools, par) == written);
  return 0;
}

// Fuzz target: arbitrary bytes as a post file. A refused one names the file and line; one that reads
// well formats a small program of every kind of action, at the farthest coordinates, without fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cam/tool_defaults.h"
#include "exchange/nc_writer.h"
#include "exchange/post_file.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(Cp1250ToUtf8(line));
    start = end + 1;
  }
  return lines;
}

TNcProgram EveryAction() {
  TNcProgram p;
  p.FileName = "fuzz.nc";
  p.Texts = {"T1 (tool)"};
  for (int op = 0; op <= static_cast<int>(TNcOp::Comment); ++op) {
    TNcMove m{static_cast<TNcOp>(op)};
    m.Layer = 1;
    m.X = op * 1.25;
    m.Y = -op * 0.5;
    m.Z = op % 2 == 0 ? 1e9 : -1e9;
    m.I = 3;
    m.J = -4;
    m.F = 12.5;
    m.S = 10000;
    m.Text = 0;
    p.Moves.push_back(m);
  }
  return p;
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
  TPost post;
  std::string error;
  if (!ParsePostLines("fuzz.post", Lines(std::string_view(reinterpret_cast<const char*>(data), size)), post, error)) {
    Require(error.rfind("Err:Bad post file fuzz.post line ", 0) == 0);
    return 0;
  }
  static const TNcProgram program = EveryAction();
  std::string out;
  FormatNcProgram(program, post, Glob.Tool, false, out);
  Require(!out.empty());
  return 0;
}

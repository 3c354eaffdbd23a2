// Fuzz target: arbitrary bytes as a tool library file, a tool types file and each library tool
// import. Whatever the readers take writes out, and once written, reading and writing again is
// stable (the first write may still round a value).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cam/tool_defaults.h"
#include "cam/tool_library.h"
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

std::string LibraryAfterReading(std::string_view file) {
  std::vector<TMaterial> materials = Glob.Material;
  std::vector<TToolLib> lib = Glob.ToolLib;
  ReadToolLib(file, materials, lib);
  return FileOf(ToolLibLines(materials, lib));
}

std::string TypesAfterReading(std::string_view file) {
  std::vector<TToolType> mill = Glob.MillToolType, lathe;
  int millLast = Glob.MillTypesLast, latheLast = -1;
  ReadToolTypes(file, mill, lathe, millLast, latheLast);
  return FileOf(ToolTypeLines(mill, lathe));
}

std::string ToolAfterImport(std::string_view file, TToolExport kind) {
  TToolLib entry = Glob.ToolLib.front();
  ReadToolImport(file, kind, entry);
  return FileOf(ToolExportLines(TToolExport::Tool, entry, -1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialised = [] {
    InitMaterial();
    InitToolType();
    InitToolLib();
    return true;
  }();
  (void)initialised;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::string library = LibraryAfterReading(LibraryAfterReading(input));
  Require(LibraryAfterReading(library) == library);
  const std::string types = TypesAfterReading(TypesAfterReading(input));
  Require(TypesAfterReading(types) == types);
  for (TToolExport kind : {TToolExport::Geo, TToolExport::Tech, TToolExport::Plun, TToolExport::Outs,
                           TToolExport::Tool}) {
    const std::string tool = ToolAfterImport(ToolAfterImport(input, kind), TToolExport::Tool);
    Require(ToolAfterImport(tool, TToolExport::Tool) == tool);
  }
  return 0;
}

// Fuzz target: arbitrary bytes as a DXF file imported into a drawing that holds one point, which
// must stay as it was; everything made is a well-formed record.
#include <cstdint>
#include <string>

#include "exchange/dxf_reader.h"
#include "model/entities/point.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"
#include "record_checks.h"
#include "text/font_table.h"
#include "text/text_entity.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetGlobDefaults(Glob);
    Glob.LogRing.Entries.resize(1);  // the log is not what is tested
    InstallTextHooks();
    return InitPlineBuilder() && LoadInternalFont();
  }();
  Require(ready);
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  const Adr kept = EnPoint.Add(Osy{7, 7}, 3, MainVars.DataStart, MainVars.DataEnd);
  TImportReport report;
  Osy min, max;
  ImportDxfBytes(std::string(reinterpret_cast<const char*>(data), size), min, max, report);
  Require(MainVars.DataStart == kept && EnPoint.Position(kept).x == 7);
  CheckList(MainVars.DataStart);
  Require(MainVars.AdrPline == MainVars.AdrBasePline);  // the builder is free again
  return 0;
}

// Fuzz target: arbitrary bytes as an HPGL plot file read into a drawing that holds one point, which
// must stay as it was; everything made is a well-formed record and the builder is free again.
#include <cstdint>
#include <string>

#include "exchange/hpgl_reader.h"
#include "model/entities/point.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"
#include "record_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetGlobDefaults(Glob);
    Glob.LogRing.Entries.resize(1);  // the log is not what is tested
    return InitPlineBuilder();
  }();
  Require(ready);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  const Adr kept = EnPoint.Add(Osy{7, 7}, 3, MainVars.DataStart, MainVars.DataEnd);
  TImportReport report;
  Osy min, max;
  // Equal scales for arcs, and unequal ones when the first byte is odd.
  const THpglScale scale{40, size > 0 && (data[0] & 1) != 0 ? 80.0L : 40.0L};
  LoadHpglBytes(bytes, scale, min, max, report);
  Require(MainVars.DataStart == kept && EnPoint.Position(kept).x == 7);
  CheckList(MainVars.DataStart);
  Require(MainVars.AdrPline == MainVars.AdrBasePline);
  return 0;
}

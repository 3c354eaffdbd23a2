// Fuzz target: arbitrary bytes as a drill file (behind its header's "%" line, so that mutations
// reach the holes) read into a drawing that holds one point, which must stay as it was; everything
// made is a well-formed point record.
#include <cstdint>
#include <string>

#include "exchange/nc_import.h"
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
  ImportDrlBytes("%\n" + bytes, min, max, report);
  Require(MainVars.DataStart == kept && EnPoint.Position(kept).x == 7);
  CheckList(MainVars.DataStart);
  return 0;
}

// Fuzz target: arbitrary bytes as path data, and as an SVG file imported into a drawing that holds
// one point, which must stay as it was; everything made is a well-formed record.
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/svg_path.h"
#include "exchange/svg_reader.h"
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
  // The grammar alone, so that mutations of path data need not survive the XML around them.
  std::vector<TSvgSeg> segs;
  const TSvgPathRead read = ParseSvgPath(bytes, segs, 1000);
  Require(segs.size() <= 1000);
  Require(read != TSvgPathRead::TooLong || segs.size() == 1000);
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  const Adr kept = EnPoint.Add(Osy{7, 7}, 3, MainVars.DataStart, MainVars.DataEnd);
  TImportReport report;
  Osy min, max;
  const TSvgOutcome outcome = ImportSvgBytes(bytes, min, max, report);
  Require(MainVars.DataStart == kept && EnPoint.Position(kept).x == 7);
  Require(outcome == TSvgOutcome::Imported || RecNext(kept) == 0);  // a refusal adds nothing
  CheckList(MainVars.DataStart);
  Require(MainVars.AdrPline == MainVars.AdrBasePline);  // the builder is free again
  return 0;
}

// Fuzz target: arbitrary bytes as a drawing file, read into records and CAM operations, written and
// read again.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cam/op_list.h"
#include "cam/op_sections.h"
#include "document/kdf_reader.h"
#include "document/kdf_sections.h"
#include "document/kdf_writer.h"
#include "model/entities/entity_common.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "text/font_table.h"
#include "record_checks.h"

namespace {

// The files compared must not differ by the time of their saving.
struct TFixedClock : TClock {
  TLocalTime Now() const override { return TLocalTime{2024, 1, 1, 12, 0, 0, 0}; }
};

// The operation list read with the drawing is within its bounds and names live records only.
void CheckOperations() {
  const TOpList& list = MainVars.OpList;
  Require(list.CamCnt >= 0 && list.CamCnt <= MaxCamOps);
  for (int op = 0; op < list.CamCnt; ++op) {
    const TCamOp& rec = list.Cam[op];
    Require(rec.OpType >= 1 && rec.OpType <= OpTypeCount && rec.La1 >= 1 && rec.La1 <= ToolCount);
    Require(rec.La2 >= 0 && rec.La2 <= ToolCount && rec.MasterOp >= -1 && rec.MasterOp < op);
    for (const auto* refs : {&rec.Parents, &rec.Childs}) {
      for (const TOpRef& ref : *refs) Require(OpRefLive(ref));
    }
  }
  Require(Glob.OpLinks.empty());
}

// Reads file into a fresh drawing, with its CAM operations and their links, as OPEN does, and gives
// what it saves as.
std::string ReadAndSave(std::string_view file) {
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  Glob.OpLinks.clear();
  TKdfReadFlags flags;
  flags.Ops = true;
  ReadKdfSections(file, flags);
  Osy max{-1000000, -1000000}, min{1000000, 1000000};
  ReadKdfObjects(file, MainVars.DataStart, MainVars.DataEnd, max, min, true);
  AdoptOpLinks();
  CheckList(MainVars.DataStart);
  CheckOperations();
  // The builder is free again.
  Require(MainVars.AdrPline == MainVars.AdrBasePline);
  return DrawingFileText(true, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFixedClock clock;
  static const bool ready = [] {
    MainVars.Ports.Clock = &clock;
    SetGlobDefaults(Glob);
    Glob.LogRing.Entries.resize(1);  // the log is not what is tested
    RegisterKdfSection(TKdfSection::CamOpList, WriteCamOpListSection, ReadCamOpListSection);
    // Texts are laid out in the built-in font (faces are not installed here: they are replaced).
    return InitPlineBuilder() && LoadInternalFont();
  }();
  Require(ready);
  const std::string first = ReadAndSave(std::string_view(reinterpret_cast<const char*>(data), size));
  // What the writer writes, the reader reads back to the same file (once numbers and points have
  // been through one reading).
  const std::string second = ReadAndSave(first);
  Require(ReadAndSave(second) == second);
  return 0;
}

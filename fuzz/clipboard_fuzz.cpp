// Fuzz target: arbitrary bytes as the clipboard's text, read as CLIPPASTE reads it. A text the
// reader takes is copied back to the clipboard's text and read again: both readings must save as
// the same drawing. A text it refuses leaves nothing behind.
#include <cstdint>
#include <string>
#include <string_view>

#include "document/kdf_reader.h"
#include "document/kdf_writer.h"
#include "model/editor/selection.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"
#include "record_checks.h"
#include "text/font_table.h"

namespace {

struct TFixedClock : TClock {
  TLocalTime Now() const override { return TLocalTime{2024, 1, 1, 12, 0, 0, 0}; }
};

// Reads text as the drawing; false, with the drawing empty, when the reader refuses it.
bool ReadAsDrawing(std::string_view text, Osy& base) {
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  const Extended inputFiltr = Glob.InputFiltr;
  const TClipboardRead read = ReadClipboardObjects(text, MainVars.DataStart, MainVars.DataEnd);
  Require(Glob.InputFiltr == inputFiltr);
  Require(MainVars.AdrPline == MainVars.AdrBasePline);  // the builder is free again
  base = read.Base;
  if (!read.Objects) Require(MainVars.DataStart == 0);
  if (!read.Objects || read.RefusedLine != 0) {
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    return false;
  }
  CheckList(MainVars.DataStart);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFixedClock clock;
  static const bool ready = [] {
    MainVars.Ports.Clock = &clock;
    SetGlobDefaults(Glob);
    Glob.LogRing.Entries.resize(1);  // the log is not what is tested
    // Texts are laid out in the built-in font (faces are not installed here: they are replaced).
    return InitPlineBuilder() && LoadInternalFont();
  }();
  Require(ready);
  Osy base;
  if (!ReadAsDrawing(std::string_view(reinterpret_cast<const char*>(data), size), base)) return 0;
  const std::string first = DrawingFileText(true, false);
  SelectAll(MainVars.DataStart, MainVars.DataEnd);
  const std::string copied = ClipboardRecordsText(base);
  Osy again;
  Require(ReadAsDrawing(copied, again));
  Require(DrawingFileText(true, false) == first);
  return 0;
}

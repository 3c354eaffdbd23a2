// Reading ASCII DXF drawings: points, lines, arcs, circles, polylines with bulges, texts, blocks and
// their insertions, onto the drawing's layers.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "exchange/import_report.h"
#include "model/geom/geometry.h"
#include "model/records/arena.h"

// A text style of the file's STYLE table.
struct StylPisma {
  std::string Jm;      // style name, upper-cased, Windows-1250
  std::string JmFile;  // font name without folder and extension, upper-cased
  Extended Vyska = 0;  // fixed height, 0 when the text gives it
  Extended Sirka = 1;  // width factor
  Extended Rotace = 0;
  Extended Zkoseni = 0;  // oblique angle, degrees
  bool MirrorX = false, MirrorY = false, Vertical = false;
};
constexpr int DxfStyleCount = 256;
constexpr int DxfBlockCount = 256;
// An INSERT that would make more records than this is refused: a few nested blocks can multiply
// beyond any memory.
constexpr int64_t DxfInsertRecordLimit = 10000000;

// What ImportDxf made and how it ended.
enum class TDxfOutcome { Imported, NotFound, Unreadable, Binary, Cancelled };

// Reads the DXF file and appends what it makes to the end of the drawing list (MainVars.DataStart..
// DataEnd) all at once; min..max is the envelope of what was made ((1e6, 1e6)..(-1e6, -1e6) when
// nothing). A cancelled run (the progress port's answer) or a refused file leaves the drawing as it
// was. Every outcome is logged; the file's problems go to the report as well. The missing-font and
// refusal messages go through the dialog host.
TDxfOutcome ImportDxf(const std::string& fileName, Osy& min, Osy& max, TImportReport& report);

// The drawing layer of a DXF layer name (UTF-8): a layer of that name in any case, else the
// trailing number 1..64 (T07 -> 7), else 68.
int DxfLayer(const std::string& name);

// The decimal number of a DXF value (already trimmed; a first "," counts as "."), with exponents;
// false when it does not parse, is not finite or lies beyond +-MaxCoordinate.
bool DxfNumber(std::string_view text, Extended& value);

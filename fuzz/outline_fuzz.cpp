// Fuzz target: arbitrary bytes as a glyph outline (moves, lines, conic and cubic pieces with any
// numbers, hostile ones included) turned into closed polylines.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "text/outline_text.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Each piece: one byte for the kind, then its points as doubles; the last 8 bytes, if any are
// left, are the advance.
TGlyphOutline GlyphOf(const uint8_t* data, size_t size) {
  TGlyphOutline glyph;
  size_t at = 0;
  while (at < size) {
    TOutlinePiece piece;
    piece.Op = TOutlineOp(data[at++] % 4);
    for (TOutlinePt& p : piece.P) {
      if (at + 2 * sizeof(double) > size) break;
      std::memcpy(&p.x, data + at, sizeof(double));
      std::memcpy(&p.y, data + at + sizeof(double), sizeof(double));
      at += 2 * sizeof(double);
    }
    glyph.Pieces.push_back(piece);
  }
  return glyph;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    ArenaReset();
    SetGlobDefaults(Glob);
    return InitPlineBuilder();
  }();
  Require(ready);
  const TGlyphOutline glyph = GlyphOf(data, size);
  Adr start = 0, end = 0;
  const bool made = GlyphToPlines(glyph, Osy{}, 1, start, end);
  Require(made || start == 0);
  // Every contour kept is a closed polyline with finite coordinates.
  for (Adr rec = start; rec != 0; rec = RecNext(rec)) {
    Require(RecKind(rec) == KindPline);
    Osy min, max;
    EntityEnvelope(rec, min, max);
    Require(std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(max.x) && std::isfinite(max.y));
    const Osy s = EnPline.StartPt(rec), e = EnPline.EndPt(rec);
    Require(std::fabs(s.x - e.x) <= Eps && std::fabs(s.y - e.y) <= Eps);
  }
  FreeList(start, end);
  return 0;
}

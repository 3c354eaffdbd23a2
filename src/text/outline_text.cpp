// Glyph outlines of system faces as closed polylines of straight and arc segments.
#include "text/outline_text.h"

#include <cmath>

#include "model/bezier.h"
#include "model/entity_common.h"
#include "model/entity_store.h"
#include "model/records.h"
#include "platform/text_files.h"

namespace {

int PointCount(TOutlineOp op) { return op == TOutlineOp::Cubic ? 3 : op == TOutlineOp::Conic ? 2 : 1; }

bool Sane(const TGlyphOutline& glyph) {
  for (const TOutlinePiece& piece : glyph.Pieces) {
    for (int i = 0; i < PointCount(piece.Op); ++i) {
      const TOutlinePt& p = piece.P[i];
      if (!(std::fabs(p.x) <= MaxOutlineCoordinate && std::fabs(p.y) <= MaxOutlineCoordinate)) return false;
    }
  }
  return std::isfinite(glyph.Advance) && std::fabs(glyph.Advance) <= MaxOutlineCoordinate;
}

// One contour at a time through the polyline builder.
class TContourBuilder {
 public:
  TContourBuilder(const Osy& pen, uint8_t layer, Adr& startAdr, Adr& endAdr)
      : Pen(pen), Layer(layer), StartAdr(startAdr), EndAdr(endAdr) {}

  bool Piece(const TOutlinePiece& piece) {
    if (piece.Op == TOutlineOp::Move) {
      if (!Close()) return false;
      Start = Current = At(piece.P[0]);
      PlineBegin(Start);
      Open = true;
      return true;
    }
    if (!Open) return true;  // nothing to continue from
    switch (piece.Op) {
      case TOutlineOp::Line:
        Current = At(piece.P[0]);
        PlineSeg(Current, 0, Eps);
        break;
      case TOutlineOp::Conic: {
        const Osy b = At(piece.P[0]), c = At(piece.P[1]);
        Curve(Osy{Current.x + 2 * (b.x - Current.x) / 3, Current.y + 2 * (b.y - Current.y) / 3},
              Osy{c.x + 2 * (b.x - c.x) / 3, c.y + 2 * (b.y - c.y) / 3}, c);
        break;
      }
      default:
        Curve(At(piece.P[0]), At(piece.P[1]), At(piece.P[2]));
        break;
    }
    return true;
  }

  // Ends the open contour with the straight segment back to its start; one without a segment is
  // dropped. False when the arena is full.
  bool Close() {
    if (!Open) return true;
    Open = false;
    PlineSeg(Start, 0, Eps);
    const Adr rec = PlineEnd(Layer, StartAdr, EndAdr);
    if (rec == 0) return false;
    if (RecKind(rec) != KindPline) DeleteFrom(rec, StartAdr, EndAdr);
    return true;
  }

 private:
  Osy At(const TOutlinePt& p) const { return Osy{Pen.x + Extended(p.x), Pen.y + Extended(p.y)}; }
  void Curve(const Osy& c1, const Osy& c2, const Osy& end) {
    Osy min = Current, max = Current;
    BezierToArcs(Current, c1, c2, end, OutlineFlatness, OutlineTolerance, min, max);
    Current = end;
  }

  Osy Pen;
  uint8_t Layer;
  Adr& StartAdr;
  Adr& EndAdr;
  bool Open = false;
  Osy Start, Current;
};

}  // namespace

bool GlyphToPlines(const TGlyphOutline& glyph, const Osy& pen, uint8_t layer, Adr& startAdr, Adr& endAdr) {
  if (!Sane(glyph) || !std::isfinite(pen.x) || !std::isfinite(pen.y)) return false;
  Adr madeStart = 0, madeEnd = 0;
  TContourBuilder builder(pen, layer, madeStart, madeEnd);
  bool ok = true;
  for (const TOutlinePiece& piece : glyph.Pieces) {
    if (!(ok = builder.Piece(piece))) break;
  }
  ok = ok && builder.Close();
  if (!ok) {
    FreeList(madeStart, madeEnd);
    return false;
  }
  AppendList(startAdr, endAdr, madeStart, madeEnd);
  return true;
}

bool TextToPlines(TFontService& fonts, TFaceId face, const std::string& text, Extended extra, uint8_t layer,
                  Adr& startAdr, Adr& endAdr) {
  Adr madeStart = 0, madeEnd = 0;
  Osy pen;
  char32_t previous = 0;
  TGlyphOutline glyph;
  for (const char byte : text) {
    const char32_t ch = Cp1250Char(static_cast<unsigned char>(byte));
    if (!fonts.Glyph(face, ch, glyph)) continue;
    pen.x += extra;
    if (previous != 0) pen.x += Extended(fonts.Kerning(face, previous, ch));
    if (!GlyphToPlines(glyph, pen, layer, madeStart, madeEnd)) {
      FreeList(madeStart, madeEnd);
      return false;
    }
    pen.x += Extended(glyph.Advance);
    previous = ch;
  }
  AppendList(startAdr, endAdr, madeStart, madeEnd);
  return true;
}

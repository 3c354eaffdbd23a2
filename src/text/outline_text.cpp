// Glyph outlines of system faces as closed polylines of straight and arc segments.
#include "text/outline_text.h"

#include <cmath>
#include <cstring>

#include "model/entities/entity_common.h"
#include "model/pline_ops/bezier.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

// How many points of TOutlinePiece::P a piece uses: a cubic uses two control points and its end, a
// conic one control point and its end, and a move or line one point.
int PointCount(TOutlineOp op) { return op == TOutlineOp::Cubic ? 3 : op == TOutlineOp::Conic ? 2 : 1; }

// Only the points a piece uses are checked. The negated comparison also rejects NaN, which fails
// every comparison.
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
  // The contours are linked into the list whose ends the caller passes by reference.
  TContourBuilder(const Osy& pen, uint8_t layer, Adr& startAdr, Adr& endAdr)
      : Pen(pen), Layer(layer), StartAdr(startAdr), EndAdr(endAdr) {}

  // A Move first closes the contour before it, then begins a new one at its point. Pieces before
  // the first Move are ignored.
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
        // The quadratic piece is raised to a cubic: each control point lies two thirds of the way
        // from an end toward the conic control. From (0,0) with control (3,0) and end (3,3), this
        // gives c1=(2,0) and c2=(3,1).
        Curve(Osy{Current.x + 2 * (b.x - Current.x) / 3, Current.y + 2 * (b.y - Current.y) / 3},
              Osy{c.x + 2 * (b.x - c.x) / 3, c.y + 2 * (b.y - c.y) / 3}, c);
        break;
      }
      default:
        // Any other op is a cubic, with P[0] and P[1] as the control points and P[2] as the end.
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
    // Only polyline records are kept; a record of any other kind that PlineEnd returns is deleted
    // from the list again.
    if (RecKind(rec) != KindPline) DeleteFrom(rec, StartAdr, EndAdr);
    return true;
  }

 private:
  // Outline units become drawing coordinates offset by the pen, with no scaling.
  Osy At(const TOutlinePt& p) const { return Osy{Pen.x + Extended(p.x), Pen.y + Extended(p.y)}; }
  void Curve(const Osy& c1, const Osy& c2, const Osy& end) {
    Osy min = Current, max = Current;
    BezierToArcs(Current, c1, c2, end, OutlineFlatness, OutlineTolerance, min, max);
    // Current moves to the curve's end so that the next piece continues from there.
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

// Everything is built in a private list that is appended to the caller's list only when every
// contour succeeded. On a non-finite pen, an insane glyph or a full arena the private list is
// freed and the caller's list is left as it was.
bool GlyphToPlines(const TGlyphOutline& glyph, const Osy& pen, uint8_t layer, Adr& startAdr, Adr& endAdr) {
  if (!Sane(glyph) || !std::isfinite(pen.x) || !std::isfinite(pen.y)) return false;
  Adr madeStart = 0, madeEnd = 0;
  TContourBuilder builder(pen, layer, madeStart, madeEnd);
  bool ok = true;
  for (const TOutlinePiece& piece : glyph.Pieces) {
    if (!(ok = builder.Piece(piece))) break;
  }
  // The last contour has no Move after it to close it, so it is closed here.
  ok = ok && builder.Close();
  if (!ok) {
    FreeList(madeStart, madeEnd);
    return false;
  }
  AppendList(startAdr, endAdr, madeStart, madeEnd);
  return true;
}

namespace {

// The glyph of ch converted once and kept for the face; false when it cannot be converted.
const TConvertedGlyph* Converted(TFontService& fonts, TFaceId face, char32_t ch) {
  TGlyphCache& cache = MainVars.GlyphCache;
  // A different font service invalidates every kept glyph, because face ids belong to their
  // service.
  if (cache.Service != &fonts) {
    cache.Glyphs.clear();
    cache.Service = &fonts;
  }
  // The face fills the high 32 bits and the character the low ones; face 2 with 'A' gives
  // 0x0000000200000041.
  const uint64_t key = uint64_t(uint32_t(face)) << 32 | ch;
  if (auto found = cache.Glyphs.find(key); found != cache.Glyphs.end()) return &found->second;
  TConvertedGlyph converted;
  TGlyphOutline glyph;
  // A character the service has no glyph for is kept as not Present, so later lookups skip it
  // without asking again; a conversion failure is not kept.
  if (fonts.Glyph(face, ch, glyph)) {
    Adr start = 0, end = 0;
    // The glyph is converted at the origin on layer 1, so that PlaceContour can later move the
    // kept bytes to any pen.
    if (!GlyphToPlines(glyph, Osy{}, 1, start, end)) return nullptr;
    converted.Present = true;
    converted.Advance = Extended(glyph.Advance);
    for (Adr rec = start; rec != 0; rec = RecNext(rec)) {
      // Each record's raw bytes are copied, and the temporary records are then freed.
      converted.Contours.emplace_back(AdrPtr(rec), AdrPtr(rec) + RecSize(rec));
    }
    FreeList(start, end);
  }
  return &cache.Glyphs.emplace(key, std::move(converted)).first->second;
}

// A kept contour as a new polyline record moved by pen; 0 when the arena is full.
Adr PlaceContour(const std::vector<uint8_t>& bytes, const Osy& pen, uint8_t layer) {
  const Adr rec = NewRecord(int32_t(bytes.size()), KindPline, layer);
  if (rec == 0) return 0;
  // Only the bytes after the header are copied; NewRecord has already written the new record's own
  // header with its size, kind and layer.
  ArenaWrite(rec + OffExtra, bytes.data() + OffExtra, bytes.size() - OffExtra);
  auto move = [&](Adr at) {
    const Osy p = GetOsy(at);
    PutOsy(at, Osy{p.x + pen.x, p.y + pen.y});
  };
  move(rec + OffPlineStart);
  // The contour's start point and the end point of every whole segment that fits in the record are
  // shifted by the pen.
  for (Adr seg = rec + OffPlineFirstSeg; seg + PlineSegSize <= rec + RecSize(rec); seg += PlineSegSize) {
    move(seg + ExtSize);
  }
  return rec;
}

}  // namespace

// Each byte is read as a Windows-1250 character. A glyph that is not Present is skipped without
// advancing the pen and does not become the kerning partner.
bool TextToPlines(TFontService& fonts, TFaceId face, const std::string& text, Extended extra, uint8_t layer,
                  Adr& startAdr, Adr& endAdr) {
  Adr madeStart = 0, madeEnd = 0;
  Osy pen;
  char32_t previous = 0;
  for (const char byte : text) {
    const char32_t ch = Cp1250Char(static_cast<unsigned char>(byte));
    const TConvertedGlyph* glyph = Converted(fonts, face, ch);
    bool ok = glyph != nullptr;
    if (ok && !glyph->Present) continue;
    if (ok) {
      // With extra=0.5 and an advance of 10, the first glyph lands at x=0.5 and the second at 11
      // plus the kerning of the pair.
      pen.x += extra;
      if (previous != 0) pen.x += Extended(fonts.Kerning(face, previous, ch));
      // Too much spacing or kerning can overflow pen.x; a non-finite pen fails the whole text.
      ok = std::isfinite(pen.x);
    }
    for (size_t i = 0; ok && i < glyph->Contours.size(); ++i) {
      const Adr rec = PlaceContour(glyph->Contours[i], pen, layer);
      ok = rec != 0;
      if (ok) LinkRec(rec, madeStart, madeEnd);
    }
    // A null glyph or a full arena frees every contour made for this text, and the caller's list
    // stays untouched.
    if (!ok) {
      FreeList(madeStart, madeEnd);
      return false;
    }
    pen.x += glyph->Advance;
    previous = ch;
  }
  AppendList(startAdr, endAdr, madeStart, madeEnd);
  return true;
}

// The font service: the installed outline faces and their glyphs, for texts in system faces.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One piece of a glyph's contour in units of 1000 per em, y up, unhinted. A contour starts with a
// Move and every piece continues from where the previous one ended. Move and Line: P[0] is the end;
// Conic: P[0] the off-curve control, P[1] the end (the implied on-curve midpoints of a quadratic
// B-spline already resolved); Cubic: P[0] and P[1] the controls, P[2] the end (CFF faces).
enum class TOutlineOp : uint8_t { Move, Line, Conic, Cubic };
struct TOutlinePt {
  double x = 0, y = 0;
};
struct TOutlinePiece {
  TOutlineOp Op = TOutlineOp::Move;
  TOutlinePt P[3];
};

// A glyph: its contours as pieces (none for a blank such as the space) and its advance width.
struct TGlyphOutline {
  std::vector<TOutlinePiece> Pieces;
  double Advance = 0;
};

// A face chosen for a family and style, valid until the next Reload; NoFace when the family is
// not installed.
using TFaceId = int;
constexpr TFaceId NoFace = -1;

// Families, faces and glyphs. The default answers as a system without outline faces, so that tests
// and the headless runner need no font installation unless they ask for one.
class TFontService {
 public:
  virtual ~TFontService() = default;
  // The families (UTF-8) of the installed scalable faces whose "A" has an outline, sorted, each
  // once. Listed at the first call and kept until Reload.
  virtual const std::vector<std::string>& Families();
  // Forgets the listing, the open faces and their glyphs: the next call lists the faces again.
  virtual void Reload() {}
  // The face of the family whose name equals family ignoring case (never a substitute) that best
  // fits bold and italic; a style the family lacks is made from its regular face (emboldened or
  // slanted outlines). NoFace when no face has that family.
  virtual TFaceId Face(const std::string& /*family*/, bool /*bold*/, bool /*italic*/) { return NoFace; }
  // The glyph of the Unicode character ch; false when the face has none for it (its "missing
  // glyph" box is never given) or the face cannot be read.
  virtual bool Glyph(TFaceId /*face*/, char32_t /*ch*/, TGlyphOutline& /*glyph*/) { return false; }
  // The face's kerning of the pair left, right (1000 units per em, usually negative); 0 without.
  virtual double Kerning(TFaceId /*face*/, char32_t /*left*/, char32_t /*right*/) { return 0; }

 private:
  std::vector<std::string> NoFamilies;
};

// The service on FreeType and fontconfig. configFile names a fontconfig configuration of the
// caller's own (tests use one that sees a fixed font folder only); empty, the system's.
std::unique_ptr<TFontService> NewFreeTypeFontService(const std::string& configFile = "");

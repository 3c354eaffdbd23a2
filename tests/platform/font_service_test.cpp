// The font service on the tests' fixed font folder (DejaVu Sans regular and bold, DejaVu Serif).
#include "platform/font_service.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct TBox {
  double MinX = 1e9, MinY = 1e9, MaxX = -1e9, MaxY = -1e9;
};

// The box of every point the pieces name, controls included.
TBox BoxOf(const TGlyphOutline& glyph) {
  TBox box;
  for (const TOutlinePiece& piece : glyph.Pieces) {
    const int points = piece.Op == TOutlineOp::Cubic ? 3 : piece.Op == TOutlineOp::Conic ? 2 : 1;
    for (int i = 0; i < points; ++i) {
      box.MinX = std::min(box.MinX, piece.P[i].x);
      box.MaxX = std::max(box.MaxX, piece.P[i].x);
      box.MinY = std::min(box.MinY, piece.P[i].y);
      box.MaxY = std::max(box.MaxY, piece.P[i].y);
    }
  }
  return box;
}

TOutlinePt EndOf(const TOutlinePiece& piece) {
  return piece.P[piece.Op == TOutlineOp::Cubic ? 2 : piece.Op == TOutlineOp::Conic ? 1 : 0];
}

class FontServiceTest : public ::testing::Test {
 protected:
  std::unique_ptr<TFontService> Fonts = NewFreeTypeFontService(QM_TEST_FONTS_CONF);

  TGlyphOutline GlyphOf(const std::string& family, bool bold, bool italic, char32_t ch) {
    const TFaceId face = Fonts->Face(family, bold, italic);
    EXPECT_NE(face, NoFace) << family;
    TGlyphOutline glyph;
    EXPECT_TRUE(Fonts->Glyph(face, ch, glyph)) << family << " " << uint32_t(ch);
    return glyph;
  }
};

TEST_F(FontServiceTest, ListsEachInstalledFamilyOnceSortedAndAgainAfterReload) {
  const std::vector<std::string> expected{"DejaVu Sans", "DejaVu Serif"};
  EXPECT_EQ(Fonts->Families(), expected);
  Fonts->Reload();
  EXPECT_EQ(Fonts->Families(), expected);
}

TEST_F(FontServiceTest, FindsAFamilyIgnoringCaseButNeverASubstitute) {
  EXPECT_NE(Fonts->Face("dejavu sans", false, false), NoFace);
  EXPECT_EQ(Fonts->Face("DejaVu", false, false), NoFace);
  EXPECT_EQ(Fonts->Face("Arial", false, false), NoFace);
  EXPECT_EQ(Fonts->Face("", false, false), NoFace);
  // The same style of a family is one face.
  EXPECT_EQ(Fonts->Face("DejaVu Sans", true, false), Fonts->Face("DEJAVU SANS", true, false));
}

// DejaVu Sans has 2048 units per em: its "E" stands on the baseline, 1493 units high, and its
// "A" advances 1401 units.
TEST_F(FontServiceTest, GivesUnhintedOutlinesAtAThousandUnitsPerEm) {
  const TGlyphOutline e = GlyphOf("DejaVu Sans", false, false, U'E');
  const TBox box = BoxOf(e);
  EXPECT_NEAR(box.MinY, 0, 0.02);
  EXPECT_NEAR(box.MaxY, 1493 * 1000.0 / 2048, 0.02);
  EXPECT_NEAR(GlyphOf("DejaVu Sans", false, false, U'A').Advance, 1401 * 1000.0 / 2048, 0.02);
  // Every contour starts with a move and comes back to where it started.
  ASSERT_FALSE(e.Pieces.empty());
  EXPECT_EQ(e.Pieces.front().Op, TOutlineOp::Move);
  for (size_t i = 0; i < e.Pieces.size(); ++i) {
    const bool last = i + 1 == e.Pieces.size() || e.Pieces[i + 1].Op == TOutlineOp::Move;
    if (!last) continue;
    size_t start = i;
    while (e.Pieces[start].Op != TOutlineOp::Move) --start;
    EXPECT_DOUBLE_EQ(EndOf(e.Pieces[i]).x, e.Pieces[start].P[0].x);
    EXPECT_DOUBLE_EQ(EndOf(e.Pieces[i]).y, e.Pieces[start].P[0].y);
  }
  // Round letters come as quadratic pieces.
  const TGlyphOutline o = GlyphOf("DejaVu Sans", false, false, U'O');
  EXPECT_TRUE(std::any_of(o.Pieces.begin(), o.Pieces.end(),
                          [](const TOutlinePiece& p) { return p.Op == TOutlineOp::Conic; }));
}

TEST_F(FontServiceTest, ABlankHasAnAdvanceAndNoOutlineAndAMissingCharacterNoGlyph) {
  const TGlyphOutline space = GlyphOf("DejaVu Sans", false, false, U' ');
  EXPECT_TRUE(space.Pieces.empty());
  EXPECT_GT(space.Advance, 0);
  TGlyphOutline glyph;
  const TFaceId face = Fonts->Face("DejaVu Sans", false, false);
  EXPECT_FALSE(Fonts->Glyph(face, U'\uE000', glyph));  // private use: the face has nothing there
  EXPECT_FALSE(Fonts->Glyph(face, char32_t(0x10FFFF), glyph));
  EXPECT_FALSE(Fonts->Glyph(NoFace, U'A', glyph));
  EXPECT_FALSE(Fonts->Glyph(face + 100, U'A', glyph));
}

TEST_F(FontServiceTest, UsesTheBoldFaceAndMakesStylesAFamilyLacks) {
  const TGlyphOutline regular = GlyphOf("DejaVu Sans", false, false, U'I');
  const TGlyphOutline bold = GlyphOf("DejaVu Sans", true, false, U'I');
  EXPECT_GT(BoxOf(bold).MaxX - BoxOf(bold).MinX, BoxOf(regular).MaxX - BoxOf(regular).MinX);
  // DejaVu Serif has neither a bold nor an italic face here: the outline is emboldened or slanted.
  const TGlyphOutline serif = GlyphOf("DejaVu Serif", false, false, U'l');
  const TGlyphOutline serifBold = GlyphOf("DejaVu Serif", true, false, U'l');
  const TGlyphOutline serifItalic = GlyphOf("DejaVu Serif", false, true, U'l');
  EXPECT_GT(serifBold.Advance, serif.Advance);
  EXPECT_GT(BoxOf(serifBold).MaxX - BoxOf(serifBold).MinX, BoxOf(serif).MaxX - BoxOf(serif).MinX);
  EXPECT_GT(BoxOf(serifItalic).MaxX, BoxOf(serif).MaxX + 50);  // the stem's top leans right
  EXPECT_NEAR(BoxOf(serifItalic).MinY, BoxOf(serif).MinY, 0.02);
}

TEST_F(FontServiceTest, KernsPairsTheFaceKerns) {
  const TFaceId face = Fonts->Face("DejaVu Sans", false, false);
  EXPECT_LT(Fonts->Kerning(face, U'A', U'V'), 0);
  EXPECT_EQ(Fonts->Kerning(face, U'H', U'H'), 0);
  EXPECT_EQ(Fonts->Kerning(face, U'A', U'\uE000'), 0);
  EXPECT_EQ(Fonts->Kerning(NoFace, U'A', U'V'), 0);
}

TEST(FontServiceDefault, KnowsNoFaces) {
  TFontService none;
  EXPECT_TRUE(none.Families().empty());
  EXPECT_EQ(none.Face("DejaVu Sans", false, false), NoFace);
}

TEST(FontServiceConfig, AConfigurationThatCannotBeReadListsNothing) {
  auto fonts = NewFreeTypeFontService("/nonexistent/fonts.conf");
  EXPECT_TRUE(fonts->Families().empty());
  EXPECT_EQ(fonts->Face("DejaVu Sans", false, false), NoFace);
}

}  // namespace

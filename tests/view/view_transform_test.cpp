// The view transform: the area's size, drawing coordinates to pixels and back, and their rounding.
#include <cmath>
#include <limits>

#include "view/overlay.h"
#include "view_fixture.h"

namespace {

class TransformTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // With the fixture's 800 x 600 area and 4 pixels per millimetre, a column is (x - 10) * 4 and
    // a row is 600 - (y - 20) * 4.
    SetView(Osy{10, 20}, 4);  // 800 x 600 pixels show (10, 20) .. (210, 170)
  }
};

TEST_F(TransformTest, RecalcOknoTakesTheAreaSizeWithItsCornerAsOrigin) {
  Ui.Width = 640;
  Ui.Height = 0;  // minimised
  RecalcOkno();
  EXPECT_EQ(Glob.Okno.x, 640);
  EXPECT_EQ(Glob.Okno.y, 0);
  EXPECT_EQ(Glob.OknoStart.x, 0);
  EXPECT_EQ(Glob.OknoStart.y, 0);
  // A zero height leaves the view unusable even though ZoomMin and BoduNaMm are unchanged.
  EXPECT_FALSE(ViewUsable());
  EXPECT_EQ(Glob.ZoomMin.x, 10) << "the view itself stays";
  EXPECT_EQ(Glob.BoduNaMm, 4);
}

// The bottom edge of the area (row OknoStart.y + Okno.y) is ZoomMin.y; the top row is
// ZoomMin.y + Okno.y / BoduNaMm.
TEST_F(TransformTest, RowsRunDownFromTheTopOfTheWindow) {
  EXPECT_EQ(PixelToWorld(TPixelPt{0, 600}).y, 20);
  EXPECT_EQ(PixelToWorld(TPixelPt{0, 0}).y, 20 + 600 / 4.0L);
  EXPECT_EQ(PixelToWorld(TPixelPt{0, 0}).x, 10);
  TPixelPt pixel;
  ASSERT_TRUE(WorldToPixel(Osy{60, 70}, pixel));
  // Column (60 - 10) * 4 = 200; row 600 - (70 - 20) * 4 = 400.
  EXPECT_EQ(pixel, (TPixelPt{200, 400}));
  // (-5, 1234) lies outside the area, yet it still converts both ways exactly.
  for (const TPixelPt p : {TPixelPt{0, 0}, TPixelPt{799, 599}, TPixelPt{-5, 1234}}) {
    ASSERT_TRUE(WorldToPixel(PixelToWorld(p), pixel));
    EXPECT_EQ(pixel, p) << "round trip of (" << p.X << ", " << p.Y << ")";
  }
}

TEST_F(TransformTest, RoundsToTheNearestPixelTiesToEven) {
  struct TCase {
    Extended X;
    int Column;
  } cases[] = {{10.1L, 0}, {10.125L, 0}, {10.126L, 1}, {10.375L, 2}, {10.625L, 2}, {9.875L, 0}, {9.625L, -2}};
  for (const TCase& c : cases) {
    int column = 99;
    ASSERT_TRUE(PixelColumn(c.X, column));
    EXPECT_EQ(column, c.Column) << "x = " << static_cast<double>(c.X);
  }
}

// Geometry far beyond the area or not finite never becomes a pixel coordinate.
TEST_F(TransformTest, RefusesPointsThatCannotBePixels) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  const Extended inf = std::numeric_limits<Extended>::infinity();
  // The output is preset so the loop can confirm that a refused conversion leaves it untouched.
  TPixelPt pixel{7, 7};
  for (const Osy& p : {Osy{nan, 0}, Osy{0, inf}, Osy{1e300L, 0}, Osy{0, -1e7L}}) {
    EXPECT_FALSE(WorldToPixel(p, pixel));
    EXPECT_EQ(pixel, (TPixelPt{7, 7}));
  }
  EXPECT_EQ(PixelLength(inf), MaxPixelCoord);
  // 2.9 mm at 4 pixels per mm is 11.6 pixels, which yields 11, not the nearest 12.
  EXPECT_EQ(PixelLength(2.9L), 11);
}

TEST_F(TransformTest, PointerUpdateReadsThePointerAndShowsItsCoordinates) {
  Glob.DecNum = "0.00";
  MainVars.NewPosPix = TPixelPt{200, 400};
  MainVars.Mouse.NextMove = mmLine;
  MainVars.Mouse.NextDown = mdCoord;
  // The pixel (200, 400) maps back to (60, 70), and the pending NextMove and NextDown become the
  // current Move and Down.
  PointerUpdate();
  EXPECT_EQ(MainVars.PosMouse.x, 60);
  EXPECT_EQ(MainVars.PosMouse.y, 70);
  EXPECT_EQ(MainVars.LabelCoord, "60.00  70.00");
  EXPECT_EQ(MainVars.Mouse.Move, mmLine);
  EXPECT_EQ(MainVars.Mouse.Down, mdCoord);
  EXPECT_EQ(Ui.StatusRefreshes, 1);

  // The area's bottom-left pixel is ZoomMin, (10, 20).
  PointerMoved(TPixelPt{0, 600});
  EXPECT_EQ(MainVars.LabelCoord, "10.00  20.00");
  EXPECT_EQ(Ui.PointerRedraws, 1);
}

}  // namespace

// Zoom and pan: the worked examples of the view operations, the history, and the refusals.
#include "view/zoom.h"

#include <cmath>
#include <functional>
#include <string>

#include "view_fixture.h"

namespace {

constexpr Extended Tol = 1e-12L;

class ZoomTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Glob.MinLim = Osy{0, 0};
    Glob.MaxLim = Osy{100, 100};
  }
  // The current window and scale as one text, for comparing views.
  static std::string ViewText() {
    char text[200];
    std::snprintf(text, sizeof text, "(%.9Lg, %.9Lg)-(%.9Lg, %.9Lg) x%.9Lg", Glob.ZoomMin.x, Glob.ZoomMin.y,
                  Glob.ZoomMax.x, Glob.ZoomMax.y, Glob.BoduNaMm);
    return text;
  }
  static void ExpectWindow(const Osy& min, const Osy& max) {
    EXPECT_NEAR(Glob.ZoomMin.x, min.x, Tol);
    EXPECT_NEAR(Glob.ZoomMin.y, min.y, Tol);
    EXPECT_NEAR(Glob.ZoomMax.x, max.x, Tol);
    EXPECT_NEAR(Glob.ZoomMax.y, max.y, Tol);
    EXPECT_NEAR(Glob.BoduNaMm, Glob.Okno.x / (Glob.ZoomMax.x - Glob.ZoomMin.x), Tol);
  }
};

// Okno (800, 600), limits (0,0)-(100,100): margins give (-1,-1)-(101,101); the area is wider, so
// BoduNaMm = 600/102 and ZoomMax.x = -1 + 800/(600/102) = 135.
TEST_F(ZoomTest, ZoomLimFramesTheLimitsWithMargins) {
  Glob.ZoomIndex = 12;
  ComZoomLim();
  ExpectWindow(Osy{-1, -1}, Osy{135, 101});
  EXPECT_NEAR(Glob.BoduNaMm, 600 / 102.0L, Tol);
  EXPECT_EQ(Glob.ZoomIndex, 0);
  EXPECT_EQ(Glob.ZoomArr[2], Glob.ZoomMax.x);
  EXPECT_EQ(Ui.Redraws, 1);
}

TEST_F(ZoomTest, ZoomObjFramesTheDrawingOrTheLimits) {
  struct TCase {
    const char* Name;
    std::function<void()> Draw;
    Osy Min, Max;  // the window before fitting: the box with its margins
  } cases[] = {
      {"empty drawing", [] {}, {-1, -1}, {101, 101}},
      {"one point",
       [] {
         AddPointRec(Osy{5, 5});
       },
       {3.98L, 3.98L},
       {6.02L, 6.02L}},
      {"a line along x",
       [] {
         AddLine(Osy{0, 7}, Osy{50, 7});
       },
       {-0.5L, 5.98L},
       {50.5L, 8.02L}},
      // The start box reaches to (10000, 10000): a record beyond it is framed from there.
      {"beyond the start box",
       [] {
         AddPointRec(Osy{20000, 20000});
       },
       {9900, 9900},
       {20100, 20100}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TearDown();
    SetUp();
    c.Draw();
    ComZoomObj();
    const Extended w = c.Max.x - c.Min.x, h = c.Max.y - c.Min.y;
    // Fitted to 800 x 600: the tighter direction sets the scale, the window grows right or up.
    const Extended scale = 800 / 600.0L >= w / h ? 600 / h : 800 / w;
    ExpectWindow(c.Min, Osy{c.Min.x + 800 / scale, c.Min.y + 600 / scale});
    EXPECT_EQ(Glob.ZoomIndex, 0);
  }
}

TEST_F(ZoomTest, ZoomInAtTheLeftEdgeKeepsItAndHalvesTheWidth) {
  SetView(Osy{0, 0}, 8);  // (0, 0) .. (100, 75)
  MainVars.PosMouse = Osy{0, 30};
  ComZoomIn();
  ExpectWindow(Osy{0, 15}, Osy{50, 52.5L});
  EXPECT_EQ(Glob.ZoomIndex, 4);
  EXPECT_EQ(Glob.ZoomArr[4], 0);
  EXPECT_EQ(Glob.ZoomArr[6], 100);

  Glob.ZoomCenter = true;
  MainVars.PosMouse = Osy{10, 20};
  ComZoomIn();
  ExpectWindow(Osy{-2.5L, 10.625L}, Osy{22.5L, 29.375L});
}

// Seventeen ZOOMINs: the 17th does nothing; sixteen ZOOMPRs return to the base window, and the
// next one zooms out about the pointer by WheelRatio.
TEST_F(ZoomTest, HistoryHoldsSixteenWindowsAboveTheBase) {
  ComZoomLim();
  const std::string base = ViewText();
  MainVars.PosMouse = Osy{50, 50};
  std::string sixteenth;
  for (int i = 1; i <= 17; ++i) {
    ComZoomIn();
    if (i == 16) sixteenth = ViewText();
  }
  EXPECT_EQ(ViewText(), sixteenth);
  EXPECT_EQ(Glob.ZoomIndex, 64);
  for (int i = 0; i < 16; ++i) ComZoomPr();
  EXPECT_EQ(ViewText(), base);
  EXPECT_EQ(Glob.ZoomIndex, 0);

  const Osy min = Glob.ZoomMin, max = Glob.ZoomMax;
  ComZoomPr();
  const Extended f = Glob.WheelRatio;
  ExpectWindow(Osy{50 - (50 - min.x) * f, 50 - (50 - min.y) * f},
               Osy{50 + (max.x - 50) * f, 50 + (max.y - 50) * f});
  EXPECT_EQ(Glob.ZoomIndex, 0);
  EXPECT_EQ(Glob.ZoomArr[0], Glob.ZoomMin.x) << "the result is the new base window";
}

TEST_F(ZoomTest, ZoomWindowTakesTheCornersInEitherOrder) {
  ComZoomLim();
  ASSERT_TRUE(ZoomWindow(Osy{10, 20}, Osy{40, 30}));
  const std::string forward = ViewText();
  // 30 x 10 is wider than the area's 4:3, so the window grows upwards to 30 x 22.5.
  ExpectWindow(Osy{10, 20}, Osy{40, 42.5L});
  EXPECT_EQ(Glob.ZoomIndex, 4);
  ComZoomPr();
  ASSERT_TRUE(ZoomWindow(Osy{40, 30}, Osy{10, 20}));
  EXPECT_EQ(ViewText(), forward);
  ComZoomPr();
  ASSERT_TRUE(ZoomWindow(Osy{10, 20}, Osy{13, 40}));  // narrower: grows to the right
  ExpectWindow(Osy{10, 20}, Osy{10 + 20 * 800 / 600.0L, 40});
}

TEST_F(ZoomTest, RefusedZoomsChangeNothing) {
  ComZoomLim();
  const std::string before = ViewText();
  const int redraws = Ui.Redraws;
  EXPECT_FALSE(ZoomWindow(Osy{10, 10}, Osy{10, 10})) << "a double click";
  EXPECT_FALSE(ZoomWindow(Osy{10, 10}, Osy{10.04L, 50}));
  EXPECT_FALSE(ZoomWindow(Osy{10, 10}, Osy{NAN, 50}));
  Glob.ZoomInRatio = 0;  // a ratio the settings reader would not let through
  ComZoomIn();
  Glob.ZoomInRatio = 2;
  Ui.Width = 0;  // minimised
  ComZoomIn();
  ComZoomPr();
  ComZoomObj();
  ComZoomLim();
  WheelZoom(120);
  ArrowPan(TPanKey::Left);
  EXPECT_FALSE(ZoomWindow(Osy{10, 10}, Osy{20, 20}));
  EXPECT_EQ(ViewText(), before);
  EXPECT_EQ(Glob.ZoomIndex, 0);
  EXPECT_EQ(Ui.Redraws, redraws);

  Ui.Width = 800;
  Glob.ZoomIndex = 64;
  EXPECT_FALSE(ZoomWindow(Osy{10, 10}, Osy{20, 20})) << "a full history";
  EXPECT_EQ(ViewText(), before);
}

TEST_F(ZoomTest, ArrowsPanByPanRatio) {
  struct TCase {
    TPanKey Key;
    Osy Shift;
  } cases[] = {{TPanKey::Right, {10, 0}},
               {TPanKey::Left, {-10, 0}},
               {TPanKey::Up, {0, 7.5L}},
               {TPanKey::Down, {0, -7.5L}}};
  for (const TCase& c : cases) {
    SetView(Osy{0, 0}, 8);  // a 100 x 75 window
    Glob.ZoomIndex = 8;
    Glob.PanRatio = 0.1L;
    ArrowPan(c.Key);
    ExpectWindow(c.Shift, Osy{100 + c.Shift.x, 75 + c.Shift.y});
    EXPECT_EQ(Glob.ZoomIndex, 8);
  }
  TPanKey key;
  EXPECT_TRUE(PanKeyByName("right", key));
  EXPECT_EQ(key, TPanKey::Right);
  EXPECT_FALSE(PanKeyByName("PgUp", key));
}

// The point under the pointer at the press is under it again at the release.
// The view follows the hand: the release is taken at the pointer's own pixel, so a snapped pointer
// point (grid snap to (40, 40) here) cannot make the view jump.
TEST_F(ZoomTest, MiddleDragMovesTheViewByTheDrag) {
  SetView(Osy{0, 0}, 8);
  MainVars.SavedPosMouse = Osy{30, 40};
  ASSERT_TRUE(WorldToPixel(Osy{35, 38}, MainVars.NewPosPix));
  MainVars.PosMouse = Osy{40, 40};
  MiddleButtonUp();
  ExpectWindow(Osy{-5, 2}, Osy{95, 77});
}

TEST_F(ZoomTest, WheelZoomsInOrBackByItsDirection) {
  struct TCase {
    bool WheelCheck;
    int Delta;
    bool In;
  } cases[] = {
      {false, 120, true}, {false, -120, false}, {false, 0, false}, {true, 120, false}, {true, -120, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.WheelCheck) + " " + std::to_string(c.Delta));
    SetView(Osy{0, 0}, 8);
    Glob.ZoomIndex = 0;
    Glob.WheelCheck = c.WheelCheck;
    MainVars.PosMouse = Osy{50, 30};
    WheelZoom(c.Delta);
    const Extended f = c.In ? 1 / Glob.WheelRatio : Glob.WheelRatio;
    ExpectWindow(Osy{50 - 50 * f, 30 - 30 * f}, Osy{50 + 50 * f, 30 + 45 * f});
  }
}

TEST_F(ZoomTest, WheelWithZoomCenterPutsThePointerInTheMiddle) {
  SetView(Osy{0, 0}, 8);
  Glob.ZoomCenter = true;
  MainVars.PosMouse = Osy{20, 10};
  WheelZoom(120);
  ASSERT_EQ(Ui.PointerMoves.size(), 1u);
  EXPECT_EQ(Ui.PointerMoves[0], (TPixelPt{400, 300}));
  EXPECT_EQ(MainVars.NewPosPix, (TPixelPt{400, 300}));
  EXPECT_NEAR(PixelToWorld(MainVars.NewPosPix).x, 20, Tol);
  EXPECT_NEAR(PixelToWorld(MainVars.NewPosPix).y, 10, Tol);
}

TEST_F(ZoomTest, WheelStopsMagnifyingBelowItsSmallestWindow) {
  SetView(Osy{0, 0}, 800 / 0.006L);  // 0.006 x 0.0045: lower than 0.005
  WheelZoom(120);
  EXPECT_EQ(Glob.ZoomIndex, 0);
  EXPECT_EQ(Ui.Redraws, 0);
}

// Resizing keeps ZoomMin and the scale: the drawing stays anchored at the bottom-left corner.
TEST_F(ZoomTest, ResizeKeepsTheCornerAndTheScale) {
  ComZoomLim();
  const Osy min = Glob.ZoomMin, max = Glob.ZoomMax;
  const Extended scale = Glob.BoduNaMm;
  Ui.Width = 1200;
  Ui.Height = 300;
  ResizeView();
  EXPECT_EQ(Glob.Okno.x, 1200);
  EXPECT_EQ(Glob.Okno.y, 300);
  EXPECT_EQ(Glob.ZoomMin.x, min.x);
  EXPECT_EQ(Glob.ZoomMin.y, min.y);
  EXPECT_EQ(Glob.ZoomMax.x, max.x);
  EXPECT_EQ(Glob.BoduNaMm, scale);
}

}  // namespace

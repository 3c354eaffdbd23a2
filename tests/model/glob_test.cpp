// Tests of the settings record's defaults and of ClampSettings.
#include "model/state/glob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// NaN and Inf feed the cases that check how ClampSettings treats non-finite input; every such case
// expects a finite value back, e.g. a NaN MinLim.y becomes 0 and an infinite ASnapDist becomes
// 180.
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended Inf = std::numeric_limits<Extended>::infinity();

// One table row: set writes an out-of-range value into a freshly defaulted record, get reads back
// the single field under test widened to Extended, and expected is what ClampSettings must leave
// there. The instantiation turns name into the test-name suffix, so it has to be unique and a
// valid identifier.
struct ClampCase {
  const char* name;
  std::function<void(TGlob&)> set;
  std::function<Extended(const TGlob&)> get;
  Extended expected;
};

// Every case starts from SetGlobDefaults, so that only the field the case sets is out of range
// while all others hold values ClampSettings keeps.
TGlob Defaults() {
  TGlob glob;
  SetGlobDefaults(glob);
  return glob;
}

class ClampTest : public ::testing::TestWithParam<ClampCase> {};

}  // namespace

// The order is set, then clamp, then read. The comparison is done in double within 1e-15, so
// expectations such as Pi / 6 or 0.001L only need to match at double accuracy.
TEST_P(ClampTest, HoldsTheSettingToItsRange) {
  const ClampCase& c = GetParam();
  TGlob glob = Defaults();
  c.set(glob);
  ClampSettings(glob);
  EXPECT_NEAR(static_cast<double>(c.get(glob)), static_cast<double>(c.expected), 1e-15);
}

// Casting to Extended lets integer fields like SelectSize and floating fields like PanRatio share
// one getter signature.
#define SETTING(field) [](const TGlob& g) { return static_cast<Extended>(g.field); }
// Assignments separated by commas, so that the table stays one case per line.
#define SET(...) [](TGlob& g) { __VA_ARGS__; }

// From the table: even sizes are raised to odd ones (8 becomes 9) and capped at 31. Swapped limits
// are reordered, then MaxLim is kept at least 10 above MinLim: 0 and 5 give 10, 50 and 55 give 60,
// and 5 with an infinite MaxLim gives 15. GridDist keeps 0 but turns a negative or NaN value into
// 10, whereas SnapDist raises 0 to 0.001.
INSTANTIATE_TEST_SUITE_P(
    Settings, ClampTest,
    ::testing::Values(
        ClampCase{"SelectSizeEvenRaised", SET(g.SelectSize = 8), SETTING(SelectSize), 9},
        ClampCase{"SelectSizeTooBig", SET(g.SelectSize = 40), SETTING(SelectSize), 31},
        ClampCase{"OsnapSizeTooSmall", SET(g.OsnapSize = 2), SETTING(OsnapSize), 5},
        ClampCase{"OsnapSizeOddKept", SET(g.OsnapSize = 17), SETTING(OsnapSize), 17},
        ClampCase{"MaxLimRaisedToMinSize", SET(g.MinLim.x = 0, g.MaxLim.x = 5), SETTING(MaxLim.x), 10},
        ClampCase{"LimitsSwappedMin", SET(g.MinLim.x = 50, g.MaxLim.x = 20), SETTING(MinLim.x), 20},
        ClampCase{"LimitsSwappedMax", SET(g.MinLim.x = 50, g.MaxLim.x = 20), SETTING(MaxLim.x), 50},
        ClampCase{"LimitsTooClose", SET(g.MinLim.y = 50, g.MaxLim.y = 55), SETTING(MaxLim.y), 60},
        ClampCase{"NaNLimitToOrigin", SET(g.MinLim.y = NaN, g.MaxLim.y = 200), SETTING(MinLim.y), 0},
        ClampCase{"InfiniteMaxLim", SET(g.MinLim.x = 5, g.MaxLim.x = Inf), SETTING(MaxLim.x), 15},
        ClampCase{"MinOffsArcAbove30Degrees", SET(g.MinOffsArc = 45 * Pi / 180), SETTING(MinOffsArc), Pi / 6},
        ClampCase{"MinOffsArcNegative", SET(g.MinOffsArc = -5 * Pi / 180), SETTING(MinOffsArc), 0},
        ClampCase{"MinOffsArcNaN", SET(g.MinOffsArc = NaN), SETTING(MinOffsArc), 0},
        ClampCase{"SnapDistZero", SET(g.SnapDist.x = 0), SETTING(SnapDist.x), 0.001L},
        ClampCase{"SnapDistNaN", SET(g.SnapDist.y = NaN), SETTING(SnapDist.y), 0.001L},
        ClampCase{"SnapDistTooBig", SET(g.SnapDist.y = 500), SETTING(SnapDist.y), 100},
        ClampCase{"ASnapDistFullTurn", SET(g.ASnapDist = 360), SETTING(ASnapDist), 180},
        ClampCase{"ASnapDistInfinite", SET(g.ASnapDist = Inf), SETTING(ASnapDist), 180},
        ClampCase{"ASnapDistBelowEps", SET(g.ASnapDist = 1e-9L), SETTING(ASnapDist), 0.001L},
        ClampCase{"GridDistNegative", SET(g.GridDist.x = -1), SETTING(GridDist.x), 10},
        ClampCase{"GridDistZeroKept", SET(g.GridDist.y = 0), SETTING(GridDist.y), 0},
        ClampCase{"GridDistNaN", SET(g.GridDist.y = NaN), SETTING(GridDist.y), 10},
        ClampCase{"SnapRatioBelowOne", SET(g.SnapRatio = 0.5L), SETTING(SnapRatio), 1},
        ClampCase{"ZoomInRatioTooBig", SET(g.ZoomInRatio = 1000), SETTING(ZoomInRatio), 100},
        ClampCase{"PanRatioNaN", SET(g.PanRatio = NaN), SETTING(PanRatio), 0.01L},
        ClampCase{"PanRatioTooBig", SET(g.PanRatio = 2), SETTING(PanRatio), 1},
        ClampCase{"WheelRatioTooBig", SET(g.WheelRatio = 11), SETTING(WheelRatio), 10},
        ClampCase{"JoinTolNaN", SET(g.JoinTol = NaN), SETTING(JoinTol), 0.0001L},
        ClampCase{"OSExplodeTooBig", SET(g.OSExplode = 5), SETTING(OSExplode), 1},
        ClampCase{"InputFiltrZero", SET(g.InputFiltr = 0), SETTING(InputFiltr), 0.0001L},
        ClampCase{"AutoSaveZero", SET(g.AutoSave = 0), SETTING(AutoSave), 1},
        ClampCase{"MaxUndoOne", SET(g.MaxUndo = 1), SETTING(MaxUndo), 2},
        ClampCase{"MaxFileHistTooBig", SET(g.MaxFileHist = 500), SETTING(MaxFileHist), 100},
        ClampCase{"DimArrowLenNaN", SET(g.DimArrowLen = NaN), SETTING(DimArrowLen), 0.1L},
        ClampCase{"DimArrowLenTooBig", SET(g.DimArrowLen = 12), SETTING(DimArrowLen), 10}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against a range in ClampSettings that is narrower than a default, which would silently
// change settings at start-up; only the listed fields are compared.
TEST(ClampSettings, LeavesTheDefaultsAsTheyAre) {
  const TGlob defaults = Defaults();
  TGlob glob = Defaults();
  ClampSettings(glob);
  EXPECT_EQ(glob.SelectSize, defaults.SelectSize);
  EXPECT_EQ(glob.OsnapSize, defaults.OsnapSize);
  EXPECT_EQ(glob.MaxLim.x, defaults.MaxLim.x);
  EXPECT_EQ(glob.MaxLim.y, defaults.MaxLim.y);
  EXPECT_EQ(glob.MinOffsArc, defaults.MinOffsArc);
  EXPECT_EQ(glob.ASnapDist, defaults.ASnapDist);
  EXPECT_EQ(glob.MaxUndo, defaults.MaxUndo);
}

// Fields are filled before SetGlobDefaults runs. ProgramDir and LogRing.LastLogLine must come
// through unchanged, while JoinTol and LayerDraw must be overwritten. So the call resets chosen
// fields, not the whole record.
TEST(GlobDefaults, StartUpValues) {
  TGlob glob;
  glob.ProgramDir = "/home/u/qm";
  glob.LogRing.LastLogLine = "Sys:kept";
  glob.JoinTol = 0.5L;
  glob.LayerDraw = 3;
  SetGlobDefaults(glob);

  EXPECT_EQ(glob.ProgramDir, "/home/u/qm");
  EXPECT_EQ(glob.LogRing.LastLogLine, "Sys:kept");
  EXPECT_EQ(glob.JoinTol, 0.01L);
  EXPECT_EQ(glob.LayerDraw, LayerOrig);
  EXPECT_EQ(glob.TabLayer[1].Name, "T1");
  EXPECT_EQ(glob.MinOffsArc, 15 * Pi / 180);
  EXPECT_EQ(glob.MaxShowLogCount, 800);
  EXPECT_EQ(glob.ProgramFont, "Tahoma");
  EXPECT_EQ(glob.GuiStyle, "Windows");
  EXPECT_EQ(glob.Direct[4].Color, 16711935u);
  // MeaAllErr is compared as text exactly, comma included.
  EXPECT_EQ(glob.Dialogs.MeaAllErr, "0,03");
  EXPECT_EQ(glob.Dialogs.ContSide, TContSide::Outside);

  // Both text styles must receive identical defaults; the loop walks them through pointers, so
  // each check reads the record itself rather than a copy.
  for (const ParText* style : {&glob.TextStyle, &glob.DimTextStyle}) {
    EXPECT_EQ(style->Vyska, 5);
    EXPECT_EQ(style->WidthFactor, 1);
    EXPECT_EQ(style->MeziRadky, 10);
    EXPECT_EQ(style->Origin.y, 10);
    EXPECT_EQ(style->JmFontu, "KF01.SHP");
  }
}

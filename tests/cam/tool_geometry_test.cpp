// The effective cutting radius, the pass-table rules, the edge-length check, the tip angle and the
// cutting conditions.
#include <cmath>

#include "cam/cutting_conditions.h"
#include "cam/pass_grid.h"
#include "cam/tool_geometry.h"
#include "tool_fixture.h"

namespace {

struct TRadiusCase {
  const char* Name;
  int Type;
  Extended Ds, R, U, Dh;
  Extended H;
  bool Ok;
  Extended Radius;
};

// Oracles worked out by hand: the V tool's flank at depth 1 is 0.1 + tan(22.5 deg).
const TRadiusCase RadiusCases[] = {
    {"VToolAtTip", 0, 0.2L, 0, 45, 3, 0, true, 0.1L},
    {"VToolOnFlank", 0, 0.2L, 0, 45, 3, 1, true, 0.1L + 0.41421356237309504880L},
    {"VToolAboveCone", 0, 0.2L, 0, 45, 3, 10, true, 1.5L},
    {"VToolBelowEps", 0, 0.2L, 0, 45, 3, 5e-7L, true, 0.1L},
    // A corner radius 1 under a 90 degree tip: the arc ends at e = 1 - cos 45 deg.
    {"CornerRadiusOnArc", 0, 2, 1, 90, 10, 0.1L, true, 1 + std::sqrt(1 - 0.81L)},
    {"CornerRadiusOnFlank", 0, 2, 1, 90, 10, 1, true, (1 - (1 - std::sqrt(0.5L))) + std::sqrt(0.5L) + 1},
    // Type 1 is a cylinder: its top diameter is the bottom one.
    {"CylinderType1", 1, 2, 0, 45, 6, 5, true, 1},
    // A vertical flank (U 0) keeps the corner's outer radius up to a wider top.
    {"VerticalFlank", 0, 2, 0.5L, 0, 6, 3, true, 1.5L},
    // Narrower above than at the tip: the widest part below H counts (as written it was Dh/2).
    {"TopNarrowerThanTip", 0, 6, 0, 45, 3, 2, true, 3},
    // Dh switched off by the type counts 0: still the tip's radius, not 0.
    {"TopDisabledByType", 7, 2, 0, 45, 3, 2, true, 1},
    {"NegativeDiameter", 0, -1, 0, 45, 3, 1, false, 0},
    {"NegativeRadius", 0, 1, -0.1L, 45, 3, 1, false, 0},
    {"AngleAbove180", 0, 1, 0, 181, 3, 1, false, 0},
    {"NegativeAngle", 0, 1, 0, -1, 3, 1, false, 0},
    {"InfiniteTop", 0, 1, 0, 45, HUGE_VALL, 1, false, 0},
    {"NaNDiameter", 0, NAN, 0, 45, 3, 1, false, 0},
};

class ToolDistLaTest : public ToolTest, public ::testing::WithParamInterface<TRadiusCase> {};

TEST_P(ToolDistLaTest, GivesTheWidestRadiusUpToTheDepth) {
  const TRadiusCase& c = GetParam();
  if (c.Type == 7) Glob.MillToolType[7].GeoEnaDHorni = false;
  TTool& tool = Glob.Tool[5];
  tool.ToolType = c.Type;
  tool.SpodniPrumer = c.Ds;
  tool.Radius = c.R;
  tool.UhelSpicky = c.U;
  tool.HorniPrumer = c.Dh;
  Extended dist = -7;
  EXPECT_EQ(ToolDistLa(5, dist, c.H, false), c.Ok);
  if (c.Ok) {
    EXPECT_NEAR(static_cast<double>(dist), static_cast<double>(c.Radius), 1e-12);
  } else {
    EXPECT_EQ(dist, -7);
    EXPECT_TRUE(LoggedLine("Err:Wrong tool (La:5)"));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ToolDistLaTest, ::testing::ValuesIn(RadiusCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ToolTest, ToolDistLaAtTheFinalDepthNeedsAUsedPass) {
  Extended dist = 0;
  // The default T1 has one pass at 0.2: a 45 degree V at 0.2 is 0.1 + 0.2 tan 22.5 deg.
  ASSERT_TRUE(ToolDistLa(1, dist, -1, false));
  EXPECT_NEAR(static_cast<double>(dist), 0.1 + 0.2 * std::tan(22.5 * M_PI / 180), 1e-12);
  Glob.Tool[1].Pruchod[1].Hloubka = FreeDepth;
  dist = 9;
  EXPECT_FALSE(ToolDistLa(1, dist, -1, false));
  EXPECT_FALSE(ToolDistLa(0, dist, 1, false));
  EXPECT_FALSE(ToolDistLa(65, dist, 1, false));
  EXPECT_EQ(dist, 9);
  Extended depth = 5;
  EXPECT_FALSE(MaxDepth(1, depth, false));
  EXPECT_EQ(depth, 0);
}

TEST_F(ToolTest, AToolTypeOutsideTheListCountsAsType0WithAnError) {
  Glob.Tool[2].ToolType = 40;
  Glob.Tool[2].HorniPrumer = 6;
  Extended dist = 0;
  ASSERT_TRUE(ToolDistLa(2, dist, 10, false));
  EXPECT_EQ(dist, 3);
  EXPECT_TRUE(LoggedLine("Err:Tool type out of range (La:2 Type:40), all values used"));
}

TEST_F(ToolTest, InitToolSetsTheLayerDefaults) {
  EXPECT_EQ(Glob.Material.size(), 1u);
  EXPECT_EQ(Glob.Material[0].Jmeno, "Výchozí materiál");
  ASSERT_EQ(Glob.MillToolType.size(), 9u);
  EXPECT_EQ(Glob.MillToolType[8].Name, "Sonda");
  const TTool& t64 = Glob.Tool[64];
  EXPECT_NEAR(static_cast<double>(t64.SpodniPrumer), 12.8, 1e-15);
  EXPECT_EQ(t64.Pruchod[1].Hloubka, 0.2L);
  EXPECT_EQ(t64.Pruchod[2].Hloubka, -1);
  EXPECT_EQ(t64.Pruchod[255].Otacky, 10000);
  EXPECT_EQ(t64.Material.Jmeno, "Výchozí materiál");
  EXPECT_EQ(Glob.SpolParObr.Rychloposuv, 50);

  // Without materials the other defaults still come, with the error line.
  Glob.Material.clear();
  Glob.Tool[3].Pruchod[1].Hloubka = 7;
  InitTool();
  EXPECT_TRUE(LoggedLine("Err:FAILED init Tools, no materials"));
  EXPECT_EQ(Glob.Tool[3].Pruchod[1].Hloubka, 0.2L);
  EXPECT_EQ(Glob.Tool[3].Material.Tech.N, 8000);
}

// Passes of layer 1 from depths; the other values of a row stay as given.
void SetDepths(TTool& tool, std::initializer_list<Extended> depths) {
  ClearPasses(tool);
  int j = 1;
  for (Extended d : depths) tool.Pruchod[j++].Hloubka = d;
}

std::vector<Extended> Depths(const TTool& tool) {
  std::vector<Extended> out;
  for (int j = 1; j <= PassCount && tool.Pruchod[j].Hloubka > -Eps; ++j) out.push_back(tool.Pruchod[j].Hloubka);
  return out;
}

TEST_F(ToolTest, DepthToToolStepsByAp) {
  TTool& tool = MainVars.ToolCopy[1];
  tool.Material.Tech.ApPercent = false;
  tool.Material.Tech.Ap = 1;
  tool.Material.Tech.MaxN = 9000;
  SetDepths(tool, {0.2L});
  tool.Pruchod[2].Posuv = UnsetFeed;
  tool.Pruchod[2].Otacky = UnsetSpeed;
  tool.Pruchod[1].Posuv = 7;
  DepthToTool(2.5L, 1, true);
  EXPECT_EQ(Depths(tool), (std::vector<Extended>{1, 2, 2.5L}));
  EXPECT_EQ(tool.Pruchod[2].Posuv, 7);     // unset feed from the row before
  EXPECT_EQ(tool.Pruchod[2].Otacky, 9000);  // 10000 held to MaxN
  EXPECT_EQ(tool.Pruchod[3].Posuv, 7);
  EXPECT_EQ(tool.Pruchod[4].Hloubka, FreeDepth);

  // More than 255 passes leave the table; a depth up to one step is one pass.
  DepthToTool(300, 1, true);
  EXPECT_EQ(Depths(tool), (std::vector<Extended>{1, 2, 2.5L}));
  DepthToTool(0.7L, 1, true);
  EXPECT_EQ(Depths(tool), (std::vector<Extended>{0.7L}));

  // Ap in % of the bottom diameter: T1 is 0.2 mm, 50 % is 0.1.
  tool.Material.Tech.ApPercent = true;
  tool.Material.Tech.Ap = 50;
  DepthToTool(0.2L, 1, true);
  EXPECT_EQ(Depths(tool).size(), 2u);
}

TEST_F(ToolTest, CheckEdgeLengthLooksAtEveryIncrement) {
  TTool& tool = MainVars.ToolCopy[4];
  tool.DelkaBritu = 1;
  SetDepths(tool, {1, 2, 2.5L});
  EXPECT_TRUE(CheckEdgeLength(4));
  SetDepths(tool, {0.5L, 2});
  EXPECT_FALSE(CheckEdgeLength(4));
  EXPECT_TRUE(LoggedLine("Err:Edge length too short"));
  EXPECT_EQ(Dialogs.Messages, (std::vector<std::string>{"Pro zvolené hloubky je délka britu malá"}));
  SetDepths(tool, {});
  EXPECT_TRUE(CheckEdgeLength(4));
}

TEST_F(ToolTest, ComparisonsTellWhatChanged) {
  TTool a = Glob.Tool[1];
  TTool b = a;
  EXPECT_TRUE(CompareTool(a, b) && CompareDepth(a, b) && ComparePlunge(a.Material.Zapich, b.Material.Zapich));
  b.VyskaKuzele = 9;
  EXPECT_FALSE(CompareTool(a, b));
  b = a;
  b.Pruchod[2].Hloubka = 1;
  EXPECT_FALSE(CompareDepth(a, b));
  b = a;
  b.Material.Zapich[5].Method = 2;  // surfaces are not compared
  EXPECT_TRUE(ComparePlunge(a.Material.Zapich, b.Material.Zapich));
  b.Material.Zapich[4].TangEntry = true;
  EXPECT_FALSE(ComparePlunge(a.Material.Zapich, b.Material.Zapich));
}

TEST(TipAngleFromCone, FollowsTheConeAndRefusesWhatHasNoFlank) {
  Extended u = -1;
  // Ds 0, Dh 2, V 1, no corner: the half angle is 45 degrees.
  EXPECT_EQ(TipAngleFromCone(0, 0, 2, 1, u), TTipAngle::Done);
  EXPECT_EQ(u, 90);
  // V = 4 over a half width of 1.4: 2 * atan(1.4 / 4) = 38.6 degrees to 0.1.
  EXPECT_EQ(TipAngleFromCone(0.2L, 0, 3, 4, u), TTipAngle::Done);
  EXPECT_NEAR(static_cast<double>(u), 38.6, 1e-12);
  u = -1;
  EXPECT_EQ(TipAngleFromCone(3, 0, 2, 1, u), TTipAngle::TopTooNarrow);
  // A half width just under the corner radius (within the check's slack) and no height: no tangent.
  EXPECT_EQ(TipAngleFromCone(0, 1, 2 - 1e-7L, 1, u), TTipAngle::NoTangent);
  EXPECT_EQ(u, -1);
}

TEST(RecalcCutting, FollowsTheEditedField) {
  TCutValues v{10, 2, 1000, 0, 0.05L, 0, 0};
  EXPECT_EQ(RecalcCutting(v, TCutField::N, MmPerMin), TCutField::None);
  EXPECT_NEAR(static_cast<double>(v.Vc), M_PI * 10, 1e-12);
  EXPECT_NEAR(static_cast<double>(v.Vf), 100, 1e-12);
  v.Vc = 62.8L;
  EXPECT_EQ(RecalcCutting(v, TCutField::Vc, MmPerSec), TCutField::None);
  EXPECT_EQ(v.N, 1999);  // 62800 / (10 pi) = 1998.98, shown rounded
  EXPECT_NEAR(static_cast<double>(v.Vf), 0.05 * 2 * 1999 / 60, 1e-12);
  v.Fz = 0.1L;
  EXPECT_EQ(RecalcCutting(v, TCutField::Fz, MmPerMin), TCutField::None);
  EXPECT_NEAR(static_cast<double>(v.Fn), 0.2, 1e-15);
  v.Fn = 0.5L;
  EXPECT_EQ(RecalcCutting(v, TCutField::Fn, MmPerMin), TCutField::None);
  EXPECT_NEAR(static_cast<double>(v.Fz), 0.25, 1e-15);
  v.Vf = 999.5L;
  EXPECT_EQ(RecalcCutting(v, TCutField::Vf, MmPerMin), TCutField::None);
  EXPECT_NEAR(static_cast<double>(v.Fn), 0.5, 1e-15);

  // Missing or zero values are red and nothing is recomputed.
  const TCutValues before = v;
  v.N = 0;
  EXPECT_EQ(RecalcCutting(v, TCutField::N, MmPerMin), TCutField::N);
  v.N = before.N;
  v.D = 0;
  EXPECT_EQ(RecalcCutting(v, TCutField::Vc, MmPerMin), TCutField::D);
  v.Z = 0;
  EXPECT_EQ(RecalcCutting(v, TCutField::Fn, MmPerMin), TCutField::Z);
  EXPECT_EQ(v.Fz, before.Fz);
  EXPECT_EQ(v.Vf, before.Vf);
}

TPassGrid GridOf(std::initializer_list<std::pair<int, std::array<std::string, 4>>> rows) {
  TPassGrid grid;
  for (const auto& [row, cells] : rows) grid.Cells[static_cast<size_t>(row)] = cells;
  return grid;
}

std::vector<std::string> DepthColumn(const TPassGrid& grid) {
  std::vector<std::string> out;
  for (const auto& row : grid.Cells) {
    if (!row[0].empty()) out.push_back(row[0]);
  }
  return out;
}

TEST(ConstIncrement, FillsEqualStepsUpToTheLastCompleteRow) {
  const std::array<std::string, 4> last{"2.5", "?", "5", "10000"};
  TPassGrid fromFirst = GridOf({{0, {"0.5", "1", "2", "3"}}, {4, last}});
  EXPECT_TRUE(ConstIncrement(fromFirst));
  EXPECT_EQ(DepthColumn(fromFirst), (std::vector<std::string>{"0.5", "1", "1.5", "2", "2.5"}));
  EXPECT_EQ(fromFirst.Cells[0][1], "?");
  EXPECT_EQ(fromFirst.Cells[2][3], "10000");

  TPassGrid fromSurface = GridOf({{3, {"2", "?", "5", "10000"}}});
  EXPECT_TRUE(ConstIncrement(fromSurface));
  EXPECT_EQ(DepthColumn(fromSurface), (std::vector<std::string>{"0.5", "1", "1.5", "2"}));

  TPassGrid onlyFirst = GridOf({{0, last}});
  EXPECT_FALSE(ConstIncrement(onlyFirst));
  EXPECT_EQ(DepthColumn(onlyFirst), (std::vector<std::string>{"2.5"}));
}

TEST(PassGrid, TypedFeedsFollowTheUnit) {
  TPassGrid grid = GridOf({{0, {"0.5", "?", "300", "10000"}}, {1, {"1", "120", "600", "9000"}}, {2, {"x", "1", "1", "1"}},
                           {3, {"2", "1", "1", "1"}}});
  TTool tool;
  GridToPasses(grid, tool, MmPerMin);
  EXPECT_EQ(tool.Pruchod[1].Zapich, -1);
  EXPECT_EQ(tool.Pruchod[1].Posuv, 5);
  EXPECT_EQ(tool.Pruchod[2].Zapich, 2);
  EXPECT_EQ(tool.Pruchod[2].Posuv, 10);
  EXPECT_EQ(tool.Pruchod[3].Hloubka, FreeDepth);  // a row that does not read ends the table
  EXPECT_EQ(tool.Pruchod[4].Hloubka, FreeDepth);
  TPassGrid shown;
  PassesToGrid(tool, MmPerMin, shown);
  EXPECT_EQ(shown.Cells[0], (std::array<std::string, 4>{"0.5", "?", "300", "10000"}));
  EXPECT_EQ(shown.Cells[1][2], "600");
  EXPECT_TRUE(shown.Cells[2][0].empty());
  PassesToGrid(tool, MmPerSec, shown);
  EXPECT_EQ(shown.Cells[1][2], "10");
}

}  // namespace

// EPS import: a table of tiny path texts against the records they give, curves by the tolerance
// they keep in both modes, and hostile texts by their outcome, each leaving the drawing intact.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "exchange/eps_reader.h"
#include "model/entities/point.h"
#include "model/entity_fixture.h"
#include "model/pline_ops/bezier.h"
#include "model/records/pline_builder.h"

namespace {

std::string Num(Extended v) {
  char buf[64];
  const double r = std::round(double(v) * 1e4) / 1e4;
  std::snprintf(buf, sizeof buf, "%.6g", r == 0 ? 0.0 : r);
  return buf;
}

std::string Described(Adr first) {
  std::string out;
  for (Adr r = first; r != 0; r = RecNext(r)) {
    if (!out.empty()) out += " | ";
    out += std::to_string(RecLayer(r)) + ":";
    const std::vector<Osy> v = Vertices(r);
    const std::vector<Extended> a = Alfas(r);
    for (size_t i = 0; i < v.size(); ++i)
      out += (i > 0 ? "; " : " ") + Num(v[i].x) + " " + Num(v[i].y) + (i > 0 ? " " + Num(a[i - 1]) : "");
  }
  return out;
}

class EpsTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    ASSERT_TRUE(InitPlineBuilder());
    Glob.InputFiltr = 0.001L;
    Glob.ErrorConv = 0.01L;
    Kept = EnPoint.Add(Osy{7, 7}, 3, MainVars.DataStart, MainVars.DataEnd);
  }
  std::string Read(const std::string& body, bool arcs = true, bool setup = true) {
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    Kept = EnPoint.Add(Osy{7, 7}, 3, MainVars.DataStart, MainVars.DataEnd);
    Report = TImportReport{};
    EXPECT_TRUE(ImportEpsBytes((setup ? "%!PS\n%%EndSetup\n" : "%!PS\n") + body, arcs, Min, Max, Report));
    EXPECT_EQ(MainVars.DataStart, Kept);
    EXPECT_EQ(MainVars.AdrPline, MainVars.AdrBasePline);
    return Described(RecNext(Kept));
  }
  TImportReport Report;
  Osy Min, Max;
  Adr Kept = 0;
};

struct TCase {
  const char* Name;
  const char* Body;
  const char* Expected;
};

class EpsTable : public EpsTest, public testing::WithParamInterface<TCase> {};

TEST_P(EpsTable, GivesItsRecords) { EXPECT_EQ(Read(GetParam().Body), GetParam().Expected); }

INSTANTIATE_TEST_SUITE_P(
    Texts, EpsTable,
    testing::Values(
        TCase{"MoveAndLines", "0 0 m\n72 0 l\n72 72 l\n", "68: 0 0; 25.4 0 0; 25.4 25.4 0"},
        TCase{"ScaleDoubles", "2 2 S\n0 0 m\n72 0 l\n", "68: 0 0; 50.8 0 0"},
        TCase{"TranslateBeforeScale", "10 10 T\n2 2 S\n0 0 m\n62 -10 l\n", "68: 7.0556 7.0556; 50.8 0 0"},
        TCase{"MiterLimitIgnoredOneNumberMovePassedOver", "0 0 m\n4 M\n10 M\n72 0 l\n", "68: 0 0; 25.4 0 0"},
        TCase{"AboveTheBoundPassedOver", "0 0 m\n100000 0 l\n-100000 0 l\n", "68: 0 0; -35277.8 0 0"},
        TCase{"SecondMoveDiscardsAMoveWithoutSegments", "0 0 m\n72 72 m\n72 0 l\n", "68: 25.4 25.4; 25.4 0 0"},
        TCase{"LineBeforeAnyMovePassedOver", "72 0 l\n0 0 m\n0 72 l\n", "68: 0 0; 0 25.4 0"},
        TCase{"TwoPathsEachFinished", "0 0 m\n72 0 l\n0 72 m\n72 72 l\n",
              "68: 0 0; 25.4 0 0 | 68: 0 25.4; 25.4 25.4 0"},
        // Only the last valid operator of a line runs.
        TCase{"LastOperatorOfALineRuns", "0 0 m 72 0 m\n0 0 l\n", "68: 25.4 0; 0 0 0"},
        TCase{"DecimalCommaAndCase", "0,5 0 M\n72 0 L\n", "68: 0.1764 0; 25.4 0 0"},
        TCase{"EofEndsReading", "0 0 m\n72 0 l\n%%EOF\n72 72 l\n", "68: 0 0; 25.4 0 0"},
        TCase{"StraightCurveIsStraight", "0 0 m\n24 0 48 0 72 0 c\n", "68: 0 0; 25.4 0 0"},
        TCase{"CurveBackToItsStartAddsNothing", "0 0 m\n72 0 l\n72 0 72 0 72 0 c\n", "68: 0 0; 25.4 0 0"},
        // A letter above "9" before the operator makes the line's chunk invalid.
        TCase{"ExponentLineHasNoOperator", "0 0 m\n1E5 0 l\n72 0 l\n", "68: 0 0; 25.4 0 0"}),
    [](const testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

TEST_F(EpsTest, WithoutEndSetupNothing) {
  EXPECT_EQ(Read("0 0 m\n72 0 l\n", true, false), "");
  ASSERT_EQ(Report.Dropped.size(), 1u);
  EXPECT_EQ(Report.Dropped[0].Name, "EPS: no %%EndSetup line, nothing read");
}

TEST_F(EpsTest, ReportsSeveralOperatorsAndPassedOverLines) {
  Read("0 0 m 72 0 m\n100000 0 l\nx y l\n");
  ASSERT_EQ(Report.Dropped.size(), 2u);
  EXPECT_EQ(Report.Dropped[0].Count, 1);
  EXPECT_EQ(Report.Dropped[1].Count, 1);
}

TEST_F(EpsTest, ZeroWidthEnvelopeIsWidened) {
  Read("0 0 m\n0 72 l\n");
  EXPECT_NEAR(double(Max.x - Min.x), 1, 1e-12);
  EXPECT_NEAR(double(Max.y - Min.y), 25.4, 1e-9);
}

// The quarter-circle-like curve: arcs with "Na oblouky", straight segments with "Na úsečky", and
// every vertex of the curve's fine flattening within the tolerance of what replaced it.
TEST_F(EpsTest, CurvesKeepTheirToleranceInBothModes) {
  for (bool arcs : {true, false}) {
    SCOPED_TRACE(arcs ? "arcs" : "lines");
    Read("0 0 m\n0 39.7 32.2 72 72 72 c\n", arcs);
    const Adr rec = RecNext(Kept);
    ASSERT_NE(rec, 0);
    bool anyArc = false;
    for (Extended a : Alfas(rec)) anyArc = anyArc || std::fabs(double(a)) > 1e-9;
    EXPECT_EQ(anyArc, arcs);
    const Extended k = 25.4L / 72;
    const Adr fine = FlattenBezier({0, 0}, {0, 39.7L * k}, {32.2L * k, 72 * k}, {72 * k, 72 * k}, 1e-12L);
    ASSERT_NE(fine, 0);
    for (const Osy& p : Vertices(fine)) {
      Extended best = 1e9L;
      const std::vector<Osy> v = Vertices(rec);
      const std::vector<Extended> a = Alfas(rec);
      for (size_t i = 0; i + 1 < v.size(); ++i) {
        Extended d;
        if (std::fabs(double(a[i])) < 1e-12) {
          const Osy s = v[i], e = v[i + 1];
          const Extended len = Dist2D(s, e);
          Extended t = len == 0 ? 0 : ((p.x - s.x) * (e.x - s.x) + (p.y - s.y) * (e.y - s.y)) / (len * len);
          t = std::clamp(t, Extended(0), Extended(1));
          d = Dist2D(p, {s.x + t * (e.x - s.x), s.y + t * (e.y - s.y)});
        } else {
          Osy c;
          Extended r;
          ArcCentre(v[i], v[i + 1], a[i], c, r);
          d = std::fabs(double(Dist2D(p, c) - r));
          // Only the part of the circle between the ends counts: a point near the chord's span.
          if (Dist2D(p, v[i]) + Dist2D(p, v[i + 1]) > Dist2D(v[i], v[i + 1]) * 1.5 + 1) d = 1e9L;
        }
        best = std::min(best, d);
      }
      EXPECT_LE(double(best), 0.01 + 1e-9) << double(p.x) << " " << double(p.y);
    }
    FreeLoose(fine);
  }
}

// Hostile texts end quickly; PostScript is never executed.
TEST_F(EpsTest, HostileTextsEndQuickly) {
  std::mt19937 random(72);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = char(random());
  std::string longLine;
  for (int i = 0; i < 500000; ++i) longLine += "1 2 m ";
  for (const std::string& body : {noise, "0 0 m " + std::string(10 << 20, '1') + " 5 l\n",
                                  "0 0 m\n1." + std::string(1000000, '9') + " 0 l\n", longLine,
                                  std::string("(/etc/passwd) (r) file run\n(x.ps) run\n0 0 m\n72 0 l\n"),
                                  "0 0 m " + std::string(10 << 20, 'c') + "\n"}) {
    const auto start = std::chrono::steady_clock::now();
    Read(body);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(EnPoint.Position(Kept).x, 7);
  }
}

}  // namespace

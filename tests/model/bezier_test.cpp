// Tests of Bézier curve approximation: line and arc chains checked piece by piece against the
// halvings that made them.
#include "model/bezier.h"

#include <cmath>

#include "model/entity_common.h"
#include "model/pline.h"
#include "model/pline_walk.h"
#include "model/seg_cross.h"
#include "store_fixture.h"

namespace {

struct TCubic {
  Osy P0, P1, P2, P3;
};

Osy Mid(const Osy& a, const Osy& b) {
  return Osy{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

void Halve(const TCubic& c, TCubic& first, TCubic& second) {
  Osy a = Mid(c.P0, c.P1), b = Mid(c.P1, c.P2), d = Mid(c.P2, c.P3);
  Osy m = Mid(Mid(a, b), Mid(b, d));
  first = TCubic{c.P0, a, Mid(a, b), m};
  second = TCubic{m, Mid(b, d), d, c.P3};
}

enum class TMode { Lines, Arcs };

struct TCurveCase {
  const char* Name;
  TCubic Curve;
  Extended Flatness, Tolerance;
};

class BezierTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Glob.InputFiltr = 1e-9L;  // nothing emitted is merged away
  }

  // Runs one procedure into a fresh polyline and returns its segments.
  std::vector<TSeg> Approximate(const TCubic& c, TMode mode, Extended flatness, Extended tolerance) {
    Min = Osy{1e30L, 1e30L};
    Max = Osy{-1e30L, -1e30L};
    PlineBegin(c.P0);
    if (mode == TMode::Lines) {
      BezierToLines(c.P0, c.P1, c.P2, c.P3, flatness, tolerance, Min, Max);
    } else {
      BezierToArcs(c.P0, c.P1, c.P2, c.P3, flatness, tolerance, Min, Max);
    }
    Adr start = 0, end = 0;
    Adr rec = PlineEnd(LayerOrig, start, end);
    std::vector<TSeg> segs;
    if (rec != 0 && RecKind(rec) == KindPline) {
      for (int32_t i = 0; i < PlineSegCount(rec); i++) segs.push_back(ReadSeg(PlineSegAdr(rec, i)));
    }
    FreeList(start, end);
    return segs;
  }

  // Follows the halvings in the order the procedures make them. A piece that ends where the next
  // emitted segment ends is the piece that segment replaced: every vertex of its flattening must
  // lie within the tolerance of the segment's line or circle, and an arc must be 0.95 times the
  // arc through the piece's ends and its flattening's half-length point.
  void CheckPieces(const TCubic& c, const std::vector<TSeg>& segs, size_t& next, Extended flatness,
                   Extended tolerance, int depth) {
    ASSERT_LE(depth, MaxBezierDepth) << "no emitted segment ends where a piece ends";
    if (next < segs.size() && Dist2D(c.P3, segs[next].E) < 1e-12L) {
      const TSeg& seg = segs[next++];
      ExpectNear(seg.S, c.P0);
      Adr flat = FlattenBezier(c.P0, c.P1, c.P2, c.P3, flatness);
      ASSERT_NE(flat, 0);
      ForEachVertex(flat, PlineLayout, [&](Adr v) {
        Extended d;
        Osy foot;
        if (IsArc(seg.Alfa)) {
          PerpArc(GetXY(v), seg.S, seg.E, seg.Alfa, d, foot);
        } else {
          PerpLine(GetXY(v), seg.S, seg.E, d, foot);
        }
        EXPECT_LE(d, tolerance) << "piece " << next - 1;
      });
      if (IsArc(seg.Alfa)) {
        Osy h = EnPline.HalfPoint(flat);
        Extended g = Dist2D(c.P0, c.P3), cl = Dist2D(c.P0, h), f = Dist2D(h, c.P3);
        Extended through = 4 * acosl((cl * cl + g * g - f * f) / (2 * g * cl));
        EXPECT_NEAR(double(fabsl(seg.Alfa)), double(0.95L * through), 1e-12);
      }
      FreeLoose(flat);
      return;
    }
    TCubic first, second;
    Halve(c, first, second);
    CheckPieces(first, segs, next, flatness, tolerance, depth + 1);
    CheckPieces(second, segs, next, flatness, tolerance, depth + 1);
  }

  void CheckAll(const TCurveCase& c, const std::vector<TSeg>& segs) {
    size_t next = 0;
    CheckPieces(c.Curve, segs, next, c.Flatness, c.Tolerance, 0);
    EXPECT_EQ(next, segs.size());
    // Every emitted end widened the caller's envelope, and nothing else did.
    Osy min = c.Curve.P3, max = c.Curve.P3;
    for (const TSeg& seg : segs) UniteBox(min, max, seg.E, seg.E);
    ExpectNear(Min, min);
    ExpectNear(Max, max);
  }

  static void ExpectNear(const Osy& a, const Osy& b) {
    EXPECT_NEAR(double(a.x), double(b.x), 1e-12);
    EXPECT_NEAR(double(a.y), double(b.y), 1e-12);
  }

  Osy Min, Max;
};

class BezierCurveTest : public BezierTest, public ::testing::WithParamInterface<TCurveCase> {};

TEST_P(BezierCurveTest, EveryPieceLiesWithinTheToleranceOfItsSegment) {
  const TCurveCase& c = GetParam();
  std::vector<TSeg> lines = Approximate(c.Curve, TMode::Lines, c.Flatness, c.Tolerance);
  ASSERT_FALSE(lines.empty());
  for (const TSeg& seg : lines) EXPECT_FALSE(IsArc(seg.Alfa));
  CheckAll(c, lines);
  ExpectNear(lines.back().E, c.Curve.P3);

  std::vector<TSeg> arcs = Approximate(c.Curve, TMode::Arcs, c.Flatness, c.Tolerance);
  ASSERT_FALSE(arcs.empty());
  CheckAll(c, arcs);
  ExpectNear(arcs.back().E, c.Curve.P3);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, BezierCurveTest,
    ::testing::Values(
        // Close to a quarter circle of radius 25.4, with the outline-font and the EPS values.
        TCurveCase{
            "QuarterCircleOutline", {{0, 0}, {0, 14.005L}, {11.359L, 25.4L}, {25.4L, 25.4L}}, 0.005L, 0.5L},
        TCurveCase{
            "QuarterCircleEps", {{0, 0}, {0, 14.005L}, {11.359L, 25.4L}, {25.4L, 25.4L}}, 1e-9L, 0.01L},
        TCurveCase{"SCurve", {{0, 0}, {10, 20}, {20, -20}, {30, 0}}, 0.005L, 0.05L},
        TCurveCase{"Cusp", {{0, 0}, {30, 10}, {0, 10}, {30, 0}}, 0.005L, 0.1L},
        TCurveCase{"ClockwiseBend", {{0, 0}, {5, -8}, {15, -8}, {20, 0}}, 0.005L, 0.02L},
        // Ends in its start: approximated all the same, from its halves.
        TCurveCase{"Loop", {{0, 0}, {20, 20}, {-20, 20}, {0, 0}}, 0.005L, 0.1L}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BezierTest, TheNearQuarterCircleBecomesArcsOrLines) {
  const TCubic quarter{{0, 0}, {0, 14.005L}, {11.359L, 25.4L}, {25.4L, 25.4L}};
  std::vector<TSeg> arcs = Approximate(quarter, TMode::Arcs, 0.005L, 0.5L);
  ASSERT_EQ(arcs.size(), size_t(1));  // 0.95 of 90°, within 0.5 of the curve all along
  EXPECT_LT(arcs[0].Alfa, -Eps);      // the curve turns right, so clockwise
  EXPECT_NEAR(double(arcs[0].Alfa), double(-0.95L * Pi / 2), 0.01);
  EXPECT_GT(Approximate(quarter, TMode::Lines, 0.005L, 0.5L).size(), size_t(2));
}

TEST_F(BezierTest, CollinearControlPointsGiveStraightSegments) {
  const TCubic line{{0, 0}, {3, 1.5L}, {8, 4}, {12, 6}};
  for (TMode mode : {TMode::Lines, TMode::Arcs}) {
    std::vector<TSeg> segs = Approximate(line, mode, 0.005L, 0.01L);
    ASSERT_EQ(segs.size(), size_t(1));
    EXPECT_EQ(segs[0].Alfa, 0);
    ExpectNear(segs[0].E, Osy{12, 6});
  }
}

TEST_F(BezierTest, ACurveWithinEpsOfItsStartAddsNothing) {
  const TCubic dot{{5, 5}, {5 + 1e-7L, 5}, {5, 5 + 1e-7L}, {5, 5}};
  for (TMode mode : {TMode::Lines, TMode::Arcs}) {
    EXPECT_TRUE(Approximate(dot, mode, 0.005L, 0.01L).empty());
    ExpectNear(Min, Osy{1e30L, 1e30L});  // nor widens the envelope
  }
}

TEST_F(BezierTest, FlatteningLeavesTheCallersPolylineAlone) {
  PlineBegin(Osy{-1, -1});
  PlineSeg(Osy{0, 0}, 0, Eps);
  const Adr base = MainVars.AdrBasePline, pos = MainVars.AdrPline;
  const Extended filter = Glob.InputFiltr;
  Adr flat = FlattenBezier(Osy{0, 0}, Osy{0, 10}, Osy{10, 10}, Osy{10, 0}, 0.005L);
  ASSERT_NE(flat, 0);
  EXPECT_EQ(RecNext(flat), 0);
  EXPECT_EQ(RecPrev(flat), 0);
  ExpectNear(EnPline.StartPt(flat), Osy{0, 0});
  ExpectNear(EnPline.EndPt(flat), Osy{10, 0});
  EXPECT_GT(PlineSegCount(flat), 8);
  FreeLoose(flat);
  EXPECT_EQ(MainVars.AdrBasePline, base);
  EXPECT_EQ(MainVars.AdrPline, pos);
  EXPECT_EQ(Glob.InputFiltr, filter);
  Adr start = 0, end = 0;
  Adr rec = PlineEnd(LayerOrig, start, end);
  ASSERT_EQ(PlineSegCount(rec), 1);
  ExpectNear(EnPline.StartPt(rec), Osy{-1, -1});
}

TEST_F(BezierTest, NegativeFlatnessAndToleranceCountAsZero) {
  const TCubic curve{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  for (TMode mode : {TMode::Lines, TMode::Arcs}) {
    std::vector<TSeg> negative = Approximate(curve, mode, -1, NAN);
    std::vector<TSeg> zero = Approximate(curve, mode, 0, 0);
    ASSERT_FALSE(zero.empty());
    ASSERT_EQ(negative.size(), zero.size());
    ExpectNear(negative.back().E, Osy{10, 0});
  }
}

}  // namespace

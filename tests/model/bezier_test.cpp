// Tests of Bézier curve approximation: the curve itself, sampled from its polynomial, against the
// line and arc chains that replace it, both ways round.
#include "model/pline_ops/bezier.h"

#include <cmath>

#include "common/ref_geometry.h"
#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/records/pline_builder.h"
#include "store_fixture.h"

namespace {

struct TCubic {
  Osy P0, P1, P2, P3;

  // The curve at parameter t, from the Bernstein polynomial.
  Osy At(Extended t) const {
    Extended u = 1 - t, b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return Osy{b0 * P0.x + b1 * P1.x + b2 * P2.x + b3 * P3.x, b0 * P0.y + b1 * P1.y + b2 * P2.y + b3 * P3.y};
  }
};

constexpr int CurveSamples = 2000;

// Distance from p to the curve: the nearest of the samples, refined by a ternary search of the
// parameter between its neighbours.
Extended DistToCurve(const Osy& p, const TCubic& c, const std::vector<Osy>& samples) {
  size_t nearest = 0;
  for (size_t i = 1; i < samples.size(); i++) {
    if (Dist2D(p, samples[i]) < Dist2D(p, samples[nearest])) nearest = i;
  }
  const Extended n = Extended(samples.size() - 1);
  Extended lo = std::fmax(0.0L, (Extended(nearest) - 1) / n), hi = std::fmin(1.0L, (Extended(nearest) + 1) / n);
  for (int k = 0; k < 60; k++) {
    Extended a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
    if (Dist2D(p, c.At(a)) < Dist2D(p, c.At(b))) {
      hi = b;
    } else {
      lo = a;
    }
  }
  return Dist2D(p, c.At((lo + hi) / 2));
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

  // The chain must follow the curve from its start to its end without a gap, every point of the
  // curve within the tolerance of the chain and every point of the chain within the tolerance of
  // the curve (a millionth on top, for the sampling).
  void CheckAll(const TCurveCase& c, const std::vector<TSeg>& segs) {
    ASSERT_FALSE(segs.empty());
    ExpectNear(segs.front().S, c.Curve.P0);
    ExpectNear(segs.back().E, c.Curve.P3);
    for (size_t i = 1; i < segs.size(); i++) ExpectNear(segs[i].S, segs[i - 1].E);
    const Extended bound = c.Tolerance + 1e-6L;
    std::vector<Osy> samples;
    for (int i = 0; i <= CurveSamples; i++) samples.push_back(c.Curve.At(Extended(i) / CurveSamples));
    Extended worst = 0;
    for (const Osy& p : samples) {
      Extended d = INFINITY;
      for (const TSeg& seg : segs) d = std::fmin(d, DistToSeg(p, seg));
      worst = std::fmax(worst, d);
    }
    EXPECT_LE(double(worst), double(bound)) << "from the curve to the chain";
    worst = 0;
    for (const TSeg& seg : segs) {
      for (int k = 0; k <= 16; k++) worst = std::fmax(worst, DistToCurve(RefSegPoint(seg, k / 16.0L), c.Curve, samples));
    }
    EXPECT_LE(double(worst), double(bound)) << "from the chain to the curve";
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

TEST_P(BezierCurveTest, TheChainStaysWithinTheToleranceOfTheCurve) {
  const TCurveCase& c = GetParam();
  std::vector<TSeg> lines = Approximate(c.Curve, TMode::Lines, c.Flatness, c.Tolerance);
  for (const TSeg& seg : lines) EXPECT_FALSE(IsArc(seg.Alfa));
  CheckAll(c, lines);
  CheckAll(c, Approximate(c.Curve, TMode::Arcs, c.Flatness, c.Tolerance));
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

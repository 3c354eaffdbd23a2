// Tests of the segment primitives: crossings of lines and arcs, perpendicular feet, angular ranges.
#include "model/geom/seg_cross.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Tolerance for the expected coordinates, much tighter than the slack the primitives allow, so a
// point accepted within that slack must still be placed where the case expects.
constexpr double Tol = 1e-9;

// Selects the entry point RunPrimitive calls; Cross goes through the general SegCross dispatcher.
enum TPrim { LL, LA, AL, AA, Cross };

// For LA and AL segment 1 is the line and segment 2 the arc.
struct TCrossCase {
  // Also returned by the name generator at the end of the instantiation, so each name must be
  // unique and valid as a gtest parameter name.
  const char* Name;
  TPrim Prim;
  Osy S1, E1;
  // Zero makes segment 1 a line; otherwise it is the signed sweep of an arc, and the case named
  // ClockwiseArcAlongArc uses a negative sweep.
  Extended Alfa1;
  Osy S2, E2;
  Extended Alfa2;
  // Expected return value; P1 and P2 are checked only up to this count, so unused ones stay
  // default.
  int Count;
  Osy P1, P2;
};

// Maps the case to one call; LA and AL take the same arguments, S1/E1 as the line and S2/E2 with
// Alfa2 as the arc, and differ only in the order of the points found: the LineArcAlongLine and
// LineArcAlongArc cases expect the same two points in opposite orders.
int RunPrimitive(const TCrossCase& c, Osy& p1, Osy& p2) {
  switch (c.Prim) {
    case LL:
      return SegCrossLL(c.S1, c.E1, c.S2, c.E2, p1, p2);
    case LA:
      return SegCrossLA(c.S1, c.E1, c.S2, c.E2, c.Alfa2, p1, p2);
    case AL:
      return SegCrossAL(c.S1, c.E1, c.S2, c.E2, c.Alfa2, p1, p2);
    case AA:
      return SegCrossAA(c.S1, c.E1, c.Alfa1, c.S2, c.E2, c.Alfa2, p1, p2);
    case Cross:
      return SegCross(c.S1, c.E1, c.Alfa1, c.S2, c.E2, c.Alfa2, p1, p2);
  }
  // Not reached for any enumerator; a -1 would never equal a case's Count, so the ASSERT would
  // fail.
  return -1;
}

class SegCrossCases : public ::testing::TestWithParam<TCrossCase> {};

// ASSERT ends the case on a wrong count, so points from a failed call are never compared.
TEST_P(SegCrossCases, CountAndOrderedPoints) {
  const TCrossCase& c = GetParam();
  Osy p1, p2;
  ASSERT_EQ(RunPrimitive(c, p1, p2), c.Count);
  // Points are compared in order, so the test also checks ordering: FoldingBackOverlaps gives
  // segment 2 from (10,0) to (4,0), yet expects (4,0) first, ordered from S1 along segment 1.
  if (c.Count >= 1) {
    EXPECT_NEAR(double(p1.x), double(c.P1.x), Tol);
    EXPECT_NEAR(double(p1.y), double(c.P1.y), Tol);
  }
  if (c.Count == 2) {
    EXPECT_NEAR(double(p2.x), double(c.P2.x), Tol);
    EXPECT_NEAR(double(p2.y), double(c.P2.y), Tol);
  }
}

const Osy O{0, 0}, X10{10, 0};
// With the chord from (5,0) to (-5,0), Half gives a semicircle of radius 5 about the origin
// through (0,5), as the PerpArc checks below show.
const Extended Half = Pi, Quarter = Pi / 2;

// TouchesWithinEps and MissesBeyondEps bracket the primitives' slack: a gap of 5e-7 still counts
// as one touching point, a gap of 2e-6 does not.
INSTANTIATE_TEST_SUITE_P(
    Segments, SegCrossCases,
    ::testing::Values(
        TCrossCase{"LineCrossesLine", LL, O, X10, 0, {5, -5}, {5, 5}, 0, 1, {5, 0}, {}},
        TCrossCase{"CornerJoint", LL, O, X10, 0, {10, 0}, {10, 5}, 0, 1, {10, 0}, {}},
        TCrossCase{"CollinearOverlapOrderedFromS1", LL, O, X10, 0, {2, 0}, {12, 0}, 0, 2, {2, 0}, {10, 0}},
        TCrossCase{"StraightContinuation", LL, O, X10, 0, {10, 0}, {20, 0}, 0, 1, {10, 0}, {}},
        TCrossCase{"ParallelApart", LL, O, X10, 0, {0, 1}, {10, 1}, 0, 0, {}, {}},
        TCrossCase{"FoldingBackOverlaps", LL, O, X10, 0, {10, 0}, {4, 0}, 0, 2, {4, 0}, {10, 0}},
        TCrossCase{"EndsAtTheStartFromBehind", LL, O, X10, 0, {-5, 0}, {0, 0}, 0, 1, {0, 0}, {}},
        TCrossCase{"CoversSegmentOne", LL, O, X10, 0, {15, 0}, {-5, 0}, 0, 2, {0, 0}, {10, 0}},
        TCrossCase{"CollinearApart", LL, O, X10, 0, {12, 0}, {15, 0}, 0, 0, {}, {}},
        TCrossCase{"TouchesWithinEps", LL, O, X10, 0, {5, 5e-7}, {5, 5}, 0, 1, {5, 0}, {}},
        TCrossCase{"MissesBeyondEps", LL, O, X10, 0, {5, 2e-6}, {5, 5}, 0, 0, {}, {}},
        TCrossCase{"LineArcAlongLine", LA, {-10, 0}, X10, 0, {5, 0}, {-5, 0}, Half, 2, {-5, 0}, {5, 0}},
        TCrossCase{"LineArcAlongArc", AL, {-10, 0}, X10, 0, {5, 0}, {-5, 0}, Half, 2, {5, 0}, {-5, 0}},
        TCrossCase{"LineTangentToArc", LA, {-10, 5}, {10, 5}, 0, {5, 0}, {-5, 0}, Half, 1, {0, 5}, {}},
        TCrossCase{"LineTangentWithinEps",
                   LA,
                   {-10, 5.0000005L},
                   {10, 5.0000005L},
                   0,
                   {5, 0},
                   {-5, 0},
                   Half,
                   1,
                   {0, 5.0000005L},
                   {}},
        TCrossCase{"LineMissesArcOnItsCircle", LA, {-10, -1}, {10, -1}, 0, {5, 0}, {-5, 0}, Half, 0, {}, {}},
        TCrossCase{"LineOutsideCircle", LA, {-10, 6}, {10, 6}, 0, {5, 0}, {-5, 0}, Half, 0, {}, {}},
        TCrossCase{"LineEndsAtArcStart", LA, {10, 0}, {5, 0}, 0, {5, 0}, {-5, 0}, Half, 1, {5, 0}, {}},
        TCrossCase{"ClockwiseArcAlongArc", AL, {-10, 0}, X10, 0, {-5, 0}, {5, 0}, -Half, 2, {-5, 0}, {5, 0}},
        TCrossCase{
            "ArcsContinueOnOneCircle", AA, {5, 0}, {0, 5}, Quarter, {0, 5}, {-5, 0}, Quarter, 1, {0, 5}, {}},
        TCrossCase{
            "HalvesMakeTheWholeCircle", AA, {5, 0}, {-5, 0}, Half, {-5, 0}, {5, 0}, Half, 2, {5, 0}, {-5, 0}},
        TCrossCase{"OppositeArcsShareTheirStart",
                   AA,
                   {5, 0},
                   {0, 5},
                   Quarter,
                   {5, 0},
                   {0, -5},
                   -Quarter,
                   1,
                   {5, 0},
                   {}},
        TCrossCase{
            "OverlapOnOneCircle", AA, {5, 0}, {-5, 0}, Half, {0, 5}, {0, -5}, Half, 2, {0, 5}, {-5, 0}},
        TCrossCase{"ArcsOfOneCircleApart", AA, {5, 0}, {0, 5}, Quarter, {-5, 0}, {0, -5}, Quarter, 0, {}, {}},
        TCrossCase{"ArcsCross",
                   AA,
                   {5, 0},
                   {-5, 0},
                   Half,
                   {10, 0},
                   {0, 0},
                   Half,
                   1,
                   {2.5L, 4.3301270189221932338L},
                   {}},
        TCrossCase{"ArcsTouchOutside", AA, {0, -5}, {0, 5}, Half, {10, 5}, {10, -5}, Half, 1, {5, 0}, {}},
        TCrossCase{"ArcsFarApart", AA, {5, 0}, {-5, 0}, Half, {25, 0}, {15, 0}, Half, 0, {}, {}},
        TCrossCase{"DispatchArcThenLineOrdersAlongTheArc",
                   Cross,
                   {5, 0},
                   {-5, 0},
                   Half,
                   {-10, 0},
                   X10,
                   0,
                   2,
                   {5, 0},
                   {-5, 0}},
        TCrossCase{"DispatchLineThenArcOrdersAlongTheLine",
                   Cross,
                   {-10, 0},
                   X10,
                   0,
                   {5, 0},
                   {-5, 0},
                   Half,
                   2,
                   {-5, 0},
                   {5, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A true result means the foot lies on the segment; on false the foot is still the projection onto
// the infinite line, so (12,-3) gives (12,0); a point a hair past the end still counts.
TEST(PerpTest, FeetOnAndOffTheSegment) {
  Extended d;
  Osy foot;
  EXPECT_TRUE(PerpLine({5, 3}, O, X10, d, foot));
  EXPECT_NEAR(double(d), 3, Tol);
  EXPECT_NEAR(double(foot.x), 5, Tol);
  EXPECT_FALSE(PerpLine({12, -3}, O, X10, d, foot));  // the foot is still returned
  EXPECT_NEAR(double(foot.x), 12, Tol);
  EXPECT_NEAR(double(foot.y), 0, Tol);
  EXPECT_TRUE(PerpLine({10.0000005L, 1}, O, X10, d, foot));  // slack at the end

  // The foot of (0,10) on the upper semicircle is (0,5) at distance 5; (0,-10) falls outside that
  // arc but inside the reversed one, the lower half.
  EXPECT_TRUE(PerpArc({0, 10}, {5, 0}, {-5, 0}, Half, d, foot));
  EXPECT_NEAR(double(d), 5, Tol);
  EXPECT_NEAR(double(foot.y), 5, Tol);
  EXPECT_FALSE(PerpArc({0, -10}, {5, 0}, {-5, 0}, Half, d, foot));
  EXPECT_TRUE(PerpArc({0, -10}, {-5, 0}, {5, 0}, Half, d, foot));  // the lower half
}

// The range runs from the second argument to the third and wraps through 0 when the start exceeds
// the end, so 0.1 and 6.2 lie in [6,1] but 3 does not; an excess of 0.5e-6 is accepted, 2e-6 is
// not.
TEST(AngleRangeTest, PlainAndWrappingRangesWithSlack) {
  EXPECT_TRUE(AngleInRange(1, 0.5L, 2));
  EXPECT_TRUE(AngleInRange(2 + 0.5e-6L, 0.5L, 2));
  EXPECT_FALSE(AngleInRange(2 + 2e-6L, 0.5L, 2));
  EXPECT_TRUE(AngleInRange(0.1L, 6, 1));  // wraps through 0
  EXPECT_TRUE(AngleInRange(6.2L, 6, 1));
  EXPECT_FALSE(AngleInRange(3, 6, 1));
  // Angles are brought into [0, 2π): -π/2 becomes 3π/2 and 5π becomes π; a tiny negative angle
  // must not round up to 2π, hence both bounds.
  EXPECT_NEAR(double(WrapAngle(-Pi / 2)), double(3 * Pi / 2), 1e-15);
  EXPECT_NEAR(double(WrapAngle(5 * Pi)), double(Pi), 1e-15);
  EXPECT_GE(WrapAngle(-1e-30L), 0);
  EXPECT_LT(WrapAngle(-1e-30L), 2 * Pi);
}

// Distance from p to a segment, measured independently of the primitives.
Extended DistToSeg(const Osy& p, const Osy& s, const Osy& e, Extended alfa) {
  // Line: projects p onto s→e, clamps the parameter to [0,1] and measures to the clamped point; a
  // zero-length segment gives t = 0, the distance to s.
  if (!IsArc(alfa)) {
    Extended dx = e.x - s.x, dy = e.y - s.y, len2 = dx * dx + dy * dy;
    Extended t = len2 > 0 ? ((p.x - s.x) * dx + (p.y - s.y) * dy) / len2 : 0;
    t = std::fmax(0.0L, std::fmin(1.0L, t));
    return std::hypot(p.x - s.x - t * dx, p.y - s.y - t * dy);
  }
  // Arc: the angle of p is measured from the start in the sense of alfa, modulo 2π; within |alfa|
  // the distance is radial, |distance to centre − r|. For alfa = -π/2, a0 = 0, ap = -π/4, swept is
  // π/4, so radial.
  Osy c;
  Extended r;
  ArcCentre(s, e, alfa, c, r);
  Extended a0 = std::atan2(s.y - c.y, s.x - c.x), ap = std::atan2(p.y - c.y, p.x - c.x);
  Extended swept = std::fmod(alfa > 0 ? ap - a0 : a0 - ap, 2 * Pi);
  if (swept < 0) swept += 2 * Pi;
  if (swept <= std::fabs(alfa)) return std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r);
  // Outside the swept range, the nearer end point is taken.
  return std::fmin(std::hypot(p.x - s.x, p.y - s.y), std::hypot(p.x - e.x, p.y - e.y));
}

// Every reported crossing lies on both segments, whichever order the segments are given in, and
// both orders find the same number of points.
TEST(SegCrossProperty, EveryCrossingLiesOnBothSegments) {
  // Fixed seed keeps the cases reproducible, so a reported case index can be run again.
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> coord(-10, 10), angle(-6, 6);
  std::bernoulli_distribution arc(0.5);
  int found = 0;
  for (int i = 0; i < 4000; i++) {
    Osy s1{coord(rng), coord(rng)}, e1{coord(rng), coord(rng)}, s2{coord(rng), coord(rng)},
        e2{coord(rng), coord(rng)};
    // About half the segments are arcs with sweeps up to 6 radians either way; zero gives a line.
    Extended a1 = arc(rng) ? angle(rng) : 0, a2 = arc(rng) ? angle(rng) : 0;
    Osy p1, p2, q1, q2;
    int n = SegCross(s1, e1, a1, s2, e2, a2, p1, p2);
    // The swapped call may order its points differently, so only its count is compared and the
    // first call's points are checked against both segments.
    int m = SegCross(s2, e2, a2, s1, e1, a1, q1, q2);
    EXPECT_EQ(n, m) << "case " << i;
    for (int k = 0; k < n; k++) {
      const Osy& p = k == 0 ? p1 : p2;
      EXPECT_LT(double(DistToSeg(p, s1, e1, a1)), 1e-5) << "case " << i;
      EXPECT_LT(double(DistToSeg(p, s2, e2, a2)), 1e-5) << "case " << i;
    }
    found += n;
  }
  // Guards against a sample so sparse in crossings that the checks above pass trivially.
  EXPECT_GT(found, 1000);  // the sample does exercise crossings
}

// Crossings of segments measured beforehand are SegCross's to the last bit, for random pairs and
// for pairs joined end to start, where the primitives take their joint shortcuts.
TEST(SegCrossProperty, MeasuredOnceGivesTheSameBits) {
  std::mt19937 rng(90210);
  std::uniform_real_distribution<double> coord(-10, 10), angle(-6, 6);
  std::bernoulli_distribution arc(0.5);
  // Lines get a default TArcGeom, arcs one measured beforehand, as SegCrossOf takes.
  auto geom = [](const Osy& s, const Osy& e, Extended a) { return IsArc(a) ? ArcGeom(s, e, a) : TArcGeom{}; };
  for (int i = 0; i < 4000; i++) {
    Osy s1{coord(rng), coord(rng)}, e1{coord(rng), coord(rng)}, s2{coord(rng), coord(rng)},
        e2{coord(rng), coord(rng)};
    // Odd cases join segment 2's start to segment 1's end, and every fourth case also closes the
    // loop with e2 = s1, so joined pairs are exercised.
    if (i % 2) s2 = e1;
    if (i % 4 == 3) e2 = s1;
    Extended a1 = arc(rng) ? angle(rng) : 0, a2 = arc(rng) ? angle(rng) : 0;
    Osy p1, p2, q1, q2;
    int n = SegCross(s1, e1, a1, s2, e2, a2, p1, p2);
    // Points are compared with ==, not a tolerance: measuring beforehand must not change a single
    // bit.
    ASSERT_EQ(SegCrossOf(s1, e1, a1, geom(s1, e1, a1), s2, e2, a2, geom(s2, e2, a2), q1, q2), n) << "case " << i;
    for (int k = 0; k < n; k++) {
      const Osy &p = k == 0 ? p1 : p2, &q = k == 0 ? q1 : q2;
      EXPECT_TRUE(p.x == q.x && p.y == q.y) << "case " << i;
    }
  }
}

// Lines passing each other closely: a pair nearer than half the tolerance always meets, one farther
// than four tolerances never does, whichever segment comes first.
TEST(SegCrossProperty, CloseLinesMeetWithinTheTolerance) {
  std::mt19937 rng(6809);
  std::uniform_real_distribution<double> coord(-10, 10), dir(0, 2 * M_PI), len(1e-4, 5), gap(-6e-6, 6e-6), at(-0.2, 1.2);
  int near = 0, far = 0;
  for (int i = 0; i < 20000; i++) {
    Osy s1{coord(rng), coord(rng)}, e1{coord(rng), coord(rng)};
    // Segment 2 passes a point beside segment 1 (or beside its line, past its ends) at a small gap.
    Extended t = at(rng), g = gap(rng), phi = dir(rng), l = len(rng), u = at(rng);
    Extended dx = e1.x - s1.x, dy = e1.y - s1.y, n = sqrtl(dx * dx + dy * dy);
    // q sits at parameter t along segment 1, possibly past its ends since t spans [-0.2,1.2],
    // moved by g along the unit normal (-dy, dx)/n.
    Osy q{s1.x + t * dx - g * dy / n, s1.y + t * dy + g * dx / n};
    // Segment 2 has length l and direction phi and passes q at fraction u of its length, which may
    // also lie past its ends.
    Osy s2{q.x - u * l * cosl(phi), q.y - u * l * sinl(phi)}, e2{q.x + (1 - u) * l * cosl(phi), q.y + (1 - u) * l * sinl(phi)};
    // For segments that do not cross, the nearest end point to the other segment gives their
    // distance.
    Extended apart = std::min({DistToSeg(s2, s1, e1, 0), DistToSeg(e2, s1, e1, 0), DistToSeg(s1, s2, e2, 0),
                               DistToSeg(e1, s2, e2, 0)});
    Osy p1, p2;
    bool crossing = SegCross(s1, e1, 0, s2, e2, 0, p1, p2) > 0, crossing21 = SegCross(s2, e2, 0, s1, e1, 0, p1, p2) > 0;
    // Segments that cross properly are apart by nothing, whatever their end points say.
    Extended c1 = dx * (s2.y - s1.y) - dy * (s2.x - s1.x), c2 = dx * (e2.y - s1.y) - dy * (e2.x - s1.x);
    Extended fx = e2.x - s2.x, fy = e2.y - s2.y;
    Extended c3 = fx * (s1.y - s2.y) - fy * (s1.x - s2.x), c4 = fx * (e1.y - s2.y) - fy * (e1.x - s2.x);
    if ((c1 < 0) != (c2 < 0) && (c3 < 0) != (c4 < 0)) apart = 0;
    // Between Eps/2 and 4·Eps either answer is accepted; only the clear cases are judged.
    if (apart < Eps / 2) {
      EXPECT_TRUE(crossing && crossing21) << "case " << i;
      near++;
    } else if (apart > 4 * Eps) {
      EXPECT_FALSE(crossing || crossing21) << "case " << i;
      far++;
    }
  }
  // Both clear bands must be sampled enough for the test to mean something.
  EXPECT_GT(near, 2000);
  EXPECT_GT(far, 2000);
}

// The joint shortcut never hides a second point: random pairs joined end to start, lines folding
// back exactly, arcs turning back along their circle or a tangent and arcs crossing again, in both
// senses. It does take most random pairs.
TEST(SegCrossProperty, JointShortcutNeverHidesASecondPoint) {
  std::mt19937 rng(8086);
  std::uniform_real_distribution<double> coord(-10, 10), angle(-6, 6), small(-0.01, 0.01);
  std::bernoulli_distribution arc(0.5);
  auto geom = [](const Osy& s, const Osy& e, Extended a) { return IsArc(a) ? ArcGeom(s, e, a) : TArcGeom{}; };
  int cases = 0, randomTaken = 0;
  // Both segments meet at e1; whenever MeetOnlyAtJoint takes the shortcut, SegCross must report at
  // most the one joint point. The shortcut flag is returned so random pairs taking it can be
  // counted.
  auto check = [&](const Osy& s1, const Osy& e1, Extended a1, const Osy& e2, Extended a2) {
    Osy p1, p2;
    int n = SegCross(s1, e1, a1, e1, e2, a2, p1, p2);
    bool shortcut = MeetOnlyAtJoint(s1, e1, a1, geom(s1, e1, a1), e1, e2, a2, geom(e1, e2, a2));
    if (shortcut) EXPECT_LE(n, 1) << "case " << cases;
    cases++;
    return shortcut;
  };
  constexpr int Pairs = 6000;
  for (int i = 0; i < Pairs; i++) {
    Osy s1{coord(rng), coord(rng)}, e1{coord(rng), coord(rng)}, e2{coord(rng), coord(rng)};
    Extended a1 = arc(rng) ? angle(rng) : 0, a2 = arc(rng) ? angle(rng) : 0;
    randomTaken += check(s1, e1, a1, e2, a2);
    // Turning back: along the same chord, or onto the first point itself, barely bent.
    Osy back{e1.x + (s1.x - e1.x) * 0.5L, e1.y + (s1.y - e1.y) * 0.5L};
    check(s1, e1, a1, back, a1 == 0 ? 0 : -a1 * 0.5L);
    check(s1, e1, 0, back, small(rng));
    // Slightly bent arcs out and back onto s1 itself.
    check(s1, e1, small(rng), s1, -small(rng));
    // The same circle continued, and a circle of another radius through the joint.
    check(s1, e1, a1 == 0 ? 1 : a1, s1, a1 == 0 ? 1 : a1);
  }
  // The shortcut must take more than half the random pairs.
  EXPECT_GT(randomTaken, Pairs / 2);
}

}  // namespace

// Tests of the polyline entity: creation, queries, transforms, breaking and LoopTest.
#include "model/entities/pline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "entity_fixture.h"
#include "intersect_fixture.h"
#include "model/pline_ops/loop_test.h"

namespace {

// Shared tolerance for centres, radii, envelopes, crossing points and distances, where results
// come from floating arithmetic and are not expected to be exact.
constexpr double Tol = 1e-9;

using PlineTest = EntityTest;

// ---- Shapes through one checker -------------------------------------------------------------

struct TShapeCase {
  const char* Name;
  // Builds the shape into the list passed by reference and returns the record the test checks.
  std::function<Adr(Adr&, Adr&)> Make;
  // Expected record size in bytes: 67 for one segment, 97 for two, 157 for four, so each segment
  // adds 30.
  int32_t Size;
  // Bit 1 marks a closed outline and bit 2 a clockwise one, so 1 is closed counter-clockwise and 3
  // closed clockwise.
  uint8_t Extra;  // after creation
  bool Open;
  double Length;
  Osy Min, Max;
  Osy Half;  // HalfPoint
  // Rows that are not circles expect centre (0, 0) and radius 0, so IsCircle must write both
  // outputs even when it answers false.
  bool Circle;
  Osy Centre;
  double Radius;
};

// Combines the entity fixture's list S, E with a TShapeCase parameter.
class ShapeCases : public EntityTest, public ::testing::WithParamInterface<TShapeCase> {};

// Each shape is checked as made and reversed: length, envelope and closedness do not depend on the
// direction, and a closed outline's clockwise bit flips.
TEST_P(ShapeCases, QueriesAsMadeAndReversed) {
  const TShapeCase& c = GetParam();
  Adr rec = c.Make(S, E);
  ASSERT_NE(rec, 0);
  EXPECT_EQ(RecSize(rec), c.Size);
  EXPECT_EQ(RecExtra(rec), c.Extra);
  EXPECT_EQ(RecKind(rec), KindPline);
  // A freshly created record carries FlagNew and nothing else.
  EXPECT_EQ(RecFlags(rec), FlagNew);
  // HalfPoint and IsCircle are checked once, on the record as made, before any reversal.
  EXPECT_PT_NEAR(EnPline.HalfPoint(rec), double(c.Half.x), double(c.Half.y), 1e-9);
  Osy centre;
  Extended r;
  EXPECT_EQ(EnPline.IsCircle(rec, centre, r), c.Circle);
  EXPECT_PT_NEAR(centre, double(c.Centre.x), double(c.Centre.y), Tol);
  EXPECT_NEAR(double(r), c.Radius, Tol);
  // The second pass runs on the record reversed by the ChangeDir at the end of the first pass.
  for (int pass = 0; pass < 2; pass++) {
    SCOPED_TRACE(pass == 0 ? "as made" : "reversed");
    EXPECT_EQ(EnPline.OpenPline(rec), c.Open);
    EXPECT_NEAR(double(EnPline.Length(rec)), c.Length, 1e-9);
    Osy min, max;
    EnPline.Envelope(rec, min, max);
    EXPECT_PT_NEAR(min, double(c.Min.x), double(c.Min.y), Tol);
    EXPECT_PT_NEAR(max, double(c.Max.x), double(c.Max.y), Tol);
    // The stored clockwise bit, flipped on the reversed pass for closed records only. For
    // RectangleCounterClockwise (Extra 1) this is false as made and true reversed.
    bool clockwise = ((c.Extra & ExtraClockwise) != 0) != (pass == 1 && !c.Open);
    // FindDir must report clockwise only for closed outlines; an open polyline always gives false.
    EXPECT_EQ(EnPline.FindDir(rec), clockwise && !c.Open);
    // The second call, at the end of the reversed pass, turns the record back to its first
    // direction.
    EnPline.ChangeDir(rec);
  }
}

const TShapeCase ShapeRows[] = {
    {"Circle",
     [](Adr& s, Adr& e) {
       // Four quarter arcs starting at (5, 0), so the half point of the 10π outline is the
       // opposite point (-5, 0).
       return EnPline.CircleAdd({0, 0}, 5, LayerOrig, s, e);
     },
     157,
     1,
     false,
     double(10 * Pi),
     {-5, -5},
     {5, 5},
     {-5, 0},
     true,
     {0, 0},
     5},
    {"RectangleCounterClockwise",
     [](Adr& s, Adr& e) {
       // Corners given in this order make a counter-clockwise outline. Half of 30 is 15, reached
       // by going 10 along y = 0 and 5 up, at (10, 5).
       return EnPline.RectangleAdd({0, 0}, {10, 5}, LayerOrig, s, e);
     },
     157,
     1,
     false,
     30,
     {0, 0},
     {10, 5},
     {10, 5},
     false,
     {},
     0},
    {"RectangleClockwise",
     [](Adr& s, Adr& e) {
       // Swapping the corners' y values gives a clockwise outline (Extra 3); 15 along from (0, 5)
       // ends at (10, 0).
       return EnPline.RectangleAdd({0, 5}, {10, 0}, LayerOrig, s, e);
     },
     157,
     3,
     false,
     30,
     {0, 0},
     {10, 5},
     {10, 0},
     false,
     {},
     0},
    {"Line",
     [](Adr& s, Adr& e) {
       // The result of LineAdd is not used; the new record is taken from E, the list end it is
       // appended to.
       EnPline.LineAdd({0, 0}, {10, 0}, LayerOrig, s, e);
       return e;
     },
     67,
     0,
     true,
     10,
     {0, 0},
     {10, 0},
     {5, 0},
     false,
     {},
     0},
    {"HalfCircleArc",
     [](Adr& s, Adr& e) {
       // A positive sweep of π from (1, 0) to (-1, 0) passes through (0, 1), so the envelope
       // reaches y = 1 and the half point is (0, 1).
       return EnPline.ArcAdd({1, 0}, {-1, 0}, Pi, LayerOrig, s, e);
     },
     67,
     0,
     true,
     double(Pi),
     {-1, 0},
     {1, 1},
     {0, 1},
     false,
     {},
     0},
    {"OutAndBack",
     [](Adr& s, Adr& e) {
       // Ends at its own start yet is expected open; its half point is the turn at (10, 0), 10
       // along a 20-long path.
       return EntityTest::MakePline({0, 0}, {{0, {10, 0}}, {0, {0, 0}}}, s, e);
     },
     97,
     0,
     true,
     20,
     {0, 0},
     {10, 0},
     {10, 0},
     false,
     {},
     0},
    {"ClosedTwoArcs",
     [](Adr& s, Adr& e) {
       // Two half arcs of sweep π from (2, 0) to (-2, 0) and back form a circle of radius 2, which
       // IsCircle recognises, with length 4π.
       return EntityTest::MakePline({2, 0}, {{Pi, {-2, 0}}, {Pi, {2, 0}}}, s, e, 1);
     },
     97,
     1,
     false,
     double(4 * Pi),
     {-2, -2},
     {2, 2},
     {-2, 0},
     true,
     {0, 0},
     2},
};

// Each instance is named after its row's Name.
INSTANTIATE_TEST_SUITE_P(Pline, ShapeCases, ::testing::ValuesIn(ShapeRows),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlineTest, CircleLayout) {
  // A circle of radius 3 about (1, 2), placed on layer 7.
  Adr c = EnPline.CircleAdd({1, 2}, 3, 7, S, E);
  EXPECT_EQ(RecLayer(c), 7);
  EXPECT_EQ(RecSavedFlags(c), 0);
  std::vector<Osy> v = Vertices(c);
  // The circle starts at centre plus (r, 0) and runs counter-clockwise. A tolerance of 0 means
  // every vertex must be exact.
  const double expect[5][2] = {{4, 2}, {1, 5}, {-2, 2}, {1, -1}, {4, 2}};
  for (int i = 0; i < 5; i++) EXPECT_PT_NEAR(v[i], expect[i][0], expect[i][1], 0);
  // Each of the four quarter arcs stores a sweep of exactly π/2.
  for (Extended a : Alfas(c)) EXPECT_EQ(a, Pi / 2);
}

TEST_F(PlineTest, LengthOfACircleIsTwoPiR) {
  for (Extended r : {Eps, 0.001L, 1.0L, 123.456L, 1e5L}) {
    Adr c = EnPline.CircleAdd({-3, 7}, r, LayerOrig, S, E);
    // Comparing the ratio to 2πr keeps one relative tolerance fitting radii from Eps up to 1e5.
    EXPECT_NEAR(double(EnPline.Length(c) / (2 * Pi * r)), 1, 1e-12) << double(r);
  }
}

// Each call either returns 0 or, for LineAdd, whose result is not checked, must append nothing; S
// and E still being 0 at the end proves no record was added.
TEST_F(PlineTest, DegenerateCreationMakesNothing) {
  const Extended inf = INFINITY, nan = NAN;
  // A line only 5e-7 long is too short to make.
  EnPline.LineAdd({1, 1}, {1 + 5e-7L, 1}, LayerOrig, S, E);
  EXPECT_EQ(EnPline.ArcAdd({0, 0}, {0, 0}, 1, LayerOrig, S, E), 0);
  // A sweep of a full 2π is refused, as are a zero chord and a NaN sweep.
  EXPECT_EQ(EnPline.ArcAdd({0, 0}, {1, 0}, 2 * Pi, LayerOrig, S, E), 0);
  EXPECT_EQ(EnPline.ArcAdd({0, 0}, {1, 0}, nan, LayerOrig, S, E), 0);
  EXPECT_EQ(EnPline.CircleAdd({0, 0}, 0.5e-6L, LayerOrig, S, E), 0);
  EXPECT_EQ(EnPline.CircleAdd({0, 0}, nan, LayerOrig, S, E), 0);
  EXPECT_EQ(EnPline.CircleAdd({0, 0}, inf, LayerOrig, S, E), 0);
  // A rectangle 1e-7 high is refused, like a zero circle.
  EXPECT_EQ(EnPline.RectangleAdd({0, 0}, {10, 1e-7L}, LayerOrig, S, E), 0);
  EXPECT_EQ(EnPline.RectangleAdd({0, 0}, {nan, 5}, LayerOrig, S, E), 0);
  EnPline.LineAdd({0, 0}, {inf, 0}, LayerOrig, S, E);
  EXPECT_EQ(S, 0);
  EXPECT_EQ(E, 0);
}

// ---- ChangeDir ---------------------------------------------------------------------------------

TEST_F(PlineTest, ChangeDirOfRectangleCircleAndLine) {
  Adr rect = EnPline.RectangleAdd({0, 0}, {10, 5}, LayerOrig, S, E);
  // Reversal keeps the start (0, 0) and runs the corners the other way.
  EnPline.ChangeDir(rect);
  std::vector<Osy> v = Vertices(rect);
  const double expect[5][2] = {{0, 0}, {0, 5}, {10, 5}, {10, 0}, {0, 0}};
  for (int i = 0; i < 5; i++) EXPECT_PT_NEAR(v[i], expect[i][0], expect[i][1], 0);
  // The reversed rectangle is closed and clockwise (3).
  EXPECT_EQ(RecExtra(rect), 3);

  Adr circle = EnPline.CircleAdd({0, 0}, 5, LayerOrig, S, E);
  EnPline.ChangeDir(circle);
  EXPECT_EQ(RecExtra(circle), 3);
  // Reversing a circle negates every quarter-arc sweep to -π/2.
  for (Extended a : Alfas(circle)) EXPECT_EQ(a, -Pi / 2);

  EnPline.LineAdd({0, 0}, {10, 0}, LayerOrig, S, E);
  // Marked selected so the next checks can show that ChangeDir clears the selection of an open
  // line and leaves its Extra at 0.
  SetRecFlags(E, FlagNew | FlagSelected);
  EnPline.ChangeDir(E);
  EXPECT_EQ(RecExtra(E), 0);
  EXPECT_FALSE(RecSelected(E));
}

TEST_F(PlineTest, ChangeDirTwiceIsByteIdentical) {
  for (int n : {1, 2, 3, 4, 7}) {
    std::vector<TSegIn> segs;
    // Odd segments get a sweep of 0.3·i and even ones are straight; segment 3, for example, ends
    // at (3, 4) with sweep 0.9.
    for (int i = 1; i <= n; i++) segs.push_back({i % 2 ? 0.3L * i : 0, {Extended(i), Extended(i * i % 5)}});
    Adr rec = MakePline({0, 0}, segs, S, E, 1);
    std::vector<uint8_t> before = Bytes(rec);
    EnPline.ChangeDir(rec);
    // One reversal must change the bytes, so the final equality is not trivially met.
    EXPECT_NE(Bytes(rec), before);
    EnPline.ChangeDir(rec);
    // Two reversals must restore every byte, including sweep signs and the Extra bits.
    EXPECT_EQ(Bytes(rec), before) << n << " segments";
  }
}

// ---- OpenPline, FindDir, LoopTest --------------------------------------------------------------

TEST_F(PlineTest, OpenPlineStoresTheClosedBitOnly) {
  Adr square = MakePline({0, 0}, {{0, {10, 0}}, {0, {10, 10}}, {0, {0, 10}}, {0, {0, 0}}}, S, E, 0);
  // A square made with Extra 0 is still reported closed, and OpenPline stores 1.
  EXPECT_FALSE(EnPline.OpenPline(square));
  EXPECT_EQ(RecExtra(square), 1);
  Adr open = MakePline({0, 0}, {{0, {10, 0}}, {0, {10, 10}}}, S, E, 3);
  EXPECT_TRUE(EnPline.OpenPline(open));
  // An open record made with Extra 3 keeps only the clockwise bit, giving 2.
  EXPECT_EQ(RecExtra(open), 2);  // the clockwise bit stays as it was
}

TEST_F(PlineTest, FigureEightCrossesItself) {
  // The two diagonals from (0, 0) to (10, 10) and from (10, 0) to (0, 10) cross at (5, 5).
  Adr eight = MakePline({0, 0}, {{0, {10, 10}}, {0, {10, 0}}, {0, {0, 10}}, {0, {0, 0}}}, S, E);
  Osy p1, p2;
  Adr adrP = 0;
  // One crossing is reported, with p1 at (5, 5) and adrP at the first segment.
  EXPECT_EQ(EnPline.LoopTest(eight, p1, p2, adrP), 1);
  EXPECT_PT_NEAR(p1, 5, 5, Tol);
  EXPECT_EQ(adrP, PlineSegAdr(eight, 0));
  EXPECT_FALSE(EnPline.FindDir(eight));
  // Afterwards the stored Extra is exactly ExtraClockwise.
  EXPECT_EQ(RecExtra(eight), ExtraClockwise);  // closed outline crossing itself

  Adr square = EnPline.RectangleAdd({0, 0}, {10, 10}, LayerOrig, S, E);
  // A plain rectangle has no crossing.
  EXPECT_EQ(EnPline.LoopTest(square, p1, p2, adrP), 0);
}

TEST_F(PlineTest, LoopTestReportsACrossingAtTheStartOnTheLaterSegment) {
  // The third segment runs back through the first point of an open polyline.
  Adr rec = MakePline({0, 0}, {{0, {10, 0}}, {0, {10, 10}}, {0, {-5, -5}}}, S, E);
  Osy p1, p2;
  Adr adrP = 0;
  EXPECT_EQ(EnPline.LoopTest(rec, p1, p2, adrP), 1);
  EXPECT_PT_NEAR(p1, 0, 0, Tol);
  // The crossing is reported on the third segment, not the first.
  EXPECT_EQ(adrP, PlineSegAdr(rec, 2));
}

TEST_F(PlineTest, FindDirOfArcOutlinesAndReversals) {
  // A "D" whose arc bulges below its straight top: clockwise.
  Adr d = MakePline({0, 0}, {{0, {10, 0}}, {-Pi, {0, 0}}}, S, E);
  // FindDir answers clockwise and stores 3, closed and clockwise.
  EXPECT_TRUE(EnPline.FindDir(d));
  EXPECT_EQ(RecExtra(d), 3);
  // Two lower half circles meeting in a cusp at (10, 0), where the path turns straight back and
  // every chord lies on one line: the enclosed area decides. Counter-clockwise, clockwise reversed.
  Adr cusp = MakePline({0, 0}, {{Pi, {10, 0}}, {-Pi, {6, 0}}, {0, {0, 0}}}, S, E);
  // The cusp outline is counter-clockwise (stored Extra 1) until reversed.
  EXPECT_FALSE(EnPline.FindDir(cusp));
  EXPECT_EQ(RecExtra(cusp), 1);
  EnPline.ChangeDir(cusp);
  EXPECT_TRUE(EnPline.FindDir(cusp));
}

// The sweep gives exactly the ordered scan's answer on polylines with many crossings, overlaps,
// tangencies and arcs through shared vertices.
TEST_F(PlineTest, LoopTestSweepMatchesTheOrderedScan) {
  // Fixed seeds make every trial repeatable.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> grid(0, 12);
  std::uniform_int_distribution<int> bend(-4, 4);
  int crossing = 0;
  for (int trial = 0; trial < 300; trial++) {
    // Between 2 and 61 segments, on a 13 by 13 integer grid, with sweeps in steps of π/4 from -π
    // to π; 0 means straight.
    int n = 2 + trial % 60;
    std::vector<TSegIn> segs;
    for (int i = 0; i < n; i++)
      segs.push_back({bend(rng) * Pi / 4, {Extended(grid(rng)), Extended(grid(rng))}});
    Osy start{Extended(grid(rng)), Extended(grid(rng))};
    // Every third trial ends at its start, making a closed polyline.
    if (trial % 3 == 0) segs.back().E = start;  // closed
    Adr s = 0, e = 0;
    Adr rec = MakePline(start, segs, s, e);
    // LoopTestScan and LoopTestSweep must agree on the count, on the segment address and, when
    // they cross, on the crossing point bit for bit.
    TLoopHit scan = LoopTestScan(rec), sweep = LoopTestSweep(rec);
    ASSERT_EQ(scan.Count, sweep.Count) << "trial " << trial;
    EXPECT_EQ(scan.AdrP, sweep.AdrP) << "trial " << trial;
    if (scan.Count > 0) {
      crossing++;
      EXPECT_EQ(scan.P1.x, sweep.P1.x);
      EXPECT_EQ(scan.P1.y, sweep.P1.y);
    }
    FreeList(s, e);
  }
  // At least 100 of the 300 trials must cross, so the comparison of crossing points is not empty.
  EXPECT_GT(crossing, 100);
}

TEST_F(PlineTest, LoopTestSweepMatchesTheOrderedScanOnDegenerateFamilies) {
  std::mt19937 rng(4242);
  std::uniform_int_distribution<int> count(2, 40);
  // Each degenerate family runs 40 trials of 2 to 40 segments.
  for (TDegenerate family : DegenerateFamilies) {
    SCOPED_TRACE(DegenerateName(family));
    for (int trial = 0; trial < 40; trial++) {
      Adr s = 0, e = 0;
      Adr rec = DegeneratePline(rng, family, count(rng), s, e);
      TLoopHit scan = LoopTestScan(rec), sweep = LoopTestSweep(rec);
      ASSERT_EQ(scan.Count, sweep.Count) << "trial " << trial;
      EXPECT_EQ(scan.AdrP, sweep.AdrP) << "trial " << trial;
      if (scan.Count > 0) {
        EXPECT_EQ(scan.P1.x, sweep.P1.x);
        EXPECT_EQ(scan.P1.y, sweep.P1.y);
      }
      FreeList(s, e);
    }
  }
}

TEST_F(PlineTest, LoopTestSweepFindsNoCrossingOnALongCleanOutline) {
  // A star-shaped outline of 2000 segments: every pair of neighbours meets, no other.
  std::vector<Osy> corners;
  for (int i = 0; i < 2000; i++) {
    // Odd corners lie at radius 90 and even ones at 100, so every edge zigzags and meets only its
    // two neighbours.
    Extended a = 2 * Pi * i / 2000, r = i % 2 ? 90 : 100;
    corners.push_back({r * cosl(a), r * sinl(a)});
  }
  Adr rec = MakePolygon(corners, S, E);
  EXPECT_EQ(LoopTestSweep(rec).Count, 0);
  // Corners at rising angles make a closed, counter-clockwise outline (1).
  EXPECT_EQ(RecExtra(rec), 1);
}

// ---- HalfPoint, tangents, distances, inside -----------------------------------------------------

TEST_F(PlineTest, TangentsOfAnArc) {
  Adr arc = EnPline.ArcAdd({1, 0}, {-1, 0}, Pi, LayerOrig, S, E);
  // At the start the arc heads straight up (π/2); at the end it heads down, reported as 3π/2
  // rather than -π/2.
  EXPECT_NEAR(double(EnPline.TanStart(arc)), double(Pi / 2), 1e-15);
  EXPECT_NEAR(double(EnPline.TanEnd(arc)), double(3 * Pi / 2), 1e-15);
  // The first segment is the whole half circle of radius 1, π long.
  EXPECT_NEAR(double(EnPline.FirstLength(arc)), double(Pi), 1e-15);
}

struct TDistCase {
  const char* Name;
  std::vector<TSegIn> Segs;  // from (0, 0)
  Osy Pt;
  double Dist;
  // DistPoint must set adrSect to this segment's address.
  int Seg;  // index of the nearest segment
};

class DistPointCases : public EntityTest, public ::testing::WithParamInterface<TDistCase> {};

TEST_P(DistPointCases, NearestSegmentAndTieBreak) {
  const TDistCase& c = GetParam();
  Adr rec = MakePline({0, 0}, c.Segs, S, E);
  Adr adrSect = 0;
  EXPECT_NEAR(double(EnPline.DistPoint(rec, c.Pt, adrSect)), c.Dist, Tol);
  EXPECT_EQ(adrSect, PlineSegAdr(rec, c.Seg));
}

INSTANTIATE_TEST_SUITE_P(
    Pline, DistPointCases,
    ::testing::Values(
        TDistCase{"VertexGoesToTheShorterNeighbour", {{0, {10, 0}}, {0, {10, 1}}}, {10, 0}, 0, 1},
        TDistCase{"VertexStaysWithTheShorterFirst", {{0, {10, 0}}, {0, {10, 20}}}, {10, 0}, 0, 0},
        TDistCase{"ClearlyNearerSecond", {{0, {10, 0}}, {0, {10, 10}}}, {12, 5}, 2, 1},
        TDistCase{"BeyondTheEndMeasuresToTheEnd", {{0, {10, 0}}}, {13, 4}, 5, 0},
        TDistCase{"InsideAnArc", {{Pi, {-10, 0}}}, {-5, 2}, 3, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlineTest, DistOnPlineAlongLinesAndArcs) {
  // A 10-long line, then a half circle of radius 5 about (10, 5), 5π long, through (15, 5), then a
  // quarter arc.
  Adr rec = MakePline({0, 0}, {{0, {10, 0}}, {Pi, {10, 10}}, {-Pi / 2, {15, 15}}}, S, E);
  EXPECT_NEAR(double(EnPline.DistOnPline(rec, PlineSegAdr(rec, 0), {4, 0})), 4, Tol);
  EXPECT_NEAR(double(EnPline.DistOnPline(rec, PlineSegAdr(rec, 1), {15, 5})), double(10 + 2.5 * Pi), Tol);
  EXPECT_NEAR(double(EnPline.DistOnPline(rec, PlineSegAdr(rec, 1), {10, 0})), 10, Tol);  // its start
  // The start of the third segment lies after the whole first arc: 10 + 5π.
  EXPECT_NEAR(double(EnPline.DistOnPline(rec, PlineSegAdr(rec, 2), {10, 10})), double(10 + 5 * Pi), Tol);
}

TEST_F(PlineTest, PointInsideAndRightOfSquaresBothWays) {
  Adr ccw = EnPline.RectangleAdd({0, 0}, {10, 10}, LayerOrig, S, E);
  Adr cw = EnPline.RectangleAdd({0, 10}, {10, 0}, LayerOrig, S, E);
  for (Adr sq : {ccw, cw}) {
    // PointInside gives the same answers whichever way the square runs.
    EXPECT_TRUE(EnPline.PointInside(sq, {5, 5}));
    EXPECT_TRUE(EnPline.PointInside(sq, {9.9L, 0.1L}));  // near a corner
    EXPECT_FALSE(EnPline.PointInside(sq, {11, 5}));      // outside the envelope
    EXPECT_FALSE(EnPline.PointInside(sq, {-1, -1}));
  }
  // The centre lies left of a counter-clockwise outline and right of a clockwise one.
  EXPECT_FALSE(EnPline.PointRight(ccw, {5, 5}));
  EXPECT_TRUE(EnPline.PointRight(cw, {5, 5}));
  EnPline.LineAdd({0, 0}, {10, 0}, LayerOrig, S, E);
  // An open line has no inside, even for a point on it; (5, -1) below a line running in +x is on
  // its right.
  EXPECT_FALSE(EnPline.PointInside(E, {5, 0}));  // open
  EXPECT_TRUE(EnPline.PointRight(E, {5, -1}));
}

TEST_F(PlineTest, PointInsideAConcaveOutlineWithArcs) {
  // A "C": outer arc radius 10, inner radius 5, open to the right between the two.
  const Extended in = 3.5355339059327376220L, out = 7.0710678118654752440L;
  Adr c = MakePline(
      {in, in}, {{0, {out, out}}, {3 * Pi / 2, {out, -out}}, {0, {in, -in}}, {-3 * Pi / 2, {in, in}}}, S, E);
  EXPECT_FALSE(EnPline.FindDir(c));
  // (-7, 0) lies at radius 7, between 5 and 10 and outside the open wedge.
  EXPECT_TRUE(EnPline.PointInside(c, {-7, 0}));  // in the ring
  EXPECT_FALSE(EnPline.PointInside(c, {0, 0}));  // in the hole
  // (8, 0) lies at angle 0, in the wedge between the two rays.
  EXPECT_FALSE(EnPline.PointInside(c, {8, 0}));  // in the mouth
  EXPECT_TRUE(EnPline.PointInside(c, {0, 8}));
}

TEST_F(PlineTest, PlineInsideUsesTheFirstSegmentsMiddle) {
  Adr outer = EnPline.RectangleAdd({0, 0}, {10, 10}, LayerOrig, S, E);
  Adr inner = EnPline.CircleAdd({5, 5}, 2, LayerOrig, S, E);
  EnPline.LineAdd({20, 0}, {30, 0}, LayerOrig, S, E);
  Adr far = E;
  // PlineInside(a, b) asks whether a lies within b, so the circle is inside the square and not the
  // other way.
  EXPECT_TRUE(EnPline.PlineInside(inner, outer));
  EXPECT_FALSE(EnPline.PlineInside(outer, inner));
  // No outline counts as inside itself.
  EXPECT_FALSE(EnPline.PlineInside(outer, outer));
  EXPECT_FALSE(EnPline.PlineInside(far, outer));
  // An open line cannot enclose anything.
  EXPECT_FALSE(EnPline.PlineInside(inner, far));  // an open limit
}

// ---- ArcToLine --------------------------------------------------------------------------------

TEST_F(PlineTest, ArcToLineOfASemicircleMakesTwelveChords) {
  Adr arc = EnPline.ArcAdd({10, 0}, {-10, 0}, Pi, 5, S, E);
  std::vector<uint8_t> before = Bytes(arc);
  // 12 chords of π/12 each stray 10(1 − cos(π/24)) ≈ 0.086 from the arc, within 0.1; 11 chords
  // would stray ≈ 0.102.
  Adr chords = EnPline.ArcToLine(arc, 0.1L);
  ASSERT_NE(chords, 0);
  EXPECT_EQ(PlineSegCount(chords), 12);
  EXPECT_EQ(RecLayer(chords), 5);
  // The chord record is loose: it is linked into no list, the source is left byte for byte, and
  // FreeLoose releases it.
  EXPECT_EQ(RecNext(chords), 0);
  EXPECT_EQ(RecPrev(chords), 0);
  EXPECT_EQ(Bytes(arc), before);
  for (Extended a : Alfas(chords)) EXPECT_EQ(a, 0);
  // Each chord end lies on the arc itself, at radius 10 from the origin.
  for (const Osy& v : Vertices(chords)) EXPECT_NEAR(double(hypotl(v.x, v.y)), 10, 1e-12);
  FreeLoose(chords);
}

TEST_F(PlineTest, ArcToLineStaysWithinTheEnvelopeAndTheTolerance) {
  // A closed outline mixing lines and arcs of sweeps 2.5, -1 and π/2.
  Adr rec = MakePline({0, 0}, {{0, {10, 0}}, {2.5L, {10, 10}}, {-1, {0, 10}}, {Pi / 2, {0, 0}}}, S, E, 1);
  Osy min, max;
  EnPline.Envelope(rec, min, max);
  for (Extended os : {1.0L, 0.1L, 0.001L}) {
    Adr chords = EnPline.ArcToLine(rec, os);
    ASSERT_NE(chords, 0);
    // The result stays closed (1), and its end meets its start.
    EXPECT_EQ(RecExtra(chords), 1);
    EXPECT_TRUE(SamePoint(EnPline.EndPt(chords), EnPline.StartPt(chords)));
    for (const Osy& v : Vertices(chords)) {
      EXPECT_GE(v.x, min.x - 1e-12L);
      EXPECT_LE(v.x, max.x + 1e-12L);
      EXPECT_GE(v.y, min.y - 1e-12L);
      EXPECT_LE(v.y, max.y + 1e-12L);
    }
    // No chord strays from its arc by more than os: the middle of each chord is within os of
    // the outline.
    for (Adr a = PlineFirstSeg(chords); a < PlineEndAdr(chords); a += PlineSegSize) {
      TSeg chord = ReadSeg(a);
      Adr sect;
      // ArcMidPoint with a sweep of 0 gives the middle of the straight chord.
      EXPECT_LE(EnPline.DistPoint(rec, ArcMidPoint(chord.S, chord.E, 0), sect), os + 1e-12L);
    }
    FreeLoose(chords);
  }
}

TEST_F(PlineTest, ArcToLineRefusesToleranceItCannotHonour) {
  Adr circle = EnPline.CircleAdd({0, 0}, 1000, LayerOrig, S, E);
  // A tolerance of zero, a negative one or NaN gives no record.
  EXPECT_EQ(EnPline.ArcToLine(circle, 0), 0);
  EXPECT_EQ(EnPline.ArcToLine(circle, -1), 0);
  EXPECT_EQ(EnPline.ArcToLine(circle, NAN), 0);
  EXPECT_EQ(EnPline.ArcToLine(circle, 1e-15L), 0);  // billions of chords
  // Above the radius, each quarter arc becomes one chord, 4 in all.
  Adr one = EnPline.ArcToLine(circle, 5000);        // a tolerance above the radius: one chord per arc
  ASSERT_NE(one, 0);
  EXPECT_EQ(PlineSegCount(one), 4);
  FreeLoose(one);
}

// ---- HalfPoint --------------------------------------------------------------------------------

TEST_F(PlineTest, HalfPointInsideASegment) {
  Adr rec = MakePline({0, 0}, {{0, {4, 0}}, {Pi, {4, 8}}}, S, E);  // 4 + 4pi long
  Extended half = (4 + 4 * Pi) / 2;                                // on the arc, 2pi - 2 + ... from its start
  Extended along = half - 4;                                       // along the arc of radius 4
  // The arc of radius 4 has its centre at (4, 4) and starts at angle -π/2. Dividing the length
  // along it by 4 gives the angle turned: 2π − 2 ≈ 4.28 along gives about 0.5 rad.
  Extended angle = -Pi / 2 + along / 4;
  EXPECT_PT_NEAR(EnPline.HalfPoint(rec), double(4 + 4 * cosl(angle)), double(4 + 4 * sinl(angle)), 1e-12);
}

// ---- Transforms -------------------------------------------------------------------------------

class TransformTest : public EntityTest {
 protected:
  Adr Sample() {
    // A closed sample of two lines and two arcs of sweeps 1.2 and -2.5, starting and ending at (1,
    // 2).
    return MakePline({1, 2}, {{0, {10, 0}}, {1.2L, {10, 10}}, {-2.5L, {-3, 7}}, {0, {1, 2}}}, S, E, 1);
  }
};

TEST_F(TransformTest, RotateThereAndBackRestoresTheRecord) {
  Adr rec = Sample();
  std::vector<Osy> before = Vertices(rec);
  for (Extended a : {0.3L, 2.0L, -4.0L, Pi, 7.0L}) {
    // Each rotation must succeed; turning by a and then by -a about (3, -4) must bring every
    // vertex back within 1e-12.
    ASSERT_TRUE(EnPline.Rotate(rec, {3, -4}, a));
    ASSERT_TRUE(EnPline.Rotate(rec, {3, -4}, -a));
    std::vector<Osy> after = Vertices(rec);
    for (size_t i = 0; i < before.size(); i++)
      EXPECT_PT_NEAR(after[i], double(before[i].x), double(before[i].y), 1e-12);
  }
  // Rotation must leave the arc's sweep exactly as stored.
  EXPECT_EQ(Alfas(rec)[1], 1.2L);
}

// Turns about (3, -4) worked out by hand: a quarter turn takes (x, y) to (-1 - y, x - 7), a half
// turn to (6 - x, -8 - y); the arcs keep their sweeps.
TEST_F(TransformTest, RotateMovesEveryVertexAndKeepsTheArcs) {
  const struct {
    Extended Angle;
    std::vector<Osy> Expected;
  } cases[] = {{Pi / 2, {{-3, -6}, {-1, 3}, {-11, 3}, {-8, -10}, {-3, -6}}},
               {Pi, {{5, -10}, {-4, -8}, {-4, -18}, {9, -15}, {5, -10}}},
               {-Pi / 2, {{9, -2}, {7, -11}, {17, -11}, {14, 2}, {9, -2}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(double(c.Angle));
    Adr rec = Sample();
    ASSERT_TRUE(EnPline.Rotate(rec, {3, -4}, c.Angle));
    const std::vector<Osy> after = Vertices(rec);
    ASSERT_EQ(after.size(), c.Expected.size());
    for (size_t i = 0; i < after.size(); i++) EXPECT_PT_NEAR(after[i], double(c.Expected[i].x), double(c.Expected[i].y), 1e-12);
    // Every sweep keeps its exact stored value after a turn.
    EXPECT_EQ(Alfas(rec), (std::vector<Extended>{0, 1.2L, -2.5L, 0}));
  }
}

TEST_F(TransformTest, MirrorTwiceIsIdentityAndTurnsArcs) {
  Adr rec = Sample();
  std::vector<Osy> before = Vertices(rec);
  // Reflecting in the line y = x through (0, 0) and (1, 1) takes (10, 0) to (0, 10) and negates
  // each sweep.
  ASSERT_TRUE(EnPline.Mirror(rec, {0, 0}, {1, 1}));
  EXPECT_PT_NEAR(Vertices(rec)[1], 0, 10, 1e-15);
  EXPECT_EQ(Alfas(rec)[1], -1.2L);
  EXPECT_EQ(RecExtra(rec), 1);  // left as it was
  ASSERT_TRUE(EnPline.Mirror(rec, {0, 0}, {1, 1}));
  std::vector<Osy> after = Vertices(rec);
  for (size_t i = 0; i < before.size(); i++)
    EXPECT_PT_NEAR(after[i], double(before[i].x), double(before[i].y), 1e-12);
  EXPECT_EQ(Alfas(rec)[1], 1.2L);
}

TEST_F(TransformTest, MoveScaleAndCopies) {
  Adr rec = Sample();
  SetRecFlags(rec, FlagNew | FlagSelected);
  SetRecSavedFlags(rec, 3);
  // Copy shifts by (5, -1), so vertex (10, 10) becomes (15, 9).
  Adr copy = EnPline.Copy(rec, {5, -1}, S, E);
  ASSERT_NE(copy, 0);
  // The source loses its selection, and the copy's saved flags are 0.
  EXPECT_FALSE(RecSelected(rec));
  EXPECT_EQ(RecSavedFlags(copy), 0);
  EXPECT_PT_NEAR(Vertices(copy)[2], 15, 9, 0);
  EXPECT_EQ(Alfas(copy), Alfas(rec));
  Adr ident = EnPline.CopyIdent(rec, S, E);
  std::vector<uint8_t> a = Bytes(rec), b = Bytes(ident);
  // CopyIdent must match the source byte for byte from OffSize on and append the copy at E.
  EXPECT_TRUE(std::equal(a.begin() + OffSize, a.end(), b.begin() + OffSize));
  EXPECT_EQ(E, ident);

  ASSERT_TRUE(EnPline.Scale(rec, {1, 2}, 2));
  // Scaling about (1, 2) by 2 takes (10, 0) to (1 + 2·9, 2 + 2·(−2)) = (19, −2); the move by (−19,
  // 2) then brings it to (0, 0).
  EXPECT_PT_NEAR(Vertices(rec)[1], 19, -2, 0);
  ASSERT_TRUE(EnPline.Move(rec, {-19, 2}));
  EXPECT_PT_NEAR(Vertices(rec)[1], 0, 0, 0);
}

// Operations refuse input that would store a non-finite coordinate, and change nothing.
TEST_F(TransformTest, NonFiniteInputChangesNothing) {
  // huge is close to the largest finite long double, so a second step of it overflows.
  const Extended inf = INFINITY, nan = NAN, huge = 1e4932L;
  Adr rec = Sample();
  std::vector<uint8_t> before = Bytes(rec);
  EXPECT_FALSE(EnPline.Move(rec, {inf, 0}));
  EXPECT_TRUE(EnPline.Move(rec, {huge, 0}));
  // The first move by huge still gives finite coordinates; a second would not, so it is refused.
  // The move by -huge then brings the record back.
  EXPECT_FALSE(EnPline.Move(rec, {huge, 0}));  // would overflow
  EXPECT_TRUE(EnPline.Move(rec, {-huge, 0}));
  SetRecFlags(rec, FlagNew | FlagSelected);  // a refused change keeps the mark too
  // The bytes are read again after the flags are set, so a refusal must keep the selection too.
  before = Bytes(rec);
  EXPECT_FALSE(EnPline.Move(rec, {0, nan}));
  EXPECT_FALSE(EnPline.Rotate(rec, {0, 0}, nan));
  EXPECT_FALSE(EnPline.Rotate(rec, {inf, 0}, 1));
  // A zero, infinite or overflowing scale factor is refused.
  EXPECT_FALSE(EnPline.Scale(rec, {0, 0}, 0));
  EXPECT_FALSE(EnPline.Scale(rec, {0, 0}, inf));
  EXPECT_FALSE(EnPline.Scale(rec, {0, 0}, huge));
  EXPECT_FALSE(EnPline.Mirror(rec, {nan, 0}, {1, 1}));
  EXPECT_EQ(Bytes(rec), before);
  int count = ListLength(S);
  // A refused Copy returns 0 and adds nothing to the list.
  EXPECT_EQ(EnPline.Copy(rec, {inf, 0}, S, E), 0);
  EXPECT_EQ(ListLength(S), count);
}

TEST_F(TransformTest, NpropScaleRefusesBadFactors) {
  Adr rec = Sample();
  SetRecFlags(rec, FlagNew | FlagSelected);
  std::vector<uint8_t> before = Bytes(rec);
  const Osy bad[] = {{0, 1}, {1, 0}, {-1, 1}, {1, -2}, {NAN, 1}, {1, INFINITY}};
  for (const Osy& f : bad) {
    // 12345 is only a marker; a refusal must overwrite adr with the record itself.
    Adr adr = 12345;
    EXPECT_FALSE(EnPline.NpropScale(rec, {0, 0}, f, S, E, false, adr));
    EXPECT_EQ(adr, rec);
    EXPECT_EQ(Bytes(rec), before);
    // The list must still hold only the untouched record.
    ExpectList(S, E, {rec});
  }
}

TEST_F(TransformTest, NpropScaleMakesAnEllipseFromACircle) {
  EnPline.LineAdd({0, 0}, {1, 0}, LayerOrig, S, E);
  Adr head = S;
  Adr circle = EnPline.CircleAdd({1, 1}, 5, 9, S, E);
  EnPline.LineAdd({0, 0}, {0, 1}, LayerOrig, S, E);
  Adr tail = E;
  Adr adr = 0;
  // Stretching x by 2 about the centre (1, 1) gives an ellipse with half-axes 10 and 5.
  ASSERT_TRUE(EnPline.NpropScale(circle, {1, 1}, {2, 1}, S, E, false, adr));
  ASSERT_NE(adr, circle);
  // The new record takes the circle's place between the two lines and keeps layer 9.
  ExpectList(S, E, {head, adr, tail});
  EXPECT_EQ(RecLayer(adr), 9);
  EXPECT_EQ(RecExtra(adr), 1);
  EXPECT_EQ(PlineSegCount(adr), 16);  // quarter arcs split in four: limit pi/8
  for (const Osy& v : Vertices(adr)) {
    Extended u = (v.x - 1) / 10, w = (v.y - 1) / 5;
    // Every vertex satisfies ((x − 1)/10)² + ((y − 1)/5)² = 1.
    EXPECT_NEAR(double(u * u + w * w), 1, 1e-12);
  }
  Osy min, max;
  EnPline.Envelope(adr, min, max);
  // Only vertices lie exactly on the ellipse, so its extremes 1 + 10 and 1 − 5 are checked
  // loosely.
  EXPECT_NEAR(double(max.x), 11, 0.2);
  EXPECT_NEAR(double(min.y), -4, 0.2);
}

TEST_F(TransformTest, UniformNpropScaleKeepsACircle) {
  Adr circle = EnPline.CircleAdd({0, 0}, 5, LayerOrig, S, E);
  Adr adr = 0;
  ASSERT_TRUE(EnPline.NpropScale(circle, {0, 0}, {2, 2}, S, E, false, adr));
  // Even a uniform factor gives 8 segments, but IsCircle still finds a radius of 10 and the length
  // is 20π.
  EXPECT_EQ(PlineSegCount(adr), 8);
  Osy c;
  Extended r;
  EXPECT_TRUE(EnPline.IsCircle(adr, c, r));
  EXPECT_NEAR(double(r), 10, 1e-12);
  EXPECT_NEAR(double(EnPline.Length(adr)), double(20 * Pi), 1e-9);
}

// ---- Explode, BreakPlineOnPoint, ChangeStart -------------------------------------------------

TEST_F(PlineTest, ExplodeMakesOneRecordPerSegment) {
  Adr rec = MakePline({0, 0}, {{0, {10, 0}}, {Pi, {10, 10}}, {0, {0, 10}}}, S, E, 0, 12);
  EnPline.Explode(rec, S, E);
  ASSERT_EQ(ListLength(S), 3);
  Adr p = S;
  const Extended alfas[] = {0, Pi, 0};
  for (int i = 0; i < 3; i++, p = RecNext(p)) {
    // Each piece is a one-segment record of 67 bytes, keeps layer 12, has Extra 0 and keeps its
    // segment's sweep in order.
    EXPECT_EQ(RecSize(p), 67);
    EXPECT_EQ(RecLayer(p), 12);
    EXPECT_EQ(RecExtra(p), 0);
    EXPECT_EQ(Alfas(p)[0], alfas[i]);
  }
  // The last piece starts at the second vertex of the arc segment's end, (10, 10).
  EXPECT_PT_NEAR(Vertices(E)[0], 10, 10, 0);
}

TEST_F(PlineTest, BreakAtTheFirstPointGivesOneIdenticalCopy) {
  Adr rec = MakePline({0, 0}, {{0, {10, 0}}, {0, {10, 10}}}, S, E);
  std::vector<Osy> before = Vertices(rec);
  EnPline.BreakPlineOnPoint({0, 0}, rec, PlineSegAdr(rec, 0), S, E);
  ASSERT_EQ(ListLength(S), 1);
  // The single piece is a new record that replaces the original in the list, with the same vertex
  // count.
  EXPECT_NE(S, rec);
  EXPECT_EQ(Vertices(S).size(), before.size());
}

TEST_F(PlineTest, BreakInTheMiddleOfTwoSegmentsAndOfAnArc) {
  Adr rec = MakePline({0, 0}, {{0, {10, 0}}, {0, {10, 10}}}, S, E);
  // A break at the shared vertex (10, 0) gives two one-segment records, the second starting at
  // (10, 0).
  EnPline.BreakPlineOnPoint({10, 0}, rec, PlineSegAdr(rec, 0), S, E);
  ASSERT_EQ(ListLength(S), 2);
  EXPECT_EQ(PlineSegCount(S), 1);
  EXPECT_EQ(PlineSegCount(E), 1);
  EXPECT_PT_NEAR(EnPline.StartPt(E), 10, 0, 0);
  FreeList(S, E);

  Adr arc = EnPline.ArcAdd({5, 0}, {-5, 0}, Pi, LayerOrig, S, E);
  // Breaking the half circle of sweep π at its top (0, 5) gives two quarter arcs of sweep π/2.
  EnPline.BreakPlineOnPoint({0, 5}, arc, PlineSegAdr(arc, 0), S, E);
  ASSERT_EQ(ListLength(S), 2);
  EXPECT_NEAR(double(Alfas(S)[0]), double(Pi / 2), 1e-15);
  EXPECT_NEAR(double(Alfas(E)[0]), double(Pi / 2), 1e-15);
  EXPECT_PT_NEAR(EnPline.EndPt(S), 0, 5, 0);
}

TEST_F(PlineTest, BreakOfARecordInNoListLeavesTheListAlone) {
  Adr other = EnPline.CircleAdd({50, 50}, 1, LayerOrig, S, E);
  // The clone belongs to no list and sits beside the list's own rectangle.
  Adr loose = CloneRecord(EnPline.RectangleAdd({0, 0}, {10, 10}, LayerOrig, S, E));
  Adr rect = E;
  Adr ps = 0, pe = 0;
  EnPline.BreakPlineOnPoint({5, 0}, loose, PlineSegAdr(loose, 0), ps, pe);
  EXPECT_EQ(ListLength(ps), 2);
  ExpectList(S, E, {other, rect});
  // Its two pieces go to the separate list, S and E are untouched, and the clone is freed.
  EXPECT_FALSE(ArenaIsLive(loose));
}

TEST_F(PlineTest, ChangeStartAtAVertexAndOnAnEdge) {
  Adr sq = EnPline.RectangleAdd({0, 0}, {10, 10}, LayerOrig, S, E);
  // A window around the existing start (0, 0) changes nothing and returns 0.
  EXPECT_EQ(EnPline.ChangeStart(sq, {0.1L, 0.1L}, {-1, -1}, {1, 1}), 0);  // already the start

  // A window around the corner (10, 10) gives a loose record that starts there and keeps 5
  // vertices, closed (1).
  Adr v = EnPline.ChangeStart(sq, {10.2L, 9.9L}, {9.5L, 9.5L}, {10.5L, 10.5L});
  ASSERT_NE(v, 0);
  EXPECT_EQ(RecNext(v), 0);
  EXPECT_EQ(RecPrev(v), 0);
  std::vector<Osy> vv = Vertices(v);
  ASSERT_EQ(vv.size(), 5u);
  EXPECT_PT_NEAR(vv[0], 10, 10, 0);
  EXPECT_PT_NEAR(vv[1], 0, 10, 0);
  EXPECT_PT_NEAR(vv[4], 10, 10, 0);
  EXPECT_EQ(RecExtra(v), 1);
  FreeLoose(v);

  // A pick near the bottom edge inserts (4, 0) as the new start, so there are 6 vertices and the
  // length stays 40.
  Adr edge = EnPline.ChangeStart(sq, {4, -0.3L}, {3.5L, -0.8L}, {4.5L, 0.2L});
  ASSERT_NE(edge, 0);
  std::vector<Osy> ve = Vertices(edge);
  ASSERT_EQ(ve.size(), 6u);
  EXPECT_PT_NEAR(ve[0], 4, 0, 1e-15);
  EXPECT_PT_NEAR(ve[1], 10, 0, 0);
  EXPECT_PT_NEAR(ve[4], 0, 0, 0);
  EXPECT_PT_NEAR(ve[5], 4, 0, 1e-15);
  EXPECT_EQ(RecExtra(edge), 1);
  EXPECT_NEAR(double(EnPline.Length(edge)), 40, 1e-12);
  FreeLoose(edge);
  // The original square stays in the list unchanged.
  ExpectList(S, E, {sq});

  EnPline.LineAdd({0, 0}, {10, 0}, LayerOrig, S, E);
  // An open polyline cannot have its start moved, so the result is 0.
  EXPECT_EQ(EnPline.ChangeStart(E, {5, 0}, {4, -1}, {6, 1}), 0);  // open
}

}  // namespace

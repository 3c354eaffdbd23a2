// Tests of Weld: closed outlines replaced by the outline of their union.
#include <gtest/gtest.h>

#include <random>

#include "intersect_fixture.h"

namespace {

using WeldTest = EntityTest;

// The union as an oracle: away from the outlines (where inside is a matter of rounding, and of the
// flattening that judges it), a point is inside the welded outlines exactly when it is inside one of
// the inputs.
void ExpectUnionOf(Adr weldStart, const std::vector<Adr>& inputs, std::mt19937& rng, const Osy& min,
                   const Osy& max) {
  std::uniform_real_distribution<double> x(double(min.x), double(max.x)), y(double(min.y), double(max.y));
  std::vector<std::vector<Osy>> inputPolygons, weldPolygons;
  for (Adr in : inputs) inputPolygons.push_back(RefFlattening(in));
  for (Adr w = weldStart; w != 0; w = RecNext(w)) weldPolygons.push_back(RefFlattening(w));
  int checked = 0;
  for (int k = 0; k < 1500; k++) {
    Osy p{x(rng), y(rng)};
    bool nearOutline = false, inInput = false, inWeld = false;
    for (Adr in : inputs) nearOutline = nearOutline || DistToPline(p, in) < 1e-3;
    for (Adr w = weldStart; w != 0; w = RecNext(w)) nearOutline = nearOutline || DistToPline(p, w) < 1e-3;
    for (const std::vector<Osy>& polygon : inputPolygons) inInput = inInput || RefPointInside(polygon, p);
    for (const std::vector<Osy>& polygon : weldPolygons) inWeld = inWeld || RefPointInside(polygon, p);
    if (nearOutline) continue;
    EXPECT_EQ(inWeld, inInput) << double(p.x) << " " << double(p.y);
    checked++;
  }
  EXPECT_GT(checked, 1450);
}

TEST_F(WeldTest, TwoOverlappingSquaresGiveOneOutlineOfEightSegments) {
  MakeSquare({5, 5}, 5, S, E);
  MakeSquare({10, 10}, 5, S, E);
  EnPline.Weld(S, E);
  ASSERT_EQ(ListLength(S), 1);
  EXPECT_EQ(PlineSegCount(S), 8);
  EXPECT_FALSE(EnPline.OpenPline(S));
  EXPECT_FALSE(RecSelected(S));
}

TEST_F(WeldTest, SquaresSharingASideGiveOneRectangle) {
  MakeSquare({5, 5}, 5, S, E);
  MakeSquare({15, 5}, 5, S, E);
  EnPline.Weld(S, E);
  ASSERT_EQ(ListLength(S), 1);
  EXPECT_FALSE(EnPline.OpenPline(S));
  Osy min, max;
  EnPline.Envelope(S, min, max);
  EXPECT_PT_NEAR(min, 0, 0, 1e-12);
  EXPECT_PT_NEAR(max, 20, 10, 1e-12);
  // No vertex on the shared side other than its ends, and none inside.
  for (const Osy& v : Vertices(S))
    EXPECT_TRUE(fabsl(v.y) < 1e-12 || fabsl(v.y - 10) < 1e-12 || fabsl(v.x) < 1e-12 ||
                fabsl(v.x - 20) < 1e-12);
}

// Shared stretches of outline whose insides lie on the same side are outline of the union: identical
// outlines weld to one of them, and an outline inside another, sharing its corner, leaves the outer
// one whole. (Taking shared stretches only where they close a gap between the other pieces lost
// both of identical outlines, and left the outer one open.)
TEST_F(WeldTest, SharedStretchesWithTheInsideOnOneSideStay) {
  struct TShared {
    const char* Name;
    Osy Min2, Max2;  // the second rectangle; the first is (0,0)..(10,10)
    Extended Area;
    int Segments;
  };
  for (const TShared& c : {TShared{"Identical", {0, 0}, {10, 10}, 100, 4},
                           TShared{"InsideSharingACorner", {0, 0}, {10, 5}, 100, 6},
                           TShared{"StartedElsewhere", {10, 10}, {0, 0}, 100, 4},
                           TShared{"ClockwiseCopy", {0, 10}, {10, 0}, 100, 4},
                           TShared{"OverlapAlongPartOfASide", {10, 2}, {20, 8}, 160, 8}}) {
    SCOPED_TRACE(c.Name);
    Adr in = 0, inEnd = 0;
    std::vector<Adr> inputs = {EnPline.RectangleAdd({0, 0}, {10, 10}, LayerOrig, in, inEnd),
                               EnPline.RectangleAdd(c.Min2, c.Max2, LayerOrig, in, inEnd)};
    for (Adr rec : inputs) EnPline.CopyIdent(rec, S, E);
    EnPline.Weld(S, E);
    ASSERT_EQ(ListLength(S), 1);
    EXPECT_FALSE(EnPline.OpenPline(S));
    EXPECT_EQ(PlineSegCount(S), c.Segments);
    std::mt19937 rng(5);
    ExpectUnionOf(S, inputs, rng, {-1, -1}, {21, 11});
    FreeList(S, E);
    FreeList(in, inEnd);
  }
}

TEST_F(WeldTest, DisjointOutlinesStayAndAnInnerOneGoes) {
  Adr a = MakeSquare({0, 0}, 5, S, E);
  Adr b = MakeSquare({20, 0}, 5, S, E);
  MakeSquare({0, 0}, 2, S, E);  // inside a
  auto imageA = Image(a), imageB = Image(b);
  EnPline.Weld(S, E);
  ASSERT_EQ(ListLength(S), 2);
  EXPECT_EQ(Image(S), imageA);
  EXPECT_EQ(Image(E), imageB);
}

// Two toothed outlines, one shifted: the union is one outline through the points of the inputs,
// inside exactly where one of them is.
TEST_F(WeldTest, ShiftedGearsWeldToTheirUnion) {
  std::vector<Adr> inputs;
  Adr in1 = 0, in1e = 0;
  inputs.push_back(MakeGear({0, 0}, 40, 20, 2, in1, in1e));
  inputs.push_back(MakeGear({1, 0.3L}, 40, 20, 2, in1, in1e));
  for (Adr rec : inputs) EnPline.CopyIdent(rec, S, E);
  EnPline.Weld(S, E);
  ASSERT_EQ(ListLength(S), 1);
  EXPECT_FALSE(EnPline.OpenPline(S));
  for (const Osy& v : Vertices(S))
    EXPECT_LT(double(std::min(DistToPline(v, inputs[0]), DistToPline(v, inputs[1]))), 1e-9);
  std::mt19937 rng(12);
  ExpectUnionOf(S, inputs, rng, {-24, -24}, {25, 24});
  FreeList(in1, in1e);
}

// Outlines with arcs, overlapping in a chain, some sharing stretches of boundary.
TEST_F(WeldTest, ChainOfCirclesAndRectanglesWeldsToTheUnion) {
  Adr in = 0, inEnd = 0;
  std::vector<Adr> inputs = {EnPline.CircleAdd({0, 0}, 5, LayerOrig, in, inEnd),
                             EnPline.RectangleAdd({3, -2}, {12, 2}, LayerOrig, in, inEnd),
                             EnPline.CircleAdd({12, 0}, 3, LayerOrig, in, inEnd),
                             EnPline.RectangleAdd({12, -2}, {18, 2}, LayerOrig, in, inEnd),
                             EnPline.RectangleAdd({18, -2}, {22, 2}, LayerOrig, in, inEnd)};
  for (Adr rec : inputs) EnPline.CopyIdent(rec, S, E);
  EnPline.Weld(S, E);
  ASSERT_EQ(ListLength(S), 1);
  std::mt19937 rng(99);
  ExpectUnionOf(S, inputs, rng, {-6, -6}, {23, 6});
  FreeList(in, inEnd);
}

}  // namespace

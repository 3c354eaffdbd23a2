// Tests of SelectBorder, SelectArea and AreaJoin: the areas of a drawing found around picked points.
#include <gtest/gtest.h>

#include "intersect_fixture.h"

namespace {

class AreaTest : public EntityTest {
 protected:
  // The network of the shapes in S..E, in a list of its own.
  void Border() { EnPline.SelectBorder(S, E); }

  // The members of an area group.
  static std::vector<Adr> Members(Adr group) {
    std::vector<Adr> m;
    for (Adr r = GroupStart(group); r != 0; r = RecNext(r)) m.push_back(r);
    return m;
  }

  // Twice the signed area of a closed polyline, arcs included.
  static Extended DoubleArea(Adr rec) {
    Extended sum = 0;
    for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize) {
      TSeg seg = ReadSeg(a);
      sum += seg.S.x * seg.E.y - seg.E.x * seg.S.y;
      if (!IsArc(seg.Alfa)) continue;
      Osy c;
      Extended r;
      ArcCentre(seg.S, seg.E, seg.Alfa, c, r);
      sum += r * r * (seg.Alfa - sinl(seg.Alfa));
    }
    return sum;
  }
};

TEST_F(AreaTest, SelectBorderCutsAtCrossingsAndDropsDanglingAndDoubleParts) {
  EnPline.RectangleAdd({0, 0}, {10, 10}, LayerOrig, S, E);
  MakePline({-5, 5}, {{0, {15, 5}}}, S, E);   // sticks out on both sides
  MakePline({5, 5}, {{0, {5, 20}}}, S, E);    // dangling above
  MakePline({0, 10}, {{0, {10, 10}}}, S, E);  // the top side once more
  Border();
  // Left: the rectangle cut at (0,5) and (10,5) and at (5,10), the line from (0,5) to (10,5) and
  // the short stretch of the upright one inside; the top side only once.
  Extended length = 0;
  for (Adr r = S; r != 0; r = RecNext(r)) {
    length += EnPline.Length(r);
    for (const Osy& v : Vertices(r)) {
      EXPECT_GE(double(v.x), -1e-9);
      EXPECT_LE(double(v.x), 10 + 1e-9);
      EXPECT_LE(double(v.y), 10 + 1e-9);
    }
  }
  EXPECT_NEAR(double(length), 40 + 10 + 5, 1e-9);
}

// The ray from the pick meets the island first; the island's outline does not close around the pick,
// so the walk starts again from the rectangle (it used to give no area at all).
TEST_F(AreaTest, AreaOfARectangleWithACircularIsland) {
  EnPline.RectangleAdd({0, 0}, {100, 60}, LayerOrig, S, E);
  EnPline.CircleAdd({50, 30}, 10, LayerOrig, S, E);
  Border();
  Adr area = EnPline.SelectArea({20, 30}, S, E);
  ASSERT_NE(area, 0);
  EXPECT_EQ(RecKind(area), KindGroup);
  std::vector<Adr> m = Members(area);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NEAR(double(fabsl(DoubleArea(m[0]))) / 2, 6000, 1e-6);
  EXPECT_NEAR(double(fabsl(DoubleArea(m[1]))) / 2, M_PI * 100, 1e-6);
  EXPECT_TRUE(EnPline.PointInside(m[0], {20, 30}));
  FreeLoose(area);
  // Picked inside the circle, the circle alone is the area.
  area = EnPline.SelectArea({50, 30}, S, E);
  ASSERT_NE(area, 0);
  m = Members(area);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NEAR(double(fabsl(DoubleArea(m[0]))) / 2, M_PI * 100, 1e-6);
  FreeLoose(area);
  EXPECT_EQ(EnPline.SelectArea({150, 30}, S, E), 0);  // nothing to the right
}

// A diagonal cuts the rectangle in two triangles; each pick finds its own.
TEST_F(AreaTest, AreasOnEitherSideOfADiagonal) {
  EnPline.RectangleAdd({0, 0}, {40, 20}, LayerOrig, S, E);
  MakePline({0, 0}, {{0, {40, 20}}}, S, E);
  Border();
  for (Osy pick : {Osy{30, 5}, Osy{10, 15}}) {
    Adr area = EnPline.SelectArea(pick, S, E);
    ASSERT_NE(area, 0);
    std::vector<Adr> m = Members(area);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NEAR(double(fabsl(DoubleArea(m[0]))) / 2, 400, 1e-9);
    EXPECT_TRUE(EnPline.PointInside(m[0], pick));
    FreeLoose(area);
  }
}

// Two overlapping circles inside the boundary make one island: the outline of their union, clockwise.
TEST_F(AreaTest, TouchingIslandsBecomeTheOutlineOfTheirUnion) {
  EnPline.RectangleAdd({0, 0}, {100, 60}, LayerOrig, S, E);
  EnPline.CircleAdd({40, 30}, 10, LayerOrig, S, E);
  EnPline.CircleAdd({55, 30}, 10, LayerOrig, S, E);
  Border();
  Adr area = EnPline.SelectArea({10, 30}, S, E);
  ASSERT_NE(area, 0);
  std::vector<Adr> m = Members(area);
  ASSERT_EQ(m.size(), 2u);
  Adr island = m[1];
  EXPECT_FALSE(EnPline.OpenPline(island));
  EXPECT_TRUE(EnPline.PointInside(island, {40, 30}));
  EXPECT_TRUE(EnPline.PointInside(island, {47.5L, 30}));  // in the lens
  EXPECT_TRUE(EnPline.PointInside(island, {55, 30}));
  EXPECT_FALSE(EnPline.PointInside(island, {47.5L, 41}));
  // Two circles of radius 10, 15 apart: the union is 2 pi r^2 minus the lens.
  Extended d = 15, r = 10, lens = 2 * r * r * acosl(d / (2 * r)) - d / 2 * sqrtl(4 * r * r - d * d);
  EXPECT_NEAR(double(fabsl(DoubleArea(island))) / 2, double(2 * Pi * r * r - lens), 1e-6);
  FreeLoose(area);
}

// Two areas sharing a side merge into one: the rectangle around both.
TEST_F(AreaTest, AreaJoinMergesAreasSharingABorder) {
  EnPline.RectangleAdd({0, 0}, {20, 10}, LayerOrig, S, E);
  MakePline({10, 0}, {{0, {10, 10}}}, S, E);
  Border();
  Adr areas = 0, areasEnd = 0;
  LinkRec(EnPline.SelectArea({5, 5}, S, E), areas, areasEnd);
  LinkRec(EnPline.SelectArea({15, 5}, S, E), areas, areasEnd);
  ASSERT_EQ(ListLength(areas), 2);
  EnPline.AreaJoin(areas, areasEnd);
  ASSERT_EQ(ListLength(areas), 1);
  std::vector<Adr> m = Members(areas);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NEAR(double(fabsl(DoubleArea(m[0]))) / 2, 200, 1e-9);
  FreeList(areas, areasEnd);
}

}  // namespace

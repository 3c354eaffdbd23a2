// Fillets, chamfers and the centre line.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "entity_fixture.h"
#include "model/entities/pline.h"

namespace {

using FilletTest = EntityTest;

// FilletOne at the corner (10,0) of (0,0)->(10,0)->(10,10): a round, a chamfer and a cove.
struct TFilletCase {
  const char* Name;
  Extended Radius;
  bool Chamfer;
  Extended CornerAlfa;
};

class FilletOneCases : public EntityTest, public ::testing::WithParamInterface<TFilletCase> {};

TEST_P(FilletOneCases, CornerOfTheL) {
  Adr src = MakePline({0, 0}, {{0, {10, 0}}, {0, {10, 10}}}, S, E);
  std::vector<uint8_t> before = Bytes(src);
  Adr rec = EnPline.FilletOne(src, GetParam().Radius, {9.5L, 0.3L}, GetParam().Chamfer);
  ASSERT_NE(rec, 0);
  EXPECT_EQ(RecNext(rec), 0);
  EXPECT_EQ(RecPrev(rec), 0);
  std::vector<Osy> v = Vertices(rec);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_PT_NEAR(v[0], 0, 0, 1e-15);
  EXPECT_PT_NEAR(v[1], 9, 0, 1e-12);
  EXPECT_PT_NEAR(v[2], 10, 1, 1e-12);
  EXPECT_PT_NEAR(v[3], 10, 10, 1e-15);
  std::vector<Extended> a = Alfas(rec);
  EXPECT_EQ(a[0], 0);
  EXPECT_NEAR(double(a[1]), double(GetParam().CornerAlfa), 1e-12);
  EXPECT_EQ(a[2], 0);
  EXPECT_EQ(Bytes(src), before);
}

INSTANTIATE_TEST_SUITE_P(L, FilletOneCases,
                         ::testing::Values(TFilletCase{"Round", 1, false, Pi / 2}, TFilletCase{"Chamfer", 1, true, 0},
                                           TFilletCase{"Cove", -1, false, -Pi / 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FilletTest, NoFilletWhereThereIsNoCorner) {
  Adr l = MakePline({0, 0}, {{0, {10, 0}}, {0, {10, 10}}}, S, E);
  EXPECT_EQ(EnPline.FilletOne(l, 1, {0, 0}, false), 0);  // the first point of an open polyline
  Adr one = MakePline({0, 0}, {{0, {10, 0}}}, S, E);
  EXPECT_EQ(EnPline.FilletOne(one, 1, {10, 0}, false), 0);
  EXPECT_EQ(EnPline.FilletAll(one, 1, false), 0);
  EXPECT_EQ(EnPline.FilletAll(l, NAN, false), 0);
  // A straight continuation has no fillet: the corner stays as it was.
  Adr straight = MakePline({0, 0}, {{0, {5, 0}}, {0, {10, 0}}}, S, E);
  Adr rec = EnPline.FilletOne(straight, 1, {5, 0}, false);
  ASSERT_NE(rec, 0);
  EXPECT_EQ(PlineSegCount(rec), 2);
}

// Every corner of the 10 x 10 square, also the one at its first point, rounded or chamfered.
TEST_F(FilletTest, FilletAllOfASquare) {
  Adr src = MakeSquare({0, 0}, 5, S, E);
  for (bool chamfer : {false, true}) {
    Adr rec = EnPline.FilletAll(src, 2, chamfer);
    ASSERT_NE(rec, 0);
    EXPECT_FALSE(EnPline.OpenPline(rec));
    EXPECT_EQ(PlineSegCount(rec), 8);
    std::vector<Osy> v = Vertices(rec);
    EXPECT_PT_NEAR(v[0], -3, -5, 1e-12);
    EXPECT_PT_NEAR(v[1], 3, -5, 1e-12);
    EXPECT_PT_NEAR(v[2], 5, -3, 1e-12);
    std::vector<Extended> a = Alfas(rec);
    for (size_t i = 0; i < a.size(); i++) EXPECT_NEAR(double(a[i]), i % 2 && !chamfer ? Pi / 2 : 0, 1e-12);
    Extended expected = chamfer ? 4 * 6 + 4 * 2 * sqrtl(2) : 4 * 6 + 2 * Pi * 2;
    EXPECT_NEAR(double(EnPline.Length(rec)), double(expected), 1e-9);
  }
  // One corner picked near the first point of the closed square.
  Adr rec = EnPline.FilletOne(src, 2, {-5, -5}, false);
  ASSERT_NE(rec, 0);
  EXPECT_EQ(PlineSegCount(rec), 5);
  EXPECT_PT_NEAR(Vertices(rec).front(), -3, -5, 1e-12);
  EXPECT_PT_NEAR(Vertices(rec).back(), -3, -5, 1e-12);
}

// A fillet between an arc and a line: the arc is trimmed to the tangent point.
TEST_F(FilletTest, FilletBetweenArcAndLine) {
  Osy s1{0, 0}, e1{10, 0}, s2{10, 0}, e2{10, 10};
  Extended alfa1 = -Pi / 2, alfa2 = 0, fAlfa;
  Osy fs, fe;
  ASSERT_TRUE(EnPline.GenFillet(1, s1, e1, s2, e2, alfa1, alfa2, fs, fe, fAlfa));
  // The fillet touches both: fs on the arc's circle, fe on the line x = 10.
  Osy c;
  Extended r;
  ArcCentre(Osy{0, 0}, Osy{10, 0}, -Pi / 2, c, r);
  EXPECT_NEAR(double(Dist2D(fs, c)), double(r), 1e-9);
  EXPECT_NEAR(double(fe.x), 10, 1e-12);
  EXPECT_GT(alfa1, -Pi / 2);
  EXPECT_LT(alfa1, 0);
  EXPECT_EQ(alfa2, 0);
}

using AxisTest = EntityTest;

TEST_F(AxisTest, MiddleBetweenALineAndItsLimit) {
  Adr src = MakePline({0, 0}, {{0, {10, 0}}}, S, E);
  Adr ls = 0, le = 0;
  MakePline({-5, 4}, {{0, {15, 4}}}, ls, le);
  Adr as = 0, ae = 0;
  EnPline.Axis(src, ls, le, false, 5, as, ae, 7);
  ASSERT_EQ(ListLength(as), 1);
  std::vector<Osy> v = Vertices(as);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_PT_NEAR(v[0], 0, 2, 1e-12);
  EXPECT_PT_NEAR(v[1], 10, 2, 1e-12);
  EXPECT_EQ(RecLayer(as), 7);
  // On the other side nothing limits: the line lies at the full distance.
  EnPline.Axis(src, ls, le, true, 5, as, ae, 7);
  ASSERT_EQ(ListLength(as), 1);
  EXPECT_PT_NEAR(Vertices(as)[0], 0, -5, 1e-12);
  EXPECT_PT_NEAR(Vertices(as)[1], 10, -5, 1e-12);
}

// A square inside a larger one: the corner rays follow the bisectors to the outer corners.
TEST_F(AxisTest, ClosedSquareInsideALimit) {
  Adr src = MakeSquare({0, 0}, 5, S, E);
  Adr ls = 0, le = 0;
  MakeSquare({0, 0}, 10, ls, le);
  Adr as = 0, ae = 0;
  EnPline.Axis(src, ls, le, true, 20, as, ae, 7);
  ASSERT_EQ(ListLength(as), 1);
  std::vector<Osy> v = Vertices(as);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_PT_NEAR(v[0], -7.5, -7.5, 1e-12);
  EXPECT_PT_NEAR(v[1], 7.5, -7.5, 1e-12);
  EXPECT_PT_NEAR(v[2], 7.5, 7.5, 1e-12);
  EXPECT_PT_NEAR(v[3], -7.5, 7.5, 1e-12);
  EXPECT_PT_NEAR(v[4], -7.5, -7.5, 1e-12);
  EXPECT_FALSE(EnPline.OpenPline(as));
}

}  // namespace

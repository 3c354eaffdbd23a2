// The bridge gap: where it lies on open and closed paths, lines and arcs, and what stays unchanged.
#include "cam/bridge_cut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

class BridgeCutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGlobDefaults(Glob);
    MainVars = TMainVars{};
    ArenaReset();
    ASSERT_TRUE(InitPlineBuilder());
  }
  void TearDown() override {
    ArenaReset();
    MainVars = TMainVars{};
  }
  Adr Path(std::vector<Osy> pts, std::vector<Extended> alfas = {}) {
    PlineBegin(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) PlineSeg(pts[i], i - 1 < alfas.size() ? alfas[i - 1] : 0, 0);
    const Adr rec = PlineEnd(1, S, E);
    EnPline.FindDir(rec);
    return rec;
  }
  std::vector<Adr> Cut(Adr rec, const Osy& p, Extended r) {
    Osy c;
    TPathPos at;
    EXPECT_TRUE(NearestOnPline(rec, p, c, at));
    std::vector<Adr> pieces;
    EXPECT_TRUE(BridgeCut(rec, at, c, r, S, E, pieces));
    return pieces;
  }
  static Extended Length(Adr rec) {
    Extended l = 0;
    for (int32_t i = 0; i < PlineSegCount(rec); ++i) {
      const TSeg s = ReadSeg(PlineSegAdr(rec, i));
      l += std::fabs(s.Alfa) > 1e-6L ? ArcGeom(s.S, s.E, s.Alfa).Radius * std::fabs(s.Alfa) : Dist2D(s.S, s.E);
    }
    return l;
  }
  static void ExpectAt(const Osy& p, Extended x, Extended y) {
    EXPECT_NEAR(double(p.x), double(x), 1e-9);
    EXPECT_NEAR(double(p.y), double(y), 1e-9);
  }
  Adr S = 0, E = 0;
};

TEST_F(BridgeCutTest, AnOpenLineLeavesTwoPiecesInItsPlace) {
  const Adr before = Path({{-5, 5}, {-5, 6}});
  const Adr line = Path({{0, 0}, {10, 0}});
  const Adr after = Path({{20, 5}, {20, 6}});
  const std::vector<Adr> pieces = Cut(line, Osy{4, 0.1L}, 1.5L);
  ASSERT_EQ(pieces.size(), 2u);
  ExpectAt(EnPline.EndPt(pieces[0]), 2.5L, 0);
  ExpectAt(EnPline.StartPt(pieces[1]), 5.5L, 0);
  std::vector<Adr> list;
  for (Adr r = S; r != 0; r = RecNext(r)) list.push_back(r);
  EXPECT_EQ(list, (std::vector<Adr>{before, pieces[0], pieces[1], after}));
  // Near an end the piece on that side goes; a path wholly inside goes whole.
  EXPECT_EQ(Cut(pieces[0], Osy{0.5L, 0}, 1).size(), 1u);
  const Adr tiny = Path({{30, 0}, {30.5L, 0}});
  EXPECT_TRUE(Cut(tiny, Osy{30, 0}, 1).empty());
}

TEST_F(BridgeCutTest, ClosedPaths) {
  // Gap away from the first point: two pieces meeting there, every other segment unchanged.
  const Adr square = Path({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  std::vector<Adr> pieces = Cut(square, Osy{10, 5}, 1);
  ASSERT_EQ(pieces.size(), 2u);
  ExpectAt(EnPline.StartPt(pieces[0]), 0, 0);
  ExpectAt(EnPline.EndPt(pieces[0]), 10, 4);
  ExpectAt(EnPline.StartPt(pieces[1]), 10, 6);
  ExpectAt(EnPline.EndPt(pieces[1]), 0, 0);
  EXPECT_NEAR(double(Length(pieces[0]) + Length(pieces[1])), 38, 1e-9);
  // Gap over the first point: one open path from one gap end round to the other, the whole stretch
  // inside the circle removed on both sides of the first point.
  const Adr other = Path({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  pieces = Cut(other, Osy{0.5L, 0}, 1.5L);
  ASSERT_EQ(pieces.size(), 1u);
  ExpectAt(EnPline.StartPt(pieces[0]), 2, 0);
  EXPECT_NEAR(double(EnPline.EndPt(pieces[0]).x), 0, 1e-9);
  EXPECT_NEAR(double(EnPline.EndPt(pieces[0]).y), std::sqrt(1.5 * 1.5 - 0.25), 1e-9);
  EXPECT_EQ(PlineSegCount(pieces[0]), 4);
}

TEST_F(BridgeCutTest, ArcsAreCutOnTheirCircle) {
  // A full circle of radius 5 as two half arcs; the gap ends lie on it, r from the picked point.
  const Adr circle = Path({{5, 0}, {-5, 0}, {5, 0}}, {Extended(M_PI), Extended(M_PI)});
  const std::vector<Adr> pieces = Cut(circle, Osy{0, 6}, 2);
  ASSERT_EQ(pieces.size(), 2u);
  for (const Osy& end : {EnPline.EndPt(pieces[0]), EnPline.StartPt(pieces[1])}) {
    EXPECT_NEAR(double(Dist2D(end, Osy{0, 5})), 2, 1e-9);
    EXPECT_NEAR(double(Dist2D(end, Osy{0, 0})), 5, 1e-9);
  }
  const Extended gap = 2 * 5 * 2 * std::asin(Extended(0.2));  // the arc between the two ends
  EXPECT_NEAR(double(Length(pieces[0]) + Length(pieces[1])), double(10 * M_PI - gap), 1e-9);
}

// Fixed seeds: a gap on a side of a random rectangle, away from its corners, is 2r long along the
// path and its ends lie on the former side.
TEST_F(BridgeCutTest, GapIsTwiceTheHalfGapAlongTheSide) {
  std::mt19937 rng(22);
  std::uniform_real_distribution<double> size(20, 80), along(0.2, 0.8), radius(0.1, 3);
  for (int round = 0; round < 50; ++round) {
    const Extended w = size(rng), h = size(rng), r = radius(rng);
    const Adr rect = Path({{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}});
    const Extended x = w * along(rng);
    const std::vector<Adr> pieces = Cut(rect, Osy{x, h + 0.01L}, r);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(double(2 * (w + h) - Length(pieces[0]) - Length(pieces[1])), double(2 * r), 1e-9);
    ExpectAt(EnPline.EndPt(pieces[0]), x + r, h);
    ExpectAt(EnPline.StartPt(pieces[1]), x - r, h);
    FreeList(S, E);
  }
}

}  // namespace

// Polyline offsets: the corner rules, the clean-up and the properties every offset must keep.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <random>
#include <tuple>
#include <string>
#include <vector>

#include "../../bench/outline_file.h"
#include "common/ref_geometry.h"
#include "entity_fixture.h"
#include "model/entities/pline.h"
#include "model/offset/pline_offset.h"
#include "model/state/state.h"

namespace {

class OffsetTest : public EntityTest {
 protected:
  Adr OS = 0, OE = 0;  // the offsets

  // Every offset keeps at least dist from the source (within 1e-6), and, when exact, at most dist;
  // sampled at the ends and inside every segment.
  static void ExpectAtDistance(Adr src, Adr offsStart, Extended dist, bool exact) {
    for (Adr rec = offsStart; rec != 0; rec = RecNext(rec)) {
      for (int32_t i = 0; i < PlineSegCount(rec); i++) {
        TSeg seg = ReadSeg(PlineSegAdr(rec, i));
        for (int k = 0; k <= 4; k++) {
          Osy p = RefSegPoint(seg, k / Extended(4));
          Extended d = DistToPline(p, src);
          ASSERT_GE(double(d), double(dist - 1e-6)) << "segment " << i << " at " << double(p.x) << ","
                                                    << double(p.y);
          if (exact) {
            ASSERT_LE(double(d), double(dist + 1e-6)) << "segment " << i;
          }
        }
      }
    }
  }

  static std::vector<Osy> Middles(Adr rec) {
    std::vector<Osy> m;
    for (int32_t i = 0; i < PlineSegCount(rec); i++) m.push_back(RefSegPoint(ReadSeg(PlineSegAdr(rec, i)), 0.5L));
    return m;
  }

  // The radius of the largest circle inside the closed source, from a grid of 60 x 60 points over
  // its envelope: within Step below the true one.
  struct TInradius {
    Extended Radius = 0, Step = 0;
  };
  static TInradius Inradius(Adr src) {
    Osy min, max;
    EnPline.Envelope(src, min, max);
    TInradius in;
    in.Step = std::fmax(max.x - min.x, max.y - min.y) / 60;
    const std::vector<Osy> polygon = RefFlattening(src);
    for (Extended x = min.x + in.Step / 2; x < max.x; x += in.Step) {
      for (Extended y = min.y + in.Step / 2; y < max.y; y += in.Step) {
        const Osy p{x, y};
        if (RefPointInside(polygon, p)) in.Radius = std::fmax(in.Radius, DistToPline(p, src));
      }
    }
    return in;
  }

  // The properties of the cleaned closed offset of a closed source that does not cross itself:
  // every offset point at exactly dist from the source (all corners round), each outline closed,
  // inward ones inside the source and outward ones around it; an inward offset exists exactly when
  // a circle of radius dist fits inside the source.
  void ExpectClosedOffsetProperties(Adr src, Extended dist, bool inside, const TInradius& in) {
    SCOPED_TRACE(std::string(inside ? "inside " : "outside ") + std::to_string(double(dist)));
    EnPline.GenOffsetClose(src, dist, inside, true, OS, OE, 5);
    if (!inside || in.Radius > dist + 1e-6L) {
      ASSERT_GE(ListLength(OS), 1) << "inradius " << double(in.Radius);
    } else if (in.Radius + in.Step < dist - 1e-6L) {
      ASSERT_EQ(OS, 0) << "inradius " << double(in.Radius);
    }
    ExpectAtDistance(src, OS, dist, true);
    // The offset's outlines bound a region by the even-odd rule (an outward offset may leave holes):
    // its middles lie inside the source when inward and outside it when outward, and the source's
    // middles outside the region when inward and inside it when outward. Segment middles: the
    // source vertices are centres of the offset's corner arcs, where the side is undecided.
    const std::vector<Osy> source = RefFlattening(src);
    std::vector<std::vector<Osy>> region;
    for (Adr rec = OS; rec != 0; rec = RecNext(rec)) {
      ASSERT_FALSE(EnPline.OpenPline(rec));
      region.push_back(RefFlattening(rec));
      for (const Osy& p : Middles(rec)) ASSERT_EQ(RefPointInside(source, p), inside);
    }
    for (const Osy& p : Middles(src)) {
      bool inRegion = false;
      for (const std::vector<Osy>& outline : region) inRegion = inRegion != RefPointInside(outline, p);
      ASSERT_EQ(inRegion, !inside) << double(p.x) << " " << double(p.y);
    }
    FreeList(OS, OE);
  }
};

// The open L (0,0)->(10,0)->(10,10) offset by 1.
TEST_F(OffsetTest, OpenLRightRoundsTheOuterCorner) {
  Adr src = MakePline({0, 0}, {{0, {10, 0}}, {0, {10, 10}}}, S, E);
  EnPline.GenOffsetOpen(src, 1, true, OS, OE, 5);
  ASSERT_EQ(ListLength(OS), 1);
  std::vector<Osy> v = Vertices(OS);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_PT_NEAR(v[0], 0, -1, 1e-12);
  EXPECT_PT_NEAR(v[1], 10, -1, 1e-12);
  EXPECT_PT_NEAR(v[2], 11, 0, 1e-12);
  EXPECT_PT_NEAR(v[3], 11, 10, 1e-12);
  std::vector<Extended> a = Alfas(OS);
  EXPECT_NEAR(double(a[0]), 0, 1e-15);
  EXPECT_NEAR(double(a[1]), M_PI / 2, 1e-12);
  EXPECT_NEAR(double(a[2]), 0, 1e-15);
  EXPECT_EQ(RecLayer(OS), 5);
}

TEST_F(OffsetTest, OpenLLeftMeetsAtTheInnerCorner) {
  Adr src = MakePline({0, 0}, {{0, {10, 0}}, {0, {10, 10}}}, S, E);
  std::vector<uint8_t> before = Bytes(src);
  EnPline.GenOffsetOpen(src, 1, false, OS, OE, 5);
  ASSERT_EQ(ListLength(OS), 1);
  std::vector<Osy> v = Vertices(OS);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_PT_NEAR(v[0], 0, 1, 1e-12);
  EXPECT_PT_NEAR(v[1], 9, 1, 1e-12);
  EXPECT_PT_NEAR(v[2], 9, 10, 1e-12);
  EXPECT_EQ(Bytes(src), before);
}

// A turn of 0.1 rad is made sharp when Glob.MinOffsArc allows 0.2, round when it allows 0.
TEST_F(OffsetTest, SmallTurnIsSharpBelowMinOffsArc) {
  Osy bend{10 + 10 * cosl(0.1L), 10 * sinl(0.1L)};
  Adr src = MakePline({0, 0}, {{0, {10, 0}}, {0, bend}}, S, E);
  Glob.MinOffsArc = 0.2L;
  EnPline.GenOffsetOpen(src, 1, true, OS, OE, 5);
  ASSERT_EQ(ListLength(OS), 1);
  EXPECT_EQ(PlineSegCount(OS), 2);
  for (Extended alfa : Alfas(OS)) EXPECT_EQ(alfa, 0);
  Glob.MinOffsArc = 0;
  EnPline.GenOffsetOpen(src, 1, true, OS, OE, 5);
  ASSERT_EQ(ListLength(OS), 1);
  ASSERT_EQ(PlineSegCount(OS), 3);
  EXPECT_NEAR(double(Alfas(OS)[1]), 0.1, 1e-12);
}

TEST_F(OffsetTest, SelfCrossingOpenSourceHasNoOffset) {
  Adr src = MakePline({0, 0}, {{0, {10, 0}}, {0, {5, 5}}, {0, {5, -5}}}, S, E);
  EnPline.GenOffsetOpen(src, 1, true, OS, OE, 5);
  EXPECT_EQ(OS, 0);
}

TEST_F(OffsetTest, BadDistanceGivesNothing) {
  Adr src = MakeSquare({0, 0}, 5, S, E);
  for (Extended d : {Extended(0), Extended(-1), Extended(NAN), Extended(INFINITY)}) {
    EnPline.GenOffsetClose(src, d, false, true, OS, OE, 5);
    EXPECT_EQ(OS, 0);
    EnPline.GenOffsetOpen(src, d, false, OS, OE, 5);
    EXPECT_EQ(OS, 0);
  }
}

// Inside offsets of the 10 x 10 square: by 5 nothing, by 4.9 a 0.2 x 0.2 square; an open source and
// the circle offset inwards by its radius give nothing either.
TEST_F(OffsetTest, InsideOffsetsThatVanishOrShrink) {
  Adr square = MakeSquare({0, 0}, 5, S, E);
  EnPline.GenOffsetClose(square, 5, true, true, OS, OE, 5);
  EXPECT_EQ(OS, 0);
  EnPline.GenOffsetClose(square, 4.9L, true, true, OS, OE, 5);
  ASSERT_EQ(ListLength(OS), 1);
  Osy min, max;
  EnPline.Envelope(OS, min, max);
  EXPECT_PT_NEAR(min, -0.1, -0.1, 1e-12);
  EXPECT_PT_NEAR(max, 0.1, 0.1, 1e-12);
  EXPECT_FALSE(EnPline.OpenPline(OS));

  Adr circle = MakePline({5, 0}, {{Pi, {-5, 0}}, {Pi, {5, 0}}}, S, E);
  EnPline.GenOffsetClose(circle, 5, true, true, OS, OE, 5);
  EXPECT_EQ(OS, 0);
  EnPline.GenOffsetClose(circle, 2, true, true, OS, OE, 5);
  ASSERT_EQ(ListLength(OS), 1);
  Osy c;
  Extended r;
  EXPECT_TRUE(EnPline.IsCircle(OS, c, r));
  EXPECT_NEAR(double(r), 3, 1e-12);

  Adr open = MakePline({0, 0}, {{0, {10, 0}}, {0, {10, 10}}}, S, E);
  EnPline.GenOffsetClose(open, 1, true, true, OS, OE, 5);
  EXPECT_EQ(OS, 0);
}

// A dumbbell pinched by the inside offset falls into two loops, each inside the source.
TEST_F(OffsetTest, PinchedInsideOffsetGivesTwoLoops) {
  Adr src = MakePolygon({{0, 0}, {10, 0}, {10, 4}, {12, 4}, {12, 0}, {22, 0}, {22, 10}, {12, 10}, {12, 6},
                         {10, 6}, {10, 10}, {0, 10}},
                        S, E);
  EnPline.GenOffsetClose(src, 1.5L, true, true, OS, OE, 5);
  ASSERT_EQ(ListLength(OS), 2);
  for (Adr rec = OS; rec != 0; rec = RecNext(rec)) {
    EXPECT_FALSE(EnPline.OpenPline(rec));
    for (const Osy& p : Vertices(rec)) EXPECT_TRUE(RefPointInside(src, p));
  }
  ExpectAtDistance(src, OS, 1.5L, false);
}

// Without the analysis the raw offset comes back as one closed polyline with its loops.
TEST_F(OffsetTest, RawClosedOffsetKeepsItsLoops) {
  Adr src = MakePolygon({{0, 0}, {10, 0}, {10, 4}, {12, 4}, {12, 0}, {22, 0}, {22, 10}, {12, 10}, {12, 6},
                         {10, 6}, {10, 10}, {0, 10}},
                        S, E);
  EnPline.GenOffsetClose(src, 1.5L, true, false, OS, OE, 5);
  ASSERT_EQ(ListLength(OS), 1);
  EXPECT_EQ(RecExtra(OS), RecExtra(src));
  EXPECT_TRUE(SamePoint(Vertices(OS).front(), Vertices(OS).back()));
  Osy p1, p2;
  Adr adrP;
  EXPECT_GE(EnPline.LoopTest(OS, p1, p2, adrP), 1);
}

// A star of arcs and lines with random radii, both senses, offset in and out by several distances.
struct TStarCase {
  unsigned Seed;
  int Points;
  bool Arcs;
};

class OffsetInvariants : public OffsetTest, public ::testing::WithParamInterface<TStarCase> {
 protected:
  Adr Star(const TStarCase& c, bool clockwise) {
    std::mt19937 rng(c.Seed);
    std::uniform_real_distribution<double> radius(6, 10), bulge(-0.6, 0.6);
    std::vector<Osy> pts;
    for (int i = 0; i < c.Points; i++) {
      Extended a = 2 * Pi * i / c.Points * (clockwise ? -1 : 1);
      Extended r = radius(rng);
      pts.push_back(Osy{r * cosl(a), r * sinl(a)});
    }
    std::vector<TSegIn> segs;
    for (size_t i = 1; i <= pts.size(); i++)
      segs.push_back({c.Arcs && i % 2 == 0 ? Extended(bulge(rng)) : 0, pts[i % pts.size()]});
    Adr rec = MakePline(pts[0], segs, S, E);
    EnPline.FindDir(rec);
    Osy p1, p2;
    Adr adrP;
    EXPECT_EQ(EnPline.LoopTest(rec, p1, p2, adrP), 0) << "the star crosses itself";
    return rec;
  }
};

TEST_P(OffsetInvariants, OffsetsKeepTheirDistanceAndSide) {
  Glob.MinOffsArc = 0;  // every corner round: each offset point lies at exactly the distance
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "cw" : "ccw");
    Adr src = Star(GetParam(), clockwise);
    std::vector<uint8_t> before = Bytes(src);
    const TInradius in = Inradius(src);
    for (Extended dist : {0.25L, 1.0L, 2.5L, 7.0L}) {
      for (bool inside : {false, true}) ExpectClosedOffsetProperties(src, dist, inside, in);
    }
    EXPECT_EQ(Bytes(src), before);
  }
}

TEST_P(OffsetInvariants, OpenOffsetsKeepTheirDistance) {
  Glob.MinOffsArc = 0;
  Adr star = Star(GetParam(), false);
  // The star without its closing segment.
  std::vector<TSegIn> segs;
  for (int32_t i = 0; i + 1 < PlineSegCount(star); i++) {
    TSeg seg = ReadSeg(PlineSegAdr(star, i));
    segs.push_back({seg.Alfa, seg.E});
  }
  Adr src = MakePline(GetOsy(star + OffPlineStart), segs, S, E);
  for (bool right : {false, true}) {
    EnPline.GenOffsetOpen(src, 0.5L, right, OS, OE, 5);
    ASSERT_GE(ListLength(OS), 1);
    ExpectAtDistance(src, OS, 0.5L, true);
    FreeList(OS, OE);
  }
}

INSTANTIATE_TEST_SUITE_P(Stars, OffsetInvariants,
                         ::testing::Values(TStarCase{1, 12, false}, TStarCase{2, 40, true}, TStarCase{3, 60, true},
                                           TStarCase{4, 7, true}));

// The same properties on toothed outlines, on the letters of a text outline (lines and arcs fitted
// to a real font, holes included) and on small closed polylines of the integer grid, whose lines
// and quarter-turn arcs meet in tangencies and overlaps; the distances include ones that make teeth,
// strokes and whole outlines collapse.
TEST_F(OffsetTest, GearOffsetsKeepTheirDistanceAndSide) {
  Glob.MinOffsArc = 0;
  for (int teeth : {6, 40}) {
    SCOPED_TRACE(std::to_string(teeth) + " teeth");
    Adr src = MakeGear({3, -2}, teeth, 20, 2, S, E);
    const TInradius in = Inradius(src);
    for (Extended dist : {0.3L, 1.5L, 4.0L, 25.0L}) {
      for (bool inside : {false, true}) ExpectClosedOffsetProperties(src, dist, inside, in);
    }
  }
}

// One outline of many thousand segments keeps the run's progress alive from inside the offset.
TEST_F(OffsetTest, HugeOutlineOffsetBeatsTheProgress) {
  struct TBeats : TProgress {
    int Count = 0;
    void Busy() override { ++Count; }
  } beats;
  MainVars.Ports.Progress = &beats;
  Adr src = MakeGear({0, 0}, 3000, 2000, 2, S, E);  // 12,000 segments
  EnPline.GenOffsetClose(src, 0.5L, true, true, OS, OE, 5);
  EXPECT_GE(ListLength(OS), 1);
  EXPECT_GE(beats.Count, 2);
}

TEST_F(OffsetTest, TextOutlineOffsetsKeepTheirDistanceAndSide) {
  Glob.MinOffsArc = 0;
  const std::vector<Adr> loops = LoadOutlineFile(std::string(QM_TEST_DATA_DIR) + "/outlines/pocket_text.txt", S, E);
  ASSERT_EQ(loops.size(), 24u);
  for (size_t k = 0; k < loops.size(); k++) {
    SCOPED_TRACE("loop " + std::to_string(k));
    const TInradius in = Inradius(loops[k]);
    for (Extended dist : {0.1L, 0.6L, 2.0L}) {
      for (bool inside : {false, true}) ExpectClosedOffsetProperties(loops[k], dist, inside, in);
    }
  }
}

TEST_F(OffsetTest, GridPolylineOffsetsKeepTheirDistanceAndSide) {
  Glob.MinOffsArc = 0;
  std::mt19937 rng(41);
  std::uniform_int_distribution<int> grid(0, 12), bend(-2, 2), count(2, 6);
  int clean = 0;
  for (int trial = 0; trial < 400 && clean < 40; trial++) {
    const Osy start{Extended(grid(rng)), Extended(grid(rng))};
    std::vector<TSegIn> segs;
    for (int i = count(rng); i > 0; i--) segs.push_back({bend(rng) * Pi / 4, {Extended(grid(rng)), Extended(grid(rng))}});
    segs.push_back({bend(rng) * Pi / 4, start});
    Adr s = 0, e = 0;
    Adr src = MakePline(start, segs, s, e);
    Osy p1, p2;
    Adr adrP;
    Osy min, max;
    EnPline.Envelope(src, min, max);
    // Sources that cross or touch themselves have no offset (tested apart); flat ones nothing inside.
    if (EnPline.LoopTest(src, p1, p2, adrP) != 0 || max.x - min.x < 1 || max.y - min.y < 1) {
      FreeList(s, e);
      continue;
    }
    clean++;
    SCOPED_TRACE("trial " + std::to_string(trial));
    EnPline.FindDir(src);
    const TInradius in = Inradius(src);
    for (Extended dist : {0.25L, 1.0L, 3.0L}) {
      for (bool inside : {false, true}) ExpectClosedOffsetProperties(src, dist, inside, in);
    }
    FreeList(s, e);
  }
  EXPECT_GE(clean, 40);
}

}  // namespace

namespace {

// The first and last points and the segment count of every piece, sorted, for comparing piece sets.
std::vector<std::tuple<double, double, double, double, int>> PieceKeys(Adr s) {
  std::vector<std::tuple<double, double, double, double, int>> keys;
  for (Adr r = s; r != 0; r = RecNext(r)) {
    std::vector<Osy> v = Vertices(r);
    auto round = [](Extended x) { return std::round(double(x) * 1e6) / 1e6; };
    keys.emplace_back(round(v.front().x), round(v.front().y), round(v.back().x), round(v.back().y),
                      PlineSegCount(r));
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The raw offsets of the stars cut at their self-crossings give the pieces Divide and PlineTrunc give.
TEST_P(OffsetInvariants, SplitAtCrossingsCutsLikeDivideAndTrunc) {
  int cut = 0;  // cases where the raw offset crossed itself
  for (Extended dist : {0.5L, 2.5L, 4.5L}) {
    for (bool inside : {false, true}) {
      Adr src = Star(GetParam(), false);
      EnPline.GenOffsetClose(src, dist, inside, false, OS, OE, 5);
      if (OS == 0) continue;
      Adr rs = 0, re = 0;
      EnPline.CopyIdent(OS, rs, re);
      EnPline.Divide(rs, rs, re);
      EnPline.PlineTrunc(rs, re);
      SplitAtCrossings(OS, OS, OE);
      cut += ListLength(OS) > 1;
      EXPECT_EQ(PieceKeys(OS), PieceKeys(rs)) << (inside ? "inside " : "outside ") << double(dist);
      FreeList(OS, OE);
      FreeList(rs, re);
    }
  }
  if (GetParam().Points >= 12) {  // the small star's offsets never cross themselves
    EXPECT_GT(cut, 0);
  }
}

TEST_F(OffsetTest, ClosedSourceCrossingItselfHasNoOffset) {
  Adr bow = MakePline({0, 0}, {{0, {10, 10}}, {0, {10, 0}}, {0, {0, 10}}, {0, {0, 0}}}, S, E);
  EnPline.GenOffsetClose(bow, 1, false, true, OS, OE, 5);
  EXPECT_EQ(OS, 0);
}

}  // namespace

namespace {

// Q ends at (10,0) heading +x; a straight continuation and a left turn both start there.
struct TJoinCase {
  const char* Name;
  bool Cont;
  bool TurnFirst;  // the turning piece comes before the straight one in the list
  Extended EndY;   // where the joined polyline ends: 10 after the turn, 0 straight on
};

class OffsPlineJoinCases : public OffsetTest, public ::testing::WithParamInterface<TJoinCase> {};

TEST_P(OffsPlineJoinCases, PicksThePartner) {
  const TJoinCase& c = GetParam();
  Adr q = MakePline({0, 0}, {{0, {10, 0}}}, S, E);
  auto turn = [&] { MakePline({10, 0}, {{0, {10, 10}}}, S, E); };
  auto straight = [&] { MakePline({10, 0}, {{0, {20, 0}}}, S, E); };
  if (c.TurnFirst) {
    turn();
    straight();
  } else {
    straight();
    turn();
  }
  Adr outS = 0, outE = 0;
  EnPline.OffsPlineJoin(c.Cont, S, E, outS, outE);
  EXPECT_EQ(outS, 0);
  ASSERT_EQ(ListLength(S), 2);
  Adr joined = E;  // joined records go to the end of the list
  EXPECT_NE(joined, q);
  EXPECT_PT_NEAR(Vertices(joined).front(), 0, 0, 0);
  EXPECT_PT_NEAR(Vertices(joined).back(), double(c.EndY == 0 ? 20 : 10), double(c.EndY), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, OffsPlineJoinCases,
    ::testing::Values(TJoinCase{"SharpestTurnNotStraight", false, false, 10},
                      TJoinCase{"SharpestTurnFirstInList", false, true, 10},
                      TJoinCase{"ContTakesTheLastInList", true, true, 0},
                      TJoinCase{"ContTakesTheLastTurn", true, false, 10}),
    [](const auto& info) { return std::string(info.param.Name); });

// A closed chain of pieces becomes one loop in the output list; a fork loses its dead end.
TEST_F(OffsetTest, SpecOffsPlineJoinBuildsLoopsAndDropsForks) {
  MakePline({0, 0}, {{0, {10, 0}}, {0, {10, 10}}}, S, E);
  MakePline({10, 10}, {{0, {0, 10}}}, S, E);
  MakePline({10, 10}, {{0, {15, 15}}}, S, E);  // a dead end forking off
  MakePline({0, 10}, {{0, {0, 0}}}, S, E);
  Adr outS = 0, outE = 0;
  EnPline.SpecOffsPlineJoin(S, E, outS, outE);
  EXPECT_EQ(S, 0);
  ASSERT_EQ(ListLength(outS), 1);
  EXPECT_FALSE(EnPline.OpenPline(outS));
  EXPECT_EQ(PlineSegCount(outS), 4);
}

}  // namespace

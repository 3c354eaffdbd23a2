// Contour toolpaths: distance, side and direction of the paths, the leads, points, slots and the
// 3D corner lifts, on fixed shapes and on fixed-seed random ones.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "cam/contour_paths.h"
#include "cam/tool_defaults.h"
#include "cam/tool_geometry.h"
#include "common/ref_geometry.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/entities/point.h"
#include "model/entities/space.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "../model/entity_fixture.h"

namespace {

class ContourTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    InitMaterial();
    InitToolType();
    InitTool();
  }
  void TearDown() override {
    FreeList(OS, OE);
    EntityTest::TearDown();
  }

  // Runs the generator on copies of the sources; the sources stay as they were.
  TContourCount Run(const std::vector<Adr>& sources, const TContourPar& par, Extended d) {
    Adr ws = 0, we = 0;
    for (Adr src : sources) {
      if (RecKind(src) == KindPline)
        EnPline.CopyIdent(src, ws, we);
      else
        EnPoint.CopyIdent(src, ws, we);
    }
    return ContourToolpaths(par, d, ws, we, OS, OE);
  }

  // Every path point at d from the sources (exact) or between d and d / cos(MinOffsArc / 2), and the
  // sources on the right of every segment for climb, on the left otherwise: the point d beside each
  // segment's middle, on that side, lies on a source.
  static void ExpectPaths(Adr paths, const std::vector<Adr>& sources, Extended d, bool exact, bool climb) {
    const Extended far = exact ? d : d / cosl(Glob.MinOffsArc / 2);
    auto dist = [&](const Osy& p) {
      Extended best = 1e30L;
      for (Adr s : sources) best = std::fmin(best, DistToPline(p, s));
      return best;
    };
    for (Adr rec = paths; rec != 0; rec = RecNext(rec)) {
      ASSERT_EQ(RecKind(rec), KindPline);
      for (int32_t i = 0; i < PlineSegCount(rec); ++i) {
        const TSeg seg = ReadSeg(PlineSegAdr(rec, i));
        for (int k = 0; k <= 4; ++k) {
          const Extended g = dist(RefSegPoint(seg, k / Extended(4)));
          ASSERT_GE(double(g), double(d - 1e-6)) << "segment " << i;
          ASSERT_LE(double(g), double(far + 1e-6)) << "segment " << i;
        }
        const Osy m = RefSegPoint(seg, 0.5L);
        const Extended t = DirAngle(seg.S, seg.E) + (climb ? -Pi / 2 : Pi / 2);
        const Osy side{m.x + d * cosl(t), m.y + d * sinl(t)};
        if (exact) {
          ASSERT_LE(double(dist(side)), 1e-6) << "segment " << i << (climb ? " climb" : " conventional");
        }
      }
    }
  }

  Adr OS = 0, OE = 0;
};

// A star of line and arc sides, counter-clockwise unless clockwise.
Adr Star(unsigned seed, int points, bool clockwise, Adr& s, Adr& e, bool startMid = false) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> radius(6, 10), bulge(-0.6, 0.6);
  std::vector<Osy> pts;
  for (int i = 0; i < points; i++) {
    const Extended a = 2 * Pi * i / points * (clockwise ? -1 : 1);
    const Extended r = radius(rng);
    pts.push_back(Osy{r * cosl(a), r * sinl(a)});
  }
  std::vector<TSegIn> segs;
  for (size_t i = 1; i <= pts.size(); i++) {
    const Extended b = bulge(rng);
    segs.push_back({i % 2 == 0 ? (clockwise ? -b : b) : 0, pts[i % pts.size()]});
  }
  if (!startMid) return EntityTest::MakePline(pts[0], segs, s, e, ExtraClosed);
  // Started in the middle of its first side, a line.
  const Osy mid{(pts[0].x + pts[1].x) / 2, (pts[0].y + pts[1].y) / 2};
  segs.push_back({0, mid});
  return EntityTest::MakePline(mid, segs, s, e, ExtraClosed);
}

struct TSideCase {
  const char* Name;
  bool Inside, Outside, Climb;
};

class ContourSides : public ContourTest, public ::testing::WithParamInterface<TSideCase> {};

TEST_P(ContourSides, PathsKeepTheirDistanceSideAndDirection) {
  const TSideCase c = GetParam();
  for (unsigned seed : {1u, 2u, 3u}) {
    for (bool clockwise : {false, true}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + (clockwise ? " cw" : " ccw"));
      Adr src = Star(seed, 10 + int(seed) * 7, clockwise, S, E);
      const std::vector<uint8_t> before = Bytes(src);
      TContourPar par;
      par.Inside = c.Inside;
      par.Outside = c.Outside;
      par.Sousledne = c.Climb;
      for (Extended minArc : {Extended(0), 15 * Pi / 180}) {
        Glob.MinOffsArc = minArc;
        const TContourCount count = Run({src}, par, 0.5L);
        EXPECT_EQ(count.Loops, 0);
        EXPECT_EQ(count.Crossings, 0);
        EXPECT_EQ(ListLength(OS), c.Inside && c.Outside ? 2 : 1);
        ExpectPaths(OS, {src}, 0.5L, minArc == 0, c.Climb);
        for (Adr p = OS; p != 0; p = RecNext(p)) {
          EXPECT_EQ(RecLayer(p), 1);
          EXPECT_FALSE(EnPline.OpenPline(p));
        }
        FreeList(OS, OE);
      }
      EXPECT_EQ(Bytes(src), before);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, ContourSides,
                         ::testing::Values(TSideCase{"OutsideClimb", false, true, true},
                                           TSideCase{"OutsideConventional", false, true, false},
                                           TSideCase{"InsideClimb", true, false, true},
                                           TSideCase{"InsideConventional", true, false, false},
                                           TSideCase{"Both", true, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A reversed closed source gives the same paths: same length, same envelope, same direction.
TEST_F(ContourTest, ReversedSourceGivesTheSamePath) {
  Glob.MinOffsArc = 0;
  Adr src = Star(5, 30, false, S, E);
  TContourPar par;
  Run({src}, par, 0.75L);
  const Extended length = EnPline.Length(OS);
  const bool cw = EnPline.FindDir(OS);
  Osy min1, max1, min2, max2;
  EnPline.Envelope(OS, min1, max1);
  FreeList(OS, OE);
  EnPline.ChangeDir(src);
  Run({src}, par, 0.75L);
  EXPECT_NEAR(double(EnPline.Length(OS)), double(length), 1e-9);
  EXPECT_EQ(EnPline.FindDir(OS), cw);
  EnPline.Envelope(OS, min2, max2);
  EXPECT_NEAR(double(min1.x), double(min2.x), 1e-9);
  EXPECT_NEAR(double(max1.y), double(max2.y), 1e-9);
}

// The outward offset of a square starts at the beginning of its closing corner arc.
TEST_F(ContourTest, SquarePathStartsOnItsClosingCornerArc) {
  Adr src = MakeSquare({0, 0}, 5, S, E);
  TContourPar par;
  par.Sousledne = false;
  Run({src}, par, 0.5L);
  ASSERT_EQ(ListLength(OS), 1);
  const TSeg first = ReadSeg(PlineSegAdr(OS, 0));
  const TSeg last = ReadSeg(PlineEndAdr(OS) - PlineSegSize);
  EXPECT_TRUE(IsArc(first.Alfa));
  EXPECT_FALSE(IsArc(last.Alfa));
  EXPECT_NEAR(double(ArcRadius(first)), 0.5, 1e-9);
}

// A square with a round island: the square from inside, the island from outside ("Vnitřky z druhé
// strany"), both at the distance.
TEST_F(ContourTest, IslandsAreMachinedFromTheOtherSide) {
  Glob.MinOffsArc = 0;
  Adr square = MakeSquare({0, 0}, 10, S, E);
  Adr circle = EnPline.CircleAdd({0, 0}, 3, LayerOrig, S, E);
  TContourPar par;
  par.Inside = true;
  par.Outside = false;
  Run({square, circle}, par, 0.5L);
  ASSERT_EQ(ListLength(OS), 2);
  Osy min, max;
  EnPline.Envelope(OS, min, max);
  EXPECT_NEAR(double(max.x), 9.5, 1e-9);  // inside the square
  EnPline.Envelope(RecNext(OS), min, max);
  EXPECT_NEAR(double(max.x), 3.5, 1e-9);  // round the island
  ExpectPaths(OS, {square, circle}, 0.5L, true, true);
}

// The leads: radius R, angle alpha, tangent to the path where they meet it, away from the source.
// A lead at a sharp corner may come near the corner's other side, so only smooth starts are measured.
void ExpectLeads(Adr path, Adr src, const TContourPar& par, Extended d, bool smoothStart = true) {
  const int32_t n = PlineSegCount(path);
  ASSERT_GE(n, 3);
  for (const TSeg& lead : {ReadSeg(PlineSegAdr(path, 0)), ReadSeg(PlineSegAdr(path, n - 1))}) {
    EXPECT_NEAR(double(fabsl(lead.Alfa)), double(par.TgUhel), 1e-12);
    EXPECT_NEAR(double(ArcRadius(lead)), double(par.TgPolomer), 1e-9);
    for (int k = 0; smoothStart && k <= 4; ++k)
      EXPECT_GE(double(DistToPline(RefSegPoint(lead, k / 4.0L), src)), double(d - 1e-6));
  }
  EXPECT_NEAR(double(WrapTurn(SegEndTangent(ReadSeg(PlineSegAdr(path, 0))) -
                              SegStartTangent(ReadSeg(PlineSegAdr(path, 1))))),
              0, 1e-9);
  EXPECT_NEAR(double(WrapTurn(SegEndTangent(ReadSeg(PlineSegAdr(path, n - 2))) -
                              SegStartTangent(ReadSeg(PlineSegAdr(path, n - 1))))),
              0, 1e-9);
}

TEST_F(ContourTest, OpenLineWithBothSidesIsOneSlotWithLeads) {
  Adr line = MakePline({0, 0}, {{0, {10, 0}}}, S, E);
  TContourPar par;
  par.Inside = par.Outside = true;
  par.TgIn = par.TgOut = true;
  par.TgPolomer = 2;
  par.TgUhel = Pi / 3;
  for (bool climb : {true, false}) {
    par.Sousledne = climb;
    Run({line}, par, 0.5L);
    ASSERT_EQ(ListLength(OS), 1);
    ExpectLeads(OS, line, par, 0.5L);
    // The slot itself: two sides and two half circles between the leads.
    EXPECT_EQ(PlineSegCount(OS), 6);
    FreeList(OS, OE);
  }
}

TEST_F(ContourTest, ClosedLeadsMeetThePathTangentially) {
  TContourPar par;
  par.TgIn = par.TgOut = true;
  par.TgPolomer = 0.5L;
  for (bool smooth : {true, false}) {
    Adr src = Star(7, 18, true, S, E, smooth);
    for (bool inside : {false, true}) {
      SCOPED_TRACE(std::string(smooth ? "smooth " : "corner ") + (inside ? "inside" : "outside"));
      par.Inside = inside;
      par.Outside = !inside;
      Run({src}, par, 0.3L);
      ASSERT_EQ(ListLength(OS), 1);
      ExpectLeads(OS, src, par, 0.3L, smooth);
      FreeList(OS, OE);
    }
  }
}

// One side of an open line: left runs against the line, right along it; climb turns either.
TEST_F(ContourTest, OpenLineOneSide) {
  Adr line = MakePline({0, 0}, {{0, {10, 0}}}, S, E);
  struct TCase {
    bool Inside, Climb;
    Osy Start;
  };
  for (const TCase& c : {TCase{true, false, {10, 0.5L}}, TCase{true, true, {0, 0.5L}},
                         TCase{false, false, {0, -0.5L}}, TCase{false, true, {10, -0.5L}}}) {
    TContourPar par;
    par.Inside = c.Inside;
    par.Outside = !c.Inside;
    par.Sousledne = c.Climb;
    Run({line}, par, 0.5L);
    ASSERT_EQ(ListLength(OS), 1);
    const Osy s = EnPline.StartPt(OS);
    EXPECT_NEAR(double(s.x), double(c.Start.x), 1e-9) << c.Inside << c.Climb;
    EXPECT_NEAR(double(s.y), double(c.Start.y), 1e-9) << c.Inside << c.Climb;
    FreeList(OS, OE);
  }
}

// A point: a circle of radius d starting at its rightmost point, on the tool layer; the lead-out
// alone still ends beside the point.
TEST_F(ContourTest, PointGivesACircleOnTheToolLayer) {
  Glob.LayerDraw = 9;
  Adr point = AddPoint(S, E, LayerOrig, 3);
  TContourPar par;
  par.La = 4;
  par.Sousledne = false;
  Run({point}, par, 0.5L);
  ASSERT_EQ(ListLength(OS), 1);
  EXPECT_EQ(RecLayer(OS), 4);
  const Osy s = EnPline.StartPt(OS);
  EXPECT_NEAR(double(s.x), 3.5, 1e-12);
  EXPECT_NEAR(double(s.y), 0, 1e-12);
  for (const Osy& v : Vertices(OS)) EXPECT_NEAR(double(Dist2D(v, {3, 0})), 0.5, 1e-12);
  FreeList(OS, OE);
  par.TgOut = true;
  Run({point}, par, 0.5L);
  const Osy end = EnPline.EndPt(OS);
  EXPECT_NEAR(double(end.x), double(3 + 0.5L + 1 + cosl(Pi - par.TgUhel)), 1e-12);
  EXPECT_NEAR(double(end.y), double(sinl(Pi - par.TgUhel)), 1e-12);
}

// Rounded first: the square's corners get radius d, so its outside path turns round radius 2d.
TEST_F(ContourTest, FilletRoundsTheDrawingFirst) {
  Adr src = MakeSquare({0, 0}, 5, S, E);
  TContourPar par;
  par.Fillet = true;
  Run({src}, par, 0.5L);
  ASSERT_EQ(ListLength(OS), 1);
  int arcs = 0;
  for (Adr a = PlineFirstSeg(OS); a < PlineEndAdr(OS); a += PlineSegSize) {
    const TSeg seg = ReadSeg(a);
    if (!IsArc(seg.Alfa)) continue;
    ++arcs;
    EXPECT_NEAR(double(ArcRadius(seg)), 1, 1e-9);
  }
  EXPECT_EQ(arcs, 4);
  Osy min, max;
  EnPline.Envelope(OS, min, max);
  EXPECT_NEAR(double(max.x), 5.5, 1e-9);
}

// Crossing paths are counted; an inside offset that cannot be made counts as a loop.
TEST_F(ContourTest, CrossingsAndLoopsAreCounted) {
  Adr a = MakeSquare({0, 0}, 5, S, E);
  Adr b = MakeSquare({10.5L, 0}, 5, S, E);
  TContourPar par;
  EXPECT_EQ(Run({a, b}, par, 0.5L).Crossings, 1);
  FreeList(OS, OE);
  par.Inside = true;
  par.Outside = false;
  Adr small = MakeSquare({30, 0}, 0.2L, S, E);
  EXPECT_EQ(Run({small}, par, 0.5L).Loops, 1);
  EXPECT_EQ(OS, 0);
  const std::vector<std::pair<int, int>> pairs = CrossingPairs(S, false);
  ASSERT_EQ(pairs.size(), 0u);
}

// 3D corners: a right-angle inside corner rises to the surface at the sharp corner with a limit of
// 170 degrees, and stays down with 80.
TEST_F(ContourTest, InsideCornersRiseToTheSurface) {
  Glob.Tool[1].SpodniPrumer = 0;
  Adr src = MakeSquare({0, 0}, 5, S, E);
  TContourPar par;
  par.Inside = true;
  par.Outside = false;
  par.Corner3D = true;
  Extended dStar = 0;
  ASSERT_TRUE(ToolDistLa(1, dStar, -1, false));
  for (Extended lambda : {170 * Pi / 180, 80 * Pi / 180}) {
    par.Corner3DUhel = lambda;
    Run({src}, par, dStar);
    ASSERT_EQ(ListLength(OS), 1);
    ASSERT_EQ(RecKind(OS), KindSpace);
    int tops = 0;
    for (Adr a = OS + OffSpaceFirstSeg; a < OS + RecSize(OS); a += SpaceSegSize) {
      const Osy3D p = GetOsy3D(a + ExtSize);
      if (fabsl(p.z) < 1e-9) {
        ++tops;
        EXPECT_NEAR(double(fabsl(p.x)), 5, 1e-9);
        EXPECT_NEAR(double(fabsl(p.y)), 5, 1e-9);
      } else {
        EXPECT_NEAR(double(p.z), -0.2, 1e-9);
      }
    }
    EXPECT_EQ(tops, lambda > Pi / 2 ? 4 : 0);
    FreeList(OS, OE);
  }
}

}  // namespace

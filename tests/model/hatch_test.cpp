// Hatching: the lines kept inside an area with islands, the refusals of a spacing that would make
// endless lines, and the indexed cutting against a literal cutting by every segment.
#include "model/pline_ops/hatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>

#include "entity_fixture.h"
#include "model/geom/ext_trig.h"
#include "model/geom/seg_cross.h"

namespace {

class HatchTest : public EntityTest {
 protected:
  // An area group of the outlines made in S..E, outer first.
  Adr Area() {
    Adr g = GroupList(false, S, E);
    EXPECT_NE(g, 0);
    return g;
  }
};

std::vector<THatchPiece> Pieces(Adr area, Extended angle, Extended dist) {
  std::vector<THatchPiece> pieces;
  Extended n = 0;
  HatchPieces(area, angle, dist, pieces, n);
  return pieces;
}

TEST_F(HatchTest, SquareWithAndWithoutIsland) {
  MakeSquare(Osy{5, 5}, 5, S, E);
  const Adr plain = Area();
  // Lines at y = 11, 10, ..., -1 from the envelope grown by 1: those inside run across the square
  // whole, from the first line down; none lies outside it.
  int across = 0;
  for (const THatchPiece& p : Pieces(plain, 0, 1)) {
    const double y = double(p.S.y), lo = double(std::min(p.S.x, p.E.x)), hi = double(std::max(p.S.x, p.E.x));
    EXPECT_NEAR(double(p.E.y), y, 1e-12);
    EXPECT_NEAR(y, std::nearbyint(y), 1e-12);
    EXPECT_TRUE(y >= -1e-12 && y <= 10 + 1e-12 && lo >= -1e-12 && hi <= 10 + 1e-12);
    if (y > 0.5 && y < 9.5) {
      EXPECT_NEAR(y, 10 - ++across, 1e-12);
      EXPECT_NEAR(lo, 0, 1e-12);
      EXPECT_NEAR(hi, 10, 1e-12);
    }
  }
  EXPECT_EQ(across, 9);
  MakeSquare(Osy{5, 5}, 5, S, E);
  MakeSquare(Osy{5, 5}, 2, S, E);
  const std::vector<THatchPiece> holed = Pieces(Area(), 0, 1);
  int gapped = 0;
  for (const THatchPiece& p : holed) {
    const long double lo = std::min(p.S.x, p.E.x), hi = std::max(p.S.x, p.E.x);
    const long double mid = (lo + hi) / 2;
    const bool besideIsland = p.S.y > 3.5 && p.S.y < 6.5;  // lines on the island's edges aside
    EXPECT_FALSE(mid > 3 && mid < 7 && besideIsland) << "a piece inside the island";
    if (besideIsland) gapped += (hi <= 3 + 1e-12 || lo >= 7 - 1e-12);
  }
  EXPECT_EQ(gapped, 6);  // y = 6, 5, 4: two pieces each, left and right of the island
}

TEST_F(HatchTest, SpacingThatWouldMakeEndlessLinesIsRefused) {
  MakeSquare(Osy{50, 50}, 50, S, E);
  const Adr area = Area();
  std::vector<THatchPiece> pieces;
  Extended n = 0;
  for (const Extended d : {0.0L, -1.0L, 1e-7L})
    EXPECT_EQ(HatchPieces(area, 0, d, pieces, n), THatchResult::Nothing);
  EXPECT_EQ(HatchPieces(area, 0, 1e-5L, pieces, n), THatchResult::TooMany);
  EXPECT_EQ(double(n), 10200000);
  EXPECT_TRUE(pieces.empty());
  EXPECT_EQ(HatchPieces(area, Pi / 4, 0.2L, pieces, n), THatchResult::Made);
}

// A star-shaped outline around c: radii between rMin and rMax, some edges bulging into arcs.
Adr RandomOutline(std::mt19937& rng, const Osy& c, Extended rMin, Extended rMax, Adr& s, Adr& e) {
  std::uniform_real_distribution<double> radius{double(rMin), double(rMax)}, bulge{-0.4, 0.4}, coin{0, 1};
  const int n = 5 + int(rng() % 12);
  std::vector<Osy> corners;
  for (int i = 0; i < n; ++i) {
    const Extended t = 2 * Pi * i / n;
    const Extended r = radius(rng);
    corners.push_back(Osy{c.x + r * CosExt(t), c.y + r * SinExt(t)});
  }
  std::vector<TSegIn> segs;
  for (int i = 1; i <= n; ++i)
    segs.push_back({coin(rng) < 0.3 ? Extended(bulge(rng)) : 0, corners[size_t(i % n)]});
  const Adr rec = EntityTest::MakePline(corners[0], segs, s, e);
  EnPline.FindDir(rec);
  return rec;
}

// The cutting as first described: every piece against every segment of every member in order,
// the remainders examined again at the end of the list; then kept by the plain inside tests.
std::vector<THatchPiece> LiteralHatch(Adr area, Extended a, Extended d) {
  const Adr outer = GroupStart(area);
  Osy min, max;
  EnPline.Envelope(outer, min, max);
  min = Osy{min.x - 1, min.y - 1};
  max = Osy{max.x + 1, max.y + 1};
  const Extended diag = Dist2D(min, max);
  if (a < 0) a += 2 * Pi;
  if (a > Pi) a -= Pi;
  const Osy s = a <= Pi / 2 ? Osy{min.x, max.y} : min;
  const Osy t = a <= Pi / 2 ? Osy{max.x, min.y} : max;
  const long n = long(std::nearbyint(SinExt(a - DirAngle(s, t) + 2 * Pi) * diag / d));
  Extended ca, sa, cn, sn;
  SinCosExt(a, sa, ca);
  SinCosExt(a - Pi / 2, sn, cn);
  std::vector<THatchPiece> work;
  for (long j = 0; j <= n; ++j) {
    const Osy b{s.x + Extended(j) * d * cn, s.y + Extended(j) * d * sn};
    work.push_back({Osy{b.x + diag * ca, b.y + diag * sa}, Osy{b.x - diag * ca, b.y - diag * sa}});
  }
  const auto atEnd = [](const Osy& p, const THatchPiece& piece) {
    return Dist2D(p, piece.S) <= Eps || Dist2D(p, piece.E) <= Eps;
  };
  for (size_t i = 0; i < work.size(); ++i) {
    for (Adr m = GroupStart(area); m != 0; m = RecNext(m)) {
      Osy from = GetOsy(m + OffPlineStart);
      for (Adr seg = PlineFirstSeg(m); seg < PlineEndAdr(m); seg += PlineSegSize) {
        Extended alfa;
        Osy to;
        GetSeg(seg, alfa, to);
        Osy p1, p2, cut;
        const int k = SegCross(work[i].S, work[i].E, 0, from, to, alfa, p1, p2);
        from = to;
        if (k == 2 && !atEnd(p2, work[i])) {
          cut = p2;
        } else if (k >= 1 && !atEnd(p1, work[i])) {
          cut = p1;
        } else {
          continue;
        }
        const THatchPiece rest{cut, work[i].E};
        work[i].E = cut;
        work.push_back(rest);
      }
    }
  }
  std::vector<THatchPiece> kept;
  const auto inBox = [](const Osy& p, const Osy& lo, const Osy& hi) {
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
  };
  const Osy lo{min.x + 0.5L, min.y + 0.5L}, hi{max.x - 0.5L, max.y - 0.5L};
  for (const THatchPiece& p : work) {
    if (!inBox(p.S, lo, hi) || !inBox(p.E, lo, hi)) continue;
    if (!EnPline.PointInside(outer, Osy{p.S.x + (p.E.x - p.S.x) / 100, p.S.y + (p.E.y - p.S.y) / 100}))
      continue;
    const Osy mid{(p.S.x + p.E.x) / 2, (p.S.y + p.E.y) / 2};
    bool island = false;
    for (Adr m = RecNext(outer); m != 0; m = RecNext(m)) {
      Osy imin, imax;
      EnPline.Envelope(m, imin, imax);
      island = island || (inBox(mid, Osy{imin.x - Eps, imin.y - Eps}, Osy{imax.x + Eps, imax.y + Eps}) &&
                          EnPline.PointInside(m, mid));
    }
    if (!island) kept.push_back(p);
  }
  return kept;
}

bool SameBits(const Osy& a, const Osy& b) {
  return std::memcmp(&a.x, &b.x, 10) == 0 && std::memcmp(&a.y, &b.y, 10) == 0;
}

TEST_F(HatchTest, RandomAreasMatchTheLiteralCuttingAndStayOnTheirLines) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    S = E = 0;
    RandomOutline(rng, Osy{0, 0}, 30, 50, S, E);
    const int islands = int(rng() % 3);
    for (int i = 0; i < islands; ++i) RandomOutline(rng, Osy{i == 0 ? -12.0L : 12.0L, 3}, 3, 8, S, E);
    const Adr area = Area();
    const Extended d = 0.7L + (rng() % 10) / 10.0L;
    const Extended a = Extended(int(rng() % 360) - 180) * Pi / 180;
    const std::vector<THatchPiece> fast = Pieces(area, a, d);
    const std::vector<THatchPiece> literal = LiteralHatch(area, a, d);
    ASSERT_EQ(fast.size(), literal.size());
    ASSERT_FALSE(fast.empty());
    for (size_t i = 0; i < fast.size(); ++i) {
      ASSERT_TRUE(SameBits(fast[i].S, literal[i].S) && SameBits(fast[i].E, literal[i].E)) << "piece " << i;
    }
    // Each piece lies along the angle, a whole number of spacings across from the first line, with
    // its midpoint inside the outer outline and outside every island; pieces of one line do not overlap.
    Extended sa, ca;
    SinCosExt(a, sa, ca);
    std::map<long, std::vector<std::pair<Extended, Extended>>> byLine;
    for (const THatchPiece& p : fast) {
      const Extended cross = (p.E.x - p.S.x) * sa - (p.E.y - p.S.y) * ca;
      EXPECT_NEAR(double(cross), 0, 1e-9);
      const Extended across = p.S.x * sa - p.S.y * ca;
      const Osy mid{(p.S.x + p.E.x) / 2, (p.S.y + p.E.y) / 2};
      EXPECT_TRUE(EnPline.PointInside(GroupStart(area), mid));
      for (Adr m = RecNext(GroupStart(area)); m != 0; m = RecNext(m))
        EXPECT_FALSE(EnPline.PointInside(m, mid));
      const long line = std::lround(double(across / d * 1000));
      const Extended u1 = p.S.x * ca + p.S.y * sa, u2 = p.E.x * ca + p.E.y * sa;
      byLine[line].push_back({std::min(u1, u2), std::max(u1, u2)});
    }
    for (auto& [line, spans] : byLine) {
      std::sort(spans.begin(), spans.end());
      for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_LE(double(spans[i - 1].second), double(spans[i].first) + 1e-9);
    }
  }
}

}  // namespace

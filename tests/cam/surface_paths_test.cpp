// Surface toolpaths: the boundary each way of working gives, and on fixed-seed random regions the
// three promises: the tool-centre region is covered, the passes lie on the sweep lattice, and no
// path leaves the tool-centre region.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "cam/pocket_paths.h"
#include "cam/surface_paths.h"
#include "common/ref_geometry.h"
#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "../model/entity_fixture.h"

namespace {

struct TPath {
  Adr Rec = 0;
  std::vector<TSeg> Segs;
  bool Closed = false;
};

class SurfaceTest : public EntityTest {
 protected:
  void TearDown() override {
    FreeList(OS, OE);
    FreeList(SS, SE);
    EntityTest::TearDown();
  }

  Adr Rect(Extended x0, Extended y0, Extended x1, Extended y1) {
    return MakePolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, SS, SE);
  }

  static TSurfacePar Par(uint8_t mode, Extended d, Extended overlap, bool alongY = false) {
    TSurfacePar par;
    par.EdgeMode = mode;
    par.D = d;
    par.Step = d - overlap;
    par.EdgeDist = mode == 1 ? 0 : 1;
    par.AlongY = alongY;
    return par;
  }

  TSurfaceResult Run(const TSurfacePar& par) {
    Adr ws = 0, we = 0;
    for (Adr rec = SS; rec != 0; rec = RecNext(rec)) EnPline.CopyIdent(rec, ws, we);
    return SurfaceToolpaths(par, ws, we, OS, OE);
  }

  // The group's members in order, each as its segments.
  static std::vector<TPath> Members(Adr group) {
    std::vector<TPath> out;
    for (Adr rec = GroupFirst(group); rec != 0; rec = RecNext(rec)) {
      TPath path;
      path.Rec = rec;
      for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize) path.Segs.push_back(ReadSeg(a));
      path.Closed = !EnPline.OpenPline(rec);
      out.push_back(path);
    }
    return out;
  }

  static Adr GroupFirst(Adr group) { return GroupStart(group); }

  Adr SS = 0, SE = 0, OS = 0, OE = 0;
};

// Point-to-path distances through a bucket grid of cell size r, so that a fine grid of test points
// stays cheap against many thousand segments.
class TPathIndex {
 public:
  TPathIndex(const std::vector<TSeg>& segs, Extended cell) : Segs(segs), Cell(cell) {
    for (size_t i = 0; i < segs.size(); ++i) {
      const TSeg& s = segs[i];
      Extended x0 = std::fmin(s.S.x, s.E.x), x1 = std::fmax(s.S.x, s.E.x);
      Extended y0 = std::fmin(s.S.y, s.E.y), y1 = std::fmax(s.S.y, s.E.y);
      if (IsArc(s.Alfa)) {  // an arc stays within its chord's box grown by its height
        const Extended grow = Dist2D(s.S, s.E);
        x0 -= grow, y0 -= grow, x1 += grow, y1 += grow;
      }
      for (long cx = Key(x0); cx <= Key(x1); ++cx)
        for (long cy = Key(y0); cy <= Key(y1); ++cy) Buckets[{cx, cy}].push_back(i);
    }
  }
  // The distance to the nearest segment, when it is at most the cell size; else above it.
  Extended Near(const Osy& p) const {
    Extended best = INFINITY;
    for (long cx = Key(p.x) - 1; cx <= Key(p.x) + 1; ++cx)
      for (long cy = Key(p.y) - 1; cy <= Key(p.y) + 1; ++cy)
        if (auto it = Buckets.find({cx, cy}); it != Buckets.end())
          for (size_t i : it->second) best = std::fmin(best, DistToSeg(p, Segs[i]));
    return best;
  }

 private:
  long Key(Extended v) const { return std::lround(std::floor(v / Cell)); }
  const std::vector<TSeg>& Segs;
  Extended Cell;
  std::map<std::pair<long, long>, std::vector<size_t>> Buckets;
};

// The region the tool centre may reach: for a region (outer outline first) offset by d inwards
// (inside) or outwards; tol widens it.
bool InCentreRegion(const std::vector<std::vector<Osy>>& region, const std::vector<Adr>& recs, bool inside,
                    Extended d, const Osy& p, Extended tol) {
  const Extended outerDist = DistToPline(p, recs[0]);
  const bool inOuter = RefPointInside(region[0], p);
  if (inside) {
    if (!inOuter || outerDist < d - tol) return false;
    for (size_t i = 1; i < recs.size(); ++i)
      if (RefPointInside(region[i], p) || DistToPline(p, recs[i]) < d - tol) return false;
    return true;
  }
  if (!inOuter && outerDist > d + tol) return false;
  for (size_t i = 1; i < recs.size(); ++i)
    if (RefPointInside(region[i], p) && DistToPline(p, recs[i]) > d + tol) return false;
  return true;
}

// The Part's plate: 100 x 50, tool 10, overlap 2, along X. On the edge the passes are 8 apart and
// the boundary is the outline grown by 0.001; inside and outside with 1 from the edge it is moved by
// 6, an island the other way; climb turns the outer boundary counter-clockwise, conventional the
// other way, islands always against it.
TEST_F(SurfaceTest, PlateBoundaryForEachWayOfWorking) {
  struct TCase {
    uint8_t Mode;
    bool Island, Climb;
    Extended Grow, IslandGrow;
  };
  for (const TCase& c : {TCase{1, false, true, 0.001L, 0}, TCase{0, false, true, -6, 0},
                         TCase{2, true, true, 6, -6}, TCase{0, true, false, -6, 6}}) {
    SCOPED_TRACE(int(c.Mode) * 10 + c.Island);
    Rect(0, 0, 100, 50);
    if (c.Island) Rect(40, 15, 60, 35);
    TSurfacePar par = Par(c.Mode, 10, 2);
    par.Sousledne = c.Climb;
    TSurfaceResult result = Run(par);
    ASSERT_EQ(result.Groups.size(), 1u);
    std::vector<Adr> closed;
    std::vector<Extended> ys;
    std::vector<TSeg> horizontal;
    for (Adr rec = GroupFirst(result.Groups[0]); rec != 0; rec = RecNext(rec)) {
      EXPECT_EQ(RecLayer(rec), 1);
      if (!EnPline.OpenPline(rec)) {
        closed.push_back(rec);
        continue;
      }
      EXPECT_TRUE(closed.empty()) << "a pass after the boundary";
      for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize) {
        const TSeg seg = ReadSeg(a);
        if (std::fabs(seg.S.y - seg.E.y) < 1e-9L && Dist2D(seg.S, seg.E) > 1) horizontal.push_back(seg);
      }
    }
    // Links may run along a straight piece of the boundary: those are no passes.
    for (const TSeg& seg : horizontal) {
      bool onBoundary = false;
      for (Adr loop : closed) onBoundary = onBoundary || DistToPline(RefSegPoint(seg, 0.5L), loop) < 1e-7L;
      if (!onBoundary) ys.push_back(seg.S.y);
    }
    ASSERT_EQ(closed.size(), c.Island ? 2u : 1u);
    Osy min, max;
    EnPline.Envelope(closed[0], min, max);
    EXPECT_NEAR(min.x, -c.Grow, 1e-6);
    EXPECT_NEAR(max.y, 50 + c.Grow, 1e-6);
    EXPECT_EQ(EnPline.FindDir(closed[0]), !c.Climb);
    if (c.Island) {
      EnPline.Envelope(closed[1], min, max);
      EXPECT_NEAR(min.x, 40 - c.IslandGrow, 1e-6);
      EXPECT_EQ(EnPline.FindDir(closed[1]), c.Climb);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end(), [](Extended a, Extended b) { return std::fabs(a - b) < 1e-9L; }),
             ys.end());
    ASSERT_GE(ys.size(), 2u);
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_NEAR(ys[i] - ys[i - 1], 8, 1e-9);
    FreeList(OS, OE);
    FreeList(SS, SE);
  }
}

// A 1,000 x 600 plate without islands at step 0.02: one zig-zag of 30,001 passes linked by
// stretches of the boundary no longer than the step (a path of about 60,000 segments), then the
// boundary.
TEST_F(SurfaceTest, FinestStepOnABigPlateIsOneZigZag) {
  Rect(0, 0, 1000, 600);
  TSurfaceResult result = Run(Par(1, 1, 0.98L));
  ASSERT_EQ(result.Groups.size(), 1u);
  const std::vector<TPath> members = Members(result.Groups[0]);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_FALSE(members[0].Closed);
  EXPECT_TRUE(members[1].Closed);
  size_t passes = 0;
  for (const TSeg& seg : members[0].Segs) {
    if (std::fabs(seg.S.y - seg.E.y) < 1e-9L && Dist2D(seg.S, seg.E) > 999) {
      ++passes;
      continue;
    }
    ASSERT_LE(Dist2D(seg.S, seg.E), 0.02L + 1e-9L) << seg.S.x << " " << seg.S.y;
    ASSERT_LT(DistToPline(RefSegPoint(seg, 0.5L), members[1].Rec), 1e-7L) << seg.S.x << " " << seg.S.y;
  }
  EXPECT_EQ(passes, 30001u);
  EXPECT_GE(members[0].Segs.size(), 2 * passes - 1);
}

// Random outlines of lines and arcs with 0-3 circular islands, some near the outline, in the three
// ways of working, along X and Y, at overlaps from 0 to just below the diameter (that one in a
// different way of working for each shape).
TEST_F(SurfaceTest, RandomRegionsFacedAsAskedAndNoMore) {
  std::mt19937 rng(30);
  std::uniform_real_distribution<double> u(0, 1);
  const Extended D = 2, r = 1;
  for (int shape = 0; shape < 4; ++shape) {
    SCOPED_TRACE(shape);
    std::vector<Osy> corners;
    const int n = 5 + shape % 3;
    for (int i = 0; i < n; ++i) {
      const Extended a = 2 * Pi * (i + 0.3L * u(rng)) / n, rad = 6 + 2 * u(rng);
      corners.push_back({8 + rad * std::cos(a), 8 + rad * std::sin(a)});
    }
    std::vector<TSegIn> segs;
    for (int i = 1; i <= n; ++i) segs.push_back({i % 2 == 0 ? Extended(0.5L * u(rng) - 0.25L) : 0, corners[i % n]});
    EnPline.FindDir(MakePline(corners[0], segs, SS, SE));
    const int islands = shape % 4;
    for (int k = 0; k < islands; ++k) {
      const Extended a = 2 * Pi * k / std::max(islands, 1) + u(rng);
      const Extended at = k == 0 ? 3.2L : 2.5L;  // the first one close to the outline
      EnPline.CircleAdd({8 + at * std::cos(a), 8 + at * std::sin(a)}, 0.6L + 0.6L * u(rng), LayerOrig, SS, SE);
    }
    std::vector<Adr> recs;
    std::vector<std::vector<Osy>> region;
    std::vector<std::vector<uint8_t>> before;
    for (Adr rec = SS; rec != 0; rec = RecNext(rec)) {
      recs.push_back(rec);
      region.push_back(RefFlattening(rec));
      before.push_back(Bytes(rec));
    }
    for (uint8_t mode : {uint8_t(0), uint8_t(1), uint8_t(2)})
      for (bool alongY : {false, true})
        for (Extended overlap : {0.0L, 0.8L, D - 0.01L}) {
          // The finest step makes thousands of passes: one way of working per shape is enough.
          if (overlap > 1 && (alongY || mode != shape % 3)) continue;
          SCOPED_TRACE(std::to_string(mode) + (alongY ? " Y " : " X ") + std::to_string(double(overlap)));
          const TSurfacePar par = Par(mode, D, overlap, alongY);
          const Extended d = SurfaceOffsetDist(par);
          TSurfaceResult result = Run(par);
          ASSERT_EQ(result.Groups.size(), 1u);
          std::vector<TSeg> all;
          std::vector<TSeg> axial;  // straight pass segments along the pass direction
          std::vector<Extended> origins;  // where each boundary loop's sweep starts, across
          bool boundarySeen = false;
          const std::vector<TPath> members = Members(result.Groups[0]);
          for (const TPath& path : members) {
            if (path.Closed) {
              boundarySeen = true;
              Osy lo, hi;
              EnPline.Envelope(path.Rec, lo, hi);
              origins.push_back(alongY ? lo.x - 1 : hi.y + 1);
            } else {
              ASSERT_FALSE(boundarySeen) << "a pass after the boundary";
            }
            for (const TSeg& seg : path.Segs) {
              all.push_back(seg);
              for (int k = 0; k <= 4; ++k) {
                const Osy p = RefSegPoint(seg, k / 4.0L);
                ASSERT_TRUE(InCentreRegion(region, recs, mode == 0, d, p, 1e-6L)) << p.x << " " << p.y;
              }
              const bool onAxis = alongY ? std::fabs(seg.S.x - seg.E.x) < 1e-12L : std::fabs(seg.S.y - seg.E.y) < 1e-12L;
              if (!path.Closed && !IsArc(seg.Alfa) && onAxis && Dist2D(seg.S, seg.E) > 1e-6L) axial.push_back(seg);
            }
          }
          // Every straight pass lies on the lattice of its boundary's sweep, unless it is a link
          // running along a straight piece of the boundary itself.
          ASSERT_FALSE(axial.empty());
          for (const TSeg& seg : axial) {
            const Extended v = alongY ? seg.S.x : seg.S.y;
            bool onLattice = false;
            for (Extended o : origins) {
              const Extended k = (o - v) / par.Step;
              onLattice = onLattice || std::fabs(k - std::round(k)) * par.Step < 1e-6L;
            }
            const Osy mid = RefSegPoint(seg, 0.5L);
            bool onBoundary = false;
            for (const TPath& path : members)
              for (const TSeg& b : path.Segs) onBoundary = onBoundary || (path.Closed && DistToSeg(mid, b) < 1e-7L);
            EXPECT_TRUE(onLattice || onBoundary) << v;
          }
          const TPathIndex index(all, r);
          Osy min, max;
          EnPline.Envelope(recs[0], min, max);
          const Extended grid = r / 11;
          for (Extended x = min.x - d; x <= max.x + d; x += grid)
            for (Extended y = min.y - d; y <= max.y + d; y += grid) {
              const Osy p{x, y};
              if (!InCentreRegion(region, recs, mode == 0, d, p, 0)) continue;
              ASSERT_LE(index.Near(p), r + 1e-6L) << "unfaced at " << x << " " << y;
            }
          FreeList(OS, OE);
        }
    for (size_t i = 0; i < recs.size(); ++i) EXPECT_EQ(Bytes(recs[i]), before[i]);
    FreeList(SS, SE);
  }
}

}  // namespace

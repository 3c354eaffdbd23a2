// Pocket toolpaths: no uncut material where the tool fits and no path nearer to the region than
// the tool's distance, for both fills at several angles, on fixed shapes and fixed-seed random ones.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "cam/pocket_paths.h"
#include "common/ref_geometry.h"
#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "../model/entity_fixture.h"
#include "random_region.h"

namespace {

class PocketTest : public EntityTest {
 protected:
  void TearDown() override {
    FreeList(OS, OE);
    FreeList(SS, SE);
    EntityTest::TearDown();
  }

  Adr Rect(Extended x0, Extended y0, Extended x1, Extended y1) {
    return MakePolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, SS, SE);
  }
  Adr Circle(const Osy& c, Extended r) { return EnPline.CircleAdd(c, r, LayerOrig, SS, SE); }

  static TPocketPar Par(uint8_t fill, Extended angleDeg) {
    TPocketPar par;
    par.FillType = fill;
    par.MFillUhel = angleDeg * Pi / 180;
    par.AllError = 0;
    par.MfillPridavek = 0.05L;
    par.R1 = par.D1 = 1;
    par.S1 = 2 - 0.1L;
    return par;
  }

  TPocketResult Run(const TPocketPar& par) {
    Adr ws = 0, we = 0;
    for (Adr rec = SS; rec != 0; rec = RecNext(rec)) EnPline.CopyIdent(rec, ws, we);
    return PocketToolpaths(par, ws, we, OS, OE);
  }

  std::vector<Adr> Sources() const {
    std::vector<Adr> v;
    for (Adr rec = SS; rec != 0; rec = RecNext(rec)) v.push_back(rec);
    return v;
  }

  Extended DistToSources(const Osy& p) const {
    Extended best = INFINITY;
    for (Adr rec : Sources()) best = std::fmin(best, DistToPline(p, rec));
    return best;
  }

  // Inside by the even-odd rule over every outline, islands included.
  static bool InRegion(const std::vector<std::vector<Osy>>& outlines, const Osy& p) {
    int inside = 0;
    for (const std::vector<Osy>& v : outlines) inside += RefPointInside(v, p) ? 1 : 0;
    return inside % 2 == 1;
  }

  // Every grid point of the region farther than r from its outlines lies within r of a path; every
  // point of the paths keeps d from the outlines.
  void ExpectCoverageAndNoGouge(const TPocketResult& result, Extended r, Extended d) {
    std::vector<Adr> paths = result.Rough;
    paths.insert(paths.end(), result.Fin.begin(), result.Fin.end());
    ASSERT_FALSE(paths.empty());
    std::vector<std::vector<Osy>> outlines;
    for (Adr rec : Sources()) outlines.push_back(RefFlattening(rec));
    for (Adr path : paths)
      for (Adr a = PlineFirstSeg(path); a < PlineEndAdr(path); a += PlineSegSize) {
        const TSeg seg = ReadSeg(a);
        for (int k = 0; k <= 8; ++k) {
          const Osy p = RefSegPoint(seg, k / 8.0L);
          ASSERT_GE(DistToSources(p), d - 1e-6L) << p.x << " " << p.y;
          ASSERT_TRUE(InRegion(outlines, p)) << p.x << " " << p.y;
        }
      }
    Osy min{1e30L, 1e30L}, max{-1e30L, -1e30L};
    for (Adr rec : Sources()) {
      Osy a, b;
      EnPline.Envelope(rec, a, b);
      min = Osy{std::fmin(min.x, a.x), std::fmin(min.y, a.y)};
      max = Osy{std::fmax(max.x, b.x), std::fmax(max.y, b.y)};
    }
    const Extended step = r / 11;
    int checked = 0;
    for (Extended x = min.x; x <= max.x; x += step)
      for (Extended y = min.y; y <= max.y; y += step) {
        const Osy p{x, y};
        if (!InRegion(outlines, p) || DistToSources(p) <= r) continue;
        Extended best = INFINITY;
        for (Adr path : paths) best = std::fmin(best, DistToPline(p, path));
        ++checked;
        ASSERT_LE(best, r + 1e-6L) << "uncut at " << x << " " << y;
      }
    EXPECT_GT(checked, 0);
  }

  Adr SS = 0, SE = 0, OS = 0, OE = 0;
};

// The plain rectangle: meander lines 1.9 apart linked along the boundary at 1.05 and one finishing
// contour at 1; offsets give rings from the inside out, then the boundary at 1.05 and the contour.
TEST_F(PocketTest, RectangleMeanderAndOffsets) {
  Rect(0, 0, 20, 10);
  TPocketResult meander = Run(Par(0, 90));
  EXPECT_EQ(meander.Failed, 0);
  ASSERT_EQ(meander.Groups.size(), 1u);
  ASSERT_EQ(meander.Fin.size(), 1u);
  ASSERT_EQ(meander.Rough.size(), 1u);  // one zig-zag, linked along the boundary
  Osy min, max;
  EnPline.Envelope(meander.Fin[0], min, max);
  EXPECT_NEAR(min.x, 1, 1e-9);
  EXPECT_NEAR(max.y, 9, 1e-9);
  EXPECT_FALSE(EnPline.FindDir(meander.Fin[0]));  // climb: counter-clockwise
  EnPline.Envelope(meander.Rough[0], min, max);
  // Lines from one past the boundary's box, 1.9 apart: x = 0.05 + 1.9 i.
  EXPECT_NEAR(min.x, 1.95, 1e-9);
  EXPECT_NEAR(max.x, 17.15, 1e-9);
  EXPECT_NEAR(min.y, 1.05, 1e-9);
  ExpectCoverageAndNoGouge(meander, 1, 1);
  FreeList(OS, OE);

  TPocketPar offsets = Par(1, 90);
  offsets.Crossing = false;
  TPocketResult rings = Run(offsets);
  ASSERT_GE(rings.Rough.size(), 2u);
  EnPline.Envelope(rings.Rough.back(), min, max);  // the roughing boundary last
  EXPECT_NEAR(min.x, 1.05, 1e-9);
  EnPline.Envelope(rings.Rough.front(), min, max);  // the innermost ring first
  EXPECT_GT(min.y, 3);
  ExpectCoverageAndNoGouge(rings, 1, 1);
}

// A circular island: no fill inside it, the island's finishing contour clockwise against the outer.
TEST_F(PocketTest, CircularIslandBothFillsAtSeveralAngles) {
  Rect(0, 0, 20, 14);
  Circle({9, 7}, 3);
  for (uint8_t fill : {uint8_t(0), uint8_t(1)})
    for (Extended angle : {0.0L, 37.0L, 90.0L, 135.0L}) {
      SCOPED_TRACE(std::to_string(fill) + " " + std::to_string(double(angle)));
      TPocketResult result = Run(Par(fill, angle));
      EXPECT_EQ(result.Failed, 0);
      ASSERT_EQ(result.Fin.size(), 2u);
      ExpectCoverageAndNoGouge(result, 1, 1);
      FreeList(OS, OE);
    }
}

// A region narrower than twice the finishing offset fails; the good region beside it is machined.
TEST_F(PocketTest, NarrowRegionFailsBesideAGoodOne) {
  Rect(0, 0, 10, 10);
  Rect(20, 0, 21.5, 10);
  TPocketResult result = Run(Par(0, 90));
  EXPECT_EQ(result.Failed, 1);
  EXPECT_EQ(result.Closed, 2);
  EXPECT_EQ(result.Groups.size(), 1u);
}

// Strategy 1: the walls of a place narrower than the tool get a centre line when it cuts at most
// ThinError into them, joined to the finishing contour at both ends; otherwise it is dropped and
// counted. A neck between two squares, where the offset crosses itself.
TEST_F(PocketTest, NarrowPlacesGetCentreLines) {
  struct TCase {
    const char* Name;
    Extended Width, ThinError;
    int Kept, Failed;
  };
  const TCase cases[] = {
      {"neck kept", 1.96L, 0.03L, 1, 0},
      {"neck too narrow", 1.96L, 0.01L, 0, 1},
      {"wide neck", 2.2L, 0.03L, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const Extended lo = 5 - c.Width / 2, hi = 5 + c.Width / 2;
    MakePolygon({{0, 0}, {10, 0}, {10, lo}, {16, lo}, {16, 0}, {26, 0}, {26, 10}, {16, 10}, {16, hi}, {10, hi},
                 {10, 10}, {0, 10}},
                SS, SE);
    for (uint8_t fill : {uint8_t(0), uint8_t(1)}) {
      TPocketPar par = Par(fill, 37);
      par.Strategy = 1;
      par.ThinError = c.ThinError;
      TPocketResult result = Run(par);
      EXPECT_EQ(result.AxisKept, c.Kept);
      EXPECT_EQ(result.AxisFailed, c.Failed);
      // The centre line is the last rough path; it runs along the middle of the narrow place.
      if (c.Kept == 1) {
        ASSERT_FALSE(result.Rough.empty());
        const Adr line = result.Rough.back();
        Adr sect = 0;
        EXPECT_LE(EnPline.DistPoint(line, Osy{13, 5}, sect), 1e-3L);
        bool touchesFin = false;
        for (Adr fin : result.Fin)
          touchesFin = touchesFin || EnPline.DistPoint(fin, EnPline.StartPt(line), sect) < 1e-6L;
        EXPECT_TRUE(touchesFin);
      }
      ExpectCoverageAndNoGouge(result, 1, 1 - c.ThinError);
      FreeList(OS, OE);
    }
    FreeList(SS, SE);
  }
}

// Random polygons with 0-3 circular islands, some near the walls.
TEST_F(PocketTest, RandomRegionsCoveredWithoutGouge) {
  std::mt19937 rng(23);
  for (int shape = 0; shape < 6; ++shape) {
    SCOPED_TRACE(shape);
    AddRandomRegion(rng, shape, SS, SE);
    for (uint8_t fill : {uint8_t(0), uint8_t(1)}) {
      SCOPED_TRACE(fill);
      TPocketResult result = Run(Par(fill, (37 + 40 * shape) % 180));
      ExpectCoverageAndNoGouge(result, 1, 1);
      FreeList(OS, OE);
    }
    FreeList(SS, SE);
  }
}

}  // namespace

// The meander link search against the plain search it replaced (every untaken piece measured for
// every link): the same chains on pieces full of exact ties, on fixed-seed regions at several angles
// and steps, and on the benchmark pockets and plate.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../../bench/outline_file.h"
#include "cam/meander_links.h"
#include "cam/pocket_paths.h"
#include "cam/surface_paths.h"
#include "model/entities/pline.h"
#include "model/records/record_lists.h"
#include "../model/entity_fixture.h"
#include "random_region.h"

namespace {

using TChains = std::vector<std::vector<size_t>>;

TChains OracleChains(const std::vector<TMeanderPiece>& pieces) {
  std::vector<bool> used(pieces.size(), false);
  TChains chains;
  for (size_t first = 0; first < pieces.size(); ++first) {
    if (used[first]) continue;
    std::vector<size_t> chain{first};
    used[first] = true;
    for (;;) {
      const TMeanderPiece& end = pieces[chain.back()];
      Extended best = 1e6L;
      size_t next = pieces.size();
      for (size_t j = 0; j < pieces.size(); ++j) {
        if (used[j]) continue;
        const Extended d = Dist2D(end.B, pieces[j].A);
        if (d < best) {
          best = d;
          next = j;
        }
      }
      if (next == pieces.size() || pieces[next].LoopA != end.LoopB) break;
      used[next] = true;
      chain.push_back(next);
    }
    chains.push_back(chain);
  }
  return chains;
}

class MeanderLinksTest : public EntityTest {
 protected:
  void TearDown() override {
    FreeList(S, E);
    EntityTest::TearDown();
  }

  // The meander pieces of every region of the list (outlines or a boundary), each against the oracle.
  static void ExpectRegionsLikeOracle(Adr list, Extended phi, Extended step) {
    for (const std::vector<Adr>& region : NestRegions(list)) {
      const std::vector<TMeanderPiece> pieces = MeanderPieces(region, phi, step);
      ASSERT_EQ(MeanderChains(pieces, phi), OracleChains(pieces)) << "phi " << phi << " step " << step;
    }
  }
};

TEST_F(MeanderLinksTest, TiesLoopsAndFarStartsDecideAsWritten) {
  struct TCase {
    const char* Name;
    std::vector<TMeanderPiece> Pieces;
    TChains Expected;
  };
  const std::vector<TCase> cases = {
      {"an earlier piece wins a tie",
       {{{0, 0}, {4, 0}, 0, 0, 0}, {{6, 1}, {5, 1}, 0, 0, 1}, {{2, 1}, {3, 1}, 0, 0, 1}},
       {{0, 1, 2}}},
      {"a nearest start on another loop ends the chain",
       {{{0, 0}, {4, 0}, 0, 0, 0}, {{4, 1}, {0, 1}, 1, 1, 1}, {{0, 2}, {4, 2}, 1, 1, 2}},
       {{0}, {1, 2}}},
      {"no start 1e6 or more away continues it",
       {{{0, 0}, {4, 0}, 0, 0, 0}, {{1e6L + 4, 0}, {1e6L + 8, 0}, 0, 0, 0}},
       {{0}, {1}}},
      {"no pieces", {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(MeanderChains(c.Pieces, 0), c.Expected);
    EXPECT_EQ(OracleChains(c.Pieces), c.Expected);
  }
}

// Ends and starts on a small integer grid tie all the time; lines labelled by their row, or at
// random (the index must stay exact when the labels say nothing), at angles along and across rows.
TEST_F(MeanderLinksTest, RandomPiecesWithTiesLikeOracle) {
  std::mt19937 rng(30);
  std::uniform_int_distribution<int> coord(0, 5), loop(0, 1), count(1, 80), far(0, 9);
  for (int round = 0; round < 300; ++round) {
    const bool rowLabels = round % 2 == 0;
    const Extended phi = std::vector<Extended>{0, Pi / 2, 0.7L}[round % 3];
    std::vector<TMeanderPiece> pieces(size_t(count(rng)));
    for (TMeanderPiece& p : pieces) {
      p.A = {Extended(coord(rng)), Extended(coord(rng))};
      if (far(rng) == 0) p.A.x += 2e6L;
      p.B = {Extended(coord(rng)), rowLabels ? p.A.y : Extended(coord(rng))};
      p.LoopA = loop(rng);
      p.LoopB = loop(rng);
      p.Line = rowLabels ? long(p.A.y) : coord(rng);
    }
    ASSERT_EQ(MeanderChains(pieces, phi), OracleChains(pieces)) << "round " << round;
  }
}

// Random polygons with 0-3 circular islands, some near the walls, at the angles and steps the
// pocket and surface fills use.
TEST_F(MeanderLinksTest, RandomRegionsLikeOracle) {
  std::mt19937 rng(23);
  for (int shape = 0; shape < 8; ++shape) {
    SCOPED_TRACE(shape);
    AddRandomRegion(rng, shape, S, E);
    for (Extended deg : {0.0L, 37.0L, 90.0L, 135.0L})
      for (Extended step : {1.9L, 0.3L}) ExpectRegionsLikeOracle(S, deg * Pi / 180, step);
    FreeList(S, E);
  }
}

// The pocket benchmark's text inside its roughing boundary, and the surface benchmark's plate (the
// rectangle with five islands scaled ten times) on the edge, along X and Y.
TEST_F(MeanderLinksTest, BenchmarkInputsLikeOracle) {
  const std::string dir = std::string(QM_TEST_DATA_DIR) + "/outlines/";
  ASSERT_FALSE(LoadOutlineFile(dir + "pocket_text.txt", S, E).empty());
  for (const std::vector<Adr>& region : NestRegions(S)) {
    Adr bs = 0, be = 0;
    RegionOffset(region, 0.45L, LayerOrig, bs, be);
    ExpectRegionsLikeOracle(bs, Pi / 2, 0.4L);
    FreeList(bs, be);
  }
  FreeList(S, E);
  for (Adr rec : LoadOutlineFile(dir + "pocket_rect.txt", S, E)) EnPline.RawScale(rec, Osy{0, 0}, 10);
  TSurfacePar par;
  par.EdgeMode = 1;
  for (const std::vector<Adr>& region : NestRegions(S)) {
    Adr bs = 0, be = 0;
    SurfaceBoundary(region, SurfaceOffsetDist(par), false, LayerOrig, bs, be);
    for (Extended phi : {Extended(0), Pi / 2}) ExpectRegionsLikeOracle(bs, phi, 0.5L);
    FreeList(bs, be);
  }
}

}  // namespace

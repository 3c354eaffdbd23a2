// Tests of Join and Duplicity: polylines glued end to end, and polylines that run the same path.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "intersect_fixture.h"

namespace {

class JoinTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    Glob.JoinTol = 0.01L;
  }
  Adr Selected(Adr rec) {
    SetRecFlags(rec, RecFlags(rec) | FlagSelected);
    return rec;
  }
};

struct TJoinCase {
  const char* Name;
  Osy S1, E1, S2, E2;
  int Records;                // after the join
  std::vector<Osy> Vertices;  // of the first record
};

class JoinCases : public JoinTest, public ::testing::WithParamInterface<TJoinCase> {};

TEST_P(JoinCases, GluesTheEndsThatMeet) {
  const TJoinCase& c = GetParam();
  Selected(MakePline(c.S1, {{0, c.E1}}, S, E));
  Selected(MakePline(c.S2, {{0, c.E2}}, S, E));
  EnPline.Join(0, S, E);
  ASSERT_EQ(ListLength(S), c.Records);
  std::vector<Osy> v = Vertices(S);
  ASSERT_EQ(v.size(), c.Vertices.size());
  for (size_t k = 0; k < v.size(); k++)
    EXPECT_PT_NEAR(v[k], double(c.Vertices[k].x), double(c.Vertices[k].y), 1e-12);
  EXPECT_TRUE(RecSelected(S));
}

INSTANTIATE_TEST_SUITE_P(
    Join, JoinCases,
    ::testing::Values(
        TJoinCase{"EndToStart", {0, 0}, {10, 0}, {10, 0}, {10, 5}, 1, {{0, 0}, {10, 0}, {10, 5}}},
        TJoinCase{
            "EndToEndReversesTheSecond", {0, 0}, {10, 0}, {10, 5}, {10, 0}, 1, {{0, 0}, {10, 0}, {10, 5}}},
        TJoinCase{
            "StartToStartReversesTheFirst", {0, 0}, {10, 0}, {0, 0}, {0, 5}, 1, {{10, 0}, {0, 0}, {0, 5}}},
        TJoinCase{"StartToEndReversesBoth", {0, 0}, {10, 0}, {0, 5}, {0, 0}, 1, {{10, 0}, {0, 0}, {0, 5}}},
        // Within the tolerance the second keeps its own first segment end; its first point goes.
        TJoinCase{
            "WithinTheTolerance", {0, 0}, {10, 0}, {10.005L, 0}, {10, 5}, 1, {{0, 0}, {10, 0}, {10, 5}}},
        TJoinCase{"BeyondTheTolerance", {0, 0}, {10, 0}, {10.02L, 0}, {10, 5}, 2, {{0, 0}, {10, 0}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(JoinTest, OnlySelectedPolylinesOfTheLayerTakePart) {
  Adr a = Selected(MakePline({0, 0}, {{0, {10, 0}}}, S, E, 0, 5));
  Adr other = Selected(MakePline({10, 0}, {{0, {10, 5}}}, S, E, 0, 6));
  Adr loose = MakePline({10, 0}, {{0, {20, 0}}}, S, E, 0, 5);
  Adr b = Selected(MakePline({0, 0}, {{0, {0, -5}}}, S, E, 0, 5));
  EnPline.Join(5, S, E);
  ASSERT_EQ(ListLength(S), 3);
  EXPECT_NE(S, a);  // a and b glued into a new record in a's place
  EXPECT_EQ(RecNext(S), other);
  EXPECT_EQ(E, loose);
  EXPECT_EQ(Vertices(S).size(), 3u);
  (void)b;
}

// Pieces in any order and direction are glued into one closed outline, found counter-clockwise.
TEST_F(JoinTest, ScatteredPiecesCloseAnOutline) {
  Selected(MakePline({10, 10}, {{0, {0, 10}}}, S, E));
  Selected(MakePline({0, 0}, {{0, {10, 0}}}, S, E));
  Selected(MakePline({0, 0}, {{0, {0, 10}}}, S, E));
  Selected(MakePline({10, 0}, {{Pi / 4, {10, 10}}}, S, E));
  EnPline.Join(0, S, E);
  ASSERT_EQ(ListLength(S), 1);
  EXPECT_EQ(PlineSegCount(S), 4);
  EXPECT_EQ(RecExtra(S) & ExtraClosed, ExtraClosed);
  EXPECT_NEAR(double(EnPline.Length(S)), 30 + 10 / (2 * sin(M_PI / 8)) * M_PI / 4, 1e-9);
}

// The chain of glued records written once leaves exactly the records of the join that copies the
// growing record at every step and scans again from its successor.
TEST_F(JoinTest, SameRecordsAsGluingOneAtATime) {
  std::mt19937 rng(404);
  std::uniform_real_distribution<double> jitter(-0.004, 0.004);
  std::bernoulli_distribution flip(0.4), select(0.9);
  for (int trial = 0; trial < 30; trial++) {
    SCOPED_TRACE(trial);
    // Pieces of a few random walks, shuffled, some reversed, their ends moved a little.
    Adr walks = 0, walksEnd = 0;
    for (int k = 0; k < 3; k++) RandomPline(rng, {double(k), 0}, 15, 3, walks, walksEnd);
    if (trial % 3 == 0) MakeSquare({1, 1}, 2, walks, walksEnd);
    std::vector<std::pair<Osy, std::vector<TSegIn>>> pieces;
    for (Adr r = walks; r != 0; r = RecNext(r))
      for (Adr a = PlineFirstSeg(r); a < PlineEndAdr(r); a += PlineSegSize) {
        TSeg seg = ReadSeg(a);
        Osy s{seg.S.x + jitter(rng), seg.S.y + jitter(rng)};
        if (flip(rng))
          pieces.push_back({seg.E, {{-seg.Alfa, s}}});
        else
          pieces.push_back({s, {{seg.Alfa, seg.E}}});
      }
    FreeList(walks, walksEnd);
    std::shuffle(pieces.begin(), pieces.end(), rng);
    Adr rs = 0, re = 0;
    for (auto& [start, segs] : pieces) {
      bool sel = select(rng);
      Adr a = MakePline(start, segs, S, E), b = MakePline(start, segs, rs, re);
      if (sel) Selected(a), Selected(b);
    }
    EnPline.Join(0, S, E);
    RefJoin(0, rs, re);
    ExpectSameRecords(S, rs);
    FreeList(S, E);
    FreeList(rs, re);
  }
}

// ---- Duplicity ----

TEST_F(JoinTest, DuplicityOfOutlinesAndOpenPolylines) {
  Adr square = MakePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, S, E);
  Adr otherStart = MakePolygon({{10, 10}, {0, 10}, {0, 0}, {10, 0}}, S, E);
  Adr reversed = MakePolygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, S, E);
  Adr shifted = MakePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 11}}, S, E);
  EXPECT_TRUE(EnPline.Duplicity(square, otherStart));
  EXPECT_FALSE(EnPline.Duplicity(square, reversed));
  EXPECT_FALSE(EnPline.Duplicity(square, shifted));
  Adr open = MakePline({0, 0}, {{0, {5, 0}}, {1, {5, 5}}}, S, E);
  Adr back = MakePline({5, 5}, {{-1, {5, 0}}, {0, {0, 0}}}, S, E);
  Adr bent = MakePline({5, 5}, {{-1.1L, {5, 0}}, {0, {0, 0}}}, S, E);
  Adr shorter = MakePline({0, 0}, {{0, {5, 0}}}, S, E);
  EXPECT_TRUE(EnPline.Duplicity(open, back));
  EXPECT_FALSE(EnPline.Duplicity(open, bent));
  EXPECT_FALSE(EnPline.Duplicity(open, shorter));
  Adr openSquare = MakePline({0, 0}, {{0, {10, 0}}, {0, {10, 10}}, {0, {0, 10}}, {0, {0, 1}}}, S, E);
  EXPECT_FALSE(EnPline.Duplicity(square, openSquare));
  EXPECT_EQ(ListLength(S), 9);  // the private copies are gone
}

}  // namespace

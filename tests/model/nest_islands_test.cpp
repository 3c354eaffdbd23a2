// Tests of NestIslands: outer outlines grouped with the islands directly inside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "entity_fixture.h"
#include "model/pline_ops/nest_islands.h"

namespace {

using NestTest = EntityTest;

// The groups of a nested list as the half sizes of their member squares, in list order. Each group's
// member list must read the same backwards as forwards, hold as many members as its count says, and
// hold records of the original list (made), each once in all: nesting moves records, it makes none.
std::vector<std::vector<int>> Nesting(Adr s, std::vector<Adr> made) {
  std::vector<std::vector<int>> out;
  for (Adr g = s; g != 0; g = RecNext(g)) {
    EXPECT_EQ(RecKind(g), KindGroup);
    EXPECT_EQ(RecLayer(g), 9);
    std::vector<int> members;
    std::vector<Adr> forward, backward;
    for (Adr m = GroupStart(g); m != 0 && forward.size() <= made.size(); m = RecNext(m)) {
      forward.push_back(m);
      Osy min, max;
      EnPline.Envelope(m, min, max);
      members.push_back(int((max.x - min.x) / 2 + 0.5L));
      const auto at = std::find(made.begin(), made.end(), m);
      EXPECT_NE(at, made.end()) << "a member that is not one of the squares, or one twice";
      if (at != made.end()) made.erase(at);
    }
    for (Adr m = GroupEnd(g); m != 0 && backward.size() <= forward.size(); m = RecPrev(m)) backward.insert(backward.begin(), m);
    EXPECT_EQ(backward, forward);
    EXPECT_EQ(GroupCount(g), int32_t(forward.size()));
    out.push_back(members);
  }
  EXPECT_TRUE(made.empty()) << made.size() << " squares lost";
  return out;
}

// The squares of a list, in list order.
std::vector<Adr> Records(Adr s) {
  std::vector<Adr> recs;
  for (Adr r = s; r != 0; r = RecNext(r)) recs.push_back(r);
  return recs;
}

struct TNestCase {
  const char* Name;
  std::vector<std::pair<Osy, int>> Squares;  // centre and half size, in list order
  std::vector<std::vector<int>> Groups;
};

class NestCases : public EntityTest, public ::testing::WithParamInterface<TNestCase> {};

TEST_P(NestCases, GroupsOuterFirstThenIslands) {
  for (const auto& [centre, half] : GetParam().Squares) MakeSquare(centre, half, S, E);
  const std::vector<Adr> made = Records(S);
  NestIslands(S, E, 9);
  EXPECT_EQ(Nesting(S, made), GetParam().Groups);
}

INSTANTIATE_TEST_SUITE_P(
    Nest, NestCases,
    ::testing::Values(
        TNestCase{"TwoConcentricSquares", {{{0, 0}, 5}, {{0, 0}, 2}}, {{5, 2}}},
        TNestCase{"InnerListedFirst", {{{0, 0}, 2}, {{0, 0}, 5}}, {{5, 2}}},
        TNestCase{"ThreeConcentricSquares", {{{0, 0}, 1}, {{0, 0}, 8}, {{0, 0}, 4}}, {{8, 4}, {1}}},
        TNestCase{"FourLevels", {{{0, 0}, 9}, {{0, 0}, 7}, {{0, 0}, 5}, {{0, 0}, 3}}, {{9, 7}, {5, 3}}},
        TNestCase{"TwoOutersEachWithIslands",
                  {{{0, 0}, 5}, {{20, 0}, 5}, {{-2, 0}, 1}, {{22, 0}, 1}, {{2, 0}, 1}},
                  {{5, 1, 1}, {5, 1}}},
        TNestCase{"SeparateSquares", {{{0, 0}, 1}, {{10, 0}, 2}}, {{1}, {2}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Outlines that each lie inside the other can never be outer: NestIslands still ends, giving
// each a group of its own.
TEST_F(NestTest, IdenticalOutlinesEndAsSingleGroups) {
  MakeSquare({0, 0}, 5, S, E);
  MakeSquare({0, 0}, 5, S, E);
  const std::vector<Adr> made = Records(S);
  NestIslands(S, E, 9);
  EXPECT_EQ(Nesting(S, made), (std::vector<std::vector<int>>{{5}, {5}}));
}

TEST_F(NestTest, IdenticalIslandsInsideAnOuterEnd) {
  MakeSquare({0, 0}, 9, S, E);
  MakeSquare({0, 0}, 3, S, E);
  MakeSquare({0, 0}, 3, S, E);
  const std::vector<Adr> made = Records(S);
  NestIslands(S, E, 9);
  EXPECT_EQ(Nesting(S, made), (std::vector<std::vector<int>>{{9}, {3}, {3}}));
}

TEST_F(NestTest, EmptyListStaysEmpty) {
  NestIslands(S, E, 9);
  EXPECT_EQ(S, 0);
  EXPECT_EQ(E, 0);
}

}  // namespace

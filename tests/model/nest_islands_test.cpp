// Tests of NestIslands: outer outlines grouped with the islands directly inside them.
#include <gtest/gtest.h>

#include <vector>

#include "entity_fixture.h"

namespace {

using NestTest = EntityTest;

// The groups of a nested list as the half sizes of their member squares, in list order.
std::vector<std::vector<int>> Nesting(Adr s) {
  std::vector<std::vector<int>> out;
  for (Adr g = s; g != 0; g = RecNext(g)) {
    EXPECT_EQ(RecKind(g), KindGroup);
    EXPECT_EQ(RecLayer(g), 9);
    std::vector<int> members;
    for (Adr m = GroupStart(g); m != 0; m = RecNext(m)) {
      Osy min, max;
      EnPline.Envelope(m, min, max);
      members.push_back(int((max.x - min.x) / 2 + 0.5L));
    }
    EXPECT_EQ(GroupCount(g), int32_t(members.size()));
    ExpectList(GroupStart(g), GroupEnd(g), [&] {
      std::vector<Adr> v;
      for (Adr m = GroupStart(g); m != 0; m = RecNext(m)) v.push_back(m);
      return v;
    }());
    out.push_back(members);
  }
  return out;
}

struct TNestCase {
  const char* Name;
  std::vector<std::pair<Osy, int>> Squares;  // centre and half size, in list order
  std::vector<std::vector<int>> Groups;
};

class NestCases : public EntityTest, public ::testing::WithParamInterface<TNestCase> {};

TEST_P(NestCases, GroupsOuterFirstThenIslands) {
  for (const auto& [centre, half] : GetParam().Squares) MakeSquare(centre, half, S, E);
  NestIslands(S, E, 9);
  EXPECT_EQ(Nesting(S), GetParam().Groups);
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
  NestIslands(S, E, 9);
  EXPECT_EQ(Nesting(S), (std::vector<std::vector<int>>{{5}, {5}}));
}

TEST_F(NestTest, IdenticalIslandsInsideAnOuterEnd) {
  MakeSquare({0, 0}, 9, S, E);
  MakeSquare({0, 0}, 3, S, E);
  MakeSquare({0, 0}, 3, S, E);
  NestIslands(S, E, 9);
  EXPECT_EQ(Nesting(S), (std::vector<std::vector<int>>{{9}, {3}, {3}}));
}

TEST_F(NestTest, EmptyListStaysEmpty) {
  NestIslands(S, E, 9);
  EXPECT_EQ(S, 0);
  EXPECT_EQ(E, 0);
}

}  // namespace

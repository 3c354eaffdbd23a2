// Tests of the record lists: linking, freeing with children, reordering, grouping and test points.
#include <gtest/gtest.h>

#include "model/records/record_lists.h"
#include "store_fixture.h"

namespace {

using ListTest = StoreTest;

TEST_F(ListTest, LinkIntoEmptyListMakesHeadAndTail) {
  Adr s = 0, e = 0;
  EXPECT_EQ(LinkRec(0, s, e), 0);
  EXPECT_EQ(s, 0);
  Adr rec = NewRecord(PointRecSize, KindPoint, 1);
  SetRecNext(rec, 12345);  // stale links must not survive
  SetRecPrev(rec, 678);
  EXPECT_EQ(LinkRec(rec, s, e), rec);
  ExpectList(s, e, {rec});
  Adr second = AddPoint(s, e);
  ExpectList(s, e, {rec, second});
}

TEST_F(ListTest, UnlinkKeepsTheListWholeAndTheRecordAlive) {
  Adr s = 0, e = 0;
  std::vector<Adr> r = AddPoints(4, s, e);
  UnlinkRec(r[1], s, e);
  ExpectList(s, e, {r[0], r[2], r[3]});
  UnlinkRec(r[0], s, e);
  UnlinkRec(r[3], s, e);
  ExpectList(s, e, {r[2]});
  UnlinkRec(r[2], s, e);
  ExpectList(s, e, {});
  for (Adr rec : r) {
    EXPECT_TRUE(ArenaIsLive(rec));
    EXPECT_EQ(RecNext(rec), 0);
    EXPECT_EQ(RecPrev(rec), 0);
  }
}

TEST_F(ListTest, InsertRecAtHeadMiddleTailAndIntoEmpty) {
  Adr s = 0, e = 0;
  Adr only = NewRecord(PointRecSize, KindPoint, 1);
  InsertRec(12345, only, s, e);  // an empty list takes it whatever after says
  ExpectList(s, e, {only});
  Adr head = NewRecord(PointRecSize, KindPoint, 1);
  Adr tail = NewRecord(PointRecSize, KindPoint, 1);
  Adr middle = NewRecord(PointRecSize, KindPoint, 1);
  InsertRec(0, head, s, e);
  InsertRec(only, tail, s, e);
  InsertRec(head, middle, s, e);
  ExpectList(s, e, {head, middle, only, tail});
  InsertRec(head, 0, s, e);
  ExpectList(s, e, {head, middle, only, tail});
}

struct TReplaceCase {
  const char* Name;
  int Position;  // of the replaced record in a list of three
};

class ReplaceRecTest : public StoreTest, public ::testing::WithParamInterface<TReplaceCase> {};

TEST_P(ReplaceRecTest, NewRecordTakesThePlaceAndTheOldOneIsFreed) {
  Adr s = 0, e = 0;
  std::vector<Adr> r = AddPoints(3, s, e);
  Adr memberStart = 0, memberEnd = 0;
  Adr member = AddPoint(memberStart, memberEnd);
  Adr group = GroupList(false, memberStart, memberEnd);
  Adr old = r[GetParam().Position];
  ReplaceRec(old, group, s, e);
  r[GetParam().Position] = group;
  ExpectList(s, e, r);
  EXPECT_FALSE(ArenaIsLive(old));
  EXPECT_TRUE(ArenaIsLive(member));
}

INSTANTIATE_TEST_SUITE_P(Positions, ReplaceRecTest,
                         ::testing::Values(TReplaceCase{"Head", 0}, TReplaceCase{"Middle", 1},
                                           TReplaceCase{"Tail", 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ListTest, ReplaceRecOfTheOnlyRecord) {
  Adr s = 0, e = 0;
  Adr old = AddPoint(s, e);
  Adr replacement = NewRecord(PointRecSize, KindPoint, 1);
  ReplaceRec(old, replacement, s, e);
  ExpectList(s, e, {replacement});
  EXPECT_FALSE(ArenaIsLive(old));
}

struct TSwapCase {
  const char* Name;
  int Count, A, B;  // list length and the positions swapped
};

class SwapRecTest : public StoreTest, public ::testing::WithParamInterface<TSwapCase> {};

TEST_P(SwapRecTest, PositionsExchangeAndBothDirectionsStayConsistent) {
  const TSwapCase& c = GetParam();
  Adr s = 0, e = 0;
  std::vector<Adr> r = AddPoints(c.Count, s, e);
  std::vector<Adr> expected = r;
  std::swap(expected[c.A], expected[c.B]);
  SwapRec(r[c.A], r[c.B], s, e);
  ExpectList(s, e, expected);
  SwapRec(r[c.A], r[c.B], s, e);
  ExpectList(s, e, r);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwapRecTest,
    ::testing::Values(TSwapCase{"AdjacentInOrder", 5, 1, 2}, TSwapCase{"AdjacentReversed", 5, 2, 1},
                      TSwapCase{"HeadAndSecond", 5, 0, 1}, TSwapCase{"SecondAndHead", 5, 1, 0},
                      TSwapCase{"LastTwo", 5, 3, 4}, TSwapCase{"LastTwoReversed", 5, 4, 3},
                      TSwapCase{"HeadAndTail", 5, 0, 4}, TSwapCase{"TailAndHead", 5, 4, 0},
                      TSwapCase{"TwoRecordsOnly", 2, 0, 1}, TSwapCase{"TwoRecordsReversed", 2, 1, 0},
                      TSwapCase{"ApartInTheMiddle", 6, 1, 4}, TSwapCase{"OneBetween", 5, 3, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ListTest, AppendListJoinsAndEmptiesTheSecond) {
  Adr s1 = 0, e1 = 0, s2 = 0, e2 = 0;
  AppendList(s1, e1, s2, e2);
  ExpectList(s1, e1, {});
  std::vector<Adr> second = AddPoints(2, s2, e2);
  AppendList(s1, e1, s2, e2);  // the first list takes the second entirely
  ExpectList(s1, e1, second);
  ExpectList(s2, e2, {});
  std::vector<Adr> third = AddPoints(3, s2, e2);
  AppendList(s1, e1, s2, e2);
  ExpectList(s1, e1, {second[0], second[1], third[0], third[1], third[2]});
  ExpectList(s2, e2, {});
  AppendList(s1, e1, s1, e1);  // the same list twice: nothing happens
  ExpectList(s1, e1, {second[0], second[1], third[0], third[1], third[2]});
}

TEST_F(ListTest, ReverseListReversesBothDirections) {
  Adr s = 0, e = 0;
  ReverseList(s, e);
  ExpectList(s, e, {});
  std::vector<Adr> r = AddPoints(1, s, e);
  ReverseList(s, e);
  ExpectList(s, e, r);
  r = AddPoints(4, s, e);
  r.insert(r.begin(), s);
  ReverseList(s, e);
  ExpectList(s, e, {r.rbegin(), r.rend()});
}

TEST_F(ListTest, GroupListOfEmptyListMakesNothing) {
  Adr s = 0, e = 0;
  size_t inUse = ArenaBytesInUse();
  EXPECT_EQ(GroupList(true, s, e), 0);
  EXPECT_EQ(ArenaBytesInUse(), inUse);
  EXPECT_EQ(Ui.Redraws, 0);
}

TEST_F(ListTest, GroupListTakesTheWholeList) {
  Adr s = 0, e = 0;
  AddPoint(s, e, 7);
  AddPoint(s, e, 9);
  AddPoint(s, e, 9);
  std::vector<Adr> members{s, RecNext(s), e};
  Adr group = GroupList(true, s, e);
  ASSERT_NE(group, 0);
  ExpectList(s, e, {});
  EXPECT_EQ(RecKind(group), KindGroup);
  EXPECT_EQ(RecSize(group), GroupRecSize);
  EXPECT_EQ(RecLayer(group), 7);
  EXPECT_EQ(RecFlags(group), FlagNew);
  EXPECT_EQ(RecNext(group), 0);
  EXPECT_EQ(RecPrev(group), 0);
  EXPECT_EQ(GroupCount(group), 3);
  ExpectList(GroupStart(group), GroupEnd(group), members);
  EXPECT_EQ(Ui.Redraws, 1);
}

// A drawing with every kind of ownership: a group nested three deep, a text owning an outline
// group, and a plain point; freeing must give back every byte.
TEST_F(ListTest, DeleteRecAndFreeListFreeChildrenAtEveryDepth) {
  size_t empty = ArenaBytesInUse();
  Adr s = 0, e = 0;
  Adr innerStart = 0, innerEnd = 0;
  AddPoints(2, innerStart, innerEnd);
  Adr midStart = 0, midEnd = 0;
  AddPoint(midStart, midEnd);
  Adr inner = AddGroup(innerStart, innerEnd, midStart, midEnd);
  AddText(midStart, midEnd, 3);
  Adr outerStart = 0, outerEnd = 0;
  Adr mid = AddGroup(midStart, midEnd, outerStart, outerEnd);
  Adr outer = AddGroup(outerStart, outerEnd, s, e);
  Adr text = AddText(s, e, 4);
  Adr ownedGroup = TextAdrGroup(text);
  Adr point = AddPoint(s, e);

  DeleteRec(outer, s, e);
  ExpectList(s, e, {text, point});
  EXPECT_FALSE(ArenaIsLive(outer));
  EXPECT_FALSE(ArenaIsLive(mid));
  EXPECT_FALSE(ArenaIsLive(inner));
  DeleteRec(text, s, e);
  EXPECT_FALSE(ArenaIsLive(ownedGroup));
  ExpectList(s, e, {point});

  AddText(s, e, 5);
  Adr groupStart = 0, groupEnd = 0;
  AddPoints(3, groupStart, groupEnd);
  AddGroup(groupStart, groupEnd, s, e);
  FreeList(s, e);
  ExpectList(s, e, {});
  EXPECT_EQ(ArenaBytesInUse(), empty);
}

TEST_F(ListTest, DeleteRecIgnoresAnOwnedGroupAddressThatIsNotAGroup) {
  Adr s = 0, e = 0;
  Adr text = AddText(s, e, 1);
  Adr owned = TextAdrGroup(text);
  Adr point = AddPoint(s, e);
  SetTextAdrGroup(text, point);  // damaged: names a record of the drawing
  DeleteRec(text, s, e);
  ExpectList(s, e, {point});
  EXPECT_TRUE(ArenaIsLive(owned));  // leaked, but nothing of the drawing freed
}

// Freeing walks one flat work list, so nesting depth cannot exhaust the stack.
TEST_F(ListTest, DeleteRecOfVeryDeepNestingFreesEverything) {
  size_t empty = ArenaBytesInUse();
  Adr s = 0, e = 0;
  AddPoint(s, e);
  for (int depth = 0; depth < 200000; depth++) {
    Adr group = GroupList(false, s, e);
    LinkRec(group, s, e);
  }
  DeleteRec(s, s, e);
  ExpectList(s, e, {});
  EXPECT_EQ(ArenaBytesInUse(), empty);
}

TEST_F(ListTest, TestPointLiesOnTheEntity) {
  Adr s = 0, e = 0;
  Adr point = NewRecord(PointRecSize, KindPoint, 1);
  PutOsy(point + OffPointPos, Osy{3, 4});
  // A half circle from (0,0) to (2,0), counter-clockwise: its middle is (1,-1).
  Adr pline = NewRecord(OffPlineFirstSeg + 2 * PlineSegSize, KindPline, 1);
  PutOsy(pline + OffPlineStart, Osy{0, 0});
  PutSeg(pline + OffPlineFirstSeg, Osy{2, 0}, Pi);
  PutSeg(pline + OffPlineFirstSeg + PlineSegSize, Osy{5, 5}, 0);
  LinkRec(pline, s, e);
  LinkRec(point, s, e);
  Adr group = GroupList(false, s, e);

  Osy onPoint = TestPoint(point);
  EXPECT_EQ(onPoint.x, 3);
  EXPECT_EQ(onPoint.y, 4);
  Osy onArc = TestPoint(pline);
  EXPECT_NEAR(double(onArc.x), 1.0, 1e-12);
  EXPECT_NEAR(double(onArc.y), -1.0, 1e-12);
  Osy onGroup = TestPoint(group);
  EXPECT_EQ(onGroup.x, onArc.x);
  EXPECT_EQ(onGroup.y, onArc.y);
}

}  // namespace

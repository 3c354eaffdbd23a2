// The machining order: the grid search against the plain scan, the order of a layer's records, the
// options, and groups split by layer.
#include "cam/toolpath_sort.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/entities/group.h"
#include "model/entities/pline.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// The plain scan and the grid search must give the same steps, reversals included.
void ExpectSameOrder(const std::vector<TSortItem>& items, const Osy& start, bool chDir) {
  const std::vector<TSortStep> plain = SortOrderPlainScan(items, start, chDir);
  const std::vector<TSortStep> fast = SortOrderFast(items, start, chDir);
  ASSERT_EQ(plain.size(), fast.size());
  for (size_t k = 0; k < plain.size(); ++k) {
    ASSERT_EQ(plain[k].Item, fast[k].Item) << "position " << k;
    ASSERT_EQ(plain[k].Reversed, fast[k].Reversed) << "position " << k;
  }
}

TSortItem Line(Extended x1, Extended y1, Extended x2, Extended y2) { return TSortItem{{x1, y1}, {x2, y2}, true}; }

TEST(SortOrder, FastMatchesPlainScanOnRandomPaths) {
  std::mt19937 rng(22);
  std::uniform_real_distribution<double> coord(-50, 150), len(-20, 20);
  for (int n : {1, 2, 7, 300, 2000}) {
    std::vector<TSortItem> items;
    for (int i = 0; i < n; ++i) {
      const Extended x = coord(rng), y = coord(rng);
      // Closed paths (start = end), open lines and points (not reversible).
      switch (i % 3) {
        case 0: items.push_back(TSortItem{{x, y}, {x, y}, true}); break;
        case 1: items.push_back(Line(x, y, x + len(rng), y + len(rng))); break;
        default: items.push_back(TSortItem{{x, y}, {x, y}, false}); break;
      }
    }
    for (bool chDir : {false, true}) {
      SCOPED_TRACE("n " + std::to_string(n) + (chDir ? " with reversals" : ""));
      ExpectSameOrder(items, Osy{0, 0}, chDir);
      ExpectSameOrder(items, Osy{1e6, -3e5}, chDir);  // far outside the spread
    }
  }
}

// Lattice points at equal distances everywhere: every step is decided by the tie rules.
TEST(SortOrder, FastMatchesPlainScanOnTies) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> cell(0, 12);
  for (int round = 0; round < 20; ++round) {
    std::vector<TSortItem> items;
    for (int i = 0; i < 150; ++i) {
      const Extended x = cell(rng), y = cell(rng);
      items.push_back(i % 2 == 0 ? Line(x, y, cell(rng), cell(rng)) : TSortItem{{x, y}, {x, y}, false});
    }
    for (bool chDir : {false, true}) ExpectSameOrder(items, Osy{Extended(round % 5), 0}, chDir);
  }
  // All at one point, and all on one row.
  std::vector<TSortItem> same(40, Line(3, 3, 3, 3)), row;
  for (int i = 0; i < 40; ++i) row.push_back(Line(i % 7, 0, (i * 3) % 11, 0));
  for (bool chDir : {false, true}) {
    ExpectSameOrder(same, Osy{0, 0}, chDir);
    ExpectSameOrder(row, Osy{5, 0}, chDir);
  }
}

TEST(SortOrder, TieAndReversalRules) {
  // Equal distances: the earlier wins.
  const std::vector<TSortItem> tie = {Line(0, 5, 0, 6), Line(5, 0, 5, 1)};
  EXPECT_EQ(SortOrderFast(tie, Osy{0, 0}, false)[0].Item, 0);
  // The first line leads for a moment by its end (3, 0), loses to the second's start (1, 0) and is
  // later taken by its start: it keeps its direction.
  const std::vector<TSortItem> lead = {Line(30, 0, 3, 0), Line(1, 0, 31, 0)};
  for (const std::vector<TSortStep>& order : {SortOrderPlainScan(lead, Osy{0, 0}, true), SortOrderFast(lead, Osy{0, 0}, true)}) {
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].Item, 1);
    EXPECT_EQ(order[1].Item, 0);
    EXPECT_FALSE(order[0].Reversed || order[1].Reversed);
  }
  // Nothing nearer than 1e9: the order stays.
  const std::vector<TSortItem> far = {Line(2e9, 0, 2e9, 1), Line(-2e9, 0, -2e9, 1)};
  const std::vector<TSortStep> kept = SortOrderFast(far, Osy{0, 0}, true);
  EXPECT_EQ(kept[0].Item, 0);
  EXPECT_EQ(kept[1].Item, 1);
  ExpectSameOrder(far, Osy{0, 0}, true);
}

TEST(SortOrder, Percent) {
  EXPECT_EQ(SortPercent(0, 10), 0);
  EXPECT_EQ(SortPercent(1, 10), 19);  // (100 - 81) / 100
  EXPECT_EQ(SortPercent(5, 10), 75);
  EXPECT_EQ(SortPercent(10, 10), 100);
  EXPECT_EQ(SortPercent(1, 3), 56);  // 5/9 = 55.6
}

class SortRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGlobDefaults(Glob);
    MainVars = TMainVars{};
    ArenaReset();
    ASSERT_TRUE(InitPlineBuilder());
  }
  void TearDown() override {
    ArenaReset();
    MainVars = TMainVars{};
  }
  Adr Point(Extended x, Extended y, uint8_t layer, Adr& s, Adr& e) {
    const Adr rec = NewRecord(PointRecSize, KindPoint, layer);
    PutOsy(rec + OffPointPos, Osy{x, y});
    LinkRec(rec, s, e);
    return rec;
  }
  Adr Pline(std::vector<Osy> pts, uint8_t layer, Adr& s, Adr& e) {
    PlineBegin(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) PlineLineTo(pts[i]);
    return PlineEnd(layer, s, e);
  }
  std::vector<Adr> List(Adr s) const {
    std::vector<Adr> recs;
    for (Adr r = s; r != 0; r = RecNext(r)) recs.push_back(r);
    return recs;
  }
  Adr S = 0, E = 0;
};

TEST_F(SortRecords, ThreePointsFromTheOriginWithOtherLayersInFront) {
  const Adr p10 = Point(10, 0, 1, S, E);
  const Adr other1 = Point(0, 0, 2, S, E);
  const Adr p1 = Point(1, 0, 1, S, E);
  const Adr other2 = Point(3, 3, 2, S, E);
  const Adr p5 = Point(5, 0, 1, S, E);
  Sort(1, S, E, Osy{0, 0}, TSortOptions{});
  EXPECT_EQ(List(S), (std::vector<Adr>{other1, other2, p1, p5, p10}));
  // A layer with nothing on it changes nothing.
  Sort(9, S, E, Osy{0, 0}, TSortOptions{});
  EXPECT_EQ(List(S), (std::vector<Adr>{other1, other2, p1, p5, p10}));
}

TEST_F(SortRecords, ALineRunningTowardsTheOriginIsReversedOnlyWithTheOption) {
  const Adr line = Pline({{10, 0}, {1, 0}}, 1, S, E);
  const Adr point = Point(6, 0, 1, S, E);
  Sort(1, S, E, Osy{0, 0}, TSortOptions{});
  EXPECT_EQ(List(S), (std::vector<Adr>{point, line}));
  EXPECT_EQ(EnPline.StartPt(line).x, 10);
  TSortReport report;
  Sort(1, S, E, Osy{0, 0}, TSortOptions{false, false, true}, nullptr, &report);
  EXPECT_EQ(List(S), (std::vector<Adr>{line, point}));
  EXPECT_EQ(EnPline.StartPt(line).x, 1);
  ASSERT_EQ(report.Reversed.size(), 1u);
  EXPECT_EQ(report.Reversed[0].Orig, line);
}

TEST_F(SortRecords, JoinedPolylinesAreReportedAndOrdered) {
  Pline({{5, 0}, {6, 0}}, 1, S, E);
  Pline({{0, 1}, {2, 1}}, 1, S, E);
  Pline({{2, 1}, {4, 1}}, 1, S, E);
  TSortReport report;
  Sort(1, S, E, Osy{0, 0}, TSortOptions{false, true, false}, nullptr, &report);
  const std::vector<Adr> recs = List(S);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(EnPline.StartPt(recs[0]).y, 1);
  EXPECT_EQ(EnPline.EndPt(recs[0]).x, 4);
  ASSERT_FALSE(report.Joined.empty());
  for (const TEditAdr& entry : report.Joined) EXPECT_EQ(entry.New, std::vector<Adr>{recs[0]});
  for (Adr rec : recs) EXPECT_FALSE(RecSelected(rec));
}

TEST_F(SortRecords, GroupContentsAndProxies) {
  // A group counts by its first and last member on the layer; with the option its members are
  // ordered first, from the same start point.
  Adr gs = 0, ge = 0;
  const Adr far = Point(8, 0, 1, gs, ge);
  const Adr near = Point(2, 0, 1, gs, ge);
  const Adr group = GroupList(false, gs, ge);
  LinkRec(group, S, E);
  const Adr p = Point(5, 0, 1, S, E);
  Sort(1, S, E, Osy{0, 0}, TSortOptions{});
  EXPECT_EQ(List(S), (std::vector<Adr>{p, group}));  // the group starts at (8, 0)
  Sort(1, S, E, Osy{0, 0}, TSortOptions{true, false, false});
  EXPECT_EQ(List(GroupStart(group)), (std::vector<Adr>{near, far}));
  EXPECT_EQ(List(S), (std::vector<Adr>{group, p}));  // now from (2, 0) to (8, 0)
}

TEST_F(SortRecords, GroupsSplitByLayerInnerFirst) {
  Adr is = 0, ie = 0;
  const Adr i1 = Point(1, 0, 2, is, ie);
  const Adr i2 = Point(2, 0, 1, is, ie);
  const Adr inner = GroupList(false, is, ie);
  Adr gs = 0, ge = 0;
  const Adr a = Point(3, 0, 1, gs, ge);
  LinkRec(inner, gs, ge);
  const Adr outer = GroupList(false, gs, ge);
  Adr ss = 0, se = 0;
  Point(4, 0, 3, ss, se);
  Point(5, 0, 3, ss, se);
  const Adr single = GroupList(false, ss, se);
  LinkRec(outer, S, E);
  LinkRec(single, S, E);
  std::vector<TEditAdr> replaced;
  DivideGroups(S, E, &replaced);
  // outer -> layer 1 {a, inner's layer-1 part}, layer 2 {inner's layer-2 part}; single kept.
  const std::vector<Adr> top = List(S);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[2], single);
  EXPECT_TRUE(EnGroup.Contents(1, top[0]) && !EnGroup.Contents(2, top[0]));
  EXPECT_TRUE(EnGroup.Contents(2, top[1]) && !EnGroup.Contents(1, top[1]));
  EXPECT_EQ(GroupCount(top[0]), 2);
  EXPECT_EQ(List(GroupStart(top[0]))[0], a);
  EXPECT_EQ(List(GroupStart(List(GroupStart(top[1]))[0])), std::vector<Adr>{i1});
  EXPECT_EQ(List(GroupStart(List(GroupStart(top[0]))[1])), std::vector<Adr>{i2});
  ASSERT_EQ(replaced.size(), 2u);
  EXPECT_EQ(replaced[0].Orig, inner);
  EXPECT_EQ(replaced[1].Orig, outer);
  EXPECT_EQ(replaced[1].New, (std::vector<Adr>{top[0], top[1]}));
  // Sorting layer 1 now moves only the layer-1 part.
  Sort(1, S, E, Osy{0, 0}, TSortOptions{});
  EXPECT_EQ(List(S), (std::vector<Adr>{top[1], single, top[0]}));
}

}  // namespace

// The snap index kept up step by step against one built afresh, over random sequences of edits.
#include "model/editor/snap_index.h"

#include <random>
#include <tuple>

#include "entity_fixture.h"
#include "model/editor/object_snap.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// The live boxes of the index in the order the search visits them.
using TFiled = std::vector<std::tuple<Adr, Extended, Extended, Extended, Extended>>;

TFiled Filed(const TSnapIndex& index) {
  std::vector<std::pair<int32_t, int32_t>> byOrder;
  for (int32_t id = 0; id < index.Grid->Size(); ++id)
    if (index.Grid->Live(id)) byOrder.push_back({index.Orders[size_t(id)], id});
  std::sort(byOrder.begin(), byOrder.end());
  TFiled filed;
  for (const auto& [order, id] : byOrder) {
    const TBox& b = index.Grid->Box(id);
    filed.push_back({index.Recs[size_t(id)], b.MinX, b.MinY, b.MaxX, b.MaxY});
  }
  return filed;
}

class SnapIndexTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    Glob.TabLayer[LayerOrig].Show = true;
    TOsnapAuto& os = MainVars.Mouse.OsnapAuto;
    os.Enabled = os.Search = true;
    for (auto k : {OsnapCentre, OsnapMid, OsnapEnd, OsnapPerp, OsnapTan, OsnapInt}) SetOsnapKind(k, true);
  }
  Adr& DS() { return MainVars.DataStart; }
  Adr& DE() { return MainVars.DataEnd; }

  std::vector<Adr> TopLevel() {
    std::vector<Adr> recs;
    for (Adr rec = DS(); rec != 0; rec = RecNext(rec)) recs.push_back(rec);
    return recs;
  }
  Adr Pick(const std::vector<Adr>& recs) {
    return recs[std::uniform_int_distribution<size_t>(0, recs.size() - 1)(Rng)];
  }
  Extended Coord() { return std::uniform_int_distribution<int>(0, 40)(Rng) / 2.0L; }
  Osy Point() { return Osy{Coord(), Coord()}; }

  // A new line, unlinked.
  Adr NewLine() {
    Adr s = 0, e = 0;
    EnPline.LineAdd(Point(), Point(), LayerOrig, s, e);
    return s;
  }

  // One edit as commands make them.
  void Edit() {
    const std::vector<Adr> top = TopLevel();
    const int kind = std::uniform_int_distribution<int>(0, top.empty() ? 0 : 9)(Rng);
    switch (kind) {
      case 0:  // a line drawn
        LinkRec(NewLine(), DS(), DE());
        break;
      case 1:  // an arc drawn: a circle
        EnPline.CircleAdd(Point(), 1 + Coord() / 4, LayerOrig, DS(), DE());
        break;
      case 2:  // erased
        DeleteRec(Pick(top), DS(), DE());
        break;
      case 3: {  // moved in place, members of a group included
        const Adr rec = Pick(top);
        if (RecKind(rec) == KindPline) EnPline.Move(rec, Point());
        if (RecKind(rec) == KindGroup) EnPline.Move(GroupStart(rec), Point());
        break;
      }
      case 4:  // inserted before the end
        InsertRec(Pick(top), NewLine(), DS(), DE());
        break;
      case 5: {  // replaced by a changed copy
        const Adr rec = Pick(top);
        if (RecKind(rec) != KindPline) break;
        const Adr copy = CloneRecord(rec);
        EnPline.Move(copy, Point());
        ReplaceRec(rec, copy, DS(), DE());
        ArenaFree(rec);
        break;
      }
      case 6:  // reordered
        SwapRec(Pick(top), Pick(top), DS(), DE());
        break;
      case 7: {  // the last records grouped
        const Adr group = NewRecord(GroupRecSize, KindGroup, LayerOrig);
        for (int i = 0; i < 2 && DE() != 0; ++i) {
          const Adr rec = DE();
          UnlinkRec(rec, DS(), DE());
          AddGroupMember(group, rec);
        }
        LinkRec(group, DS(), DE());
        break;
      }
      case 8:  // the first erased
        DeleteRec(DS(), DS(), DE());
        break;
      default:  // several lines drawn in one step
        for (int i = 0; i < 3; ++i) LinkRec(NewLine(), DS(), DE());
        break;
    }
  }

  // The records a query near p answers, in the order the search visits them.
  static std::vector<Adr> Candidates(const Osy& p) {
    QuerySnapIndex(PointBox(p, 2));
    std::vector<Adr> recs;
    for (int32_t id : MainVars.SnapIndex.Found) recs.push_back(MainVars.SnapIndex.Recs[size_t(id)]);
    return recs;
  }

  // The index kept up, and what it finds, equal those of a fresh build.
  void ExpectAsFresh(int step) {
    std::vector<std::pair<uint8_t, Osy>> found;
    std::vector<std::vector<Adr>> candidates;
    std::vector<Osy> probes;
    for (int i = 0; i < 6; ++i) probes.push_back(Point());
    for (const Osy& p : probes) {
      OsnapSearch(p, Osy{0, 0}, 1.5L);
      found.push_back({MainVars.Mouse.OsnapAuto.Index, MainVars.Mouse.OsnapAuto.LastPoint});
      candidates.push_back(Candidates(p));
    }
    TSnapIndex kept = std::move(MainVars.SnapIndex);
    MainVars.SnapIndex = TSnapIndex{};
    UpdateSnapIndex();
    ASSERT_EQ(Filed(kept), Filed(MainVars.SnapIndex)) << "step " << step;
    for (size_t i = 0; i < probes.size(); ++i) {
      EXPECT_EQ(Candidates(probes[i]), candidates[i]) << "step " << step;
      OsnapSearch(probes[i], Osy{0, 0}, 1.5L);
      EXPECT_EQ(MainVars.Mouse.OsnapAuto.Index, found[i].first) << "step " << step;
      EXPECT_EQ(MainVars.Mouse.OsnapAuto.LastPoint.x, found[i].second.x) << "step " << step;
      EXPECT_EQ(MainVars.Mouse.OsnapAuto.LastPoint.y, found[i].second.y) << "step " << step;
    }
    MainVars.SnapIndex = std::move(kept);
  }

  std::mt19937 Rng;
};

TEST_F(SnapIndexTest, KeptUpEqualsAFreshBuild) {
  for (unsigned seed : {1u, 2u, 3u}) {
    Rng.seed(seed);
    FreeList(DS(), DE());
    // Enough records over enough pages that most steps are followed, not built afresh.
    for (int i = 0; i < 400; ++i) LinkRec(NewLine(), DS(), DE());
    MainVars.SnapIndex = TSnapIndex{};
    UpdateSnapIndex();
    int followed = 0;
    for (int step = 0; step < 300 && !HasFailure(); ++step) {
      Edit();
      ExpectAsFresh(step);
      followed += MainVars.SnapIndex.Grid->Size() != MainVars.SnapIndex.BuiltIds ? 1 : 0;
    }
    EXPECT_GT(followed, 150);
  }
}

// Appending, moving one record and erasing one are followed without a fresh build, after an undo
// snapshot too: the records the index holds stay where they are.
TEST_F(SnapIndexTest, SmallStepsAreFollowedInPlace) {
  // Enough records that a step's pages hold few of them.
  for (int i = 0; i < 1000; ++i) EnPline.LineAdd(Osy{Extended(i), 0}, Osy{Extended(i), 5}, LayerOrig, DS(), DE());
  MainVars.SnapIndex = TSnapIndex{};
  UpdateSnapIndex();
  // A command's undo snapshot: a copy of every record, written but outside the drawing.
  Adr copies = 0, copiesEnd = 0;
  for (Adr rec = DS(); rec != 0; rec = RecNext(rec)) LinkRec(CloneRecord(rec), copies, copiesEnd);
  const Adr second = RecNext(DS());
  const std::vector<Adr>* walk = &MainVars.SnapIndex.Walk;
  const size_t walked = walk->size();
  EnPline.Move(second, Osy{0, 100});
  EnPline.LineAdd(Osy{60, 0}, Osy{60, 5}, LayerOrig, DS(), DE());
  DeleteRec(RecNext(second), DS(), DE());
  UpdateSnapIndex();
  EXPECT_EQ(walk->size(), walked + 1);  // a fresh build would hold 1000
  EXPECT_EQ(MainVars.SnapIndex.Nodes.size(), 1000u);
  OsnapSearch(Osy{1.1L, 100.2L}, Osy{}, 0.5L);
  EXPECT_EQ(MainVars.Mouse.OsnapAuto.Index, OsnapEnd);
  OsnapSearch(Osy{60.1L, 5.1L}, Osy{}, 0.5L);
  EXPECT_EQ(MainVars.Mouse.OsnapAuto.Index, OsnapEnd);
  OsnapSearch(Osy{2.1L, 5.1L}, Osy{}, 0.5L);
  EXPECT_EQ(MainVars.Mouse.OsnapAuto.Index, 0);
}

}  // namespace

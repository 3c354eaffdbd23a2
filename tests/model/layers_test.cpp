// Tests of the layer table defaults and the layer procedures over nested record lists.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/editor/layers.h"
#include "model/records/record_lists.h"
#include "platform/text_files.h"
#include "store_fixture.h"

namespace {

struct TLayerRow {
  int Index;
  const char* Name;
  bool Show;
  TColor Color;
};

// Entries 1 to 8 get eight different colours, then the colours repeat every eight layers: layer 9
// has layer 1's colour and layer 64 has layer 8's. Layers 65 to 68 have names of their own. Every
// row is expected to be shown, not applied and unused.
TEST(DefaultLayers, NamesVisibilityAndCyclingColours) {
  TGlob glob;
  SetDefaultLayers(glob);
  const TLayerRow rows[] = {{1, "T1", true, 0x0000FF},   {2, "T2", true, 0x00FFFF}, {3, "T3", true, 0x00FF00},
                            {4, "T4", true, 0xFFFF00},   {5, "T5", true, 0xFF0000}, {6, "T6", true, 0xFF00FF},
                            {7, "T7", true, 0xFFFFFF},   {8, "T8", true, 0xC0C0C0}, {9, "T9", true, 0x0000FF},
                            {64, "T64", true, 0xC0C0C0}, {65, "Mat", true, 0x808080}, {66, "Upin", true, 0x0080FF},
                            {67, "Koty", true, 0xFFFF00}, {68, "Orig", true, 0xFFFFFF}};
  for (const TLayerRow& row : rows) {
    const TLayer& layer = glob.TabLayer[row.Index];
    EXPECT_EQ(layer.Name, row.Name) << row.Index;
    EXPECT_EQ(layer.Show, row.Show) << row.Index;
    EXPECT_EQ(layer.Color, row.Color) << row.Index;
    EXPECT_FALSE(layer.Apply) << row.Index;
    EXPECT_EQ(layer.Use, 0) << row.Index;
  }
  // Entry 0 has no name.
  EXPECT_EQ(glob.TabLayer[0].Name, "");
}

// The fixture's drawing mixes depths, so a procedure that only walks the top level would fail
// these tests.
class LayersTest : public StoreTest {
 protected:
  // Drawing: point(1), group[point(2), group[point(3), point(2)]] on layer 5, text(4) owning
  // a group of one point(4).
  void SetUp() override {
    StoreTest::SetUp();
    // These are references, so each Add call updates the main list's start and end in place.
    Adr& s = MainVars.DataStart;
    Adr& e = MainVars.DataEnd;
    Top = AddPoint(s, e, 1);
    // The inner list is built first, in its own start and end, because a group is made from an
    // existing member list. Inner is then linked after OuterA in the outer list, and Outer after
    // Top in the main list.
    Adr innerStart = 0, innerEnd = 0;
    InnerA = AddPoint(innerStart, innerEnd, 3);
    InnerB = AddPoint(innerStart, innerEnd, 2);
    Adr outerStart = 0, outerEnd = 0;
    OuterA = AddPoint(outerStart, outerEnd, 2);
    Inner = AddGroup(innerStart, innerEnd, outerStart, outerEnd);
    Outer = AddGroup(outerStart, outerEnd, s, e);
    // Only the two groups go on layer 5. Their members keep layers 2 and 3.
    SetRecLayer(Outer, 5);
    SetRecLayer(Inner, 5);
    Text = AddText(s, e, 4);
  }

  // The addresses are kept so that tests can check each record, or its release, after a procedure
  // has run.
  Adr Top = 0, Outer = 0, OuterA = 0, Inner = 0, InnerA = 0, InnerB = 0, Text = 0;
};

TEST_F(LayersTest, LayerEmptyAndHasKindOnLayerDescendIntoGroups) {
  const Adr s = MainVars.DataStart, e = MainVars.DataEnd;
  // Layer 3 holds only InnerA, two groups deep. It still counts as not empty, so LayerEmpty
  // descends into nested groups.
  for (uint8_t layer : {1, 2, 3, 4}) EXPECT_FALSE(LayerEmpty(s, e, layer)) << int(layer);
  // A group is a container: its own layer holds nothing.
  for (uint8_t layer : {5, 6, 68}) EXPECT_TRUE(LayerEmpty(s, e, layer)) << int(layer);
  // An empty range, with start and end both 0, reports the layer as empty.
  EXPECT_TRUE(LayerEmpty(0, 0, 1));

  EXPECT_TRUE(HasKindOnLayer(KindPoint, 3, s, e));
  EXPECT_TRUE(HasKindOnLayer(KindGroup, 5, s, e));
  EXPECT_TRUE(HasKindOnLayer(KindText, 4, s, e));
  EXPECT_FALSE(HasKindOnLayer(KindPline, 3, s, e));
  EXPECT_FALSE(HasKindOnLayer(KindPoint, 5, s, e));
}

TEST_F(LayersTest, RelayerAllMovesRecordsButNotGroupsAndTakesTextOutlines) {
  // Layer 2 records move at both depths: OuterA in the outer group and InnerB in the inner one.
  // InnerA on layer 3 is left alone.
  RelayerAll(MainVars.DataStart, MainVars.DataEnd, 2, 7);
  EXPECT_EQ(RecLayer(OuterA), 7);
  EXPECT_EQ(RecLayer(InnerB), 7);
  EXPECT_EQ(RecLayer(InnerA), 3);
  // Records that are groups keep their layer even when it matches the source layer.
  RelayerAll(MainVars.DataStart, MainVars.DataEnd, 5, 8);
  EXPECT_EQ(RecLayer(Outer), 5);
  EXPECT_EQ(RecLayer(Inner), 5);
  // The text and the first record of the group it owns both move to layer 9.
  RelayerAll(MainVars.DataStart, MainVars.DataEnd, 4, 9);
  EXPECT_EQ(RecLayer(Text), 9);
  EXPECT_EQ(RecLayer(GroupStart(TextAdrGroup(Text))), 9);
}

TEST_F(LayersTest, DeleteLayerRecsUpdatesGroupsAndDeletesEmptiedOnes) {
  // Both layer 2 points are released. Each group's member list and count drop by one, but neither
  // group is empty yet, so both stay.
  DeleteLayerRecs(MainVars.DataStart, MainVars.DataEnd, 2);
  EXPECT_FALSE(ArenaIsLive(OuterA));
  EXPECT_FALSE(ArenaIsLive(InnerB));
  ExpectList(MainVars.DataStart, MainVars.DataEnd, {Top, Outer, Text});
  ExpectList(GroupStart(Outer), GroupEnd(Outer), {Inner});
  EXPECT_EQ(GroupCount(Outer), 1);
  ExpectList(GroupStart(Inner), GroupEnd(Inner), {InnerA});
  EXPECT_EQ(GroupCount(Inner), 1);

  // The last member of the inner group goes, then the inner group, then the outer one.
  DeleteLayerRecs(MainVars.DataStart, MainVars.DataEnd, 3);
  // Deleting InnerA empties Inner, so Inner is deleted. That empties Outer, which is then deleted
  // too.
  EXPECT_FALSE(ArenaIsLive(Inner));
  EXPECT_FALSE(ArenaIsLive(Outer));
  ExpectList(MainVars.DataStart, MainVars.DataEnd, {Top, Text});

  // The owned group's address is read before the text goes, because it can no longer be reached
  // once the text is deleted.
  Adr owned = TextAdrGroup(Text);
  DeleteLayerRecs(MainVars.DataStart, MainVars.DataEnd, 4);
  EXPECT_FALSE(ArenaIsLive(owned));
  DeleteLayerRecs(MainVars.DataStart, MainVars.DataEnd, 1);
  ExpectList(MainVars.DataStart, MainVars.DataEnd, {});
  // No arena bytes remain in use, so all the deleted records were released. That includes both
  // groups and the group the text owned.
  EXPECT_EQ(ArenaBytesInUse(), 0u);
}

TEST_F(LayersTest, DeleteLayerRecsKeepsAnEmptyGroupOfAnotherLayer) {
  // This group is on layer 6 and has no members. An empty group survives deleting another layer
  // and goes only when its own layer is deleted.
  Adr empty = NewRecord(GroupRecSize, KindGroup, 6);
  LinkRec(empty, MainVars.DataStart, MainVars.DataEnd);
  DeleteLayerRecs(MainVars.DataStart, MainVars.DataEnd, 1);
  EXPECT_TRUE(ArenaIsLive(empty));
  DeleteLayerRecs(MainVars.DataStart, MainVars.DataEnd, 6);
  EXPECT_FALSE(ArenaIsLive(empty));
}

TEST_F(LayersTest, RecalcLayerUseMarksLayersHoldingRecordsAtAnyDepth) {
  // The stale mark must be cleared, so the recalculation rewrites every entry rather than only
  // setting the used ones.
  Glob.TabLayer[60].Use = 1;  // stale
  RecalcLayerUse();
  for (int n = 1; n <= LayerCount; n++) {
    bool used = n >= 1 && n <= 4;
    EXPECT_EQ(Glob.TabLayer[n].Use, used ? 1 : 0) << n;
  }
  // One recalculation refreshes the layer panel exactly once.
  EXPECT_EQ(Ui.LayerPanelRefreshes, 1);
}

TEST_F(LayersTest, AdrDumpWritesTopLevelRecordsAndGroupMembersOneLevel) {
  std::filesystem::path home = std::filesystem::path(::testing::TempDir()) / "adrdump_home";
  // Any leftover folder is removed, so the first dump must create the Logs folder itself.
  std::filesystem::remove_all(home);
  Glob.ProgramDir = home.string();
  ASSERT_TRUE(AdrDump());
  ASSERT_TRUE(AdrDump()) << "an existing dump is replaced";

  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextLines((home / "Logs" / "AdrDump.txt").string(), lines));
  auto line = [](const char* indent, Adr a, int kind, int layer) {
    return indent + ("Adr=" + std::to_string(a)) + " Typ=" + std::to_string(kind) +
           " La=" + std::to_string(layer);
  };
  // Top-level records have no indent and members of top-level groups are indented two spaces.
  // Inner's own members and the text's owned group are not listed. Kinds are 1 for a point, 3 for
  // a group and 4 for a text.
  std::vector<std::string> expected{line("", Top, 1, 1), line("", Outer, 3, 5), line("  ", OuterA, 1, 2),
                                    line("  ", Inner, 3, 5), line("", Text, 4, 4)};
  EXPECT_EQ(lines, expected);
  // The same lines are also handed to the UI's debug text.
  EXPECT_EQ(Ui.DebugText, expected);
  std::filesystem::remove_all(home);
}

TEST_F(LayersTest, AdrDumpReportsAFolderThatCannotBeWritten) {
  // No folder can be created under /proc, so the dump fails and the debug text stays empty.
  Glob.ProgramDir = "/proc/quillmark-no-such-folder";
  EXPECT_FALSE(AdrDump());
  EXPECT_TRUE(Ui.DebugText.empty());
}

}  // namespace

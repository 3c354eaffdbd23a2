// Tests of the undo ring: snapshot order, deep byte copies, resizing, running out of memory, the dump.
#include "model/editor/undo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "drawing_images.h"
#include "platform/text_files.h"
#include "store_fixture.h"

namespace {

class UndoTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Saved = {Glob.MaxUndo, Glob.ProgramDir};
    Glob.MaxUndo = 4;
    Glob.LogRing.Echo = [this](const std::string& entry) {
      Logged.push_back(entry.substr(entry.find("] ") + 2));
    };
  }
  void TearDown() override {
    Glob.LogRing.Echo = nullptr;
    MainVars.OpList = TOpList{};
    Glob.DrawingPath.clear();
    Glob.JmSouboru.clear();
    Glob.MaxUndo = Saved.MaxUndo;
    Glob.ProgramDir = Saved.ProgramDir;
    StoreTest::TearDown();
  }

  // Commands first..last: each takes its snapshot as "C<i>", then adds one point, so the drawing
  // before command i holds i - 1 points.
  static void RunCommands(int first, int last) {
    for (int i = first; i <= last; ++i) {
      ASSERT_TRUE(TakeSnapshot("C" + std::to_string(i)));
      AddPoint(MainVars.DataStart, MainVars.DataEnd, LayerOrig, i);
    }
  }

  // UNDO until there is nothing to undo: which command's "before" state each one restored.
  static std::vector<int> UndoAll() {
    std::vector<int> restored;
    while (RestoreSnapshot()) restored.push_back(ListLength() + 1);
    return restored;
  }

  static int ListLength() {
    int n = 0;
    for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) n++;
    return n;
  }

  // Every snapshot and the drawing freed: nothing may be left in the arena.
  static void ExpectNothingLeaked() {
    ClearUndo();
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    EXPECT_EQ(ArenaBytesInUse(), 0u);
  }

  std::vector<std::string> Logged;
  struct {
    int MaxUndo;
    std::string ProgramDir;
  } Saved;  // the settings these tests change, given back
};

// The ring holds the newest MaxUndo snapshots; UNDO goes back through them newest first, and each
// restores exactly the drawing its command started from.
TEST_F(UndoTest, UndoesTheNewestMaxUndoCommandsInReverse) {
  for (int maxUndo : {1, 2, 4, UndoTabSize}) {
    SCOPED_TRACE(maxUndo);
    Glob.MaxUndo = maxUndo;
    std::vector<std::vector<std::string>> before;
    for (int i = 1; i <= maxUndo + 2; ++i) {
      before.push_back(RecordImages(MainVars.DataStart));
      RunCommands(i, i);
    }
    EXPECT_EQ(MainVars.UndoCount, maxUndo);
    EXPECT_EQ(UndoNextName(), "C" + std::to_string(maxUndo + 2));
    for (int k = maxUndo + 2; k > 2; --k) {
      ASSERT_TRUE(RestoreSnapshot());
      EXPECT_EQ(RecordImages(MainVars.DataStart), before[size_t(k - 1)]) << "before command " << k;
    }
    const std::vector<std::string> last = RecordImages(MainVars.DataStart);
    EXPECT_FALSE(RestoreSnapshot());
    EXPECT_EQ(RecordImages(MainVars.DataStart), last);
    EXPECT_EQ(UndoNextName(), "");
    ExpectNothingLeaked();
  }
}

TEST_F(UndoTest, SnapshotIsADeepByteCopyThatLaterEditsDoNotReach) {
  AddSeedDrawing(MainVars.DataStart, MainVars.DataEnd);
  const std::vector<std::string> seed = RecordImages(MainVars.DataStart);
  const std::vector<Adr> drawingRecs = DeepRecords(MainVars.DataStart);
  const std::set<Adr> drawing(drawingRecs.begin(), drawingRecs.end());

  ASSERT_TRUE(TakeSnapshot("C1"));
  const UndoRec& slot = MainVars.UndoTab[0];
  EXPECT_EQ(RecordImages(slot.StartUndo), seed);
  for (Adr rec : DeepRecords(slot.StartUndo)) {
    EXPECT_EQ(drawing.count(rec), 0u) << "a snapshot record shared with the drawing";
  }

  // Edits of the drawing at every depth, then the whole drawing freed.
  Adr group = RecPrev(MainVars.DataEnd);
  SetRecLayer(GroupStart(group), 9);
  SetRecFlags(TextOwnedGroup(MainVars.DataEnd), FlagSelected);
  DeleteRec(MainVars.DataStart, MainVars.DataStart, MainVars.DataEnd);
  FreeList(MainVars.DataStart, MainVars.DataEnd);

  ASSERT_TRUE(RestoreSnapshot());
  EXPECT_EQ(RecordImages(MainVars.DataStart), seed);
  std::vector<Adr> top;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) top.push_back(rec);
  ExpectList(MainVars.DataStart, MainVars.DataEnd, top);
  EXPECT_EQ(MainVars.UndoTab[0].StartUndo, 0) << "the restored records left the ring";
  ExpectNothingLeaked();
}

// Undoing NEW or OPEN must give back the drawing's file and its operation links with the records:
// without them SAVE would write the old drawing over the other file, and lose the links.
TEST_F(UndoTest, SnapshotCarriesTheDrawingsFileAndOperationLinks) {
  AddSeedDrawing(MainVars.DataStart, MainVars.DataEnd);
  AddSeedOpLinks(MainVars.DataStart);
  Adr gone = AddPoint(MainVars.DataStart, MainVars.DataEnd);
  AddOpLink(gone, 99, true);
  DeleteRec(gone, MainVars.DataStart, MainVars.DataEnd);
  Glob.DrawingPath = "/drawings/seed.kdf";
  Glob.JmSouboru = "seed";
  const std::vector<std::string> links = OpLinkImages(MainVars.DataStart);
  ASSERT_EQ(links.back(), "dead");

  ASSERT_TRUE(TakeSnapshot("OPEN"));
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  MainVars.OpList = TOpList{};
  Glob.DrawingPath = "/drawings/other.kdf";
  Glob.JmSouboru = "other";

  ASSERT_TRUE(RestoreSnapshot());
  EXPECT_EQ(Glob.DrawingPath, "/drawings/seed.kdf");
  EXPECT_EQ(Glob.JmSouboru, "seed");
  EXPECT_EQ(OpLinkImages(MainVars.DataStart), std::vector<std::string>(links.begin(), links.end() - 1))
      << "every live link on the same record, the dead one dropped";
  ExpectNothingLeaked();
}

// ResizeUndo and a Glob.MaxUndo changed behind the ring's back keep the newest snapshots that fit,
// and the next snapshots go on inside the new ring.
TEST_F(UndoTest, ResizingKeepsTheNewestSnapshots) {
  struct Case {
    const char* name;
    int maxBefore, commands, maxAfter;
    bool viaSetting;  // only Glob.MaxUndo changes; the ring follows at its next use
    std::vector<int> restored;
  };
  const Case cases[] = {
      {"lower past the write index", 10, 7, 4, false, {9, 8, 7, 6}},
      {"lower a wrapped ring", 5, 8, 3, false, {10, 9, 8}},
      {"raise a full wrapped ring", 4, 6, 10, false, {8, 7, 6, 5, 4, 3}},
      {"lower through the setting", 10, 7, 4, true, {9, 8, 7, 6}},
      {"raise through the setting", 3, 5, 6, true, {7, 6, 5, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Glob.MaxUndo = c.maxBefore;
    RunCommands(1, c.commands);
    Glob.MaxUndo = c.maxAfter;
    if (!c.viaSetting) ResizeUndo(c.maxAfter);
    RunCommands(c.commands + 1, c.commands + 2);
    EXPECT_GE(MainVars.UndoIndex, 0);
    EXPECT_LT(MainVars.UndoIndex, c.maxAfter);
    EXPECT_EQ(UndoAll(), c.restored);
    ExpectNothingLeaked();
  }
}

TEST_F(UndoTest, ResizeOutOfRangeHoldsTheRingToItsSlots) {
  Glob.MaxUndo = 0;
  RunCommands(1, 3);
  EXPECT_EQ(UndoAll(), std::vector<int>{3}) << "at least one slot";
  ResizeUndo(1000);
  Glob.MaxUndo = 1000;
  RunCommands(4, 4 + UndoTabSize);
  EXPECT_EQ(MainVars.UndoCount, UndoTabSize);
  EXPECT_EQ(MainVars.UndoRingSize, UndoTabSize);
  ExpectNothingLeaked();
}

// Fills every byte of the arena the allocator can hand out.
void FillArena() {
  for (int32_t size = 1 << 30; size >= 8; size /= 2) {
    while (ArenaAlloc(size) != 0) {
    }
  }
}

// Out of memory, a snapshot first makes room by dropping the oldest ones; with none left to drop
// it fails and leaves the drawing, the ring and the arena as they were.
TEST_F(UndoTest, SnapshotThatDoesNotFitDropsTheOldestThenRefuses) {
  const int32_t bigSegs = 100000;
  Adr big = NewRecord(OffPlineFirstSeg + bigSegs * PlineSegSize, KindPline, 1);
  for (int32_t i = 0; i < bigSegs; ++i)
    PutSeg(big + OffPlineFirstSeg + i * PlineSegSize, Osy{Extended(i), 1}, 0);
  LinkRec(big, MainVars.DataStart, MainVars.DataEnd);
  const std::vector<std::string> drawing = RecordImages(MainVars.DataStart);
  ASSERT_TRUE(TakeSnapshot("C1"));
  FillArena();

  ASSERT_TRUE(TakeSnapshot("C2"));
  EXPECT_EQ(Logged,
            std::vector<std::string>{"Err:Not enough memory for undo, the oldest snapshot (C1) dropped"});
  EXPECT_EQ(MainVars.UndoCount, 1);
  EXPECT_EQ(UndoNextName(), "C2");
  EXPECT_EQ(RecordImages(MainVars.UndoTab[1].StartUndo), drawing);

  // The dropped snapshot's room taken by something else: nothing can make room now.
  ClearUndo();
  ASSERT_NE(ArenaAlloc(RecSize(big)), 0);
  const size_t inUse = ArenaBytesInUse();
  Logged.clear();
  EXPECT_FALSE(TakeSnapshot("C3"));
  EXPECT_TRUE(Logged.empty());
  EXPECT_EQ(ArenaBytesInUse(), inUse);
  EXPECT_EQ(MainVars.UndoCount, 0);
  EXPECT_EQ(RecordImages(MainVars.DataStart), drawing);
  EXPECT_FALSE(RestoreSnapshot());
}

TEST_F(UndoTest, DumpListsTheSnapshotsFromTheWriteSlotDownAndRoundTheRing) {
  const std::filesystem::path home = std::filesystem::path(testing::TempDir()) / "qm_undo_dump";
  std::filesystem::remove_all(home);
  Glob.ProgramDir = home.string();
  auto dumped = [&] {
    std::vector<std::string> lines;
    EXPECT_TRUE(UndoOpDump());
    EXPECT_TRUE(ReadTextLines(home.string() + "/Logs/UndoOpDump.txt", lines));
    EXPECT_EQ(Ui.DebugText, lines);
    return lines;
  };
  auto expected = [](std::initializer_list<int> slots) {
    std::vector<std::string> lines;
    for (int n : slots) {
      lines.push_back("OpUndoIndex=" + std::to_string(n));
      lines.push_back("UndoStart=" + std::to_string(MainVars.UndoTab[size_t(n)].StartUndo));
      lines.push_back("UndoEnd=" + std::to_string(MainVars.UndoTab[size_t(n)].EndUndo));
    }
    return lines;
  };
  RunCommands(1, 6);  // slots 0..3 hold C5, C6, C3, C4; the next snapshot goes to slot 2
  ASSERT_EQ(MainVars.UndoIndex, 2);
  EXPECT_EQ(dumped(), expected({2, 1, 0, 3}));
  ASSERT_TRUE(RestoreSnapshot());  // C6's slot is emptied and left out
  EXPECT_EQ(dumped(), expected({0, 3, 2}));
  std::filesystem::remove_all(home);
}

}  // namespace

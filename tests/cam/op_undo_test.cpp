// Undo snapshots carry the operation list with its references turned to the copies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "cam/op_regen.h"
#include "common/golden.h"
#include "model/editor/undo.h"
#include "op_list_fixture.h"

namespace {

class OpUndoTest : public OpListTest {
 protected:
  void SetUp() override {
    OpListTest::SetUp();
    MainVars.CamOps = ProgramCamOps();
    Glob.MaxUndo = 4;
  }
  bool LoggedStart(const std::string& start) const {
    for (const std::string& entry : Logged) {
      if (entry.rfind(start, 0) == 0) return true;
    }
    return false;
  }
};

// An operation whose source was deleted refers again to the restored source after UNDO, and to
// nothing of the snapshot's while the snapshot is kept.
TEST_F(OpUndoTest, UndoBringsBackTheRecordsAndTheirOperations) {
  const int op = AddOp("C0");
  const Adr src = Point(), path = Point();
  AddParent(List(), src, op);
  AddChild(List(), path, op);
  ASSERT_TRUE(TakeSnapshot("DELETE"));
  const TOpList& slot = MainVars.UndoTab[0].Ops;
  ASSERT_EQ(slot.Cam[op].Parents.size(), 1u);
  EXPECT_NE(slot.Cam[op].Parents[0].Rec, src);
  EXPECT_TRUE(slot.Roles.empty());
  EXPECT_TRUE(LoggedLine("Undo:Par Obj=" + std::to_string(src) + " in CamOp:0 -> obj:" +
                         std::to_string(slot.Cam[op].Parents[0].Rec) + " UndoId:0"));
  EXPECT_FALSE(LoggedStart("Undo:Obj="));  // per record only in a "debug" run

  // DELETE of the source: it leaves the operation, which is then gone as it has no parent.
  DeleteParent(List(), src, op);
  DeleteRec(src, MainVars.DataStart, MainVars.DataEnd);
  DeleteAllChildren(List(), op);
  DeleteOp(List(), op);
  ASSERT_EQ(List().CamCnt, 0);

  ASSERT_TRUE(RestoreSnapshot());
  ASSERT_EQ(List().CamCnt, 1);
  const Adr restoredSrc = MainVars.DataStart, restoredPath = RecNext(MainVars.DataStart);
  EXPECT_EQ(OpOfObject(List(), restoredSrc), std::vector<uint8_t>{orParent});
  EXPECT_EQ(OpOfObject(List(), restoredPath), std::vector<uint8_t>{orChild});
  EXPECT_TRUE(OpRefLive(List().Cam[op].Parents[0]));
}

TEST_F(OpUndoTest, ADebugRunLogsEveryRecordAndDeadReferencesAreDropped) {
  Glob.DebugRun = true;
  const int op = AddOp("C0");
  const Adr src = Point(), gone = Point();
  AddParent(List(), src, op);
  AddChild(List(), gone, op);
  DeleteRec(gone, MainVars.DataStart, MainVars.DataEnd);  // freed behind the list's back
  ASSERT_TRUE(TakeSnapshot("MOVE"));
  EXPECT_TRUE(LoggedStart("Undo:Obj=" + std::to_string(src) + " -> obj:"));
  EXPECT_TRUE(MainVars.UndoTab[0].Ops.Cam[op].Childs.empty());
  EXPECT_TRUE(LoggedStart("Err:Undo:Chil Obj=" + std::to_string(gone)));
}

TEST_F(OpUndoTest, TheDumpListsEachSlotsOperations) {
  const std::string home = std::filesystem::temp_directory_path() / ("qm_op_undo_" + std::to_string(getpid()));
  Glob.ProgramDir = home;
  const int op = AddOp("C0");
  List().Cam[op].Depth = -1.5L;
  AddParent(List(), Point(), op);
  ASSERT_TRUE(TakeSnapshot("MOVE"));
  ASSERT_TRUE(UndoOpDump());
  const std::string dump = ReadBytes(home + "/Logs/UndoOpDump.txt");
  const Adr copy = MainVars.UndoTab[0].Ops.Cam[op].Parents[0].Rec;
  EXPECT_NE(dump.find("OpName=C0\r\nOpStatus=0\r\nOpDepth=-1.5\r\nOpType=1\r\nOpLa1=1\r\nOpLa2=0\r\nOpPars=" +
                      std::to_string(copy) + ",\r\nOpChils=\r\n--"),
            std::string::npos)
      << dump;
  std::filesystem::remove_all(home);
}

}  // namespace

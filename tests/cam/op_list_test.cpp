// The operation list's references, its record index and deleting with renumbering.
#include "cam/op_list.h"

#include <gtest/gtest.h>

#include "op_list_fixture.h"

namespace {

using OpListRefs = OpListTest;

TEST_F(OpListRefs, ParentsAndChildrenAreAddedOnceAndAParentWins) {
  const int a = AddOp("A"), b = AddOp("B");
  const Adr src = Point(), path = Point();
  AddParent(List(), src, a);
  AddParent(List(), src, a);
  AddChild(List(), path, a);
  AddChild(List(), path, a);
  AddParent(List(), path, b);
  AddChild(List(), src, b);
  EXPECT_EQ(List().Cam[a].Parents.size(), 1u);
  EXPECT_EQ(List().Cam[a].Childs.size(), 1u);
  EXPECT_TRUE(LoggedLine("Ops:Adding parent (Adr:" + std::to_string(src) + ", OpNum:0, OpName:A)"));
  EXPECT_TRUE(LoggedLine("Ops:Parrent Adr:" + std::to_string(src) + " already exist in OpNum:0, exit"));
  EXPECT_TRUE(LoggedLine("Ops:Child:" + std::to_string(path) + " already exist in OpNum:0, exit"));
  EXPECT_EQ(OpOfObject(List(), src), (std::vector<uint8_t>{orParent, orChild}));
  EXPECT_EQ(OpOfObject(List(), path), (std::vector<uint8_t>{orChild, orParent}));
  // Parent and child of one operation at once: the parent wins.
  AddParent(List(), path, a);
  EXPECT_EQ(OpOfObject(List(), path)[a], orParent);

  DeleteParent(List(), src, a);
  DeleteChild(List(), src, b);
  EXPECT_EQ(OpOfObject(List(), src), (std::vector<uint8_t>{orNone, orNone}));
  EXPECT_TRUE(List().Cam[a].Parents.size() == 1 && List().Cam[a].Parents[0].Rec == path);
}

// A freed record whose address is handed out again must not be taken for the operation's record.
TEST_F(OpListRefs, AReusedAddressNamesNoOperationAndDeadReferencesAreDropped) {
  const int op = AddOp("A");
  const Adr src = Point(), path = Point(), keep = Point();
  AddParent(List(), src, op);
  AddParent(List(), keep, op);
  AddChild(List(), path, op);
  DeleteRec(src, MainVars.DataStart, MainVars.DataEnd);
  DeleteRec(path, MainVars.DataStart, MainVars.DataEnd);
  const Adr reused = Point();
  ASSERT_EQ(reused, path);  // the freed block is handed out again
  EXPECT_EQ(OpOfObject(List(), reused)[op], orNone);
  AddChild(List(), reused, op);  // a new record at the old address is a new child, not the old one
  EXPECT_EQ(List().Cam[op].Childs.size(), 2u);

  const TDeadRefs lost = DropDeadRefs(List(), op);
  EXPECT_TRUE(lost.Parent);
  EXPECT_TRUE(lost.Child);
  EXPECT_EQ(List().Cam[op].Status, OpStatusToolpathsEdited);
  ASSERT_EQ(List().Cam[op].Parents.size(), 1u);
  EXPECT_EQ(List().Cam[op].Parents[0].Rec, keep);
  ASSERT_EQ(List().Cam[op].Childs.size(), 1u);
  EXPECT_EQ(OpOfObject(List(), reused)[op], orChild);
  EXPECT_TRUE(LoggedLine("Err:Dead parent dropped (Adr:" + std::to_string(src) + ", OpNum:0, OpName:A)"));
}

TEST_F(OpListRefs, DeleteAllChildrenRemovesToolpathsAtAnyDepth) {
  const int op = AddOp("Pocket", 2);
  const Adr src = Point(), top = Point();
  std::vector<Adr> members;
  const Adr group = Group(3, members);
  AddParent(List(), src, op);
  AddChild(List(), top, op);
  AddChild(List(), members[0], op);
  AddChild(List(), members[2], op);
  DeleteAllChildren(List(), op);
  EXPECT_TRUE(List().Cam[op].Childs.empty());
  EXPECT_FALSE(ArenaIsLive(top));
  EXPECT_FALSE(ArenaIsLive(members[0]));
  EXPECT_FALSE(ArenaIsLive(members[2]));
  EXPECT_EQ(GroupCount(group), 1);
  EXPECT_EQ(GroupStart(group), members[1]);
  EXPECT_EQ(GroupEnd(group), members[1]);
  EXPECT_EQ(DrawingCount(), 2);  // the source and the group
  EXPECT_TRUE(LoggedLine("Ops:Deleting all childs (OpNum:0, OpName:Pocket)"));
  EXPECT_EQ(OpOfObject(List(), members[1])[op], orNone);
}

TEST_F(OpListRefs, SubOperationChainsAndEmptyChains) {
  const int sub = AddOp("Pocket rough", 3);
  Adr start = 0, end = 0;
  const Adr first = LinkRec(NewRecord(PointRecSize, KindPoint, 1), start, end);
  LinkRec(NewRecord(PointRecSize, KindPoint, 1), start, end);
  AddChildrenToSubOp(List(), sub, first);
  EXPECT_EQ(List().Cam[sub].Childs.size(), 2u);
  AddChildrenToSubOp(List(), sub, 0);
  EXPECT_TRUE(LoggedLine("Err:FAILED Add obj to SubOp (Adr:0)"));
  FreeList(start, end);
}

struct TDeleteCase {
  const char* Name;
  int Deleted;
  std::vector<std::string> Names;  // left, in order
  std::vector<int> Masters;        // MasterOp of each left
  int Index;                       // the current operation afterwards (3 before)
  std::vector<int> Regen;          // OpsToReg afterwards ({1, 3, 4} before)
};

class DeleteOpTable : public OpListTest, public ::testing::WithParamInterface<TDeleteCase> {};

// Contour C0, pocket P1 with its sub-operations R2 and F3, contour C4.
TEST_P(DeleteOpTable, LaterRecordsMoveDownAndEveryNumberFollows) {
  const TDeleteCase& c = GetParam();
  AddOp("C0");
  const int pocket = AddOp("P1", 2);
  AddOp("R2", 3, pocket);
  AddOp("F3", 4, pocket);
  const int last = AddOp("C4");
  std::vector<Adr> recs;
  for (int op = 0; op < 5; ++op) {
    recs.push_back(Point());
    AddChild(List(), recs.back(), op);
  }
  List().Index = 3;
  MainVars.OpsToReg = {1, 3, 4};
  DeleteOp(List(), c.Deleted);
  EXPECT_EQ(Names(), c.Names);
  std::vector<int> masters;
  for (int op = 0; op < List().CamCnt; ++op) masters.push_back(List().Cam[op].MasterOp);
  EXPECT_EQ(masters, c.Masters);
  EXPECT_EQ(List().Index, c.Index);
  EXPECT_EQ(MainVars.OpsToReg, c.Regen);
  // Every record still finds its own operation under its new number.
  for (int op = 0; op < List().CamCnt; ++op) {
    const Adr rec = List().Cam[op].Childs.at(0).Rec;
    EXPECT_EQ(OpOfObject(List(), rec)[op], orChild) << op;
  }
  EXPECT_EQ(OpOfObject(List(), recs[c.Deleted]), std::vector<uint8_t>(4, orNone));
  EXPECT_TRUE(List().Cam[4].Name.empty());
  (void)last;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteOpTable,
    ::testing::Values(TDeleteCase{"BeforeThePocket", 0, {"P1", "R2", "F3", "C4"}, {-1, 0, 0, -1}, 2, {0, 2, 3}},
                      TDeleteCase{"ThePocketItself", 1, {"C0", "R2", "F3", "C4"}, {-1, -1, -1, -1}, 2, {2, 3}},
                      TDeleteCase{"ASubOperation", 2, {"C0", "P1", "F3", "C4"}, {-1, -1, 1, -1}, 2, {1, 2, 3}},
                      TDeleteCase{"TheCurrentOne", 3, {"C0", "P1", "R2", "C4"}, {-1, -1, 1, -1}, -1, {1, 3}},
                      TDeleteCase{"AfterThePocket", 4, {"C0", "P1", "R2", "F3"}, {-1, -1, 1, 1}, 3, {1, 3}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(OpListTest, DeleteOpOutsideTheListChangesNothing) {
  AddOp("C0");
  DeleteOp(List(), 1);
  DeleteOp(List(), -1);
  EXPECT_EQ(Names(), std::vector<std::string>{"C0"});
  EXPECT_TRUE(LoggedLine("Err:DeleteOp FAILED, OpNum outside the list (OpNum:1, OpCount:1)"));
}

TEST_F(OpListTest, LayersDepthsAndTheLastLayer) {
  AddOp("C0", 1, -1, 3);
  AddOp("P1", 2, -1, 2, 7);
  AddOp("R2", 3, 1, 2);
  EXPECT_EQ(OpsOfLayer(List(), 2), (std::vector<int>{1, 2}));
  EXPECT_TRUE(LayerHasOps(List(), 7));
  EXPECT_FALSE(LayerHasOps(List(), 5));
  SetLayerDepth(List(), 7, -2.5L);
  EXPECT_EQ(List().Cam[1].Depth, -2.5L);
  EXPECT_EQ(List().Cam[0].Depth, 0);
  Glob.Tool[7].TID = 42;
  Glob.AutoLayNum = true;
  RecalcLastLa(List());
  EXPECT_EQ(List().LastLa, 7);
  EXPECT_EQ(List().LastTID, 42);
  DeleteOp(List(), 1);
  DeleteOp(List(), 0);
  DeleteOp(List(), 0);
  EXPECT_EQ(List().LastLa, 1);
}

}  // namespace

// Regeneration, the standard edit report over the program's list, and the panel's items.
#include "cam/op_regen.h"

#include <gtest/gtest.h>

#include "cam/op_generators.h"
#include "op_list_fixture.h"

namespace {

// The operations the stand-in generator ran for, by name.
std::vector<std::string> Runs;

// One toolpath per selected parent of the current operation.
TGenOutcome StandInRun() {
  TOpList& list = MainVars.OpList;
  Runs.push_back(list.Cam[list.Index].Name);
  for (const TOpRef& ref : std::vector<TOpRef>(list.Cam[list.Index].Parents)) {
    if (!RecSelected(ref.Rec)) continue;
    const Adr path = NewRecord(PointRecSize, KindPoint, 1);
    LinkRec(path, MainVars.DataStart, MainVars.DataEnd);
    AddChild(list, path, list.Index);
  }
  return TGenOutcome::Done;
}

class OpRegenTest : public OpListTest {
 protected:
  void SetUp() override {
    OpListTest::SetUp();
    Runs.clear();
    RegisterOpGenerator(1, TOpGenerator{"CONTOUR", nullptr, StandInRun});
    MainVars.CamOps = ProgramCamOps();
    Glob.AutoRegen = true;
  }
  // A contour with one source and one toolpath.
  int Contour(const std::string& name) {
    const int op = AddOp(name);
    AddParent(List(), Point(), op);
    AddChild(List(), Point(), op);
    return op;
  }
  Adr ParentOf(int op) const { return MainVars.OpList.Cam[op].Parents.at(0).Rec; }
  Adr ChildOf(int op) const { return MainVars.OpList.Cam[op].Childs.at(0).Rec; }
};

TEST_F(OpRegenTest, RegenerationRenewsTheToolpathsAndLeavesTheSelectionAsItWas) {
  const int op = Contour("C0");
  const TOpRef old = List().Cam[op].Childs[0];
  SolveCamOpRegen({op});
  EXPECT_EQ(Runs, std::vector<std::string>{"C0"});
  EXPECT_FALSE(OpRefLive(old));
  ASSERT_EQ(List().Cam[op].Childs.size(), 1u);
  EXPECT_NE(List().Cam[op].Childs[0], old);
  EXPECT_EQ(List().Cam[op].Status, 0);
  EXPECT_FALSE(RecSelected(ParentOf(op)));
  EXPECT_EQ(List().Index, -1);
  EXPECT_FALSE(Glob.OpRegen || Glob.OpEdit);
  EXPECT_TRUE(LoggedLine("Ops:Regenerating Op by Num (OpNum:0, OpName:C0, La1:1, La20, OpType:1)"));
  EXPECT_TRUE(LoggedLine("Ops:Regen ContourOp Start (OpNum:0)"));
  EXPECT_TRUE(LoggedLine("Ops:Regen ContourOp End"));
}

// Parentless operations go while the walk goes on: every later number must follow, and every
// operation is run at most once.
TEST_F(OpRegenTest, DeletionsWhileWalkingRepeatsAndParentlessOperations) {
  Contour("C0");
  const int gone = Contour("C1");
  Contour("C2");
  const int pocket = AddOp("P3", 2);
  AddOp("R4", 3, pocket);
  AddParent(List(), Point(), pocket);
  const int lastGone = Contour("C5");
  const Adr orphan = ChildOf(gone);
  DeleteRec(ParentOf(gone), MainVars.DataStart, MainVars.DataEnd);
  DeleteParent(List(), ParentOf(lastGone), lastGone);
  SolveCamOpRegen({2, 1, 2, 5, 4, 3, 0, 99, -1});
  EXPECT_EQ(Runs, (std::vector<std::string>{"C2", "C0"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"C0", "C2", "P3", "R4"}));
  EXPECT_FALSE(ArenaIsLive(orphan));
  EXPECT_EQ(List().Cam[3].MasterOp, 2);
  // No generator for pockets yet: marked, with a reason.
  EXPECT_EQ(List().Cam[2].Status, 1);
  EXPECT_TRUE(LoggedLine("Err:Regen FAILED, no generator for OpType:2 (OpNum:2)"));
}

TEST_F(OpRegenTest, WithoutAutoRegenOperationsAreOnlyMarked) {
  Contour("C0");
  Contour("C1");
  Glob.AutoRegen = false;
  SolveCamOpRegen({1});
  EXPECT_TRUE(Runs.empty());
  EXPECT_EQ(List().Cam[0].Status, 0);
  EXPECT_EQ(List().Cam[1].Status, 1);
  Glob.AutoRegen = true;
  Glob.OpNew = true;  // nothing while a new operation is being defined
  SolveCamOpRegen({0});
  EXPECT_TRUE(Runs.empty());
  EXPECT_EQ(List().Cam[0].Status, 0);
}

struct TReportCase {
  const char* Name;
  bool Child;      // the replaced record was the operation's toolpath, else its source
  bool AutoRegen;
  uint8_t Status;  // of the operation afterwards
  bool Regenerated;
};

class EditReportTable : public OpRegenTest, public ::testing::WithParamInterface<TReportCase> {};

TEST_P(EditReportTable, AReplacedRecordHandsItsPlaceToItsPieces) {
  const TReportCase& c = GetParam();
  Glob.AutoRegen = c.AutoRegen;
  const int op = Contour("C0");
  Contour("C1");
  const Adr orig = c.Child ? ChildOf(op) : ParentOf(op);
  const Adr a = Point(), b = Point();
  Glob.OpEditAdr = {TEditAdr{orig, 0, {a, b}, OpOfObject(List(), orig)}};
  Glob.OpEditAdrCnt = 1;
  DeleteRec(orig, MainVars.DataStart, MainVars.DataEnd);
  ApplyStandardEditReport(*MainVars.CamOps);
  EXPECT_EQ(List().Cam[op].Status, c.Status);
  EXPECT_EQ(Runs.size(), c.Regenerated ? 1u : 0u);
  EXPECT_EQ(List().Cam[1].Status, 0);
  if (!c.Child) {
    EXPECT_EQ(OpOfObject(List(), a)[op], orParent);
    EXPECT_EQ(OpOfObject(List(), b)[op], orParent);
    EXPECT_EQ(List().Cam[op].Parents.size(), 2u);
    EXPECT_EQ(List().Cam[op].Childs.size(), c.Regenerated ? 2u : 1u);
  } else {
    EXPECT_EQ(OpOfObject(List(), b)[op], orChild);
    EXPECT_EQ(List().Cam[op].Childs.size(), 2u);
  }
  EXPECT_TRUE(MainVars.OpsToReg.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EditReportTable,
                         ::testing::Values(TReportCase{"SourceReplaced", false, false, 1, false},
                                           TReportCase{"SourceReplacedAutoRegen", false, true, 0, true},
                                           TReportCase{"ToolpathReplaced", true, false, 4, false},
                                           TReportCase{"ToolpathReplacedAutoRegen", true, true, 4, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(OpRegenTest, HiddenFiltersKeepTheRecords) {
  AddOp("C0", 1);
  const int pocket = AddOp("P1", 2);
  AddOp("R2", 3, pocket);
  AddOp("S3", 5);
  const auto shown = [&] {
    std::vector<std::string> names;
    for (const TOpPanelItem& item : OpPanelItems(List())) names.push_back(item.Name + "@" + std::to_string(item.Op));
    return names;
  };
  EXPECT_EQ(shown(), (std::vector<std::string>{"C0@0", "P1@1", "S3@3"}));
  Glob.OpShowContours = false;
  EXPECT_EQ(shown(), (std::vector<std::string>{"P1@1", "S3@3"}));
  EXPECT_EQ(List().CamCnt, 4);
  EXPECT_EQ(OpStatusColour(0), 0x008000u);
  EXPECT_EQ(OpStatusColour(1), 0xFFA500u);
  EXPECT_EQ(OpStatusColour(3), 0xFF0000u);
}

}  // namespace

// The generator registry and the creating/committing protocol, with a stand-in generator.
#include "cam/op_generators.h"

#include <gtest/gtest.h>

#include "op_list_fixture.h"

namespace {

// What the stand-in generator reports and how many toolpaths it makes.
TGenOutcome StandInOutcome = TGenOutcome::Done;
int StandInPaths = 2;

TGenOutcome StandInRun() {
  for (int i = 0; i < StandInPaths; ++i) {
    const Adr path = NewRecord(PointRecSize, KindPoint, 1);
    LinkRec(path, MainVars.DataStart, MainVars.DataEnd);
    AddChild(MainVars.OpList, path, MainVars.OpList.Index);
  }
  return StandInOutcome;
}

class OpProtocolTest : public OpListTest {
 protected:
  void SetUp() override {
    OpListTest::SetUp();
    StandInOutcome = TGenOutcome::Done;
    StandInPaths = 2;
    RegisterOpGenerator(1, TOpGenerator{"CONTOUR", nullptr, StandInRun});
  }
  // A new contour over one selected source, as the generator's command makes it.
  Adr NewContour(const std::string& name) {
    const Adr src = Point();
    SetRecFlags(src, FlagSelected);
    if (!StartOp()) return 0;
    TCamOp params;
    params.Name = name;
    params.La1 = 2;
    params.Inside = true;
    RecordContourOp(params);
    TakeOpSources();
    FinishOp(OpGeneratorOf(1)->Run());
    SetRecFlags(src, 0);
    return src;
  }
};

TEST_F(OpProtocolTest, TheRegistryAnswersByType) {
  EXPECT_NE(OpGeneratorOf(1), nullptr);
  EXPECT_STREQ(OpGeneratorOf(1)->Command, "CONTOUR");
  for (int type : {0, 2, 3, 4, 5, 6}) EXPECT_EQ(OpGeneratorOf(type), nullptr) << type;
}

TEST_F(OpProtocolTest, ANewOperationIsCommittedWithItsSourcesAndToolpaths) {
  const Adr src = NewContour("Kontura");
  ASSERT_EQ(List().CamCnt, 1);
  const TCamOp& op = List().Cam[0];
  EXPECT_EQ(op.OpType, 1);
  EXPECT_EQ(op.MasterOp, -1);
  EXPECT_EQ(op.Status, 0);
  EXPECT_TRUE(op.Inside);
  EXPECT_EQ(op.TID, Glob.Tool[2].TID);
  ASSERT_EQ(op.Parents.size(), 1u);
  EXPECT_EQ(op.Parents[0].Rec, src);
  EXPECT_EQ(op.Childs.size(), 2u);
  EXPECT_EQ(List().Index, -1);
  EXPECT_FALSE(Glob.OpNew);
  EXPECT_TRUE(Glob.OpCamOp);
  EXPECT_TRUE(LoggedLine("CAM:OpContour record (OpName:Kontura, OpNum:0, La:2)"));
}

// A failed generation must not leave a half-filled record for the next operation.
TEST_F(OpProtocolTest, FailedOrAbortedGenerationIsNotCommitted) {
  for (TGenOutcome outcome : {TGenOutcome::Errors, TGenOutcome::Aborted}) {
    StandInOutcome = outcome;
    NewContour("Bad");
    EXPECT_EQ(List().CamCnt, 0);
    EXPECT_TRUE(List().Cam[0].Name.empty());
    EXPECT_TRUE(List().Cam[0].Childs.empty());
    EXPECT_EQ(DrawingCount() % 3, 0);  // the toolpaths stay as plain records
  }
  EXPECT_TRUE(List().Roles.empty());
  StandInOutcome = TGenOutcome::Done;
  NewContour("Good");
  EXPECT_EQ(List().CamCnt, 1);
  EXPECT_EQ(List().Cam[0].Parents.size(), 1u);
}

TEST_F(OpProtocolTest, APocketCommitsItsSubOperationsAndFailedRegionsGiveStatus2) {
  ASSERT_TRUE(StartOp(3));
  TCamOp params;
  params.Name = "Kapsa";
  params.La1 = 1;
  params.La2 = 3;
  RecordPocketOp(params);
  RecordSubOp(1, 3, "Pocket rough", 0, 1);
  RecordSubOp(2, 4, "Pocket fin", 0, 3);
  FinishOp(TGenOutcome::FailedRegions);
  EXPECT_EQ(List().CamCnt, 3);
  EXPECT_EQ(List().Cam[0].Status, 2);
  EXPECT_EQ(List().Cam[2].MasterOp, 0);
  EXPECT_TRUE(LoggedLine("CAM:SubOp record  (OpName:Pocket fin, OpNum:2, La:3, MopId:0)"));
  EXPECT_TRUE(LoggedLine("CAM:OpPocket record (OpName:Kapsa, OpNum:0, La1:1, La2:3)"));
}

TEST_F(OpProtocolTest, AFullListRefusesBeforeTheDialog) {
  List().CamCnt = MaxCamOps - 2;
  EXPECT_FALSE(StartOp(3));
  EXPECT_FALSE(Glob.OpNew);
  EXPECT_EQ(List().Index, -1);
  EXPECT_TRUE(LoggedLine("Err:New CamOp FAILED, the operation list is full (OpCount:98, needed:3)"));
  EXPECT_TRUE(StartOp(2));
  CancelOp();
  EXPECT_EQ(List().Index, -1);
  EXPECT_EQ(List().CamCnt, MaxCamOps - 2);
}

TEST_F(OpProtocolTest, AnEditedOperationKeepsItsParentsAndGetsNewToolpaths) {
  const Adr src = NewContour("Kontura");
  const std::vector<TOpRef> old = List().Cam[0].Childs;
  Glob.OpEdit = true;
  List().Index = 0;
  ASSERT_TRUE(StartOp());
  TCamOp params;
  params.Name = "Kontura 2";
  params.La1 = 2;
  RecordContourOp(params);
  TakeOpSources();
  StandInOutcome = TGenOutcome::Errors;
  FinishOp(OpGeneratorOf(1)->Run());
  EXPECT_EQ(List().CamCnt, 1);
  EXPECT_EQ(List().Cam[0].Status, 2);
  EXPECT_EQ(List().Cam[0].Name, "Kontura 2");
  ASSERT_EQ(List().Cam[0].Parents.size(), 1u);
  EXPECT_EQ(List().Cam[0].Parents[0].Rec, src);
  for (const TOpRef& ref : old) EXPECT_FALSE(OpRefLive(ref));
  EXPECT_EQ(List().Cam[0].Childs.size(), 2u);
  EXPECT_EQ(List().Index, 0);
}

}  // namespace

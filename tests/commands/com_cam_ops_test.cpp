// OPEDIT's choice of the operation and its refusals, OPDELETE without a current operation.
#include "commands/com_cam_ops.h"

#include <gtest/gtest.h>

#include "cam/op_list.h"
#include "cam/op_regen.h"
#include "command_fixture.h"
#include "model/records/record_lists.h"

namespace {

// Answers the operation choice with a given value; records that it came.
struct TChoiceDialogs : TRecordingDialogs {
  std::string Answer;
  std::vector<std::string> Offered;
  bool ShowForm(TDialogForm& form) override {
    Offered.push_back(form.Name + ":" + form.Fields.at(0).Value);
    if (Answer.empty()) return false;
    form.Fields[0].Value = Answer;
    return true;
  }
};

class OpCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    MainVars.Ports.Dialogs = &Choice;
    MainVars.CamOps = ProgramCamOps();
    for (const char* name : {"Kontura", "Kapsa"}) {
      TOpList& list = MainVars.OpList;
      const int op = list.CamCnt++;
      list.Cam[op].Name = name;
      list.Cam[op].OpType = op == 0 ? 1 : 2;
      list.Cam[op].La1 = 1;
      const Adr src = NewRecord(PointRecSize, KindPoint, 1);
      LinkRec(src, MainVars.DataStart, MainVars.DataEnd);
      AddParent(list, src, op);
    }
  }
  bool LoggedLine(const std::string& line) const {
    return std::find(Logged.begin(), Logged.end(), line) != Logged.end();
  }
  TChoiceDialogs Choice;
};

TEST(OpChoice, ANameOrAPositionFromOne) {
  const std::vector<std::string> names = {"Kontura", "Kapsa", "7"};
  EXPECT_EQ(ChosenOp("2", names), 1);
  EXPECT_EQ(ChosenOp("Kapsa", names), 1);
  EXPECT_EQ(ChosenOp("3", names), 2);
  EXPECT_EQ(ChosenOp("7", names), 2);  // no 7th: the name
  EXPECT_EQ(ChosenOp("0", names), -1);
  EXPECT_EQ(ChosenOp("Plocha", names), -1);
}

// Both operations' sources selected: the user chooses; an operation type without its generator is
// refused with a reason, and nothing stays in edit mode.
TEST_F(OpCommandTest, SeveralOperationsAreChosenAmongAndAMissingGeneratorIsSaid) {
  for (Adr rec : Drawing()) SetRecFlags(rec, FlagSelected);
  Choice.Answer = "2";
  TypeAll({"OPEDIT", ""});
  EXPECT_EQ(Choice.Offered, std::vector<std::string>{"OpChoiceDg:Kontura"});
  EXPECT_TRUE(LoggedLine("Sys:ComCamOpEdit Start (OpNum:1, OpName:Kapsa)"));
  EXPECT_TRUE(LoggedLine("Err:CamOpEdit FAILED, no generator for OpType:2"));
  EXPECT_EQ(Choice.Messages.size(), 1u);
  EXPECT_FALSE(Glob.OpEdit);
  EXPECT_EQ(MainVars.OpList.Index, -1);
}

TEST_F(OpCommandTest, NothingSelectedOrNoCurrentOperationIsRefused) {
  TypeAll({"OPEDIT", ""});
  EXPECT_TRUE(LoggedLine("Err:CamOpEdit FAILED, no op selected"));
  Type("OPDELETE");
  EXPECT_TRUE(LoggedLine("Err:CamOpDelete FAILED, no op selected"));
  EXPECT_EQ(Choice.Messages.size(), 2u);
  EXPECT_EQ(MainVars.OpList.CamCnt, 2);
}

}  // namespace

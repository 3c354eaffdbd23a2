// The selection edits' reports to the CAM operation list, run against a small recording list: which
// operations are regenerated, marked, given new parents and children, or deleted.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "commands/edit_steps.h"
#include "model/entities/pline.h"
#include "model/records/record_lists.h"
#include "test_op_list.h"

namespace {

// Answers every form dialog with OK and the values given (the rest keep their defaults).
struct TFormAnswers : TRecordingDialogs {
  std::vector<TFormField> Values;
  bool ShowForm(TDialogForm& form) override {
    for (const TFormField& v : Values) {
      for (TFormField& f : form.Fields) {
        if (f.Control == v.Control) f.Value = v.Value;
      }
    }
    return true;
  }
};

class EditReportTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    MainVars.CamOps = &List;
    MainVars.Ports.Dialogs = &Answers;
  }
  void TearDown() override {
    EXPECT_TRUE(List.NamesNoDeadRecord()) << "an operation names a record that is gone";
    CommandTest::TearDown();
  }

  static Adr Rect(Extended x, Extended y, Extended w, Extended h) {
    return EnPline.RectangleAdd(Osy{x, y}, Osy{x + w, y + h}, Glob.LayerDraw, MainVars.DataStart, MainVars.DataEnd);
  }
  // Types the lines; ":sel" marks the given records selected instead.
  static void Run(const std::vector<Adr>& selected, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      if (line == ":sel") {
        for (Adr rec : selected) SetRecFlags(rec, RecFlags(rec) | FlagSelected);
      } else {
        Type(line);
      }
    }
  }
  bool Logs(const std::string& line) const { return std::find(Logged.begin(), Logged.end(), line) != Logged.end(); }
  static bool InDrawing(Adr rec) {
    const std::vector<Adr> recs = Drawing();
    return std::find(recs.begin(), recs.end(), rec) != recs.end();
  }

  TTestOpList List;
  TFormAnswers Answers;
};

// A contour operation with one source and one toolpath around it.
struct TContour {
  Adr Source, Path;
};

TContour AddContour(TTestOpList& list) {
  TContour c{EnPline.RectangleAdd(Osy{0, 0}, Osy{10, 10}, Glob.LayerDraw, MainVars.DataStart, MainVars.DataEnd),
             EnPline.RectangleAdd(Osy{-1, -1}, Osy{11, 11}, 1, MainVars.DataStart, MainVars.DataEnd)};
  const int op = list.Add("Contour");
  list.AddParent(c.Source, op);
  list.AddChild(c.Path, op);
  return c;
}

TEST_F(EditReportTest, MovedSourceIsRegeneratedAndMovedToolpathKeepsItsStatus) {
  const TContour c = AddContour(List);
  Run({c.Source, c.Path}, {"MOVE", ":sel", "", "0 0", "10 5"});
  EXPECT_TRUE(Logs("Ops:Adding OpNum:0 to regen"));
  ASSERT_FALSE(List.RegenRequests.empty());
  EXPECT_EQ(List.RegenRequests.back(), std::vector<int>{0});
  EXPECT_EQ(List.Ops[0].Status, 0);
  EXPECT_EQ(List.LiveParents(0), std::vector<Adr>{c.Source});
  EXPECT_EQ(List.LiveChildren(0), std::vector<Adr>{c.Path});
}

// Toolpaths edited by hand mark their operation 4, unless AutoRegen regenerates it anyway.
struct TStatusRow {
  const char* Name;
  std::vector<std::string> Lines;  // after the command's name and the selection
  bool WithSource;                 // the source is edited too (the operation goes on the regeneration list)
  bool AutoRegen;
  uint8_t Status;
};

class ToolpathStatusTest : public EditReportTest, public ::testing::WithParamInterface<TStatusRow> {};

TEST_P(ToolpathStatusTest, StatusAfterTheEdit) {
  const TStatusRow& row = GetParam();
  Glob.AutoRegen = row.AutoRegen;
  Glob.Dialogs.MirrorLeave = false;
  const TContour c = AddContour(List);
  std::vector<std::string> lines = row.Lines;
  const std::string name = lines.front();
  lines.erase(lines.begin());
  std::vector<Adr> selected{c.Path};
  if (row.WithSource) selected.push_back(c.Source);
  std::vector<std::string> all{name};
  if (name == "MOVETOCEN") all.push_back("");  // no reference: the centre is the origin
  all.push_back(":sel");
  all.push_back("");
  all.insert(all.end(), lines.begin(), lines.end());
  Run(selected, all);
  EXPECT_EQ(List.Ops[0].Status, row.Status);
  EXPECT_EQ(List.LiveChildren(0).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ToolpathStatusTest,
    ::testing::Values(TStatusRow{"MoveLeavesIt", {"MOVE", "0 0", "5 5"}, false, false, 0},
                      TStatusRow{"MoveToCentreMarks", {"MOVETOCEN"}, false, false, 4},
                      TStatusRow{"MoveToCentreWithSourceMarks", {"MOVETOCEN"}, true, false, 4},
                      TStatusRow{"MoveToCentreRegeneratedKeeps", {"MOVETOCEN"}, true, true, 0},
                      TStatusRow{"MoveToCentreNotRegeneratedMarks", {"MOVETOCEN"}, false, true, 4},
                      TStatusRow{"RotateMarks", {"ROTATE", "0 0", "90"}, false, false, 4},
                      TStatusRow{"RotateRegeneratedKeeps", {"ROTATE", "0 0", "90"}, true, true, 0},
                      TStatusRow{"MirrorMarks", {"MIRROR", "0 0", "0 10"}, false, false, 4},
                      TStatusRow{"ScaleMarks", {"SCALE", "0 0", "2"}, false, false, 4},
                      TStatusRow{"StretchMarks", {"SCALE", "0 0", "2 1"}, false, false, 4},
                      TStatusRow{"SizeMarks", {"SIZE", "20 ?"}, false, false, 4}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditReportTest, CopiesJoinTheOperationsOnlyWithCopyCamOps) {
  for (const bool copyOps : {false, true}) {
    SCOPED_TRACE(copyOps);
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    List = TTestOpList{};
    Glob.CopyCamOps = copyOps;
    const TContour c = AddContour(List);
    Run({c.Source, c.Path}, {"COPY", ":sel", "", "0 0", "20 0", "40 0", ""});
    EXPECT_EQ(Drawing().size(), 6u);
    EXPECT_EQ(List.LiveParents(0).size(), copyOps ? 3u : 1u);
    EXPECT_EQ(List.LiveChildren(0).size(), copyOps ? 3u : 1u);
    EXPECT_EQ(List.Ops[0].Status, 0) << "COPY changes no status";
    ASSERT_FALSE(List.RegenRequests.empty());
    EXPECT_EQ(List.RegenRequests.back(), copyOps ? std::vector<int>{0} : std::vector<int>{});
  }
}

TEST_F(EditReportTest, CopyEndedByEscapeStillRegenerates) {
  Glob.CopyCamOps = true;
  const TContour c = AddContour(List);
  Run({c.Source}, {"COPY", ":sel", "", "0 0", "20 0", ":esc"});
  ASSERT_EQ(List.RegenRequests.size(), 1u);
  EXPECT_EQ(List.RegenRequests.back(), std::vector<int>{0});
  EXPECT_EQ(List.LiveParents(0).size(), 2u);
}

TEST_F(EditReportTest, ArraysMakeEveryCopyAParent) {
  Glob.CopyCamOps = true;
  const TContour c = AddContour(List);
  Answers.Values = {{"EditColCount", "3"}, {"EditRowCount", "2"}, {"EditColDist", "20"}, {"EditRowDist", "20"}};
  Run({c.Source}, {"RECTARR", ":sel", ""});
  EXPECT_EQ(List.LiveParents(0).size(), 6u);
  Answers.Values = {{"EditCount", "4"}, {"EditAngle", "90"}};
  Run({c.Source}, {"POLARARR", ":sel", "", "0 0"});
  EXPECT_EQ(List.LiveParents(0).size(), 9u);
  EXPECT_EQ(List.RegenRequests.back(), std::vector<int>{0});
}

TEST_F(EditReportTest, RotatedCopyJoinsAndTheOriginalStays) {
  Glob.CopyCamOps = true;
  Glob.Dialogs.RotateLeave = true;
  const TContour c = AddContour(List);
  Run({c.Source}, {"ROTATE", ":sel", "", "0 0", "45"});
  const std::vector<Adr> parents = List.LiveParents(0);
  ASSERT_EQ(parents.size(), 2u);
  EXPECT_EQ(parents[0], c.Source);
  EXPECT_TRUE(Logs("Ops:Adding OpNum:0 to regen"));
}

TEST_F(EditReportTest, StretchReplacesTheSourceByItsRebuiltRecord) {
  const TContour c = AddContour(List);
  Run({c.Source}, {"SCALE", ":sel", "", "0 0", "2 1"});
  const std::vector<Adr> parents = List.LiveParents(0);
  ASSERT_EQ(parents.size(), 1u);
  EXPECT_TRUE(InDrawing(parents[0]));
  EXPECT_EQ(List.RegenRequests.back(), std::vector<int>{0});
}

TEST_F(EditReportTest, DeletingAllSourcesOfAPocketDeletesItsSubOperationsAndToolpaths) {
  const Adr other = Rect(50, 50, 5, 5);
  const Adr source = Rect(0, 0, 10, 10);
  const Adr rough = Rect(1, 1, 8, 8), fin = Rect(2, 2, 6, 6);
  const int pocket = List.Add("Pocket", 2);
  List.Add("Pocket rough", 3, pocket);
  List.Add("Pocket fin", 4, pocket);
  const int contour = List.Add("Contour");
  List.AddParent(source, pocket);
  List.AddChild(rough, pocket);
  List.AddChild(fin, pocket);
  List.AddParent(other, contour);
  Run({source, fin}, {"DELETE", ":sel", ""});
  EXPECT_EQ(List.Deleted, (std::vector<std::string>{"Pocket fin", "Pocket rough", "Pocket"}));
  EXPECT_TRUE(Logs("Sys:Delete CamOp (OpNum:2, OpName:Pocket fin)"));
  EXPECT_TRUE(Logs("Sys:Delete CamOp:0"));
  EXPECT_TRUE(Logs("Sys:Deleted:2 objects"));
  EXPECT_EQ(Drawing(), std::vector<Adr>{other});
  ASSERT_EQ(List.CamCnt(), 1);
  EXPECT_EQ(List.Ops[0].Name, "Contour");
}

TEST_F(EditReportTest, GroupBecomesTheParentOfEveryOperationOfItsMembers) {
  const Adr a = Rect(0, 0, 5, 5), b = Rect(10, 0, 5, 5), c = Rect(20, 0, 5, 5);
  for (int i = 0; i < 4; ++i) List.Add("Op" + std::to_string(i));
  List.AddParent(b, 3);
  List.AddParent(a, 1);
  Run({a, b, c}, {"GROUP", ":sel", ""});
  ASSERT_EQ(Drawing().size(), 1u);
  const Adr group = Drawing().front();
  EXPECT_EQ(RecKind(group), KindGroup);
  EXPECT_EQ(RecLayer(group), Glob.LayerDraw);
  EXPECT_EQ(RecSavedFlags(group), 0);
  EXPECT_EQ(GroupCount(group), 3);
  EXPECT_EQ(List.LiveParents(3), std::vector<Adr>{group});
  EXPECT_EQ(List.LiveParents(1), std::vector<Adr>{group});
  EXPECT_EQ(List.RegenRequests.back(), (std::vector<int>{1, 3}));
  EXPECT_TRUE(Logs("Sys:ComGRoup End"));
}

TEST_F(EditReportTest, GroupOfASourceAndAToolpathIsRefused) {
  const TContour c = AddContour(List);
  Run({c.Source, c.Path}, {"GROUP", ":sel", ""});
  EXPECT_EQ(Drawing(), (std::vector<Adr>{c.Source, c.Path}));
  ASSERT_EQ(Answers.Messages.size(), 1u);
  EXPECT_EQ(Answers.Messages[0], std::string(MsgUsedByOperation));
  EXPECT_EQ(List.LiveParents(0), std::vector<Adr>{c.Source});
}

TEST_F(EditReportTest, UngroupHandsTheGroupsRelationsToItsMembers) {
  const Adr a = Rect(0, 0, 5, 5), b = Rect(10, 0, 5, 5);
  List.Add("Contour");
  Run({a, b}, {"GROUP", ":sel", ""});
  const Adr group = Drawing().front();
  List.AddParent(group, 0);
  List.RegenRequests.clear();
  Run({group}, {"UNGROUP", ":sel", ""});
  EXPECT_EQ(Drawing(), (std::vector<Adr>{a, b}));
  EXPECT_EQ(List.LiveParents(0), (std::vector<Adr>{a, b}));
  EXPECT_TRUE(List.RegenRequests.empty()) << "UNGROUP regenerates nothing";
}

}  // namespace

// The polyline editing commands' reports to the CAM operation list, against the small recording
// list: which records stand for the edited ones afterwards, and what happens to the operations.
#include <gtest/gtest.h>

#include <algorithm>

#include "command_fixture.h"
#include "model/entities/pline.h"
#include "model/records/record_lists.h"
#include "test_op_list.h"

namespace {

class PlineEditTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    MainVars.CamOps = &List;
  }
  void TearDown() override {
    EXPECT_TRUE(List.NamesNoDeadRecord()) << "an operation names a record that is gone";
    CommandTest::TearDown();
  }

  static Adr Rect(Extended x0, Extended y0, Extended x1, Extended y1) {
    return EnPline.RectangleAdd(Osy{x0, y0}, Osy{x1, y1}, Glob.LayerDraw, MainVars.DataStart, MainVars.DataEnd);
  }
  static Adr Line(Extended x0, Extended y0, Extended x1, Extended y1) {
    EnPline.LineAdd(Osy{x0, y0}, Osy{x1, y1}, Glob.LayerDraw, MainVars.DataStart, MainVars.DataEnd);
    return MainVars.DataEnd;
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
  static bool InDrawing(Adr rec) {
    const std::vector<Adr> recs = Drawing();
    return std::find(recs.begin(), recs.end(), rec) != recs.end();
  }
  bool Logs(const std::string& line) const { return std::find(Logged.begin(), Logged.end(), line) != Logged.end(); }
  // An operation with these sources and toolpaths.
  int AddOp(const std::vector<Adr>& sources, const std::vector<Adr>& paths) {
    const int op = List.Add("Op" + std::to_string(List.Ops.size()));
    for (Adr rec : sources) List.AddParent(rec, op);
    for (Adr rec : paths) List.AddChild(rec, op);
    return op;
  }

  TTestOpList List;
};

TEST_F(PlineEditTest, ExplodedSourceLeavesItsLinesAsParents) {
  const Adr source = Rect(0, 0, 10, 10);
  AddOp({source}, {});
  Run({source}, {"EXPLODE", ":sel", ""});
  EXPECT_FALSE(InDrawing(source));
  EXPECT_EQ(List.LiveParents(0), Drawing());
  EXPECT_EQ(List.LiveParents(0).size(), 4u);
  EXPECT_EQ(List.RegenRequests.back(), std::vector<int>{0});
}

TEST_F(PlineEditTest, TrimmedLineIsReplacedByTheRemainingPiece) {
  const Adr edge = Line(10, 0, 10, 20);
  const Adr line = Line(0, 10, 20, 10);
  AddOp({line}, {});
  Run({edge}, {"TRIM", ":sel", "", "5 10", ""});
  ASSERT_EQ(List.LiveParents(0).size(), 1u);
  EXPECT_NEAR(double(EnPline.StartPt(List.LiveParents(0)[0]).x), 10, 1e-12);
  EXPECT_NEAR(double(EnPline.EndPt(List.LiveParents(0)[0]).x), 20, 1e-12);
  EXPECT_TRUE(Logs("triming " + std::to_string(line)));
}

TEST_F(PlineEditTest, BrokenAndJoinedSourcesAndToolpathsAreFollowed) {
  const Adr source = Line(0, 0, 10, 0);
  const Adr path = Line(0, 5, 10, 5);
  AddOp({source}, {path});
  Run({}, {"BREAK", "5 0", "4 0", ""});
  EXPECT_EQ(List.LiveParents(0).size(), 2u);
  Run({}, {"BREAK", "5 5", "6 5", ""});
  EXPECT_EQ(List.LiveChildren(0).size(), 2u);
  EXPECT_EQ(List.Ops[0].Status, OpStatusToolpathsEdited);

  Run(Drawing(), {"JOIN", ":sel", ""});
  ASSERT_EQ(Drawing().size(), 2u);
  EXPECT_EQ(List.LiveParents(0), std::vector<Adr>{Drawing()[0]});
  EXPECT_EQ(List.LiveChildren(0), std::vector<Adr>{Drawing()[1]});
}

TEST_F(PlineEditTest, JoinKeepsAPolylineThatJoinedNothingButRegeneratesItsOperation) {
  const Adr source = Line(0, 0, 10, 0);
  const Adr path = Line(0, 5, 10, 5);
  AddOp({source}, {path});
  Run({source, path}, {"JOIN", ":sel", ""});
  EXPECT_EQ(List.LiveParents(0), std::vector<Adr>{source});
  EXPECT_EQ(List.LiveChildren(0), std::vector<Adr>{path});
  EXPECT_EQ(List.Ops[0].Status, 0);
  EXPECT_EQ(List.RegenRequests.back(), std::vector<int>{0});
}

// A reversed toolpath inverts its operation's climb sense once, however many of its toolpaths turn;
// its status becomes 4 unless the operation is regenerated anyway.
TEST_F(PlineEditTest, ReversedToolpathsInvertTheClimbSense) {
  struct TRow {
    bool WithSource, AutoRegen;
    uint8_t Status;
  };
  for (const TRow row : {TRow{false, false, 4}, TRow{false, true, 4}, TRow{true, true, 0}}) {
    SCOPED_TRACE(std::to_string(row.WithSource) + std::to_string(row.AutoRegen));
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    List = TTestOpList{};
    Glob.AutoRegen = row.AutoRegen;
    const Adr source = Rect(0, 0, 10, 10);
    const Adr path1 = Rect(-1, -1, 11, 11);
    const Adr path2 = Rect(-2, -2, 12, 12);
    AddOp({source}, {path1, path2});
    std::vector<Adr> selected{path1, path2};
    if (row.WithSource) selected.push_back(source);
    Run(selected, {"CHANGEDIR", ":sel", ""});
    EXPECT_TRUE(List.Ops[0].Sousledne);
    EXPECT_EQ(List.Ops[0].Status, row.Status);
    EXPECT_EQ(List.LiveChildren(0).size(), 2u);
  }
}

TEST_F(PlineEditTest, FilletByOffsetsReplacesSourceAndInvertsAReplacedToolpath) {
  const Adr source = Rect(0, 0, 10, 10);
  const Adr path = Rect(-1, -1, 11, 11);
  AddOp({source}, {path});
  Run({source}, {"FILLETOFFS", "1", ":sel", ""});
  ASSERT_EQ(List.LiveParents(0).size(), 1u);
  EXPECT_NE(List.LiveParents(0)[0], source);
  EXPECT_EQ(List.RegenRequests.back(), std::vector<int>{0});
  EXPECT_FALSE(List.Ops[0].Sousledne);
  Run({path}, {"FILLETOFFS", "1", ":sel", ""});
  EXPECT_TRUE(List.Ops[0].Sousledne);
  ASSERT_EQ(List.LiveChildren(0).size(), 1u);
  EXPECT_EQ(RecLayer(List.LiveChildren(0)[0]), RecLayer(path));
  EXPECT_TRUE(Logs("Sys:ComFilletOffset Start"));
}

TEST_F(PlineEditTest, WeldRefusesASourceAndMovesTheSelectionToTheEnd) {
  const Adr source = Rect(0, 0, 10, 10);
  const Adr other = Rect(5, 5, 15, 15);
  const Adr last = Line(50, 0, 60, 0);
  AddOp({source}, {});
  Run({source, other}, {"WELD", ":sel", ""});
  EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Chyba:objekt je použit v obráběcí operaci, funkci nelze použít"});
  EXPECT_EQ(Drawing(), (std::vector<Adr>{last, source, other}));
}

// OFFSET makes the offset the operation's source; the original goes unless OffsetLeave keeps it,
// and then it is no source any more. A toolpath gains its offset as another toolpath.
TEST_F(PlineEditTest, OffsetBecomesTheSource) {
  for (const bool leave : {false, true}) {
    SCOPED_TRACE(leave);
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    List = TTestOpList{};
    Glob.Dialogs.OffsetLeave = leave;
    const Adr source = Rect(0, 0, 10, 10);
    const Adr path = Rect(20, 0, 30, 10);
    AddOp({source}, {path});
    Run({source, path}, {"OFFSET", "1", ":sel", "", "5 5", ""});
    ASSERT_EQ(List.LiveParents(0).size(), 1u);
    const Adr offset = List.LiveParents(0)[0];
    EXPECT_NE(offset, source);
    Osy min, max;
    EnPline.Envelope(offset, min, max);
    EXPECT_EQ(max.x - min.x, 8);
    EXPECT_EQ(InDrawing(source), leave);
    EXPECT_EQ(List.LiveChildren(0).size(), leave ? 2u : 1u);
    EXPECT_EQ(List.RegenRequests.back(), std::vector<int>{0});
  }
}

TEST_F(PlineEditTest, DividedPolylinesLeaveTheirOperations) {
  const Adr a = Line(0, 0, 10, 10);
  const Adr b = Line(0, 10, 10, 0);
  AddOp({a}, {b});
  Run({a, b}, {"DIVIDE", ":sel", ""});
  EXPECT_EQ(Drawing().size(), 4u);
  EXPECT_TRUE(List.LiveParents(0).empty());
  EXPECT_TRUE(List.LiveChildren(0).empty());
  EXPECT_EQ(List.Ops[0].Status, OpStatusToolpathsEdited);
}

// Answers FiltrDg with OK, the duplicate filter alone.
struct TDuplicatesOnly : TRecordingDialogs {
  bool ShowForm(TDialogForm& form) override {
    for (TFormField& f : form.Fields) {
      if (f.Control == "ChBoxSmall" || f.Control == "ChBoxArc") f.Value = "FALSE";
    }
    return true;
  }
};

// The duplicate filter keeps exactly what comparing every kept polyline with every later one keeps:
// copies restarted at another vertex, reversed, nearly equal (within the tolerance of Duplicity)
// or just beyond it, in a row of outlines sharing their smallest x.
TEST_F(PlineEditTest, DuplicateFilterKeepsWhatThePairwiseComparisonKeeps) {
  TDuplicatesOnly answers;
  MainVars.Ports.Dialogs = &answers;
  for (int k = 0; k < 12; ++k) {
    const Extended y = (k % 4) * 20 + (k / 8) * 5e-7L + (k % 3 == 2 ? 1e-5L : 0);
    const Adr rec = Rect(0, y, 10, y + 10);
    if (k % 4 == 1) EnPline.ChangeDir(rec);
    if (k % 4 == 3) {
      const Adr moved = EnPline.ChangeStart(rec, Osy{10, y + 10}, Osy{9.9L, y + 9.9L}, Osy{10.1L, y + 10.1L});
      ASSERT_NE(moved, 0);
      ReplaceRec(rec, moved, MainVars.DataStart, MainVars.DataEnd);
    }
  }
  const std::vector<Adr> recs = Drawing();
  std::vector<bool> gone(recs.size(), false);
  for (size_t i = 0; i < recs.size(); ++i) {
    for (size_t j = i + 1; j < recs.size() && !gone[i]; ++j) {
      if (!gone[j] && EnPline.Duplicity(recs[i], recs[j])) gone[j] = true;
    }
  }
  std::vector<Adr> kept;
  for (size_t i = 0; i < recs.size(); ++i) {
    if (!gone[i]) kept.push_back(recs[i]);
  }
  ASSERT_LT(kept.size(), recs.size());
  Run(recs, {"FILTR", ":sel", ""});
  EXPECT_EQ(Drawing(), kept);
}

// Every command over a drawing whose every polyline belongs to an operation: afterwards no
// operation names a record that is gone (checked as each case ends).
struct TCommandRow {
  const char* Name;
  std::vector<std::string> Lines;  // ":sel" selects every polyline
};

class EveryEditTest : public PlineEditTest, public ::testing::WithParamInterface<TCommandRow> {};

TEST_P(EveryEditTest, NoOperationNamesADeadRecord) {
  const Adr square = Rect(0, 0, 10, 10);
  const Adr around = Rect(-1, -1, 11, 11);
  const Adr cross = Line(5, -5, 5, 15);
  const Adr piece1 = Line(20, 0, 30, 0);
  const Adr piece2 = Line(30, 0, 30, 10);
  AddOp({square, cross}, {around});
  AddOp({piece1}, {piece2});
  Run(Drawing(), GetParam().Lines);
  EXPECT_EQ(MainVars.ComCnt, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EveryEditTest,
    ::testing::Values(TCommandRow{"BREAK", {"BREAK", "20 0", "25 0", "0 5", "0 3", ""}},
                      TCommandRow{"TRIM", {"TRIM", "", "5 0", "0 5", "25 0", ""}},
                      TCommandRow{"EXTEND", {"EXTEND", "", "30 9", ""}},
                      TCommandRow{"FILLETONE", {"FILLETONE", "1", "10 9", "30 9", ""}},
                      TCommandRow{"CHAMFERONE", {"CHAMFERONE", "1", "10 9", "30 1", ""}},
                      TCommandRow{"FILLETALL", {"FILLETALL", "1", ":sel", ""}},
                      TCommandRow{"CHAMFERALL", {"CHAMFERALL", "1", ":sel", ""}},
                      TCommandRow{"FILLETOFFS", {"FILLETOFFS", "0.5", ":sel", ""}},
                      TCommandRow{"OFFSET", {"OFFSET", "1", ":sel", "", "5 5", ""}},
                      TCommandRow{"EXPLODE", {"EXPLODE", ":sel", ""}},
                      TCommandRow{"JOIN", {"JOIN", ":sel", ""}},
                      TCommandRow{"WELD", {"WELD", ":sel", ""}},
                      TCommandRow{"DIVIDE", {"DIVIDE", ":sel", ""}},
                      TCommandRow{"MARK", {"MARK", "3", ":sel", ""}},
                      TCommandRow{"CHANGEDIR", {"CHANGEDIR", ":sel", ""}},
                      TCommandRow{"CHANGESTART", {"CHANGESTART", "10 5", "0 5", ""}},
                      TCommandRow{"FILTR", {"FILTR", ":sel", ""}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

// The machining order as the user changes it: SORT's reports to the operations, and TOSTART, TOEND,
// ONETOSTART, ONETOEND and TOPOS on the drawing list, against the small recording operation list.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "command_fixture.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"
#include "model/records/record_lists.h"
#include "test_op_list.h"

namespace {

// Answers SortDg with its fields set and "Start" pressed once.
struct TSortAnswer : TRecordingDialogs {
  std::map<std::string, std::string> Values;
  bool ShowForm(TDialogForm& form) override {
    for (TFormField& field : form.Fields)
      if (Values.count(field.Control) != 0) field.Value = Values[field.Control];
    if (form.Name == "SortDg") form.Press("BitBtnStart", form);
    return false;
  }
};

class OrderCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    MainVars.CamOps = &List;
    MainVars.Ports.Dialogs = &Answer;
  }
  void TearDown() override {
    EXPECT_TRUE(List.NamesNoDeadRecord()) << "an operation names a record that is gone";
    CommandTest::TearDown();
  }
  static Adr Line(Extended x0, Extended y0, Extended x1, Extended y1, uint8_t layer) {
    EnPline.LineAdd(Osy{x0, y0}, Osy{x1, y1}, layer, MainVars.DataStart, MainVars.DataEnd);
    return MainVars.DataEnd;
  }
  static Adr Point(Extended x, Extended y, uint8_t layer) {
    return EnPoint.Add(Osy{x, y}, layer, MainVars.DataStart, MainVars.DataEnd);
  }
  static void Select(const std::vector<Adr>& recs) {
    for (Adr rec : recs) SetRecFlags(rec, RecFlags(rec) | FlagSelected);
  }
  // Types the command, then marks the records and ends the selection; then the further lines.
  static void RunOn(const std::string& command, const std::vector<Adr>& selected, const std::vector<std::string>& more = {}) {
    Type(command);
    Select(selected);
    Type("");
    TypeAll(more);
  }
  void Sort(const std::string& layers, bool join, bool chDir) {
    Answer.Values = {{"EditLayer", layers}, {"ChBoxJoin", join ? "TRUE" : "FALSE"},
                     {"ChBoxPlineSwap1", chDir ? "TRUE" : "FALSE"}};
    Type("SORT");
  }
  bool Logs(const std::string& line) const { return std::find(Logged.begin(), Logged.end(), line) != Logged.end(); }

  TTestOpList List;
  TSortAnswer Answer;
};

TEST_F(OrderCommandTest, SortJoinsOnlyToolpathsOfTheSameOperationsAndReportsReversals) {
  const Adr source = Line(0, 20, 10, 20, LayerOrig);
  const Adr a = Line(5, 0, 10, 0, 1);   // toolpath of op 0
  const Adr b = Line(10, 0, 20, 0, 1);  // toolpath of op 0, touching a
  const Adr c = Line(20, 0, 30, 0, 1);  // no operation, touching b
  const int op = List.Add("Kontura");
  List.AddParent(source, op);
  List.AddChild(a, op);
  List.AddChild(b, op);
  Sort("T1", true, false);
  ASSERT_EQ(List.LiveChildren(op).size(), 1u);
  const Adr joined = List.LiveChildren(op)[0];
  EXPECT_NEAR(double(EnPline.StartPt(joined).x), 5, 1e-12);
  EXPECT_NEAR(double(EnPline.EndPt(joined).x), 20, 1e-12);
  EXPECT_EQ(Drawing(), (std::vector<Adr>{source, joined, c}));
  EXPECT_EQ(List.Ops[op].Status, OpStatusToolpathsEdited);
  EXPECT_FALSE(List.Ops[op].Sousledne);
  EXPECT_TRUE(Logs("Usr:Start sort (params:SortGroups:false DivGroups:false JoinPlines:true ChDirPlines:false"));

  // Running towards the origin: reversed, the operation's climb sense inverted once.
  List.Ops[op].Status = 0;
  EnPline.ChangeDir(joined);
  EnPline.ChangeDir(c);
  Sort("T1", false, true);
  EXPECT_NEAR(double(EnPline.StartPt(joined).x), 5, 1e-12);
  EXPECT_TRUE(List.Ops[op].Sousledne);
  EXPECT_EQ(List.Ops[op].Status, OpStatusToolpathsEdited);
  EXPECT_EQ(List.LiveChildren(op), std::vector<Adr>{joined});
}

// Fixed seeds: after SORT with every option every object of the unsorted layers is there once, in
// its order and in front of the sorted ones, and every operation still names live records only.
TEST_F(OrderCommandTest, SortKeepsEveryObjectAndEveryOperation) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    List = TTestOpList{};
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coord(0, 20), layer(1, 4);
    for (int op = 0; op < 3; ++op) List.Add("Op" + std::to_string(op));
    for (int i = 0; i < 60; ++i) {
      const uint8_t la = uint8_t(layer(rng));
      const Adr rec = i % 3 == 0 ? Point(coord(rng), coord(rng), la)
                                 : Line(coord(rng), coord(rng), coord(rng), coord(rng) + 21, la);
      if (i % 4 == 0) List.AddChild(rec, i % 3);
      if (i % 7 == 0) List.AddParent(rec, (i + 1) % 3);
    }
    std::vector<Adr> unsorted;
    for (Adr rec : Drawing())
      if (RecLayer(rec) == 2 || RecLayer(rec) == 4) unsorted.push_back(rec);
    const size_t before = Drawing().size();
    Answer.Values = {{"EditLayer", "T3 T1"}, {"ChBoxSortGroup", "TRUE"}, {"ChBoxDivGroup", "TRUE"},
                     {"ChBoxPlineSwap1", "TRUE"}};
    Type("SORT");
    const std::vector<Adr> after = Drawing();
    EXPECT_EQ(after.size(), before);
    EXPECT_EQ(std::vector<Adr>(after.begin(), after.begin() + long(unsorted.size())), unsorted);
    // The sorted layers follow in ascending order.
    std::vector<uint8_t> layers;
    for (size_t k = unsorted.size(); k < after.size(); ++k) layers.push_back(RecLayer(after[k]));
    EXPECT_TRUE(std::is_sorted(layers.begin(), layers.end()));
    for (const TTestOp& op : List.Ops) EXPECT_FALSE(op.Children.empty() && op.Parents.empty());
  }
}

TEST_F(OrderCommandTest, ToStartAndToEnd) {
  const Adr a = Point(1, 0, LayerOrig), b = Point(2, 0, LayerOrig), c = Point(3, 0, LayerOrig), d = Point(4, 0, LayerOrig);
  RunOn("TOSTART", {b, d});
  EXPECT_EQ(Drawing(), (std::vector<Adr>{d, b, a, c}));  // in reverse order, as each becomes the first
  EXPECT_TRUE(Logs("Sys:ComToStart Start"));
  RunOn("TOEND", {d, a});
  EXPECT_EQ(Drawing(), (std::vector<Adr>{b, c, d, a}));
  for (Adr rec : Drawing()) EXPECT_FALSE(RecSelected(rec));
}

TEST_F(OrderCommandTest, OneStepMovesAdjacentSelectedObjectsTogetherPastOtherLayers) {
  const Adr a = Point(1, 0, LayerOrig), other = Point(9, 9, 1), b = Point(2, 0, LayerOrig),
            c = Point(3, 0, LayerOrig), d = Point(4, 0, LayerOrig);
  RunOn("ONETOEND", {b, c});
  EXPECT_EQ(Drawing(), (std::vector<Adr>{a, other, d, b, c}));
  RunOn("ONETOSTART", {b, c});
  EXPECT_EQ(Drawing(), (std::vector<Adr>{a, other, b, c, d}));
  // The first object of the layer has no neighbour before it and stays.
  RunOn("ONETOSTART", {a});
  EXPECT_EQ(Drawing(), (std::vector<Adr>{a, other, b, c, d}));
  EXPECT_TRUE(Logs("Sys:ComOneToEnd Start"));
}

TEST_F(OrderCommandTest, ToPosition) {
  const Adr a = Point(1, 0, LayerOrig), b = Point(2, 0, LayerOrig), other = Point(9, 9, 1), c = Point(3, 0, LayerOrig);
  struct TRow {
    std::string P;
    std::vector<Adr> Expected;
  };
  for (const TRow& row : {TRow{"2", {b, a, other, c}}, TRow{"99", {b, other, c, a}}, TRow{"1", {a, b, other, c}},
                          TRow{"-3", {a, b, other, c}}}) {
    SCOPED_TRACE(row.P);
    RunOn("TOPOS", {a}, {row.P});
    EXPECT_EQ(Drawing(), row.Expected);
  }
  RunOn("TOPOS", {a}, {"x"});
  EXPECT_TRUE(Logs("Err:Wrong position (X)"));
  EXPECT_TRUE(Logs("Sys:ComToPos End"));
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  const Adr only = Point(1, 1, LayerOrig);
  RunOn("TOPOS", {only}, {"1"});
  EXPECT_TRUE(Logs("Sys:Low objects count, nothing to change"));
}

// The operation's toolpaths follow the new order of the drawing list.
TEST_F(OrderCommandTest, MovedToolpathsAreAttachedAgainInTheNewOrder) {
  const Adr a = Line(0, 0, 1, 0, LayerOrig), b = Line(0, 1, 1, 1, LayerOrig), c = Line(0, 2, 1, 2, LayerOrig);
  const int op = List.Add("Kontura");
  for (Adr rec : {a, b, c}) List.AddChild(rec, op);
  RunOn("TOEND", {a});
  EXPECT_EQ(List.LiveChildren(op), (std::vector<Adr>{b, c, a}));
  RunOn("ONETOSTART", {c});
  EXPECT_EQ(List.LiveChildren(op), (std::vector<Adr>{c, b, a}));
}

}  // namespace

namespace {

// Answers the questions in turn, recording them.
struct TQuestions : TRecordingDialogs {
  std::vector<bool> Answers;
  std::vector<std::string> Asked;
  bool Question(const std::string& text) override {
    Asked.push_back(text);
    const bool yes = !Answers.empty() && Answers.front();
    if (!Answers.empty()) Answers.erase(Answers.begin());
    return yes;
  }
};

class BridgeCommandTest : public OrderCommandTest {
 protected:
  void SetUp() override {
    OrderCommandTest::SetUp();
    MainVars.Ports.Dialogs = &Questions;
  }
  TQuestions Questions;
};

// The pocket's toolpath belongs to a sub-operation: the question names the pocket; No changes
// nothing, Yes removes the sub-operation and the pocket and leaves their objects in the drawing.
TEST_F(BridgeCommandTest, AToolpathOfAnOperationIsCutOnlyWhenTheOperationGoes) {
  const Adr source = Line(0, 10, 10, 10, LayerOrig);
  const Adr path = Line(0, 0, 10, 0, 2);
  const int pocket = List.Add("Kapsa", 2);
  const int sub = List.Add("Kapsa dokončení", OpTypeFinishSubOp, pocket);
  List.AddParent(source, pocket);
  List.AddChild(path, sub);
  Questions.Answers = {false};
  TypeAll({"BRIDGE", "2", "5 0"});
  EXPECT_EQ(Questions.Asked, std::vector<std::string>{"Operaci:Kapsa\nnebude možné editovat ani regenerovat."});
  EXPECT_EQ(Drawing(), (std::vector<Adr>{source, path}));
  EXPECT_EQ(List.Ops.size(), 2u);
  EXPECT_TRUE(Logs("Sys:Obj in op, Contnue?"));

  Questions.Answers = {true};
  TypeAll({"BRIDGE", "2", "5 0", ":esc"});
  EXPECT_EQ(List.Deleted, (std::vector<std::string>{"Kapsa dokončení", "Kapsa"}));
  const std::vector<Adr> recs = Drawing();
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0], source);
  EXPECT_NEAR(double(EnPline.EndPt(recs[1]).x), 4, 1e-9);  // no tool on T2: the half gap is 1
  EXPECT_NEAR(double(EnPline.StartPt(recs[2]).x), 6, 1e-9);
  EXPECT_TRUE(Logs("Sys:Bridge pos X:5 Y:0)"));
}

// Inside a group the pieces stay in the group at the path's place.
TEST_F(BridgeCommandTest, APathInAGroupIsCutInItsPlace) {
  Adr gs = 0, ge = 0;
  EnPline.LineAdd(Osy{0, 0}, Osy{10, 0}, 3, gs, ge);
  const Adr last = EnPoint.Add(Osy{20, 0}, 3, gs, ge);
  const Adr group = GroupList(false, gs, ge);
  LinkRec(group, MainVars.DataStart, MainVars.DataEnd);
  TypeAll({"BRIDGE", "1", "5 0", ":esc"});
  EXPECT_EQ(Drawing(), std::vector<Adr>{group});
  EXPECT_EQ(GroupCount(group), 3);
  const Adr first = GroupStart(group);
  EXPECT_NEAR(double(EnPline.EndPt(first).x), 4.5, 1e-9);
  EXPECT_NEAR(double(EnPline.StartPt(RecNext(first)).x), 5.5, 1e-9);
  EXPECT_EQ(GroupEnd(group), last);
}

TEST_F(BridgeCommandTest, WrongWidthsEndTheCommand) {
  Line(0, 0, 10, 0, 1);
  TypeAll({"BRIDGE", "-1"});
  EXPECT_TRUE(Logs("Err:Wrong bridge with (-1)"));
  TypeAll({"BRIDGE", "x"});
  EXPECT_TRUE(Logs("Err:Wrong pickpoint (X)"));
  EXPECT_EQ(Drawing().size(), 1u);
  EXPECT_EQ(MainVars.ComCnt, -1);
}

}  // namespace

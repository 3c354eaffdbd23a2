// The surface dialog: its validation table, "Od hrany" kept while disabled, and the choices that
// carry over from run to run.
#include <deque>

#include "cam/tool_defaults.h"
#include "command_fixture.h"
#include "commands/surface_dialog.h"

namespace {

// Answers forms from a queue (OK with the given fields set), then Cancel.
struct TQueuedDialogs : TRecordingDialogs {
  std::deque<std::vector<TFormField>> Answers;
  std::vector<TDialogForm> Forms;  // as each was shown
  bool ShowForm(TDialogForm& form) override {
    Forms.push_back(form);
    if (Answers.empty()) return false;
    for (const TFormField& v : Answers.front())
      for (TFormField& f : form.Fields)
        if (f.Control == v.Control) f.Value = v.Value;
    Answers.pop_front();
    return true;
  }
  bool FormUnanswered() const override { return Answers.empty(); }
};

class SurfaceDialogTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    MainVars.Ports.Dialogs = &Queued;
    InitMaterial();
    InitToolType();
    InitTool();
  }
  bool LoggedLine(const std::string& line) const {
    for (const std::string& entry : Logged)
      if (entry == line) return true;
    return false;
  }
  static std::string Field(const TDialogForm& form, const std::string& control) {
    for (const TFormField& f : form.Fields)
      if (f.Control == control) return f.Value;
    return "<none>";
  }
  TQueuedDialogs Queued;
};

struct TCheckRow {
  const char* Name;
  std::vector<TFormField> Fields;
  const char* Log;
  const char* Message;
};

class SurfaceCheckRows : public SurfaceDialogTest, public ::testing::WithParamInterface<TCheckRow> {};

// Each failing field logs and shows its message; with nothing more answered the dialog ends as
// Cancel without touching the tool's plunge set.
TEST_P(SurfaceCheckRows, FailsLogsShowsAndAsksAgain) {
  const TCheckRow& row = GetParam();
  Queued.Answers = {row.Fields};
  TSurfaceDgValues v = NewSurfaceDgValues(0);
  const TToolPlunge before = Glob.Tool[1].Material.Zapich[5];
  EXPECT_FALSE(RunSurfaceDialog(v, 0));
  EXPECT_EQ(Queued.Forms.size(), 1u);
  EXPECT_TRUE(LoggedLine(row.Log)) << row.Log;
  ASSERT_EQ(Queued.Messages.size(), 1u);
  EXPECT_EQ(Queued.Messages[0], row.Message);
  EXPECT_EQ(Glob.Tool[1].Material.Zapich[5].Method, before.Method);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SurfaceCheckRows,
    ::testing::Values(
        TCheckRow{"PlungeWrong", {{"EditPlungeSpeed", "x"}}, "Err:Plunge feed value wrong (x)",
                  "Chyba:Špatně definovaná rychlost zápichu"},
        TCheckRow{"PlungeZero", {{"EditPlungeSpeed", "0.01"}}, "Err:Plunge feed value zero (0.01)",
                  "Chyba:Rychlost zápichu je příliš malá"},
        TCheckRow{"SpiralWrong", {{"RBtnPlungeHelix", "TRUE"}, {"EditSpiralAngle", "?"}},
                  "Err:Spiral angle value wrong (?)", "Chyba:Špatně definovaný úhel šroubovice zápichu"},
        TCheckRow{"SpiralZero", {{"RBtnPlungeHelix", "TRUE"}, {"EditSpiralAngle", "0"}},
                  "Err:Spiral angle value zero (0)", "Chyba:Úhel zápichu je příliš malý"},
        TCheckRow{"RampAngleWrong", {{"RBtnPlungeRamp", "TRUE"}, {"EditRampAngle", "a"}},
                  "Err:Ramp angle value wrong (a)", "Chyba:Špatně definovaný úhel rampy zápichu"},
        TCheckRow{"RampAngleZero", {{"RBtnPlungeRamp", "TRUE"}, {"EditRampAngle", "-1"}},
                  "Err:Ramp angle value zero (-1)", "Chyba:Úhel rampy je příliš malý"},
        TCheckRow{"RampLengthWrong", {{"RBtnPlungeRamp", "TRUE"}, {"EditRampLength", "l"}},
                  "Err:Ramp length value wrong (l)", "Chyba:Špatně definovaná délka rampy"},
        TCheckRow{"RampLengthZero", {{"RBtnPlungeRamp", "TRUE"}, {"EditRampLength", "0"}},
                  "Err:Ramp length value zero (0)", "Chyba:Délka rampy je příliš malá"},
        TCheckRow{"TangentRadiusWrong", {{"RBtnPlungeTang", "TRUE"}, {"EditTgPolomer", "r"}},
                  "Err:Tangent radius value wrong (r)", "Chyba:Špatně definovaný rádius tangenty"},
        TCheckRow{"TangentRadiusZero", {{"RBtnPlungeTang", "TRUE"}, {"EditTgPolomer", "0"}},
                  "Err:Tangent radius value zero (0)", "Chyba:Špatne definovaný poloměr tangenty"},
        TCheckRow{"TangentAngleWrong", {{"RBtnPlungeTang", "TRUE"}, {"EditTgUhel", "u"}},
                  "Err:Tangent angle value wrong (u)", "Chyba:Špatne definovaný úhel tangenty"},
        TCheckRow{"OverlapWrong", {{"EditOverlap", "1mm"}}, "Err:Fill overhang value wrong (1mm)",
                  "Chyba:Špatně definovaný přesah"},
        TCheckRow{"OverlapNegative", {{"EditOverlap", "-0.5"}}, "Err:Fill overhang value zero (-0.5)",
                  "Chyba:Přesah je příliš malý"},
        TCheckRow{"EdgeDistWrong", {{"RBtnInside", "TRUE"}, {"EditEdgeDist", "e"}}, "Err:Edge dist value wrong (e)",
                  "Chyba:Špatne definovaný přídavek"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Disabled on the edge, "Od hrany" keeps its text: a text typed there is not taken, the kept one is
// still checked, and it is back when another way of working enables the field.
TEST_F(SurfaceDialogTest, EdgeDistanceKeptWhileDisabledAndCheckedAnyway) {
  TSurfaceDgValues v = NewSurfaceDgValues(0);
  TDialogForm form = SurfaceDgForm(v);
  auto answer = [&](std::vector<TFormField> fields) {
    form = SurfaceDgForm(v);
    for (const TFormField& a : fields)
      for (TFormField& f : form.Fields)
        if (f.Control == a.Control) f.Value = a.Value;
    ApplySurfaceDg(form, v);
  };
  answer({{"RBtnInside", "TRUE"}, {"RBtnOnEdge", "FALSE"}, {"EditEdgeDist", "2,5"}});
  EXPECT_EQ(v.EdgeMode, 0);
  answer({{"RBtnOnEdge", "TRUE"}, {"RBtnInside", "FALSE"}, {"EditEdgeDist", "9"}});
  EXPECT_EQ(v.EdgeMode, 1);
  EXPECT_EQ(v.EdgeDist, "2,5");
  answer({{"RBtnOutside", "TRUE"}, {"RBtnOnEdge", "FALSE"}});
  EXPECT_EQ(Field(SurfaceDgForm(v), "EditEdgeDist"), "2,5");

  v.EdgeMode = 1;
  v.EdgeDist = "bad";
  EXPECT_FALSE(CheckDgParam(v));
  EXPECT_TRUE(LoggedLine("Err:Edge dist value wrong (bad)"));
}

// A new operation starts from the last run's choices; an edited one from its record.
TEST_F(SurfaceDialogTest, ChoicesCarryOverToTheNextRun) {
  TSurfaceDgValues first = NewSurfaceDgValues(0);
  EXPECT_EQ(first.Name, "Povrch1");
  EXPECT_EQ(first.EdgeMode, 1);
  EXPECT_TRUE(first.Sousledne);
  EXPECT_FALSE(first.AlongY);
  Queued.Answers = {{{"RBtnOutside", "TRUE"}, {"RBtnNesousledne", "TRUE"}, {"RBtnAlongY", "TRUE"},
                     {"RBtnPlungeRamp", "TRUE"}}};
  ASSERT_TRUE(RunSurfaceDialog(first, 0));
  EXPECT_EQ(Glob.Tool[1].Material.Zapich[5].Method, 2);
  EXPECT_TRUE(LoggedLine("Sys:SurfaceDg Close (OpJm:Povrch1, OpNum:0, SurfaceLa:1, TID:" +
                         std::to_string(Glob.Tool[1].TID) + ")"));

  const TSurfaceDgValues next = NewSurfaceDgValues(3);
  EXPECT_EQ(next.Name, "Povrch4");
  EXPECT_EQ(next.EdgeMode, 2);
  EXPECT_FALSE(next.Sousledne);
  EXPECT_TRUE(next.AlongY);
  EXPECT_EQ(next.Plunge.Method, 2);

  TCamOp op;
  op.Name = "Povrch2";
  op.La1 = 1;
  op.EdgeMode = 0;
  op.Sousledne = true;
  op.MfillPridavek = 1.5L;
  op.MFillPresah = 0.25L;
  const TSurfaceDgValues edited = SurfaceDgValuesOf(op);
  EXPECT_EQ(edited.EdgeMode, 0);
  EXPECT_TRUE(edited.Sousledne);
  EXPECT_FALSE(edited.AlongY);
  EXPECT_EQ(edited.EdgeDist, "1.5");
  EXPECT_EQ(edited.Overlap, "0.25");
}

}  // namespace

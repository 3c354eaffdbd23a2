// The contour dialog's validation, the depth and distance the generator takes from the tool, and
// its refusals.
#include <deque>

#include "cam/tool_defaults.h"
#include "cam/tool_geometry.h"
#include "command_fixture.h"
#include "commands/com_contour.h"
#include "commands/contour_dialog.h"
#include "model/entities/pline.h"
#include "model/records/record_lists.h"

namespace {

// Answers forms from a queue (OK with the given fields set), then Cancel; questions from a flag.
struct TQueuedDialogs : TRecordingDialogs {
  std::deque<std::vector<TFormField>> Answers;
  int Shown = 0;
  bool Yes = false;
  int Questions = 0;
  bool ShowForm(TDialogForm& form) override {
    ++Shown;
    if (Answers.empty()) return false;
    for (const TFormField& v : Answers.front())
      for (TFormField& f : form.Fields)
        if (f.Control == v.Control) f.Value = v.Value;
    Answers.pop_front();
    return true;
  }
  bool FormUnanswered() const override { return Answers.empty(); }
  bool Question(const std::string&) override {
    ++Questions;
    return Yes;
  }
};

class ContourCommandTest : public CommandTest {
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
  // A run of the generator on a copy of a 10 x 10 square, paths into the drawing.
  bool RunOnSquare(TContourRun& run) {
    Adr ws = 0, we = 0;
    EnPline.RectangleAdd({0, 0}, {10, 10}, LayerOrig, ws, we);
    return GenContourPaths(run, ws, we, MainVars.DataStart, MainVars.DataEnd);
  }
  TQueuedDialogs Queued;
};

struct TCheckRow {
  const char* Name;
  std::vector<TFormField> Fields;
  const char* Log;
  const char* Message;
};

class CheckDgParamRows : public ContourCommandTest, public ::testing::WithParamInterface<TCheckRow> {};

// Each failing field logs and shows its message, the form comes again, and the next answer passes.
TEST_P(CheckDgParamRows, FailsLogsShowsAndAsksAgain) {
  const TCheckRow& row = GetParam();
  Queued.Answers = {row.Fields, {}};
  TContourDgValues v = NewContourDgValues(0);
  // The second answer keeps the failing text unless it is corrected: give it the defaults again.
  const TContourDgValues defaults = v;
  Queued.Answers.back() = {{"EditPlungeSpeed", defaults.Plunge.Speed}, {"EditRampAngle", "5"},
                           {"EditSpiralAngle", "5"},     {"EditTgPolomer", "1"},
                           {"EditTgUhel", "45"},         {"EditAddition", "0"},
                           {"EditCorner3DUhel", "170"}};
  EXPECT_TRUE(RunContourDialog(v));
  EXPECT_EQ(Queued.Shown, 2);
  EXPECT_TRUE(LoggedLine(row.Log)) << row.Log;
  ASSERT_EQ(Queued.Messages.size(), 1u);
  EXPECT_EQ(Queued.Messages[0], row.Message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckDgParamRows,
    ::testing::Values(
        TCheckRow{"PlungeWrong", {{"EditPlungeSpeed", "x"}}, "Err:Plunge feed value wrong (x)",
                  "Chyba:Špatně definovaná rychlost zápichu"},
        TCheckRow{"PlungeZero", {{"EditPlungeSpeed", "0.01"}}, "Err:Plunge feed value zero (0.01)",
                  "Chyba:Rychlost zápichu je příliš malá"},
        TCheckRow{"SpiralWrong", {{"RBtnPlungeHelix", "TRUE"}, {"EditSpiralAngle", "?"}},
                  "Err:Spiral angle value wrong (?)", "Chyba:Špatně definovaný úhel šroubovice zápichu"},
        TCheckRow{"SpiralZero", {{"RBtnPlungeHelix", "TRUE"}, {"EditSpiralAngle", "0"}},
                  "Err:Spiral angle value zero (0)", "Chyba:Úhel zápichu je příliš malý"},
        TCheckRow{"RampWrong", {{"RBtnPlungeRamp", "TRUE"}, {"EditRampAngle", "a"}}, "Err:Ramp angle value wrong (a)",
                  "Chyba:Špatně definovaný úhel rampy zápichu"},
        TCheckRow{"RampZero", {{"RBtnPlungeRamp", "TRUE"}, {"EditRampAngle", "-1"}}, "Err:Ramp angle value zero (-1)",
                  "Chyba:Úhel rampy je příliš malý"},
        TCheckRow{"TangentRadiusWrong", {{"RBtnPlungeTang", "TRUE"}, {"EditTgPolomer", "r"}},
                  "Err:Tangent radius value wrong (r)", "Chyba:Špatne definovaný poloměr tangenty"},
        TCheckRow{"TangentRadiusZero", {{"RBtnPlungeTang", "TRUE"}, {"EditTgPolomer", "0"}},
                  "Err:Tangent radius value zero (0)", "Chyba:Špatně definovaný rádius tangenty"},
        TCheckRow{"TangentAngleWrong", {{"RBtnPlungeTang", "TRUE"}, {"EditTgUhel", "u"}},
                  "Err:Tangent angle value wrong (u)", "Chyba:Špatne definovaný úhel tangenty"},
        TCheckRow{"TangentAngleWholeTurn", {{"RBtnPlungeTang", "TRUE"}, {"EditTgUhel", "360"}},
                  "Err:Tangent angle value wrong (360)", "Chyba:Špatne definovaný úhel tangenty"},
        TCheckRow{"AdditionWrong", {{"EditAddition", "1mm"}}, "Err:Addition value wrong (1mm)",
                  "Chyba:Špatne definovaný přídavek"},
        TCheckRow{"Corner3DWrong", {{"ChBox3DCorner", "TRUE"}, {"EditCorner3DUhel", "x"}},
                  "Err:3d angle value wrong (x)", "Chyba:Špatne definovaný limit úhel vytažení rohu"},
        TCheckRow{"Corner3DZero", {{"ChBox3DCorner", "TRUE"}, {"EditCorner3DUhel", "0"}},
                  "Err:3d angle value zero (0)", "Chyba:Úhel vytažení rohu je příliě malý"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Every failing field is reported, not just the first; Cancel after a failure ends the dialog.
TEST_F(ContourCommandTest, AllFailingFieldsAreReportedAndCancelEnds) {
  Queued.Answers = {{{"EditPlungeSpeed", "x"}, {"EditAddition", "y"}}};
  TContourDgValues v = NewContourDgValues(2);
  EXPECT_EQ(v.Name, "Kontura3");
  EXPECT_FALSE(RunContourDialog(v));
  EXPECT_EQ(Queued.Messages.size(), 2u);
  EXPECT_TRUE(LoggedLine("Usr:cancel"));
}

// Side, direction and allowance come from the settings and go back to them after OK.
TEST_F(ContourCommandTest, SettingsSeedTheDialogAndKeepItsChoice) {
  Glob.Dialogs.ContSide = TContSide::Both;
  Glob.Dialogs.ContSousl = false;
  Glob.Dialogs.ContAdd = "0.1";
  TContourDgValues v = NewContourDgValues(0);
  EXPECT_TRUE(v.Inside && v.Outside);
  EXPECT_FALSE(v.Sousledne);
  EXPECT_EQ(v.Addition, "0.1");
  const TDialogForm form = ContourDgForm(v);
  EXPECT_EQ(form.Fields[2].Value, "Odstup: 0.183mm");  // T1: 0.2 mm tip, 45 degrees, the 0.2 mm pass
  TContourRun run;
  run.Values = v;
  Queued.Answers = {{{"RBtnInside", "TRUE"}, {"RBtnSousledne", "TRUE"}, {"EditAddition", "0.2"}}};
  EXPECT_TRUE(RunOnSquare(run));
  EXPECT_EQ(Glob.Dialogs.ContSide, TContSide::Inside);
  EXPECT_TRUE(Glob.Dialogs.ContSousl);
  EXPECT_EQ(Glob.Dialogs.ContAdd, "0.2");
  EXPECT_NEAR(double(run.D), double(0.1L + 0.2L * tanl(Pi / 8) + 0.2L), 1e-12);
}

// A V tool (Ds 0.2, U 45, Dh 3) at depth 1 offsets by 0.1 + tan 22.5; with AutoApplyToolOpen and an
// Ap of 1 mm, depth 2.5 rebuilds the passes 1, 2, 2.5 and depth 300 leaves them as they were.
TEST_F(ContourCommandTest, DepthGivesTheDistanceAndRebuildsThePasses) {
  Glob.AutoApplyToolOpen = true;
  TTool& t = Glob.Tool[1];
  t.SpodniPrumer = 0.2L;
  t.UhelSpicky = 45;
  t.HorniPrumer = 3;
  t.Material.Tech.Ap = 1;
  t.Material.Tech.ApPercent = false;
  TContourRun run;
  run.Values = NewContourDgValues(0);
  Queued.Answers = {{{"EditDepth", "1"}}};
  EXPECT_TRUE(RunOnSquare(run));
  EXPECT_NEAR(double(run.D), double(0.1L + tanl(Pi / 8)), 1e-12);

  run = TContourRun{};
  run.Values = NewContourDgValues(0);
  Queued.Answers = {{{"EditDepth", "2.5"}}};
  EXPECT_TRUE(RunOnSquare(run));
  EXPECT_NEAR(double(t.Pruchod[1].Hloubka), 1, 1e-12);
  EXPECT_NEAR(double(t.Pruchod[2].Hloubka), 2, 1e-12);
  EXPECT_NEAR(double(t.Pruchod[3].Hloubka), 2.5, 1e-12);
  EXPECT_LT(double(t.Pruchod[4].Hloubka), 0);
  EXPECT_TRUE(run.DepthChanged);

  run = TContourRun{};
  run.Values = NewContourDgValues(0);
  Queued.Answers = {{{"EditDepth", "300"}}};
  EXPECT_TRUE(RunOnSquare(run));
  EXPECT_NEAR(double(t.Pruchod[3].Hloubka), 2.5, 1e-12);
  EXPECT_FALSE(run.DepthChanged);
}

// Refusals before anything is recorded: a distance of nothing, a depth, a lead that does not parse.
TEST_F(ContourCommandTest, BadValuesAbortBeforeRecording) {
  struct TCase {
    std::vector<TFormField> Fields;
    const char* Log;
    const char* Message;
  };
  Glob.AutoApplyToolOpen = true;
  for (const TCase& c : {TCase{{{"EditAddition", "-1"}}, "Err:Wrong depth/offset dist.",
                               "Chyba:Špatne definovaný nástroj nebo hloubka řezu"},
                         TCase{{{"EditDepth", "deep"}}, "Err:Wrong depth (deep)", "Špatně definovaná hloubka"},
                         TCase{{{"ChBoxTgIn", "TRUE"}, {"EditTgUhel", "400"}}, "Err:Wrong tang. angle (400)",
                               "Chyba:Špatne definovaný úhel tangenty"}}) {
    TContourRun run;
    run.Values = NewContourDgValues(0);
    Queued.Answers = {c.Fields};
    Queued.Messages.clear();
    EXPECT_FALSE(RunOnSquare(run));
    EXPECT_FALSE(run.Recorded);
    EXPECT_TRUE(LoggedLine(c.Log)) << c.Log;
    ASSERT_EQ(Queued.Messages.size(), 1u);
    EXPECT_EQ(Queued.Messages[0], c.Message);
    EXPECT_EQ(MainVars.DataStart, 0);
  }
}

// Crossing inputs ask once; No aborts with nothing made, Yes goes on.
TEST_F(ContourCommandTest, CrossingInputsAskOnce) {
  for (bool yes : {false, true}) {
    Adr ws = 0, we = 0;
    EnPline.RectangleAdd({0, 0}, {10, 10}, LayerOrig, ws, we);
    EnPline.RectangleAdd({5, 5}, {15, 15}, LayerOrig, ws, we);
    EnPline.RectangleAdd({6, 6}, {16, 16}, LayerOrig, ws, we);
    Queued.Yes = yes;
    Queued.Questions = 0;
    Queued.Answers = {{}};
    TContourRun run;
    run.Values = NewContourDgValues(0);
    GenContourPaths(run, ws, we, MainVars.DataStart, MainVars.DataEnd);
    EXPECT_EQ(Queued.Questions, 1);
    EXPECT_EQ(run.Recorded, yes);
    EXPECT_EQ(MainVars.DataStart != 0, yes);
    EXPECT_EQ(ws, 0);
  }
}

}  // namespace

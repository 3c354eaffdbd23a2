// The pocket dialog's values and their validation table, and MEANDR's refusals before the dialog.
#include "cam/op_generators.h"
#include "cam/tool_defaults.h"
#include "command_fixture.h"
#include "commands/com_pocket.h"
#include "commands/pocket_dialog.h"
#include "model/entities/pline.h"
#include "model/records/record_lists.h"

namespace {

struct TFormCountingDialogs : TRecordingDialogs {
  int Forms = 0;
  bool ShowForm(TDialogForm&) override {
    ++Forms;
    return false;
  }
};

class PocketCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    MainVars.Ports.Dialogs = &Forms;
    InitMaterial();
    InitToolType();
    InitTool();
    Cylinder(1, 2);
    Cylinder(2, 1);
  }
  static void Cylinder(int la, Extended d) {
    Glob.Tool[la].SpodniPrumer = d;
    Glob.Tool[la].HorniPrumer = d;
  }
  bool LoggedLine(const std::string& line) const {
    for (const std::string& entry : Logged)
      if (entry == line) return true;
    return false;
  }
  TFormCountingDialogs Forms;
};

struct TReadRow {
  const char* What;
  void (*Change)(TFillDgValues&);
  const char* Log;
  const char* Message;
};

// Each invalid value gives its log line and its message in the error list.
TEST_F(PocketCommandTest, EveryInvalidValueIsListed) {
  const TReadRow rows[] = {
      {"depth", [](TFillDgValues& v) { v.Depth = "x"; }, "Err:Wrong depth (x)", "Špatně zadaná hloubka"},
      {"widening", [](TFillDgValues& v) { v.AllError = "w"; }, "Err:Wrong widen (w)", "Chyba:Špatně definované rozšíření"},
      {"angle", [](TFillDgValues& v) { v.AngleMain = "u"; }, "Err:Wrong angle of fill (u)", "Chyba:Špatně definovaný úhel"},
      {"overlap", [](TFillDgValues& v) { v.OverlapMain = "o"; }, "Err:Wrong fill overhang (o)",
       "Chyba:Špatně definovaný přesah"},
      {"overlap = diameter", [](TFillDgValues& v) { v.OverlapMain = "2"; }, "Err:Wrong overhang, too big",
       "Chyba:Velký přesah"},
      {"allowance", [](TFillDgValues& v) { v.AdditionMain = "p"; }, "Err:Wrong fill overhang (p)",
       "Chyba:Špatne definovaný přídavek"},
      {"3D angle", [](TFillDgValues& v) { v.Corner3D = true; v.Corner3DUhel = "0"; },
       "Err:Wrong 3D corner limit angle (0)", "Chyba:Špatne definovaný limit úhel vytažení rohu"},
      {"rest on the main layer", [](TFillDgValues& v) { v.Strategy = 2; v.La2 = 1; }, "Err:Wrong rest tool (La2:1)",
       "Chyba:Nástroje musí být rozdílné"},
      {"rest tool larger", [](TFillDgValues& v) { v.Strategy = 2; Cylinder(2, 3); },
       "Err:Rest tool must be smaller then main tool", "Chyba:Menší nástroj musí být menší"},
      {"rest overlap = rest diameter", [](TFillDgValues& v) { v.Strategy = 2; v.OverlapSmall = "1"; },
       "Err:Wrong overhang of rest tool, too big", "Chyba:Velký přesah"},
  };
  Glob.AutoApplyToolOpen = true;
  for (const TReadRow& row : rows) {
    SCOPED_TRACE(row.What);
    Cylinder(2, 1);
    Logged.clear();
    TFillDgValues v = NewFillDgValues(0);
    row.Change(v);
    TFillRead read;
    std::vector<std::string> errors;
    EXPECT_FALSE(ReadFillDgValues(v, read, errors));
    EXPECT_TRUE(LoggedLine(row.Log));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], row.Message);
  }
}

// Angles come as radians in [0, pi); the step is the diameter less the overlap; a rest tool whose
// overlap is below its diameter passes.
TEST_F(PocketCommandTest, ValuesReadIntoTheRecord) {
  TFillDgValues v = NewFillDgValues(2);
  EXPECT_EQ(v.Name, "Výplň3");
  EXPECT_EQ(v.La2, 2);
  v.Strategy = 2;
  v.OverlapSmall = "0,5";
  for (auto [text, radians] : {std::pair{"-90", Pi / 2}, std::pair{"270", Pi / 2}, std::pair{"180", 0.0L},
                               std::pair{"37", 37 * Pi / 180}}) {
    v.AngleMain = text;
    TFillRead read;
    std::vector<std::string> errors;
    ASSERT_TRUE(ReadFillDgValues(v, read, errors)) << (errors.empty() ? "" : errors[0]);
    EXPECT_NEAR(double(read.Op.MFillUhel), double(radians), 1e-12) << text;
    EXPECT_NEAR(double(read.S1), 1.9, 1e-12);
    EXPECT_NEAR(double(read.S2), 0.5, 1e-12);
    EXPECT_NEAR(double(read.Op.AllError), 0.03, 1e-12);
  }
}

// The form names: a radio button picks, GrBoxMainTool picks a layer and its plunge sets.
TEST_F(PocketCommandTest, FormAnswersPickChoicesAndLayers) {
  Glob.Tool[5].Material.Zapich[3].Method = 2;
  TFillDgValues v = NewFillDgValues(0);
  TDialogForm form = FillDgForm(v);
  for (TFormField& f : form.Fields) {
    if (f.Control == "RBtnOffset" || f.Control == "RBtnNesousl" || f.Control == "RBtnPlungeHelixFin") f.Value = "TRUE";
    if (f.Control == "GrBoxMainTool") f.Value = "5";
    if (f.Control == "GrBoxSmallTool") f.Value = "65";
  }
  ApplyFillDg(form, v);
  EXPECT_EQ(v.FillType, 1);
  EXPECT_FALSE(v.Sousledne);
  EXPECT_EQ(v.La1, 5);
  EXPECT_EQ(v.La2, 2);  // 65 is no tool layer
  EXPECT_EQ(v.Rough.Method, 2);
  EXPECT_EQ(v.Fin.Method, 3);
}

// A list with fewer than three free records refuses before the dialog; so does an open outline
// answered No, leaving the drawing as it was.
TEST_F(PocketCommandTest, RefusalsBeforeTheDialog) {
  Adr rect = EnPline.RectangleAdd({0, 0}, {20, 10}, 1, MainVars.DataStart, MainVars.DataEnd);
  SetRecFlags(rect, RecFlags(rect) | FlagSelected);
  MainVars.OpList.CamCnt = 98;
  Type("MEANDR");
  Type("");
  EXPECT_EQ(Forms.Forms, 0);
  EXPECT_EQ(MainVars.OpList.CamCnt, 98);
  EXPECT_FALSE(Forms.Messages.empty());

  MainVars.OpList.CamCnt = 0;
  EnPline.LineAdd({30, 0}, {40, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
  const Adr line = MainVars.DataEnd;
  SetRecFlags(line, RecFlags(line) | FlagSelected);
  Forms.Messages.clear();
  Type("MEANDR");
  Type("");
  EXPECT_EQ(Forms.Forms, 0);
  ASSERT_FALSE(Forms.Messages.empty());
  EXPECT_EQ(Forms.Messages.back(), "Jsou vybrány otevřené objekty");
  EXPECT_TRUE(LoggedLine("Usr:No"));
  EXPECT_EQ(MainVars.OpList.CamCnt, 0);
}

}  // namespace

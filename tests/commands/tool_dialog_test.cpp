// The tool editor's form model: which controls an answer types, the tab switch and its refusal,
// the general parameters' unit, and the copy from another layer.
#include "cam/tool_defaults.h"
#include "commands/tool_dialog.h"
#include "command_fixture.h"

namespace {

class ToolDialogTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InitMaterial();
    InitToolType();
    InitTool();
    MainVars.ToolCopy = Glob.Tool;
    PassesToGrid(MainVars.ToolCopy[1], MmPerSec, Editor.Grid);
  }
  // An answer setting exactly these controls, as a script's does.
  void Answer(const std::vector<TFormField>& values) {
    TDialogForm form = ToolDgForm(Editor);
    std::vector<std::string> answered;
    for (const TFormField& v : values) {
      for (TFormField& f : form.Fields) {
        if (f.Control == v.Control) f.Value = v.Value;
      }
      answered.push_back(v.Control);
    }
    ApplyToolDg(form, answered, Editor);
  }
  TToolEditor Editor;
};

TEST_F(ToolDialogTest, AnAnswerTypesOnlyItsControlsIntoTheTabItSwitchesTo) {
  MainVars.ToolCopy[2].JmNastroje = "kept";
  Answer({{"EditToolU", "200"}, {"TabT2", "TRUE"}, {"EditTnum", "4"}, {"CellA2", "0.4"}, {"CellB2", "?"},
          {"CellC2", "5"}, {"CellD2", "9000"}, {"CellE1", "1"}, {"TabT65", "TRUE"}});
  EXPECT_EQ(Editor.La, 2);
  const TTool& t2 = MainVars.ToolCopy[2];
  EXPECT_EQ(t2.JmNastroje, "kept");
  EXPECT_EQ(t2.Tnum, 4);
  EXPECT_EQ(t2.UhelSpicky, 45);  // 200 degrees is no tip angle
  EXPECT_EQ(Dialogs.Messages, (std::vector<std::string>{"Špatně zadané číslo: U"}));
  EXPECT_EQ(t2.Pruchod[2].Hloubka, 0.4L);
  EXPECT_EQ(t2.Pruchod[2].Zapich, -1);
  EXPECT_EQ(MainVars.ToolCopy[1].Tnum, 0);

  // A layer whose passes exceed its edge keeps the editor on its tab.
  MainVars.ToolCopy[2].DelkaBritu = 0.1L;
  Answer({{"TabT3", "TRUE"}, {"EditToolName", "on T2"}});
  EXPECT_EQ(Editor.La, 2);
  EXPECT_EQ(MainVars.ToolCopy[2].JmNastroje, "on T2");
  EXPECT_EQ(Dialogs.Messages.back(), "Pro zvolené hloubky je délka britu malá");
}

// The window's way: what was typed belongs to the tab shown when a tab is clicked.
TEST_F(ToolDialogTest, AWindowTypesItsEditsIntoTheTabItLeaves) {
  auto set = [](TDialogForm& form, const std::string& control, const std::string& value) {
    for (TFormField& f : form.Fields) {
      if (f.Control == control) f.Value = value;
    }
  };
  TDialogForm form = ToolDgForm(Editor);
  std::string caption = "Parametry obrábění";
  set(form, "EditToolName", "on T1");
  set(form, "CellA2", "0.4");
  set(form, "CellB2", "?");
  set(form, "CellC2", "5");
  set(form, "CellD2", "9000");
  PressToolDg("TabT2", form, caption);
  EXPECT_EQ(MainVars.ToolCopy[1].JmNastroje, "on T1");
  EXPECT_EQ(MainVars.ToolCopy[1].Pruchod[2].Hloubka, 0.4L);
  EXPECT_EQ(MainVars.ToolCopy[2].JmNastroje, Glob.Tool[2].JmNastroje);
  EXPECT_EQ(ToolEditorOf(form).La, 2);

  // A refused switch keeps the tab and what was typed into it.
  set(form, "EditToolBrit", "0.1");
  set(form, "EditToolName", "on T2");
  PressToolDg("TabT3", form, caption);
  EXPECT_EQ(ToolEditorOf(form).La, 2);
  EXPECT_EQ(MainVars.ToolCopy[2].JmNastroje, "on T2");
  EXPECT_EQ(Dialogs.Messages.back(), "Pro zvolené hloubky je délka britu malá");

  // A key press in a cutting-condition field recalculates the others at once.
  set(form, "EditToolBrit", "5");
  set(form, "EditToolDSpodni", "10");
  set(form, "EditVc", "31.4159265358979");
  PressToolDg("EditVc", form, caption);
  EXPECT_EQ(MainVars.ToolCopy[2].Material.Tech.N, 1000);
  EXPECT_TRUE(ToolDgRedControls(form, "EditVc").empty());
  set(form, "EditVc", "0");
  EXPECT_EQ(ToolDgRedControls(form, "EditVc"), std::vector<std::string>{"EditVc"});
  set(form, "EditVc", "5");
  set(form, "EditToolDSpodni", "");
  set(form, "EditAe", "-1");
  EXPECT_EQ(ToolDgRedControls(form, "EditVc"), (std::vector<std::string>{"EditToolDSpodni", "EditAe"}));

  // Ap switched from % of the 10 mm diameter to mm and back converts what it shows.
  ASSERT_EQ(MainVars.ToolCopy[2].Material.Tech.ApPercent, true);
  set(form, "EditToolDSpodni", "10");
  set(form, "EditAe", "1");
  set(form, "EditAp", "20");
  set(form, "ChBoxApPercent", "FALSE");
  PressToolDg("ChBoxApPercent", form, caption);
  EXPECT_EQ(MainVars.ToolCopy[2].Material.Tech.Ap, 2);
  PressToolDg("ChBoxApPercent", form, caption);  // no switch, no conversion
  EXPECT_EQ(MainVars.ToolCopy[2].Material.Tech.Ap, 2);
  set(form, "ChBoxApPercent", "TRUE");
  PressToolDg("ChBoxApPercent", form, caption);
  EXPECT_EQ(MainVars.ToolCopy[2].Material.Tech.Ap, 20);
}

TEST_F(ToolDialogTest, GeneralParametersTakeTheRapidSpeedInTheChosenUnit) {
  TSpolParObr par;
  TDialogForm form = GenParamDgForm(par);
  EXPECT_EQ(form.Fields[2].Value, "50");
  for (TFormField& f : form.Fields) {
    if (f.Control == "RBtnMmPerMin") f.Value = "TRUE";
    if (f.Control == "RBtnMmPerSec") f.Value = "FALSE";
    if (f.Control == "EditCrossingRate") f.Value = "1200";
    if (f.Control == "EditMaterialNote") f.Value = "Výchozí materiál";
  }
  ApplyGenParamDg(form, {"RBtnMmPerMin"}, par);  // the unit alone keeps the speed
  EXPECT_EQ(par.VelUnit, MmPerMin);
  EXPECT_EQ(par.Rychloposuv, 50);
  ApplyGenParamDg(form, {"RBtnMmPerMin", "EditCrossingRate"}, par);
  EXPECT_EQ(par.Rychloposuv, 20);
  EXPECT_EQ(par.MatPolot, "Výchozí materiál");
  EXPECT_EQ(GenParamDgForm(par).Fields[2].Value, "1200");
}

TEST_F(ToolDialogTest, OkTellsWhichLayersChanged) {
  MainVars.ToolCopy[9].Pruchod[3].Hloubka = 2;
  MainVars.ToolCopy[10].Material.Zapich[1].TangEntry = true;
  MainVars.ToolCopy[11].Material.Tech.N = 1;  // cutting conditions do not count
  Editor.La = 1;
  ConfirmToolDialog(Editor);
  const auto& changed = MainVars.ToolLayersChanged;
  EXPECT_TRUE(changed[9] && changed[10]);
  EXPECT_FALSE(changed[11] || changed[1]);
  EXPECT_EQ(Glob.Tool[9].Pruchod[3].Hloubka, 2);
}

}  // namespace

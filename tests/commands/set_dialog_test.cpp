// The settings dialog's form model, its buttons and SET; the first-run wizard's model.
#include "commands/set_dialog.h"

#include "command_fixture.h"
#include "commands/command_procs.h"
#include "commands/first_run_dialog.h"
#include "commands/settings_file.h"
#include "model/editor/undo.h"
#include "shell/script_runner.h"
#include "text/font_table.h"

namespace {

using Lines = std::vector<std::string>;

struct TLookUi : TUiHost {
  Lines Calls;
  void ApplyFont() override { Calls.push_back("font"); }
  void ApplyStyle() override { Calls.push_back("style"); }
  void ApplyPanels() override { Calls.push_back("panels"); }
  void SetAutoSaveInterval(int minutes) override { Calls.push_back("autosave " + std::to_string(minutes)); }
};

class SetDialogTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    FontFreeMem();
    ASSERT_TRUE(LoadInternalFont());
    MainVars.Ports.Dialogs = &Script;
    MainVars.Ports.Ui = &LookUi;
    std::ofstream(ComSetPath()) << "STARTCOM\r\n";
  }

  // The answer to the next SetDg (or another dialog), as a script's ":dialog" line gives it.
  void Answer(const std::string& dialog, const std::vector<TFormField>& values, bool cancel = false) {
    Script.Dialogs.push_back(TQueuedDialog{dialog, values, cancel, 1});
  }

  static std::string Field(const TDialogForm& form, const std::string& control) {
    for (const TFormField& field : form.Fields) {
      if (field.Control == control) return field.Value;
    }
    return "(none)";
  }

  TScriptDialogHost Script;
  TLookUi LookUi;
};

struct TEditCase {
  const char* Name;
  std::vector<TFormField> Values;
  std::function<void()> Check;
};

const std::vector<TEditCase>& EditCases() {
  static const std::vector<TEditCase> cases = {
      {"DecimalsHeldAndWritten", {{"EditDecimalNum", "9"}, {"EditDecNum", "0"}},
       [] {
         EXPECT_EQ(Glob.DecNum, "0.000000");
         EXPECT_EQ(Glob.DimDecForm, "0.0");
       }},
      {"OffsetAngleInDegrees", {{"EditOffsetAngle", "45"}}, [] { EXPECT_NEAR(Glob.MinOffsArc, Pi / 6, 1e-15L); }},
      {"UnreadableNumbersKept", {{"EditJoinTolerance", "abc"}, {"EditMaxX", ""}, {"EditBoxSize", "300"}},
       [] {
         EXPECT_NEAR(Glob.JoinTol, 0.01L, 1e-15L);
         EXPECT_EQ(Glob.MaxLim.x, 300);
         EXPECT_EQ(Glob.SelectSize, 7);
       }},
      {"WholeNumbersRoundedOrTruncated", {{"EditMaxUndo", "6,6"}, {"EditMaxShowLogCount", "99.9"},
                                          {"EditProgramFontSize", "12.9"}, {"EditObjSnapBox", "8"}},
       [] {
         EXPECT_EQ(Glob.MaxUndo, 7);
         EXPECT_EQ(Glob.MaxShowLogCount, 99);
         EXPECT_EQ(Glob.ProgramFontSize, 12);
         EXPECT_EQ(Glob.OsnapSize, 9);  // then held odd
       }},
      {"RadioSetWithoutClearingTheChosenOne", {{"RBtnGridType2", "TRUE"}, {"RBtnRotDel", "TRUE"},
                                               {"RBtnMirDel", "TRUE"}, {"RBtnViewPanelMenu0", "TRUE"}},
       [] {
         EXPECT_EQ(Glob.GridType, 2);
         EXPECT_FALSE(Glob.Dialogs.RotateLeave);
         EXPECT_FALSE(Glob.Dialogs.MirrorLeave);
         EXPECT_EQ(Glob.ViewPanelMenu, 0);
       }},
      {"OpacityFromTrackBarAndColours", {{"EditSelObjOpac", "3"}, {"EditObjOpac", "11"}, {"EditColorGrid", "65280"}},
       [] {
         EXPECT_FLOAT_EQ(Glob.SelObjOpac, 0.3f);
         EXPECT_FLOAT_EQ(Glob.ObjOpac, 1);
         EXPECT_EQ(Glob.GridColor, 65280u);
       }},
      {"SwitchesTextsAndCursor", {{"ChBoxAutoRegen", "TRUE"}, {"EditGuiStyle", "Luna"}, {"EditCursorType", "Kříž"},
                                  {"CheckBoxEnvText", "FALSE"}},
       [] {
         EXPECT_TRUE(Glob.AutoRegen);
         EXPECT_EQ(Glob.GuiStyle, "Luna");
         EXPECT_EQ(Glob.CursorType, 1);
         EXPECT_FALSE(Glob.TextEnv);
       }},
      {"LimitsHeldLikeTheFile", {{"EditMinX", "50"}, {"EditMaxX", "20"}},
       [] {
         EXPECT_EQ(Glob.MinLim.x, 20);
         EXPECT_EQ(Glob.MaxLim.x, 50);
       }},
  };
  return cases;
}

class EditToGlobalTest : public SetDialogTest, public ::testing::WithParamInterface<size_t> {};

}  // namespace

TEST_P(EditToGlobalTest, FieldsIntoSettings) {
  const TEditCase& c = EditCases()[GetParam()];
  TDialogForm form = SetDgForm(0);
  for (const TFormField& value : c.Values) {
    bool found = false;
    for (TFormField& field : form.Fields) {
      if (field.Control == value.Control) {
        field.Value = value.Value;
        found = true;
      }
    }
    ASSERT_TRUE(found) << value.Control;
  }
  EditToGlobal(form);
  c.Check();
}

INSTANTIATE_TEST_SUITE_P(Cases, EditToGlobalTest, ::testing::Range<size_t>(0, EditCases().size()),
                         [](const auto& info) { return std::string(EditCases()[info.param].Name); });

TEST_F(SetDialogTest, TheFormShowsEverySettingItTakesBack) {
  Glob.SelectSize = 11;
  Glob.DecNum = "0.0000";
  Glob.ToolLoc = 2;
  Glob.SelObjOpac = 0.7f;
  const TDialogForm form = SetDgForm(SetDgSnapPage);
  EXPECT_EQ(Field(form, "TabSet"), "TRUE");
  EXPECT_EQ(Field(form, "TabDesktop"), "FALSE");
  EXPECT_EQ(Field(form, "EditBoxSize"), "11");
  EXPECT_EQ(Field(form, "EditDecimalNum"), "4");
  EXPECT_EQ(Field(form, "RBtnToolLocation2"), "TRUE");
  EXPECT_EQ(Field(form, "EditSelObjOpac"), "7");
  EXPECT_EQ(Field(form, "EditOffsetAngle"), "15");
  EXPECT_EQ(Field(form, "CellA25"), "");
  EXPECT_EQ(Field(form, "CellD101"), "A");
  // Unchanged fields taken back change nothing.
  const Lines before = SetupSectionLines(false);
  EditToGlobal(form);
  EXPECT_EQ(SetupSectionLines(false), before);
  EXPECT_EQ(SetDgPages().size(), 12u);
  EXPECT_EQ(SetDgPages()[SetDgSnapPage].Caption, std::string("Pomůcky"));
}

TEST_F(SetDialogTest, OkAppliesFontLookPanelsAndTheCommandGrid) {
  Answer("SetDg", {{"EditProgramFont", "DejaVu Sans"}, {"EditGuiStyle", "Glossy"}, {"CellB25", "LL"},
                   {"CellD25", "N"}, {"EditMaxUndo", "9"}});
  ComSet();
  EXPECT_EQ(MainVars.Prikaz[25].User, "LL");
  EXPECT_FALSE(MainVars.Prikaz[25].RBtnRep);
  EXPECT_EQ(LookUi.Calls, (Lines{"panels", "font", "style", "autosave 5"}));
  EXPECT_NE(ReadBytes(ComSetPath()).find("LL"), std::string::npos);
  EXPECT_EQ(ReadBytes((Home / "Style").string()), "Glossy\r\n");
  EXPECT_FALSE(FileExists(DefaultCfgPath()));  // OK does not write Default.cfg
  const Lines wanted = {"Sys:ComSet Start",
                        "Sys:ConfigDg Open",
                        "Usr:ok",
                        "Sys:Changed font (from:Tahoma to:DejaVu Sans)",
                        "Sys:Font:DejaVu Sans Size:15",
                        "Sys:Changed style (From:Windows to:Glossy)",
                        "Sys:ConfigDg close",
                        "Sys:ComSet End"};
  Lines got;
  for (const std::string& line : Logged) {
    if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) got.push_back(line);
  }
  EXPECT_EQ(got, wanted);
}

TEST_F(SetDialogTest, ChangedMaxUndoEmptiesTheUndoRingCancelChangesNothing) {
  TypeAll({"LINE", "0 0", "10 0", ":esc"});
  ASSERT_FALSE(UndoNextName().empty());
  Answer("SetDg", {{"EditMaxUndo", "9"}}, true);
  ComSet();
  EXPECT_EQ(Glob.MaxUndo, 4);
  EXPECT_FALSE(UndoNextName().empty());
  EXPECT_NE(std::find(Logged.begin(), Logged.end(), "Usr:cancel"), Logged.end());
  Answer("SetDg", {{"EditMaxUndo", "9"}});
  ComSet();
  EXPECT_EQ(Glob.MaxUndo, 9);
  EXPECT_TRUE(UndoNextName().empty());
}

TEST_F(SetDialogTest, LoadReadsDefaultCfgAndClosesTheDialog) {
  Glob.SelectSize = 11;
  ASSERT_TRUE(SaveDefaultCfg());
  Glob.SelectSize = 7;
  Answer("SetDg", {{"EditBoxSize", "21"}, {"BtnLoad", "TRUE"}, {"EditBoxSize", "25"}});
  EXPECT_FALSE(RunSetDialog(0));
  EXPECT_EQ(Glob.SelectSize, 11);
  EXPECT_EQ(std::find(Logged.begin(), Logged.end(), "Usr:cancel"), Logged.end());
  const auto load = std::find(Logged.begin(), Logged.end(), "Usr:Load CFG");
  ASSERT_NE(load, Logged.end());
  EXPECT_EQ(Lines(load, load + 3), (Lines{"Usr:Load CFG", "Sys:Load CFG Start", "Sys:Load CFG (" + DefaultCfgPath() + ")"}));
  EXPECT_EQ(Logged.back(), "Sys:ConfigDg close");
}

TEST_F(SetDialogTest, TheWizardStoresItsChoicesAndWritesBothFiles) {
  Answer("FirstRunDg", {{"RBtnGuiStyle0", "TRUE"}, {"RBtnViewPanelOps0", "TRUE"}});
  EXPECT_TRUE(RunFirstRunWizard());
  EXPECT_EQ(Glob.GuiStyle, "Aqua Graphite");
  EXPECT_EQ(Glob.CursorType, 1);  // preselected "Kříž"
  EXPECT_EQ(Glob.GridType, 0);
  EXPECT_EQ(Glob.ViewPanelOps, 0);
  EXPECT_EQ(Glob.ViewPanelLays, 1);
  EXPECT_EQ(ReadBytes((Home / "Style").string()), "Aqua Graphite\r\n");
  SetGlobDefaults(Glob);
  FileToGlobalCfg(DefaultCfgPath());
  EXPECT_EQ(Glob.CursorType, 1);
  EXPECT_EQ(Glob.ViewPanelOps, 0);

  Logged.clear();
  EXPECT_FALSE(RunFirstRunWizard());  // nothing queued: cancelled, nothing written
  EXPECT_EQ(Logged.back(), "Sys:FirstRunDg Close");
}

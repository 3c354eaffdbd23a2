// The dispatcher driven by typed lines: starting, repeating and cancelling commands, POINT and LINE.
#include "commands/dispatcher.h"

#include <algorithm>
#include <stdexcept>

#include "command_fixture.h"
#include "commands/command_steps.h"
#include "commands/history.h"
#include "commands/prompts.h"
#include "model/editor/selection.h"
#include "view/overlay.h"
#include "view/view_transform.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(CommandTest, LineFromOriginTo10_10LeavesOneSegment) {
  TypeAll({"LINE", "0 0", "10 10", ":esc"});

  EXPECT_EQ(Logged,
            (Lines{"Usr:LINE", "Sys:ComLine Start", "Sys:LineTo La:68 X:10 Y:10", "Sys:ComLine End"}));
  const std::vector<Adr> recs = Drawing();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(RecKind(recs[0]), KindPline);
  EXPECT_EQ(RecSize(recs[0]), 67);
  EXPECT_EQ(RecLayer(recs[0]), LayerOrig);
  Extended alfa;
  Osy end;
  GetSeg(PlineFirstSeg(recs[0]), alfa, end);
  EXPECT_EQ(GetOsy(recs[0] + OffPlineStart).x, 0);
  EXPECT_EQ(end.x, 10);
  EXPECT_EQ(end.y, 10);
  EXPECT_FALSE(MainVars.FileSaved);
  // Escape keeps the segment, ends the chain and shows the prompt it cancelled.
  EXPECT_EQ(MainVars.ComLine1, "Kam> CANCEL");
  EXPECT_EQ(MainVars.ComLine2, "?>");
  EXPECT_EQ(MainVars.ComCnt, -1);
  EXPECT_TRUE(MainVars.Command[0].empty());
  EXPECT_FALSE(MainVars.Mouse.OsnapAuto.Search);
}

// A typed session: optional ComSet.cfg lines, the lines typed, the log and records it leaves.
struct TSession {
  const char* Name;
  Lines ComSet;  // empty: the built-in table
  Lines Typed;
  Lines Log;
  size_t Records;
};

class SessionTest : public CommandTest, public testing::WithParamInterface<TSession> {};

TEST_P(SessionTest, LogAndDrawing) {
  const TSession& s = GetParam();
  if (!s.ComSet.empty()) LoadComSetBytes(s.ComSet);
  TypeAll(s.Typed);
  EXPECT_EQ(Logged, s.Log);
  EXPECT_EQ(Drawing().size(), s.Records);
  EXPECT_EQ(MainVars.FileSaved, s.Records == 0);
}

const Lines LineStart = {"Usr:LINE", "Sys:ComLine Start"};
Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Typed, SessionTest,
    testing::Values(
        TSession{"EmptyEnterAtStartUp", {}, {""}, {}, 0}, TSession{"UnknownNameDropped", {}, {"FOO"}, {}, 0},
        // The comma is a decimal comma: "0,0" is one number, not a point.
        TSession{"CommaFirstPoint",
                 {},
                 {"LINE", "0,0"},
                 Join({LineStart, {"Err:Wrong pickpoint (0,0)", "Sys:ComLine End"}}),
                 0},
        TSession{"RelativeSecondPoint",
                 {},
                 {"LINE", "1 1", "@10 0", ":esc"},
                 Join({LineStart, {"Sys:LineTo La:68 X:11 Y:1", "Sys:ComLine End"}}),
                 1},
        TSession{"LowerCaseName",
                 {},
                 {"line", "0 0", "1 1", ":esc"},
                 Join({LineStart, {"Sys:LineTo La:68 X:1 Y:1", "Sys:ComLine End"}}),
                 1},
        // An empty input is not a point: it ends the chain with the error line.
        TSession{"ChainEndsOnEmptyEnter",
                 {},
                 {"LINE", "0 0", "10 0", "10 10", ""},
                 Join({LineStart,
                       {"Sys:LineTo La:68 X:10 Y:0", "Sys:ComLine End", "Sys:LineTo La:68 X:10 Y:10",
                        "Sys:ComLine End", "Err:Wrong pickpoint ()", "Sys:ComLine End"}}),
                 2},
        TSession{"ZeroLengthSegmentRefused",
                 {},
                 {"LINE", "1 1", "1 1", ":esc"},
                 Join({LineStart, {"Sys:LineTo La:68 X:1 Y:1", "Err:Segment not stored", "Sys:ComLine End"}}),
                 0},
        TSession{"PointShortestNumbers",
                 {},
                 {"POINT", "2.5 -3"},
                 {"Usr:POINT", "Sys:ComPoint Start", "Sys:PointTo La:68 X:2.5 Y:-3", "Sys:ComPoint End"},
                 1},
        TSession{"PointRefusedLeavesDrawingSaved",
                 {},
                 {"POINT", "x"},
                 {"Usr:POINT", "Sys:ComPoint Start", "Err:Wrong pickpoint (X)", "Sys:ComPoint End"},
                 0},
        TSession{"CommandNotBuiltEndsAtOnce", {}, {"INTELIMEANDR", "1 1"}, {"Usr:INTELIMEANDR"}, 0},
        // Step 2 of Enter turns LastCom into the (empty) alias, so nothing is repeated.
        TSession{"EmptyAliasNotRepeated", {}, {"LINE", "0 0", ":esc", ""}, LineStart, 0},
        TSession{"AliasRepeatsOnEmptyEnter",
                 {"STARTCOM", "LINE=\xDAse\xE8ka=L=TRUE"},
                 {"L", "0 0", "1 1", ":esc", ""},
                 Join({LineStart, {"Sys:LineTo La:68 X:1 Y:1", "Sys:ComLine End"}, LineStart}),
                 1},
        TSession{"PrintNeverRepeated", {"STARTCOM", "PRINT=Tisk...=PR=TRUE"}, {"PR", ""}, {"Usr:PRINT"}, 0},
        // LINE is not remembered, so the empty line repeats the POINT before it.
        TSession{"RepeatSwitchedOffNotRemembered",
                 {"STARTCOM", "POINT=Bod=PO=TRUE", "LINE=\xDAse\xE8ka=L=FALSE"},
                 {"PO", "1 1", "L", "0 0", ":esc", ""},
                 {"Usr:POINT", "Sys:ComPoint Start", "Sys:PointTo La:68 X:1 Y:1", "Sys:ComPoint End",
                  "Usr:LINE", "Sys:ComLine Start", "Usr:POINT", "Sys:ComPoint Start"},
                 1},
        // Typed input is upper-cased, so an alias stored in lower case never matches ...
        TSession{"LowerCaseAliasOfFourFields", {"STARTCOM", "LINE=\xDAse\xE8ka=l=TRUE"}, {"l"}, {}, 0},
        // ... except in the three-field form, which upper-cases it.
        TSession{"LowerCaseAliasOfThreeFields", {"STARTCOM", "LINE=\xDAse\xE8ka=l"}, {"l"}, LineStart, 0}),
    [](const testing::TestParamInfo<TSession>& info) { return std::string(info.param.Name); });

TEST_F(CommandTest, BackspaceNeverErasesThePrompt) {
  TypeAll({"LINE", "0 0"});
  ASSERT_EQ(MainVars.ComLine2, "Kam>");
  Backspace();
  EXPECT_EQ(MainVars.ComLine2, "Kam>");
  TypeText("1ú");
  Backspace();  // one character, both of its bytes
  EXPECT_EQ(MainVars.ComLine2, "Kam>1");
  Backspace();
  Backspace();
  EXPECT_EQ(MainVars.ComLine2, "Kam>");
}

TEST_F(CommandTest, TypedTextIsCheckedAndBounded) {
  TypeText(std::string("A\x01\tB\xC3\x28\xFF") + "ř\r\n");
  EXPECT_EQ(MainVars.ComLine2, "?>AB(ř");
  EXPECT_TRUE(Logged.empty());
  TypeText(std::string(10000, 'x'));
  EXPECT_EQ(MainVars.ComLine2.size(), MaxInputLine);
}

// A typed expression longer than the input line is refused whole: the part that fitted never runs
// (it would have been a different number), and the command waits for its input again.
TEST_F(CommandTest, TypedInputLongerThanTheLineIsRefusedWhole) {
  std::string sum = "1";
  while (sum.size() < 5000) sum += "+1";
  TypeAll({"POINT", sum + " 0"});
  EXPECT_EQ(Logged.back(), "Err:Input line longer than 4096 bytes, refused");
  EXPECT_TRUE(Drawing().empty());
  const std::string prompt = MainVars.ComLine2;
  EXPECT_EQ(prompt.back(), '>');
  TypeAll({"2 3"});
  ASSERT_EQ(Drawing().size(), 1u);
  EXPECT_EQ(Logged.back(), "Sys:ComPoint End");
  // Escape drops an overlong line too, and the next line is taken as usual.
  TypeText(sum);
  EscapeKey();
  TypeAll({"POINT", "4 5"});
  EXPECT_EQ(Drawing().size(), 2u);
}

TEST_F(CommandTest, PreviousSelectionAfterCancel) {
  TypeAll({"POINT", "1 1", "POINT", "2 2", "POINT", "3 3"});
  const std::vector<Adr> recs = Drawing();
  ASSERT_EQ(recs.size(), 3u);
  SelectAll(MainVars.DataStart, MainVars.DataEnd);
  SetRecFlags(recs[1], RecFlags(recs[1]) & ~FlagSelected);
  EscapeKey();
  for (Adr rec : recs) EXPECT_FALSE(RecSelected(rec));
  EXPECT_EQ(MainVars.PanelSelect, "0");

  // A command at its selection step receives "P".
  MainVars.Command[0] = "SELTEST";
  MainVars.ComCnt = 1;
  Logged.clear();
  ASSERT_TRUE(SelectPrevious("P", SelectPromptText()));
  EXPECT_EQ(Logged, Lines{"Usr:Select previous"});
  EXPECT_TRUE(RecSelected(recs[0]));
  EXPECT_FALSE(RecSelected(recs[1]));
  EXPECT_TRUE(RecSelected(recs[2]));
  EXPECT_EQ(MainVars.ComCnt, 0);
  EXPECT_EQ(MainVars.ComLine2, "Vyber objekty>");
  EXPECT_EQ(MainVars.Mouse.NextDown, mdSel);
  EXPECT_FALSE(SelectPrevious("", SelectPromptText()));
}

// A plug-in command that takes every input and never finishes.
std::vector<std::string> PluginInputs;
void EndlessPlugin() {
  PluginInputs.push_back(MainVars.Command[MainVars.ComCnt]);
  ShowPrompt("Vstup>");
}

TEST_F(CommandTest, TenInputsAtMost) {
  PluginInputs.clear();
  MainVars.UserCmd = EndlessPlugin;
  Type("USER7");
  for (int n = 1; n <= MaxComInputs; ++n) Type(std::to_string(n));
  EXPECT_EQ(MainVars.ComCnt, MaxComInputs);
  EXPECT_EQ(MainVars.Command[MaxComInputs], "10");
  Type("11");
  EXPECT_EQ(PluginInputs.size(), 1u + MaxComInputs);  // step 0 and ten inputs, not the eleventh
  EXPECT_EQ(MainVars.ComCnt, -1);
  EXPECT_EQ(Logged.back(), "Err:USER7 ended, more than 10 inputs");
  EXPECT_EQ(MainVars.ComLine2, "?>");
}

TEST_F(CommandTest, PluginCommandWithoutPluginEnds) {
  Type("USER5");
  EXPECT_EQ(Logged, (Lines{"Usr:USER5", "Err:No plug-in loaded for USER5"}));
  EXPECT_EQ(MainVars.ComCnt, -1);
}

void ThrowingPlugin() {
  throw std::runtime_error("bad step");
}

// What escapes a plug-in ends its command; the drawing counts as changed, since the plug-in may have
// changed it before it failed.
TEST_F(CommandTest, AnExceptionFromAPluginCommandEndsIt) {
  MainVars.UserCmd = ThrowingPlugin;
  Type("USER3");
  EXPECT_EQ(Logged.back(), "Err:Plug-in command USER3 failed: bad step");
  EXPECT_EQ(MainVars.ComCnt, -1);
  EXPECT_FALSE(MainVars.FileSaved);
  EXPECT_EQ(MainVars.ComLine2, "?>");
}

// Every way of starting LINE must look exactly like typing it.
struct TStartPath {
  const char* Name;
  Lines Before;  // typed first, not part of the check
  void (*Start)();
};

class StartPathTest : public CommandTest, public testing::WithParamInterface<TStartPath> {};

TEST_P(StartPathTest, StartsLineAsTypingDoes) {
  LoadComSetBytes({"STARTCOM", "LINE=\xDAse\xE8ka=L=TRUE=Ctrl+K"});
  TypeAll(GetParam().Before);
  Logged.clear();
  GetParam().Start();
  EXPECT_EQ(Logged, LineStart);
  EXPECT_EQ(MainVars.Command[0], "LINE");
  EXPECT_EQ(MainVars.ComCnt, 0);
  EXPECT_EQ(MainVars.ComLine1, "?>L");
  EXPECT_EQ(MainVars.ComLine2, "Odkud>");
  EXPECT_EQ(MainVars.LastCom, "LINE");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StartPathTest,
    testing::Values(
        TStartPath{"Typed", {}, [] { Type("LINE"); }}, TStartPath{"Alias", {}, [] { Type("l"); }},
        TStartPath{"Menu", {}, [] { EXPECT_TRUE(MenuItem("line")); }},
        TStartPath{"Shortcut", {}, [] { EXPECT_TRUE(ShortcutKey("ctrl+k")); }},
        TStartPath{"IconKresleni1", {}, [] { EXPECT_TRUE(IconButton(3, 1)); }},
        TStartPath{"RightButtonRepeats", {"L", ":esc"}, [] { MouseButton(TMouseButton::Right, Osy{}); }}),
    [](const testing::TestParamInfo<TStartPath>& info) { return std::string(info.param.Name); });

TEST_F(CommandTest, IconButtonsCancelExceptInfoAndSwitchPositions) {
  TypeAll({"LINE", "0 0"});
  // Zobrazení, 8th button: the grid switch acts at once and LINE goes on.
  ASSERT_TRUE(IconButton(1, 7));
  EXPECT_TRUE(Glob.GridOnMnu);
  EXPECT_EQ(MainVars.ComCnt, 1);
  // Info page: HISTORY is typed into the running LINE, which cannot read it as a point.
  ASSERT_TRUE(IconButton(2, 1));
  EXPECT_EQ(Logged.back(), "Sys:ComLine End");
  EXPECT_EQ(MainVars.ComCnt, -1);

  TypeAll({"LINE", "0 0"});
  Logged.clear();
  ASSERT_TRUE(IconButton(3, 0));  // POINT cancels LINE first
  EXPECT_EQ(MainVars.ArrList[MainVars.IndexList - 2], "Kam> CANCEL");
  EXPECT_EQ(Logged, (Lines{"Usr:POINT", "Sys:ComPoint Start"}));
  EXPECT_FALSE(IconButton(3, 40));
  EXPECT_FALSE(IconButton(9, 0));
}

TEST_F(CommandTest, ViewItemsLeaveTheRunningCommandAlone) {
  TypeAll({"LINE", "0 0"});
  Logged.clear();
  ASSERT_TRUE(MenuItem("REDRAW"));
  ASSERT_TRUE(ShortcutKey("F9"));
  ASSERT_TRUE(MenuItem("osnap"));
  EXPECT_EQ(Logged, (Lines{"Usr:Redraw", "Usr:Snap", "Usr:Osnap"}));
  EXPECT_TRUE(Glob.SnapOnMnu);
  EXPECT_TRUE(MainVars.Mouse.OsnapAuto.Enabled);
  EXPECT_EQ(MainVars.ComCnt, 1);
  EXPECT_EQ(MainVars.ComLine2, "Kam>");
  EXPECT_FALSE(MenuItem("NOSUCH"));
  EXPECT_FALSE(ShortcutKey("Ctrl+Q"));
}

TEST_F(CommandTest, TypedViewCommandIsOneStep) {
  Type("GRID");
  EXPECT_EQ(Logged, Lines{"Usr:GRID"});
  EXPECT_TRUE(Glob.GridOnMnu);
  EXPECT_EQ(MainVars.ComCnt, -1);
  EXPECT_EQ(MainVars.LastCom, "GRID");
}

TEST_F(CommandTest, WindowZoomItemAndExit) {
  ASSERT_TRUE(MenuItem("ZOOMW"));
  EXPECT_EQ(MainVars.LastCom, "ZOOMW");
  EXPECT_EQ(MainVars.ComCnt, 0);  // waiting for the first corner
  ASSERT_TRUE(MenuItem("EXIT"));  // a direct item leaves the running command alone
  EXPECT_EQ(MainVars.ComCnt, 0);
  Type(":esc");
  Type("EXIT");
  EXPECT_EQ(Ui.Closes, 2);
  EXPECT_EQ(Logged, (Lines{"Usr:ZOOMW", "Sys:ComZoomWindow Start", "Usr:EXIT", "Usr:EXIT"}));
}

TEST_F(CommandTest, LeftClickTypesCoordinates) {
  Type("LINE");
  MainVars.Mouse.Down = MainVars.Mouse.NextDown;  // the pointer redraw makes the command's mode current
  MouseButton(TMouseButton::Left, Osy{1.23456789L, 2});
  // A clicked point echoes in the user's number format, with grid snap or without.
  EXPECT_EQ(MainVars.ComLine1, "Odkud>1.235 2.000");
  EXPECT_NEAR(MainVars.PickPoint.x, 1.235L, 1e-15L);
  EXPECT_EQ(MainVars.SavePick.y, 2);

  Glob.SnapOnMnu = true;
  Glob.DecNum = "0.00";
  MouseButton(TMouseButton::Left, Osy{-3.14159L, 4});
  EXPECT_EQ(Logged[2], "Sys:LineTo La:68 X:-3.14 Y:4");

  // A pan starts at the pointer's own point, not at the snapped one it is given.
  MainVars.NewPosPix = TPixelPt{70, 80};
  MouseButton(TMouseButton::Middle, Osy{7, 8});
  EXPECT_EQ(MainVars.SavedPosMouse.x, PixelToWorld(MainVars.NewPosPix).x);
  EXPECT_EQ(MainVars.SavedPosMouse.y, PixelToWorld(MainVars.NewPosPix).y);
  MainVars.Mouse.Down = mdNone;
  MouseButton(TMouseButton::Left, Osy{9, 9});
  EXPECT_EQ(Drawing().size(), 1u);
}

TEST_F(CommandTest, ScaleAndSizeClicksTypeFactors) {
  PluginInputs.clear();
  MainVars.UserCmd = EndlessPlugin;
  Type("USER0");
  MainVars.SavePick = Osy{1, 1};
  MainVars.SelEnv1 = Osy{0, 0};
  MainVars.SelEnv3 = Osy{4, 2};
  MainVars.Mouse.Down = mdScale;
  MouseButton(TMouseButton::Left, Osy{-1, 5});
  MainVars.SelEnv3 = Osy{4, 0};  // no height: no factor, the click types nothing
  MouseButton(TMouseButton::Left, Osy{-1, 5});
  MainVars.Mouse.Down = mdSize;
  MouseButton(TMouseButton::Left, Osy{-1, 5});
  EXPECT_EQ(PluginInputs, (Lines{"USER0", "0.500000 2.000000", "4.000000 8.000000"}));
}

TEST_F(CommandTest, HistoryKeepsTheLastHundredLinesOldestFirst) {
  TypeAll({"LINE", "0 0", "1 1", ":esc"});
  EXPECT_EQ(HistoryText(), "?>LINE\nOdkud>0 0\nKam>1 1\nKam> CANCEL");
  for (int n = 0; n < 105; ++n) AddHistory("line " + std::to_string(n));
  const std::string text = HistoryText();
  EXPECT_EQ(text.substr(0, text.find('\n')), "line 5");
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), "line 104");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 99);

  Logged.clear();
  Type("HISTORY");
  EXPECT_EQ(Dialogs.TextTitle, "Historie");
  EXPECT_EQ(Dialogs.Text, text);
  EXPECT_EQ(Logged, (Lines{"Usr:HISTORY", "Sys:ComHistory Start", "Sys:HistDg Open", "Sys:HistDg Close",
                           "Sys:ComHistory End"}));
}

TEST_F(CommandTest, ResetReturnsToIdle) {
  TypeAll({"LINE", "0 0"});
  ResetCommandState();
  EXPECT_EQ(MainVars.ComCnt, -1);
  EXPECT_EQ(MainVars.ComLine2, "?>");
  EXPECT_TRUE(MainVars.LastCom.empty());
  EXPECT_TRUE(HistoryText().empty());
  EXPECT_EQ(MainVars.Prikaz[25].Orig, "LINE");  // the table stays
}

// Number texts are never cut: every digit of 1e300 (whose exact binary value is not a round
// number) is there, in every form the user or the log sees.
TEST(NumberTexts, LargeNumbersKeepEveryDigit) {
  Glob.DecNum = "0.000";
  const Extended big = 1e300L;
  const std::string exact = FixedNumText(big, 0);
  ASSERT_EQ(exact.size(), 301u);
  EXPECT_EQ(exact.substr(0, 19), "1000000000000000000");
  const struct {
    const char* name;
    std::string text, expected;
  } cases[] = {
      {"NumText", NumText(big), "1" + std::string(300, '0') + ".0"},
      {"NumText negative", NumText(-big), "-1" + std::string(300, '0') + ".0"},
      {"FixedNumText", FixedNumText(big, 3), exact + ".000"},
      {"FixedNumText of the largest size", std::to_string(FixedNumText(-1e4932L, 1).size()), "4936"},
      {"DecNumText", DecNumText(big), exact + ".000"},
      {"GeneralNumText", GeneralNumText(-1.25e300L), "-1.25e+300"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(GeneralNumText, ShortestForm) {
  EXPECT_EQ(GeneralNumText(10), "10");
  EXPECT_EQ(GeneralNumText(2.5L), "2.5");
  EXPECT_EQ(GeneralNumText(-3), "-3");
  EXPECT_EQ(GeneralNumText(-0.0L), "0");
  EXPECT_EQ(GeneralNumText(1.0L / 3), "0.333333333333333");
}

}  // namespace

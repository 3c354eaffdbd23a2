// The log viewer's model: indentation by phases, colours by category, the "Err:" view, the limit.
#include "model/state/log_view.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Gives each text the fixed time prefix a log entry carries, which the view can then strip or
// keep.
std::vector<std::string> Stamped(const Lines& texts) {
  std::vector<std::string> entries;
  for (const std::string& text : texts) entries.push_back("[10:00:00.000] " + text);
  return entries;
}

Lines Texts(const TLogView& view) {
  Lines texts;
  for (const TLogViewLine& line : view.Lines) texts.push_back(line.Text);
  return texts;
}

// Turns off the time column, so the expected lines are bare texts.
TLogView Untimed() {
  TLogView view;
  view.Options.ShowTime = false;
  return view;
}

}  // namespace

// "Start" opens a phase and "End" closes it. An "Open" and "Close" pair also indents its inside,
// with one space per level after the category's colon, so "Usr:ok" at depth 2 gets two spaces.
// "Sys:ComSet Start" is never closed, yet the date line and what follows are back at 0, and so is
// the final depth.
TEST(LogViewTest, PhasesIndentTheirInsideAndPairsRestoreTheIndentation) {
  TLogView view = Untimed();
  LogViewFill(view, Stamped({"Quillmark END", "Sys:ComNewText Start", "Sys:TextDg Open", "Usr:ok",
                             "Sys:TextDg Close", "Sys:ComNewText End", "Sys:After", "Err:Load KDF, the file ends early",
                             "Sys:ComSet Start", "-----[2026-12-13]-----", "Sys:Fresh"}));
  EXPECT_EQ(Texts(view), (Lines{"Quillmark END",  // an END with nothing open stays at 0
                                "Sys:ComNewText Start", "Sys: TextDg Open", "Usr:  ok", "Sys: TextDg Close",
                                "Sys:ComNewText End", "Sys:After", "Err:Load KDF, the file ends early",
                                "Sys:ComSet Start", "-----[2026-12-13]-----", "Sys:Fresh"}));
  EXPECT_EQ(view.Depth, 0);
}

TEST(LogViewTest, TimeAndIndentationFollowTheirButtons) {
  TLogView view;
  view.Options.Indent = false;
  // ShowTime keeps its default of on, so the stamp stays, and with Indent off no spaces are
  // inserted.
  LogViewFill(view, Stamped({"Sys:ComLine Start", "Sys:LineTo La:68 X:10 Y:10"}));
  EXPECT_EQ(Texts(view), (Lines{"[10:00:00.000] Sys:ComLine Start", "[10:00:00.000] Sys:LineTo La:68 X:10 Y:10"}));
  EXPECT_EQ(LogViewCaption(800), "SysLog (800)");
}

TEST(LogViewTest, ColoursByCategory) {
  // Both spellings of the error category are red. "Quillmark END" has no category colon and still
  // gets the Sys green.
  const std::pair<const char*, TColor> cases[] = {
      {"Err:FAILED Load CFG", 0x0000FF}, {"ERR:FAILED Save KDF", 0x0000FF}, {"Usr:ok", 0x00BBFF},
      {"Ops:Sort", 0x00FFFF},            {"CAM:Contour", 0xFF00FF},         {"OUT:Gcode", 0xFFFF00},
      {"Sys:ComLine Start", 0x00FF00},   {"Quillmark END", 0x00FF00}};
  for (const auto& [text, color] : cases) EXPECT_EQ(LogEntryColor("[10:00:00.000] " + std::string(text)), color) << text;
}

TEST(LogViewTest, TheErrorViewAndTheLineLimit) {
  TLogView view = Untimed();
  view.Options.ErrorsOnly = true;
  LogViewFill(view, Stamped({"Sys:A", "Err:one", "Usr:B", "ERR:two"}));
  EXPECT_EQ(Texts(view), (Lines{"Err:one", "ERR:two"}));
  // In the errors-only view, appending a non-error entry is rejected and returns false.
  EXPECT_FALSE(LogViewAppend(view, "[10:00:00.001] Sys:C"));

  TLogView limited = Untimed();
  limited.Limit = 3;
  // Limit 3 keeps the newest three lines. Each append that fits drops the oldest line.
  LogViewFill(limited, Stamped({"Sys:1", "Sys:2", "Sys:3", "Sys:4"}));
  EXPECT_EQ(Texts(limited), (Lines{"Sys:2", "Sys:3", "Sys:4"}));
  EXPECT_TRUE(LogViewAppend(limited, "[10:00:00.001] Sys:5"));
  EXPECT_EQ(Texts(limited), (Lines{"Sys:3", "Sys:4", "Sys:5"}));
  // With a negative limit, an append leaves the view with no lines at all.
  limited.Limit = -5;
  LogViewAppend(limited, "[10:00:00.002] Sys:6");
  EXPECT_TRUE(limited.Lines.empty());
}

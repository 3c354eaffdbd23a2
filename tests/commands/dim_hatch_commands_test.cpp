// The dimension and hatch commands through the command line: the offered text, the refusals.
#include <algorithm>
#include <cstring>

#include "command_fixture.h"
#include "model/entities/pline.h"
#include "model/entities/text_record.h"
#include "model/records/record_lists.h"
#include "text/font_table.h"
#include "text/text_entity.h"

namespace {

class DimHatchCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // A font left by an earlier test is freed first, so LoadInternalFont starts from nothing;
    // TearDown frees it again for the next test.
    FontFreeMem();
    ASSERT_TRUE(LoadInternalFont());
    InstallTextHooks();
  }
  void TearDown() override {
    FontFreeMem();
    CommandTest::TearDown();
  }
  bool WasLogged(const std::string& line) const {
    return std::find(Logged.begin(), Logged.end(), line) != Logged.end();
  }
  // The text of the one dimension group made last.
  static ParText DimText() {
    // DataEnd is the record appended last; a dimension is expected to be a group whose last member
    // is its text record.
    const Adr g = MainVars.DataEnd;
    EXPECT_EQ(RecKind(g), KindGroup);
    return ReadTextRecord(GroupEnd(g));
  }
  // What the drawing file keeps of every record: all but the list links and the marks.
  static std::string DrawingBytes() {
    std::string bytes;
    // Copies each record from OffSize up to OffFlags, then from OffKind to its end, leaving out
    // the span in between, so a refused command that only clears selection marks still compares
    // equal.
    for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
      const char* at = reinterpret_cast<const char*>(AdrPtr(rec));
      bytes.append(at + OffSize, OffFlags - OffSize);
      bytes.append(at + OffKind, size_t(RecSize(rec)) - OffKind);
    }
    return bytes;
  }
};

TEST_F(DimHatchCommandTest, LinearOffersTheMeasuredValueToConfirmOrEdit) {
  // Each command offers the measured value after "Text>". An empty answer keeps it; 100 - 0 gives
  // "100.0".
  TypeAll({"DIMHOR", "0 0", "100 0", "50 10"});
  EXPECT_EQ(MainVars.ComLine2, "Text>100.0");
  Type("");
  EXPECT_EQ(DimText().Text, "100.0");
  TypeAll({"DIMVERT", "0 0", "3 40", "-10 20"});
  EXPECT_EQ(MainVars.ComLine2, "Text>40.0");
  // DIMVERT from (0,0) to (3,40) offers "40.0". Two backspaces leave "40", and typing "5 mm" gives
  // "405 mm".
  Backspace();
  Backspace();
  Type("5 mm");
  EXPECT_EQ(DimText().Text, "405 mm");
  EXPECT_TRUE(WasLogged("Usr:Param text:100.0"));  // the parameter as the previous dimension left it
  TypeAll({"DIMROT", "0 0", "30 40", "0 10"});
  EXPECT_EQ(MainVars.ComLine2, "Text>50.0");
  // DIMROT from (0,0) to (30,40) measures 50. Four backspaces remove all of "50.0", and the empty
  // text is stored as "?".
  for (int i = 0; i < 4; ++i) Backspace();
  Type("");
  EXPECT_EQ(DimText().Text, "?");
  Glob.DimDecForm = "0.000";
  TypeAll({"DIMHOR", "0 0", "1 0", "0 5"});
  EXPECT_EQ(MainVars.ComLine2, "Text>1.000");
  // The offered "1.000" plus 300 typed characters is cut to its first 255 characters.
  Type(std::string(300, 'x'));
  EXPECT_EQ(DimText().Text, ("1.000" + std::string(300, 'x')).substr(0, 255));
  // Four dimensions so far, one group each. The drawing is marked unsaved.
  EXPECT_EQ(Drawing().size(), 4u);
  EXPECT_FALSE(MainVars.FileSaved);
  // "X" is no point: the command ends (ComCnt -1) and adds nothing.
  TypeAll({"DIMHOR", "0 0", "X"});
  EXPECT_TRUE(WasLogged("Err:Wrong pickpoint (X)"));
  EXPECT_EQ(MainVars.ComCnt, -1);
  EXPECT_EQ(Drawing().size(), 4u);
}

TEST_F(DimHatchCommandTest, AngleOffersDegreesAndRefusesPointsAtTheVertex) {
  // The arc point (-5,-5) lies opposite the quarter between the rays, so the angle through it is
  // 270.
  TypeAll({"DIMANGLE", "0 0", "10 0", "0 10", "-5 -5"});
  EXPECT_EQ(MainVars.ComLine2, "Text>270.0°");
  EXPECT_TRUE(WasLogged("Usr:Dim angle:270.0"));
  Type("");
  // The prompt shows the degree sign, while the stored text holds the byte \xB0.
  EXPECT_EQ(DimText().Text, "270.0\xB0");
  // A ray point at the vertex, an arc point at the vertex: refused; an unreadable arc point: silent.
  TypeAll({"DIMANGLE", "1 1", "1 1"});
  EXPECT_TRUE(WasLogged("Err:Wrong pickpoint (1 1)"));
  TypeAll({"DIMANGLE", "0 0", "10 0", "0 10", "0 0"});
  EXPECT_TRUE(WasLogged("Err:Wrong pickpoint (0 0)"));
  // Cleared so that only this run's lines are checked for "Err:".
  Logged.clear();
  TypeAll({"DIMANGLE", "0 0", "10 0", "0 10", "Y"});
  EXPECT_TRUE(WasLogged("Sys:ComDimAngle End"));
  EXPECT_TRUE(std::none_of(Logged.begin(), Logged.end(),
                           [](const std::string& l) { return l.rfind("Err:", 0) == 0; }));
  EXPECT_EQ(MainVars.ComCnt, -1);
  // Only the first angle dimension was made; every refused or ended run added nothing.
  EXPECT_EQ(Drawing().size(), 1u);
  EXPECT_EQ(MainVars.ViewStart, 0);  // the markers are gone
}

TEST_F(DimHatchCommandTest, LeaderTakesLegsUntilAnInputThatIsNoPoint) {
  // "@10 0" is relative to the last point, giving (20,10).
  TypeAll({"DIMLEADER", "0 0", "10 10", "@10 0"});
  EXPECT_NE(MainVars.ViewStart, 0);  // the legs are shown
  Type("");
  // An empty line is no point. It is logged as a wrong pickpoint and ends the legs, and the text
  // prompt follows.
  EXPECT_TRUE(WasLogged("Err:Wrong pickpoint ()"));
  EXPECT_EQ(MainVars.ComLine2, "Text>");
  Type("Pozor");
  EXPECT_TRUE(WasLogged("Usr:Param Text:Pozor"));
  const Adr g = MainVars.DataEnd;
  ASSERT_EQ(GroupCount(g), 3);
  // Three segments: the two legs and the shoulder under the text.
  EXPECT_EQ(PlineSegCount(GroupStart(g)), 3);
  EXPECT_EQ(ReadTextRecord(GroupEnd(g)).Text, "Pozor");
  EXPECT_EQ(MainVars.ViewStart, 0);
}

struct TRefusal {
  const char* Name;
  // Each case's outlines are built in turn, and HATCH must refuse them with its message.
  std::vector<std::vector<Osy>> Outlines;  // closed unless a single segment
  const char* Message;
};

TEST_F(DimHatchCommandTest, HatchRefusesOutlinesThatBoundNoArea) {
  const TRefusal refusals[] = {
      {"open", {{{0, 0}, {10, 0}}}, "Jsou vybrány otevřené objekty"},
      {"self-crossing", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, "Počet nalezených smyček: 1"},
      {"mutually crossing",
       {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{5, 5}, {15, 5}, {15, 15}, {5, 15}}},
       "Objekty se navzájem protínají"},
  };
  for (const TRefusal& r : refusals) {
    SCOPED_TRACE(r.Name);
    // Empties the drawing so each case starts alone.
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    for (const std::vector<Osy>& pts : r.Outlines) {
      ASSERT_TRUE(InitPlineBuilder());
      PlineBegin(pts[0]);
      for (size_t i = 1; i < pts.size(); ++i) PlineLineTo(pts[i]);
      // Closed back to the first point only when there are more than two points. The two-point
      // "open" case stays open.
      if (pts.size() > 2) PlineLineTo(pts[0]);
      const Adr rec = PlineEnd(68, MainVars.DataStart, MainVars.DataEnd);
      // Selected so the test can see the refusal clear the selection.
      SetRecFlags(rec, RecFlags(rec) | FlagSelected);
    }
    const std::string before = DrawingBytes();
    Dialogs.Messages.clear();
    TypeAll({"HATCH", ""});
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{r.Message});
    EXPECT_EQ(MainVars.ComCnt, -1);
    for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) EXPECT_FALSE(RecSelected(rec));
    // The drawing must be unchanged apart from the skipped marks, and nothing is left in the save
    // list.
    EXPECT_EQ(DrawingBytes(), before);
    EXPECT_EQ(MainVars.SaveStart, 0);
  }
}

TEST_F(DimHatchCommandTest, HatchSpacingsThatWouldNeverEndAreRefusedAtOnce) {
  const struct {
    const char* Dist;
    const char* Line;
  } cases[] = {{"0", "Err:Wrong dist or angle (0/0)"},
               {"-1", "Err:Wrong dist or angle (-1/0)"},
               {"0,0000001", "Err:Wrong dist or angle (0,0000001/0)"},
               {"0.00001", "Err:Too many hatch lines (1200000)"}};
  EnPline.RectangleAdd(Osy{0, 0}, Osy{10, 10}, 68, MainVars.DataStart, MainVars.DataEnd);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Dist);
    // Selected again on each pass, since a refused hatch clears the selection.
    SetRecFlags(MainVars.DataStart, RecFlags(MainVars.DataStart) | FlagSelected);
    Dialogs.Messages.clear();
    TypeAll({"HATCH", "", c.Dist, "0"});
    EXPECT_TRUE(WasLogged(c.Line));
    EXPECT_EQ(Drawing().size(), 1u);
    EXPECT_EQ(MainVars.ComCnt, -1);
    EXPECT_EQ(MainVars.SaveStart, 0);
  }
  // Only the last case, which gets past the distance check, shows a message; the first three are
  // refused with a log line alone.
  EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Neprovedeno, příliš mnoho šraf"});
  // INTELIHATCH asks for distance and angle first and refuses a zero distance at once.
  TypeAll({"INTELIHATCH", "0", "45"});
  EXPECT_TRUE(WasLogged("Err:Wrong dist or angle (0/45)"));
  EXPECT_EQ(MainVars.ComCnt, -1);
}

// Two squares sharing a side, picked one after the other, are hatched as one area; a pick outside
// every area shows its message and the others are hatched.
TEST_F(DimHatchCommandTest, InteliHatchJoinsAreasSharingABorder) {
  EnPline.RectangleAdd(Osy{0, 0}, Osy{10, 10}, 68, MainVars.DataStart, MainVars.DataEnd);
  EnPline.RectangleAdd(Osy{10, 0}, Osy{20, 10}, 68, MainVars.DataStart, MainVars.DataEnd);
  EnPline.RectangleAdd(Osy{50, 0}, Osy{60, 10}, 1, MainVars.DataStart, MainVars.DataEnd);  // not on "Orig"
  // The pick at 55 5 lies in the square on layer 1, which is not taken as a border, so that area
  // fails. The empty line ends the picks.
  TypeAll({"INTELIHATCH", "1", "0", "5 5", "15 5", "55 5", ""});
  EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Nepodařilo se vytvořit všechny oblasti pro výplně."});
  EXPECT_TRUE(WasLogged("Err:Wrong pickpoint ()"));
  int across = 0, hatch = 0;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    // Hatch lines are one-segment polylines, while the outlines have four segments.
    if (PlineSegCount(rec) != 1) continue;
    ++hatch;
    const Osy s = EnPline.StartPt(rec), e = EnPline.EndPt(rec);
    // No hatch line reaches beyond x = 20, so the square on layer 1 got none.
    EXPECT_LE(std::max(s.x, e.x), 20 + 1e-9);
    across += std::fabs(std::fabs(s.x - e.x) - 20) < 1e-9;
  }
  EXPECT_EQ(across, 9);  // y = 1 .. 9 run across both squares in one piece
  EXPECT_GE(hatch, 9);
  // The save, area and view lists are all left empty.
  EXPECT_EQ(MainVars.SaveStart, 0);
  EXPECT_EQ(MainVars.AreaStart, 0);
  EXPECT_EQ(MainVars.ViewStart, 0);
}

}  // namespace

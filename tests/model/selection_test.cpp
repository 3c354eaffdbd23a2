// Tests of the selection marks: select and deselect through groups and texts, the saved selection.
#include <gtest/gtest.h>

#include "model/editor/selection.h"
#include "store_fixture.h"

namespace {

class SelectionTest : public StoreTest {
 protected:
  // Drawing: point, group(point, group(point)), text owning a group of one point.
  void SetUp() override {
    StoreTest::SetUp();
    // s and e alias the drawing's top-level bounds, so records added through them are top level,
    // while member points go into local ranges that their groups then take in.
    Adr& s = MainVars.DataStart;
    Adr& e = MainVars.DataEnd;
    Point = AddPoint(s, e);
    Adr innerStart = 0, innerEnd = 0;
    InnerMember = AddPoint(innerStart, innerEnd);
    Adr outerStart = 0, outerEnd = 0;
    OuterMember = AddPoint(outerStart, outerEnd);
    Inner = AddGroup(innerStart, innerEnd, outerStart, outerEnd);
    Outer = AddGroup(outerStart, outerEnd, s, e);
    Text = AddText(s, e, 2);
    // Owned is the group the text refers to, OwnedMember its first record.
    Owned = TextAdrGroup(Text);
    OwnedMember = GroupStart(Owned);
  }

  // Record addresses, zero until SetUp fills them.
  Adr Point = 0, Outer = 0, OuterMember = 0, Inner = 0, InnerMember = 0, Text = 0, Owned = 0, OwnedMember = 0;
};

// The member of the text's group starts marked and is still expected unmarked after SelectAll.
TEST_F(SelectionTest, SelectAllMarksEveryDepthButNotATextsOutline) {
  SetRecFlags(OwnedMember, FlagNew | FlagSelected);
  SelectAll(MainVars.DataStart, MainVars.DataEnd);
  for (Adr rec : {Point, Outer, OuterMember, Inner, InnerMember, Text}) EXPECT_TRUE(RecSelected(rec)) << rec;
  EXPECT_FALSE(RecSelected(OwnedMember));
  // Only the selected bit changes; FlagNew stays.
  EXPECT_EQ(RecFlags(Point), FlagNew | FlagSelected) << "other bits stay";
}

// DeselectAll also clears the text's group and its member, which SelectAll leaves alone.
TEST_F(SelectionTest, DeselectAllClearsEveryDepthAndTheTextsOutline) {
  SelectAll(MainVars.DataStart, MainVars.DataEnd);
  SetRecFlags(Owned, FlagNew | FlagSelected);
  SetRecFlags(OwnedMember, FlagNew | FlagSelected);
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  for (Adr rec : {Point, Outer, OuterMember, Inner, InnerMember, Text, Owned, OwnedMember}) {
    EXPECT_EQ(RecFlags(rec), FlagNew) << rec;
  }
}

TEST_F(SelectionTest, ApplySelectionBringsBackTheSavedMarks) {
  SetRecFlags(Point, FlagNew | FlagSelected);
  SetRecFlags(Text, FlagNew | FlagSelected);
  // Only top-level records get saved flags; the member's saved flags stay 0.
  SaveSelection();
  EXPECT_EQ(RecSavedFlags(Point), FlagNew | FlagSelected);
  EXPECT_EQ(RecSavedFlags(Outer), FlagNew);
  EXPECT_EQ(RecSavedFlags(OuterMember), 0) << "members are not saved";
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);

  ApplySelection();
  EXPECT_TRUE(RecSelected(Point));
  EXPECT_TRUE(RecSelected(Text));
  EXPECT_FALSE(RecSelected(Outer));
  // Point and Text give a count of "2", with one command-line change and one redraw.
  EXPECT_EQ(MainVars.PanelSelect, "2");
  EXPECT_EQ(Ui.CommandLineChanges, 1);
  EXPECT_EQ(Ui.Redraws, 1);
}

// Recalling the previous selection after marking again must not unmark a saved record.
TEST_F(SelectionTest, ApplySelectionAddsToTheMarksMadeSince) {
  SetRecFlags(Point, FlagNew | FlagSelected);
  SaveSelection();
  SetRecFlags(Outer, FlagNew | FlagSelected);
  ApplySelection();
  EXPECT_TRUE(RecSelected(Point));
  EXPECT_TRUE(RecSelected(Outer));
  EXPECT_FALSE(RecSelected(Text));
  // Outer, marked after saving, stays marked, so the count is Point plus Outer.
  EXPECT_EQ(MainVars.PanelSelect, "2");
}

// Outer counts but InnerMember does not, giving "1"; after SelectAll the top level holds Point,
// Outer and Text, giving "3". Each CountSelection call adds one command-line change.
TEST_F(SelectionTest, CountSelectionCountsTopLevelRecordsOnly) {
  SetRecFlags(Outer, FlagNew | FlagSelected);
  SetRecFlags(InnerMember, FlagNew | FlagSelected);
  CountSelection();
  EXPECT_EQ(MainVars.PanelSelect, "1");
  SelectAll(MainVars.DataStart, MainVars.DataEnd);
  CountSelection();
  EXPECT_EQ(MainVars.PanelSelect, "3");
  EXPECT_EQ(Ui.CommandLineChanges, 2);
}

}  // namespace

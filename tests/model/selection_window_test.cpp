// Selection by window, crossing and single pick over each entity kind.
#include "model/editor/selection_window.h"

#include "entity_fixture.h"
#include "model/editor/selection.h"
#include "model/entities/group.h"
#include "model/state/state.h"

namespace {

class SelectionWindowTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    Glob.TabLayer[LayerOrig].Show = true;
    Adr& s = MainVars.DataStart;
    Adr& e = MainVars.DataEnd;
    inside = MakePline(Osy{1, 1}, {{0, Osy{4, 4}}}, s, e);
    across = MakePline(Osy{3, 3}, {{0, Osy{8, 3}}}, s, e);
    // A half circle right of x = 6 through (7, 0), its ends outside the box below.
    arc = MakePline(Osy{6, -6}, {{Pi, Osy{6, 6}}}, s, e);
    point = AddPoint(s, e, LayerOrig, 2);
  }
  std::vector<bool> Marks() const {
    return {RecSelected(inside), RecSelected(across), RecSelected(arc), RecSelected(point)};
  }
  Adr inside = 0, across = 0, arc = 0, point = 0;
};

// Box (0, -1)..(5, 5): the window takes what lies wholly inside, the crossing what it touches.
TEST_F(SelectionWindowTest, WindowTakesWhatIsInsideCrossingWhatItTouches) {
  SelectByWindow(Osy{0, -1}, Osy{5, 5}, SelWindow);
  EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(MainVars.PanelSelect, "2");
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  SelectByWindow(Osy{0, -1}, Osy{5, 5}, SelCrossing);
  EXPECT_EQ(Marks(), (std::vector<bool>{true, true, false, true}));
  // The arc is touched only by crossing an edge of the box: (6.5, -1)..(20, 1).
  SelectByWindow(Osy{6.5L, -1}, Osy{20, 1}, SelCrossing);
  EXPECT_TRUE(RecSelected(arc));
  SelectByWindow(Osy{0, -7}, Osy{20, 7}, SelWindow);  // a second hit deselects
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false, false}));
}

// A pick changes only the first record it hits, so picks at one place toggle that record.
TEST_F(SelectionWindowTest, SinglePickChangesTheFirstRecordHit) {
  SelectByWindow(Osy{2.9L, 2.9L}, Osy{3.1L, 3.1L}, SelPick);
  EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, false}));
  SelectByWindow(Osy{2.9L, 2.9L}, Osy{3.1L, 3.1L}, SelPick);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false, false}));
  SelectByWindow(Osy{4.9L, 2.9L}, Osy{5.1L, 3.1L}, SelPick);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(SelectionWindowTest, HiddenRecordsAreNeverHit) {
  Glob.TabLayer[1].Show = false;
  SetRecLayer(point, 1);
  SelectByWindow(Osy{0, -7}, Osy{20, 7}, SelCrossing);
  EXPECT_EQ(Marks(), (std::vector<bool>{true, true, true, false}));
}

// A group toggles in a window when every member changed, in a crossing when any did.
TEST_F(SelectionWindowTest, GroupsFollowTheirMembers) {
  Adr group = GroupList(false, MainVars.DataStart, MainVars.DataEnd);
  ASSERT_NE(group, 0);
  LinkRec(group, MainVars.DataStart, MainVars.DataEnd);
  EXPECT_FALSE(EnGroup.Select(group, Osy{0, -1}, Osy{5, 5}, true));
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  EXPECT_TRUE(EnGroup.Select(group, Osy{0, -1}, Osy{5, 5}, false));
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  EXPECT_TRUE(EnGroup.Select(group, Osy{0, -7}, Osy{20, 7}, true));
}

}  // namespace

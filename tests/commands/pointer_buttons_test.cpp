// The pointer pipeline from pixels: grid snap, ortho, object snap clicks, selection gestures and the
// snap steps.
#include "commands/pointer_buttons.h"

#include "command_fixture.h"
#include "commands/command_steps.h"
#include "commands/history.h"
#include "model/editor/object_snap.h"
#include "model/entities/pline.h"
#include "view/overlay.h"
#include "view/view_transform.h"

namespace {

// A window whose redraw runs the pointer's part, as the desktop program's does.
struct TPointerUi : TRecordingUi {
  void Redraw() override { PointerUpdate(); }
};

// 10 pixels per millimetre, the drawing's origin at the bottom-left pixel of a 1000 x 700 area.
class PointerTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    MainVars.Ports.Ui = &PointerUi;
    RecalcOkno();
    Glob.BoduNaMm = 10;
    Glob.ZoomMin = Osy{0, 0};
    Glob.TabLayer[LayerOrig].Show = true;
  }
  static TPixelPt Pixel(const Osy& p) {
    TPixelPt at;
    WorldToPixel(p, at);
    return at;
  }
  static void MoveTo(const Osy& p) { PointerMoved(Pixel(p)); }
  static void Click(const Osy& p) {
    MoveTo(p);
    PointerPress(TMouseButton::Left);
    PointerRelease(TMouseButton::Left);
  }
  static void Drag(const Osy& from, const Osy& to) {
    MoveTo(from);
    PointerPress(TMouseButton::Left);
    MoveTo(to);
    PointerRelease(TMouseButton::Left);
  }
  static void ExpectPos(const Osy& p) {
    EXPECT_NEAR(double(MainVars.PosMouse.x), double(p.x), 1e-9);
    EXPECT_NEAR(double(MainVars.PosMouse.y), double(p.y), 1e-9);
  }
  TPointerUi PointerUi;
};

TEST_F(PointerTest, GridSnapIsSkippedWithObjectSnapOn) {
  Glob.SnapOnMnu = true;
  Glob.SnapDist = Osy{10, 10};
  MoveTo(Osy{14, 26});
  ExpectPos(Osy{10, 30});
  EXPECT_EQ(MainVars.LabelCoord, "10.000  30.000");
  MainVars.Mouse.OsnapAuto.Enabled = true;
  MoveTo(Osy{14, 26});
  ExpectPos(Osy{14, 26});
}

TEST_F(PointerTest, OrthoFromTheLastPointInARubberBand) {
  Glob.OrthoOnMnu = true;
  MainVars.PickPoint = Osy{0, 0};
  MainVars.Mouse.NextMove = mmLine;
  PointerUpdate();
  MoveTo(Osy{10, 3});
  ExpectPos(Osy{10, 0});
  EXPECT_EQ(MainVars.LabelParam, "10.000 < 0.000");
  MoveTo(Osy{3, 10});
  ExpectPos(Osy{0, 10});
  MainVars.Mouse.NextMove = mmCross;  // the crosshair alone is never bent
  PointerUpdate();
  MoveTo(Osy{3, 10});
  ExpectPos(Osy{3, 10});
}

// A click types the snapped point, not the pointer's, in the same number format as any other click;
// the status bar shows the point while its marker is shown.
TEST_F(PointerTest, ClickTakesTheObjectSnapPoint) {
  EnPline.LineAdd(Osy{0, 0}, Osy{20, 0}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
  MainVars.Mouse.OsnapAuto.Enabled = true;
  SetOsnapKind(OsnapEnd, true);
  Type("POINT");
  MoveTo(Osy{19.5L, 0.3L});
  EXPECT_EQ(MainVars.LabelCoord, "20.000  0.000");
  Click(Osy{19.5L, 0.3L});
  EXPECT_EQ(Logged.back(), "Sys:ComPoint End");
  EXPECT_NE(std::find(Logged.begin(), Logged.end(), "Sys:PointTo La:68 X:20 Y:0"), Logged.end());
  EXPECT_NE(HistoryText().find("20.000 0.000"), std::string::npos) << HistoryText();
  Type("POINT");
  Click(Osy{50.04L, 40});  // far from the line: no snap
  EXPECT_EQ(MainVars.LabelCoord, "50.000  40.000");
  EXPECT_NE(HistoryText().find("50.000 40.000"), std::string::npos) << HistoryText();
}

// Left to right a window, right to left a crossing, a still click a pick.
TEST_F(PointerTest, SelectionGestures) {
  Adr inside = 0, across = 0;
  inside = EnPline.RectangleAdd(Osy{10, 10}, Osy{20, 20}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
  across = EnPline.RectangleAdd(Osy{15, 15}, Osy{40, 40}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
  AskSelection("Vyber objekty>");
  Drag(Osy{5, 5}, Osy{30, 30});
  EXPECT_TRUE(RecSelected(inside));
  EXPECT_FALSE(RecSelected(across));
  EXPECT_EQ(MainVars.Mouse.NextMove, mmSel);
  Drag(Osy{30, 30}, Osy{5, 5});
  EXPECT_FALSE(RecSelected(inside));
  EXPECT_TRUE(RecSelected(across));
  EXPECT_EQ(MainVars.PanelSelect, "1");
  Click(Osy{15, 20});  // on both outlines: only the first changes
  EXPECT_TRUE(RecSelected(inside));
  EXPECT_TRUE(RecSelected(across));
}

TEST_F(PointerTest, SnapStepsStayWithinTheirLimits) {
  Glob.SnapDist = Osy{60, 10};
  Glob.SnapRatio = 2;
  EXPECT_FALSE(SnapStepUp());  // snap off
  Glob.SnapOnMnu = true;
  EXPECT_FALSE(SnapStepUp());  // 100 would be passed in x
  EXPECT_TRUE(SnapStepDown());
  EXPECT_EQ(MainVars.PanelSnap, "30.0000");
  EXPECT_TRUE(SnapStepUp());  // exactly 100 is allowed
  EXPECT_TRUE(SnapStepDown());
  Glob.SnapDist = Osy{1.5e-4L, 1};  // below 1e-4 in x
  EXPECT_FALSE(SnapStepDown());
  Glob.ASnapDist = 90;
  EXPECT_FALSE(AngleStepUp());
  Glob.ASnapOnMnu = true;
  EXPECT_FALSE(AngleStepUp());
  EXPECT_TRUE(AngleStepDown());
  EXPECT_EQ(MainVars.PanelASnap, "45.0");
}

}  // namespace

// The view commands on the command line: ZOOMW's two corners, and F2-F5, Ctrl+W and REDRAW as
// their menu items run them, also while another command runs.
#include <string>

#include "command_fixture.h"
#include "view/zoom.h"

namespace {

class ZoomCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ComZoomLim();  // 1000 x 700 pixels, the limits (0,0)-(300,200) framed
    Logged.clear();
  }
  static std::string Window() {
    char text[160];
    std::snprintf(text, sizeof text, "(%.6Lg %.6Lg)-(%.6Lg %.6Lg) #%d", Glob.ZoomMin.x, Glob.ZoomMin.y,
                  Glob.ZoomMax.x, Glob.ZoomMax.y, Glob.ZoomIndex);
    return text;
  }
};

// 30 x 10 is wider than the area's 1000:700, so the window grows upwards to 30 x 21; a relative
// second corner is taken from the first.
TEST_F(ZoomCommandTest, ZoomWindowFromTwoCornersInEitherOrder) {
  for (const auto& corners : {std::pair{"10 20", "@30 10"}, std::pair{"40 30", "10 20"}}) {
    ComZoomLim();
    TypeAll({"ZOOMW", corners.first});
    EXPECT_EQ(MainVars.ComLine2, "Druhý roh>");
    EXPECT_EQ(MainVars.Mouse.NextMove, mmWin);
    Type(corners.second);
    EXPECT_EQ(Window(), "(10 20)-(40 41) #4");
    EXPECT_EQ(MainVars.ComCnt, -1);
  }
  EXPECT_EQ(Logged.front(), "Usr:ZOOMW");
  EXPECT_EQ(Logged[1], "Sys:ComZoomWindow Start");
  EXPECT_EQ(Logged.back(), "Sys:ComZoomWindow End");
}

TEST_F(ZoomCommandTest, AWindowThatCannotBeMadeChangesNothing) {
  const std::string before = Window();
  struct TCase {
    const char* First;
    const char* Second;
    const char* Error;  // the log line, or "" for none
  } cases[] = {
      {"10 20", "10 20", ""},  // a double click
      {"10 20", "10.01 40", ""},
      {"10 20", "kam", "Err:Wrong pickpoint (KAM)"},
      {"odkud", nullptr, "Err:Wrong pickpoint (ODKUD)"},
  };
  for (const TCase& c : cases) {
    Logged.clear();
    TypeAll({"ZOOMW", c.First});
    if (c.Second != nullptr) Type(c.Second);
    EXPECT_EQ(MainVars.ComCnt, -1) << c.First;
    EXPECT_EQ(Window(), before);
    const bool logged = std::find(Logged.begin(), Logged.end(), std::string(c.Error)) != Logged.end();
    EXPECT_EQ(logged, *c.Error != 0) << c.First;
  }
}

TEST_F(ZoomCommandTest, ShortcutsRunTheViewOperationsBesideARunningCommand) {
  TypeAll({"LINE", "0 0"});
  MainVars.PosMouse = Osy{150, 100};
  ASSERT_TRUE(ShortcutKey("F2"));
  EXPECT_EQ(Glob.ZoomIndex, 4);
  ASSERT_TRUE(ShortcutKey("F3"));
  EXPECT_EQ(Glob.ZoomIndex, 0);
  ASSERT_TRUE(ShortcutKey("F2"));
  ASSERT_TRUE(ShortcutKey("F4"));  // an empty drawing: the limits, the history restarted
  EXPECT_EQ(Glob.ZoomIndex, 0);
  ASSERT_TRUE(ShortcutKey("F5"));
  EXPECT_EQ(MainVars.Command[0], "LINE") << "the line still runs";
  EXPECT_EQ(MainVars.ComCnt, 1);
  EXPECT_EQ(Logged,
            (std::vector<std::string>{"Usr:LINE", "Sys:ComLine Start", "Usr:ZoomIn", "Usr:ZoomPreview",
                                      "Usr:ZoomIn", "Usr:ZoomObject", "Usr:ZoomLimits"}));
  ASSERT_TRUE(ShortcutKey("Ctrl+W"));
  EXPECT_EQ(MainVars.Command[0], "ZOOMW");
  EXPECT_EQ(MainVars.ComLine2, "První roh>");
}

}  // namespace

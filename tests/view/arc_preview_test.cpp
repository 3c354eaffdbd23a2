// The arc and tangent rubber bands of ARC and POLYLINE: the segment shown, its turn and its measure.
#include <gtest/gtest.h>

#include "view/pointer_point.h"
#include "view_fixture.h"

namespace {

struct TArcPreviewCase {
  const char* Name;
  TMouseMove Move;
  Osy Pointer;
  Extended Alfa;  // degrees
  bool Limited;
  Osy End;
};

class ArcPreviewCases : public ViewTest, public ::testing::WithParamInterface<TArcPreviewCase> {};

// ArcStart (0, 0), ArcEnd (10, 0), Tangent along +x, PickPoint at ArcStart.
TEST_P(ArcPreviewCases, SegmentAndTurn) {
  const TArcPreviewCase& c = GetParam();
  MainVars.ArcStart = MainVars.PickPoint = Osy{0, 0};
  MainVars.ArcEnd = Osy{10, 0};
  MainVars.Tangent = 0;
  const TArcPreview arc = ArcPreview(c.Move, c.Pointer);
  EXPECT_NEAR(double(arc.Alfa * 180 / Pi), double(c.Alfa), 1e-9);
  EXPECT_EQ(arc.Limited, c.Limited);
  EXPECT_NEAR(double(arc.E.x), double(c.End.x), 1e-9);
  EXPECT_NEAR(double(arc.E.y), double(c.End.y), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Previews, ArcPreviewCases,
    ::testing::Values(
        // ARC's third point gives the direction the arc leaves its start: up means clockwise.
        TArcPreviewCase{"ArcLeavingUpIsAClockwiseHalfCircle", mmArc, {0, 10}, -180, false, {10, 0}},
        TArcPreviewCase{"ArcLeavingAt45Degrees", mmArc, {10, 10}, -90, false, {10, 0}},
        TArcPreviewCase{"ArcTurnBeyondAQuarterIsLimited", mmArc, {-10, 1}, -180, true, {10, 0}},
        TArcPreviewCase{"ArcAlongTheChordIsStraight", mmArc, {20, 0}, 0, false, {10, 0}},
        // POLYLINE's tangent arc to the pointer: a left turn of 45 degrees bends by 90.
        TArcPreviewCase{"TangentArcLeftTurn", mmArcTg, {10, 10}, 90, false, {10, 10}},
        TArcPreviewCase{"TangentArcRightTurn", mmArcTg, {10, -10}, -90, false, {10, -10}},
        TArcPreviewCase{"TangentArcBackwardsIsLimited", mmArcTg, {-10, 1}, 180, true, {-10, 1}},
        // The tangent line keeps the tangent's direction and takes the pointer's distance.
        TArcPreviewCase{"TangentLineTakesTheLength", mmLineTg, {3, 4}, 0, false, {5, 0}}),
    [](const ::testing::TestParamInfo<TArcPreviewCase>& info) { return std::string(info.param.Name); });

TEST_F(ViewTest, ArcMeasureGivesRadiusAndAngle) {
  MainVars.ArcStart = MainVars.PickPoint = Osy{0, 0};
  MainVars.ArcEnd = Osy{10, 0};
  MainVars.Mouse.Move = mmArc;
  MainVars.PosMouse = Osy{10, 10};  // a quarter circle of radius 7.071
  EXPECT_EQ(MeasureText(), "R=7.071 <-90.000");
  MainVars.PosMouse = Osy{20, 0};  // straight: the radius is "infinite"
  EXPECT_EQ(MeasureText(), "R=1000000.000 <0.000");
}

}  // namespace

// Tests of the shape interpreter: every code, the bounds that keep hostile fonts harmless, the
// transform, and stroking whole texts.
#include "text/shp_interpreter.h"

#include "text_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr Extended Deg = Pi / 180;

// Strokes shape 65 ("A") of a font holding it and the other shapes given.
TRecordingSink StrokeShape(const Bytes& shape, std::vector<std::pair<int, Bytes>> others = {}) {
  others.push_back({65, shape});
  TextTest::InstallFont("T.SHP", others);
  TRecordingSink sink;
  StrokeText(TextTest::Text("A"), sink);
  return sink;
}

// Where the current point ends: shape 65 followed by a pen-down marker character "Z".
Osy EndPoint(const Bytes& shape, std::vector<std::pair<int, Bytes>> others = {}) {
  others.push_back({65, shape});
  others.push_back({90, {1, 0}});
  TextTest::InstallFont("T.SHP", others);
  TRecordingSink sink;
  StrokeText(TextTest::Text("AZ"), sink);
  return sink.Of(TStrokeEvent::PenDown).back().A;
}

struct TMoveCase {
  const char* Name;
  Bytes Shape;
  Osy End;
  int Lines;  // strokes drawn
};

class ShapeMoveTest : public TextTest, public ::testing::WithParamInterface<TMoveCase> {};

TEST_P(ShapeMoveTest, EndsWhereTheCodesLead) {
  ExpectNear(EndPoint(GetParam().Shape), GetParam().End);
  EXPECT_EQ(int(StrokeShape(GetParam().Shape).Of(TStrokeEvent::Line).size()), GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ShapeMoveTest,
    ::testing::Values(
        TMoveCase{"Code8", {8, 3, 0xFC, 0}, {3, -4}, 1}, TMoveCase{"Code8PenUp", {2, 8, 3, 4, 0}, {3, 4}, 0},
        // Code 9 stops at (0, 0), which is itself a move of length 0; the next byte is a command.
        TMoveCase{"Code9", {9, 3, 4, 0, 0, 0x14, 0}, {3, 5}, 3},
        // Code 13: one straight move; the end pair has no bulge byte.
        TMoveCase{"Code13Straight", {13, 3, 4, 0, 0, 0, 0x14, 0}, {3, 5}, 2},
        // Code 14 skips the next command with its parameters.
        TMoveCase{"Code14", {14, 8, 10, 0, 0}, {0, 0}, 0},
        TMoveCase{"Code14SkipsAList", {14, 9, 1, 1, 2, 2, 0, 0, 0x10, 0}, {1, 0}, 1},
        TMoveCase{"Code14ThenCode0EndsNothing", {14, 0, 0x10, 0}, {1, 0}, 1},
        TMoveCase{"Code15", {15, 0x10, 0}, {1, 0}, 1},
        TMoveCase{"Vectors", {0x10, 0x21, 0x32, 0x43, 0x14, 0}, {8, 9}, 5},
        TMoveCase{"AllDirections",
                  {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E,
                   0x1F, 0},
                  {0, 0},
                  16},
        TMoveCase{"ScaleDivideMultiply", {3, 2, 0x10, 4, 6, 0x10, 0}, {3.5L, 0}, 2},
        TMoveCase{"DivisorZeroIgnored", {3, 0, 0x10, 0}, {1, 0}, 1},
        TMoveCase{"ScaleOutOfRangeIgnored", {4, 255, 4, 255, 4, 255, 0x10, 0}, {255 * 255, 0}, 1},
        TMoveCase{"PushPop", {5, 0x10, 5, 0x14, 6, 0x10, 6, 0x14, 0}, {0, 1}, 4},
        TMoveCase{"PopEmptyStack", {6, 0x10, 0}, {1, 0}, 1},
        // The buffer's end ends the shape; a command cut off by it has no effect.
        TMoveCase{"CutOffCommand", {0x10, 8, 5}, {1, 0}, 1}, TMoveCase{"CutOffList", {9, 1, 0, 2}, {1, 0}, 1},
        TMoveCase{"NoCodeZero", {0x10}, {1, 0}, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TextTest, MoreThanTwentyPushesAreIgnored) {
  // 22 pushes at x = 0 .. 21; only the first 20 are kept, so one pop returns to x = 19.
  auto shape = [](int pops) {
    Bytes bytes;
    for (int i = 0; i < 22; i++) bytes.insert(bytes.end(), {5, 0x10});
    bytes.insert(bytes.end(), size_t(pops), 6);
    bytes.push_back(0);
    return bytes;
  };
  ExpectNear(EndPoint(shape(1)), Osy{19, 0});
  ExpectNear(EndPoint(shape(22)), Osy{0, 0});  // the last two pops find the stack empty
}

TEST_F(TextTest, OctantArcs) {
  struct TCase {
    const char* Name;
    Bytes Shape;
    Extended Start, Sweep, R;
  };
  const TCase cases[] = {
      {"CounterClockwise", {10, 5, 0x34, 0}, 135 * Deg, 180 * Deg, 5},
      {"Clockwise", {10, 5, 0xCC /* -0x34 */, 0}, 135 * Deg, -180 * Deg, 5},
      {"CountZeroIsEight", {10, 2, 0x10, 0}, 45 * Deg, 360 * Deg, 2},
      {"Scaled", {4, 3, 10, 2, 0x01, 3, 3, 0}, 0, 45 * Deg, 6},
      // Code 11: start offset 128/256 octant, end offset 64/256, radius 0x0102, 2 octants from 0.
      {"Fractional", {11, 128, 64, 1, 2, 0x02, 0}, 22.5L * Deg, (45 + 11.25L) * Deg, 258},
      {"FractionalClockwise", {11, 128, 0, 0, 4, 0xFE /* -2 */, 0}, -22.5L * Deg, -90 * Deg, 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRecordingSink sink = StrokeShape(c.Shape);
    ASSERT_EQ(sink.Of(TStrokeEvent::Arc).size(), size_t(1));
    const TFontArc arc = sink.Of(TStrokeEvent::Arc)[0].FontArc;
    EXPECT_NEAR(double(arc.StartAngle()), double(c.Start), 1e-12);
    EXPECT_NEAR(double(arc.Sweep), double(c.Sweep), 1e-12);
    EXPECT_NEAR(double(arc.R), double(c.R), 1e-12);
    // The arc starts at the current point (the origin) and ends on its circle at start + sweep.
    ExpectNear(arc.From, Osy{0, 0});
    EXPECT_NEAR(double(Dist2D(arc.Centre, arc.From)), double(arc.R), 1e-12);
    ExpectNear(arc.End, Osy{arc.Centre.x + arc.R * cosl(c.Start + arc.Sweep),
                            arc.Centre.y + arc.R * sinl(c.Start + arc.Sweep)});
  }
  // r = 5, o = 0x34 ends a half circle later at (5 cos 315° - 5 cos 135°, ...).
  ExpectNear(EndPoint({10, 5, 0x34, 0}), Osy{10 * cosl(Pi / 4), -10 * sinl(Pi / 4)});
}

TEST_F(TextTest, BulgeArcsEndExactlyAtTheirChordsEnd) {
  TRecordingSink sink = StrokeShape({12, 10, 0, 127, 13, 0, 10, 0xC0 /* -64 */, 10, 0, 0, 0, 0, 0});
  ASSERT_EQ(sink.Of(TStrokeEvent::Arc).size(), size_t(2));
  const TFontArc half = sink.Of(TStrokeEvent::Arc)[0].FontArc;
  EXPECT_NEAR(double(half.Sweep), double(Pi), 1e-12);  // 4 atan(127 / 127)
  ExpectNear(half.Centre, Osy{5, 0});
  ExpectNear(half.End, Osy{10, 0}, 0);
  const TFontArc second = sink.Of(TStrokeEvent::Arc)[1].FontArc;
  EXPECT_NEAR(double(second.Sweep), double(4 * atanl(-64.0L / 127)), 1e-12);
  ExpectNear(second.End, Osy{10, 10}, 0);
  EXPECT_EQ(sink.Of(TStrokeEvent::Line).size(), size_t(1));  // the (10, 0, 0) triple
  ExpectNear(EndPoint({12, 10, 0, 127, 13, 0, 10, 0xC0, 10, 0, 0, 0, 0, 0}), Osy{20, 10}, 0);
}

TEST_F(TextTest, SubShapesCarryPenPointAndScaleBack) {
  // Shape 66 lifts the pen, halves the scale and moves; the caller goes on from there.
  TRecordingSink sink = StrokeShape({0x10, 7, 66, 0x20, 0}, {{66, {2, 3, 2, 0x40, 0}}});
  ASSERT_EQ(sink.Of(TStrokeEvent::Line).size(), size_t(1));  // the caller's pen stays up after the call
  ExpectNear(EndPoint({0x10, 7, 66, 0x20, 0}, {{66, {2, 3, 2, 0x40, 0}}}), Osy{4, 0});
  // Shape 0 (the header) and missing shapes are not run.
  ExpectNear(EndPoint({7, 0, 7, 99, 0x10, 0}), Osy{1, 0});
}

TEST_F(TextTest, SubShapeNestingAndCommandCountAreBounded) {
  // Shape 65 calls itself: each level draws one unit first, and the 17th level is not entered.
  ExpectNear(EndPoint({0x10, 7, 65, 0}), Osy{17, 0});
  // A shape that calls itself twice per level would run 2^16 copies; the whole stroking is cut
  // off after MaxTextCommands commands instead.
  Bytes heavy = {0x10};
  for (int i = 0; i < 200; i++) heavy.insert(heavy.end(), {7, 65});
  heavy.push_back(0);
  TRecordingSink sink = StrokeShape(heavy);
  EXPECT_LE(sink.Of(TStrokeEvent::Line).size(), size_t(MaxTextCommands));
}

TEST_F(TextTest, TheTransformScalesSlantsMirrorsRotatesAndMoves) {
  InstallFont("T.SHP", {{65, {8, 10, 10, 0}}});
  ParText text = Text("A");
  text.Vyska = 20;  // H = 2
  text.WidthFactor = 0.5L;
  text.Zkos = Pi / 4;
  text.MirrorY = true;
  text.Rotate = Pi / 2;
  text.Base = Osy{100, 50};
  TRecordingSink sink;
  StrokeText(text, sink);
  ASSERT_EQ(sink.Of(TStrokeEvent::Line).size(), size_t(1));
  // (10, 10) -> (10, 20) -> slant (30, 20) -> mirror (30, -20) -> rotate (20, 30) -> + Base.
  ExpectNear(sink.Of(TStrokeEvent::Line)[0].B, Osy{120, 80});
  ExpectNear(sink.Of(TStrokeEvent::Line)[0].A, Osy{100, 50});
}

TEST_F(TextTest, StrokingATextSkipsWhatItCannotStroke) {
  InstallFont("T.SHP", {{65, {0x10, 0}}, {66, {0x14, 0}}});
  TRecordingSink sink;
  EXPECT_FALSE(StrokeText(Text(std::string("A\0CB", 4)), sink));  // code 0 and C have no shape
  ASSERT_EQ(sink.Of(TStrokeEvent::Line).size(), size_t(2));
  ExpectNear(sink.Of(TStrokeEvent::Line)[1].A, Osy{1, 0});  // B starts where A ended
  ExpectNear(sink.Of(TStrokeEvent::Line)[1].B, Osy{1, 1});

  for (ParText text : {Text("A", "NONE.SHP"), Text(""), Text("A", "")}) {
    TRecordingSink none;
    StrokeText(text, none);
    EXPECT_TRUE(none.Events.empty());
  }
  ParText infinite = Text("A");
  infinite.Vyska = INFINITY;
  TRecordingSink none;
  StrokeText(infinite, none);
  EXPECT_TRUE(none.Events.empty());
}

TEST_F(TextTest, ChordCountsFollowTheTolerance) {
  EXPECT_EQ(ArcChordCount(0.4L, Pi, 0.5L), 1);  // a radius within the tolerance
  // step = 2 acos(0.5) = 120°: a half turn is 1 + trunc(180 / 120) = 2 chords.
  EXPECT_EQ(ArcChordCount(1, Pi, 0.5L), 2);
  EXPECT_EQ(ArcChordCount(1e30L, 2 * Pi, 1e-30L), MaxArcChords);
}

}  // namespace

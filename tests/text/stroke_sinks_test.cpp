// Tests of the four stroking modes: building polylines, measuring, hit-testing and drawing.
#include "text/stroke_sinks.h"

#include "common/ref_geometry.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "platform/recording_canvas.h"
#include "text_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr Extended Deg = Pi / 180;

// The records Build made, in list order.
std::vector<Adr> Records(Adr start) {
  std::vector<Adr> out;
  for (Adr rec = start; rec != 0; rec = RecNext(rec)) out.push_back(rec);
  return out;
}

std::vector<TSeg> Segments(Adr rec) {
  std::vector<TSeg> out;
  for (int32_t i = 0; i < PlineSegCount(rec); i++) out.push_back(ReadSeg(PlineSegAdr(rec, i)));
  return out;
}

struct TBuildArcCase {
  const char* Name;
  Bytes Shape;
  Extended WidthFactor, Zkos;
  bool MirrorY;
  int Segments;
  Extended Turn;  // a similar transform: the sum of the included angles; otherwise its sign
};

class BuildArcTest : public TextTest, public ::testing::WithParamInterface<TBuildArcCase> {};

// Every vertex lies on the font arc's circle once the width factor is taken back out.
TEST_P(BuildArcTest, ArcsBecomeArcSegmentsOnTheTransformedCircle) {
  const TBuildArcCase& c = GetParam();
  InstallFont("T.SHP", {{65, c.Shape}});
  ParText text = Text("A");
  text.WidthFactor = c.WidthFactor;
  text.Zkos = c.Zkos;
  text.MirrorY = c.MirrorY;
  Adr start = 0, end = 0;
  TBuildSink sink(7, start, end);
  StrokeText(text, sink);
  std::vector<Adr> recs = Records(start);
  ASSERT_EQ(recs.size(), size_t(1));
  EXPECT_EQ(RecLayer(recs[0]), 7);
  std::vector<TSeg> segs = Segments(recs[0]);
  ASSERT_EQ(int(segs.size()), c.Segments);
  Extended turn = 0;
  for (const TSeg& seg : segs) {
    turn += seg.Alfa;
    Osy font{(seg.E.x - seg.E.y * tanl(c.Zkos) * (c.MirrorY ? -1 : 1)) / c.WidthFactor,
             seg.E.y * (c.MirrorY ? -1 : 1)};
    EXPECT_NEAR(double(Dist2D(font, Osy{-10, 0})), 10, 1e-9);  // the arcs are centred on (-10, 0)
  }
  if (c.WidthFactor == 1 && c.Zkos == 0) {
    EXPECT_NEAR(double(turn), double(c.Turn), 1e-12);
  } else {
    for (const TSeg& seg : segs) EXPECT_EQ(seg.Alfa > 0, c.Turn > 0);
  }
}

INSTANTIATE_TEST_SUITE_P(WidthSlantMirror, BuildArcTest,
                         ::testing::Values(
                             // Code 10 with r = 10: a quarter (0x02), three quarters (0x06) or a whole circle
                             // (0x00) from angle 0, so centred on (-10, 0).
                             TBuildArcCase{"Similar", {10, 10, 0x02, 0}, 1, 0, false, 1, 90 * Deg},
                             TBuildArcCase{"WidthFactor2", {10, 10, 0x02, 0}, 2, 0, false, 4, 90 * Deg},
                             TBuildArcCase{"WidthFactorHalf", {10, 10, 0x02, 0}, 0.5L, 0, false, 4, 90 * Deg},
                             TBuildArcCase{"Slanted", {10, 10, 0x02, 0}, 1, 0.3L, false, 2, 90 * Deg},
                             TBuildArcCase{"Mirrored", {10, 10, 0x02, 0}, 1, 0, true, 1, -90 * Deg},
                             TBuildArcCase{"MirroredWide", {10, 10, 0x02, 0}, 2, 0, true, 4, -90 * Deg},
                             TBuildArcCase{"OverAHalfTurn", {10, 10, 0x06, 0}, 1, 0, false, 2, 270 * Deg},
                             TBuildArcCase{"WholeCircle", {10, 10, 0x00, 0}, 1, 0, false, 2, 360 * Deg},
                             TBuildArcCase{"Clockwise", {10, 10, 0xFE, 0}, 1, 0, false, 1, -90 * Deg}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TextTest, BuildMakesOnePolylinePerPenDownRun) {
  // The shape starts with the pen down at the origin and lifts it at once: a point record (pen
  // down without movement), as the text entity expects and then discards.
  InstallFont("T.SHP", {{65, {2, 8, 5, 0, 1, 0x10, 0x14, 0}},
                        // Pen down again while drawing: the polyline so far is kept, not lost.
                        {66, {0x10, 1, 0x14, 0}}});
  Adr start = 0, end = 0;
  TBuildSink sink(1, start, end);
  StrokeText(Text("AB"), sink);
  std::vector<Adr> recs = Records(start);
  ASSERT_EQ(recs.size(), size_t(4));
  EXPECT_EQ(RecKind(recs[0]), KindPoint);
  EXPECT_EQ(RecKind(recs[1]), KindPline);
  EXPECT_EQ(Segments(recs[1]).size(), size_t(2));
  EXPECT_EQ(Segments(recs[2]).size(), size_t(1));
  EXPECT_EQ(Segments(recs[3]).size(), size_t(1));
  ExpectNear(EnPline.StartPt(recs[3]), Osy{7, 1});
}

// One arc of a shape, its circle worked out by hand from the shape's bytes (font units, capital
// height 10, so one unit is one drawing unit): the drawn chords and the built arcs must lie on it.
struct TShapeArcCase {
  const char* Name;
  std::vector<std::pair<int, Bytes>> Shapes;  // "A" strokes the arc
  Osy From, Centre;
  Extended Sweep;
};

struct TShapeArcTransform {
  Extended Rotate;
  bool MirrorY;
  Osy Base;

  Osy Apply(const Osy& p) const {
    const Extended y = MirrorY ? -p.y : p.y;
    return Osy{Base.x + p.x * cosl(Rotate) - y * sinl(Rotate), Base.y + p.x * sinl(Rotate) + y * cosl(Rotate)};
  }
};

// The turn about c from a to b, in (-pi, pi].
Extended TurnAbout(const Osy& c, const Osy& a, const Osy& b) {
  return atan2l((a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x),
                (a.x - c.x) * (b.x - c.x) + (a.y - c.y) * (b.y - c.y));
}

class ShapeArcTest : public TextTest, public ::testing::WithParamInterface<TShapeArcCase> {};

TEST_P(ShapeArcTest, ChordsAndArcsLieOnTheShapesCircle) {
  const TShapeArcCase& c = GetParam();
  InstallFont("T.SHP", c.Shapes);
  const Extended r = Dist2D(c.From, c.Centre), tolerance = 0.01L;
  for (const TShapeArcTransform xf : {TShapeArcTransform{0, false, {0, 0}}, TShapeArcTransform{0.7L, true, {3, -4}}}) {
    SCOPED_TRACE(xf.MirrorY ? "turned and mirrored" : "as in the font");
    ParText text = Text("A");
    text.Rotate = xf.Rotate;
    text.MirrorY = xf.MirrorY;
    text.Base = xf.Base;
    const Osy centre = xf.Apply(c.Centre), from = xf.Apply(c.From);
    const Extended sweep = xf.MirrorY ? -c.Sweep : c.Sweep;

    // Drawn: chords from the start, their ends on the circle, their middles within the tolerance
    // of it, turning about the centre by the sweep in all.
    TRecordingSink drawn(false, tolerance);
    StrokeText(text, drawn);
    const std::vector<TStrokeEvent> chords = drawn.Of(TStrokeEvent::Line);
    ASSERT_FALSE(chords.empty());
    ExpectNear(chords.front().A, from, 1e-9L);
    Extended turn = 0;
    for (size_t i = 0; i < chords.size(); i++) {
      const TStrokeEvent& e = chords[i];
      if (i > 0) ExpectNear(e.A, chords[i - 1].B, 1e-12L);
      EXPECT_NEAR(double(Dist2D(e.B, centre)), double(r), 1e-9) << "chord " << i;
      const Osy middle{(e.A.x + e.B.x) / 2, (e.A.y + e.B.y) / 2};
      EXPECT_LE(double(r - Dist2D(middle, centre)), double(tolerance) + 1e-12) << "chord " << i;
      const Extended step = TurnAbout(centre, e.A, e.B);
      EXPECT_GT(step * sweep, 0) << "chord " << i;
      turn += step;
    }
    EXPECT_NEAR(double(turn), double(sweep), 1e-9);

    // Built: arc segments of the same circle, sweeping the same angle.
    Adr start = 0, end = 0;
    TBuildSink built(1, start, end);
    StrokeText(text, built);
    std::vector<Adr> recs;
    for (Adr rec : Records(start)) {
      if (RecKind(rec) == KindPline) recs.push_back(rec);  // a pen-down point comes as a point record
    }
    ASSERT_EQ(recs.size(), size_t(1));
    turn = 0;
    const std::vector<TSeg> segs = Segments(recs[0]);
    ExpectNear(segs.front().S, from, 1e-9L);
    for (const TSeg& seg : segs) {
      ASSERT_TRUE(IsArc(seg.Alfa));
      Osy segCentre;
      Extended segR;
      RefArcCentre(seg, segCentre, segR);
      ExpectNear(segCentre, centre, 1e-9L);
      EXPECT_NEAR(double(segR), double(r), 1e-9);
      turn += seg.Alfa;
    }
    EXPECT_NEAR(double(turn), double(sweep), 1e-12);
    FreeList(start, end);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ShapeArcTest,
    ::testing::Values(
        // Code 10, radius 5: start octant 0, two octants anticlockwise, about (-5, 0).
        TShapeArcCase{"OctantArc", {{65, {10, 5, 0x02, 0}}}, {0, 0}, {-5, 0}, Pi / 2},
        // -0x23: from octant 2 (straight up from the centre), three octants clockwise.
        TShapeArcCase{"OctantArcClockwise", {{65, {10, 5, 0xDD, 0}}}, {0, 0}, {0, -5}, -3 * Pi / 4},
        // Octant count 0 is all eight: the whole circle.
        TShapeArcCase{"WholeCircle", {{65, {10, 4, 0x00, 0}}}, {0, 0}, {-4, 0}, 2 * Pi},
        // Code 12 to (5, 5) bulging by 64/127: the included angle 4 atan(64/127), the centre on the
        // chord's bisector, (1 - q^2) / (4 q) chords to its left.
        TShapeArcCase{"Bulge",
                      {{65, {12, 5, 5, 0x40, 0}}},
                      {0, 0},
                      {2.5L - 5 * (1 - 64.0L * 64 / 127 / 127) / (4 * 64.0L / 127),
                       2.5L + 5 * (1 - 64.0L * 64 / 127 / 127) / (4 * 64.0L / 127)},
                      4 * atanl(64.0L / 127)},
        // Bulging by -63/127 along (10, 0): clockwise, the centre below the chord.
        TShapeArcCase{"BulgeClockwise",
                      {{65, {12, 10, 0, 0xC1, 0}}},
                      {0, 0},
                      {5, -10 * (1 - 63.0L * 63 / 127 / 127) / (4 * 63.0L / 127)},
                      -4 * atanl(63.0L / 127)},
        // Pen up to (3, 4) and the octant arc of shape 66 as a sub-shape from there.
        TShapeArcCase{"InASubShape",
                      {{65, {2, 8, 3, 4, 1, 7, 66, 0}}, {66, {10, 5, 0x02, 0}}},
                      {3, 4},
                      {-2, 4},
                      Pi / 2}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TextTest, EnvelopeCoversEveryStrokeEnd) {
  InstallFont("T.SHP", {{65, {8, 10, 0, 0}}, {66, {2, 8, 0, 5, 1, 0}}, {67, {10, 5, 0x34, 0}}});
  TEnvelopeSink empty;
  StrokeText(Text(""), empty);
  EXPECT_TRUE(empty.Empty());

  // A stroke from where the shape began counts with both ends; a pen-down point counts alone.
  TEnvelopeSink lines;
  StrokeText(Text("AB"), lines);
  ExpectNear(lines.Min, Osy{0, 0});
  ExpectNear(lines.Max, Osy{10, 5});

  // Far from the origin the envelope is the text's own.
  ParText far = Text("C");
  far.Base = Osy{20000, -30000};
  // The half circle of radius 5 about Base + (3.54, -3.54) from 135° to 315°: its ends and its
  // left and bottom extremes exactly, at any view scale (the layout must not follow the zoom).
  const Extended c = 5 * sqrtl(0.5L);
  for (Extended scale : {0.001L, 1.0L, 1000.0L}) {
    Glob.BoduNaMm = scale;
    TEnvelopeSink arc;
    StrokeText(far, arc);
    EXPECT_NEAR(double(arc.Max.y), -30000, 1e-9);
    EXPECT_NEAR(double(arc.Max.x), double(20000 + 2 * c), 1e-9);
    EXPECT_NEAR(double(arc.Min.x), double(20000 + c - 5), 1e-9);
    EXPECT_NEAR(double(arc.Min.y), double(-30000 - c - 5), 1e-9);
  }
}

// The arc's box against a dense walk of the placed arc, under every kind of transform.
TEST_F(TextTest, PlacedArcBoxIsTheBoxOfTheArc) {
  struct TCase {
    Extended WidthFactor, Zkos, Rotate;
    bool MirrorY;
  };
  const TCase transforms[] = {{1, 0, 0, false},  {1, 0, 30 * Deg, false}, {0.3L, 0, 0, true},
                              {2, 0.5L, 0, false}, {1.5L, -0.4L, 200 * Deg, true}};
  const TFontArc arcs[] = {
      {{10, 0}, {0, 0}, 10, Pi / 2, {0, 10}},                   // a quarter, counter-clockwise
      {{0, 10}, {0, 0}, 10, -3 * Pi / 2, {-10, 0}},             // three quarters, clockwise
      {{3, 0}, {1, 0}, 2, 2 * Pi, {3, 0}},                      // a whole circle
      {{5, 0}, {0, 0}, 5, 1e-3L, {5 * cosl(1e-3L), 5 * sinl(1e-3L)}},  // a sliver
  };
  for (const TCase& t : transforms) {
    ParText text = Text("A");
    text.WidthFactor = t.WidthFactor;
    text.Zkos = t.Zkos;
    text.Rotate = t.Rotate;
    text.MirrorY = t.MirrorY;
    text.Base = Osy{-7, 4};
    TStrokeXform xf;
    ASSERT_TRUE(MakeStrokeXform(text, 10, xf));
    for (const TFontArc& arc : arcs) {
      Osy lo, hi;
      PlacedArcBox(xf, arc, lo, hi);
      Osy wlo = xf.Apply(arc.From), whi = wlo;
      const int steps = 20000;
      for (int i = 1; i <= steps; i++) {
        const Osy p = xf.Apply(arc.PointAt(arc.StartAngle() + arc.Sweep * i / steps));
        wlo = Osy{std::min(wlo.x, p.x), std::min(wlo.y, p.y)};
        whi = Osy{std::max(whi.x, p.x), std::max(whi.y, p.y)};
      }
      // The walk lies inside the box and reaches it within the walk's own step.
      const double slack = 1e-5;
      EXPECT_NEAR(double(lo.x), double(wlo.x), slack);
      EXPECT_NEAR(double(lo.y), double(wlo.y), slack);
      EXPECT_NEAR(double(hi.x), double(whi.x), slack);
      EXPECT_NEAR(double(hi.y), double(whi.y), slack);
      EXPECT_LE(lo.x, wlo.x + 1e-12L);
      EXPECT_LE(lo.y, wlo.y + 1e-12L);
      EXPECT_GE(hi.x, whi.x - 1e-12L);
      EXPECT_GE(hi.y, whi.y - 1e-12L);
    }
  }
}

TEST_F(TextTest, HitTestStopsAtTheFirstStrokeInTheWindow) {
  InstallFont("T.SHP", {{65, {8, 10, 0, 8, 0, 10, 0}}});  // an L on its side: (0,0)-(10,0)-(10,10)
  struct TCase {
    Osy Min, Max;
    bool Hit;
  };
  const TCase cases[] = {
      {{4, -1}, {6, 1}, true},      // crosses the first line
      {{2, 2}, {8, 8}, false},      // inside the corner, touching nothing
      {{9, 9}, {11, 11}, true},     // holds the end point
      {{-5, -5}, {50, 50}, true},   // holds everything
      {{11, 20}, {12, 21}, false},  // beside the text
  };
  for (const TCase& c : cases) {
    THitTestSink sink(c.Min, c.Max);
    EXPECT_EQ(StrokeText(Text("A"), sink), c.Hit);
  }
  // Nothing after the hit is stroked.
  class TCountingHit : public THitTestSink {
   public:
    using THitTestSink::THitTestSink;
    void Line(const Osy& from, const Osy& to, bool mark) override {
      Lines++;
      THitTestSink::Line(from, to, mark);
    }
    int Lines = 0;
  } counting(Osy{4, -1}, Osy{6, 1});
  EXPECT_TRUE(StrokeText(Text("AAAA"), counting));
  EXPECT_EQ(counting.Lines, 1);

  // An arc whose box misses the window is not cut into chords at all, however large it is.
  InstallFont("T.SHP", {{65, {10, 10, 0x00, 0}}});  // a whole circle
  ParText huge = Text("AAAA");
  huge.Vyska = 1e30L;
  TCountingHit missing(Osy{10, -1}, Osy{11, 1});  // right of the circle through (0, 0)
  EXPECT_FALSE(StrokeText(huge, missing));
  EXPECT_EQ(missing.Lines, 0);
}

TEST_F(TextTest, PreviewStrokesUpFromTheCanvasBottom) {
  InstallFont("T.SHP", {{65, {8, 10, 0, 8, 0, 10, 0}}});
  TRecordingCanvas canvas;
  ParText text = Text("A");
  text.Base = Osy{1, 25};
  PrevStroke(text, canvas, 100);
  std::vector<TCanvasOp> lines = canvas.OpsOf(TCanvasOpKind::Line);
  ASSERT_EQ(lines.size(), size_t(2));
  EXPECT_EQ(lines[0].Points, (std::vector<TPixelPt>{{1, 75}, {11, 75}}));
  EXPECT_EQ(lines[1].Points, (std::vector<TPixelPt>{{11, 75}, {11, 65}}));
}

// Draws "A" of a font whose one shape goes pen up to (10, 10), down, a line to (50, 10), then a
// quarter circle of radius 40 to (10, 50), on a 200 x 100 view at one pixel per unit.
TRecordingCanvas DrawShape(TView view) {
  TextTest::InstallFont("T.SHP", {{65, {2, 8, 10, 10, 1, 8, 40, 0, 10, 40, 0x02, 0}}});
  Glob.Okno = Osy{200, 100};
  Glob.ZoomMin = Osy{0, 0};
  Glob.BoduNaMm = 1;
  Glob.View = view;
  Glob.Arrow = true;
  TRecordingCanvas canvas;
  TDrawPass pass(canvas);
  TDrawSink sink(pass);
  StrokeText(TextTest::Text("A"), sink);
  sink.Finish();
  return canvas;
}

TEST_F(TextTest, DrawStrokesOnTheViewWithStartAndDirectionMarks) {
  TRecordingCanvas canvas = DrawShape(vDir);
  // The start mark: a 5 x 5 circle about the pen-down point (10, 10), row 100 - 10.
  std::vector<TCanvasOp> circles = canvas.OpsOf(TCanvasOpKind::Ellipse);
  ASSERT_EQ(circles.size(), size_t(1));
  EXPECT_EQ(circles[0].Points[0], (TPixelPt{10, 90}));
  EXPECT_FALSE(circles[0].Filled);
  // The stroke itself, then two direction marks of two strokes each: after the line and after the
  // arc's last chord only.
  std::vector<TCanvasOp> strokes = canvas.OpsOf(TCanvasOpKind::Polyline);
  ASSERT_EQ(strokes.size(), size_t(1));
  EXPECT_EQ(strokes[0].Points.front(), (TPixelPt{10, 90}));
  EXPECT_EQ(strokes[0].Points.back(), (TPixelPt{10, 50}));
  EXPECT_EQ(canvas.OpsOf(TCanvasOpKind::Line).size(), size_t(4));

  // The layer view shows neither marks nor start circles.
  TRecordingCanvas plain = DrawShape(vLayer);
  EXPECT_TRUE(plain.OpsOf(TCanvasOpKind::Ellipse).empty());
  EXPECT_TRUE(plain.OpsOf(TCanvasOpKind::Line).empty());
  EXPECT_EQ(plain.OpsOf(TCanvasOpKind::Polyline).size(), size_t(1));
}

}  // namespace

// Tests of the four stroking modes: building polylines, measuring, hit-testing and drawing.
#include "text/stroke_sinks.h"

#include "model/pline.h"
#include "model/pline_walk.h"
#include "model/records.h"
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

// Polylines and drawn strokes as paths of points: arcs as chords of the same tolerance, a path
// going on as long as each piece starts where the last one ended.
using TPaths = std::vector<std::vector<Osy>>;

void AddPoint(TPaths& paths, const Osy& from, const Osy& to) {
  if (paths.empty() || Dist2D(paths.back().back(), from) > 1e-9) paths.push_back({from});
  paths.back().push_back(to);
}

TPaths DrawnPaths(const ParText& text, Extended tolerance) {
  TRecordingSink sink(false, tolerance);
  StrokeText(text, sink);
  TPaths paths;
  for (const TStrokeEvent& e : sink.Of(TStrokeEvent::Line)) AddPoint(paths, e.A, e.B);
  return paths;
}

TPaths BuiltPaths(const ParText& text, Extended tolerance) {
  Adr start = 0, end = 0;
  TBuildSink sink(1, start, end);
  StrokeText(text, sink);
  TPaths paths;
  for (Adr rec : Records(start)) {
    if (RecKind(rec) != KindPline) continue;
    for (const TSeg& seg : Segments(rec)) {
      if (!IsArc(seg.Alfa)) {
        AddPoint(paths, seg.S, seg.E);
        continue;
      }
      Osy centre;
      Extended r;
      ArcCentre(seg.S, seg.E, seg.Alfa, centre, r);
      const Extended a0 = DirAngle(centre, seg.S);
      const int k = ArcChordCount(r, seg.Alfa, tolerance);
      Osy from = seg.S;
      for (int i = 1; i <= k; i++) {
        const Osy to = i == k ? seg.E
                              : Osy{centre.x + r * cosl(a0 + seg.Alfa * i / k),
                                    centre.y + r * sinl(a0 + seg.Alfa * i / k)};
        AddPoint(paths, from, to);
        from = to;
      }
    }
  }
  FreeList(start, end);
  return paths;
}

void ExpectSamePaths(const TPaths& drawn, const TPaths& built) {
  ASSERT_EQ(drawn.size(), built.size());
  for (size_t i = 0; i < drawn.size(); i++) {
    ASSERT_EQ(drawn[i].size(), built[i].size()) << "path " << i;
    for (size_t j = 0; j < drawn[i].size(); j++) ExpectNear(drawn[i][j], built[i][j], 1e-9);
  }
}

TEST_F(TextTest, DrawnAndBuiltStrokesAgreeAfterPopsAndSubShapes) {
  InstallFont("T.SHP", {
                           {65, {5, 8, 10, 0, 6, 8, 0, 10, 0}},             // push, line, pop, line on
                           {66, {8, 5, 0, 7, 67, 8, 0, 5, 0}},              // line, arc sub-shape, line on
                           {67, {10, 5, 0x02, 0}},                          // quarter circle
                           {68, {8, 5, 0, 1, 12, 5, 5, 0x40, 2, 0x10, 0}},  // pen down again, bulge
                       });
  ParText text = Text("ABCD");
  text.Rotate = 0.7L;
  text.MirrorY = true;
  text.Base = Osy{3, -4};
  const Extended tolerance = 0.01L;
  ExpectSamePaths(DrawnPaths(text, tolerance), BuiltPaths(text, tolerance));
}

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
  TEnvelopeSink arc;
  StrokeText(far, arc);
  // The half circle of radius 5 about Base + (3.54, -3.54) from 135° to 315°: its ends exactly,
  // its left and bottom extremes within the half-pixel chords.
  const Extended c = 5 * sqrtl(0.5L);
  EXPECT_NEAR(double(arc.Max.y), -30000, 1e-9);
  EXPECT_NEAR(double(arc.Max.x), double(20000 + 2 * c), 1e-9);
  EXPECT_NEAR(double(arc.Min.x), double(20000 + c - 5), 0.5);
  EXPECT_NEAR(double(arc.Min.y), double(-30000 - c - 5), 0.5);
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

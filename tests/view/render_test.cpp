// The redraw: its order, the pens of the view modes, selection, clipping and culling, arcs as
// chords, the grid, the background picture and the pointer overlay, through a recording canvas.
#include "view/render.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "model/geom/geometry.h"
#include "platform/recording_canvas.h"
#include "view/draw_procs.h"
#include "view/overlay.h"
#include "view_fixture.h"

namespace {

constexpr TColor White = 0xFFFFFF;
constexpr TColor Lime = 0x00FF00;

// A 200 x 100 pixel area showing (0, 0) .. (100, 50) at 2 pixels per millimetre; Orig shown white.
class RenderTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Ui.Width = 200;
    Ui.Height = 100;
    RecalcOkno();
    SetView(Osy{0, 0}, 2);
    Glob.MinLim = Osy{-1000, -1000};
    Glob.MaxLim = Osy{1000, 1000};
    ShowLayer(LayerOrig, White);
    MainVars.Mouse.Move = mmNone;
  }
  TRecordingCanvas Redraw() {
    TRecordingCanvas canvas;
    ComRedraw(canvas);
    return canvas;
  }
  // Every stroke point of the recorded canvas, whatever its colour.
  static std::vector<TPixelPt> StrokePoints(const TRecordingCanvas& canvas) {
    std::vector<TPixelPt> points;
    for (const TCanvasOp& op : canvas.Ops) {
      if (op.Kind == TCanvasOpKind::Line || op.Kind == TCanvasOpKind::Polyline)
        points.insert(points.end(), op.Points.begin(), op.Points.end());
    }
    return points;
  }
  static size_t Count(const TRecordingCanvas& canvas, TCanvasOpKind kind) {
    return canvas.OpsOf(kind).size();
  }
};

TEST_F(RenderTest, RedrawPaintsInItsOrder) {
  Glob.MinLim = Osy{10, 10};
  Glob.MaxLim = Osy{90, 40};
  Glob.GridOnMnu = true;
  Glob.GridType = 1;
  Glob.GridColor = 0x0000FF;
  Glob.OutLimColor = 0x505050;
  Glob.BackColor = 0x101010;
  AddLine(Osy{20, 20}, Osy{60, 20});
  Adr marker = NewRecord(PointRecSize, KindPoint, LayerOrig);
  PutOsy(marker + OffPointPos, Osy{50, 25});
  LinkRec(marker, MainVars.ViewStart, MainVars.ViewEnd);
  Glob.TabLayer[LayerOrig].Color = White;
  MainVars.Mouse.Move = mmCross;
  Glob.CursorType = 1;
  MainVars.PosMouse = Osy{30, 30};

  const TRecordingCanvas canvas = Redraw();
  std::vector<std::string> order;
  for (const TCanvasOp& op : canvas.Ops) {
    std::string step;
    switch (op.Kind) {
      case TCanvasOpKind::BeginFrame:
        step = "begin";
        break;
      case TCanvasOpKind::EndFrame:
        step = "end";
        break;
      case TCanvasOpKind::Clip:
        step = "clip";
        break;
      case TCanvasOpKind::Fill:
        step = op.Color == Glob.BackColor ? "background" : "limits";
        break;
      default:
        step = op.Color == Glob.GridColor                                ? "grid"
               : op.Color == White && op.Kind == TCanvasOpKind::Polyline ? "drawing"
               : op.Color == White                                       ? "markers"
                                                                         : "overlay";
    }
    if (order.empty() || order.back() != step) order.push_back(step);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"begin", "clip", "background", "limits", "grid", "drawing",
                                             "markers", "clip", "overlay", "end"}));
  EXPECT_EQ(Count(canvas, TCanvasOpKind::Fill), 5u) << "every side of the limits lies in the window";
  const std::vector<TCanvasOp> fills = canvas.OpsOf(TCanvasOpKind::Fill);
  EXPECT_EQ(fills[1].Points[1].X, 20) << "left of MinLim.x = 10";
  EXPECT_EQ(fills[2].Points[0].X, 180) << "right of MaxLim.x = 90";
  EXPECT_EQ(fills[3].Points[0].Y, 80) << "below MinLim.y = 10";
  EXPECT_EQ(fills[4].Points[1].Y, 20) << "above MaxLim.y = 40";
}

// A line on Orig in its layer colour, one pixel wide, on the row of its y.
TEST_F(RenderTest, LineInItsLayerColourOnItsRow) {
  AddLine(Osy{10, 20}, Osy{60, 20});
  const TRecordingCanvas canvas = Redraw();
  const auto strokes = canvas.StrokesOf(White);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0], (std::vector<TPixelPt>{{20, 60}, {120, 60}}));
  const TCanvasOp op = canvas.OpsOf(TCanvasOpKind::Polyline)[0];
  EXPECT_EQ(op.Width, 1);
  EXPECT_EQ(op.Opacity, 1.0f);
}

TEST_F(RenderTest, SelectedRecordsTakeTheSelectionPenInEveryMode) {
  Glob.SelObjColor = 0xA0A0F0;
  Glob.SelObjWidth = 5;
  Glob.SelObjOpac = 0.5f;
  const Adr line = AddLine(Osy{10, 20}, Osy{60, 20});
  SetRecFlags(line, FlagSelected);
  Adr memberStart = 0, memberEnd = 0;
  Adr member = NewRecord(OffPlineFirstSeg + PlineSegSize, KindPline, LayerOrig);
  PutOsy(member + OffPlineStart, Osy{10, 30});
  PutSeg(member + OffPlineFirstSeg, Osy{60, 30}, 0);
  LinkRec(member, memberStart, memberEnd);
  Adr group = LinkRec(GroupList(false, memberStart, memberEnd), MainVars.DataStart, MainVars.DataEnd);
  SetRecFlags(group, FlagSelected);
  for (const TView view : {vLayer, vToolUp, vToolDn, vDir, vSort}) {
    Glob.View = view;
    const TRecordingCanvas canvas = Redraw();
    std::vector<TCanvasOp> strokes;
    for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Polyline)) {
      if (op.Points.size() == 2) strokes.push_back(op);
    }
    ASSERT_EQ(strokes.size(), 2u) << "view " << view;
    for (const TCanvasOp& op : strokes) {
      EXPECT_EQ(op.Color, Glob.SelObjColor);
      EXPECT_EQ(op.Width, 5);
      EXPECT_EQ(op.Opacity, 0.5f);
    }
  }
}

TEST_F(RenderTest, HiddenLayersAndOtherLayersInSortModeAreNotDrawn) {
  AddLine(Osy{10, 20}, Osy{60, 20}, 1);  // T1, shown red by default
  Glob.TabLayer[1].Show = false;
  EXPECT_TRUE(StrokePoints(Redraw()).empty());
  Glob.TabLayer[1].Show = true;
  EXPECT_EQ(Redraw().StrokesOf(Glob.TabLayer[1].Color).size(), 1u);
  Glob.View = vSort;
  Glob.LayerDraw = LayerOrig;
  EXPECT_TRUE(StrokePoints(Redraw()).empty());
}

TEST_F(RenderTest, DirectionModeColoursByClassWithMarks) {
  Glob.View = vDir;
  struct TCase {
    uint8_t Extra;
    int Class;
  } cases[] = {{ExtraClosed, 1}, {ExtraClosed | ExtraClockwise, 2}, {0, 3}, {ExtraClockwise, 4}};
  for (const TCase& c : cases) {
    while (MainVars.DataStart != 0) DeleteRec(MainVars.DataStart, MainVars.DataStart, MainVars.DataEnd);
    // 50 mm (100 pixels) then 3 mm (6 pixels): only the first segment gets a mark.
    AddPline(Osy{10, 20}, {{0, {60, 20}}, {0, {60, 23}}}, LayerOrig, c.Extra);
    Glob.Direct[c.Class].Show = true;
    TRecordingCanvas canvas = Redraw();
    const TColor color = Glob.Direct[c.Class].Color;
    const auto polylines = canvas.OpsOf(TCanvasOpKind::Polyline);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].Color, color) << "class " << c.Class;
    const auto marks = canvas.OpsOf(TCanvasOpKind::Line);
    ASSERT_EQ(marks.size(), 2u);
    for (const TCanvasOp& mark : marks) {
      EXPECT_EQ(mark.Points[0], (TPixelPt{120, 60})) << "at the segment's end";
      EXPECT_LT(mark.Points[1].X, 120) << "pointing back along the travel";
    }
    const auto discs = canvas.OpsOf(TCanvasOpKind::Ellipse);
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_EQ(discs[0].Points[0], (TPixelPt{20, 60}));
    EXPECT_TRUE(discs[0].Filled);
    EXPECT_EQ(discs[0].Rx * 2, 5);

    Glob.Direct[c.Class].Show = false;
    EXPECT_EQ(Redraw().OpsOf(TCanvasOpKind::Polyline)[0].Color, 0u) << "a class switched off";
  }
}

// vSort: the current layer only, in order, joined by rapid moves from the origin, with numbers;
// a group counts once.
TEST_F(RenderTest, SortModeShowsMachiningOrder) {
  Glob.View = vSort;
  Glob.Sort.Prejezdy = true;
  Glob.Sort.Cisla = true;
  Glob.Arrow = false;
  Glob.RapidsWidth = 1;
  Glob.RapidsOpac = 0.5f;
  AddLine(Osy{10, 10}, Osy{20, 10});
  AddLine(Osy{30, 30}, Osy{40, 30}, 1);  // another layer: skipped, uncounted
  AddLine(Osy{50, 10}, Osy{60, 10});
  const TRecordingCanvas canvas = Redraw();
  std::vector<std::vector<TPixelPt>> rapids;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Polyline)) {
    if (op.Opacity == 0.5f) rapids.push_back(op.Points);
  }
  ASSERT_EQ(rapids.size(), 2u);
  EXPECT_EQ(rapids[0], (std::vector<TPixelPt>{{0, 100}, {20, 80}})) << "from the origin";
  EXPECT_EQ(rapids[1], (std::vector<TPixelPt>{{40, 80}, {100, 80}})) << "from the previous end";
  std::vector<std::string> numbers;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text)) numbers.push_back(op.Text);
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(canvas.StrokesOf(Glob.Sort.PlineColor).size(), 2u + 2u + 2u) << "outlines, rapids, number frames";
  EXPECT_EQ(Glob.Sort.Index, 0) << "the order number is reset after the walk";
}

TEST_F(RenderTest, GeometryIsClippedAndCulledBeforeItReachesPixels) {
  AddLine(Osy{-1e6L, 25}, Osy{1e6L, 25});               // across the area
  AddLine(Osy{-1e300L, -1e300L}, Osy{1e300L, 1e300L});  // diagonal through it
  AddLine(Osy{500, 500}, Osy{600, 600});                // outside
  AddLine(Osy{NAN, 10}, Osy{20, 10});                   // not finite
  AddPline(Osy{0, 0}, {{1e-3L, {1e290L, 0}}});          // an arc of enormous radius
  const TRecordingCanvas canvas = Redraw();
  const std::vector<TPixelPt> points = StrokePoints(canvas);
  ASSERT_FALSE(points.empty());
  for (const TPixelPt& p : points) {
    EXPECT_TRUE(p.X >= -40 && p.X <= 240 && p.Y >= -40 && p.Y <= 140) << p.X << ", " << p.Y;
  }
  EXPECT_EQ(canvas.StrokesOf(White).size(), 3u) << "the line across, the diagonal, the arc's visible part";
}

// The chords stray at most half a pixel from the arc before their ends are rounded to whole pixels,
// which moves them at most half a pixel's diagonal: every chord end lies within that diagonal of
// the arc (where a chord leaves the view, half a pixel more), and every point of the arc inside the area within half a pixel more of the chords, for
// arcs wholly and partly in view.
TEST_F(RenderTest, ArcsBecomeChordsWithinHalfAPixel) {
  const double Rounding = std::sqrt(0.5) + 1e-9;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coord(-80, 180), angle(-6.2, 6.2);
  for (int trial = 0; trial < 200; ++trial) {
    while (MainVars.DataStart != 0) DeleteRec(MainVars.DataStart, MainVars.DataStart, MainVars.DataEnd);
    const Osy s{coord(random), coord(random) / 2}, e{coord(random), coord(random) / 2};
    const Extended alfa = angle(random);
    if (std::fabs(alfa) < 0.01 || SamePoint(s, e)) continue;
    AddPline(s, {{alfa, e}});
    const auto strokes = Redraw().StrokesOf(White);
    Osy c;
    Extended r;
    ArcCentre(s, e, alfa, c, r);
    const Extended sigma = ArcStartAngle(s, e, alfa);
    auto toPixel = [](const Osy& p) { return Osy{p.x * 2, 100 - p.y * 2}; };
    const Osy pc = toPixel(c);
    for (const auto& stroke : strokes) {
      for (size_t k = 0; k < stroke.size(); ++k) {
        // A stroke's ends may be where a chord leaves the view, half a pixel off the arc at most.
        const bool end = k == 0 || k + 1 == stroke.size();
        EXPECT_NEAR(std::hypot(stroke[k].X - pc.x, stroke[k].Y - pc.y), r * 2, end ? 0.5 + Rounding : Rounding)
            << trial;
      }
    }
    for (int i = 0; i <= 400; ++i) {
      const Extended a = sigma + alfa * i / 400;
      const Osy q = toPixel(Osy{c.x + r * cosl(a), c.y + r * sinl(a)});
      const double qx = static_cast<double>(q.x), qy = static_cast<double>(q.y);
      if (qx < 0 || qx > 199 || qy < 0 || qy > 99) continue;
      double nearest = 1e9;
      for (const auto& stroke : strokes) {
        for (size_t k = 0; k < stroke.size(); ++k) {
          const TPixelPt& b = stroke[std::min(k + 1, stroke.size() - 1)];
          const double ax = stroke[k].X, ay = stroke[k].Y, dx = b.X - ax, dy = b.Y - ay;
          const double len2 = dx * dx + dy * dy;
          const double t = len2 == 0 ? 0 : std::clamp(((qx - ax) * dx + (qy - ay) * dy) / len2, 0.0, 1.0);
          nearest = std::min(nearest, std::hypot(qx - ax - t * dx, qy - ay - t * dy));
        }
      }
      EXPECT_LE(nearest, 0.5 + Rounding) << "trial " << trial << " point " << i;
    }
  }
}

// A canvas that keeps the strokes as drawn between pixels, at the device pixel ratio given.
class TFineCanvas : public TRecordingCanvas {
 public:
  explicit TFineCanvas(double ratio) : Ratio(ratio) {}
  void PolylineF(const TPixelF* points, int count) override { Strokes.emplace_back(points, points + count); }
  double DevicePixelRatio() const override { return Ratio; }
  std::vector<std::vector<TPixelF>> Strokes;
  double Ratio;
};

// The chord rule: at every scale, whole in view or cut by its edge, every chord of an arc strays at
// most a quarter of a device pixel from it, and its points between the ends lie on it. A 1 mm
// circle (two half turns) and a 2 mm arc, from a few pixels across to far larger than the area.
TEST_F(RenderTest, ChordsStrayAtMostAQuarterOfADevicePixel) {
  const Osy c{50, 25};
  for (const double ratio : {1.0, 2.0}) {
    for (const Extended scale : {2.0L, 15.0L, 90.0L, 400.0L, 3000.0L}) {
      for (const bool circle : {true, false}) {
        SCOPED_TRACE(testing::Message()
                     << "ratio " << ratio << " scale " << double(scale) << " circle " << circle);
        while (MainVars.DataStart != 0) DeleteRec(MainVars.DataStart, MainVars.DataStart, MainVars.DataEnd);
        const Extended r = circle ? 0.5L : 1.25L;
        // The view centred on the arc's lowest point, so that some of it is in view at every scale.
        SetView(Osy{c.x - 100 / scale, c.y - r - 50 / scale}, scale);
        if (circle) {
          AddPline(Osy{c.x - r, c.y}, {{Pi, Osy{c.x + r, c.y}}, {Pi, Osy{c.x - r, c.y}}});
        } else {
          AddPline(Osy{c.x - 1, c.y - 0.75L}, {{2 * asinl(0.8L), Osy{c.x + 1, c.y - 0.75L}}});
        }
        TFineCanvas canvas(ratio);
        ComRedraw(canvas);
        // The arc's centre and radius in pixels.
        const double pc[2] = {100, 50 - double(r * scale)}, pr = double(r * scale);
        size_t chords = 0;
        for (const auto& stroke : canvas.Strokes) {
          for (size_t k = 0; k + 1 < stroke.size(); ++k) {
            const TPixelF& a = stroke[k];
            const TPixelF& b = stroke[k + 1];
            // The chord's middle is its farthest point from the arc (for a chord cut by the edge,
            // no farther than the whole chord's).
            const double mx = (a.X + b.X) / 2, my = (a.Y + b.Y) / 2;
            EXPECT_LE(std::abs(std::hypot(mx - pc[0], my - pc[1]) - pr), 0.25 / ratio + 1e-6) << k;
            ++chords;
          }
        }
        EXPECT_GT(chords, 2u);
      }
    }
  }
}

TEST_F(RenderTest, GridStepsOnTheScreen) {
  Glob.GridOnMnu = true;
  Glob.GridStart = Osy{0, 0};
  Glob.GridType = 1;
  Glob.MinLim = Osy{-1000, -1000};
  struct TCase {
    Osy Dist;
    Extended Scale;
    int Spacing;  // pixels between vertical lines; 0: no grid
  } cases[] = {{{1, 1}, 3, 0},  {{1, 1}, 7, 14},       {{1, 1}, 10, 10},
               {{10, 0}, 2, 0}, {{10, 1e-300L}, 2, 0}, {{2, 2}, 3, 12}};
  for (const TCase& c : cases) {
    Glob.GridDist = c.Dist;
    SetView(Osy{0, 0}, c.Scale);
    std::vector<int> columns;
    for (const TCanvasOp& op : Redraw().OpsOf(TCanvasOpKind::Line)) {
      if (op.Color == Glob.GridColor && op.Points[0].X == op.Points[1].X) columns.push_back(op.Points[0].X);
    }
    if (c.Spacing == 0) {
      EXPECT_TRUE(columns.empty()) << static_cast<double>(c.Scale);
      continue;
    }
    ASSERT_GE(columns.size(), 2u);
    EXPECT_EQ(columns[0], 0);
    EXPECT_EQ(columns[1] - columns[0], c.Spacing) << static_cast<double>(c.Scale);
  }
}

TEST_F(RenderTest, GridTypesDrawDotsLinesOrCrosses) {
  Glob.GridOnMnu = true;
  Glob.GridDist = Osy{10, 10};  // 20 pixels: 11 columns (x 0..100) and 6 rows (y 0..50) in the window
  struct TCase {
    int Type;
    size_t Polylines, Lines;
  } cases[] = {{0, 66, 0}, {1, 0, 11 + 6}, {2, 0, 132}};
  for (const TCase& c : cases) {
    Glob.GridType = c.Type;
    const TRecordingCanvas canvas = Redraw();
    EXPECT_EQ(Count(canvas, TCanvasOpKind::Polyline), c.Polylines) << c.Type;
    EXPECT_EQ(Count(canvas, TCanvasOpKind::Line), c.Lines) << c.Type;
  }
}

TEST_F(RenderTest, BackgroundPictureFromTheOrigin) {
  Glob.BitmapUse = true;
  Glob.BitmapFile = "plan.png";
  Glob.BitmapSize = 40;  // 200 x 100 pixels of picture: 40 x 20 millimetres
  TRecordingCanvas canvas;
  canvas.Pictures["plan.png"] = {200, 100};
  RenderStatic(canvas);
  auto pictures = canvas.OpsOf(TCanvasOpKind::Picture);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].Points, (std::vector<TPixelPt>{{0, 60}, {80, 100}}));
  EXPECT_EQ(pictures[0].Span.Right, 1);

  // Only the part in the window: x from 30 shows the right quarter of the picture.
  SetView(Osy{30, 0}, 2);
  canvas.Ops.clear();
  RenderStatic(canvas);
  pictures = canvas.OpsOf(TCanvasOpKind::Picture);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].Points, (std::vector<TPixelPt>{{0, 60}, {20, 100}}));
  EXPECT_DOUBLE_EQ(pictures[0].Span.Left, 0.75);

  Glob.BitmapFile = "missing.png";
  RenderStatic(canvas);
  EXPECT_EQ(Glob.LogRing.LastLogLine.find("Err:Background picture"), 0u) << Glob.LogRing.LastLogLine;
}

TEST_F(RenderTest, CrosshairByCursorTypeAndPointerMode) {
  Glob.CrossHairColor = 0xFFFFFF;
  Glob.BackColor = 0x000010;
  MainVars.PosMouse = Osy{30, 30};  // pixel (60, 40)
  struct TCase {
    uint8_t CursorType;
    TMouseMove Move;
    std::vector<std::vector<TPixelPt>> Lines;
  } cases[] = {
      {1, mmCross, {{{0, 40}, {199, 40}}, {{60, 0}, {60, 99}}}},
      {2, mmLine, {{{0, 40}, {40, 40}}, {{80, 40}, {199, 40}}, {{60, 0}, {60, 20}}, {{60, 60}, {60, 99}}}},
      {0, mmCross, {}},
      {1, mmSel, {}},
      {1, mmNone, {}},
  };
  for (const TCase& c : cases) {
    Glob.CursorType = c.CursorType;
    MainVars.Mouse.Move = c.Move;
    TRecordingCanvas canvas;
    RenderOverlay(canvas);
    std::vector<std::vector<TPixelPt>> lines;
    for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Line)) {
      lines.push_back(op.Points);
      EXPECT_EQ(op.Color, 0xFFFFEFu) << "CrossHairColor xor BackColor";
    }
    EXPECT_EQ(lines, c.Lines) << int(c.CursorType) << " " << c.Move;
  }
}

TEST_F(RenderTest, PointsAndThreeDimensionalPolylines) {
  ShowLayer(1, Lime);
  AddPointRec(Osy{50, 25}, 1);
  Adr space = NewRecord(OffSpaceFirstSeg + 2 * SpaceSegSize, KindSpace, 1);
  PutOsy3D(space + OffSpaceStart, Osy3D{10, 10, 0});
  PutSeg3D(space + OffSpaceFirstSeg, Osy3D{40, 10, 0}, 0);
  PutSeg3D(space + OffSpaceFirstSeg + SpaceSegSize, Osy3D{40, 10, -3}, 0);  // a plunge
  LinkRec(space, MainVars.DataStart, MainVars.DataEnd);

  TRecordingCanvas canvas = Redraw();
  EXPECT_EQ(canvas.StrokesOf(Lime).size(), 2u + 1u) << "the point's cross and the projected path";
  EXPECT_EQ(canvas.StrokesOf(Lime).back(), (std::vector<TPixelPt>{{20, 80}, {80, 80}}));

  Glob.View = vSort;
  Glob.LayerDraw = 1;
  Glob.Sort.Cisla = false;
  Glob.Arrow = false;
  canvas = Redraw();
  EXPECT_EQ(canvas.StrokesOf(Glob.Sort.PointColor).size(), 2u);
  EXPECT_EQ(canvas.StrokesOf(Glob.Sort.SpaceColor).size(), 1u);

  Glob.View = vToolUp;
  canvas = Redraw();
  EXPECT_EQ(Count(canvas, TCanvasOpKind::Ellipse), 10u) << "ten discs along the plunge";
}

// T1 as a 90 degree cone from a 3 wide tip: 1 wider on each side per unit of depth, up to 20.
void SetConeTool(TTool& tool) {
  tool = TTool{};
  tool.ToolType = 0;
  tool.SpodniPrumer = 3;
  tool.Radius = 0;
  tool.UhelSpicky = 90;
  tool.HorniPrumer = 20;
  tool.Pruchod[1].Hloubka = 1;
}

TEST_F(RenderTest, ToolPenWidthsFromTheLayersTool) {
  SetConeTool(Glob.Tool[1]);
  const struct {
    uint8_t Layer;
    TView View;
    Extended Z;
    Extended Width;
  } cases[] = {
      {1, vToolDn, NAN, 3}, {1, vToolDn, -4, 3},  {1, vToolUp, NAN, 5},  {1, vToolUp, -4, 11},
      {1, vToolUp, 2, 3},   {1, vToolUp, -50, 20}, {1, vLayer, NAN, 0},  {1, vSort, NAN, 0},
      {0, vToolDn, NAN, 0}, {65, vToolUp, NAN, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(static_cast<double>(ToolStrokeWidth(c.Layer, c.View, c.Z)), static_cast<double>(c.Width), 1e-12)
        << int(c.Layer) << " view " << int(c.View) << " z " << static_cast<double>(c.Z);
  }
  // No used pass: no width at the layer's depth, the diameter still; impossible data: none.
  Glob.Tool[1].Pruchod[1].Hloubka = FreeDepth;
  EXPECT_EQ(ToolStrokeWidth(1, vToolUp, NAN), 0);
  EXPECT_EQ(ToolStrokeWidth(1, vToolDn, NAN), 3);
  Glob.Tool[1].UhelSpicky = 200;
  EXPECT_EQ(ToolStrokeWidth(1, vToolDn, NAN), 0);
}

TEST_F(RenderTest, ToolLayersAreDrawnWithTheToolPens) {
  SetConeTool(Glob.Tool[1]);
  ShowLayer(1, Lime);
  AddLine(Osy{10, 10}, Osy{40, 10}, 1);
  Adr space = NewRecord(OffSpaceFirstSeg + SpaceSegSize, KindSpace, 1);
  PutOsy3D(space + OffSpaceStart, Osy3D{50, 10, 0});
  PutSeg3D(space + OffSpaceFirstSeg, Osy3D{50, 10, -4}, 0);  // a plunge from the surface to 4 deep
  LinkRec(space, MainVars.DataStart, MainVars.DataEnd);
  // 2 pixels per millimetre: the width in pixels plus one.
  const struct {
    TView View;
    int Width;
  } cases[] = {{vLayer, 1}, {vToolDn, 3 * 2 + 1}, {vToolUp, 5 * 2 + 1}};
  for (const auto& c : cases) {
    Glob.View = c.View;
    TRecordingCanvas canvas = Redraw();
    int lines = 0;
    for (const TCanvasOp& op : canvas.Ops) {
      if (op.Color != Lime || (op.Kind != TCanvasOpKind::Line && op.Kind != TCanvasOpKind::Polyline)) continue;
      EXPECT_EQ(op.Width, c.Width) << int(c.View);
      ++lines;
    }
    EXPECT_EQ(lines, 2) << int(c.View);
  }
  // The plunge's discs step from the width at the surface (3) to the one 4 deep (11).
  std::vector<double> radii;
  for (const TCanvasOp& op : Redraw().OpsOf(TCanvasOpKind::Ellipse)) radii.push_back(op.Rx);
  ASSERT_EQ(radii.size(), 10u);
  EXPECT_EQ(radii.front(), (3 * 2 + 1) / 2.0);
  EXPECT_EQ(radii.back(), (11 * 2 + 1) / 2.0);
  EXPECT_TRUE(std::is_sorted(radii.begin(), radii.end()));
}

TEST_F(RenderTest, PreviewsUseThePreviewPen) {
  Glob.PrevObjColor = 0x123456;
  Glob.PrevObjWidth = 3;
  Glob.PrevObjOpac = 0.25f;
  const Adr line = AddLine(Osy{10, 20}, Osy{60, 20}, 1);
  Glob.TabLayer[1].Show = false;  // a preview shows whatever the layer
  TRecordingCanvas canvas;
  TDrawPass pass(canvas);
  RawDrawRecord(pass, line);
  const auto strokes = canvas.OpsOf(TCanvasOpKind::Polyline);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].Color, 0x123456u);
  EXPECT_EQ(strokes[0].Width, 3);
  EXPECT_EQ(strokes[0].Opacity, 0.25f);
}

}  // namespace

namespace {

// The snap markers in the snap pen, one shape per kind, none outside the area; a segment preview
// hands a visible arc to the canvas whole and cuts one reaching beyond the area into chords.
TEST_F(RenderTest, DrawingProceduresOfTheGeometryLibrary) {
  Glob.OSnapColor = 0x00FFFF;
  Glob.OsnapSymbSize = 10;
  for (uint8_t kind = OsnapCentre; kind <= OsnapInt; ++kind) {
    TRecordingCanvas canvas;
    DrawOsnapMarker(canvas, kind, Osy{50, 25});
    ASSERT_FALSE(canvas.Ops.empty()) << int(kind);
    for (const TCanvasOp& op : canvas.Ops) {
      EXPECT_EQ(op.Color, 0x00FFFFu) << int(kind);
      for (const TPixelPt& p : op.Points) EXPECT_TRUE(std::abs(p.X - 100) <= 5 && std::abs(p.Y - 50) <= 5);
    }
  }
  TRecordingCanvas outside;
  DrawOsnapMarker(outside, OsnapEnd, Osy{500, 25});
  DrawOsnapMarker(outside, 9, Osy{50, 25});
  EXPECT_TRUE(outside.Ops.empty());

  TRecordingCanvas preview;
  DrawSegPreview(preview, Osy{40, 25}, Osy{60, 25}, Pi / 2);
  ASSERT_EQ(preview.OpsOf(TCanvasOpKind::Arc).size(), 1u);
  EXPECT_EQ(preview.Ops.back().Color, Glob.PrevObjColor);
  preview.Ops.clear();
  DrawSegPreview(preview, Osy{40, 25}, Osy{160, 25}, Pi / 2);
  EXPECT_TRUE(preview.OpsOf(TCanvasOpKind::Arc).empty());
  EXPECT_EQ(preview.OpsOf(TCanvasOpKind::Polyline).size(), 1u);
}

}  // namespace

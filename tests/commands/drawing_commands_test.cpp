// ARC, CIRCLE, RECTANGLE, POLYLINE, POINTTOCIR and DIST driven through the command line.
#include <cmath>

#include "command_fixture.h"
#include "commands/history.h"
#include "document/kdf_writer.h"
#include "model/entities/pline.h"
#include "model/records/record_lists.h"

namespace {

struct TSegRead {
  Osy S, E;
  Extended Alfa = 0;
};

// The segments of a polyline record in order.
std::vector<TSegRead> Segments(Adr rec) {
  // A polyline record stores its start point once, and each segment stores only its end, so each
  // segment's start is the previous segment's end. The loop walks fixed-size segment slots from
  // PlineFirstSeg up to PlineEndAdr; a record with no slots yields an empty vector.
  std::vector<TSegRead> segs;
  Osy s = GetOsy(rec + OffPlineStart);
  for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize) {
    TSegRead seg{s, {}, 0};
    GetSeg(a, seg.Alfa, seg.E);
    segs.push_back(seg);
    s = seg.E;
  }
  return segs;
}

// The OBJECTS section of the drawing as it would be saved.
std::string SavedObjects() {
  // The text is cut from the first "OBJECTS" up to, not including, "ENDOBJECTS", which is why the
  // expected text ends at "ENDPLINE". If either marker is not found, the whole text is returned,
  // so a failed comparison shows all of it.
  const std::string text = DrawingFileText(true, false);
  const size_t from = text.find("OBJECTS"), to = text.find("ENDOBJECTS");
  return from == std::string::npos || to == std::string::npos ? text : text.substr(from, to - from);
}

// True when any logged line equals the given one exactly; the order and the other lines are not
// checked.
bool Logs(const std::vector<std::string>& logged, const std::string& line) {
  return std::find(logged.begin(), logged.end(), line) != logged.end();
}

// The tolerance for Extended coordinates and angles that pass through trigonometry.
constexpr Extended Tol = 1e-12L;

class DrawingCommandTest : public CommandTest {};

// ARC from (0, 0) to (10, 0): the third input as a radius or as the direction leaving the start.
TEST_F(DrawingCommandTest, ArcThirdInputGivesTheIncludedAngle) {
  // With chord 10 and radius 10, the centre lies sqrt(100 - 25) = sqrt(75) from the chord's
  // midpoint, so the included angle is 2 * atan(5 / sqrt(75)) = 2 * 30° = 60°.
  const Extended sixty = 2 * std::atan(10 / (2 * std::sqrt(75.0L)));
  const struct {
    const char* third;
    Extended alfa;
    const char* log;
  } cases[] = {
      {"5", Pi, "Sys:Arc radius:5"},
      {"2", Pi, "Sys:Arc radius:2"},  // shorter than half the chord: a half circle
      {"10", sixty, "Sys:Arc radius:10"},
      {"-10", -sixty, "Sys:Arc radius:-10"},
      {"0 10", -Pi, "Sys:Arc angle:1.5707963267949"},  // straight up: clockwise through (5, 5)
      {"10 10", -Pi / 2, "Sys:Arc angle:0.785398163397448"},
      {"0 -30", Pi, "Sys:Arc angle:4.71238898038469"},   // wrapped to -pi/2
      {"-10 1", -Pi, "Sys:Arc angle:3.04192400109863"},  // beyond square to the chord: limited
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.third);
    // The drawing is emptied before each case, so the single record checked below is this case's
    // arc and sits at DataStart.
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    Logged.clear();
    TypeAll({"ARC", "0 0", "10 0", c.third});
    ASSERT_EQ(Drawing().size(), 1u);
    const std::vector<TSegRead> segs = Segments(MainVars.DataStart);
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_NEAR(segs[0].Alfa, c.alfa, Tol);
    EXPECT_NEAR(segs[0].E.x, 10, Tol);
    EXPECT_TRUE(Logs(Logged, c.log));
    EXPECT_TRUE(Logs(Logged, "Sys:ArcTo La:68 X:10 Y:0"));
    EXPECT_EQ(Logged.back(), "Sys:ComArc End");
    EXPECT_EQ(MainVars.ComCnt, -1);
  }
}

// No case stores anything, so the drawing needs no emptying between cases and FileSaved must stay
// true.
TEST_F(DrawingCommandTest, ArcRefusesUnreadableInputsAndStoresNothing) {
  const struct {
    std::vector<std::string> lines;
    const char* error;
  } cases[] = {
      {{"ARC", "A B"}, "Err:Wrong pickpoint (A B)"},
      {{"ARC", "1 1", "@0 0"}, "Err:Wrong pickpoint (@0 0)"},  // a chord of no length
      {{"ARC", "0 0", "10 0", "R5"}, "Err:Wrong radius (R5)"},
      {{"ARC", "0 0", "10 0", ""}, "Err:Wrong radius ()"},
      {{"ARC", "0 0", "10 0", "X 5"}, "Err:Wrong angle (X 5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Logged.clear();
    TypeAll(c.lines);
    EXPECT_TRUE(Drawing().empty());
    EXPECT_TRUE(Logs(Logged, c.error));
    EXPECT_EQ(Logged.back(), "Sys:ComArc End");
    EXPECT_EQ(MainVars.ComCnt, -1);
    EXPECT_TRUE(MainVars.FileSaved);
  }
}

// "4 6" is a point on the circle: its distance from the centre (1, 2) is sqrt(3² + 4²) = 5. "@0
// -2" is relative to the centre, so the radius is 2. A leading D takes the rest as a diameter, and
// its error quotes only that rest.
TEST_F(DrawingCommandTest, CircleRadiusDiameterOrPoint) {
  const struct {
    const char* radius;
    Extended r;  // 0: refused
    const char* log;
  } cases[] = {
      {"D20", 10, "Sys:CircleTo La:68 X:1 Y:2"}, {"d20", 10, "Sys:CircleTo La:68 X:1 Y:2"},
      {"-7", 7, "Sys:CircleTo La:68 X:1 Y:2"},   {"4 6", 5, "Sys:Circle radius:5"},
      {"@0 -2", 2, "Sys:Circle radius:2"},       {"DX", 0, "Err:Wrong radius (X)"},
      {"0", 0, "Err:Wrong radius (0)"},          {"1 2", 0, "Err:Wrong radius (1 2)"},  // the centre itself
      {"A B", 0, "Err:Wrong radius (A B)"},      {"1E15", 0, "Err:Wrong radius (1E15)"},  // beyond 1e15 mm
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radius);
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    Logged.clear();
    TypeAll({"CIRCLE", "1 2", c.radius});
    EXPECT_EQ(Logged.back(), "Sys:ComCircle End");
    EXPECT_TRUE(Logs(Logged, c.log));
    // Refused cases are checked only for an empty drawing and their error line.
    if (c.r == 0) {
      EXPECT_TRUE(Drawing().empty());
      continue;
    }
    ASSERT_EQ(Drawing().size(), 1u);
    Osy centre;
    Extended r = 0;
    // IsCircle reads the centre and radius back from the stored polyline, so the check covers what
    // was stored, not what was typed.
    EXPECT_TRUE(EnPline.IsCircle(MainVars.DataStart, centre, r));
    EXPECT_NEAR(r, c.r, Tol);
    EXPECT_NEAR(centre.x, 1, Tol);
    EXPECT_NEAR(centre.y, 2, Tol);
  }
}

TEST_F(DrawingCommandTest, RectangleFromTwoCornersAndRefusedWithoutArea) {
  // "@10 5" is relative to the first corner, so the opposite corner is (10, 5); the rectangle is
  // stored as a closed polyline of four segments.
  TypeAll({"RECTANGLE", "0 0", "@10 5"});
  EXPECT_EQ(Logged, (std::vector<std::string>{"Usr:RECTANGLE", "Sys:ComRectangle Start",
                                              "Usr:PickPoint La:68 X:0 Y:0", "Usr:PickPoint La:68 X:10 Y:5",
                                              "Sys:RectangleTo La:68 X:10 Y:5", "Sys:ComRectangle End"}));
  ASSERT_EQ(Drawing().size(), 1u);
  EXPECT_EQ(PlineSegCount(MainVars.DataStart), 4);
  EXPECT_FALSE(EnPline.OpenPline(MainVars.DataStart));
  EXPECT_FALSE(MainVars.FileSaved);

  // Corners sharing the first corner's x, its y or both give no area, and "X" cannot be read; each
  // is refused, leaving the first rectangle as the only record.
  for (const char* corner : {"10 0", "0 7", "0 0", "X"}) {
    Logged.clear();
    TypeAll({"RECTANGLE", "0 0", corner});
    EXPECT_EQ(Drawing().size(), 1u) << corner;
    EXPECT_TRUE(Logs(Logged, "Err:Wrong pickpoint (" + std::string(corner) + ")")) << corner;
  }
}

// The Escape of the chain keeps what was drawn; the lines are typed, Escape is ":esc".
TEST_F(DrawingCommandTest, PolylineSequences) {
  // Each point is followed by its radius input, where an empty line makes the segment straight.
  // Under L only the length of the typed offset counts: "@3 4" has length 5 along the +x
  // direction, so (10, 0) moves on to (15, 0).
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::vector<Extended> alfas;  // one per segment; empty: a point record
    Osy end;
  } cases[] = {
      {"straight then tangent arc",
       {"POLYLINE", "0 0", "10 0", "", "T", "20 10", ":esc"},
       {0, Pi / 2},
       {20, 10}},
      {"undo letter", {"POLYLINE", "0 0", "10 0", "", "20 0", "", "U", ":esc"}, {0}, {10, 0}},
      {"undo of the only segment", {"POLYLINE", "0 0", "10 0", "", "u", ":esc"}, {0}, {10, 0}},
      {"escape after the first point", {"POLYLINE", "3 4", ":esc"}, {}, {3, 4}},
      {"radius", {"POLYLINE", "0 0", "10 0", "-5", ":esc"}, {-Pi}, {10, 0}},
      {"direction point", {"POLYLINE", "0 0", "10 0", "10 10", ":esc"}, {-Pi / 2}, {10, 0}},
      {"tangent line keeps the direction",
       {"POLYLINE", "0 0", "10 0", "", "L", "@3 4", ":esc"},
       {0, 0},
       {15, 0}},
      {"tangent line, then a tangent arc",
       {"POLYLINE", "0 0", "0 10", "", "L", "@5 0", "@10 10", ":esc"},
       {0, 0, -Pi / 2},
       {10, 25}},
      {"normal again after tangent",
       {"POLYLINE", "0 0", "10 0", "", "T", "N", "20 0", "", ":esc"},
       {0, 0},
       {20, 0}},
      {"unreadable end ends the chain", {"POLYLINE", "0 0", "10 0", "", "XYZ"}, {0}, {10, 0}},
      {"same point ends the chain", {"POLYLINE", "0 0", "10 0", "", "@0 0"}, {0}, {10, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    TypeAll(c.lines);
    EXPECT_EQ(MainVars.ComCnt, -1);
    ASSERT_EQ(Drawing().size(), 1u);
    const Adr rec = MainVars.DataStart;
    // A chain ended after its first point is stored as a point record, not as a polyline.
    if (c.alfas.empty()) {
      EXPECT_EQ(RecKind(rec), KindPoint);
      EXPECT_EQ(RecSize(rec), PointRecSize);
    } else {
      ASSERT_EQ(RecKind(rec), KindPline);
      const std::vector<TSegRead> segs = Segments(rec);
      ASSERT_EQ(segs.size(), c.alfas.size());
      for (size_t i = 0; i < segs.size(); ++i) EXPECT_NEAR(segs[i].Alfa, c.alfas[i], Tol) << i;
    }
    // The end is the point's own position for a point record and the polyline's last end
    // otherwise.
    const Osy end = RecKind(rec) == KindPoint ? GetOsy(rec + OffPointPos) : EnPline.EndPt(rec);
    EXPECT_NEAR(end.x, c.end.x, Tol);
    EXPECT_NEAR(end.y, c.end.y, Tol);
  }
}

// The tangent arc leaves (10, 0) along +x and reaches (20, 10) as a quarter circle about (10, 10).
// Its included angle is Pi/2, saved as a=90.0, and its start radius points straight down, at 3 *
// Pi / 2.
TEST_F(DrawingCommandTest, PolylineTangentArcLeavesAlongTheLastSegmentAndSaves) {
  TypeAll({"POLYLINE", "0 0", "10 0", "", "T", "20 10"});
  EXPECT_EQ(MainVars.ComLine2, "Kam(t,n,l,u)>");
  EXPECT_EQ(MainVars.Mouse.NextMove, mmArcTg);
  EXPECT_NEAR(MainVars.Tangent, Pi / 2, Tol);  // leaves (20, 10) going up
  Type(":esc");
  const std::vector<TSegRead> segs = Segments(MainVars.DataStart);
  EXPECT_NEAR(ArcStartAngle(segs[1].S, segs[1].E, segs[1].Alfa), 3 * Pi / 2, Tol);  // radius points down
  EXPECT_EQ(SavedObjects(),
            "OBJECTS\r\n  PLINE\r\n    Layer=Orig\r\n    Start x=0.0 y=0.0\r\n    LineTo x=10.0 y=0.0\r\n"
            "    ArcTo  x=20.0 y=10.0  a=90.0\r\n  ENDPLINE\r\n");
}

// The prompts and mouse modes are checked step by step. The log records the typed point (10, 4)
// twice, while the stored end is (14, 0), since only the offset's length of 4 is used.
TEST_F(DrawingCommandTest, PolylinePromptsModesAndLog) {
  TypeAll({"POLYLINE", "0 0"});
  EXPECT_EQ(MainVars.ComLine2, "Kam>");
  Type("10 0");
  EXPECT_EQ(MainVars.ComLine2, "Rádius>");
  EXPECT_EQ(MainVars.Mouse.NextMove, mmArc);
  EXPECT_NEAR(MainVars.ArcEnd.x, 10, Tol);
  Type("");
  EXPECT_EQ(MainVars.Mouse.NextMove, mmLine);
  Type("l");
  EXPECT_EQ(MainVars.Mouse.NextMove, mmLineTg);
  EXPECT_EQ(MainVars.ComCnt, 1);
  Type("@0 4");  // only the length counts: on to (14, 0), then tangent arcs
  EXPECT_EQ(MainVars.Mouse.NextMove, mmArcTg);
  EXPECT_TRUE(MainVars.UseTangArc);
  Type(":esc");
  EXPECT_EQ(Logged,
            (std::vector<std::string>{"Usr:POLYLINE", "Sys:ComPolyline Start", "Usr:PickPoint La:68 X:0 Y:0",
                                      "Usr:PickPoint La:68 X:10 Y:0", "Sys:ComPolyLine End",
                                      "Usr:PolyMode:line", "Usr:PickPoint La:68 X:10 Y:4",
                                      "Usr:PickPoint La:68 X:10 Y:4", "Sys:ComPolyLine End"}));
  EXPECT_NEAR(EnPline.EndPt(MainVars.DataStart).x, 14, Tol);
}

// The growing record stays the drawing's only new record and keeps every segment, also past the
// moves of its record to larger blocks.
TEST_F(DrawingCommandTest, PolylineGrowsInPlaceAfterOtherRecords) {
  // A point drawn first makes the polyline the second record. Each "@1 ±1" followed by an empty
  // radius adds one straight segment and moves x on by 1, so 300 segments end at x = 300.
  TypeAll({"POINT", "-1 -1"});
  TypeAll({"POLYLINE", "0 0"});
  constexpr int Count = 300;
  for (int i = 1; i <= Count; ++i) TypeAll({"@1 " + std::string(i % 2 ? "1" : "-1"), ""});
  // PlineGrow is the record being extended; it must remain the list's last record even after the
  // record is moved to larger blocks.
  EXPECT_EQ(MainVars.PlineGrow, MainVars.DataEnd);
  Type(":esc");
  ASSERT_EQ(Drawing().size(), 2u);
  EXPECT_EQ(PlineSegCount(MainVars.DataEnd), Count);
  EXPECT_NEAR(EnPline.EndPt(MainVars.DataEnd).x, Count, Tol);
  // The list holds just the point, then the polyline.
  EXPECT_EQ(RecPrev(MainVars.DataEnd), MainVars.DataStart);
}

TEST_F(DrawingCommandTest, PolylineClosingOnItsStartIsClosed) {
  // Coming back to the start point (0, 0) makes the polyline closed.
  TypeAll({"POLYLINE", "0 0", "10 0", "", "10 10", "", "0 0", "", ":esc"});
  EXPECT_FALSE(EnPline.OpenPline(MainVars.DataStart));
}

// A circle, a rectangle and a group holding a selected circle and an unselected one.
TEST_F(DrawingCommandTest, PointToCircleAddsPointsAtSelectedCentres) {
  // These are references, so each Add call below links its record into the drawing list itself.
  Adr& ds = MainVars.DataStart;
  Adr& de = MainVars.DataEnd;
  const Adr circle = EnPline.CircleAdd(Osy{1, 1}, 2, 5, ds, de);
  const Adr rect = EnPline.RectangleAdd(Osy{0, 0}, Osy{4, 4}, 5, ds, de);
  EnPline.CircleAdd(Osy{9, 9}, 1, 5, ds, de);  // not selected
  Adr gs = 0, ge = 0;
  // The two circles about (20, 0) and (30, 0) are built in a separate list that becomes the
  // contents of a group record, and that group is then linked into the drawing.
  const Adr inner = EnPline.CircleAdd(Osy{20, 0}, 3, 5, gs, ge);
  EnPline.CircleAdd(Osy{30, 0}, 3, 5, gs, ge);
  const Adr group = GroupList(false, gs, ge);
  LinkRec(group, ds, de);
  for (Adr rec : {circle, rect, inner, group}) SetRecFlags(rec, RecFlags(rec) | FlagSelected);
  TypeAll({"POINTTOCIR", ""});
  std::vector<Osy> points;
  for (Adr rec : Drawing()) {
    EXPECT_FALSE(RecSelected(rec));
    if (RecKind(rec) == KindPoint) points.push_back(GetOsy(rec + OffPointPos));
  }
  // Only the selected circles give points, at x = 1 and x = 20. The rectangle, the unselected
  // circle at (9, 9) and the unselected circle inside the group add none.
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].x, 1, Tol);
  EXPECT_NEAR(points[1].x, 20, Tol);
  EXPECT_FALSE(RecSelected(inner));
  EXPECT_FALSE(MainVars.FileSaved);
  EXPECT_EQ(Logged.back(), "Sys:ComPointToCircle End");

  // "P" marks the same records again; the second run adds the same two points.
  Logged.clear();
  // "P" restores the previous selection, and the command goes on waiting at its selection prompt
  // until the empty line.
  TypeAll({"POINTTOCIR", "P"});
  EXPECT_EQ(Logged, (std::vector<std::string>{"Usr:POINTTOCIR", "Sys:ComPointToCircle Start",
                                              "Usr:Select previous."}));
  EXPECT_EQ(MainVars.ComLine2, "Vyber objekty>");
  Type("");
  EXPECT_EQ(Drawing().size(), 7u);
}

TEST_F(DrawingCommandTest, DistShowsItsMeasureAfterTheCommand) {
  // For the points 3 and 4 apart, d = 5 and the angle is atan2(4, 3) = 53.130°. DIST stores
  // nothing, so the drawing stays empty and saved.
  TypeAll({"DIST", "0 0", "3 4"});
  const std::string measure = "d=5.000, u=53.130, dx=3.000, dy=4.000";
  EXPECT_EQ(MainVars.ComLine1, measure);
  EXPECT_EQ(MainVars.ComLine2, "?>");
  EXPECT_NE(HistoryText().find("Kam>3 4\n" + measure), std::string::npos) << HistoryText();
  EXPECT_TRUE(Drawing().empty());
  EXPECT_TRUE(MainVars.FileSaved);

  // DecNum sets how many decimals each measure shows.
  Glob.DecNum = "0.0";
  TypeAll({"DIST", "1 1", "@-2 0"});
  EXPECT_EQ(MainVars.ComLine1, "d=2.0, u=180.0, dx=-2.0, dy=0.0");

  // Every digit of a measure across the largest coordinates; points beyond them are refused.
  Glob.DecNum = "0.000";
  // ±1e15 is still accepted, and the measure keeps every digit. 1E16 lies beyond that and is
  // refused as a point.
  TypeAll({"DIST", "-1e15 0", "1e15 0"});
  EXPECT_EQ(MainVars.ComLine1, "d=2000000000000000.000, u=0.000, dx=2000000000000000.000, dy=0.000");
  Logged.clear();
  TypeAll({"POINT", "1E16 0"});
  EXPECT_EQ(Logged, (std::vector<std::string>{"Usr:POINT", "Sys:ComPoint Start", "Err:Wrong pickpoint (1E16 0)",
                                              "Sys:ComPoint End"}));
  TypeAll({"DIST", "0 0", "@-1E15 -1E15"});
  // The diagonal from (0, 0) to (-1e15, -1e15) is 1e15 * sqrt(2) = 1414213562373095.049 at three
  // decimals.
  EXPECT_EQ(MainVars.ComLine1.substr(0, 25), "d=1414213562373095.049, u");

  Logged.clear();
  TypeAll({"DIST", "1 1", "FOO"});
  // The error shows in the echo line, since DIST shows no message of its own.
  EXPECT_EQ(MainVars.ComLine1, "Kam> FOO — Wrong pickpoint (FOO)");
  EXPECT_TRUE(MainVars.ComLine1Error);
  EXPECT_EQ(Logged, (std::vector<std::string>{"Usr:DIST", "Sys:ComDist Start", "Err:Wrong pickpoint (FOO)",
                                              "Sys:ComDist End"}));
}

}  // namespace

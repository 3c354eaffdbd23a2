// The dimension builders: pieces, their order, the layout cases, the text and its grouping.
#include "commands/dimensions.h"

#include <cmath>

#include "command_fixture.h"
#include "model/entities/pline.h"
#include "model/entities/text_record.h"
#include "model/records/record_lists.h"
#include "text/font_table.h"
#include "text/text_entity.h"

namespace {

constexpr long double Tan15 = 0.267949192431122706472553658494L;

class DimTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    FontFreeMem();
    ASSERT_TRUE(LoadInternalFont());
    InstallTextHooks();
    Glob.LayerDraw = 2;
    Glob.DimArrowLen = 3;
    Glob.DimTextStyle.Justify = 0x60 | 5;  // italic and bold bits, justification 5: all replaced
  }
  void TearDown() override {
    FontFreeMem();
    CommandTest::TearDown();
  }

  // The width of a text laid out on its own, as the layout must have measured it.
  static long double WidthOf(const std::string& text) {
    Glob.CurText = Glob.DimTextStyle;
    Glob.CurText.Text = text;
    Adr s = 0, e = 0;
    EXPECT_NE(EnText.Add(1, s, e, false), 0);
    const ParText laid = ReadTextRecord(s);
    FreeList(s, e);
    return laid.WinMax.x - laid.WinMin.x;
  }
  static void UseText(const std::string& text) {
    Glob.CurText = Glob.DimTextStyle;
    Glob.CurText.Text = text;
  }
  // The members of the one group the drawing holds.
  static std::vector<Adr> Members() {
    std::vector<Adr> recs;
    EXPECT_EQ(MainVars.DataStart, MainVars.DataEnd);
    const Adr g = MainVars.DataStart;
    EXPECT_EQ(RecKind(g), KindGroup);
    for (Adr rec = GroupStart(g); rec != 0; rec = RecNext(rec)) recs.push_back(rec);
    EXPECT_EQ(GroupCount(g), int32_t(recs.size()));
    return recs;
  }
};

void ExpectPt(const Osy& p, long double x, long double y, const char* what) {
  EXPECT_NEAR(double(p.x), double(x), 1e-9) << what;
  EXPECT_NEAR(double(p.y), double(y), 1e-9) << what;
}

// An arrowhead with its tip at tip: tails towards +side along x, or along y when vertical.
void ExpectArrow(Adr rec, const Osy& tip, long double side, bool vertical) {
  ASSERT_EQ(RecKind(rec), KindPline);
  EXPECT_EQ(RecSize(rec), 97);
  EXPECT_EQ(RecExtra(rec), 0);
  EXPECT_EQ(RecSavedFlags(rec), 0);
  const long double a = Glob.DimArrowLen;
  const long double half = a * Tan15;
  Adr seg = PlineFirstSeg(rec);
  Extended alfa;
  Osy mid, end;
  GetSeg(seg, alfa, mid);
  GetSeg(seg + PlineSegSize, alfa, end);
  if (vertical) {
    ExpectPt(EnPline.StartPt(rec), tip.x + half, tip.y + side * a, "arrow start");
    ExpectPt(end, tip.x - half, tip.y + side * a, "arrow end");
  } else {
    ExpectPt(EnPline.StartPt(rec), tip.x + side * a, tip.y + half, "arrow start");
    ExpectPt(end, tip.x + side * a, tip.y - half, "arrow end");
  }
  ExpectPt(mid, tip.x, tip.y, "arrow tip");
}

struct TLinearCase {
  const char* Name;
  long double H;  // the measured length, as a multiple of the text width below plus a constant
  long double HPerW;
  bool Inside;                        // arrowheads between the extension lines
  long double LineFrom, LineToPlusW;  // the dimension line, its end less w * LineToW
  long double LineToW;
  long double TextU;  // along the measured axis
  uint8_t Code;
};

// With A = 3 and the text "12345" of width w: each h picks the first case that applies.
const TLinearCase LinearCases[] = {
    {"case 1 inside", 8.5, 1, true, 0, 0, 0, -1, 1},
    {"case 2 outside", 2.5, 1, false, -4, 4, 0, -1, 1},
    {"case 3 text beyond", 7, 0, true, 0, 1, 1, 1, 0},
    {"case 4 text beyond outside", 6.5, 0, false, -4, 4, 1, 4, 0},
};

TEST_F(DimTest, HorizontalLayoutCasesPlaceArrowsLineAndText) {
  const long double w = WidthOf("12345");
  ASSERT_GT(w, 8);  // case 3's h = 7 must stay below w + 2
  for (const TLinearCase& c : LinearCases) {
    SCOPED_TRACE(c.Name);
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    const long double h = c.H + c.HPerW * w;
    UseText("12345");
    // Given right to left and below the dimension line: ordered by x, extensions end 1 above it.
    DimHor(Osy{100 + h, -5}, Osy{100, 2}, Osy{130, 10});
    const std::vector<Adr> m = Members();
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(RecLayer(MainVars.DataStart), LayerKoty);
    ExpectPt(EnPline.StartPt(m[0]), 100, 2, "ext 1 start");
    ExpectPt(EnPline.EndPt(m[0]), 100, 11, "ext 1 end");
    ExpectPt(EnPline.StartPt(m[1]), 100 + h, -5, "ext 2 start");
    ExpectPt(EnPline.EndPt(m[1]), 100 + h, 11, "ext 2 end");
    ExpectArrow(m[2], Osy{100, 10}, c.Inside ? 1 : -1, false);
    ExpectArrow(m[3], Osy{100 + h, 10}, c.Inside ? -1 : 1, false);
    ExpectPt(EnPline.StartPt(m[4]), 100 + c.LineFrom, 10, "line start");
    ExpectPt(EnPline.EndPt(m[4]), 100 + h + c.LineToPlusW + c.LineToW * w, 10, "line end");
    ASSERT_EQ(RecKind(m[5]), KindText);
    const ParText t = ReadTextRecord(m[5]);
    EXPECT_EQ(t.Text, "12345");
    const long double u = c.TextU < 0 ? 100 + h / 2 : 100 + h + c.TextU;
    ExpectPt(t.Origin, u, 10 + 1, "text origin");  // Vyska 5: raised by 1
    EXPECT_EQ(t.Justify, c.Code);
    EXPECT_EQ(double(t.Rotate), 0);
    for (Adr rec : m) EXPECT_EQ(RecLayer(rec), LayerKoty);
  }
}

TEST_F(DimTest, VerticalExchangesTheAxesAndTurnsTheText) {
  const long double w = WidthOf("12345");
  for (const TLinearCase& c : LinearCases) {
    SCOPED_TRACE(c.Name);
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    const long double h = c.H + c.HPerW * w;
    UseText("12345");
    DimVert(Osy{-5, h}, Osy{2, 0}, Osy{10, 50});
    const std::vector<Adr> m = Members();
    ASSERT_EQ(m.size(), 6u);
    ExpectPt(EnPline.StartPt(m[0]), 2, 0, "ext 1 start");
    ExpectPt(EnPline.EndPt(m[0]), 11, 0, "ext 1 end");
    ExpectPt(EnPline.EndPt(m[1]), 11, h, "ext 2 end");
    ExpectArrow(m[2], Osy{10, 0}, c.Inside ? 1 : -1, true);
    ExpectArrow(m[3], Osy{10, h}, c.Inside ? -1 : 1, true);
    ExpectPt(EnPline.StartPt(m[4]), 10, c.LineFrom, "line start");
    ExpectPt(EnPline.EndPt(m[4]), 10, h + c.LineToPlusW + c.LineToW * w, "line end");
    const ParText t = ReadTextRecord(m[5]);
    ExpectPt(t.Origin, 10 - 1, c.TextU < 0 ? h / 2 : h + c.TextU, "text origin");
    EXPECT_EQ(t.Justify, c.Code);
    EXPECT_NEAR(double(t.Rotate), M_PI / 2, 1e-12);
  }
}

TEST_F(DimTest, RotatedLiesParallelOnTheSideOfTheLocationPoint) {
  UseText("1");
  DimRot(Osy{10, 10}, Osy{0, 0}, Osy{0, 10});
  const std::vector<Adr> m = Members();
  ASSERT_EQ(m.size(), 6u);
  const long double d = std::sqrt(50.0L);  // Loc lies d from the points' line, on its left
  const long double len = std::sqrt(200.0L);
  const long double ux = 1 / std::sqrt(2.0L), uy = ux;  // along P1 -> P2
  const long double nx = -uy, ny = ux;                  // towards Loc
  ExpectPt(EnPline.EndPt(m[0]), nx * (d + 1), ny * (d + 1), "ext 1 end");
  ExpectPt(EnPline.EndPt(m[1]), 10 + nx * (d + 1), 10 + ny * (d + 1), "ext 2 end");
  ExpectPt(EnPline.StartPt(m[4]), nx * d, ny * d, "line start");
  ExpectPt(EnPline.EndPt(m[4]), 10 + nx * d, 10 + ny * d, "line end");
  const ParText t = ReadTextRecord(m[5]);
  EXPECT_NEAR(double(t.Rotate), M_PI / 4, 1e-12);
  ExpectPt(t.Origin, ux * len / 2 + nx * (d + 1), uy * len / 2 + ny * (d + 1), "text origin");
  EXPECT_EQ(t.Justify, 1);
}

// Loose pieces on the current layer; an empty text is written as "?"; the TrueType bit is kept by
// the justification (tested through the code alone: the faces are not installed here).
TEST_F(DimTest, LooseOnTheCurrentLayerAndEmptyTextAsQuestionMark) {
  Glob.DimGroup = false;
  Glob.DimLayerKot = false;
  UseText("");
  DimHor(Osy{0, 0}, Osy{100, 0}, Osy{50, 10});
  const std::vector<Adr> recs = Drawing();
  ASSERT_EQ(recs.size(), 6u);
  for (Adr rec : recs) EXPECT_EQ(RecLayer(rec), 2);
  EXPECT_EQ(ReadTextRecord(recs[5]).Text, "?");
  ExpectPt(EnPline.EndPt(recs[0]), 0, 11, "ext 1 end");
  ExpectPt(ReadTextRecord(recs[5]).Origin, 50, 11, "text origin");
}

TEST_F(DimTest, ArrowTurnsAboutItsTip) {
  Adr s = 0, e = 0;
  const Adr rec = ArrowAdd(Osy{5, 5}, true, Pi / 2, 3, s, e);
  ASSERT_NE(rec, 0);
  ExpectPt(EnPline.StartPt(rec), 5 - 3 * Tan15, 5 + 3, "start");
  ExpectPt(EnPline.EndPt(rec), 5 + 3 * Tan15, 5 + 3, "end");
  EXPECT_EQ(RecLayer(rec), 3);
}

Osy Polar(long double r, long double a) {
  return Osy{r * std::cos(a), r * std::sin(a)};
}

// An arrowhead made pointing towards -x and turned about its tip by turn.
void ExpectTurnedArrow(Adr rec, const Osy& tip, long double turn) {
  const long double a = Glob.DimArrowLen, half = a * Tan15;
  const long double c = std::cos(turn), s = std::sin(turn);
  ExpectPt(EnPline.StartPt(rec), tip.x + a * c - half * s, tip.y + a * s + half * c, "arrow start");
  ExpectPt(EnPline.EndPt(rec), tip.x + a * c + half * s, tip.y + a * s - half * c, "arrow end");
}

struct TAngleCase {
  const char* Name;
  long double ArcLen, ArcLenPerW;  // r * sweep
  bool Inside;
  bool Beyond;
};

// Radius 20 from the vertex at the origin, the first ray along +x: the arc and the text in each case.
TEST_F(DimTest, AngularLayoutCasesAlongTheArc) {
  const long double w = WidthOf("12345");
  // Case 3 at 7.05: 7 itself would sit on its boundary, rounded either way by r * sweep.
  const TAngleCase cases[] = {{"case 1", 8.5, 1, true, false},
                              {"case 2", 2.5, 1, false, false},
                              {"case 3", 7.05, 0, true, true},
                              {"case 4", 6.5, 0, false, true}};
  const long double r = 20, a = 3;
  for (const TAngleCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    const long double sweep = (c.ArcLen + c.ArcLenPerW * w) / r;
    UseText("12345");
    DimAngle(Osy{0, 0}, Polar(10, sweep), Polar(r, sweep / 2), Osy{30, 0});
    const std::vector<Adr> m = Members();
    ASSERT_EQ(m.size(), 6u);
    ExpectPt(EnPline.StartPt(m[0]), 10 * std::cos(sweep), 10 * std::sin(sweep), "ext 1 start");
    ExpectPt(EnPline.EndPt(m[0]), (r + 1) * std::cos(sweep), (r + 1) * std::sin(sweep), "ext 1 end");
    ExpectPt(EnPline.EndPt(m[1]), r + 1, 0, "ext 2 end");
    const long double out = c.Inside ? 0 : (a + 1) / r;
    const long double textAt = sweep + out + (c.Inside ? 1 / r : 0);
    const long double arcEnd = c.Beyond ? textAt + w / r : sweep + out;
    ExpectPt(EnPline.StartPt(m[2]), r * std::cos(-out), r * std::sin(-out), "arc start");
    ExpectPt(EnPline.EndPt(m[2]), r * std::cos(arcEnd), r * std::sin(arcEnd), "arc end");
    Extended alfa;
    Osy end;
    GetSeg(PlineFirstSeg(m[2]), alfa, end);
    EXPECT_NEAR(double(alfa), double(arcEnd + out), 1e-12);
    const long double q = M_PI / 2;
    ExpectTurnedArrow(m[3], Osy{r, 0}, c.Inside ? q : -q);
    ExpectTurnedArrow(m[4], Polar(r, sweep), c.Inside ? sweep - q : sweep + q);
    const ParText t = ReadTextRecord(m[5]);
    const long double j = c.Beyond ? textAt : sweep / 2;
    ExpectPt(t.Origin, (r + 1) * std::cos(j), (r + 1) * std::sin(j), "text origin");
    EXPECT_NEAR(std::remainder(double(t.Rotate - (j - q)), 2 * M_PI), 0, 1e-12);
    EXPECT_EQ(t.Justify, c.Beyond ? 2 : 1);
  }
}

// Through the other side of the rays: 270 degrees, the text inside the arc below the vertex.
TEST_F(DimTest, AngularThroughTheOtherSideReadsBelowTheVertex) {
  Adr s = 0, e = 0;
  UseText("270");
  Extended start = 0, sweep = 0;
  DimAngleSweep(Osy{0, 0}, Osy{10, 0}, Osy{0, 10}, Osy{-5, -5}, start, sweep);
  EXPECT_NEAR(double(start), M_PI / 2, 1e-15);
  EXPECT_NEAR(double(sweep), 3 * M_PI / 2, 1e-15);
  DimAngleSweep(Osy{0, 0}, Osy{10, 0}, Osy{0, 10}, Osy{5, 5}, start, sweep);
  EXPECT_NEAR(double(sweep), M_PI / 2, 1e-15);
  DimAngle(Osy{0, 0}, Osy{10, 0}, Osy{-5, -5}, Osy{0, 10});
  const std::vector<Adr> m = Members();
  ASSERT_EQ(m.size(), 6u);
  const long double r = std::sqrt(50.0L), j = 5 * M_PI / 4;
  ExpectPt(EnPline.StartPt(m[2]), 0, r, "arc start");
  ExpectPt(EnPline.EndPt(m[2]), r, 0, "arc end");
  const ParText t = ReadTextRecord(m[5]);
  ExpectPt(t.Origin, (r - 1) * std::cos(j), (r - 1) * std::sin(j), "text origin");
  EXPECT_NEAR(double(t.Rotate), double(j + M_PI / 2), 1e-12);
  (void)s;
  (void)e;
}

TEST_F(DimTest, LeaderFollowsItsLegsWithAShoulderUnderTheText) {
  const long double w = WidthOf("Pozor");
  Adr s = 0, e = 0;
  EnPline.LineAdd(Osy{0, 0}, Osy{10, 10}, 1, s, e);
  EnPline.ArcAdd(Osy{10, 10}, Osy{20, 10}, 0.5L, 1, s, e);
  UseText("Pozor");
  DimLeader(s, e);
  const std::vector<Adr> m = Members();
  ASSERT_EQ(m.size(), 3u);
  ASSERT_EQ(PlineSegCount(m[0]), 3);
  ExpectPt(EnPline.StartPt(m[0]), 0, 0, "leader start");
  Extended alfa;
  Osy p;
  GetSeg(PlineFirstSeg(m[0]) + PlineSegSize, alfa, p);
  EXPECT_EQ(double(alfa), 0.5);
  ExpectPt(EnPline.EndPt(m[0]), 21 + w, 10, "shoulder end");
  ExpectTurnedArrow(m[1], Osy{0, 0}, M_PI / 4);
  const ParText t = ReadTextRecord(m[2]);
  ExpectPt(t.Origin, 21 + w, 11, "text origin");
  EXPECT_EQ(t.Justify, 2);
  DimLeader(0, 0);
  EXPECT_EQ(Drawing().size(), 1u);
  FreeList(s, e);
}

}  // namespace

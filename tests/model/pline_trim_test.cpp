// Tests of Trim, Extend, BreakPline and Mark: a polyline cut, lengthened or marked where it is picked.
#include <gtest/gtest.h>

#include <random>

#include "intersect_fixture.h"
#include "model/editor/selection.h"
#include "model/entities/point.h"
#include "model/pline_ops/pline_edits.h"

namespace {

class TrimTest : public EntityTest {
 protected:
  // The drawing list holds what Trim, Extend and BreakPline make.
  Adr& DS = MainVars.DataStart;
  Adr& DE = MainVars.DataEnd;

  // The pick box of half side h around p.
  static Osy BoxMin(const Osy& p, Extended h = 0.25L) { return {p.x - h, p.y - h}; }
  static Osy BoxMax(const Osy& p, Extended h = 0.25L) { return {p.x + h, p.y + h}; }
};

// ---- Trim ----

struct TTrimCase {
  const char* Name;
  Osy Pick;
  std::vector<Osy> Piece1, Piece2;  // vertices; empty for no piece
};

class TrimCases : public TrimTest, public ::testing::WithParamInterface<TTrimCase> {};

// A line from (0,0) to (10,0) with cutting lines at x = 3 and x = 7.
TEST_P(TrimCases, PiecesBetweenTheNearestCuts) {
  const TTrimCase& c = GetParam();
  Adr line = MakePline({0, 0}, {{0, {10, 0}}}, DS, DE);
  MakePline({3, -5}, {{0, {3, 5}}}, S, E);
  MakePline({7, -5}, {{0, {7, 5}}}, S, E);
  Adr r1 = -1, r2 = -1;
  EnPline.Trim(line, BoxMin(c.Pick), BoxMax(c.Pick), S, E, r1, r2);
  for (auto [rec, expect] : {std::pair{r1, c.Piece1}, std::pair{r2, c.Piece2}}) {
    if (expect.empty()) {
      EXPECT_EQ(rec, 0);
      continue;
    }
    ASSERT_NE(rec, 0);
    std::vector<Osy> v = Vertices(rec);
    ASSERT_EQ(v.size(), expect.size());
    for (size_t k = 0; k < v.size(); k++)
      EXPECT_PT_NEAR(v[k], double(expect[k].x), double(expect[k].y), 1e-12);
  }
  EXPECT_EQ(ListLength(DS), int(!c.Piece1.empty()) + int(!c.Piece2.empty()));
}

INSTANTIATE_TEST_SUITE_P(
    Trim, TrimCases,
    ::testing::Values(TTrimCase{"BetweenTheCuts", {5, 0}, {{0, 0}, {3, 0}}, {{7, 0}, {10, 0}}},
                      TTrimCase{"BeyondTheLastCut", {9, 0}, {{0, 0}, {7, 0}}, {}},
                      TTrimCase{"BeforeTheFirstCut", {1, 0}, {}, {{3, 0}, {10, 0}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A cutting edge through a vertex meets both segments there; the first found (the earlier segment)
// gives the cut, and the pieces end or start exactly at the vertex.
TEST_F(TrimTest, CutAtAVertexOnEitherSideOfThePick) {
  MakePline({5, -5}, {{0, {5, 5}}}, S, E);
  for (auto [pick, keepsHead] : {std::pair{Osy{8, 0}, true}, std::pair{Osy{2, 0}, false}}) {
    Adr line = MakePline({0, 0}, {{0, {5, 0}}, {0.1L, {10, 0}}}, DS, DE);
    Adr r1, r2;
    EnPline.Trim(line, BoxMin(pick), BoxMax(pick), S, E, r1, r2);
    ASSERT_EQ(ListLength(DS), 1);
    Adr piece = keepsHead ? r1 : r2;
    EXPECT_EQ(keepsHead ? r2 : r1, 0);
    ASSERT_EQ(piece, DS);
    ASSERT_EQ(PlineSegCount(piece), 1);
    EXPECT_PT_NEAR(keepsHead ? EnPline.EndPt(piece) : EnPline.StartPt(piece), 5, 0, 1e-12);
    EXPECT_EQ(Alfas(piece)[0], keepsHead ? 0 : 0.1L);  // the kept segment whole, its angle unchanged
    FreeList(DS, DE);
  }
}

TEST_F(TrimTest, NoPickOrNoCutChangesNothing) {
  Adr line = MakePline({0, 0}, {{0, {10, 0}}}, DS, DE);
  auto before = Image(line);
  SetRecFlags(line, FlagNew | FlagSelected);
  MakePline({3, -5}, {{0, {3, 5}}}, S, E);
  Adr r1, r2;
  EnPline.Trim(line, BoxMin({5, 3}), BoxMax({5, 3}), S, E, r1, r2);  // the box misses the line
  EXPECT_EQ(r1, 0);
  EXPECT_EQ(r2, 0);
  ExpectList(DS, DE, {line});
  EXPECT_EQ(Image(line), before);  // only the mark went
  Adr apart = 0, apartEnd = 0;
  MakePline({20, -5}, {{0, {20, 5}}}, apart, apartEnd);
  EnPline.Trim(line, BoxMin({5, 0}), BoxMax({5, 0}), apart, apartEnd, r1, r2);
  ExpectList(DS, DE, {line});
  EXPECT_EQ(Image(line), before);
  FreeList(apart, apartEnd);
}

// An arc keeps its circle: the pieces of a half circle cut by two lines are arcs of the same circle.
TEST_F(TrimTest, TrimOfAnArcKeepsItsCircle) {
  Adr arc = MakePline({10, 0}, {{Pi, {-10, 0}}}, DS, DE);  // upper half circle, radius 10
  MakePline({5, 0}, {{0, {5, 20}}}, S, E);
  MakePline({-5, 0}, {{0, {-5, 20}}}, S, E);
  Adr r1, r2;
  EnPline.Trim(arc, BoxMin({0, 10}), BoxMax({0, 10}), S, E, r1, r2);
  ASSERT_NE(r1, 0);
  ASSERT_NE(r2, 0);
  EXPECT_PT_NEAR(EnPline.EndPt(r1), 5, 8.660254037844386, 1e-12);
  EXPECT_NEAR(double(Alfas(r1)[0]), M_PI / 3, 1e-12);
  EXPECT_PT_NEAR(EnPline.StartPt(r2), -5, 8.660254037844386, 1e-12);
  EXPECT_NEAR(double(Alfas(r2)[0]), M_PI / 3, 1e-12);
}

// A closed outline is cut like an open one that starts and ends at its first point.
TEST_F(TrimTest, TrimOfAClosedOutlineLeavesPiecesMeetingAtItsStart) {
  Adr square = MakeSquare({0, 0}, 5, DS, DE);  // starts at (-5,-5)
  MakePline({-10, 0}, {{0, {10, 0}}}, S, E);
  Adr r1, r2;
  EnPline.Trim(square, BoxMin({5, 2}), BoxMax({5, 2}), S, E, r1, r2);  // the right side, above the cut
  ASSERT_NE(r1, 0);
  ASSERT_NE(r2, 0);
  EXPECT_PT_NEAR(EnPline.StartPt(r1), -5, -5, 1e-12);
  EXPECT_PT_NEAR(EnPline.EndPt(r1), 5, 0, 1e-12);
  EXPECT_PT_NEAR(EnPline.StartPt(r2), -5, 0, 1e-12);
  EXPECT_PT_NEAR(EnPline.EndPt(r2), -5, -5, 1e-12);
}

// Trimming keeps the untouched parts bit for bit: the first piece is the polyline up to its last
// segment, the second from its first; the cut points lie on a cutting edge.
TEST_F(TrimTest, TrimLeavesTheUntouchedPartsAsTheyWere) {
  std::mt19937 rng(31);
  std::uniform_real_distribution<double> where(-6, 6);
  int trimmed = 0;
  for (int trial = 0; trial < 60; trial++) {
    SCOPED_TRACE(trial);
    Adr rec = RandomPline(rng, {0, 0}, 40, 2, DS, DE);
    for (int k = 0; k < 3; k++) RandomPline(rng, {where(rng), where(rng)}, 6, 4, S, E);
    Adr copy = CloneRecord(rec);
    std::vector<Osy> v = Vertices(rec);
    std::vector<Extended> alfas = Alfas(rec);
    TSeg picked = ReadSeg(PlineSegAdr(rec, trial % 40));
    Osy pick = ArcMidPoint(picked.S, picked.E, picked.Alfa);
    Adr r1, r2;
    EnPline.Trim(rec, BoxMin(pick, 1e-4L), BoxMax(pick, 1e-4L), S, E, r1, r2);
    if (r1 != 0) {
      std::vector<Osy> p = Vertices(r1);
      std::vector<Extended> a = Alfas(r1);
      for (size_t k = 0; k + 1 < p.size(); k++) EXPECT_EQ(p[k].x, v[k].x);
      for (size_t k = 0; k + 1 < a.size(); k++) EXPECT_EQ(a[k], alfas[k]);
      EXPECT_LT(double(DistToPline(p.back(), copy)), 1e-9);
    }
    if (r2 != 0) {
      std::vector<Osy> p = Vertices(r2);
      std::vector<Extended> a = Alfas(r2);
      for (size_t k = 1; k < p.size(); k++) EXPECT_EQ(p[p.size() - k].y, v[v.size() - k].y);
      for (size_t k = 1; k < a.size(); k++) EXPECT_EQ(a[a.size() - k], alfas[alfas.size() - k]);
      EXPECT_LT(double(DistToPline(p.front(), copy)), 1e-9);
    }
    trimmed += r1 != 0 || r2 != 0;
    FreeLoose(copy);
    FreeList(DS, DE);
    FreeList(S, E);
  }
  EXPECT_GT(trimmed, 30);
}

// ---- Extend ----

TEST_F(TrimTest, ExtendTheEndNearerThePick) {
  Adr line = MakePline({0, 0}, {{0, {10, 0}}}, DS, DE);
  MakePline({15, -5}, {{0, {15, 5}}}, S, E);
  MakePline({-5, -5}, {{0, {-5, 5}}}, S, E);
  bool ok = false;
  EnPline.Extend(line, BoxMin({9, 0}), BoxMax({9, 0}), S, E, ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(ListLength(DS), 1);
  EXPECT_PT_NEAR(EnPline.StartPt(DS), 0, 0, 1e-12);
  EXPECT_PT_NEAR(EnPline.EndPt(DS), 15, 0, 1e-9);
  EnPline.Extend(DS, BoxMin({1, 0}), BoxMax({1, 0}), S, E, ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(ListLength(DS), 1);
  EXPECT_PT_NEAR(EnPline.StartPt(DS), -5, 0, 1e-9);
  EXPECT_PT_NEAR(EnPline.EndPt(DS), 15, 0, 1e-9);
}

TEST_F(TrimTest, ExtendWithoutABoundaryWithinReachChangesNothing) {
  Adr line = MakePline({0, 0}, {{0, {10, 0}}, {0.5L, {10, 10}}}, DS, DE);
  auto before = Image(line);
  MakePline({20000, -5}, {{0, {20000, 5}}}, S, E);  // beyond 10000 from the fixed end
  MakePline({5, -5}, {{0, {5, 5}}}, S, E);          // crossed, but not beyond the picked end
  bool ok = true;
  EnPline.Extend(line, BoxMin({0.5L, 0}), BoxMax({0.5L, 0}), S, E, ok);
  EXPECT_FALSE(ok);
  ExpectList(DS, DE, {line});
  EXPECT_EQ(Image(line), before);
}

// The edits themselves work on a scratch list: the drawing and the screen stay as they were.
TEST_F(TrimTest, EditsFillTheListTheyAreGivenAndLeaveTheScreenAlone) {
  Adr ls = 0, le = 0;
  MakePline({3, -5}, {{0, {3, 5}}}, S, E);
  MakePline({15, -5}, {{0, {15, 5}}}, S, E);
  Adr a = -1, b = -1;
  Adr line = MakePline({0, 0}, {{0, {10, 0}}}, ls, le);
  EXPECT_EQ(TrimPline(line, BoxMin({5, 0}), BoxMax({5, 0}), S, ls, le, a, b), TPlineEdit::Changed);
  ASSERT_EQ(ListLength(ls), 1);
  EXPECT_EQ(a, ls);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(ExtendPline(ls, BoxMin({2, 0}), BoxMax({2, 0}), S, ls, le), TPlineEdit::Changed);
  ASSERT_EQ(ListLength(ls), 1);
  EXPECT_PT_NEAR(EnPline.EndPt(ls), 15, 0, 1e-9);
  EXPECT_EQ(BreakPlineNear(ls, {6, 1}, ls, le), TPlineEdit::Changed);
  EXPECT_EQ(ListLength(ls), 2);
  EXPECT_EQ(ExtendPline(ls, BoxMin({50, 50}), BoxMax({50, 50}), S, ls, le), TPlineEdit::Unchanged);
  EXPECT_EQ(BreakPlineNear(0, {6, 1}, ls, le), TPlineEdit::NotAPline);
  EXPECT_EQ(DS, 0);
  EXPECT_EQ(Ui.Redraws, 0);
}

// The drawing's Extend redraws after every pick, a failed one at either end too.
TEST_F(TrimTest, ExtendRedrawsWhateverTheOutcome) {
  Adr line = MakePline({0, 0}, {{0, {10, 0}}}, DS, DE);
  bool ok = true;
  for (Osy pick : {Osy{9, 0}, Osy{1, 0}, Osy{50, 50}}) {
    int before = Ui.Redraws;
    EnPline.Extend(line, BoxMin(pick), BoxMax(pick), S, E, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Ui.Redraws, before + 1);
  }
}

// An arc end reaches along its own circle, at most to the half circle.
TEST_F(TrimTest, ExtendAnArcAlongItsCircle) {
  Adr arc = MakePline({10, 0}, {{Pi / 2, {0, 10}}}, DS, DE);
  MakePline({-5, 0}, {{0, {-5, 20}}}, S, E);
  bool ok = false;
  EnPline.Extend(arc, BoxMin({0, 10}), BoxMax({0, 10}), S, E, ok);
  ASSERT_TRUE(ok);
  EXPECT_PT_NEAR(EnPline.EndPt(DS), -5, 8.660254037844386, 1e-9);
  EXPECT_NEAR(double(Alfas(DS)[0]), 2 * M_PI / 3, 1e-12);
}

// ---- BreakPline ----

// The pieces of a break, joined again, give back the path: the same vertices with the break point
// added, the same length, the untouched parts bit for bit.
TEST_F(TrimTest, BreakPiecesJoinBackToThePath) {
  std::mt19937 rng(8);
  std::uniform_real_distribution<double> off(-0.2, 0.2);
  Glob.JoinTol = 1e-9L;
  for (int trial = 0; trial < 40; trial++) {
    SCOPED_TRACE(trial);
    Adr rec = RandomPline(rng, {0, 0}, 12, 3, DS, DE);
    std::vector<Osy> v = Vertices(rec);
    Extended length = EnPline.Length(rec);
    TSeg seg = ReadSeg(PlineSegAdr(rec, trial % 12));
    Osy mid = ArcMidPoint(seg.S, seg.E, seg.Alfa);
    EnPline.BreakPline(rec, {mid.x + off(rng), mid.y + off(rng)});
    ASSERT_EQ(ListLength(DS), 2);
    EXPECT_EQ(EnPline.EndPt(DS).x, EnPline.StartPt(DE).x);
    SelectAll(DS, DE);
    EnPline.Join(0, DS, DE);
    ASSERT_EQ(ListLength(DS), 1);
    std::vector<Osy> joined = Vertices(DS);
    ASSERT_EQ(joined.size(), v.size() + 1);
    EXPECT_NEAR(double(EnPline.Length(DS)), double(length), 1e-9);
    size_t k = 0;
    for (const Osy& p : joined)
      if (k < v.size() && p.x == v[k].x && p.y == v[k].y) k++;
    EXPECT_EQ(k, v.size());
    FreeList(DS, DE);
  }
}

TEST_F(TrimTest, BreakAwayFromThePolylineChangesNothing) {
  Adr line = MakePline({0, 0}, {{0, {10, 0}}}, DS, DE);
  EnPline.BreakPline(line, {20, 5});  // projects beyond the end
  ExpectList(DS, DE, {line});
}

// ---- Mark ----

TEST_F(TrimTest, MarkSpacesPointsEvenlyAlongLinesAndArcs) {
  Adr line = MakePline({0, 0}, {{0, {10, 0}}}, S, E);
  EXPECT_EQ(EnPline.Mark(line, 2), 0);
  Adr group = EnPline.Mark(line, 3);
  ASSERT_NE(group, 0);
  EXPECT_EQ(RecKind(group), KindGroup);
  EXPECT_EQ(RecLayer(group), Glob.LayerDraw);
  ASSERT_EQ(GroupCount(group), 3);
  std::vector<double> xs;
  for (Adr p = GroupStart(group); p != 0; p = RecNext(p)) xs.push_back(double(EnPoint.Position(p).x));
  EXPECT_EQ(xs, (std::vector<double>{0, 5, 10}));
  FreeLoose(group);

  Adr arc = MakePline({10, 0}, {{0, {20, 0}}, {Pi, {0, 0}}}, S, E);  // 10 straight, then 10 pi round
  group = EnPline.Mark(arc, 5);
  ASSERT_EQ(GroupCount(group), 5);
  Extended step = (10 + 10 * Pi) / 4;
  Adr p = RecNext(GroupStart(group));       // the second point lies on the arc
  double angle = double((step - 10) / 10);  // around the centre (10, 0) from (20, 0)
  EXPECT_PT_NEAR(EnPoint.Position(p), 10 + 10 * cos(angle), 10 * sin(angle), 1e-9);
  EXPECT_PT_NEAR(EnPoint.Position(GroupEnd(group)), 0, 0, 1e-12);
  FreeLoose(group);
}

}  // namespace

// Tests of PlineTrunc and Divide: polylines cut at each other's crossings and at their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "intersect_fixture.h"
#include "model/editor/selection.h"

namespace {

using TruncTest = EntityTest;

// The start and end points of every polyline of the list, sorted.
std::vector<std::pair<long double, long double>> PieceEnds(Adr s) {
  std::vector<std::pair<long double, long double>> ends;
  for (Adr r = s; r != 0; r = RecNext(r))
    for (Osy p : {EnPline.StartPt(r), EnPline.EndPt(r)}) ends.emplace_back(p.x, p.y);
  std::sort(ends.begin(), ends.end());
  return ends;
}

TEST_F(TruncTest, CrossingLinesGiveFourPiecesInWorkOrder) {
  MakePline({0, 0}, {{0, {10, 0}}}, S, E);
  MakePline({5, -5}, {{0, {5, 5}}}, S, E);
  EnPline.PlineTrunc(S, E);
  ASSERT_EQ(ListLength(S), 4);
  std::vector<std::vector<Osy>> expect = {
      {{0, 0}, {5, 0}}, {{5, 0}, {10, 0}}, {{5, -5}, {5, 0}}, {{5, 0}, {5, 5}}};
  int k = 0;
  for (Adr r = S; r != 0; r = RecNext(r), k++) {
    std::vector<Osy> v = Vertices(r);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_PT_NEAR(v[0], double(expect[size_t(k)][0].x), double(expect[size_t(k)][0].y), 1e-12);
    EXPECT_PT_NEAR(v[1], double(expect[size_t(k)][1].x), double(expect[size_t(k)][1].y), 1e-12);
  }
}

// A polyline ending on another cuts only the other; the uncut one finishes first, as itself.
TEST_F(TruncTest, EndingOnAnotherCutsOnlyTheOther) {
  Adr a = MakePline({0, 0}, {{0, {10, 0}}}, S, E);
  Adr b = MakePline({5, 0}, {{0, {5, 5}}}, S, E);
  std::vector<uint8_t> imageB = Image(b);
  (void)a;
  EnPline.PlineTrunc(S, E);
  ASSERT_EQ(ListLength(S), 3);
  EXPECT_EQ(S, b);
  EXPECT_EQ(Image(S), imageB);
  EXPECT_PT_NEAR(EnPline.EndPt(RecNext(S)), 5, 0, 1e-12);
}

TEST_F(TruncTest, MeetingEndToEndOrApartCutsNothing) {
  Adr a = MakePline({0, 0}, {{0, {10, 0}}, {Pi / 2, {10, 10}}}, S, E);
  Adr b = MakePline({10, 10}, {{0, {0, 10}}}, S, E);
  Adr c = MakePline({50, 50}, {{0, {60, 50}}}, S, E);
  auto before = ListImages(S);
  EnPline.PlineTrunc(S, E);
  ExpectList(S, E, {a, b, c});
  EXPECT_EQ(ListImages(S), before);
}

// Builds the same list twice, cuts one with PlineTrunc and one with the restarting scan, and
// checks the records are the same; the count of pieces.
template <typename TBuild>
int CutLikeTheRestartingScan(TBuild build) {
  Adr s = 0, e = 0, rs = 0, re = 0;
  build(s, e);
  build(rs, re);
  EnPline.PlineTrunc(s, e);
  RefPlineTrunc(rs, re);
  ExpectSameRecords(s, rs);
  const int pieces = ListLength(s);
  FreeList(s, e);
  FreeList(rs, re);
  return pieces;
}

// The cutting with its savings (no repeated pair tests, pieces written out once) leaves exactly the
// records of the scan that restarts after every split: the same pieces, bytes and order. Long
// polylines are scanned through trees and cut as stretches of their source; a polyline with a
// segment shorter than Eps is cut through BreakPlineOnPoint itself.
TEST_F(TruncTest, SameRecordsAsTheRestartingScan) {
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> count(1, 70), lists(2, 5);
  std::uniform_real_distribution<double> where(-6, 6);
  int pieces = 0;
  for (int trial = 0; trial < 40; trial++) {
    SCOPED_TRACE(trial);
    std::vector<std::pair<Osy, int>> shapes;
    int n = lists(rng);
    for (int k = 0; k < n; k++) shapes.push_back({{where(rng), where(rng)}, count(rng)});
    auto build = [&](Adr& s, Adr& e) {
      std::mt19937 again{uint32_t(trial)};
      for (auto& [start, segs] : shapes) RandomPline(again, start, segs, 2.5, s, e);
      if (trial % 5 == 0) MakePline({0, -9}, {{0, {0, -9 + 5e-7L}}, {0, {1, 9}}, {0.5L, {-1, 8}}}, s, e);
    };
    pieces += CutLikeTheRestartingScan(build);
  }
  EXPECT_GT(pieces, 400);  // the sample does cut
}

// The same on the degenerate families, where pieces meet in tangencies, overlaps, repeated
// vertices and whole circles.
TEST_F(TruncTest, SameRecordsAsTheRestartingScanOnDegenerateFamilies) {
  std::uniform_int_distribution<int> count(1, 20);
  for (TDegenerate family : DegenerateFamilies) {
    SCOPED_TRACE(DegenerateName(family));
    for (int trial = 0; trial < 5; trial++) {
      SCOPED_TRACE(trial);
      auto build = [&](Adr& s, Adr& e) {
        std::mt19937 again{uint32_t(1000 + trial)};
        for (int k = 0; k < 3; k++) DegeneratePline(again, family, count(again), s, e);
      };
      CutLikeTheRestartingScan(build);
    }
  }
}

// Every cut point lies on the polylines, and cutting the list in the other order gives the same
// points.
TEST_F(TruncTest, CutPointsLieOnBothAndDoNotDependOnOrder) {
  std::mt19937 rng(11);
  Adr a = RandomPline(rng, {-5, 0}, 60, 2, S, E);
  Adr b = RandomPline(rng, {5, 0}, 60, 2, S, E);
  Adr copyA = CloneRecord(a), copyB = CloneRecord(b);
  Adr s2 = 0, e2 = 0;
  LinkRec(CloneRecord(b), s2, e2);
  LinkRec(CloneRecord(a), s2, e2);
  EnPline.PlineTrunc(S, E);
  EnPline.PlineTrunc(s2, e2);
  auto ends = PieceEnds(S), ends2 = PieceEnds(s2);
  ASSERT_EQ(ends.size(), ends2.size());
  for (size_t k = 0; k < ends.size(); k++) {
    EXPECT_NEAR(double(ends[k].first), double(ends2[k].first), 1e-9);
    EXPECT_NEAR(double(ends[k].second), double(ends2[k].second), 1e-9);
    Osy p{ends[k].first, ends[k].second};
    EXPECT_LT(double(std::min(DistToPline(p, copyA), DistToPline(p, copyB))), 1e-9);
  }
  EXPECT_GT(ends.size(), 20u);
  FreeLoose(copyA);
  FreeLoose(copyB);
  FreeList(s2, e2);
}

// ---- Divide ----

// The crossing at (5, 5) is found first between the first and the third segment; the second piece
// then meets itself at its own first point and is cut there again (on the later segment).
TEST_F(TruncTest, DivideAFigureEightAtItsCrossing) {
  Adr first = MakePline({-10, 0}, {{0, {-5, 0}}}, S, E);
  Adr eight = MakePline({0, 0}, {{0, {10, 10}}, {0, {10, 0}}, {0, {0, 10}}, {0, {0, 20}}}, S, E);
  Adr last = MakePline({20, 0}, {{0, {25, 0}}}, S, E);
  EnPline.Divide(eight, S, E);
  ASSERT_EQ(ListLength(S), 5);
  EXPECT_EQ(S, first);
  EXPECT_EQ(E, last);
  std::vector<std::vector<Osy>> expect = {
      {{0, 0}, {5, 5}}, {{5, 5}, {10, 10}, {10, 0}, {5, 5}}, {{5, 5}, {0, 10}, {0, 20}}};
  Adr piece = RecNext(S);
  for (const auto& vertices : expect) {
    std::vector<Osy> got = Vertices(piece);
    ASSERT_EQ(got.size(), vertices.size());
    for (size_t k = 0; k < got.size(); k++)
      EXPECT_PT_NEAR(got[k], double(vertices[k].x), double(vertices[k].y), 1e-12);
    piece = RecNext(piece);
  }
  EXPECT_EQ(RecExtra(RecNext(RecNext(S))), ExtraClosed | ExtraClockwise);  // the loop, closed
}

TEST_F(TruncTest, DivideLeavesACleanPolylineAsItWas) {
  Adr rec = MakePline({0, 0}, {{0, {10, 0}}, {Pi, {10, 10}}, {0, {0, 10}}}, S, E);
  auto before = Image(rec);
  EnPline.Divide(rec, S, E);
  ASSERT_EQ(ListLength(S), 1);
  EXPECT_EQ(Image(S), before);
}

// The pieces of Divide tile the path: their lengths add up to its length, every piece lies on it, no
// piece crosses itself, and every vertex of the path is a vertex of some piece.
TEST_F(TruncTest, DividePiecesTileThePath) {
  std::mt19937 rng(77);
  for (int trial = 0; trial < 20; trial++) {
    SCOPED_TRACE(trial);
    Adr rec = RandomPline(rng, {0, 0}, 25 + trial, 3, S, E);
    Adr copy = CloneRecord(rec);
    Extended length = EnPline.Length(rec);
    EnPline.Divide(rec, S, E);
    EXPECT_GT(ListLength(S), 1);
    Extended sum = 0;
    std::vector<Osy> pieceVertices;
    for (Adr r = S; r != 0; r = RecNext(r)) {
      sum += EnPline.Length(r);
      Osy p1, p2;
      Adr at;
      EXPECT_EQ(EnPline.LoopTest(r, p1, p2, at), 0);
      for (const Osy& v : Vertices(r)) {
        EXPECT_LT(double(DistToPline(v, copy)), 1e-9);
        pieceVertices.push_back(v);
      }
    }
    EXPECT_NEAR(double(sum), double(length), 1e-9);
    for (const Osy& v : Vertices(copy))
      EXPECT_TRUE(std::any_of(pieceVertices.begin(), pieceVertices.end(),
                              [&](const Osy& p) { return SamePoint(p, v); }));
    FreeLoose(copy);
    FreeList(S, E);
  }
}

}  // namespace

namespace {

// Degenerate drawings (identical copies, a polyline over itself, repeated vertices, a coordinate that
// is not a number) go through the cutting, welding and area finding without a crash or a hang, and
// the lists stay whole.
TEST_F(TruncTest, DegenerateDrawingsSurviveEveryOperation) {
  std::mt19937 rng(606);
  // The length of a polyline, and of the finite polylines of a list (the one holding NaN stays as
  // it is).
  auto plineLength = [](Adr r) {
    Extended one = 0;
    for (int32_t i = 0; i < PlineSegCount(r); i++) {
      const TSeg seg = ReadSeg(PlineSegAdr(r, i));
      Osy c;
      Extended radius;
      if (IsArc(seg.Alfa)) RefArcCentre(seg, c, radius);
      one += IsArc(seg.Alfa) ? std::fabs(seg.Alfa) * radius : std::hypot(seg.E.x - seg.S.x, seg.E.y - seg.S.y);
    }
    return one;
  };
  auto length = [&](Adr s) {
    Extended total = 0;
    for (Adr r = s; r != 0; r = RecNext(r)) {
      if (RecKind(r) == KindPline && std::isfinite(plineLength(r))) total += plineLength(r);
    }
    return total;
  };
  Extended walkLength = 0;
  auto build = [&](Adr& s, Adr& e) {
    Adr walk = RandomPline(rng, {0, 0}, 12, 3, s, e);
    walkLength = plineLength(walk);
    EnPline.CopyIdent(walk, s, e);
    Adr back = EnPline.CopyIdent(walk, s, e);
    EnPline.ChangeDir(back);
    MakeSquare({1, 1}, 3, s, e);
    MakeSquare({1, 1}, 3, s, e);
    EnPline.CircleAdd({0, 0}, 2, LayerOrig, s, e);
    EnPline.CircleAdd({0, 0}, 2, LayerOrig, s, e);
    MakePline({0, 0}, {{0, {0, 0}}, {0, {5, 0}}, {0, {5, 0}}, {0, {0, 0}}}, s, e);
    MakePline({-3, -3}, {{0, {NAN, 2}}, {0.5L, {4, 4}}}, s, e);
  };
  auto whole = [](Adr s, Adr e) {
    int n = 0;
    Adr last = 0;
    for (Adr r = s; r != 0; r = RecNext(r), n++) {
      EXPECT_EQ(RecPrev(r), last);
      last = r;
    }
    EXPECT_EQ(last, e);
    return n;
  };
  for (int op = 0; op < 5; op++) {
    SCOPED_TRACE(op);
    build(S, E);
    SelectAll(S, E);
    const int before = whole(S, E);
    const Extended lengthBefore = length(S);
    switch (op) {
      case 0:
        EnPline.PlineTrunc(S, E);
        break;
      case 1:
        EnPline.Weld(S, E);
        break;
      case 2:
        EnPline.Join(0, S, E);
        break;
      case 3:
        for (Adr r = S, next; r != 0; r = next) {
          next = RecNext(r);
          EnPline.Divide(r, S, E);
        }
        break;
      case 4:
        EnPline.SelectBorder(S, E);
        FreeLoose(EnPline.SelectArea({0.5L, 0.5L}, S, E));
        break;
    }
    const int after = whole(S, E);
    switch (op) {
      case 0:  // cut where they cross each other: more pieces, the same polylines in all
      case 3:  // cut where each crosses itself
        EXPECT_GT(after, before);
        EXPECT_NEAR(double(length(S)), double(lengthBefore), 1e-9 * double(lengthBefore));
        break;
      case 1:  // the closed outlines welded into fewer, the open ones left
      case 2:  // joined end to end: fewer records
        EXPECT_LT(after, before);
        EXPECT_GT(after, 0);
        break;
      case 4:  // border pieces: cut at the crossings, the copies' stretches not all kept again
        EXPECT_GT(after, before);
        EXPECT_LT(double(length(S)), double(lengthBefore - 2 * walkLength));
        EXPECT_GT(double(length(S)), double(walkLength));
        break;
    }
    FreeList(S, E);
  }
}

}  // namespace

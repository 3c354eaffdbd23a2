// Tests of CrossTest and CrossTestSect, and of the envelope indexes that make them fast.
#include <gtest/gtest.h>

#include <random>

#include "intersect_fixture.h"
#include "model/pline_ops/pline_path.h"
#include "model/pline_ops/segment_index.h"

namespace {

using CrossTest = EntityTest;

// ---- The cases the scans are defined by ----

struct TCrossCase {
  const char* Name;
  Osy S1;
  std::vector<TSegIn> A;
  Osy S2;
  std::vector<TSegIn> B;
  bool Sect;         // CrossTestSect's answer
  Osy SectCross;     // and its point
  int Sect1, Sect2;  // and segments
  bool Any;          // CrossTest's answer
  Osy AnyCross;      // and its point
};

class CrossCases : public EntityTest, public ::testing::WithParamInterface<TCrossCase> {};

TEST_P(CrossCases, FirstMeetingAndSegments) {
  const TCrossCase& c = GetParam();
  Adr a = MakePline(c.S1, c.A, S, E), b = MakePline(c.S2, c.B, S, E);
  Adr sa = 0, sb = 0;
  Osy cross;
  ASSERT_EQ(EnPline.CrossTestSect(a, b, sa, sb, cross), c.Sect);
  if (c.Sect) {
    EXPECT_PT_NEAR(cross, double(c.SectCross.x), double(c.SectCross.y), 1e-9);
    EXPECT_EQ(sa, PlineSegAdr(a, c.Sect1));
    EXPECT_EQ(sb, PlineSegAdr(b, c.Sect2));
  }
  ASSERT_EQ(EnPline.CrossTest(a, b, cross), c.Any);
  if (c.Any) EXPECT_PT_NEAR(cross, double(c.AnyCross.x), double(c.AnyCross.y), 1e-9);
}

const std::vector<TCrossCase> CrossRows = {
    {"Crossing", {0, 0}, {{0, {10, 0}}}, {5, -5}, {{0, {5, 5}}}, true, {5, 0}, 0, 0, true, {5, 0}},
    // Meeting only end to end is no crossing for the cutting, but a meeting.
    {"EndToEnd", {0, 0}, {{0, {10, 0}}}, {10, 0}, {{0, {10, 5}}}, false, {}, 0, 0, true, {10, 0}},
    {"EndOnTheOtherInside", {5, 0}, {{0, {5, 5}}}, {0, 0}, {{0, {10, 0}}}, true, {5, 0}, 0, 0, true, {5, 0}},
    {"SecondSegmentsCross",
     {0, 0},
     {{0, {10, 0}}, {0, {10, 10}}},
     {20, 5},
     {{0, {15, 5}}, {0, {5, 5}}},
     true,
     {10, 5},
     1,
     1,
     true,
     {10, 5}},
    {"Apart", {0, 0}, {{0, {10, 0}}}, {0, 1}, {{0, {10, 1}}}, false, {}, 0, 0, false, {}},
    // The line against the upper half circle: CrossTestSect orders along the line, CrossTest along
    // the arc.
    {"LineAndHalfCircle",
     {-10, 0},
     {{0, {10, 0}}},
     {5, 0},
     {{Pi, {-5, 0}}},
     true,
     {-5, 0},
     0,
     0,
     true,
     {5, 0}},
    // Two arcs of one circle continuing each other meet only at the joint.
    {"ArcsContinue", {5, 0}, {{Pi / 2, {0, 5}}}, {0, 5}, {{Pi / 2, {-5, 0}}}, false, {}, 0, 0, true, {0, 5}},
    // An overlap whose first point is an end of both is reported from its other end.
    {"OverlapFromItsFarEnd",
     {0, 0},
     {{0, {10, 0}}},
     {0, 0},
     {{0, {4, 0}}, {0, {4, 3}}},
     true,
     {4, 0},
     0,
     0,
     true,
     {0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cross, CrossCases, ::testing::ValuesIn(CrossRows),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- The indexed scans answer as the plain ones ----

bool RefCrossTest(Adr a, Adr b, Osy& cross) {
  for (Adr i = PlineFirstSeg(a); i < PlineEndAdr(a); i += PlineSegSize)
    for (Adr j = PlineFirstSeg(b); j < PlineEndAdr(b); j += PlineSegSize) {
      TSeg s = ReadSeg(i), t = ReadSeg(j);
      Osy p2;
      int n = !IsArc(s.Alfa) && !IsArc(t.Alfa) ? SegCrossLL(s.S, s.E, t.S, t.E, cross, p2)
              : IsArc(s.Alfa) && IsArc(t.Alfa) ? SegCrossAA(s.S, s.E, s.Alfa, t.S, t.E, t.Alfa, cross, p2)
              : !IsArc(s.Alfa)                 ? SegCrossAL(s.S, s.E, t.S, t.E, t.Alfa, cross, p2)
                                               : SegCrossAL(t.S, t.E, s.S, s.E, s.Alfa, cross, p2);
      if (n > 0) return true;
    }
  return false;
}

// The degenerate families: the indexed scan answers exactly as the plain one, and a meeting lies on
// both polylines (within 2 Eps where the vertices themselves lie Eps apart: points nearer than Eps
// are one point to the code).
TEST_F(CrossTest, IndexedScansMatchThePlainScansOnDegenerateFamilies) {
  std::mt19937 rng(4141);
  std::uniform_int_distribution<int> count(1, 40);
  for (TDegenerate family : DegenerateFamilies) {
    SCOPED_TRACE(DegenerateName(family));
    for (int trial = 0; trial < 30; trial++) {
      SCOPED_TRACE(trial);
      Adr a = DegeneratePline(rng, family, count(rng), S, E);
      Adr b = DegeneratePline(rng, family, count(rng), S, E);
      Adr s1 = 0, s2 = 0, r1 = 0, r2 = 0;
      Osy x, rx;
      const bool found = EnPline.CrossTestSect(a, b, s1, s2, x);
      ASSERT_EQ(found, RefCrossTestSect(a, b, r1, r2, rx));
      if (!found) continue;
      EXPECT_EQ(s1, r1);
      EXPECT_EQ(s2, r2);
      EXPECT_EQ(x.x, rx.x);
      EXPECT_EQ(x.y, rx.y);
      const double within = family == TDegenerate::Close ? double(2 * Eps) : 1e-9;
      EXPECT_LT(double(DistToPline(x, a)), within);
      EXPECT_LT(double(DistToPline(x, b)), within);
    }
    FreeList(S, E);
  }
}

// Long random walks (scanned through trees) and short ones (scanned plainly) in both orders: the
// same answers as the plain reference, every point on both polylines within 1e-9, and a meeting
// found one way round is found the other way too.
TEST_F(CrossTest, IndexedScansMatchThePlainScans) {
  std::mt19937 rng(7081);
  std::uniform_int_distribution<int> count(1, 90);
  std::uniform_real_distribution<double> where(-8, 8);
  int met = 0;
  for (int trial = 0; trial < 150; trial++) {
    Adr a = RandomPline(rng, {where(rng), where(rng)}, count(rng), 3, S, E);
    Adr b = RandomPline(rng, {where(rng), where(rng)}, count(rng), 3, S, E);
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, a}}) {
      SCOPED_TRACE(trial);
      Adr s1 = 0, s2 = 0, r1 = 0, r2 = 0;
      Osy x, rx;
      bool found = EnPline.CrossTestSect(p, q, s1, s2, x);
      ASSERT_EQ(found, RefCrossTestSect(p, q, r1, r2, rx));
      if (found) {
        EXPECT_EQ(s1, r1);
        EXPECT_EQ(s2, r2);
        EXPECT_EQ(x.x, rx.x);
        EXPECT_EQ(x.y, rx.y);
        EXPECT_LT(double(DistToPline(x, p)), 1e-9);
        EXPECT_LT(double(DistToPline(x, q)), 1e-9);
        met++;
      }
      bool any = EnPline.CrossTest(p, q, x);
      ASSERT_EQ(any, RefCrossTest(p, q, rx));
      if (any) {
        EXPECT_EQ(x.x, rx.x);
        EXPECT_EQ(x.y, rx.y);
        EXPECT_LT(double(DistToPline(x, p)), 1e-9);
        EXPECT_LT(double(DistToPline(x, q)), 1e-9);
      }
    }
    Osy ab, ba;
    EXPECT_EQ(EnPline.CrossTest(a, b, ab), EnPline.CrossTest(b, a, ba));
    FreeList(S, E);
  }
  EXPECT_GT(met, 100);  // the sample does meet
}

// ---- The indexes themselves ----

TEST_F(CrossTest, TreeEnvelopesOfStretchesMatchTheirSegments) {
  std::mt19937 rng(99);
  Adr rec = RandomPline(rng, {0, 0}, 77, 2, S, E);
  TSegTree tree(rec);
  std::uniform_int_distribution<int> at(0, 76);
  for (int k = 0; k < 300; k++) {
    int first = at(rng), end = at(rng) + 1;
    if (first >= end) std::swap(first, end), end++;
    if (first >= end) continue;
    TBox expect = EmptyBox();
    for (int i = first; i < end; i++) Unite(expect, SegBox(ReadSeg(PlineSegAdr(rec, i))));
    TBox got = tree.Envelope(rec, first, end);
    EXPECT_EQ(got.MinX, expect.MinX);
    EXPECT_EQ(got.MinY, expect.MinY);
    EXPECT_EQ(got.MaxX, expect.MaxX);
    EXPECT_EQ(got.MaxY, expect.MaxY);
    TSpanList spans;
    AppendTreeSpans(tree, first, end, 0, spans);
    int covered = 0;
    for (const TSegSpan& sp : spans) {
      EXPECT_EQ(sp.Lo, covered);  // in order, without gaps
      covered += sp.Node == 0 ? 1 : tree.NodeEnd(sp.Node) - tree.NodeFirst(sp.Node);
    }
    EXPECT_EQ(covered, end - first);
  }
}

// PointInside through the tree gives PointInside's answer, also on the outline and at vertices.
TEST_F(CrossTest, IndexedPointInsideMatchesPointInside) {
  std::mt19937 rng(5);
  std::vector<Osy> corners;
  for (int i = 0; i < 120; i++) {
    double a = 2 * M_PI * i / 120, r = 10 + (i % 2 ? 3 : 0) + (i % 7) * 0.5;
    corners.push_back({r * cos(a), r * sin(a)});
  }
  Adr star = MakePolygon(corners, S, E);
  for (int pass = 0; pass < 2; pass++) {
    TSegTree tree(star);
    std::uniform_real_distribution<double> where(-16, 16);
    for (int k = 0; k < 400; k++) {
      Osy p = k % 4 == 0 ? corners[size_t(k / 4 % corners.size())] : Osy{where(rng), where(rng)};
      EXPECT_EQ(IndexedPointInside(tree, star, p), EnPline.PointInside(star, p)) << k;
      Adr got, expect;
      EXPECT_EQ(IndexedDistPoint(tree, star, p, got), EnPline.DistPoint(star, p, expect));
      EXPECT_EQ(got, expect);
    }
    EnPline.ChangeDir(star);
  }
}

// The quick lower bound never exceeds what DistPoint measures to a segment (the foot, else the end
// point): random walks of lines and arcs, points anywhere, next to the ends (where the primitives
// call a direction nil), on the edges of the arcs' sectors and at their centres.
TEST_F(CrossTest, DistanceFloorNeverExceedsTheMeasuredDistance) {
  std::mt19937 rng(6502);
  std::uniform_real_distribution<double> where(-8, 8), tiny(-3e-6, 3e-6);
  int tight = 0;
  for (int trial = 0; trial < 40; trial++) {
    Adr rec = RandomPline(rng, {where(rng), where(rng)}, 60, 3, S, E);
    TSegTree tree(rec);
    for (int32_t i = 0; i < tree.Count(); i++) {
      TSeg seg = ReadSeg(PlineSegAdr(rec, i));
      std::vector<Osy> probes = {Osy{where(rng), where(rng)}, seg.S, seg.E, ArcMidPoint(seg.S, seg.E, seg.Alfa)};
      for (const Osy& end : {seg.S, seg.E})
        for (int k = 0; k < 4; k++) probes.push_back(Osy{end.x + tiny(rng) * (k + 1), end.y + tiny(rng) * (k + 1)});
      if (IsArc(seg.Alfa)) {  // along the radii through the ends, in and out
        const TArcGeom& g = tree.Arc(i);
        for (const Osy& end : {seg.S, seg.E})
          for (Extended f : {0.3L, 0.999999L, 1.000001L, 2.5L})
            probes.push_back(Osy{g.Centre.x + (end.x - g.Centre.x) * f, g.Centre.y + (end.y - g.Centre.y) * f});
        probes.push_back(Osy{g.Centre.x + tiny(rng) / 4, g.Centre.y + tiny(rng) / 4});
      }
      for (const Osy& p : probes) {
        Extended d;
        Osy foot;
        bool onSeg = IsArc(seg.Alfa) ? PerpArc(p, seg.S, seg.E, seg.Alfa, d, foot) : PerpLine(p, seg.S, seg.E, d, foot);
        if (!onSeg) d = Dist2D(seg.E, p);
        Extended floor = SegDistFloor(tree, i, seg, p);
        ASSERT_LE(floor, d) << "trial " << trial << " segment " << i << " alfa " << double(seg.Alfa) << " onSeg " << onSeg
                            << " p " << double(p.x) << "," << double(p.y) << " S " << double(seg.S.x) << "," << double(seg.S.y)
                            << " E " << double(seg.E.x) << "," << double(seg.E.y) << " r " << double(tree.Arc(i).Radius);
        if (d - floor < 1e-6) tight++;
      }
    }
  }
  EXPECT_GT(tight, 1000);  // the bound is exact where the foot lies on the segment
}

// The double boxes the distance search prunes with contain their extended boxes, also where the
// sides are not doubles or lie beyond their range, and pass infinite and empty boxes on.
TEST(BoxD, ContainsItsExtendedBox) {
  const Extended sides[] = {0,      0.1L,    1.0L / 3, -1.0L / 3, 1590.5494309189535L, -1e-30L, 1e300L,
                           1e400L, -1e400L, 123456789.000000001L};
  for (Extended a : sides)
    for (Extended b : sides) {
      TBox box{std::min(a, b), std::min(-a, b), std::max(a, b), std::max(-a, b)};
      TBoxD d = OuterBoxD(box);
      EXPECT_TRUE(d.MinX <= box.MinX && d.MinY <= box.MinY && d.MaxX >= box.MaxX && d.MaxY >= box.MaxY);
      EXPECT_FALSE(std::isnan(d.MinX) || std::isnan(d.MinY) || std::isnan(d.MaxX) || std::isnan(d.MaxY));
    }
  TBoxD empty = OuterBoxD(EmptyBox()), all = OuterBoxD(TBox{-INFINITY, -INFINITY, INFINITY, INFINITY});
  EXPECT_TRUE(empty.MinX > empty.MaxX && std::isinf(all.MinX) && std::isinf(all.MaxY));
  EXPECT_EQ(BoxDist2D(OuterBoxD(TBox{0, 0, 1, 1}), 4, 5), 25.0);
}

TEST_F(CrossTest, GridAnswersEveryMeetingBoxInOrder) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> where(-50, 50), size(0, 8);
  std::vector<TBox> boxes;
  for (int k = 0; k < 300; k++) {
    double x = where(rng), y = where(rng);
    boxes.push_back(k % 50 == 0 ? TBox{-100, -100, 100, 100} : TBox{x, y, x + size(rng), y + size(rng)});
  }
  TBoxGrid grid = GridFor(boxes);
  for (int k = 0; k < 300; k += 3) grid.Remove(k);
  std::vector<int32_t> ids;
  for (int q = 0; q < 100; q++) {
    double x = where(rng), y = where(rng);
    TBox query{x, y, x + size(rng), y + size(rng)};
    std::vector<int32_t> expect;
    for (int k = 0; k < 300; k++)
      if (k % 3 != 0 && BoxesMeet(query, boxes[size_t(k)])) expect.push_back(k);
    grid.Query(query, ids);
    EXPECT_EQ(ids, expect);
  }
}

}  // namespace

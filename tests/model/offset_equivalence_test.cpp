// The offsets against the extended oracle: the same pieces (count, closed or open, direction, segment
// kinds in order) with every coordinate within 1e-9 mm, over every family of outlines the offset
// tests use, whole pocket sequences, and the ties where a decision sits on its threshold.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../../bench/outline_file.h"
#include "entity_fixture.h"
#include "model/entities/pline.h"
#include "model/offset/pline_offset.h"
#include "model/state/state.h"
#include "offset_oracle.h"

namespace {

constexpr double CoordTol = 1e-9;

class OffsetEquivalence : public EntityTest {
 protected:
  // Both lists piece by piece; where gives the case in a failure.
  static void ExpectSamePieces(Adr fast, Adr oracle, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(ListLength(fast), ListLength(oracle));
    for (; fast != 0; fast = RecNext(fast), oracle = RecNext(oracle)) {
      ASSERT_EQ(EnPline.OpenPline(fast), EnPline.OpenPline(oracle));
      ASSERT_EQ(RecExtra(fast), RecExtra(oracle));  // closed and clockwise bits
      ASSERT_EQ(PlineSegCount(fast), PlineSegCount(oracle));
      std::vector<Osy> vf = Vertices(fast), vo = Vertices(oracle);
      std::vector<Extended> af = Alfas(fast), ao = Alfas(oracle);
      for (size_t i = 0; i < vf.size(); i++) {
        ASSERT_NEAR(double(vf[i].x), double(vo[i].x), CoordTol) << "vertex " << i;
        ASSERT_NEAR(double(vf[i].y), double(vo[i].y), CoordTol) << "vertex " << i;
      }
      for (size_t i = 0; i < af.size(); i++) {
        ASSERT_EQ(IsArc(af[i]), IsArc(ao[i])) << "segment " << i;
        ASSERT_NEAR(double(af[i]), double(ao[i]), CoordTol) << "segment " << i;
      }
    }
  }

  // The closed offset both ways; the source stays byte-identical. True when the offset gave
  // something.
  bool SameClosed(Adr src, Extended dist, bool inside, const std::string& where) {
    std::vector<uint8_t> before = Bytes(src);
    Adr fs = 0, fe = 0, os = 0, oe = 0;
    EnPline.GenOffsetClose(src, dist, inside, true, fs, fe, 5);
    EXPECT_EQ(Bytes(src), before) << where;
    offset_oracle::GenOffsetClose(src, dist, inside, os, oe, 5);
    ExpectSamePieces(fs, os, where + (inside ? " in " : " out ") + std::to_string(double(dist)));
    bool any = fs != 0;
    FreeList(fs, fe);
    FreeList(os, oe);
    return any;
  }

  void SameOpen(Adr src, Extended dist, bool right, const std::string& where) {
    Adr fs = 0, fe = 0, os = 0, oe = 0;
    EnPline.GenOffsetOpen(src, dist, right, fs, fe, 5);
    offset_oracle::GenOffsetOpen(src, dist, right, os, oe, 5);
    ExpectSamePieces(fs, os, where + (right ? " right " : " left ") + std::to_string(double(dist)));
    FreeList(fs, fe);
    FreeList(os, oe);
  }

  // Every step of a pocket cleared by repeated offsets of its loops (0.4 mm a step), outer loops
  // inward and islands outward, until no outer loop gives anything.
  void SamePocketSteps(const std::vector<Adr>& loops, const std::string& name) {
    std::vector<bool> island;
    for (Adr loop : loops) island.push_back(EnPline.FindDir(loop));
    int steps = 0;
    for (int k = 1; k < 400; k++) {
      bool boundaryLeft = false;
      for (size_t i = 0; i < loops.size(); i++) {
        std::string where = name + " loop " + std::to_string(i) + " step " + std::to_string(k);
        if (SameClosed(loops[i], 0.4L * k, !island[i], where) && !island[i]) boundaryLeft = true;
        if (HasFatalFailure()) return;
      }
      if (!boundaryLeft) break;
      steps++;
    }
    EXPECT_GT(steps, 3) << name;
  }

  static Adr Star(unsigned seed, int points, bool clockwise, Adr& s, Adr& e) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> radius(6, 10), bulge(-0.6, 0.6);
    std::vector<Osy> pts;
    for (int i = 0; i < points; i++) {
      Extended a = 2 * Pi * i / points * (clockwise ? -1 : 1);
      Extended r = radius(rng);
      pts.push_back(Osy{r * cosl(a), r * sinl(a)});
    }
    std::vector<TSegIn> segs;
    for (size_t i = 1; i <= pts.size(); i++)
      segs.push_back({i % 2 == 0 ? Extended(bulge(rng)) : 0, pts[i % pts.size()]});
    Adr rec = MakePline(pts[0], segs, s, e);
    EnPline.FindDir(rec);
    return rec;
  }
};

TEST_F(OffsetEquivalence, StarsGearsAndGridPolylines) {
  for (Extended minArc : {Extended(0), Glob.MinOffsArc}) {
    Glob.MinOffsArc = minArc;
    for (unsigned seed = 1; seed <= 12; seed++) {
      for (bool clockwise : {false, true}) {
        Adr src = Star(seed, 7 + int(seed) * 5, clockwise, S, E);
        std::string where = "star " + std::to_string(seed) + (clockwise ? " cw" : " ccw");
        for (Extended dist : {0.25L, 1.0L, 2.5L, 7.0L})
          for (bool inside : {false, true}) SameClosed(src, dist, inside, where);
        // The star without its closing segment, offset as an open polyline.
        std::vector<TSegIn> segs;
        for (int32_t i = 0; i + 1 < PlineSegCount(src); i++) {
          TSeg seg = ReadSeg(PlineSegAdr(src, i));
          segs.push_back({seg.Alfa, seg.E});
        }
        Adr open = MakePline(GetOsy(src + OffPlineStart), segs, S, E);
        for (bool right : {false, true}) SameOpen(open, 0.5L, right, where + " open");
      }
    }
    for (int teeth : {6, 40, 250}) {
      Adr src = MakeGear({3, -2}, teeth, 20 + teeth / 10, 2, S, E);
      for (Extended dist : {0.25L, 0.3L, 1.5L, 4.0L, 25.0L})
        for (bool inside : {false, true}) SameClosed(src, dist, inside, std::to_string(teeth) + " teeth");
    }
  }
  // Small polylines of the integer grid: lines and quarter-turn arcs meeting in tangencies and
  // overlaps, where every test of the clean-up sits on its threshold; open and closed.
  Glob.MinOffsArc = 0;
  std::mt19937 rng(41);
  std::uniform_int_distribution<int> grid(0, 12), bend(-2, 2), count(2, 6);
  for (int trial = 0; trial < 300; trial++) {
    const Osy start{Extended(grid(rng)), Extended(grid(rng))};
    std::vector<TSegIn> segs;
    for (int i = count(rng); i > 0; i--)
      segs.push_back({bend(rng) * Pi / 4, {Extended(grid(rng)), Extended(grid(rng))}});
    Adr open = MakePline(start, segs, S, E);
    std::string where = "grid " + std::to_string(trial);
    for (Extended dist : {0.5L, 1.0L, 2.0L}) SameOpen(open, dist, trial % 2 == 0, where);
    segs.push_back({bend(rng) * Pi / 4, start});
    Adr closed = MakePline(start, segs, S, E);
    EnPline.FindDir(closed);
    for (Extended dist : {0.5L, 1.0L, 2.0L})
      for (bool inside : {false, true}) SameClosed(closed, dist, inside, where);
  }
}

TEST_F(OffsetEquivalence, PocketSequencesOfEveryStep) {
  std::vector<Adr> text = LoadOutlineFile(std::string(QM_TEST_DATA_DIR) + "/outlines/pocket_text.txt", S, E);
  ASSERT_EQ(text.size(), 24u);
  SamePocketSteps(text, "text");
  // A 100 x 60 rectangle with five circular islands of two half-turn arcs each, clockwise.
  Adr s = 0, e = 0;
  std::vector<Adr> rect{MakePolygon({{0, 0}, {100, 0}, {100, 60}, {0, 60}}, s, e)};
  for (int i = 0; i < 5; i++) {
    Osy c{Extended(15 + 17.5L * i), Extended(i % 2 ? 20 : 38)};
    Extended r = 4 + i;
    rect.push_back(MakePline({c.x + r, c.y}, {{-Pi, {c.x - r, c.y}}, {-Pi, {c.x + r, c.y}}}, s, e));
  }
  SamePocketSteps(rect, "rect");
}

// Sources built so that a decision of the clean-up falls on its threshold: the offset distance
// equal to half a width (the pieces meet the source's far side at the distance), pieces passing
// through a source vertex, arcs tangent to lines and to other arcs at the distance.
TEST_F(OffsetEquivalence, Ties) {
  struct TTie {
    const char* Name;
    Osy Start;
    std::vector<TSegIn> Segs;
    Extended Dist;
  };
  const std::vector<TTie> ties = {
      {"square by half its side", {0, 0}, {{0, {10, 0}}, {0, {10, 10}}, {0, {0, 10}}, {0, {0, 0}}}, 5},
      {"square by just under half", {0, 0}, {{0, {10, 0}}, {0, {10, 10}}, {0, {0, 10}}, {0, {0, 0}}}, 4.9L},
      {"slot twice the distance wide", {0, 0}, {{0, {20, 0}}, {0, {20, 4}}, {0, {0, 4}}, {0, {0, 0}}}, 2},
      {"stadium, end arcs of the distance",
       {0, 0},
       {{0, {20, 0}}, {Pi, {20, 4}}, {0, {0, 4}}, {Pi, {0, 0}}},
       2},
      {"notch whose corner the offset passes",
       {0, 0},
       {{0, {10, 0}},
        {0, {10, 4}},
        {0, {12, 4}},
        {0, {12, 0}},
        {0, {22, 0}},
        {0, {22, 10}},
        {0, {0, 10}},
        {0, {0, 0}}},
       2},
      {"neck of two distances",
       {0, 0},
       {{0, {10, 0}},
        {0, {10, 4}},
        {0, {14, 4}},
        {0, {14, 0}},
        {0, {24, 0}},
        {0, {24, 10}},
        {0, {14, 10}},
        {0, {14, 6}},
        {0, {10, 6}},
        {0, {10, 10}},
        {0, {0, 10}},
        {0, {0, 0}}},
       1},
      {"circle by its radius", {5, 0}, {{Pi, {-5, 0}}, {Pi, {5, 0}}}, 5},
      {"arcs tangent to each other",
       {0, 0},
       {{Pi / 2, {4, 4}}, {-Pi / 2, {8, 8}}, {0, {0, 8}}, {0, {0, 0}}},
       2},
  };
  for (Extended minArc : {Extended(0), Glob.MinOffsArc}) {
    Glob.MinOffsArc = minArc;
    for (const TTie& tie : ties) {
      Adr src = MakePline(tie.Start, tie.Segs, S, E);
      EnPline.FindDir(src);
      for (bool inside : {false, true}) SameClosed(src, tie.Dist, inside, tie.Name);
      std::vector<TSegIn> open(tie.Segs.begin(), tie.Segs.end() - 1);
      Adr openSrc = MakePline(tie.Start, open, S, E);
      for (bool right : {false, true}) SameOpen(openSrc, tie.Dist, right, std::string(tie.Name) + " open");
    }
  }
}

}  // namespace

// Tests of the polyline builder: points, tolerances, the input filter, growth and the 3D variant.
#include <gtest/gtest.h>

#include <cstring>

#include "model/records/pline_builder.h"
#include "store_fixture.h"

namespace {

// Fixture for every builder test; s and e are passed to each End call and then to ExpectList, so a
// test checks the list its records were appended to.
class BuilderTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // A fatal failure in SetUp skips the test body, so no test runs on a builder that failed to
    // initialise.
    ASSERT_TRUE(InitPlineBuilder());
  }
  Adr s = 0, e = 0;
};

// Compares exactly, so stored coordinates must come back as the same Extended values.
void ExpectPoint(const Osy& actual, Extended x, Extended y) {
  EXPECT_EQ(actual.x, x);
  EXPECT_EQ(actual.y, y);
}

TEST_F(BuilderTest, BeginThenEndMakesAPointRecord) {
  PlineBegin(Osy{1.5L, -2});
  Adr rec = PlineEnd(9, s, e);
  ASSERT_NE(rec, 0);
  ExpectList(s, e, {rec});
  EXPECT_EQ(RecKind(rec), KindPoint);
  EXPECT_EQ(RecSize(rec), PointRecSize);
  EXPECT_EQ(RecLayer(rec), 9);
  EXPECT_EQ(RecFlags(rec), FlagNew);
  EXPECT_EQ(RecSavedFlags(rec), 0);
  EXPECT_EQ(RecExtra(rec), 0);
  ExpectPoint(GetOsy(rec + OffPointPos), 1.5L, -2);
  // End rewinds the write pointer to the buffer base and clears the started state, so a second End
  // with no Begin returns 0.
  EXPECT_EQ(MainVars.AdrPline, MainVars.AdrBasePline) << "builder reset";
  EXPECT_EQ(PlineEnd(9, s, e), 0) << "nothing started";
}

TEST_F(BuilderTest, NothingStartedRefusesEverything) {
  // Before any Begin, Seg and Pline3DSeg refuse, LineTo does nothing, both Ends return 0, and the
  // list stays empty.
  EXPECT_FALSE(PlineSeg(Osy{5, 5}, 0, 0));
  PlineLineTo(Osy{5, 5});
  EXPECT_FALSE(Pline3DSeg(Osy3D{5, 5, 5}, 0, 0));
  EXPECT_EQ(PlineEnd(1, s, e), 0);
  EXPECT_EQ(Pline3DEnd(1, s, e), 0);
  ExpectList(s, e, {});
}

// One row: the offset of the second point from the start, the tolerance, and whether a segment
// should be appended.
struct TSegCase {
  const char* Name;
  Extended Dx, Dy, Tol;
  bool Appended;
};

class PlineSegTest : public BuilderTest, public ::testing::WithParamInterface<TSegCase> {};

TEST_P(PlineSegTest, AppendsOnlyBeyondTheTolerance) {
  const TSegCase& c = GetParam();
  PlineBegin(Osy{10, 20});
  Adr before = MainVars.AdrPline;
  EXPECT_EQ(PlineSeg(Osy{10 + c.Dx, 20 + c.Dy}, 0.5L, c.Tol), c.Appended);
  // An appended segment grows the buffer by exactly PlineSegSize; a refused one leaves it as it
  // was, and End then yields a point record.
  EXPECT_EQ(MainVars.AdrPline - before, c.Appended ? PlineSegSize : 0);
  Adr rec = PlineEnd(1, s, e);
  EXPECT_EQ(RecKind(rec), c.Appended ? KindPline : KindPoint);
}

// An offset must be strictly beyond the tolerance on some axis: 0.0078125 is 2^-7, so the offset
// equals the tolerance exactly and is refused; with zero tolerance any nonzero step is appended.
INSTANTIATE_TEST_SUITE_P(Cases, PlineSegTest,
                         ::testing::Values(TSegCase{"SamePoint", 0, 0, 0, false},
                                           TSegCase{"WithinTolBothAxes", 0.009L, -0.009L, 0.01L, false},
                                           TSegCase{"ExactlyTol", 0.0078125L, 0, 0.0078125L, false},
                                           TSegCase{"XBeyondTol", 0.02L, 0, 0.01L, true},
                                           TSegCase{"YBeyondTol", 0, -0.02L, 0.01L, true},
                                           TSegCase{"TinyStepZeroTol", 1e-9L, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BuilderTest, PlineSegWritesAlfaThenPoint) {
  PlineBegin(Osy{0, 0});
  ASSERT_TRUE(PlineSeg(Osy{2, 0}, Pi / 2, Eps));
  ASSERT_TRUE(PlineSeg(Osy{2, 3}, 0, Eps));
  Adr rec = PlineEnd(4, s, e);
  EXPECT_EQ(RecKind(rec), KindPline);
  // The record size is the header up to the first segment plus one PlineSegSize per segment.
  EXPECT_EQ(RecSize(rec), OffPlineFirstSeg + 2 * PlineSegSize);
  Extended alfa;
  Osy p;
  GetSeg(rec + OffPlineFirstSeg, alfa, p);
  EXPECT_EQ(alfa, Pi / 2);
  ExpectPoint(p, 2, 0);
  GetSeg(rec + OffPlineFirstSeg + PlineSegSize, alfa, p);
  EXPECT_EQ(alfa, 0);
  ExpectPoint(p, 2, 3);
}

// Trace: (0.05,0) moves the start; (5,0) adds segment 1; the repeat is ignored; (5.05,0.01) moves
// segment 1's end; (5.05,1) adds segment 2.
TEST_F(BuilderTest, LineToWithinTheInputFilterMovesTheLastVertex) {
  PlineBegin(Osy{0, 0});
  PlineLineTo(Osy{0.05L, 0});  // no segment yet: the start point moves
  PlineLineTo(Osy{5, 0});
  PlineLineTo(Osy{5, 0});  // the same point: nothing
  PlineLineTo(Osy{5.05L, 0.01L});
  PlineLineTo(Osy{5.05L, 1});
  Adr rec = PlineEnd(1, s, e);
  ASSERT_EQ(RecSize(rec), OffPlineFirstSeg + 2 * PlineSegSize);
  ExpectPoint(GetOsy(rec + OffPlineStart), 0.05L, 0);
  Extended alfa;
  Osy p;
  GetSeg(rec + OffPlineFirstSeg, alfa, p);
  EXPECT_EQ(alfa, 0);
  ExpectPoint(p, 5.05L, 0.01L);
  GetSeg(rec + OffPlineFirstSeg + PlineSegSize, alfa, p);
  ExpectPoint(p, 5.05L, 1);
}

TEST_F(BuilderTest, PlineEndFindsTheDirectionOfAClosedOutline) {
  const Osy clockwise[] = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
  PlineBegin(Osy{0, 0});
  // The walk goes (0,0), (0,10), (10,10), (10,0), back to (0,0), which closes the outline
  // clockwise.
  for (const Osy& p : clockwise) PlineSeg(p, 0, Eps);
  Adr rec = PlineEnd(1, s, e);
  EXPECT_EQ(RecExtra(rec), ExtraClosed | ExtraClockwise);
}

// 100,000 segments need three times the start buffer: the record must still come out whole.
TEST_F(BuilderTest, LongPolylineGrowsTheBufferAndIsKeptByteExact) {
  const int count = 100000;
  const int32_t size = OffPlineFirstSeg + count * PlineSegSize;
  // Builds the expected segment bytes in a separate block with PutSeg, for the byte comparison
  // below.
  Adr expected = ArenaAlloc(size);
  auto vertex = [](int i) { return Osy{i * 0.5L, (i % 7) * 0.25L}; };
  // Every third segment is straight; the others carry distinct arc angles.
  auto alfa = [](int i) { return i % 3 == 0 ? Extended(0) : 0.001L * i; };
  PutOsy(expected + OffPlineStart, vertex(0));
  PlineBegin(vertex(0));
  for (int i = 1; i <= count; i++) {
    PutSeg(expected + OffPlineFirstSeg + (i - 1) * PlineSegSize, vertex(i), alfa(i));
    ASSERT_TRUE(PlineSeg(vertex(i), alfa(i), Eps)) << i;
  }
  // A capacity above 3,000,000 shows that the buffer grew during the loop.
  EXPECT_GT(ArenaCapacity(MainVars.AdrBasePline), 3000000);
  Adr rec = PlineEnd(3, s, e);
  ASSERT_NE(rec, 0);
  ASSERT_EQ(RecSize(rec), size);
  // The comparison starts at OffPlineStart, so header fields such as layer and flags are not
  // compared.
  EXPECT_EQ(std::memcmp(AdrPtr(rec + OffPlineStart), AdrPtr(expected + OffPlineStart), size - OffPlineStart),
            0);

  // The grown buffer serves the next polyline from its start.
  PlineBegin(Osy{1, 1});
  PlineSeg(Osy{2, 2}, 0, Eps);
  EXPECT_EQ(RecSize(PlineEnd(3, s, e)), OffPlineFirstSeg + PlineSegSize);
}

// Allocates blocks from largest down to smallest bytes, halving, until none of each size fits.
void FillArena(int32_t largest, int32_t smallest) {
  // The block size halves each round; the loop stops once it drops below smallest.
  for (int32_t filler = largest; filler >= smallest; filler /= 2) {
    while (ArenaAlloc(filler) != 0) {
    }
  }
}

// Appends straight segments until the builder's buffer is full; returns the last x written.
int FillBuilder(int x) {
  // Appends only while one more segment fits in the current capacity, so the buffer is full but
  // has not yet grown.
  while (MainVars.AdrPline + PlineSegSize <= MainVars.AdrBasePline + ArenaCapacity(MainVars.AdrBasePline)) {
    EXPECT_TRUE(PlineSeg(Osy{Extended(++x), 0}, 0, Eps));
  }
  return x;
}

// Near the end of the arena the buffer grows by what it needs; with the arena full the segment is
// refused instead of written past the buffer.
TEST_F(BuilderTest, NearlyFullArenaGrowsJustEnoughThenRefuses) {
  // Reserves a block one segment larger than the buffer, fills the arena, then frees that block,
  // so it is the only gap large enough for the buffer to grow into.
  Adr justEnough = ArenaAlloc(ArenaCapacity(MainVars.AdrBasePline) + PlineSegSize);
  FillArena(1 << 30, 1 << 21);  // no room left for a doubled buffer
  ArenaFree(justEnough);
  PlineBegin(Osy{0, 0});
  int x = FillBuilder(0);
  ASSERT_TRUE(PlineSeg(Osy{Extended(++x), 0}, 0, Eps));
  EXPECT_EQ(MainVars.AdrBasePline, justEnough);

  // Fills even the small gaps, so the buffer has no room left to grow.
  FillArena(1 << 20, 8);
  x = FillBuilder(x);
  Adr base = MainVars.AdrBasePline, end = MainVars.AdrPline;
  EXPECT_FALSE(PlineSeg(Osy{-1, -1}, 0, Eps));
  PlineLineTo(Osy{-5, -5});
  EXPECT_EQ(MainVars.AdrBasePline, base);
  EXPECT_EQ(MainVars.AdrPline, end);
  // The last OsySize bytes before the write pointer still hold the last accepted vertex.
  ExpectPoint(GetOsy(end - OsySize), x, 0);
}

TEST_F(BuilderTest, SpaceBuilderMakesKindFiveEvenWithoutSegments) {
  Pline3DBegin(Osy3D{1, 2, 3});
  Adr bare = Pline3DEnd(6, s, e);
  EXPECT_EQ(RecKind(bare), KindSpace);
  // Unlike the 2D builder, the 3D builder yields KindSpace even with no segments.
  EXPECT_EQ(RecSize(bare), OffSpaceFirstSeg);
  EXPECT_EQ(RecLayer(bare), 6);

  Pline3DBegin(Osy3D{0, 0, 0});
  // The step tests the 3D distance: 0.003, 0.004 gives exactly 0.005, which is not beyond the
  // tolerance, while 0.006 on z alone is beyond it.
  EXPECT_FALSE(Pline3DSeg(Osy3D{0.003L, 0.004L, 0}, 0, 0.005L)) << "distance 0.005 is not beyond";
  EXPECT_TRUE(Pline3DSeg(Osy3D{0, 0, 0.006L}, 0, 0.005L));
  EXPECT_TRUE(Pline3DSeg(Osy3D{10, 0, -1}, 0.25L, 0.005L));
  // Returning to the start point marks the record closed.
  EXPECT_TRUE(Pline3DSeg(Osy3D{0, 0, 0}, 0, 0.005L));
  Adr rec = Pline3DEnd(6, s, e);
  ExpectList(s, e, {bare, rec});
  ASSERT_EQ(RecSize(rec), OffSpaceFirstSeg + 3 * SpaceSegSize);
  Extended alfa;
  Osy3D p;
  GetSeg3D(rec + OffSpaceFirstSeg + SpaceSegSize, alfa, p);
  EXPECT_EQ(alfa, 0.25L);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.z, -1);
  EXPECT_EQ(RecExtra(rec) & ExtraClosed, ExtraClosed);
}

}  // namespace

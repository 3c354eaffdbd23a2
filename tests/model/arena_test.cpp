// Tests of the record arena: allocation, reuse, generations and the liveness check on any value.
#include "model/records/arena.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

class ArenaTest : public ::testing::Test {
 protected:
  void SetUp() override { ArenaReset(); }
  void TearDown() override { ArenaReset(); }
};

bool AllZero(Adr a, int32_t size) {
  for (int32_t i = 0; i < size; i++) {
    if (AdrPtr(a)[i] != 0) return false;
  }
  return true;
}

TEST_F(ArenaTest, AllocGivesDistinctZeroedLiveBlocks) {
  Adr a = ArenaAlloc(37);
  Adr b = ArenaAlloc(37);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_GE(b - a, 37);
  EXPECT_TRUE(ArenaIsLive(a));
  EXPECT_GE(ArenaCapacity(a), 37);
  EXPECT_TRUE(AllZero(a, ArenaCapacity(a)));
  EXPECT_EQ(ArenaGeneration(a), 1u);
  EXPECT_EQ(ArenaBytesInUse(), size_t(ArenaCapacity(a) + ArenaCapacity(b)));
}

TEST_F(ArenaTest, FreedBlockIsReusedZeroedWithANewGeneration) {
  Adr a = ArenaAlloc(516);
  std::memset(AdrPtr(a), 0xAB, 516);
  ArenaFree(a);
  EXPECT_FALSE(ArenaIsLive(a));
  EXPECT_EQ(ArenaGeneration(a), 0u);
  EXPECT_EQ(ArenaBytesInUse(), 0u);

  Adr again = ArenaAlloc(513);  // same size class
  EXPECT_EQ(again, a);
  EXPECT_EQ(ArenaGeneration(again), 2u);
  EXPECT_TRUE(AllZero(again, ArenaCapacity(again)));
}

TEST_F(ArenaTest, SecondFreeAndStrayFreesAreIgnored) {
  Adr a = ArenaAlloc(28);
  Adr b = ArenaAlloc(28);
  ArenaFree(a);
  size_t inUse = ArenaBytesInUse();
  for (Adr stray : {a, Adr(0), Adr(-8), b + 8, b + 1, std::numeric_limits<Adr>::max()}) ArenaFree(stray);
  EXPECT_EQ(ArenaBytesInUse(), inUse);
  EXPECT_TRUE(ArenaIsLive(b));
  // a must come back once, not twice.
  Adr first = ArenaAlloc(28), second = ArenaAlloc(28);
  EXPECT_NE(first, second);
}

TEST_F(ArenaTest, IsLiveIsFalseForAnyValueThatIsNotABlock) {
  EXPECT_FALSE(ArenaIsLive(8)) << "nothing allocated yet";
  Adr small = ArenaAlloc(37);
  Adr big = ArenaAlloc(100000);
  Adr freed = ArenaAlloc(64);
  ArenaFree(freed);
  // Bytes inside the big block that look exactly like a live block's header.
  Adr forged = big + 800;
  std::memcpy(AdrPtr(forged - 8), AdrPtr(small - 8), 8);

  const Adr garbage[] = {0,
                         -1,
                         -8,
                         std::numeric_limits<Adr>::min(),
                         small + 1,
                         small + 4,
                         small + 8,
                         big + 16,
                         forged,
                         freed,
                         freed + 4096 /* past the carved end */,
                         std::numeric_limits<Adr>::max() - 7,
                         1 << 30};
  for (Adr a : garbage) {
    EXPECT_FALSE(ArenaIsLive(a)) << a;
    EXPECT_EQ(ArenaGeneration(a), 0u) << a;
    EXPECT_EQ(ArenaCapacity(a), 0) << a;
  }
  EXPECT_TRUE(ArenaIsLive(small));
  EXPECT_TRUE(ArenaIsLive(big));
}

TEST_F(ArenaTest, CapacityFitsEverySizeWithLittleWaste) {
  for (int32_t size = 1; size < 5000000; size += 1 + size / 7) {
    Adr a = ArenaAlloc(size);
    ASSERT_NE(a, 0) << size;
    int32_t capacity = ArenaCapacity(a);
    EXPECT_GE(capacity, size);
    EXPECT_LE(capacity, size + size / 8 + 8) << size;
    ArenaFree(a);
  }
}

TEST_F(ArenaTest, BadSizesAndExhaustionGiveZero) {
  EXPECT_EQ(ArenaAlloc(0), 0);
  EXPECT_EQ(ArenaAlloc(-37), 0);
  EXPECT_EQ(ArenaAlloc(std::numeric_limits<int32_t>::max()), 0);
  // A gigabyte fits once; the second does not, and the arena still serves small blocks.
  Adr giant = ArenaAlloc(1 << 30);
  EXPECT_NE(giant, 0);
  EXPECT_EQ(ArenaAlloc(1 << 30), 0);
  EXPECT_NE(ArenaAlloc(37), 0);
}

TEST_F(ArenaTest, LargeBlockHoldsItsWholeLengthAndReturnsZeroedAfterReuse) {
  const int32_t size = 30000037;  // a polyline of a million segments
  Adr a = ArenaAlloc(size);
  ASSERT_NE(a, 0);
  EXPECT_TRUE(AllZero(a, size));
  std::memset(AdrPtr(a), 0x5A, size_t(size));
  ArenaFree(a);
  Adr again = ArenaAlloc(size);
  ASSERT_EQ(again, a);
  EXPECT_TRUE(AllZero(again, ArenaCapacity(again)));
}

TEST_F(ArenaTest, ResetForgetsEveryBlock) {
  Adr a = ArenaAlloc(37);
  std::memset(AdrPtr(a), 0xFF, 37);
  ArenaReset();
  EXPECT_FALSE(ArenaIsLive(a));
  EXPECT_EQ(ArenaBytesInUse(), 0u);
  Adr b = ArenaAlloc(37);
  EXPECT_EQ(b, a);
  EXPECT_TRUE(AllZero(b, 37));
}

// The written pages: listed once each by every kind of write, the list starting afresh when taken;
// a reset makes everything count as written.
TEST_F(ArenaTest, WritesListTheirPagesOnce) {
  std::vector<int64_t> pages;
  const Adr a = ArenaAlloc(3 * int32_t(ArenaPageBytes));
  const Adr b = ArenaAlloc(16);
  EXPECT_FALSE(ArenaTakeWritten(pages));  // after the reset
  ASSERT_TRUE(ArenaTakeWritten(pages));
  EXPECT_TRUE(pages.empty());
  const Adr inA = Adr((a / ArenaPageBytes + 1) * ArenaPageBytes - 2);  // four bytes across pages
  const uint8_t bytes[4] = {1, 2, 3, 4};
  ArenaWrite(inA, bytes, sizeof bytes);
  ArenaMarkWritten(inA, 1);
  ArenaFree(b);
  ASSERT_TRUE(ArenaTakeWritten(pages));
  EXPECT_EQ(pages, (std::vector<int64_t>{inA / ArenaPageBytes, inA / ArenaPageBytes + 1, b / ArenaPageBytes}));
  EXPECT_EQ(std::memcmp(AdrPtr(inA), bytes, sizeof bytes), 0);
  ASSERT_TRUE(ArenaTakeWritten(pages));
  EXPECT_TRUE(pages.empty());
  ArenaReset();
  EXPECT_FALSE(ArenaTakeWritten(pages));
}

}  // namespace

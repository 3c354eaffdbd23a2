// Tests of the wrap rules: each survivor gives the bits of the helper it replaced on its callers' inputs.
#include "model/geom/angles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

bool SameBits(Extended a, Extended b) {
  return std::memcmp(&a, &b, ExtSize) == 0;
}

// The helper WrapTurn replaced: one turn either way, no fmod.
Extended OldHalfTurn(Extended angle) {
  if (angle > Pi) return angle - TwoPi;
  if (angle <= -Pi) return angle + TwoPi;
  return angle;
}

// Its callers pass the difference of two directions or tangents, each in [0, 2pi).
TEST(AnglesTest, WrapTurnGivesTheOldHalfTurnsBitsOnDifferencesOfDirections) {
  std::vector<Extended> dirs = {0, 1e-18L, 1e-10L, HalfPi, Pi, ThreeHalfPi, TwoPi - 1e-18L};
  for (Extended d : std::vector<Extended>(dirs)) {
    dirs.push_back(std::nextafter(d, Extended(0)));
    dirs.push_back(std::nextafter(d, TwoPi));
  }
  std::mt19937_64 rng(40);
  std::uniform_real_distribution<long double> any(0, TwoPi);
  for (int i = 0; i < 2000; i++) dirs.push_back(WrapAngle(any(rng)));
  for (Extended a : dirs) {
    for (size_t k = 0; k < dirs.size(); k += 7) {
      Extended h = a - dirs[k];
      ASSERT_TRUE(SameBits(WrapTurn(h), OldHalfTurn(h))) << double(h);
    }
  }
}

// WrapTurn's quick steps near the range give the bits of the remainder form everywhere.
TEST(AnglesTest, WrapTurnQuickStepsGiveTheRemaindersBits) {
  const auto byRemainder = [](Extended h) {
    h = fmodl(h, TwoPi);
    if (h > Pi) h -= TwoPi;
    if (h <= -Pi) h += TwoPi;
    return h;
  };
  std::vector<Extended> cases = {0, -0.0L, Pi, -Pi, TwoPi, -TwoPi, 3 * Pi, -3 * Pi, 1e-18L, -1e-18L, 1e6L};
  for (Extended c : std::vector<Extended>(cases)) {
    cases.push_back(std::nextafter(c, -TwoPi * 4));
    cases.push_back(std::nextafter(c, TwoPi * 4));
  }
  std::mt19937_64 rng(41);
  std::uniform_real_distribution<long double> wide(-3 * TwoPi, 3 * TwoPi);
  for (int i = 0; i < 20000; i++) cases.push_back(wide(rng));
  for (Extended h : cases) ASSERT_TRUE(SameBits(WrapTurn(h), byRemainder(h))) << double(h);
}

// Why WrapAngleTurn stays beside WrapTurn: through 2pi a small negative angle loses its low bits.
TEST(AnglesTest, WrapAngleTurnKeepsTheRoundingThroughAFullTurn) {
  const Extended small = -1e-10L;
  EXPECT_TRUE(SameBits(WrapTurn(small), small));
  EXPECT_FALSE(SameBits(WrapAngleTurn(small), small));
  EXPECT_TRUE(SameBits(WrapAngleTurn(small), OldHalfTurn(WrapAngle(small))));
  EXPECT_TRUE(SameBits(WrapAngleTurn(Pi), Pi));
  EXPECT_TRUE(SameBits(WrapTurn(-Pi), Pi));
  EXPECT_EQ(LimitedTurn(3), HalfPi);
  EXPECT_EQ(LimitedTurn(-3), -HalfPi);
}

}  // namespace

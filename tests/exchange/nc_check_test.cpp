// The safety check: a safe program passes; each kind of unsafe move is refused, naming it.
#include <functional>

#include "exchange/nc_check.h"

namespace {

TNcMove At(TNcOp op, double x, double y, double z, double f = 0) {
  TNcMove m{op};
  m.Layer = 1;
  m.X = x;
  m.Y = y;
  m.Z = z;
  m.F = f;
  return m;
}

// Up, spindle on, over to (10, 0), down to the plunge height, into the material, a half circle
// around (15, 0), out.
TNcProgram SafeProgram() {
  TNcProgram p;
  p.FileName = "part.nc";
  TNcMove up = At(TNcOp::Rapid, 0, 0, 10);
  up.ZOnly = true;
  TNcMove arc = At(TNcOp::Arc, 20, 0, -1, 5);
  arc.I = 15;
  arc.J = 0;
  TNcMove spindle{TNcOp::SpindleCw};
  spindle.S = 10000;
  p.Moves = {up, spindle, At(TNcOp::Rapid, 10, 0, 10), At(TNcOp::Rapid, 10, 0, 0.5),
             At(TNcOp::Feed, 10, 0, -1, 0.5), arc, At(TNcOp::Rapid, 20, 0, 1), At(TNcOp::Rapid, 0, 0, 1)};
  return p;
}

TNcLimits Limits() {
  TNcLimits l;
  l.Travel = 1;
  l.RapidFloor.assign(65, 0.5);
  l.MinFeed = 0.01;
  return l;
}

struct TUnsafeCase {
  const char* Name;
  std::function<void(std::vector<TNcMove>&)> Spoil;
  const char* Error;
};

const TUnsafeCase UnsafeCases[] = {
    {"rapid_across_below_travel", [](auto& m) { m[2].Z = 0.5; }, "(move 3, layer T1): rapid move below the travel height"},
    {"rapid_down_into_material", [](auto& m) { m[3].Z = -0.5; }, "(move 4, layer T1): rapid move down below the plunge"},
    {"rapid_down_across", [](auto& m) { m[3].X = 11; }, "(move 4, layer T1): rapid move below the travel height"},
    {"spindle_stopped", [](auto& m) { m[1] = TNcMove{TNcOp::SpindleOff}; }, "(move 5, layer T1): a move below the material"},
    {"spindle_at_no_speed", [](auto& m) { m[1].S = 0; }, "(move 5, layer T1): a move below the material"},
    {"arc_end_off_circle", [](auto& m) { m[5].X = 20.001; }, "(move 6, layer T1): an arc whose end is off its circle"},
    {"feed_zero", [](auto& m) { m[4].F = 0; }, "(move 5, layer T1): a feed of 0"},
    {"feed_written_as_zero", [](auto& m) { m[5].F = 0.004; }, "(move 6, layer T1): a feed of 0"},
    {"first_move_across", [](auto& m) { m[0].ZOnly = false; m[0].X = 5; }, "(move 1, layer T1): the first move is not straight up"},
    {"up_below_travel", [](auto& m) { m[0].Z = 0.5; }, "(move 1, layer T1): a move straight up goes down"},
};

void PrintTo(const TUnsafeCase& c, std::ostream* os) { *os << c.Name; }

class NcCheckUnsafe : public ::testing::TestWithParam<TUnsafeCase> {};

TEST_P(NcCheckUnsafe, IsRefused) {
  TNcProgram p = SafeProgram();
  std::string error;
  ASSERT_TRUE(CheckNcProgram(p, Limits(), error)) << error;
  GetParam().Spoil(p.Moves);
  EXPECT_FALSE(CheckNcProgram(p, Limits(), error));
  EXPECT_EQ(error.rfind("Err:Export refused, unsafe program part.nc ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().Error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Moves, NcCheckUnsafe, ::testing::ValuesIn(UnsafeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A layer reaching a depth at rapid speed may rapid straight down that far, no farther.
TEST(NcCheck, RapidFloorFollowsTheLayer) {
  TNcProgram p = SafeProgram();
  p.Moves[3].Z = -0.4;
  TNcLimits limits = Limits();
  limits.RapidFloor[1] = -0.5;
  std::string error;
  EXPECT_TRUE(CheckNcProgram(p, limits, error)) << error;
  limits.RapidFloor[1] = -0.3;
  EXPECT_FALSE(CheckNcProgram(p, limits, error));
}

}  // namespace

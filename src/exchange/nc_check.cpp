// The safety check every NC program passes before a byte of it is written.
#include "exchange/nc_check.h"

#include <cmath>

#include "model/geom/tolerances.h"

namespace {

// Rounding of the moves' doubles is far below this (mm).
constexpr double HeightSlack = 1e-7;

}  // namespace

bool CheckNcProgram(const TNcProgram& program, const TNcLimits& limits, std::string& error) {
  double x = 0, y = 0, z = 0;
  bool known = false, zKnown = false, running = false;
  for (size_t k = 0; k < program.Moves.size(); ++k) {
    const TNcMove& m = program.Moves[k];
    auto fail = [&](const std::string& what) {
      error = "Err:Export refused, unsafe program " + program.FileName + " (move " + std::to_string(k + 1) +
              ", layer T" + std::to_string(m.Layer) + "): " + what;
      return false;
    };
    const bool motion = m.Op == TNcOp::Rapid || m.Op == TNcOp::Feed || m.Op == TNcOp::Arc || m.Op == TNcOp::Tap;
    if (!motion) {
      // A spindle started at no speed does not cut: it counts as stopped.
      if (m.Op == TNcOp::SpindleCw || m.Op == TNcOp::SpindleCcw) running = m.S >= 1;
      if (m.Op == TNcOp::LaserOn) running = true;
      if (m.Op == TNcOp::SpindleOff || m.Op == TNcOp::LaserOff) running = false;
      continue;
    }
    const bool across =
        !m.ZOnly && (!known || std::fabs(m.X - x) > HeightSlack || std::fabs(m.Y - y) > HeightSlack);
    if (!zKnown && !m.ZOnly) return fail("the first move is not straight up");
    if (m.ZOnly && ((zKnown && m.Z < z - HeightSlack) || m.Z < limits.Travel - HeightSlack))
      return fail("a move straight up goes down");
    zKnown = true;
    if (m.Op == TNcOp::Rapid) {
      if (across && (z < limits.Travel - HeightSlack || m.Z < limits.Travel - HeightSlack))
        return fail("rapid move below the travel height");
      const size_t layer = static_cast<size_t>(m.Layer);
      const double floor = layer < limits.RapidFloor.size() ? limits.RapidFloor[layer] : limits.Travel;
      if (m.Z < z - HeightSlack && m.Z < floor - HeightSlack) return fail("rapid move down below the plunge height");
    } else {
      if (!known) return fail("a feed move before the first rapid move");
      if (!(m.F >= limits.MinFeed) || m.F <= 0) return fail("a feed of 0");
      if (m.Z < -HeightSlack && !running)
        return fail("a move below the material with the spindle stopped");
      if (m.Op == TNcOp::Arc) {
        const double r0 = std::hypot(x - m.I, y - m.J), r1 = std::hypot(m.X - m.I, m.Y - m.J);
        if (r0 <= NcArcEndTolerance || std::fabs(r0 - r1) > NcArcEndTolerance)
          return fail("an arc whose end is off its circle");
      }
    }
    z = m.Op == TNcOp::Tap ? m.I : m.Z;
    if (m.ZOnly) continue;
    x = m.X;
    y = m.Y;
    known = true;
  }
  return true;
}

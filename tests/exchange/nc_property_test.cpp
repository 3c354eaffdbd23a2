// Properties of written programs on generated drawings, read back by a small G-code reader of the
// test's own (absolute moves, G0..G3 with I J from the start): every path comes back in XY, nothing
// goes below the final depth, every arc is consistent and the cut length is the statistics' one.
#include <cmath>
#include <random>
#include <sstream>

#include "cam/machining_time.h"
#include "nc_fixture.h"

namespace {

struct TReadMove {
  int G = 0;
  double X0, Y0, X, Y, Z, I, J;
};

// The motion blocks of a program; comments in parentheses and words other than G X Y Z I J F are
// skipped, as are the blocks that move nothing.
std::vector<TReadMove> ReadGCode(const std::string& text) {
  std::vector<TReadMove> moves;
  std::istringstream in(text);
  std::string line;
  int g = 0;
  double x = 0, y = 0, z = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("==", 0) == 0) continue;
    bool motion = false;
    TReadMove m{};
    m.X0 = x;
    m.Y0 = y;
    for (size_t i = 0; i < line.size();) {
      const char c = line[i];
      if (c == '(') {
        i = line.find(')', i) + 1;
        continue;
      }
      if (c < 'A' || c > 'Z') {
        ++i;
        continue;
      }
      size_t used = 0;
      const double v = std::stod(line.substr(i + 1), &used);
      i += 1 + used;
      if (c == 'G' && v >= 0 && v <= 3 && v == std::floor(v)) g = static_cast<int>(v), motion = true;
      if (c == 'X') x = v, motion = true;
      if (c == 'Y') y = v, motion = true;
      if (c == 'Z') z = v, motion = true;
      if (c == 'I') m.I = v;
      if (c == 'J') m.J = v;
    }
    if (!motion || line.find('M') != std::string::npos) continue;
    m.G = g;
    m.X = x;
    m.Y = y;
    m.Z = z;
    moves.push_back(m);
  }
  return moves;
}

double PlanarLength(const TReadMove& m) {
  if (m.G < 2) return std::hypot(m.X - m.X0, m.Y - m.Y0);
  const double cx = m.X0 + m.I, cy = m.Y0 + m.J, r = std::hypot(m.I, m.J);
  double sweep = std::atan2(m.Y - cy, m.X - cx) - std::atan2(m.Y0 - cy, m.X0 - cx);
  if (m.G == 3 && sweep <= 1e-9) sweep += 2 * Pi;
  if (m.G == 2 && sweep >= -1e-9) sweep -= 2 * Pi;
  return std::fabs(sweep) * r;
}

class NcPropertyTest : public NcTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NcPropertyTest, ProgramsGiveBackTheDrawing) {
  std::mt19937 random(24);
  std::uniform_real_distribution<double> coord(-50, 50), bend(-3, 3);
  SetPasses(1, {{0.4L, 0.5, 10, 10000}, {1.1L, 0.5, 10, 10000}, {1.5L, 0.5, 10, 10000}});
  std::vector<std::vector<Osy>> vertices;
  for (int k = 0; k < 12; ++k) {
    std::vector<TSegIn> segs;
    const Osy start{coord(random), coord(random)};
    std::vector<Osy> v{start};
    const int n = 1 + k % 5;
    for (int i = 0; i < n; ++i) {
      const Osy e = (k % 2 == 1 && i == n - 1) ? start : Osy{coord(random), coord(random)};
      segs.push_back({i % 2 == 0 ? Extended(bend(random)) : 0, e});
      v.push_back(e);
    }
    Pline(start, segs, 1);
    vertices.push_back(v);
  }
  const std::vector<TReadMove> moves = ReadGCode(Programs(GetParam()));
  ASSERT_FALSE(moves.empty());
  const double resolution = 1.5e-3;
  double cut = 0;
  for (const TReadMove& m : moves) {
    EXPECT_GE(m.Z, -1.5 - 1e-9);
    if (m.G >= 2) {
      EXPECT_NEAR(std::hypot(m.I, m.J), std::hypot(m.X - m.X0 - m.I, m.Y - m.Y0 - m.J), 2 * resolution);
    }
    if (m.G >= 1 && m.Z < 0) cut += PlanarLength(m);
  }
  for (const std::vector<Osy>& v : vertices)
    for (const Osy& p : v) {
      bool found = false;
      for (const TReadMove& m : moves)
        found = found || (m.G >= 1 && m.Z < -1.5 + 1e-6 && std::hypot(m.X - double(p.x), m.Y - double(p.y)) < resolution);
      EXPECT_TRUE(found) << "vertex " << double(p.x) << " " << double(p.y);
    }
  const TLayerWalk walk = WalkLayer(S, 1);
  EXPECT_NEAR(cut, 3 * double(walk.S), 1e-3 * double(walk.S));
}

INSTANTIATE_TEST_SUITE_P(Posts, NcPropertyTest, ::testing::Values("grbl", "linuxcnc"));

}  // namespace

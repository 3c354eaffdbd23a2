// Fixed-seed random pocket regions shared by the pocket and meander tests.
#pragma once
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "model/entities/pline.h"
#include "../model/entity_fixture.h"

// A polygon of 5 to 8 corners 9 to 13 from (12, 12) and shape % 4 circular islands 4.5 from that
// centre, some near the walls, linked to (s, e).
inline void AddRandomRegion(std::mt19937& rng, int shape, Adr& s, Adr& e) {
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<Osy> corners;
  const int n = 5 + shape % 4;
  for (int i = 0; i < n; ++i) {
    const Extended a = 2 * Pi * (i + 0.3L * u(rng)) / n, rad = 9 + 4 * u(rng);
    corners.push_back({12 + rad * std::cos(a), 12 + rad * std::sin(a)});
  }
  EntityTest::MakePolygon(corners, s, e);
  const int islands = shape % 4;
  for (int k = 0; k < islands; ++k) {
    const Extended a = 2 * Pi * k / std::max(islands, 1) + u(rng);
    EnPline.CircleAdd({12 + 4.5L * std::cos(a), 12 + 4.5L * std::sin(a)}, 1 + u(rng), LayerOrig, s, e);
  }
}

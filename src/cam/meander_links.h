// The meander fill's link search: the pieces of the fill lines chained into zig-zags, each chain
// going on to the piece that starts nearest to where it ends.
#pragma once
#include <cstddef>
#include <vector>

#include "model/geom/geometry.h"

// One piece of a fill line inside the boundary, as the link search sees it: its start and end in
// the direction of travel, the boundary loop each end lies on, and the fill line it belongs to.
struct TMeanderPiece {
  Osy A, B;
  int LoopA = -1, LoopB = -1;
  long Line = 0;
};

// The pieces chained into zig-zags, as lists of piece indices. A chain begins with the first piece
// not yet taken, in the list's order, and goes on to the untaken piece whose start is nearest to its
// end (the earlier one in the list of equally near ones; none 1e6 or more away) while that start
// lies on the loop of its end. Every piece ends up in exactly one chain.
//
// The nearest start is found through an index of the starts by fill line (phi is the fill lines'
// angle) and, within a line, by the place along it: nearly constant work per link where the lines
// are parallel, as the fill's are. Any pieces give the same chains, parallel or not: the index only
// skips starts that cannot be nearer than the best found.
std::vector<std::vector<size_t>> MeanderChains(const std::vector<TMeanderPiece>& pieces, Extended phi);

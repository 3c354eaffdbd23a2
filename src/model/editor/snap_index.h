// The object snap's index: the records that compete in the snap search, found by their envelopes.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "model/pline_ops/segment_index.h"
#include "model/records/arena.h"

// Polylines with at least this many segments keep a segment tree, so that the distance and crossing
// scans of one pointer move visit only the segments near the pointer.
constexpr int32_t SnapTreeSegments = 1024;

// Points, polylines and texts of the drawing in the order the search walks them (groups entered
// depth first), under ids 0, 1, 2, ... of a grid of their envelopes. Kept in MainVars; rebuilt when
// it is stale: a command step ran (the dispatcher marks it), or the drawing's ends or the arena's use
// changed since it was built (records made or freed outside a command, as tests and loaders do).
struct TSnapIndex {
  bool Stale = true;
  Adr BuiltStart = 0, BuiltEnd = 0;
  size_t BuiltBytes = 0;
  std::vector<Adr> Recs;
  std::vector<std::shared_ptr<const TSegTree>> Trees;  // per record; null below SnapTreeSegments
  std::shared_ptr<TBoxGrid> Grid;
  std::vector<int32_t> Found;  // query scratch, kept between pointer moves
};

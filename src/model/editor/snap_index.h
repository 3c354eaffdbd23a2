// The object snap's index: the records that compete in the snap search, found by their envelopes.
#pragma once
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/pline_ops/segment_index.h"
#include "model/records/arena.h"

// Polylines with at least this many segments keep a segment tree, so that the distance and crossing
// scans of one pointer move visit only the segments near the pointer.
constexpr int32_t SnapTreeSegments = 1024;

// A record the index has walked (groups and records that do not compete included), as it was then.
struct TSnapNode {
  uint32_t Generation = 0;
  Adr Next = 0;
  Adr GroupStart = 0;  // a group's first member
  uint8_t Kind = 0;
  int32_t Depth = 0;    // 0 at the top level of the drawing
  int32_t Order = 0;    // its place in the walk: Walk[Order]
  int32_t LastOrder = 0;  // the last place of its members (its own for a record without members)
  int32_t Id = -1;      // its box in the grid; -1 when it does not compete
};

// Points, polylines and texts of the drawing under ids of a grid of their envelopes, and the walk
// of the drawing (groups entered depth first) that orders them. Kept in MainVars. It follows the
// pages the arena lists as written: records changed in place are filed again, records appended at
// the end of the drawing and records removed from its top level are added and dropped, all in time
// proportional to what changed; any other change (inside a group, an insertion before the end, most
// of the drawing) builds it afresh.
struct TSnapIndex {
  bool Stale = true;  // build afresh at the next use
  Adr BuiltStart = 0, BuiltEnd = 0;
  std::vector<Adr> Walk;  // every walked record by Order; 0 where one has been dropped
  std::unordered_map<Adr, TSnapNode> Nodes;
  std::vector<std::vector<Adr>> PageRecs;  // walked records on each arena page (some stale)
  int32_t LiveIds = 0;
  int32_t BuiltIds = 0;  // ids given by the last fresh build
  std::vector<Adr> Recs;  // by grid id
  std::vector<int32_t> Orders;  // by grid id: the record's Order, which decides ties in the search
  std::vector<std::shared_ptr<const TSegTree>> Trees;  // by grid id; null below SnapTreeSegments
  std::shared_ptr<TBoxGrid> Grid;
  std::vector<int32_t> Found;  // query scratch, kept between pointer moves
};

// The position a point or a text competes with: a point's position, a text's insertion point.
Osy SnapSpot(Adr rec);

// Brings MainVars.SnapIndex up to the drawing.
void UpdateSnapIndex();

// The live grid ids whose boxes meet box, in the order of the walk (into MainVars.SnapIndex.Found).
void QuerySnapIndex(const TBox& box);

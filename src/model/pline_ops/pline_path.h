// A polyline, or a stretch of one not yet written out as a record, as the crossing scans read it.
#pragma once
#include <cstdint>
#include <vector>

#include "model/entities/pline_walk.h"
#include "model/geom/geometry.h"
#include "model/pline_ops/segment_index.h"
#include "model/records/arena.h"

// The path runs from Start through its own Head segments, then segments A..B-1 of the record Src,
// then its own Tail segments. Each segment starts exactly (bit for bit) where the one before it ends,
// so a path reads like the record the polyline builder would make of it.
struct TPath {
  Adr Src = 0;
  const TSegTree* Tree = nullptr;  // Src's tree, when built; then the scans use it
  Osy Start;
  std::vector<TSeg> Head;
  int32_t A = 0, B = 0;
  std::vector<TSeg> Tail;
  TBox Env = EmptyBox();  // the exact envelope, as TEnPline::Envelope gives it
  // The slack boxes of the segments the tree does not hold (all of them without a tree), in order;
  // kept by Measure so that repeated scans need not work them out again.
  std::vector<TBox> OwnSlack;

  int32_t Count() const { return int32_t(Head.size()) + (B - A) + int32_t(Tail.size()); }
  int32_t Run() const { return B - A; }
  TSeg Seg(int32_t k) const;
  Osy Last() const;
  // Whether the path is its whole source record, untouched.
  bool WholeSource() const;
  // Sets Env and OwnSlack from the segments (through the tree when there is one).
  void Measure();
  // The scan spans of all segments, in order.
  void Spans(TSpanList& spans) const;
};

// The whole record as a path (measured).
TPath RecordPath(Adr rec, const TSegTree* tree);
// Segments from..to-1 of p; the result starts at the first of them, or at p's point where they
// would begin when there is none.
TPath SubPath(const TPath& p, int32_t from, int32_t to);

// Whether the polyline builder drops a segment ending at p when the last point written is last
// (PlineSeg with tolerance Eps).
bool BuilderDrops(const Osy& last, const Osy& p);
// Whether every segment of the record would be kept when copied through the builder.
bool BuilderClean(Adr rec);
// What BreakPlineOnPoint(X, rec, segment k) makes of the record the path stands for, as paths
// (unmeasured): none, one or two. Rule: rec's segments before k keep, then the part of k up to X;
// from X the rest of k and the later segments, the builder dropping what falls within Eps.
std::vector<TPath> SplitPath(const TPath& p, int32_t k, const Osy& x);
// Writes the path with the builder and finishes it into the list on the layer; the new record.
Adr WritePath(const TPath& p, uint8_t layer, Adr& startAdr, Adr& endAdr);

// The scans of CrossTestSect and CrossTest over paths (the segment pairs of p in order, each with
// the segments of q in order). Paths of few segments are scanned plainly, longer ones through their
// trees; the answers are the same.
// CrossTestSect: the first meeting that is not an end of both paths; i and j its segments.
bool FirstSectCross(const TPath& p, const TPath& q, int32_t& i, int32_t& j, Osy& cross);
// CrossTest: the first meeting of any kind.
bool FirstAnyCross(const TPath& p, const TPath& q, Osy& cross);
// Every crossing point of segment pairs (SegCross with p's segment first), in the order i, j, then
// point, as the plain scan finds them.
struct TPairHit {
  int32_t I, J;
  Osy P;
};
void AllCrossings(const TPath& p, const TPath& q, std::vector<TPairHit>& hits);

// A tree is worth building for a record of at least this many segments.
constexpr int32_t TreeFrom = 4 * SegBlock;

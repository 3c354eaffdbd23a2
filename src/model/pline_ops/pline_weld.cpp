// Weld: closed outlines replaced by the outline of their union.
#include <algorithm>
#include <memory>
#include <vector>

#include "model/editor/selection.h"
#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/pline_ops/pline_path.h"
#include "model/pline_ops/pline_trunc.h"
#include "model/pline_ops/segment_index.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"

namespace {

// Open pieces shorter than this are left over from cutting near a vertex and are dropped.
constexpr Extended MinWeldLength = 0.01;

TBox EnvelopeBox(Adr rec) {
  Osy min, max;
  EnPline.Envelope(rec, min, max);
  return TBox{min.x, min.y, max.x, max.y};
}

// The untouched input outlines (copies) that pieces are tested against, by input index, with trees
// for long ones and the side their inside lies on.
struct TOutlines {
  std::vector<Adr> Recs;
  std::vector<int32_t> Index;  // ascending
  std::vector<std::unique_ptr<TSegTree>> Trees;
  std::vector<int8_t> InsideLeft;  // 1 left of the direction of travel, 0 right, -1 unknown
  TBoxGrid Grid{EmptyBox(), 1};
  std::vector<int32_t> Ids;

  void Add(Adr copy, int32_t index) {
    Recs.push_back(copy);
    Index.push_back(index);
    Trees.push_back(PlineSegCount(copy) >= TreeFrom ? std::make_unique<TSegTree>(copy) : nullptr);
    // An open outline or one crossing itself (Extra 2 alone) has no one inside.
    bool clockwise = EnPline.FindDir(copy);
    bool known = !EnPline.OpenPline(copy) && RecExtra(copy) != ExtraClockwise;
    InsideLeft.push_back(known ? int8_t(!clockwise) : int8_t(-1));
  }
  void MakeGrid() {
    std::vector<TBox> boxes;
    for (Adr rec : Recs) boxes.push_back(EnvelopeBox(rec));
    Grid = GridFor(boxes);
  }
  int8_t Side(int32_t index) const {
    auto at = std::lower_bound(Index.begin(), Index.end(), index);
    return at != Index.end() && *at == index ? InsideLeft[size_t(at - Index.begin())] : -1;
  }
  // PlineInside(piece, outline k).
  bool Holds(size_t k, Adr piece) const {
    if (!Trees[k]) return EnPline.PlineInside(piece, Recs[k]);
    TSeg first = ReadSeg(PlineFirstSeg(piece));
    return IndexedPointInside(*Trees[k], Recs[k], ArcMidPoint(first.S, first.E, first.Alfa));
  }
  // Whether the piece lies inside an outline of an index other than those given.
  bool InsideAnother(Adr piece, const std::vector<int32_t>& own) {
    Grid.Query(Grown(EnvelopeBox(piece), Eps), Ids);
    for (int32_t k : Ids)
      if (std::find(own.begin(), own.end(), Index[size_t(k)]) == own.end() && Holds(size_t(k), piece))
        return true;
    return false;
  }
  void Free() {
    for (Adr rec : Recs) FreeLoose(rec);
  }
};

// A stretch that several outlines share: the piece kept and the indexes of all of them.
struct TSharedEdge {
  Adr Rec;
  std::vector<int32_t> Indexes;
  bool Reversed = false;  // some other outline runs it the other way
  bool SameSide = true;   // the insides of all of them lie on one side of it
  bool Known = true;      // every one of them has a known inside
};

// Step 3: pieces that run along a piece of another outline (same envelope, same path) are shared
// edges, kept once; the others stay in pieces, in order.
std::vector<TSharedEdge> SplitOffSharedEdges(std::vector<TCutItem>& pieces, const TOutlines& outlines) {
  std::vector<TBox> boxes;
  for (const TCutItem& p : pieces) boxes.push_back(EnvelopeBox(p.Rec));
  TBoxGrid grid = GridFor(boxes);
  std::vector<TCutItem> kept;
  std::vector<TSharedEdge> shared;
  std::vector<int32_t> ids;
  for (int32_t k = 0; k < int32_t(pieces.size()); k++) {
    if (!grid.Live(k)) continue;
    grid.Remove(k);
    const TBox& bk = boxes[size_t(k)];
    const TCutItem& piece = pieces[size_t(k)];
    grid.Query(Grown(bk, Eps), ids);
    TSharedEdge edge{piece.Rec, {piece.Index}};
    int8_t side = outlines.Side(piece.Index);
    bool closed = !EnPline.OpenPline(piece.Rec);
    for (int32_t l : ids) {
      const TBox& bl = boxes[size_t(l)];
      const TCutItem& other = pieces[size_t(l)];
      if (!SamePoint({bk.MinX, bk.MinY}, {bl.MinX, bl.MinY}) ||
          !SamePoint({bk.MaxX, bk.MaxY}, {bl.MaxX, bl.MaxY}) || !EnPline.Duplicity(piece.Rec, other.Rec))
        continue;
      // The other outline's inside, seen along this piece: a whole closed outline has it on the
      // same side whichever way it runs.
      bool reversed = !closed && !SamePoint(EnPline.StartPt(piece.Rec), EnPline.StartPt(other.Rec));
      int8_t otherSide = outlines.Side(other.Index);
      edge.Known = edge.Known && side >= 0 && otherSide >= 0;
      edge.SameSide = edge.SameSide && ((otherSide == 1) != reversed) == (side == 1);
      edge.Indexes.push_back(other.Index);
      FreeLoose(other.Rec);
      grid.Remove(l);
    }
    if (edge.Indexes.size() > 1)
      shared.push_back(std::move(edge));
    else
      kept.push_back(piece);
  }
  pieces = std::move(kept);
  return shared;
}

// Step 4: pieces inside another input outline are freed, the rest linked to the list.
void KeepOutsidePieces(const std::vector<TCutItem>& pieces, TOutlines& outlines, Adr& startAdr, Adr& endAdr) {
  for (const TCutItem& piece : pieces) {
    if (outlines.InsideAnother(piece.Rec, {piece.Index}))
      FreeLoose(piece.Rec);
    else
      LinkRec(piece.Rec, startAdr, endAdr);
  }
}

// A shared stretch with the insides of its outlines on one side is outline of the union unless a
// further outline covers it, and joins the list with the other pieces; one between insides is not.
// Those whose sides are not known are left for the gap test of step 7.
std::vector<Adr> SortSharedEdges(std::vector<TSharedEdge>& shared, TOutlines& outlines, Adr& startAdr,
                                 Adr& endAdr) {
  std::vector<Adr> unknown;
  for (TSharedEdge& edge : shared) {
    if (!edge.Known)
      unknown.push_back(edge.Rec);
    else if (edge.SameSide && !outlines.InsideAnother(edge.Rec, edge.Indexes))
      LinkRec(edge.Rec, startAdr, endAdr);
    else
      FreeLoose(edge.Rec);
  }
  return unknown;
}

// Step 7 for shared stretches whose sides are not known: one joins the list only where it closes a
// gap, both its ends on ends of polylines of the list (the stretches taken so far included).
void AddGapClosingEdges(const std::vector<Adr>& shared, Adr& startAdr, Adr& endAdr) {
  std::vector<TBox> ends;
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) {
    if (RecKind(rec) != KindPline) continue;
    ends.push_back(PointBox(EnPline.StartPt(rec), 0));
    ends.push_back(PointBox(EnPline.EndPt(rec), 0));
  }
  TBoxGrid grid = GridFor(ends);
  std::vector<int32_t> ids;
  auto onAnEnd = [&](const Osy& p) {
    grid.Query(PointBox(p, Eps), ids);
    for (int32_t id : ids) {
      const TBox& b = grid.Box(id);
      if (SamePoint(p, Osy{b.MinX, b.MinY})) return true;
    }
    return false;
  };
  for (Adr edge : shared) {
    Osy s = EnPline.StartPt(edge), e = EnPline.EndPt(edge);
    if (!onAnEnd(s) || !onAnEnd(e)) {
      FreeLoose(edge);
      continue;
    }
    LinkRec(edge, startAdr, endAdr);
    grid.Add(PointBox(s, 0));
    grid.Add(PointBox(e, 0));
  }
}

}  // namespace

void TEnPline::Weld(Adr& startAdr, Adr& endAdr) const {
  // Step 1: work entries by input index, and untouched copies of the outlines.
  std::vector<TCutItem> items;
  TOutlines outlines;
  Adr otherStart = 0, otherEnd = 0;  // records that are not polylines stay as they are
  int32_t index = 0;
  while (startAdr != 0) {
    Adr rec = startAdr;
    UnlinkRec(rec, startAdr, endAdr);
    if (RecKind(rec) != KindPline || PlineSegCount(rec) == 0) {
      LinkRec(rec, otherStart, otherEnd);
      continue;
    }
    TBox env = EnvelopeBox(rec);
    Adr copy = env.MinX == env.MaxX && env.MinY == env.MaxY ? 0 : CloneRecord(rec);
    if (copy == 0) {  // a polyline without extent has no part in the union
      FreeLoose(rec);
      index++;
      continue;
    }
    items.push_back(TCutItem{rec, index});
    outlines.Add(copy, index++);
  }
  // Step 2: cutting between different outlines.
  std::vector<TCutItem> pieces = CutMutually(items, true);
  // Steps 3 to 5.
  outlines.MakeGrid();
  std::vector<TSharedEdge> shared = SplitOffSharedEdges(pieces, outlines);
  KeepOutsidePieces(pieces, outlines, startAdr, endAdr);
  std::vector<Adr> unknown = SortSharedEdges(shared, outlines, startAdr, endAdr);
  outlines.Free();
  // Steps 6 to 8.
  SelectAll(startAdr, endAdr);
  Join(0, startAdr, endAdr);
  AddGapClosingEdges(unknown, startAdr, endAdr);
  SelectAll(startAdr, endAdr);
  Join(0, startAdr, endAdr);
  for (Adr rec = startAdr, next; rec != 0; rec = next) {
    next = RecNext(rec);
    if (RecKind(rec) == KindPline && OpenPline(rec) && Length(rec) < MinWeldLength)
      DeleteRec(rec, startAdr, endAdr);
  }
  DeselectAll(startAdr, endAdr);
  AppendList(startAdr, endAdr, otherStart, otherEnd);
}

// Weld: closed outlines replaced by the outline of their union.
#include <memory>
#include <vector>

#include "model/entity_common.h"
#include "model/entity_store.h"
#include "model/pline.h"
#include "model/pline_path.h"
#include "model/pline_trunc.h"
#include "model/records.h"
#include "model/segment_index.h"

namespace {

// Open pieces shorter than this are left over from cutting near a vertex and are dropped.
constexpr Extended MinWeldLength = 0.01;

TBox EnvelopeBox(Adr rec) {
  Osy min, max;
  EnPline.Envelope(rec, min, max);
  return TBox{min.x, min.y, max.x, max.y};
}

// The untouched input outlines (copies) that pieces are tested against, with trees for long ones.
struct TOutlines {
  std::vector<Adr> Recs;
  std::vector<int32_t> Index;
  std::vector<std::unique_ptr<TSegTree>> Trees;

  void Add(Adr copy, int32_t index) {
    Recs.push_back(copy);
    Index.push_back(index);
    Trees.push_back(PlineSegCount(copy) >= TreeFrom ? std::make_unique<TSegTree>(copy) : nullptr);
  }
  // PlineInside(piece, outline k).
  bool Holds(size_t k, Adr piece) const {
    if (!Trees[k]) return EnPline.PlineInside(piece, Recs[k]);
    TSeg first = ReadSeg(PlineFirstSeg(piece));
    return IndexedPointInside(*Trees[k], Recs[k], ArcMidPoint(first.S, first.E, first.Alfa));
  }
  void Free() {
    for (Adr rec : Recs) FreeLoose(rec);
  }
};

// Step 3: pieces that run along a piece of another outline (same envelope, same path) are shared
// edges, kept once in shared; the others stay in pieces, in order.
void SplitOffSharedEdges(std::vector<TCutItem>& pieces, std::vector<Adr>& shared) {
  std::vector<TBox> boxes;
  for (const TCutItem& p : pieces) boxes.push_back(EnvelopeBox(p.Rec));
  TBoxGrid grid = GridFor(boxes);
  std::vector<TCutItem> kept;
  std::vector<int32_t> ids;
  for (int32_t k = 0; k < int32_t(pieces.size()); k++) {
    if (!grid.Live(k)) continue;
    grid.Remove(k);
    const TBox& bk = boxes[size_t(k)];
    grid.Query(Grown(bk, Eps), ids);
    bool duplicated = false;
    for (int32_t l : ids) {
      const TBox& bl = boxes[size_t(l)];
      if (!SamePoint({bk.MinX, bk.MinY}, {bl.MinX, bl.MinY}) ||
          !SamePoint({bk.MaxX, bk.MaxY}, {bl.MaxX, bl.MaxY}))
        continue;
      if (!EnPline.Duplicity(pieces[size_t(k)].Rec, pieces[size_t(l)].Rec)) continue;
      FreeLoose(pieces[size_t(l)].Rec);
      grid.Remove(l);
      duplicated = true;
    }
    if (duplicated)
      shared.push_back(pieces[size_t(k)].Rec);
    else
      kept.push_back(pieces[size_t(k)]);
  }
  pieces = std::move(kept);
}

// Step 4: pieces inside another input outline are freed, the rest linked to the list.
void KeepOutsidePieces(const std::vector<TCutItem>& pieces, const TOutlines& outlines, Adr& startAdr,
                       Adr& endAdr) {
  std::vector<TBox> boxes;
  for (Adr rec : outlines.Recs) boxes.push_back(EnvelopeBox(rec));
  TBoxGrid grid = GridFor(boxes);
  std::vector<int32_t> ids;
  for (const TCutItem& piece : pieces) {
    TBox env = EnvelopeBox(piece.Rec);
    grid.Query(Grown(env, Eps), ids);
    bool inside = false;
    for (int32_t k : ids)
      if (outlines.Index[size_t(k)] != piece.Index && outlines.Holds(size_t(k), piece.Rec)) {
        inside = true;
        break;
      }
    if (inside)
      FreeLoose(piece.Rec);
    else
      LinkRec(piece.Rec, startAdr, endAdr);
  }
}

// Step 7: a shared edge joins the list only where it closes a gap: both its ends on ends of
// polylines of the list (the edges taken so far included).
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
  std::vector<Adr> shared;
  SplitOffSharedEdges(pieces, shared);
  KeepOutsidePieces(pieces, outlines, startAdr, endAdr);
  outlines.Free();
  // Steps 6 to 8.
  SelectAll(startAdr, endAdr);
  Join(0, startAdr, endAdr);
  AddGapClosingEdges(shared, startAdr, endAdr);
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

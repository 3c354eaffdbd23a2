// The clean-up of raw offsets and the re-joining of the pieces it leaves into offset polylines.
#include <cmath>
#include <cstring>
#include <vector>

#include "model/entity_store.h"
#include "model/pline.h"
#include "model/pline_offset.h"
#include "model/records.h"
#include "model/segment_index.h"

namespace {

// The clean-up margin: a piece may come this much nearer to the source than the offset distance.
constexpr Extended OffsetMargin = 1e-5L;

Osy FirstPt(Adr rec) {
  return GetOsy(rec + OffPlineStart);
}
Osy LastPt(Adr rec) {
  return GetOsy(PlineEndAdr(rec) - OsySize);
}

// Whether some vertex of the piece equals (SamePoint) a vertex of the source, found in the grid
// of the source's vertices.
bool TouchesVertex(Adr piece, TBoxGrid& grid, const std::vector<Osy>& srcPts, std::vector<int32_t>& ids) {
  bool touches = false;
  ForEachVertex(piece, PlineLayout, [&](Adr v) {
    if (touches) return;
    Osy p = GetXY(v);
    grid.Query(PointBox(p, Eps), ids);
    for (int32_t id : ids)
      if (SamePoint(p, srcPts[size_t(id)])) touches = true;
  });
  return touches;
}

// Whether the middle of some segment of the piece lies nearer to the source than dist allows.
bool TooNear(Adr piece, const TSegTree& tree, Adr src, Extended dist) {
  int32_t count = PlineSegCount(piece);
  for (int32_t i = 0; i < count; i++) {
    TSeg seg = ReadSeg(PlineSegAdr(piece, i));
    Adr adrSect;
    Extended d = IndexedDistPoint(tree, src, ArcMidPoint(seg.S, seg.E, seg.Alfa), adrSect);
    if (dist - d > OffsetMargin) return true;
  }
  return false;
}

// The pieces of a list in list order, found again by their first points. Joined records are added at
// the end, as they are appended to the list.
class TPieces {
 public:
  TPieces(Adr& startAdr, Adr& endAdr) : S(startAdr), E(endAdr), Starts(Area(startAdr)) {
    for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) Add(rec);
  }
  int32_t Size() const { return int32_t(Recs.size()); }
  Adr Rec(int32_t id) const { return Recs[size_t(id)]; }
  void Add(Adr rec) {
    Recs.push_back(rec);
    Starts.Add(PointBox(FirstPt(rec), 0));
  }
  void Delete(int32_t id) {
    DeleteRec(Recs[size_t(id)], S, E);
    Recs[size_t(id)] = 0;
    Starts.Remove(id);
  }
  // The live pieces other than the ones excluded whose first point equals p, in list order.
  const std::vector<int32_t>& StartingAt(const Osy& p, int32_t except1, int32_t except2) {
    Starts.Query(PointBox(p, Eps), Found);
    size_t kept = 0;
    for (int32_t id : Found)
      if (id != except1 && id != except2 && SamePoint(FirstPt(Rec(id)), p)) Found[kept++] = id;
    Found.resize(kept);
    return Found;
  }
  // Replaces pieces a and b by a followed by b: open, it goes to the end of the list; closed, it
  // gets FindDir and goes to the output list.
  void Join(int32_t a, int32_t b, Adr& outStart, Adr& outEnd) {
    Adr joined = JoinedRecord(Rec(a), Rec(b));
    Delete(a);
    Delete(b);
    if (joined == 0) return;
    if (EnPline.OpenPline(joined)) {
      LinkRec(joined, S, E);
      Add(joined);
    } else {
      EnPline.FindDir(joined);
      LinkRec(joined, outStart, outEnd);
    }
  }

 private:
  static TBoxGrid Area(Adr startAdr) {
    std::vector<TBox> boxes;
    for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) boxes.push_back(PointBox(FirstPt(rec), 0));
    return GridFor(boxes);
  }

  Adr& S;
  Adr& E;
  std::vector<Adr> Recs;  // by id; 0 once deleted
  TBoxGrid Starts;
  std::vector<int32_t> Found;
};

// Moves every closed polyline of the input list to the output list, in order.
void MoveClosed(Adr& inStart, Adr& inEnd, Adr& outStart, Adr& outEnd) {
  for (Adr rec = inStart; rec != 0;) {
    Adr next = RecNext(rec);
    if (!EnPline.OpenPline(rec)) {
      UnlinkRec(rec, inStart, inEnd);
      LinkRec(rec, outStart, outEnd);
    }
    rec = next;
  }
}

Extended EndTangent(Adr rec) {
  TSeg seg = ReadSeg(PlineEndAdr(rec) - PlineSegSize);
  return DirAngle(seg.S, seg.E) + seg.Alfa / 2;
}
Extended StartTangent(Adr rec) {
  TSeg seg = ReadSeg(PlineFirstSeg(rec));
  return DirAngle(seg.S, seg.E) - seg.Alfa / 2;
}

}  // namespace

Adr JoinedRecord(Adr q, Adr p) {
  int32_t qSize = RecSize(q), pSegs = RecSize(p) - OffPlineFirstSeg;
  Adr rec = NewRecord(qSize + pSegs, KindPline, RecLayer(q));
  if (rec == 0) return 0;
  std::memcpy(AdrPtr(rec + OffPlineStart), AdrPtr(q + OffPlineStart), size_t(qSize - OffPlineStart));
  std::memcpy(AdrPtr(rec + qSize), AdrPtr(p + OffPlineFirstSeg), size_t(pSegs));
  return rec;
}

void CleanOffset(Adr src, Extended dist, Adr& startAdr, Adr& endAdr) {
  for (Adr rec = startAdr; rec != 0;) {
    Adr next = RecNext(rec);
    EnPline.Divide(rec, startAdr, endAdr);
    rec = next;
  }
  EnPline.PlineTrunc(startAdr, endAdr);

  std::vector<Osy> srcPts;
  std::vector<TBox> boxes;
  ForEachVertex(src, PlineLayout, [&](Adr v) {
    srcPts.push_back(GetXY(v));
    boxes.push_back(PointBox(srcPts.back(), 0));
  });
  TBoxGrid grid = GridFor(boxes);
  for (const TBox& box : boxes) grid.Add(box);
  std::vector<int32_t> ids;
  for (Adr rec = startAdr; rec != 0;) {
    Adr next = RecNext(rec);
    if (RecKind(rec) != KindPline || TouchesVertex(rec, grid, srcPts, ids)) DeleteRec(rec, startAdr, endAdr);
    rec = next;
  }

  TSegTree tree(src);
  for (Adr rec = startAdr; rec != 0;) {
    Adr next = RecNext(rec);
    if (TooNear(rec, tree, src, dist)) DeleteRec(rec, startAdr, endAdr);
    rec = next;
  }
}

// A scan never needs to go back: a piece passed over had no partner, and a joined record starts where
// a piece that was no partner of it started, so it is no partner either.
void TEnPline::OffsPlineJoin(bool cont, Adr& inStart, Adr& inEnd, Adr& outStart, Adr& outEnd) const {
  if (inStart == 0) return;
  TPieces pieces(inStart, inEnd);
  for (int32_t q = 0; q < pieces.Size(); q++) {
    Adr qRec = pieces.Rec(q);
    if (qRec == 0 || PlineSegCount(qRec) == 0) continue;
    Extended theta = EndTangent(qRec);
    int32_t partner = -1;
    Extended largest = 0;
    for (int32_t p : pieces.StartingAt(LastPt(qRec), q, -1)) {
      if (PlineSegCount(pieces.Rec(p)) == 0) continue;
      Extended delta = fabsl(HalfTurn(WrapAngle(theta - StartTangent(pieces.Rec(p)))));
      if (cont || delta > largest) {
        partner = p;
        largest = delta;
      }
    }
    if (partner < 0) continue;
    pieces.Join(q, partner, outStart, outEnd);
  }
  MoveClosed(inStart, inEnd, outStart, outEnd);
}

void TEnPline::SpecOffsPlineJoin(Adr& inStart, Adr& inEnd, Adr& outStart, Adr& outEnd) const {
  if (inStart == 0) return;
  TPieces pieces(inStart, inEnd);
  std::vector<int32_t> forks;
  for (int32_t b = 0; b < pieces.Size(); b++) {
    Adr bRec = pieces.Rec(b);
    if (bRec == 0) continue;
    forks = pieces.StartingAt(FirstPt(bRec), b, -1);
    for (int32_t q : forks) {
      if (q < b || pieces.Rec(q) == 0) continue;
      bool bGoesOn = !pieces.StartingAt(LastPt(bRec), b, q).empty();
      bool qGoesOn = !bGoesOn && !pieces.StartingAt(LastPt(pieces.Rec(q)), b, q).empty();
      if (bGoesOn) {
        pieces.Delete(q);
        continue;  // b stays; its later forks are tested next, as a fresh search would
      }
      pieces.Delete(b);
      if (!qGoesOn) pieces.Delete(q);
      break;
    }
  }
  for (int32_t a = 0; a < pieces.Size(); a++) {
    Adr aRec = pieces.Rec(a);
    if (aRec == 0 || !OpenPline(aRec)) continue;
    const std::vector<int32_t>& next = pieces.StartingAt(LastPt(aRec), a, -1);
    if (next.empty()) continue;
    pieces.Join(a, next.front(), outStart, outEnd);
  }
  MoveClosed(inStart, inEnd, outStart, outEnd);
}

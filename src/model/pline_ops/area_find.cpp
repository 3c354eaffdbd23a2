// Areas around a point: the border network (SelectBorder), the walk around the smallest area holding
// a point with its islands (SelectArea), and the merging of areas that share borders (AreaJoin).
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "model/editor/selection.h"
#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/geom/angles.h"
#include "model/geom/ext_trig.h"
#include "model/geom/seg_cross.h"
#include "model/pline_ops/nest_islands.h"
#include "model/pline_ops/segment_index.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// How far the ray from the picked point, and the probes from island pieces, reach.
constexpr Extended ProbeReach = 10000;
// The start value of the turn comparison in the walk (any turn is below it).
constexpr Extended NoTurn = 100;

bool IsPline(Adr rec) {
  return rec != 0 && RecKind(rec) == KindPline && PlineSegCount(rec) > 0;
}

std::vector<Adr> Polylines(Adr startAdr) {
  std::vector<Adr> recs;
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec))
    if (IsPline(rec)) recs.push_back(rec);
  return recs;
}

// The end points of polylines in a grid: ids 2k (start) and 2k + 1 (end) of polyline k.
TBoxGrid EndGrid(const std::vector<Adr>& recs) {
  std::vector<TBox> ends;
  for (Adr rec : recs) {
    ends.push_back(PointBox(EnPline.StartPt(rec), 0));
    ends.push_back(PointBox(EnPline.EndPt(rec), 0));
  }
  return GridFor(ends);
}

// The polylines (indexes into the grid's list, ascending) with an end point SamePoint to p.
std::vector<int32_t> EndsAt(TBoxGrid& grid, const Osy& p) {
  std::vector<int32_t> ids, recs;
  grid.Query(PointBox(p, Eps), ids);
  for (int32_t id : ids) {
    const TBox& b = grid.Box(id);
    if (SamePoint(p, Osy{b.MinX, b.MinY}) && (recs.empty() || recs.back() != id / 2)) recs.push_back(id / 2);
  }
  return recs;
}

// ---- SelectBorder ----

// Open polylines with an end on no end of another polyline go, until none is left. Removing one only
// takes ends away from the others, so the polylines left are the same whatever the order.
void RemoveDangling(Adr& startAdr, Adr& endAdr) {
  std::vector<Adr> recs = Polylines(startAdr);
  TBoxGrid grid = EndGrid(recs);
  std::vector<uint8_t> gone(recs.size(), 0);
  auto connected = [&](int32_t k, const Osy& p) {
    for (int32_t other : EndsAt(grid, p))
      if (other != k) return true;
    return false;
  };
  std::vector<int32_t> work(recs.size());
  for (size_t k = 0; k < recs.size(); k++) work[k] = int32_t(recs.size() - 1 - k);
  while (!work.empty()) {
    int32_t k = work.back();
    work.pop_back();
    Adr rec = recs[size_t(k)];
    if (gone[size_t(k)] || !EnPline.OpenPline(rec)) continue;
    Osy s = EnPline.StartPt(rec), e = EnPline.EndPt(rec);
    if (connected(k, s) && connected(k, e)) continue;
    gone[size_t(k)] = 1;
    grid.Remove(2 * k);
    grid.Remove(2 * k + 1);
    for (const Osy& p : {s, e})
      for (int32_t other : EndsAt(grid, p)) work.push_back(other);
    DeleteRec(rec, startAdr, endAdr);
  }
}

// A polyline goes when a later one has the same end points (either way round) and the same path.
void RemoveDuplicates(Adr& startAdr, Adr& endAdr) {
  std::vector<Adr> recs = Polylines(startAdr);
  TBoxGrid grid = EndGrid(recs);
  for (int32_t a = 0; a < int32_t(recs.size()); a++) {
    Adr rec = recs[size_t(a)];
    grid.Remove(2 * a);
    grid.Remove(2 * a + 1);
    Osy s = EnPline.StartPt(rec), e = EnPline.EndPt(rec);
    for (int32_t b : EndsAt(grid, s)) {
      Adr other = recs[size_t(b)];
      Osy os = EnPline.StartPt(other), oe = EnPline.EndPt(other);
      bool sameEnds = (SamePoint(s, os) && SamePoint(e, oe)) || (SamePoint(s, oe) && SamePoint(e, os));
      if (sameEnds && EnPline.Duplicity(rec, other)) {
        DeleteRec(rec, startAdr, endAdr);
        break;
      }
    }
  }
}

// ---- SelectArea ----

// A polyline growing as border polylines are appended to it (as Join appends).
struct TWalk {
  Osy Start;
  std::vector<TSeg> Segs;

  Osy Last() const { return Segs.empty() ? Start : Segs.back().E; }
  void Append(Adr rec) {
    Osy from = Last();
    for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize) {
      TSeg seg = ReadSeg(a);
      Segs.push_back(TSeg{from, seg.Alfa, seg.E});
      from = seg.E;
    }
  }
  // The walk as a new polyline record on the layer, in no list; 0 when the arena is exhausted.
  Adr Record(uint8_t layer) const {
    Adr rec = NewRecord(OffPlineFirstSeg + PlineSegSize * int32_t(Segs.size()), KindPline, layer);
    if (rec == 0) return 0;
    PutOsy(rec + OffPlineStart, Start);
    for (size_t k = 0; k < Segs.size(); k++) PutSeg(PlineSegAdr(rec, int32_t(k)), Segs[k].E, Segs[k].Alfa);
    return rec;
  }
};

// Where the segment crosses the circle of radius rho around c, tried as its upper and lower half.
bool CircleHit(const TSeg& seg, const Osy& c, Extended rho, Osy& hit) {
  const Osy east{c.x + rho, c.y}, west{c.x - rho, c.y};
  Osy p2;
  return SegCross(seg.S, seg.E, seg.Alfa, east, west, Pi, hit, p2) > 0 ||
         SegCross(seg.S, seg.E, seg.Alfa, west, east, Pi, hit, p2) > 0;
}

// The polylines of a network that a walk may take, with their end points in a grid.
struct TNetwork {
  std::vector<Adr> Recs;
  TBoxGrid Grid;

  explicit TNetwork(std::vector<Adr> recs) : Recs(std::move(recs)), Grid(EndGrid(Recs)) {}

  // Marked polylines that start at v, in list order; one that ends there is reversed to start there.
  std::vector<Adr> Leaving(const Osy& v) {
    std::vector<Adr> out;
    for (int32_t k : EndsAt(Grid, v)) {
      Adr rec = Recs[size_t(k)];
      if (!RecSelected(rec)) continue;
      if (SamePoint(EnPline.StartPt(rec), v)) {
        out.push_back(rec);
      } else if (SamePoint(EnPline.EndPt(rec), v)) {
        EnPline.ChangeDir(rec);  // clears the mark, which means "not used yet" here
        SetRecFlags(rec, RecFlags(rec) | FlagSelected);
        out.push_back(rec);
      }
    }
    return out;
  }

  // Follows the network from the walk's end, always taking the sharpest turn to the left, until the
  // walk closes; false when it cannot go on.
  bool Walk(TWalk& walk) {
    while (!SamePoint(walk.Last(), walk.Start)) {
      Osy v = walk.Last();
      std::vector<Adr> next = Leaving(v);
      if (next.empty()) return false;
      Adr chosen = next.front();
      if (next.size() > 1) {
        const TSeg& in = walk.Segs.back();
        Extended rho = Dist2D(v, ArcMidPoint(in.S, in.E, in.Alfa));
        for (Adr rec : next) {
          TSeg first = ReadSeg(PlineFirstSeg(rec));
          rho = fminl(rho, Dist2D(v, ArcMidPoint(first.S, first.E, first.Alfa)));
        }
        Osy hit;
        if (!CircleHit(in, v, rho, hit)) return false;
        Extended g = DirAngle(v, hit), best = NoTurn;
        for (Adr rec : next) {
          if (!CircleHit(ReadSeg(PlineFirstSeg(rec)), v, rho, hit)) return false;
          Extended turn = WrapAngle(g - DirAngle(v, hit));
          if (turn < best) {
            best = turn;
            chosen = rec;
          }
        }
      }
      ClearSelected(chosen);
      walk.Append(chosen);
    }
    return true;
  }
};

// A point where the ray from the picked point to the right meets the network.
struct TRayHit {
  Extended Dx;
  Adr Rec, Sect;
  Osy P;
};

// The ray's meetings with the network nearer than ProbeReach, nearest first (in the order found
// when equally near).
std::vector<TRayHit> RayHits(const Osy& pt, const std::vector<Adr>& recs) {
  const Osy far{pt.x + ProbeReach, pt.y};
  std::vector<TRayHit> hits;
  for (Adr rec : recs)
    for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize) {
      TSeg seg = ReadSeg(a);
      Osy p[2];
      int n = SegCross(pt, far, 0, seg.S, seg.E, seg.Alfa, p[0], p[1]);
      for (int k = 0; k < n; k++)
        if (p[k].x - pt.x < ProbeReach) hits.push_back(TRayHit{p[k].x - pt.x, rec, a, p[k]});
    }
  std::stable_sort(hits.begin(), hits.end(), [](const TRayHit& a, const TRayHit& b) { return a.Dx < b.Dx; });
  return hits;
}

// The walk's start: the whole hit polyline, turned the way of the piece from the hit that turns the
// most to the left of the ray's back direction (the first when equal).
bool StartWalk(Adr hitRec, Adr hitSect, const Osy& hit, TWalk& walk) {
  Adr s = 0, e = 0;
  Adr copy = EnPline.CopyIdent(hitRec, s, e);
  if (copy == 0) return false;
  EnPline.BreakPlineOnPoint(hit, copy, copy + (hitSect - hitRec), s, e);
  Extended best = 0;
  Osy chosenEnd;
  bool any = false;
  for (Adr piece = s; piece != 0; piece = RecNext(piece)) {
    if (!SamePoint(EnPline.StartPt(piece), hit)) EnPline.ChangeDir(piece);
    Extended value = WrapAngle(Pi - EnPline.TanStart(piece));
    if (!any || value < best) {
      best = value;
      chosenEnd = EnPline.EndPt(piece);
      any = true;
    }
  }
  FreeList(s, e);
  if (!any) return false;
  Adr whole = CloneRecord(hitRec);
  if (whole == 0) return false;
  if (!SamePoint(EnPline.EndPt(whole), chosenEnd)) EnPline.ChangeDir(whole);
  walk.Start = EnPline.StartPt(whole);
  walk.Append(whole);
  FreeLoose(whole);
  ClearSelected(hitRec);
  return true;
}

// Whether a probe from the middle of seg, perpendicular to it on the given side, hits a polyline of
// the list other than self.
bool ProbeHits(const TSeg& seg, bool left, Adr self, Adr startAdr) {
  Osy mid = ArcMidPoint(seg.S, seg.E, seg.Alfa);
  Extended dir = DirAngle(seg.S, seg.E) + (left ? Pi / 2 : -Pi / 2);
  Osy from{mid.x + 2 * Eps * CosExt(dir), mid.y + 2 * Eps * SinExt(dir)};
  Osy to{mid.x + ProbeReach * CosExt(dir), mid.y + ProbeReach * SinExt(dir)};
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) {
    if (rec == self || !IsPline(rec)) continue;
    for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize) {
      TSeg other = ReadSeg(a);
      Osy p1, p2;
      if (SegCross(from, to, 0, other.S, other.E, other.Alfa, p1, p2) > 0) return true;
    }
  }
  return false;
}

// Which way an island piece faces the area: true when some segment has nothing of the other pieces
// to its left, or (after the piece is reversed) to its right; false when it lies among other pieces
// on both sides.
bool FaceTheArea(Adr piece, Adr startAdr) {
  for (bool left : {true, false}) {
    for (Adr a = PlineFirstSeg(piece); a < PlineEndAdr(piece); a += PlineSegSize)
      if (!ProbeHits(ReadSeg(a), left, piece, startAdr)) {
        if (!left) EnPline.ChangeDir(piece);
        return true;
      }
  }
  return false;
}

// Step 5: the islands of the area. Closed border polylines inside it are islands as they are; open
// ones are pieces of islands that touch one another, walked around from a piece that faces the area
// (with the area on its left, so the island runs clockwise).
void FindIslands(Adr boundary, const std::vector<Adr>& net, Adr& islStart, Adr& islEnd) {
  Adr pieceStart = 0, pieceEnd = 0;
  for (Adr rec : net) {
    if (!RecSelected(rec) || !EnPline.PointInside(boundary, EnPline.StartPt(rec))) continue;
    Adr copy = CloneRecord(rec);
    if (copy == 0) continue;
    SetRecFlags(copy, RecFlags(copy) | FlagSelected);
    if (EnPline.OpenPline(copy))
      LinkRec(copy, pieceStart, pieceEnd);
    else
      LinkRec(copy, islStart, islEnd);
  }
  while (pieceStart != 0) {
    bool walked = false;
    for (Adr piece = pieceStart; piece != 0; piece = RecNext(piece)) {
      if (!RecSelected(piece) || !FaceTheArea(piece, pieceStart)) continue;
      SetRecFlags(piece, RecFlags(piece) | FlagSelected);  // ChangeDir may have cleared it
      walked = true;
      TNetwork pieces(Polylines(pieceStart));
      TWalk walk;
      walk.Start = EnPline.StartPt(piece);
      walk.Append(piece);
      ClearSelected(piece);
      if (!pieces.Walk(walk)) continue;
      Adr island = walk.Record(RecLayer(boundary));
      if (island == 0) continue;
      SetRecExtra(island, ExtraClosed | ExtraClockwise);
      for (Adr other = pieceStart; other != 0; other = RecNext(other))
        if (RecSelected(other) && EnPline.PlineInside(other, island)) ClearSelected(other);
      LinkRec(island, islStart, islEnd);
    }
    for (Adr piece = pieceStart, next; piece != 0; piece = next) {
      next = RecNext(piece);
      if (!RecSelected(piece) || !walked) DeleteRec(piece, pieceStart, pieceEnd);
    }
  }
}

// ---- AreaJoin ----

bool SameSegment(const TSeg& a, const TSeg& b) {
  return (SamePoint(a.S, b.S) && SamePoint(a.E, b.E) && fabsl(a.Alfa - b.Alfa) <= Eps) ||
         (SamePoint(a.S, b.E) && SamePoint(a.E, b.S) && fabsl(a.Alfa + b.Alfa) <= Eps);
}

bool ShareSegment(Adr a, Adr b) {
  Osy amin, amax, bmin, bmax;
  EnPline.Envelope(a, amin, amax);
  EnPline.Envelope(b, bmin, bmax);
  if (BoxesApart(TBox{amin.x, amin.y, amax.x, amax.y}, TBox{bmin.x, bmin.y, bmax.x, bmax.y})) return false;
  std::vector<TBox> starts;
  for (Adr s = PlineFirstSeg(b); s < PlineEndAdr(b); s += PlineSegSize)
    starts.push_back(PointBox(ReadSeg(s).S, 0));
  TBoxGrid grid = GridFor(starts);
  std::vector<int32_t> ids;
  for (Adr s = PlineFirstSeg(a); s < PlineEndAdr(a); s += PlineSegSize) {
    TSeg sa = ReadSeg(s);
    // The other segment starts where this one starts or ends.
    for (const Osy& p : {sa.S, sa.E}) {
      grid.Query(PointBox(p, Eps), ids);
      for (int32_t k : ids)
        if (SameSegment(sa, ReadSeg(PlineSegAdr(b, k)))) return true;
    }
  }
  return false;
}

// The first pair (earlier, later) of the list sharing a segment.
bool FindSharingPair(Adr startAdr, Adr& a, Adr& b) {
  for (a = startAdr; a != 0; a = RecNext(a))
    for (b = RecNext(a); b != 0; b = RecNext(b))
      if (IsPline(a) && IsPline(b) && ShareSegment(a, b)) return true;
  return false;
}

// Removes every pair of coinciding one-segment polylines of the list (both of a pair go).
void RemoveCoincidingPairs(Adr& startAdr, Adr& endAdr) {
  std::vector<Adr> segs = Polylines(startAdr);
  std::vector<TBox> starts;
  for (Adr rec : segs) starts.push_back(PointBox(EnPline.StartPt(rec), 0));
  TBoxGrid grid = GridFor(starts);
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < int32_t(segs.size()); i++) {
    if (!grid.Live(i)) continue;
    grid.Remove(i);
    TSeg si = ReadSeg(PlineFirstSeg(segs[size_t(i)]));
    for (const Osy& p : {si.S, si.E}) {
      grid.Query(PointBox(p, Eps), ids);
      auto pair = std::find_if(ids.begin(), ids.end(), [&](int32_t j) {
        return SameSegment(si, ReadSeg(PlineFirstSeg(segs[size_t(j)])));
      });
      if (pair == ids.end()) continue;
      grid.Remove(*pair);
      DeleteRec(segs[size_t(i)], startAdr, endAdr);
      DeleteRec(segs[size_t(*pair)], startAdr, endAdr);
      break;
    }
  }
}

}  // namespace

void TEnPline::SelectBorder(Adr& startAdr, Adr& endAdr) const {
  if (startAdr == 0) return;
  SelectAll(startAdr, endAdr);
  Join(0, startAdr, endAdr);
  for (Adr rec = startAdr, next; rec != 0; rec = next) {
    next = RecNext(rec);
    if (IsPline(rec)) Divide(rec, startAdr, endAdr);
  }
  PlineTrunc(startAdr, endAdr);
  RemoveDangling(startAdr, endAdr);
  RemoveDuplicates(startAdr, endAdr);
}

// The walk starts from the border the ray meets first. When that border does not close around the
// point (it is the outline of an island between the point and the area's boundary, or the walk
// cannot close), its polylines are passed over and the walk starts again from the next border the
// ray meets.
Adr TEnPline::SelectArea(const Osy& pt, Adr startAdr, Adr endAdr) const {
  std::vector<Adr> net = Polylines(startAdr);
  TNetwork network(net);
  std::unordered_set<Adr> passed;
  Adr boundary = 0;
  for (const TRayHit& hit : RayHits(pt, net)) {
    if (passed.count(hit.Rec)) continue;
    SelectAll(startAdr, endAdr);
    TWalk walk;
    if (StartWalk(hit.Rec, hit.Sect, hit.P, walk) && network.Walk(walk))
      boundary = walk.Record(Glob.LayerDraw);
    if (boundary != 0) {
      FindDir(boundary);
      if (!OpenPline(boundary) && PointInside(boundary, pt)) break;
      FreeLoose(boundary);
      boundary = 0;
    }
    passed.insert(hit.Rec);
    for (Adr rec : net)
      if (!RecSelected(rec)) passed.insert(rec);
  }
  if (boundary == 0) return 0;
  Adr areaStart = 0, areaEnd = 0;
  LinkRec(boundary, areaStart, areaEnd);
  FindIslands(boundary, net, areaStart, areaEnd);
  NestIslands(areaStart, areaEnd, Glob.LayerDraw);
  Adr area = 0;
  for (Adr group = areaStart; group != 0; group = RecNext(group))
    if (RecKind(group) == KindGroup && GroupStart(group) == boundary) area = group;
  if (area != 0) UnlinkRec(area, areaStart, areaEnd);
  FreeList(areaStart, areaEnd);
  return area;
}

void TEnPline::AreaJoin(Adr& startAdr, Adr& endAdr) const {
  Adr workStart = 0, workEnd = 0;
  for (Adr group = startAdr; group != 0; group = RecNext(group)) {
    if (RecKind(group) != KindGroup) continue;
    for (Adr member = GroupStart(group); member != 0; member = RecNext(member))
      if (IsPline(member)) CopyIdent(member, workStart, workEnd);
  }
  Adr a, b;
  while (FindSharingPair(workStart, a, b)) {
    Adr mergeStart = 0, mergeEnd = 0;
    for (Adr rec : {a, b}) {
      UnlinkRec(rec, workStart, workEnd);
      LinkRec(rec, mergeStart, mergeEnd);
      Explode(rec, mergeStart, mergeEnd);
    }
    RemoveCoincidingPairs(mergeStart, mergeEnd);
    SelectAll(mergeStart, mergeEnd);
    Join(0, mergeStart, mergeEnd);
    AppendList(workStart, workEnd, mergeStart, mergeEnd);
  }
  NestIslands(workStart, workEnd, Glob.LayerDraw);
  FreeList(startAdr, endAdr);
  startAdr = workStart;
  endAdr = workEnd;
}

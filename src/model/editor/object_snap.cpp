// The object snap search over the drawing through the snap index, and the snap-kind switches.
#include "model/editor/object_snap.h"

#include <array>
#include <cmath>
#include <optional>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/geom/ext_trig.h"
#include "model/geom/seg_cross.h"
#include "model/records/arena.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

const Osy NoPoint{1e5L, 1e5L};

bool LayerShown(uint8_t layer) {
  return layer >= 1 && layer <= LayerCount && Glob.TabLayer[layer].Show;
}

// One competitor: the record, its distance and, for a polyline, its segment nearest to the pointer.
struct TNear {
  Adr Rec = 0;
  const TSegTree* Tree = nullptr;
  Extended Dist = 0;
  Adr Sect = 0;  // 0 for a polyline without segments
};

// The nearest and second nearest; a tie keeps the earlier record.
struct TNearPair {
  TNear First, Second;
  void Offer(const TNear& n) {
    if (First.Rec == 0 || n.Dist < First.Dist) {
      Second = First;
      First = n;
    } else if (Second.Rec == 0 || n.Dist < Second.Dist) {
      Second = n;
    }
  }
};

TNear Measure(Adr rec, const TSegTree* tree, const Osy& pos) {
  TNear n{rec, tree, 0, 0};
  if (RecKind(rec) != KindPline) {
    n.Dist = Dist2D(SnapSpot(rec), pos);
  } else if (PlineSegCount(rec) == 0) {
    n.Dist = Dist2D(GetOsy(rec + OffPlineStart), pos);
  } else {
    n.Dist = tree != nullptr ? IndexedDistPoint(*tree, rec, pos, n.Sect) : EnPline.DistPoint(rec, pos, n.Sect);
  }
  return n;
}

using TSlots = std::array<Osy, 7>;  // [1..6] by kind; NoPoint = empty

bool Filled(const Osy& p) {
  return !(p.x == NoPoint.x && p.y == NoPoint.y);
}

// Keeps p in best when it is strictly nearer to pos.
void KeepNearer(const Osy& p, const Osy& pos, Osy& best, Extended& bestDist) {
  const Extended d = Dist2D(p, pos);
  if (d < bestDist) {
    bestDist = d;
    best = p;
  }
}

// The crossing of the two polylines nearest to pos, over every pair of segments whose boxes meet.
Osy NearestCrossing(const TNear& a, const TNear& b, const Osy& pos) {
  Osy best = NoPoint;
  Extended bestDist = INFINITY;
  // Small polylines get a tree for this move only; large ones keep theirs in the index.
  std::optional<TSegTree> ownA, ownB;
  if (a.Tree == nullptr) ownA.emplace(a.Rec);
  if (b.Tree == nullptr) ownB.emplace(b.Rec);
  const TSegTree& ta = a.Tree != nullptr ? *a.Tree : *ownA;
  const TSegTree& tb = b.Tree != nullptr ? *b.Tree : *ownB;
  TSpanList spansA, spansB;
  AppendTreeSpans(ta, 0, ta.Count(), 0, spansA);
  AppendTreeSpans(tb, 0, tb.Count(), 0, spansB);
  ForEachSpanPair(spansA, spansB, [&](int32_t i, int32_t j) {
    const TSeg s1 = ReadSeg(PlineSegAdr(a.Rec, i)), s2 = ReadSeg(PlineSegAdr(b.Rec, j));
    Osy p1, p2;
    const int count = SegCross(s1.S, s1.E, s1.Alfa, s2.S, s2.E, s2.Alfa, p1, p2);
    if (count >= 1) KeepNearer(p1, pos, best, bestDist);
    if (count >= 2) KeepNearer(p2, pos, best, bestDist);
  });
  return best;
}

// A record's centre: a point's position, a text's insertion point, the centre of the polyline's arc
// whose middle lies nearest to pos; NoPoint for a polyline without arcs.
Osy CentreOf(const TNear& n, const Osy& pos) {
  if (RecKind(n.Rec) != KindPline) return SnapSpot(n.Rec);
  Osy best = NoPoint;
  Extended bestDist = INFINITY;
  for (Adr a = PlineFirstSeg(n.Rec); a < PlineEndAdr(n.Rec); a += PlineSegSize) {
    const TSeg seg = ReadSeg(a);
    if (!IsArc(seg.Alfa)) continue;
    const Extended d = Dist2D(ArcMidPoint(seg.S, seg.E, seg.Alfa), pos);
    if (d < bestDist) {
      bestDist = d;
      Extended r;
      ArcCentre(seg.S, seg.E, seg.Alfa, best, r);
    }
  }
  return best;
}

Osy MidpointOf(const TNear& n) {
  if (n.Sect == 0) return GetOsy(n.Rec + OffPlineStart);
  const TSeg seg = ReadSeg(n.Sect);
  return ArcMidPoint(seg.S, seg.E, seg.Alfa);
}

Osy EndpointOf(const TNear& n, const Osy& pos, Extended rho) {
  Osy best = GetOsy(n.Rec + OffPlineStart);
  Extended bestDist = Dist2D(best, pos);
  for (Adr a = PlineFirstSeg(n.Rec); a < PlineEndAdr(n.Rec); a += PlineSegSize)
    KeepNearer(GetOsy(a + ExtSize), pos, best, bestDist);
  if (bestDist < rho || n.Sect == 0) return best;
  const TSeg seg = ReadSeg(n.Sect);
  return Dist2D(seg.E, pos) < Dist2D(seg.S, pos) ? seg.E : seg.S;
}

Osy PerpendicularOf(const TNear& n, const Osy& from) {
  if (n.Sect == 0) return NoPoint;
  const TSeg seg = ReadSeg(n.Sect);
  Extended d;
  Osy foot;
  if (IsArc(seg.Alfa)) {
    PerpArc(from, seg.S, seg.E, seg.Alfa, d, foot);
  } else {
    PerpLine(from, seg.S, seg.E, d, foot);
  }
  return std::isfinite(foot.x) && std::isfinite(foot.y) ? foot : NoPoint;
}

// Where a line from `from` touches the arc nearest to pos: the arc crossed with the four quarters
// of the circle over the diameter from..centre (Thales); the touching point nearer to pos, the later
// one on a tie.
Osy TangentOf(const TNear& n, const Osy& from, const Osy& pos) {
  if (n.Sect == 0) return NoPoint;
  const TSeg seg = ReadSeg(n.Sect);
  if (!IsArc(seg.Alfa)) return NoPoint;
  Osy c;
  Extended r;
  ArcCentre(seg.S, seg.E, seg.Alfa, c, r);
  if (!(Dist2D(from, c) > r + Eps)) return NoPoint;
  const Osy m{(from.x + c.x) / 2, (from.y + c.y) / 2};
  const Extended rm = Dist2D(from, c) / 2;
  Osy best = NoPoint;
  Extended bestDist = INFINITY;
  for (int k = 0; k < 4; ++k) {
    const Extended a0 = k * Pi / 2, a1 = (k + 1) * Pi / 2;
    const Osy qs{m.x + rm * CosExt(a0), m.y + rm * SinExt(a0)}, qe{m.x + rm * CosExt(a1), m.y + rm * SinExt(a1)};
    Osy p[2];
    const int count = SegCrossAA(seg.S, seg.E, seg.Alfa, qs, qe, Pi / 2, p[0], p[1]);
    for (int i = 0; i < count; ++i) {
      const Extended d = Dist2D(p[i], pos);
      if (d <= bestDist) {
        bestDist = d;
        best = p[i];
      }
    }
  }
  return best;
}

// The first of a record and its fallback that gives a point.
template <class F>
Osy OfNearestOrSecond(const TNearPair& pair, F of) {
  Osy p = pair.First.Rec != 0 ? of(pair.First) : NoPoint;
  if (!Filled(p) && pair.Second.Rec != 0) p = of(pair.Second);
  return p;
}

void FillSlots(const TNearPair& plines, const TNearPair& all, const Osy& pos, const Osy& pick, Extended rho,
               TSlots& slots) {
  const TOsnapAuto& os = MainVars.Mouse.OsnapAuto;
  if (os.osInt && plines.Second.Rec != 0 && plines.First.Sect != 0 && plines.Second.Sect != 0)
    slots[OsnapInt] = NearestCrossing(plines.First, plines.Second, pos);
  if (os.osCen) slots[OsnapCentre] = OfNearestOrSecond(all, [&](const TNear& n) { return CentreOf(n, pos); });
  if (plines.First.Rec == 0) return;
  if (os.osMid) slots[OsnapMid] = MidpointOf(plines.First);
  if (os.osEnd) slots[OsnapEnd] = EndpointOf(plines.First, pos, rho);
  if (os.osPer) slots[OsnapPerp] = OfNearestOrSecond(plines, [&](const TNear& n) { return PerpendicularOf(n, pick); });
  if (os.osTan)
    slots[OsnapTan] = OfNearestOrSecond(plines, [&](const TNear& n) { return TangentOf(n, pick, pos); });
}

// A centre is offered unless another kind lies within the aperture; without one the nearest wins.
uint8_t ChooseSlot(const TSlots& slots, const Osy& pos, Extended rho) {
  if (Filled(slots[OsnapCentre])) {
    for (uint8_t k : {OsnapMid, OsnapEnd, OsnapPerp, OsnapTan, OsnapInt})
      if (Filled(slots[k]) && Dist2D(slots[k], pos) <= rho) return k;
    return OsnapCentre;
  }
  uint8_t chosen = 0;
  Extended bestDist = INFINITY;
  for (uint8_t k = 1; k <= 6; ++k) {
    if (!Filled(slots[k])) continue;
    const Extended d = Dist2D(slots[k], pos);
    if (d < bestDist) {
      bestDist = d;
      chosen = k;
    }
  }
  return chosen;
}

bool& KindSwitch(TOsnapAuto& os, TOsnapKind kind) {
  switch (kind) {
    case OsnapCentre:
      return os.osCen;
    case OsnapMid:
      return os.osMid;
    case OsnapEnd:
      return os.osEnd;
    case OsnapPerp:
      return os.osPer;
    case OsnapTan:
      return os.osTan;
    case OsnapInt:
      break;
  }
  return os.osInt;
}

}  // namespace

void OsnapSearch(const Osy& pos, const Osy& pickPoint, Extended rho) {
  TOsnapAuto& os = MainVars.Mouse.OsnapAuto;
  os.Index = 0;
  os.PointFound = false;
  if (!os.Enabled || !os.Search) return;
  TSlots slots;
  slots.fill(NoPoint);
  if (std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(rho) && rho >= 0) {
    UpdateSnapIndex();
    QuerySnapIndex(PointBox(pos, rho));
    const TSnapIndex& index = MainVars.SnapIndex;
    TNearPair plines, all;
    for (int32_t id : index.Found) {
      const Adr rec = index.Recs[size_t(id)];
      if (!LayerShown(RecLayer(rec))) continue;
      const TNear n = Measure(rec, index.Trees[size_t(id)].get(), pos);
      if (!(n.Dist <= rho)) continue;
      all.Offer(n);
      if (RecKind(rec) == KindPline) plines.Offer(n);
    }
    FillSlots(plines, all, pos, pickPoint, rho, slots);
  }
  os.Index = ChooseSlot(slots, pos, rho);
  os.LastIndex = os.Index;
  os.LastPoint = os.Index != 0 ? slots[os.Index] : NoPoint;
  os.PointFound = os.Index != 0;
}

void SetOsnapKind(TOsnapKind kind, bool on) {
  TOsnapAuto& os = MainVars.Mouse.OsnapAuto;
  KindSwitch(os, kind) = on;
  os.osNone = !(os.osEnd || os.osMid || os.osInt || os.osCen || os.osPer || os.osTan);
}

bool OsnapKindOn(TOsnapKind kind) {
  return KindSwitch(MainVars.Mouse.OsnapAuto, kind);
}

void SnapIndexChanged() {
  MainVars.SnapIndex.Stale = true;
}

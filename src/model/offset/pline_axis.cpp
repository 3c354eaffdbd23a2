// The centre line between a polyline and limiting polylines: rays cast from the linearised polyline.
#include <cmath>
#include <vector>

#include "model/entities/pline.h"
#include "model/geom/angles.h"
#include "model/geom/ext_trig.h"
#include "model/geom/tolerances.h"
#include "model/offset/pline_offset.h"
#include "model/pline_ops/segment_index.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"

namespace {

// The segments of the limiting polylines, in list order, in a grid of their envelopes.
struct TLimits {
  std::vector<TSeg> Segs;
  TBoxGrid Grid;
  std::vector<int32_t> Ids;
};

TLimits LimitsOf(Adr limStart) {
  std::vector<TSeg> segs;
  std::vector<TBox> boxes;
  for (Adr rec = limStart; rec != 0; rec = RecNext(rec)) {
    if (RecKind(rec) != KindPline) continue;
    for (int32_t i = 0; i < PlineSegCount(rec); i++) {
      segs.push_back(ReadSeg(PlineSegAdr(rec, i)));
      boxes.push_back(SegSlackBox(segs.back()));
    }
  }
  return TLimits{segs, GridFor(boxes), {}};
}

// The middle between p and the nearest hit of the ray from p in direction dir, of length len, on
// the limiting segments (a hit at p itself does not count); the ray's end when nothing is hit.
Osy RayMiddle(TLimits& lim, const Osy& p, Extended dir, Extended len) {
  Osy end{p.x + len * CosExt(dir), p.y + len * SinExt(dir)};
  TSeg ray{p, 0, end};
  lim.Grid.Query(SegBox(ray), lim.Ids);
  for (int32_t id : lim.Ids) {
    if (BoxesApart(lim.Grid.Box(id), SegBox(TSeg{p, 0, end}))) continue;
    const TSeg& seg = lim.Segs[size_t(id)];
    Osy h[2];
    int n = IsArc(seg.Alfa) ? SegCrossLA(p, end, seg.S, seg.E, seg.Alfa, h[0], h[1])
                            : SegCrossLL(p, end, seg.S, seg.E, h[0], h[1]);
    for (int k = 0; k < n; k++)
      if (!SamePoint(h[k], p)) end = h[k];
  }
  return Osy{(p.x + end.x) / 2, (p.y + end.y) / 2};
}

}  // namespace

void TEnPline::Axis(Adr adresa, Adr limStart, Adr limEnd, bool toRight, Extended maxDist, Adr& startAdr,
                    Adr& endAdr, uint8_t la) const {
  (void)limEnd;  // the limiting list is walked from its head
  startAdr = endAdr = 0;
  if (adresa == 0 || RecKind(adresa) != KindPline) return;
  if (!std::isfinite(maxDist) || maxDist <= 0) {
    Log("Err:Centre line distance " + NumText(maxDist) + " refused");
    return;
  }
  Adr chordStart = 0, chordEnd = 0;
  Adr chords = ArcToLine(adresa, AxisChordDeviation);
  if (chords == 0) return;
  LinkRec(chords, chordStart, chordEnd);
  Extended omega = toRight ? SideRight : SideLeft;
  bool closed = !OpenPline(chords);
  int32_t n = PlineSegCount(chords);
  std::vector<Extended> dirs;
  for (int32_t i = 0; i < n; i++) {
    TSeg seg = ReadSeg(PlineSegAdr(chords, i));
    dirs.push_back(DirAngle(seg.S, seg.E));
  }
  TLimits lim = LimitsOf(limStart);
  std::vector<Osy> middles;
  int32_t points = closed ? n : n + 1;  // a closed polyline's last point is its first
  for (int32_t k = 0; k < points && n > 0; k++) {
    Osy p = k == 0 ? GetOsy(chords + OffPlineStart) : ReadSeg(PlineSegAdr(chords, k - 1)).E;
    bool end = !closed && (k == 0 || k == n);
    if (end) {
      middles.push_back(RayMiddle(lim, p, dirs[size_t(k == 0 ? 0 : n - 1)] + omega, 2 * maxDist));
      continue;
    }
    Extended in = dirs[size_t(k == 0 ? n - 1 : k - 1)], out = dirs[size_t(k == n ? 0 : k)];
    Extended psi = WrapAngleTurn(out - in);
    Extended c = fabsl(CosExt(psi / 2));
    Extended len = c > Eps ? 2 * maxDist / c : 2 * maxDist / Eps;
    middles.push_back(RayMiddle(lim, p, in + psi / 2 + omega, len));
  }
  FreeList(chordStart, chordEnd);
  if (middles.empty()) return;
  if (closed) middles.push_back(middles.front());
  PlineBegin(middles.front());
  for (size_t i = 1; i < middles.size(); i++) PlineSeg(middles[i], 0, Eps);
  Adr rec = PlineEnd(la, startAdr, endAdr);
  if (rec != 0 && RecKind(rec) != KindPline) FreeList(startAdr, endAdr);
}

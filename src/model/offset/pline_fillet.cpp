// Rounding and chamfering the corners of polylines: the fillet between two segments and the rebuilt
// polyline with one corner or every corner treated.
#include <cmath>
#include <optional>
#include <vector>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/geom/angles.h"
#include "model/geom/seg_cross.h"
#include "model/offset/pline_offset.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"

namespace {

// The fillet centre for one side: where the two segments offset by radius meet (the second of two
// points); false when they do not meet or meet where the segments continue each other smoothly.
bool FilletCentre(const TSeg& a, const TSeg& b, Extended radius, Extended omega, Osy& m) {
  TSeg oa = OffsetSeg(a, radius, omega), ob = OffsetSeg(b, radius, omega);
  Osy p1, p2;
  int n = SegCross(oa.S, oa.E, oa.Alfa, ob.S, ob.E, ob.Alfa, p1, p2);
  if (n == 0) return false;
  m = n == 2 ? p2 : p1;
  return !SamePoint(m, oa.E) && !SamePoint(m, ob.S);
}

// The foot of m on the segment; false when it lies on the segment at other than radius from m.
bool TangentPoint(const TSeg& seg, const Osy& m, Extended radius, Osy& foot) {
  Extended d;
  bool on = IsArc(seg.Alfa) ? PerpArc(m, seg.S, seg.E, seg.Alfa, d, foot) : PerpLine(m, seg.S, seg.E, d, foot);
  return !(on && fabsl(d - radius) > Eps);
}

Extended RadialAngle(const TSeg& seg, const Osy& p) {
  Osy c;
  Extended r;
  ArcCentre(seg.S, seg.E, seg.Alfa, c, r);
  return DirAngle(c, p);
}

// The polyline rebuilt with the corners at the given joints treated; joint i lies between segment i
// and the next one (the first after the last on a closed polyline). Failed fillets keep their corner.
Adr FilletJoints(Adr src, Extended radius, bool chamfer, const std::vector<int32_t>& joints) {
  int32_t n = PlineSegCount(src);
  std::vector<TSeg> segs;
  for (int32_t i = 0; i < n; i++) segs.push_back(ReadSeg(PlineSegAdr(src, i)));
  std::vector<std::optional<TSeg>> after(static_cast<size_t>(n));
  for (int32_t i : joints) {
    TSeg& a = segs[size_t(i)];
    TSeg& b = segs[size_t((i + 1) % n)];
    Extended alfa1 = a.Alfa, alfa2 = b.Alfa, fAlfa;
    Osy fs, fe;
    if (!EnPline.GenFillet(fabsl(radius), a.S, a.E, b.S, b.E, alfa1, alfa2, fs, fe, fAlfa)) continue;
    a = TSeg{a.S, alfa1, fs};
    after[size_t(i)] = TSeg{fs, chamfer ? 0 : radius < 0 ? -fAlfa : fAlfa, fe};
    b = TSeg{fe, alfa2, b.E};
  }
  PlineBegin(segs.front().S);
  for (int32_t i = 0; i < n; i++) {
    PlineSeg(segs[size_t(i)].E, segs[size_t(i)].Alfa, Eps);
    if (after[size_t(i)]) PlineSeg(after[size_t(i)]->E, after[size_t(i)]->Alfa, Eps);
  }
  Adr s = 0, e = 0;
  Adr rec = PlineEnd(RecLayer(src), s, e);
  if (rec != 0 && RecKind(rec) != KindPline) {
    FreeList(s, e);
    return 0;
  }
  return rec;
}

bool ValidRadius(Extended radius) {
  if (std::isfinite(radius) && radius != 0) return true;
  Log("Err:Fillet radius " + NumText(radius) + " refused");
  return false;
}

}  // namespace

bool TEnPline::GenFillet(Extended radius, Osy& s1, Osy& e1, Osy& s2, Osy& e2, Extended& alfa1, Extended& alfa2,
                         Osy& fs, Osy& fe, Extended& fAlfa) const {
  TSeg a{s1, alfa1, e1}, b{s2, alfa2, e2};
  Osy m;
  if (!FilletCentre(a, b, radius, SideLeft, m) && !FilletCentre(a, b, radius, SideRight, m)) return false;
  Osy footS, footE;
  if (!TangentPoint(a, m, radius, footS) || !TangentPoint(b, m, radius, footE)) return false;
  fs = footS;
  fe = footE;
  if (IsArc(a.Alfa)) alfa1 = WrapAngleTurn(RadialAngle(a, fs) - RadialAngle(a, s1));
  fAlfa = WrapAngleTurn(DirAngle(m, fe) - DirAngle(m, fs));
  if (IsArc(b.Alfa)) alfa2 = WrapAngleTurn(RadialAngle(b, e2) - RadialAngle(b, fe));
  return true;
}

Adr TEnPline::FilletOne(Adr adresa, Extended radius, const Osy& pt, bool chamfer) const {
  if (adresa == 0 || RecKind(adresa) != KindPline) return 0;
  ClearSelected(adresa);
  int32_t n = PlineSegCount(adresa);
  if (n <= 1 || !ValidRadius(radius)) return 0;
  // Corner c: 0 the first point, c > 0 the end of segment c - 1.
  int32_t corner = 0;
  Extended best = Dist2D(GetOsy(adresa + OffPlineStart), pt);
  for (int32_t c = 1; c < n; c++) {
    Extended d = Dist2D(ReadSeg(PlineSegAdr(adresa, c - 1)).E, pt);
    if (d < best) {
      best = d;
      corner = c;
    }
  }
  if (corner == 0 && OpenPline(adresa)) return 0;
  return FilletJoints(adresa, radius, chamfer, {corner == 0 ? n - 1 : corner - 1});
}

Adr TEnPline::FilletAll(Adr adresa, Extended radius, bool chamfer) const {
  if (adresa == 0 || RecKind(adresa) != KindPline) return 0;
  ClearSelected(adresa);
  int32_t n = PlineSegCount(adresa);
  if (n <= 1 || !ValidRadius(radius)) return 0;
  std::vector<int32_t> joints;
  for (int32_t i = 0; i + 1 < n; i++) joints.push_back(i);
  if (!OpenPline(adresa)) joints.push_back(n - 1);
  return FilletJoints(adresa, radius, chamfer, joints);
}

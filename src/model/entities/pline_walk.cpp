// Walking polyline and 3D polyline records: segment measures, envelope, reversal, vertex transforms.
#include "model/entities/pline_walk.h"

#include <algorithm>
#include <cstring>

#include "model/entities/entity_common.h"
#include "model/geom/angles.h"
#include "model/geom/seg_cross.h"
#include "model/records/record_lists.h"

namespace {

Adr VertexAdr(Adr rec, const TLayout& layout, int32_t i) {
  return i == 0 ? rec + OffPlineStart : rec + layout.FirstSeg + (i - 1) * layout.SegSize + ExtSize;
}

int32_t SegCount(Adr rec, const TLayout& layout) {
  return (RecSize(rec) - layout.FirstSeg) / layout.SegSize;
}

void SwapBytes(Adr a, Adr b, int32_t size) {
  uint8_t tmp[Osy3DSize];
  std::memcpy(tmp, AdrPtr(a), size_t(size));
  ArenaWrite(a, AdrPtr(b), size_t(size));
  ArenaWrite(b, tmp, size_t(size));
}

void NegateExt(Adr a) {
  PutExt(a, -GetExt(a));
}

// Pieces an arc is split into before scaling: one unless it turns more than the step limit.
int64_t SplitCount(Extended alfa, Extended limit) {
  if (!IsArc(alfa) || fabsl(alfa) <= limit) return 1;
  Extended n = roundl(fabsl(alfa) / limit);
  return n < Extended(PlineMaxSegs) ? std::max<int64_t>(1, int64_t(n)) : int64_t(PlineMaxSegs) + 1;
}

// The arc's angle after scaling, from its scaled ends and middle: four times the angle at S'
// between the chords to M' and E'. An arc that cannot be measured keeps its angle.
Extended ScaledArcAlfa(const Osy& s, const Osy& m, const Osy& e, Extended alfa) {
  Extended sm = Dist2D(s, m), se = Dist2D(s, e), me = Dist2D(m, e);
  Extended den = 2 * se * sm;
  if (!(den > 0)) return alfa;
  Extended c = std::clamp((sm * sm + se * se - me * me) / den, Extended(-1), Extended(1));
  Extended a = 4 * acosl(c);
  return alfa < 0 ? -a : a;
}

}  // namespace

Extended SegDistLowerBound(const TSeg& seg, const Osy& p) {
  if (fabsl(seg.Alfa) > Pi) return 0;
  Osy mid{(seg.S.x + seg.E.x) / 2, (seg.S.y + seg.E.y) / 2};
  return Dist2D(mid, p) - Dist2D(seg.S, seg.E) / 2;
}

Extended SegStartTangent(const TSeg& seg) {
  Extended a = DirAngle(seg.S, seg.E) - seg.Alfa / 2;
  NormAngle(a);
  return a;
}

Extended SegEndTangent(const TSeg& seg) {
  Extended a = DirAngle(seg.S, seg.E) + seg.Alfa / 2;
  NormAngle(a);
  return a;
}

void SegTangents(const TSeg& seg, Extended& start, Extended& end) {
  Extended phi = DirAngle(seg.S, seg.E);
  start = phi - seg.Alfa / 2;
  end = phi + seg.Alfa / 2;
  NormAngle(start);
  NormAngle(end);
}

Extended PartialArcAngle(Extended angle, Extended alfa) {
  angle = WrapAngle(angle);
  if (angle < Eps || TwoPi - angle < Eps) return 0;
  return alfa < 0 ? angle - TwoPi : angle;
}

bool MirrorVertices(Adr rec, const TLayout& layout, const Osy& p1, const Osy& p2) {
  Extended dir = DirAngle(p1, p2);
  if (!TransformVertices(rec, layout, [&](const Osy& p) { return MirrorVertex(p, p1, dir); })) return false;
  NegateAlfas(rec, layout);
  return true;
}

bool NpropReplace(Adr rec, const TLayout& layout, const Osy& base, const Osy& scale, Adr& startAdr,
                  Adr& endAdr, Adr& adr) {
  adr = rec;
  Adr scaled = rec == 0 ? 0 : NpropRebuild(rec, layout, base, scale);
  if (scaled == 0) return false;
  ReplaceRec(rec, scaled, startAdr, endAdr);
  adr = scaled;
  return true;
}

Adr CopyMoved(Adr rec, const TLayout& layout, const Osy& rel, Adr& startAdr, Adr& endAdr) {
  if (rec == 0) return 0;
  Adr copy = CloneRecord(rec);
  if (copy == 0) return 0;
  if (!MapVertices(copy, layout, [&](const Osy& p) { return AddPoint(p, rel); })) {
    FreeLoose(copy);
    return 0;
  }
  ClearSelected(rec);
  ClearSelected(copy);
  SetRecSavedFlags(copy, 0);
  return LinkRec(copy, startAdr, endAdr);
}

void LayoutEnvelope(Adr rec, const TLayout& layout, Osy& min, Osy& max) {
  Osy s = GetXY(rec + OffPlineStart);
  min = max = s;
  for (Adr entry = rec + layout.FirstSeg; entry < rec + RecSize(rec); entry += layout.SegSize) {
    const Extended alfa = GetExt(entry);
    const Osy e = GetXY(entry + ExtSize);
    // The start is in the box already: a line or a short arc adds only its end.
    if (fabsl(alfa) <= Eps || ChordBoxSuffices(s, e, alfa)) {
      UniteBox(min, max, e, e);
    } else {
      Osy segMin, segMax;
      ArcBox(s, e, alfa, segMin, segMax);
      UniteBox(min, max, segMin, segMax);
    }
    s = e;
  }
}

void ReverseVertices(Adr rec, const TLayout& layout) {
  int32_t n = SegCount(rec, layout);
  for (int32_t i = 0, j = n; i < j; ++i, --j)
    SwapBytes(VertexAdr(rec, layout, i), VertexAdr(rec, layout, j), layout.PtSize);
  // Segment k (1-based) becomes segment n + 1 - k.
  for (int32_t i = 0, j = n - 1; i <= j; ++i, --j) {
    Adr a = rec + layout.FirstSeg + i * layout.SegSize, b = rec + layout.FirstSeg + j * layout.SegSize;
    if (a != b) SwapBytes(a, b, ExtSize);
    NegateExt(a);
    if (a != b) NegateExt(b);
  }
}

void NegateAlfas(Adr rec, const TLayout& layout) {
  for (Adr entry = rec + layout.FirstSeg; entry < rec + RecSize(rec); entry += layout.SegSize)
    NegateExt(entry);
}

Adr NpropRebuild(Adr rec, const TLayout& layout, const Osy& base, const Osy& scale) {
  if (!ValidNpropScale(scale) || !IsFinitePt(base)) return 0;
  Extended limit = fminl(scale.x, scale.y) / fmaxl(scale.x, scale.y) * Pi / 4;
  int64_t total = 0;
  for (Adr entry = rec + layout.FirstSeg; entry < rec + RecSize(rec); entry += layout.SegSize) {
    total += SplitCount(GetExt(entry), limit);
    if (total > PlineMaxSegs) return 0;
  }

  Adr out = NewRecord(layout.FirstSeg + int32_t(total) * layout.SegSize, RecKind(rec), RecLayer(rec));
  if (out == 0) return 0;
  ArenaWrite(out + OffPlineStart, AdrPtr(rec + OffPlineStart), size_t(layout.PtSize));
  SetRecExtra(out, RecExtra(rec));
  // Each piece is written unscaled first (z copied from the segment's end), then scaled with the
  // middle of its unscaled arc.
  Adr to = out + layout.FirstSeg;
  bool finite = true;
  auto writePiece = [&](Adr fromEntry, const TSeg& piece) {
    ArenaWrite(to + ExtSize, AdrPtr(fromEntry + ExtSize), size_t(layout.PtSize));
    Osy m = ArcMidPoint(piece.S, piece.E, piece.Alfa);
    Osy s2 = NpropVertex(piece.S, base, scale), e2 = NpropVertex(piece.E, base, scale);
    Extended alfa =
        IsArc(piece.Alfa) ? ScaledArcAlfa(s2, NpropVertex(m, base, scale), e2, piece.Alfa) : piece.Alfa;
    finite = finite && IsFinitePt(e2) && std::isfinite(alfa);
    PutExt(to, alfa);
    PutXY(to + ExtSize, e2);
    to += layout.SegSize;
  };
  for (Adr entry = rec + layout.FirstSeg; entry < rec + RecSize(rec); entry += layout.SegSize) {
    TSeg seg = ReadSeg(entry, layout);
    int64_t n = SplitCount(seg.Alfa, limit);
    if (n == 1) {
      writePiece(entry, seg);
      continue;
    }
    Osy centre;
    Extended r;
    ArcCentre(seg.S, seg.E, seg.Alfa, centre, r);
    Extended start = ArcStartAngle(seg.S, seg.E, seg.Alfa);
    Osy from = seg.S;
    for (int64_t k = 1; k <= n; ++k) {
      Extended angle = start + seg.Alfa * Extended(k) / Extended(n);
      Osy at = k == n ? seg.E : OnCircle(centre, r, angle);
      writePiece(entry, TSeg{from, seg.Alfa / Extended(n), at});
      from = at;
    }
  }
  Osy start = NpropVertex(GetXY(out + OffPlineStart), base, scale);
  finite = finite && IsFinitePt(start);
  if (!finite) {
    FreeLoose(out);
    return 0;
  }
  PutXY(out + OffPlineStart, start);
  return out;
}

Osy RotateVertex(const Osy& p, const Osy& base, Extended angle) {
  Extended d = Dist2D(base, p);
  Extended theta = DirAngle(base, p) + angle;
  NormAngle(theta);
  return OnCircle(base, d, theta);
}

Osy ScaleVertex(const Osy& p, const Osy& base, Extended scale) {
  return Osy{base.x + (p.x - base.x) * scale, base.y + (p.y - base.y) * scale};
}

Osy MirrorVertex(const Osy& p, const Osy& p1, Extended dir) {
  Extended d = Dist2D(p1, p);
  Extended theta = 2 * dir - DirAngle(p1, p);
  return OnCircle(p1, d, theta);
}

Osy NpropVertex(const Osy& p, const Osy& base, const Osy& scale) {
  return Osy{base.x + (p.x - base.x) * scale.x, base.y + (p.y - base.y) * scale.y};
}

bool ValidNpropScale(const Osy& scale) {
  return scale.x > 0 && scale.y > 0 && std::isfinite(scale.x) && std::isfinite(scale.y);
}

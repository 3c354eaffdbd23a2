// Walking polyline and 3D polyline records: segments, vertices, and the transforms they share.
#pragma once
#include <cmath>
#include <cstdint>

#include "model/entities/entity_common.h"
#include "model/geom/ext_trig.h"
#include "model/geom/geometry.h"
#include "model/geom/seg_cross.h"
#include "model/geom/segment.h"
#include "model/records/records.h"

// Where a kind keeps its vertices. Both start at offset 17; a 3D vertex is x, y, z, so its first
// 20 bytes read as the planar point.
struct TLayout {
  int32_t FirstSeg;  // offset of the first segment entry
  int32_t SegSize;   // Alfa followed by the end vertex
  int32_t PtSize;    // one vertex image
};
constexpr TLayout PlineLayout{OffPlineFirstSeg, PlineSegSize, OsySize};
constexpr TLayout SpaceLayout{OffSpaceFirstSeg, SpaceSegSize, Osy3DSize};

// The entry (AdrSect) of segment i, counted from 0.
inline Adr PlineSegAdr(Adr rec, int32_t i) {
  return rec + OffPlineFirstSeg + i * PlineSegSize;
}

// The planar point of the vertex image at a.
inline Osy GetXY(Adr a) {
  return Osy{GetExt(a), GetExt(a + ExtSize)};
}
inline void PutXY(Adr a, const Osy& p) {
  PutExt(a, p.x);
  PutExt(a + ExtSize, p.y);
}

// The segment whose entry is at entry; its start is the vertex image before it.
inline TSeg ReadSeg(Adr entry, const TLayout& layout = PlineLayout) {
  return TSeg{GetXY(entry - layout.PtSize), GetExt(entry), GetXY(entry + ExtSize)};
}

inline bool IsFinitePt(const Osy& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// The radius of an arc segment, as ArcCentre gives it, without finding the centre.
inline Extended ArcRadius(const TSeg& seg) {
  return Dist2D(seg.S, seg.E) / (2 * SinExt(fabsl(seg.Alfa) / 2));
}
// Line: the chord; arc: |Alfa| times the radius.
inline Extended SegLength(const TSeg& seg) {
  return IsArc(seg.Alfa) ? fabsl(seg.Alfa) * ArcRadius(seg) : Dist2D(seg.S, seg.E);
}
// A lower bound of the distance from p to the segment, without trigonometry: a line or an arc of
// at most a half turn lies within half its chord of the chord's middle. 0 for a longer arc.
Extended SegDistLowerBound(const TSeg& seg, const Osy& p);
// Directions of travel at the segment's start and end, normalised.
Extended SegStartTangent(const TSeg& seg);
Extended SegEndTangent(const TSeg& seg);
// Both tangents with the chord's direction measured once.
void SegTangents(const TSeg& seg, Extended& start, Extended& end);
// An angle measured along an arc of angle alfa (from its start, or back from its end) brought into
// [0, 2pi) for a counter-clockwise arc and (-2pi, 0] for a clockwise one; within Eps of a full
// turn either way it is 0, the radius it started from.
Extended PartialArcAngle(Extended angle, Extended alfa);

// Calls f with the address of every vertex image: the start, then each entry's end.
template <class F>
void ForEachVertex(Adr rec, const TLayout& layout, F f) {
  f(rec + OffPlineStart);
  for (Adr entry = rec + layout.FirstSeg; entry < rec + RecSize(rec); entry += layout.SegSize)
    f(entry + ExtSize);
}

// Moves every vertex's planar point p to f(p) (z stays). When some result is not finite nothing
// is written and the answer is false.
template <class F>
bool MapVertices(Adr rec, const TLayout& layout, F f) {
  bool finite = true;
  ForEachVertex(rec, layout, [&](Adr v) { finite = finite && IsFinitePt(f(GetXY(v))); });
  if (!finite) return false;
  ForEachVertex(rec, layout, [&](Adr v) { PutXY(v, f(GetXY(v))); });
  return true;
}

// A transform in place: every vertex mapped through f, then the selected mark cleared. Refused
// (false, the record untouched, its mark too) when some result is not finite.
template <class F>
bool TransformVertices(Adr rec, const TLayout& layout, F f) {
  if (rec == 0 || !MapVertices(rec, layout, f)) return false;
  ClearSelected(rec);
  return true;
}

// Mirror at the line p1->p2: the vertices mirrored and every arc's sense turned.
bool MirrorVertices(Adr rec, const TLayout& layout, const Osy& p1, const Osy& p2);
// The non-proportional scaling of NpropRebuild put in the old record's place in the list (the old
// one freed); adr is the record standing there afterwards. False, nothing changed, when refused.
bool NpropReplace(Adr rec, const TLayout& layout, const Osy& base, const Osy& scale, Adr& startAdr,
                  Adr& endAdr, Adr& adr);
// A copy moved by rel, appended to the list, both records unselected and the copy's SavedFlags 0;
// 0 (nothing changed) when a moved point would not be finite or the arena is exhausted.
Adr CopyMoved(Adr rec, const TLayout& layout, const Osy& rel, Adr& startAdr, Adr& endAdr);

// Planar envelope: the vertices and the box of every arc.
void LayoutEnvelope(Adr rec, const TLayout& layout, Osy& min, Osy& max);
// Reverses the direction of travel in place: vertices in reverse order, every Alfa negated.
void ReverseVertices(Adr rec, const TLayout& layout);
void NegateAlfas(Adr rec, const TLayout& layout);
// The non-proportional scaling shared by both kinds: a new unlinked record, arcs longer than the
// step limit split first, every planar point scaled and every arc given the angle of the circle
// through its scaled ends and middle; Extra kept. 0 when a factor is not positive and finite, the
// split would outgrow PlineMaxSegs, or a result is not finite.
Adr NpropRebuild(Adr rec, const TLayout& layout, const Osy& base, const Osy& scale);

// The vertex transforms of every kind (points move exactly like polyline vertices).
Osy RotateVertex(const Osy& p, const Osy& base, Extended angle);
Osy ScaleVertex(const Osy& p, const Osy& base, Extended scale);
// Mirror at the line through p1 whose direction is dir (DirAngle of the mirror line).
Osy MirrorVertex(const Osy& p, const Osy& p1, Extended dir);
Osy NpropVertex(const Osy& p, const Osy& base, const Osy& scale);
// Whether both factors of a non-proportional scaling are positive and finite.
bool ValidNpropScale(const Osy& scale);

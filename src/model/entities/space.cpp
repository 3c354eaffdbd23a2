// TEnSpace: 3D polyline queries, planar projections and transforms.
#include "model/entities/space.h"

#include <cmath>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"

// TEnSpace has no fields; this shared instance works only through the addresses it is given.
const TEnSpace EnSpace;

namespace {

// The kind check guards the operations that read the record with the 3D layout.
bool IsSpace(Adr adresa) {
  return adresa != 0 && RecKind(adresa) == KindSpace;
}

// Level means the ends differ in z by at most Eps.
bool IsLevel(const Osy3D& s, const Osy3D& e) {
  return fabsl(e.z - s.z) <= Eps;
}

// Calls f with every segment of the planar projection, as the builder would keep them: each from
// the last point kept, dropped when its end is within Eps of it. levelOnly leaves out the segments
// that change z.
template <class F>
void WalkProjection(Adr adresa, bool levelOnly, F f) {
  // s follows the real previous 3D vertex, used for the level test. last is the last planar point
  // kept. The two differ once a segment has been dropped.
  Osy3D s = GetOsy3D(adresa + OffSpaceStart);
  Osy last{s.x, s.y};
  for (Adr entry = adresa + OffSpaceFirstSeg; entry < adresa + RecSize(adresa); entry += SpaceSegSize) {
    Extended alfa;
    Osy3D e;
    GetSeg3D(entry, alfa, e);
    bool level = IsLevel(s, e);
    // s advances before any skip, so a skipped segment's end still becomes the next level test's
    // start.
    s = e;
    if (levelOnly && !level) continue;
    Osy end{e.x, e.y};
    // A segment whose projected end is within Eps of last in both x and y is dropped along with
    // its Alfa. Example: a plunge from (1,1,0) to (1,1,-3) vanishes in To2D.
    if (fabsl(end.x - last.x) <= Eps && fabsl(end.y - last.y) <= Eps) continue;
    // A kept segment starts at last, not at its own projected start. With levelOnly, level
    // (0,0)-(1,0), a ramp to (2,0), then level to (3,0) yields (0,0)-(1,0) and (1,0)-(3,0).
    f(TSeg{last, alfa, end});
    last = end;
  }
}

// The projection as a new planar record in no list (a point record when no segment is kept).
Adr Project(Adr adresa, bool levelOnly) {
  // The first pass only counts the kept segments, so the record can be allocated at its exact size
  // before the second pass writes them.
  int32_t count = 0;
  WalkProjection(adresa, levelOnly, [&](const TSeg&) { count++; });
  // With no segment kept, the record has no segment entries and gets the point kind.
  Adr rec =
      NewRecord(OffPlineFirstSeg + count * PlineSegSize, count ? KindPline : KindPoint, RecLayer(adresa));
  if (rec == 0) return 0;
  Osy3D s = GetOsy3D(adresa + OffSpaceStart);
  PutOsy(rec + OffPlineStart, Osy{s.x, s.y});
  Adr to = PlineFirstSeg(rec);
  // This second walk must keep exactly the segments counted above, so nothing may change the
  // source record between the two passes.
  WalkProjection(adresa, levelOnly, [&](const TSeg& seg) {
    PutSeg(to, seg.E, seg.Alfa);
    to += PlineSegSize;
  });
  return rec;
}

// A projection finished like a builder result: a polyline gets its direction bits.
Adr FinishedProjection(Adr adresa, bool levelOnly) {
  if (!IsSpace(adresa)) return 0;
  Adr rec = Project(adresa, levelOnly);
  // Only a polyline gets FindDir's direction bits; a point record is returned as built.
  if (rec != 0 && RecKind(rec) == KindPline) EnPline.FindDir(rec);
  return rec;
}

}  // namespace

Osy3D TEnSpace::StartPt(Adr adresa) const {
  return adresa ? GetOsy3D(adresa + OffSpaceStart) : Osy3D{};
}

Osy3D TEnSpace::EndPt(Adr adresa) const {
  // The end vertex is the last Osy3DSize bytes of the record. With no segment that is the start
  // image itself.
  return adresa ? GetOsy3D(adresa + RecSize(adresa) - Osy3DSize) : Osy3D{};
}

void TEnSpace::Envelope(Adr adresa, Osy& min, Osy& max) const {
  if (adresa != 0) LayoutEnvelope(adresa, SpaceLayout, min, max);
}

Extended TEnSpace::Length(Adr adresa) const {
  if (!IsSpace(adresa)) return 0;
  Extended sum = 0;
  // The level part is measured on its projection, arcs included, with the same drops as Only2D.
  WalkProjection(adresa, true, [&](const TSeg& seg) { sum += SegLength(seg); });
  Osy3D s = StartPt(adresa);
  for (Adr entry = adresa + OffSpaceFirstSeg; entry < adresa + RecSize(adresa); entry += SpaceSegSize) {
    Extended alfa;
    Osy3D e;
    GetSeg3D(entry, alfa, e);
    // A segment that changes z counts as straight, its Alfa ignored. Example: level
    // (0,0,0)-(3,4,0) gives 5, a plunge to (3,4,-2) adds 2, so the length is 7.
    if (!IsLevel(s, e)) sum += Dist3D(s, e);
    s = e;
  }
  return sum;
}

bool TEnSpace::OpenPline(Adr adresa) const {
  if (!IsSpace(adresa)) return true;
  // The gap is measured in 3D, so ends apart only in z also make the record open.
  bool open = SpaceSegCount(adresa) == 0 || Dist3D(StartPt(adresa), EndPt(adresa)) > Glob.JoinTol;
  uint8_t extra = RecExtra(adresa);
  // Only the closed bit changes; the other Extra bits are kept.
  SetRecExtra(adresa, open ? extra & ~ExtraClosed : extra | ExtraClosed);
  return open;
}

bool TEnSpace::FindDir(Adr adresa) const {
  // OpenPline also refreshes the closed bit as a side effect of this query.
  if (!IsSpace(adresa) || OpenPline(adresa)) return false;
  // FindDir acts on a temporary projection, so its bits never reach this record. FreeLoose
  // releases it because it is in no list.
  Adr level = Project(adresa, true);
  if (level == 0) return false;
  // When no level segment is kept the projection is a point record, which counts as not clockwise.
  bool clockwise = RecKind(level) == KindPline && EnPline.FindDir(level);
  FreeLoose(level);
  return clockwise;
}

Adr TEnSpace::Only2D(Adr adresa) const {
  return FinishedProjection(adresa, true);
}

Adr TEnSpace::To2D(Adr adresa) const {
  return FinishedProjection(adresa, false);
}

bool TEnSpace::Move(Adr adresa, const Osy& rel) const {
  return TransformVertices(adresa, SpaceLayout, [&](const Osy& p) { return AddPoint(p, rel); });
}

bool TEnSpace::Rotate(Adr adresa, const Osy& base, Extended angle) const {
  return TransformVertices(adresa, SpaceLayout, [&](const Osy& p) { return RotateVertex(p, base, angle); });
}

bool TEnSpace::Scale(Adr adresa, const Osy& base, Extended scale) const {
  // A zero factor is refused before any vertex is mapped; no other value is checked here.
  if (scale == 0) return false;
  return TransformVertices(adresa, SpaceLayout, [&](const Osy& p) { return ScaleVertex(p, base, scale); });
}

bool TEnSpace::Mirror(Adr adresa, const Osy& p1, const Osy& p2) const {
  return MirrorVertices(adresa, SpaceLayout, p1, p2);
}

bool TEnSpace::NpropScale(Adr adresa, const Osy& base, const Osy& scale, Adr& startAdr, Adr& endAdr,
                          bool /*draw: the preview arrives with the rendering*/, Adr& adr) const {
  return NpropReplace(adresa, SpaceLayout, base, scale, startAdr, endAdr, adr);
}

Adr TEnSpace::Copy(Adr adresa, const Osy& rel, Adr& startAdr, Adr& endAdr) const {
  return CopyMoved(adresa, SpaceLayout, rel, startAdr, endAdr);
}

Adr TEnSpace::CopyIdent(Adr adresa, Adr& startAdr, Adr& endAdr) const {
  return LinkRec(CloneRecord(adresa), startAdr, endAdr);
}

void TEnSpace::ChangeDir(Adr adresa) const {
  if (adresa == 0) return;
  // Reversing negates every Alfa. The clockwise bit is toggled whether or not the record is
  // closed, without a fresh OpenPline check.
  ClearSelected(adresa);
  ReverseVertices(adresa, SpaceLayout);
  SetRecExtra(adresa, RecExtra(adresa) ^ ExtraClockwise);
}

bool TEnSpace::RawMove(Adr adresa, const Osy& rel) const {
  return Move(adresa, rel);
}

bool TEnSpace::RawRotate(Adr adresa, const Osy& base, Extended angle) const {
  return Rotate(adresa, base, angle);
}

bool TEnSpace::RawScale(Adr adresa, const Osy& base, Extended scale) const {
  return Scale(adresa, base, scale);
}

bool TEnSpace::RawMirror(Adr adresa, const Osy& p1, const Osy& p2) const {
  return Mirror(adresa, p1, p2);
}

bool TEnSpace::RawNpropScale(Adr adresa, const Osy& base, const Osy& scale, Adr& startAdr, Adr& endAdr,
                             Adr& adr) const {
  // The draw argument passed here is ignored by NpropScale.
  return NpropScale(adresa, base, scale, startAdr, endAdr, true, adr);
}

// TEnPoint: creation, transforms and the tool path around a point.
#include "model/entities/point.h"

#include <cmath>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"

// TEnPoint has no fields, so this one shared instance does all its work through the record address
// each call receives.
const TEnPoint EnPoint;

namespace {

// Moves the point to f(position) and clears its mark, unless the result is not finite.
template <class F>
bool MapPoint(Adr adresa, F f) {
  // Address 0 is refused before anything is read from the arena.
  if (adresa == 0) return false;
  Osy moved = f(GetOsy(adresa + OffPointPos));
  // The result is checked before it is written, so a non-finite result leaves both the position
  // and the selected mark as they were.
  if (!IsFinitePt(moved)) return false;
  PutOsy(adresa + OffPointPos, moved);
  ClearSelected(adresa);
  return true;
}


}  // namespace

Adr TEnPoint::Add(const Osy& s, uint8_t layer, Adr& startAdr, Adr& endAdr) const {
  // Non-finite input is refused before NewRecord, so a refused point never takes arena space.
  if (!IsFinitePt(s)) return 0;
  Adr rec = NewRecord(PointRecSize, KindPoint, layer);
  if (rec == 0) return 0;
  PutOsy(rec + OffPointPos, s);
  return LinkRec(rec, startAdr, endAdr);
}

Osy TEnPoint::Position(Adr adresa) const {
  // Address 0 gives a default Osy instead of reading the arena.
  return adresa ? GetOsy(adresa + OffPointPos) : Osy{};
}

void TEnPoint::Envelope(Adr adresa, Osy& min, Osy& max) const {
  // A point's envelope has min and max both at its position; address 0 leaves the caller's min and
  // max untouched.
  if (adresa != 0) min = max = Position(adresa);
}

bool TEnPoint::Move(Adr adresa, const Osy& rel) const {
  return MapPoint(adresa, [&](const Osy& p) { return AddPoint(p, rel); });
}

Adr TEnPoint::Copy(Adr adresa, const Osy& rel, Adr& startAdr, Adr& endAdr) const {
  if (adresa == 0) return 0;
  // The moved position is found and checked before the mark is cleared or the record cloned, so a
  // non-finite move changes nothing.
  Osy moved = AddPoint(Position(adresa), rel);
  if (!IsFinitePt(moved)) return 0;
  // The mark is cleared before CloneRecord, so the clone is taken from the unselected record.
  ClearSelected(adresa);
  Adr copy = CloneRecord(adresa);
  if (copy == 0) return 0;
  SetRecSavedFlags(copy, 0);
  PutOsy(copy + OffPointPos, moved);
  return LinkRec(copy, startAdr, endAdr);
}

Adr TEnPoint::CopyIdent(Adr adresa, Adr& startAdr, Adr& endAdr) const {
  // Unlike Copy, there is no finiteness check, and the source mark is not cleared.
  return LinkRec(CloneRecord(adresa), startAdr, endAdr);
}

bool TEnPoint::Rotate(Adr adresa, const Osy& base, Extended angle) const {
  return MapPoint(adresa, [&](const Osy& p) { return RotateVertex(p, base, angle); });
}

bool TEnPoint::Scale(Adr adresa, const Osy& base, Extended scale) const {
  return MapPoint(adresa, [&](const Osy& p) { return ScaleVertex(p, base, scale); });
}

bool TEnPoint::NpropScale(Adr adresa, const Osy& base, const Osy& scale) const {
  // The factors are checked first, so a zero, negative or non-finite factor is refused before
  // MapPoint runs.
  if (!ValidNpropScale(scale)) return false;
  return MapPoint(adresa, [&](const Osy& p) { return NpropVertex(p, base, scale); });
}

bool TEnPoint::Mirror(Adr adresa, const Osy& p1, const Osy& p2) const {
  // The mirror line's direction is measured once here, not once per vertex.
  Extended dir = DirAngle(p1, p2);
  return MapPoint(adresa, [&](const Osy& p) { return MirrorVertex(p, p1, dir); });
}

Adr TEnPoint::Offset(Adr adresa, bool tgIn, bool tgOut, Extended dist, Extended tgPolomer,
                     Extended tgUhel) const {
  // Only the lead values are checked here; dist is left to CircleAdd, whose 0 ends the call below.
  if (adresa == 0 || !std::isfinite(tgPolomer) || !std::isfinite(tgUhel)) return 0;
  Osy p = Position(adresa);
  Adr startAdr = 0, endAdr = 0;
  // The circle is built into this call's own temporary list, not into the drawing's list.
  Adr circle = EnPline.CircleAdd(p, dist, Glob.LayerDraw, startAdr, endAdr);
  if (circle == 0) return 0;
  if (!tgIn && !tgOut) return TakeOnly(startAdr, endAdr);

  // The lead circle touches the path circle from outside at its start point.
  const Osy start{p.x + dist, p.y};
  // The lead centre lies on the x axis at dist + tgPolomer from P, so the two circles touch at
  // start. Example: P (0,0), dist 5, tgPolomer 2 gives start (5,0) and centre (7,0).
  const Osy leadCentre{p.x + dist + tgPolomer, p.y};
  // At angle tgUhel + Pi the point is tgUhel back from start along the lead circle. leadOut, at Pi
  // - tgUhel, is its mirror across the x axis. With tgUhel = pi/2 in the example: leadIn (7,-2),
  // leadOut (7,2).
  const Osy leadIn = OnCircle(leadCentre, tgPolomer, tgUhel + Pi);
  const Osy leadOut = OnCircle(leadCentre, tgPolomer, Pi - tgUhel);
  if (!IsFinitePt(leadIn) || !IsFinitePt(leadOut)) {
    FreeList(startAdr, endAdr);
    return 0;
  }
  if (tgIn) {
    PlineBegin(leadIn);
    // A clockwise arc of tgUhel on the lead circle, ending at start where the circle begins.
    PlineSeg(start, -tgUhel, Eps);
  } else {
    PlineBegin(start);
  }
  // The circle's segments are replayed into the builder after the lead-in, so the path runs
  // lead-in, circle, lead-out.
  for (Adr a = PlineFirstSeg(circle); a < PlineEndAdr(circle); a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    PlineSeg(seg.E, seg.Alfa, Eps);
  }
  if (tgOut) PlineSeg(leadOut, -tgUhel, Eps);
  // Once its segments are copied, the temporary circle is freed. The same list variables then
  // receive the builder's result.
  FreeList(startAdr, endAdr);
  Adr path = PlineEnd(Glob.LayerDraw, startAdr, endAdr);
  return path == 0 ? 0 : TakeOnly(startAdr, endAdr);
}

// Each Raw variant forwards to the plain transform, so previews also move the record and clear its
// mark.
bool TEnPoint::RawMove(Adr adresa, const Osy& rel) const {
  return Move(adresa, rel);
}

bool TEnPoint::RawRotate(Adr adresa, const Osy& base, Extended angle) const {
  return Rotate(adresa, base, angle);
}

bool TEnPoint::RawScale(Adr adresa, const Osy& base, Extended scale) const {
  return Scale(adresa, base, scale);
}

bool TEnPoint::RawNpropScale(Adr adresa, const Osy& base, const Osy& scale) const {
  return NpropScale(adresa, base, scale);
}

bool TEnPoint::RawMirror(Adr adresa, const Osy& p1, const Osy& p2) const {
  return Mirror(adresa, p1, p2);
}

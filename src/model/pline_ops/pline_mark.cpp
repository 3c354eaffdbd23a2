// Mark: points spaced evenly along a polyline, gathered in a new group.
#include <cmath>
#include <string>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/entities/point.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {

// More points than this would only fill the memory; the count comes from typed input.
constexpr int32_t MaxMarkPoints = 1000000;

// The point at arc length s from the segment's start (m being the segment's length).
Osy PointAlong(const TSeg& seg, Extended s, Extended m) {
  if (!IsArc(seg.Alfa))
    return Osy{seg.S.x + (seg.E.x - seg.S.x) * s / m, seg.S.y + (seg.E.y - seg.S.y) * s / m};
  Osy centre;
  Extended r;
  ArcCentre(seg.S, seg.E, seg.Alfa, centre, r);
  Extended angle = ArcStartAngle(seg.S, seg.E, seg.Alfa) + seg.Alfa * s / m;
  return OnCircle(centre, r, angle);
}

}  // namespace

Adr TEnPline::Mark(Adr adresa, int32_t count) const {
  if (adresa == 0 || RecKind(adresa) != KindPline || PlineSegCount(adresa) == 0 || count < 3) return 0;
  if (count > MaxMarkPoints) {
    Log("Err:Mark: " + std::to_string(count) + " points are too many");
    return 0;
  }
  Extended step = Length(adresa) / (count - 1);
  Adr memberStart = 0, memberEnd = 0;
  EnPoint.Add(StartPt(adresa), Glob.LayerDraw, memberStart, memberEnd);
  int32_t i = 1;
  Extended l = 0;
  for (Adr a = PlineFirstSeg(adresa); a < PlineEndAdr(adresa); a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    Extended m = SegLength(seg);
    for (; i <= count - 2 && l + m - i * step >= Eps; i++)
      EnPoint.Add(PointAlong(seg, i * step - l, m), Glob.LayerDraw, memberStart, memberEnd);
    l += m;
  }
  // Rounding may leave the last inner points within Eps of the end: they go there.
  for (; i <= count - 1; i++) EnPoint.Add(EndPt(adresa), Glob.LayerDraw, memberStart, memberEnd);
  Adr group = NewRecord(GroupRecSize, KindGroup, Glob.LayerDraw);
  if (group == 0) {
    FreeList(memberStart, memberEnd);
    return 0;
  }
  int32_t members = 0;
  for (Adr rec = memberStart; rec != 0; rec = RecNext(rec)) members++;
  SetGroupStart(group, memberStart);
  SetGroupEnd(group, memberEnd);
  SetGroupCount(group, members);
  return group;
}

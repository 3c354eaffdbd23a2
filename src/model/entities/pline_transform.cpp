// Polyline changes in place: move, rotate, scale, mirror, reverse, non-proportional scale, new start.
#include <cmath>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/geom/seg_cross.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"

namespace {

// Appends the segments first..end (entries) to the polyline under construction.
void AddSegs(Adr first, Adr end) {
  for (Adr a = first; a < end; a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    PlineSeg(seg.E, seg.Alfa, Eps);
  }
}

// Ends the polyline under construction into no list: the caller places the record.
Adr EndLoose(uint8_t layer) {
  Adr startAdr = 0, endAdr = 0;
  Adr rec = PlineEnd(layer, startAdr, endAdr);
  return rec == 0 ? 0 : TakeOnly(startAdr, endAdr);
}

// The vertex nearest to pos among the start and the ends of all segments but the last (the last
// end is the start again); the first found wins ties.
Adr NearestVertex(Adr adresa, const Osy& pos) {
  Adr best = adresa + OffPlineStart;
  Extended bestDist = Dist2D(GetOsy(best), pos);
  for (Adr a = PlineFirstSeg(adresa); a < PlineEndAdr(adresa) - PlineSegSize; a += PlineSegSize) {
    Extended d = Dist2D(GetOsy(a + ExtSize), pos);
    if (d < bestDist) {
      bestDist = d;
      best = a + ExtSize;
    }
  }
  return best;
}

// The closed polyline restarted at the vertex image v: its following segments, then the first ones.
Adr RestartAtVertex(Adr adresa, Adr v) {
  PlineBegin(GetOsy(v));
  Adr next = v + OsySize;  // the entry of the segment leaving v
  AddSegs(next, PlineEndAdr(adresa));
  AddSegs(PlineFirstSeg(adresa), next);
  return EndLoose(RecLayer(adresa));
}

// The closed polyline restarted at the outline point nearest to pos; 0 when pos does not project
// onto that segment.
Adr RestartAtOutline(Adr adresa, const Osy& pos) {
  Adr copy = CloneRecord(adresa);
  if (copy == 0) return 0;
  Adr adrSect;
  EnPline.DistPoint(copy, pos, adrSect);
  TSeg seg = ReadSeg(adrSect);
  Extended d;
  Osy foot;
  bool onSeg =
      IsArc(seg.Alfa) ? PerpArc(pos, seg.S, seg.E, seg.Alfa, d, foot) : PerpLine(pos, seg.S, seg.E, d, foot);
  if (!onSeg) {
    FreeLoose(copy);
    return 0;
  }
  Adr startAdr = 0, endAdr = 0;
  EnPline.BreakPlineOnPoint(foot, copy, adrSect, startAdr, endAdr);
  if (startAdr == 0) return 0;
  if (startAdr == endAdr) {
    Adr only = TakeOnly(startAdr, endAdr);
    EnPline.FindDir(only);
    return only;
  }
  Adr first = startAdr, second = endAdr;
  PlineBegin(EnPline.StartPt(second));
  AddSegs(PlineFirstSeg(second), PlineEndAdr(second));
  AddSegs(PlineFirstSeg(first), PlineEndAdr(first));
  Adr joined = EndLoose(RecLayer(adresa));
  FreeList(startAdr, endAdr);
  return joined;
}

}  // namespace

bool TEnPline::Move(Adr adresa, const Osy& rel) const {
  return TransformVertices(adresa, PlineLayout, [&](const Osy& p) { return AddPoint(p, rel); });
}

bool TEnPline::Rotate(Adr adresa, const Osy& base, Extended angle) const {
  return TransformVertices(adresa, PlineLayout, [&](const Osy& p) { return RotateVertex(p, base, angle); });
}

bool TEnPline::Scale(Adr adresa, const Osy& base, Extended scale) const {
  if (scale == 0) return false;
  return TransformVertices(adresa, PlineLayout, [&](const Osy& p) { return ScaleVertex(p, base, scale); });
}

bool TEnPline::Mirror(Adr adresa, const Osy& p1, const Osy& p2) const {
  return MirrorVertices(adresa, PlineLayout, p1, p2);
}

void TEnPline::ChangeDir(Adr adresa) const {
  if (adresa == 0) return;
  ClearSelected(adresa);
  ReverseVertices(adresa, PlineLayout);
  uint8_t extra = RecExtra(adresa);
  if (extra & ExtraClosed) SetRecExtra(adresa, extra ^ ExtraClockwise);
}

bool TEnPline::NpropScale(Adr adresa, const Osy& base, const Osy& scale, Adr& startAdr, Adr& endAdr,
                          bool /*draw: the preview arrives with the rendering*/, Adr& adr) const {
  return NpropReplace(adresa, PlineLayout, base, scale, startAdr, endAdr, adr);
}

Adr TEnPline::ChangeStart(Adr adresa, const Osy& pos, const Osy& min, const Osy& max) const {
  if (adresa == 0) return 0;
  ClearSelected(adresa);
  if (OpenPline(adresa)) return 0;
  Adr v = NearestVertex(adresa, pos);
  Osy vertex = GetOsy(v);
  if (vertex.x >= min.x && vertex.x <= max.x && vertex.y >= min.y && vertex.y <= max.y)
    return v == adresa + OffPlineStart ? 0 : RestartAtVertex(adresa, v);
  return RestartAtOutline(adresa, pos);
}

bool TEnPline::RawMove(Adr adresa, const Osy& rel) const {
  return Move(adresa, rel);
}

bool TEnPline::RawRotate(Adr adresa, const Osy& base, Extended angle) const {
  return Rotate(adresa, base, angle);
}

bool TEnPline::RawScale(Adr adresa, const Osy& base, Extended scale) const {
  return Scale(adresa, base, scale);
}

bool TEnPline::RawMirror(Adr adresa, const Osy& p1, const Osy& p2) const {
  return Mirror(adresa, p1, p2);
}

bool TEnPline::RawNpropScale(Adr adresa, const Osy& base, const Osy& scale, Adr& startAdr, Adr& endAdr,
                             Adr& adr) const {
  return NpropScale(adresa, base, scale, startAdr, endAdr, true, adr);
}

// Polyline creation: lines, arcs, circles, rectangles, copies, explosion into segments, chords.
#include "model/entities/pline.h"

#include <cmath>
#include <initializer_list>

#include "model/entities/entity_common.h"
#include "model/entities/pline_walk.h"
#include "model/geom/angles.h"
#include "model/geom/seg_cross.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"

const TEnPline EnPline;

namespace {

struct TSegOut {
  Extended Alfa;
  Osy E;
};

// A new polyline record from start through the given segments, appended to the list; 0 when a
// value is not finite or the arena is exhausted.
Adr MakePline(uint8_t layer, const Osy& start, std::initializer_list<TSegOut> segs, uint8_t extra,
              Adr& startAdr, Adr& endAdr) {
  if (!IsFinitePt(start)) return 0;
  for (const TSegOut& seg : segs)
    if (!IsFinitePt(seg.E) || !std::isfinite(seg.Alfa)) return 0;
  Adr rec = NewRecord(OffPlineFirstSeg + PlineSegSize * int32_t(segs.size()), KindPline, layer);
  if (rec == 0) return 0;
  PutOsy(rec + OffPlineStart, start);
  Adr entry = PlineFirstSeg(rec);
  for (const TSegOut& seg : segs) {
    PutSeg(entry, seg.E, seg.Alfa);
    entry += PlineSegSize;
  }
  SetRecExtra(rec, extra);
  return LinkRec(rec, startAdr, endAdr);
}

// How many chords stand for an arc of radius r so that none strays more than os from it.
int64_t ChordCount(Extended r, Extended alfa, Extended os) {
  if (os >= r) return 1;
  Extended q = (r - os) / r;
  Extended step = 2 * atanl(sqrtl(1 - q * q) / q);
  Extended n = ceill(fabsl(alfa) / step);
  return n < Extended(PlineMaxSegs) ? int64_t(n) : int64_t(PlineMaxSegs) + 1;
}

}  // namespace

void TEnPline::LineAdd(const Osy& s, const Osy& e, uint8_t layer, Adr& startAdr, Adr& endAdr) const {
  ArcAdd(s, e, 0, layer, startAdr, endAdr);
}

Adr TEnPline::ArcAdd(const Osy& s, const Osy& e, Extended alfa, uint8_t layer, Adr& startAdr,
                     Adr& endAdr) const {
  // An arc turning a whole circle or more has no centre between distinct ends.
  if (SamePoint(s, e) || !(fabsl(alfa) < TwoPi)) return 0;
  return MakePline(layer, s, {{alfa, e}}, 0, startAdr, endAdr);
}

Adr TEnPline::CircleAdd(const Osy& c, Extended r, uint8_t layer, Adr& startAdr, Adr& endAdr) const {
  if (!(r >= Eps)) return 0;
  const Osy east{c.x + r, c.y}, north{c.x, c.y + r}, west{c.x - r, c.y}, south{c.x, c.y - r};
  return MakePline(layer, east, {{Pi / 2, north}, {Pi / 2, west}, {Pi / 2, south}, {Pi / 2, east}},
                   ExtraClosed, startAdr, endAdr);
}

Adr TEnPline::RectangleAdd(const Osy& s, const Osy& e, uint8_t layer, Adr& startAdr, Adr& endAdr) const {
  if (!(fabsl(e.x - s.x) > Eps) || !(fabsl(e.y - s.y) > Eps)) return 0;
  Adr rec =
      MakePline(layer, s, {{0, Osy{e.x, s.y}}, {0, e}, {0, Osy{s.x, e.y}}, {0, s}}, 0, startAdr, endAdr);
  if (rec != 0) FindDir(rec);
  return rec;
}

Adr TEnPline::Copy(Adr adresa, const Osy& rel, Adr& startAdr, Adr& endAdr) const {
  return CopyMoved(adresa, PlineLayout, rel, startAdr, endAdr);
}

Adr TEnPline::CopyIdent(Adr adresa, Adr& startAdr, Adr& endAdr) const {
  return LinkRec(CloneRecord(adresa), startAdr, endAdr);
}

void TEnPline::Explode(Adr adresa, Adr& startAdr, Adr& endAdr) const {
  if (adresa == 0) return;
  for (Adr a = PlineFirstSeg(adresa); a < PlineEndAdr(adresa); a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    MakePline(RecLayer(adresa), seg.S, {{seg.Alfa, seg.E}}, 0, startAdr, endAdr);
  }
  DeleteRec(adresa, startAdr, endAdr);
}

Adr TEnPline::ArcToLine(Adr adresa, Extended os) const {
  if (adresa == 0 || !(os > 0) || !std::isfinite(os)) return 0;
  int64_t total = 0;
  for (Adr a = PlineFirstSeg(adresa); a < PlineEndAdr(adresa); a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    if (!IsArc(seg.Alfa)) {
      total++;
      continue;
    }
    Osy centre;
    Extended r;
    ArcCentre(seg.S, seg.E, seg.Alfa, centre, r);
    if (!std::isfinite(r)) return 0;
    total += ChordCount(r, seg.Alfa, os);
    if (total > PlineMaxSegs) return 0;
  }

  PlineBegin(StartPt(adresa));
  for (Adr a = PlineFirstSeg(adresa); a < PlineEndAdr(adresa); a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    if (IsArc(seg.Alfa)) {
      Osy centre;
      Extended r;
      ArcCentre(seg.S, seg.E, seg.Alfa, centre, r);
      int64_t n = ChordCount(r, seg.Alfa, os);
      Extended start = ArcStartAngle(seg.S, seg.E, seg.Alfa);
      for (int64_t k = 1; k < n; ++k) {
        Extended angle = start + seg.Alfa * Extended(k) / Extended(n);
        PlineSeg(OnCircle(centre, r, angle), 0, Eps);
      }
    }
    // The last division point is the segment's end itself, so closed outlines stay closed.
    PlineSeg(seg.E, 0, Eps);
  }
  Adr startList = 0, endList = 0;
  Adr rec = PlineEnd(RecLayer(adresa), startList, endList);
  if (rec == 0) return 0;
  TakeOnly(startList, endList);
  if (RecKind(rec) != KindPline) {  // every chord fell within Eps of its start
    FreeLoose(rec);
    return 0;
  }
  SetRecExtra(rec, RecExtra(adresa));
  return rec;
}

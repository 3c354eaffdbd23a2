// BreakPlineOnPoint: splitting a polyline in two at a point of one of its segments.
#include "model/entity_common.h"
#include "model/entity_store.h"
#include "model/pline.h"
#include "model/pline_walk.h"
#include "model/seg_cross.h"

namespace {

// Ends the piece under construction into the list; a piece without a segment is not kept.
void EndPiece(uint8_t layer, Adr& startAdr, Adr& endAdr) {
  Adr piece = PlineEnd(layer, startAdr, endAdr);
  if (piece != 0 && RecKind(piece) != KindPline) DeleteRec(piece, startAdr, endAdr);
}

}  // namespace

// Returns without changing the list when the record is missing, adrSect lies outside its segments,
// or pt is not finite.
void TEnPline::BreakPlineOnPoint(const Osy& pt, Adr adresa, Adr adrSect, Adr& startAdr, Adr& endAdr) const {
  if (adresa == 0 || adrSect < PlineFirstSeg(adresa) || adrSect >= PlineEndAdr(adresa) || !IsFinitePt(pt))
    return;
  uint8_t layer = RecLayer(adresa);
  Adr lastSect = PlineEndAdr(adresa) - PlineSegSize;
  // A cut at the polyline's own start or end would leave an empty piece, so an identical copy goes
  // to the list instead and the source is deleted.
  if ((adrSect == PlineFirstSeg(adresa) && SamePoint(pt, StartPt(adresa))) ||
      (adrSect == lastSect && SamePoint(pt, EndPt(adresa)))) {
    CopyIdent(adresa, startAdr, endAdr);  // nothing to split at an end
    DeleteFrom(adresa, startAdr, endAdr);
    return;
  }

  TSeg cut = ReadSeg(adrSect);
  Osy centre;
  Extended r = 0;
  // Only an arc needs its centre: the cut point's angle about it splits the sweep, while a line
  // keeps Alfa 0 on both halves.
  if (IsArc(cut.Alfa)) ArcCentre(cut.S, cut.E, cut.Alfa, centre, r);

  PlineBegin(StartPt(adresa));
  for (Adr a = PlineFirstSeg(adresa); a < adrSect; a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    PlineSeg(seg.E, seg.Alfa, Eps);
  }
  // head is the sweep from the arc's start angle to pt; tail below is the rest, up to the end
  // angle.
  Extended head =
      IsArc(cut.Alfa)
          ? PartialArcAngle(DirAngle(centre, pt) - ArcStartAngle(cut.S, cut.E, cut.Alfa), cut.Alfa)
          : 0;
  PlineSeg(pt, head, Eps);
  EndPiece(layer, startAdr, endAdr);

  PlineBegin(pt);
  Extended tail = IsArc(cut.Alfa)
                      ? PartialArcAngle(ArcEndAngle(cut.S, cut.E, cut.Alfa) - DirAngle(centre, pt), cut.Alfa)
                      : 0;
  PlineSeg(cut.E, tail, Eps);
  for (Adr a = adrSect + PlineSegSize; a < PlineEndAdr(adresa); a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    PlineSeg(seg.E, seg.Alfa, Eps);
  }
  EndPiece(layer, startAdr, endAdr);

  // The source goes last, since both pieces are read from its segments.
  DeleteFrom(adresa, startAdr, endAdr);
}

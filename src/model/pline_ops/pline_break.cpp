// BreakPlineOnPoint: splitting a polyline in two at a point of one of its segments.
#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/pline_ops/pline_pieces.h"

void TEnPline::BreakPlineOnPoint(const Osy& pt, Adr adresa, Adr adrSect, Adr& startAdr, Adr& endAdr) const {
  if (adresa == 0 || adrSect < PlineFirstSeg(adresa) || adrSect >= PlineEndAdr(adresa) || !IsFinitePt(pt))
    return;
  uint8_t layer = RecLayer(adresa);
  Adr lastSect = PlineEndAdr(adresa) - PlineSegSize;
  if ((adrSect == PlineFirstSeg(adresa) && SamePoint(pt, StartPt(adresa))) ||
      (adrSect == lastSect && SamePoint(pt, EndPt(adresa)))) {
    CopyIdent(adresa, startAdr, endAdr);  // nothing to split at an end
    DeleteFrom(adresa, startAdr, endAdr);
    return;
  }

  WriteHead(adresa, adrSect, pt);
  EndPiece(layer, startAdr, endAdr);
  WriteTail(adresa, adrSect, pt);
  EndPiece(layer, startAdr, endAdr);
  DeleteFrom(adresa, startAdr, endAdr);
}

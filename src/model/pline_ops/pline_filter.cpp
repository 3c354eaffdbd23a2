// The short-segment rebuild of a polyline, shared by FILTR and the pocket's centre lines.
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/pline_ops/pline_edits.h"
#include "model/records/pline_builder.h"
#include "model/records/records.h"

Adr DropShortSegments(Adr rec, Extended t, Adr& startAdr, Adr& endAdr) {
  PlineBegin(EnPline.StartPt(rec));
  for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize) {
    const TSeg seg = ReadSeg(a);
    PlineSeg(seg.E, seg.Alfa, t);
  }
  PlineLineTo(EnPline.EndPt(rec));
  return PlineEnd(RecLayer(rec), startAdr, endAdr);
}

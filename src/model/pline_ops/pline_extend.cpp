// Extend: the picked end of a polyline lengthened to the nearest boundary.
#include <cmath>
#include <cstring>
#include <vector>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/geom/seg_cross.h"
#include "model/pline_ops/pline_edits.h"
#include "model/pline_ops/pline_pieces.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// How far a straight end reaches from its fixed end.
constexpr Extended ExtendReach = 10000;

// Lengthens the segment whose entry is at entry, in place,, keeping its start (atEnd) or its end fixed: a
// line to ExtendReach from the fixed end, an arc to the half circle on its own circle in its own sense.
void Lengthen(Adr entry, bool atEnd) {
  TSeg seg = ReadSeg(entry);
  if (!IsArc(seg.Alfa)) {
    Osy fixed = atEnd ? seg.S : seg.E;
    Extended phi = atEnd ? DirAngle(seg.S, seg.E) : DirAngle(seg.E, seg.S);
    Osy far = OnCircle(fixed, ExtendReach, phi);
    PutOsy(atEnd ? entry + ExtSize : entry - OsySize, far);
    return;
  }
  Osy centre;
  Extended r;
  ArcCentre(seg.S, seg.E, seg.Alfa, centre, r);
  Extended alfa = seg.Alfa > 0 ? Pi : -Pi;
  Extended lambda =
      atEnd ? ArcStartAngle(seg.S, seg.E, seg.Alfa) + alfa : ArcEndAngle(seg.S, seg.E, seg.Alfa) - alfa;
  NormAngle(lambda);
  Osy moved = OnCircle(centre, r, lambda);
  PutExt(entry, alfa);
  PutOsy(atEnd ? entry + ExtSize : entry - OsySize, moved);
}

}  // namespace

TPlineEdit ExtendPline(Adr adresa, const Osy& min, const Osy& max, Adr firstEdge, Adr& startAdr,
                       Adr& endAdr) {
  if (adresa == 0 || RecKind(adresa) != KindPline || PlineSegCount(adresa) == 0) return TPlineEdit::NotAPline;
  uint8_t layer = RecLayer(adresa);
  Adr pickSect;
  Osy pick;
  if (!PickOnPolyline(adresa, min, max, pickSect, pick)) return TPlineEdit::Unchanged;
  std::vector<uint8_t> saved(size_t(RecSize(adresa)));
  std::memcpy(saved.data(), AdrPtr(adresa), saved.size());

  bool atEnd = EnPline.DistOnPline(adresa, pickSect, pick) >= EnPline.Length(adresa) / 2;
  Adr entry = atEnd ? PlineEndAdr(adresa) - PlineSegSize : PlineFirstSeg(adresa);
  Osy ref = atEnd ? EnPline.EndPt(adresa) : EnPline.StartPt(adresa);
  Lengthen(entry, atEnd);
  TSeg lengthened = ReadSeg(entry);
  Extended refAlong = EnPline.DistOnPline(adresa, entry, ref);

  // The nearest boundary crossing beyond the old end (before the old start); the first found wins.
  bool found = false;
  Extended best = 0;
  Osy winner;
  for (Adr edge = firstEdge; edge != 0; edge = RecNext(edge)) {
    if (RecKind(edge) != KindPline) continue;
    for (Adr a = PlineFirstSeg(edge); a < PlineEndAdr(edge); a += PlineSegSize) {
      TSeg seg = ReadSeg(a);
      Osy p[2];
      int n = SegCross(lengthened.S, lengthened.E, lengthened.Alfa, seg.S, seg.E, seg.Alfa, p[0], p[1]);
      for (int i = 0; i < n; i++) {
        Extended e = EnPline.DistOnPline(adresa, entry, p[i]) - refAlong;
        bool competes = atEnd ? e > Eps : e < -Eps;
        bool better = atEnd ? e < best : e > best;
        if (competes && (!found || better)) {
          found = true;
          best = e;
          winner = p[i];
        }
      }
    }
  }
  if (!found) {
    ArenaWrite(adresa, saved.data(), saved.size());
    return TPlineEdit::Unchanged;
  }
  if (atEnd)
    WriteHead(adresa, entry, winner);
  else
    WriteTail(adresa, entry, winner);
  EndPiece(layer, startAdr, endAdr);
  DeleteFrom(adresa, startAdr, endAdr);
  return TPlineEdit::Changed;
}

// The drawing's operation: the edit on the drawing list, then the picture follows. Every outcome
// redraws, a failed one too: the pick cleared the selection mark, which only a redraw shows (a
// redraw for the picked start alone had no reason).
void TEnPline::Extend(Adr adresa, const Osy& min, const Osy& max, Adr startAdr, Adr /*endAdr*/,
                      bool& ok) const {
  TPlineEdit edit = ExtendPline(adresa, min, max, startAdr, MainVars.DataStart, MainVars.DataEnd);
  ok = edit == TPlineEdit::Changed;
  if (edit != TPlineEdit::NotAPline) MainVars.Ports.Ui->Redraw();
}

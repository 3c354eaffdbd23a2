// Trim and BreakPline: a polyline cut where the user picked it.
#include <algorithm>
#include <memory>
#include <vector>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/geom/seg_cross.h"
#include "model/pline_ops/pline_edits.h"
#include "model/pline_ops/pline_path.h"
#include "model/pline_ops/pline_pieces.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

constexpr Extended FarAlong = 1000000;  // the start of the nearest-cut searches

bool IsPline(Adr adresa) {
  return adresa != 0 && RecKind(adresa) == KindPline && PlineSegCount(adresa) > 0;
}

std::unique_ptr<TSegTree> TreeIfLong(Adr rec) {
  return PlineSegCount(rec) >= TreeFrom ? std::make_unique<TSegTree>(rec) : nullptr;
}

// A crossing of the trimmed polyline's segment I with segment J of the cutting polyline C.
struct TCutHit {
  int32_t I, C, J;
  Osy P;
};

// Every crossing of the polyline with the cutting polylines, in the order of the plain scan: its
// segments, then the cutting polylines, then their segments, then the points of one pair.
std::vector<TCutHit> CuttingHits(Adr adresa, Adr firstEdge) {
  std::vector<TCutHit> hits;
  auto tree = TreeIfLong(adresa);
  TPath path = RecordPath(adresa, tree.get());
  std::vector<TPairHit> pairHits;
  int32_t c = 0;
  for (Adr edge = firstEdge; edge != 0; edge = RecNext(edge), c++) {
    if (!IsPline(edge)) continue;
    auto edgeTree = TreeIfLong(edge);
    TPath cutter = RecordPath(edge, edgeTree.get());
    AllCrossings(path, cutter, pairHits);
    for (const TPairHit& h : pairHits) hits.push_back(TCutHit{h.I, c, h.J, h.P});
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const TCutHit& a, const TCutHit& b) { return a.I < b.I || (a.I == b.I && a.C < b.C); });
  return hits;
}

}  // namespace

TPlineEdit TrimPline(Adr adresa, const Osy& min, const Osy& max, Adr firstEdge, Adr& startAdr, Adr& endAdr,
                     Adr& rPline1, Adr& rPline2) {
  rPline1 = rPline2 = 0;
  if (!IsPline(adresa)) return TPlineEdit::NotAPline;
  uint8_t layer = RecLayer(adresa);
  Adr pickSect;
  Osy pick;
  if (!PickOnPolyline(adresa, min, max, pickSect, pick)) return TPlineEdit::Unchanged;
  Extended k = EnPline.DistOnPline(adresa, pickSect, pick);

  // The nearest cuts after and before the pick along the polyline; the first found wins a tie.
  Extended after = FarAlong, before = -FarAlong;
  Adr afterSect = 0, beforeSect = 0;
  Osy afterPt, beforePt;
  for (const TCutHit& hit : CuttingHits(adresa, firstEdge)) {
    Adr sect = PlineSegAdr(adresa, hit.I);
    Extended e = EnPline.DistOnPline(adresa, sect, hit.P) - k;
    if (e > 0 && e < after) {
      after = e;
      afterSect = sect;
      afterPt = hit.P;
    } else if (e < 0 && e > before) {
      before = e;
      beforeSect = sect;
      beforePt = hit.P;
    }
  }
  if (afterSect == 0 && beforeSect == 0) return TPlineEdit::Unchanged;
  if (beforeSect != 0) {
    WriteHead(adresa, beforeSect, beforePt);
    rPline1 = EndPiece(layer, startAdr, endAdr);
  }
  if (afterSect != 0) {
    WriteTail(adresa, afterSect, afterPt);
    rPline2 = EndPiece(layer, startAdr, endAdr);
  }
  DeleteFrom(adresa, startAdr, endAdr);
  return TPlineEdit::Changed;
}

TPlineEdit BreakPlineNear(Adr adresa, const Osy& pt, Adr& startAdr, Adr& endAdr) {
  if (!IsPline(adresa)) return TPlineEdit::NotAPline;
  ClearSelected(adresa);
  Extended best = FarAlong;
  Adr bestSect = 0;
  Osy bestFoot;
  for (Adr a = PlineFirstSeg(adresa); a < PlineEndAdr(adresa); a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    Extended d;
    Osy foot;
    bool on =
        IsArc(seg.Alfa) ? PerpArc(pt, seg.S, seg.E, seg.Alfa, d, foot) : PerpLine(pt, seg.S, seg.E, d, foot);
    if (on && d < best) {
      best = d;
      bestSect = a;
      bestFoot = foot;
    }
  }
  if (bestSect == 0) return TPlineEdit::Unchanged;
  EnPline.BreakPlineOnPoint(bestFoot, adresa, bestSect, startAdr, endAdr);
  return TPlineEdit::Changed;
}

// The drawing's operations: the edit on the drawing list, then the picture follows (the pick
// cleared the selection mark even where nothing else changed).
void TEnPline::Trim(Adr adresa, const Osy& min, const Osy& max, Adr startAdr, Adr /*endAdr*/, Adr& rPline1,
                    Adr& rPline2) const {
  if (TrimPline(adresa, min, max, startAdr, MainVars.DataStart, MainVars.DataEnd, rPline1, rPline2) !=
      TPlineEdit::NotAPline)
    MainVars.Ports.Ui->Redraw();
}

void TEnPline::BreakPline(Adr adresa, const Osy& pt) const {
  if (BreakPlineNear(adresa, pt, MainVars.DataStart, MainVars.DataEnd) != TPlineEdit::NotAPline)
    MainVars.Ports.Ui->Redraw();
}

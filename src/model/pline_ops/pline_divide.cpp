// Divide: a polyline split into its pieces between self-intersections.
#include <algorithm>
#include <string>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"

namespace {

// A polyline of n segments crosses itself at most n * n times; one that seems to go on crossing
// itself after more splits than that (or than MaxSplits) is left in the pieces it has.
constexpr int64_t MaxSplits = 10000000;

}  // namespace

// The scan restarts from the first record after every split; the records before the split one were
// found clean and are unchanged, so going on from the split record's place gives the same pieces.
void TEnPline::Divide(Adr adresa, Adr& startAdr, Adr& endAdr) const {
  if (adresa == 0 || RecKind(adresa) != KindPline) return;
  Adr privStart = 0, privEnd = 0;
  if (CopyIdent(adresa, privStart, privEnd) == 0) return;
  int64_t n = PlineSegCount(adresa), splits = 0;
  int64_t maxSplits = std::min(MaxSplits, 2 * n * n + 16);
  for (Adr rec = privStart; rec != 0;) {
    Osy p1, p2;
    Adr adrP = 0;
    if (LoopTest(rec, p1, p2, adrP) == 0 || !IsFinitePt(p1)) {
      rec = RecNext(rec);
      continue;
    }
    if (++splits > maxSplits) {
      Log("Err:Divide stopped after " + std::to_string(maxSplits) + " splits");
      break;
    }
    Adr prev = RecPrev(rec);
    BreakPlineOnPoint(p1, rec, adrP, privStart, privEnd);
    rec = prev != 0 ? RecNext(prev) : privStart;
  }
  // The pieces take the polyline's place in the given list.
  Adr before = RecPrev(adresa);
  bool linked = adresa == startAdr || before != 0 || RecNext(adresa) != 0;
  DeleteFrom(adresa, startAdr, endAdr);
  if (!linked) {
    AppendList(startAdr, endAdr, privStart, privEnd);
    return;
  }
  for (Adr rec = privStart; rec != 0;) {
    Adr next = RecNext(rec);
    UnlinkRec(rec, privStart, privEnd);
    InsertRec(before, rec, startAdr, endAdr);
    before = rec;
    rec = next;
  }
}

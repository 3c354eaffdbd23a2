// CrossTest and CrossTestSect: where two polylines meet, scanned through segment trees when long.
#include <memory>

#include "model/entities/pline.h"
#include "model/pline_ops/pline_path.h"
#include "model/records/records.h"

namespace {

bool IsPline(Adr adresa) {
  return adresa != 0 && RecKind(adresa) == KindPline && PlineSegCount(adresa) > 0;
}

// A tree for a record long enough to be worth one.
std::unique_ptr<TSegTree> TreeIfLong(Adr rec) {
  return PlineSegCount(rec) >= TreeFrom ? std::make_unique<TSegTree>(rec) : nullptr;
}

}  // namespace

bool TEnPline::CrossTest(Adr adresa1, Adr adresa2, Osy& cross) const {
  if (!IsPline(adresa1) || !IsPline(adresa2)) return false;
  auto tree1 = TreeIfLong(adresa1), tree2 = TreeIfLong(adresa2);
  return FirstAnyCross(RecordPath(adresa1, tree1.get()), RecordPath(adresa2, tree2.get()), cross);
}

bool TEnPline::CrossTestSect(Adr adr1, Adr adr2, Adr& sect1, Adr& sect2, Osy& cross) const {
  if (!IsPline(adr1) || !IsPline(adr2)) return false;
  auto tree1 = TreeIfLong(adr1), tree2 = TreeIfLong(adr2);
  int32_t i, j;
  if (!FirstSectCross(RecordPath(adr1, tree1.get()), RecordPath(adr2, tree2.get()), i, j, cross))
    return false;
  sect1 = PlineSegAdr(adr1, i);
  sect2 = PlineSegAdr(adr2, j);
  return true;
}

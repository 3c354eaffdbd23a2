// What every fuzz target that makes records checks of them.
#pragma once
#include <cmath>
#include <cstdlib>

#include "model/entities/entity_common.h"
#include "model/records/records.h"
#include "model/state/state.h"

inline void Require(bool condition) {
  if (!condition) std::abort();
}

inline bool Finite(const Osy& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// Every record at any depth is of a known kind on a layer, with finite coordinates; every list
// runs the same both ways.
inline void CheckList(Adr first) {
  ForEachDeep(first, [](Adr rec) {
    Require(RecLayer(rec) >= 1 && RecLayer(rec) <= LayerCount);
    switch (RecKind(rec)) {
      case KindPoint:
        Require(Finite(GetOsy(rec + OffPointPos)));
        break;
      case KindPline:
        Require(Finite(GetOsy(rec + OffPlineStart)));
        for (Adr seg = PlineFirstSeg(rec); seg < PlineEndAdr(rec); seg += PlineSegSize) {
          Extended alfa;
          Osy end;
          GetSeg(seg, alfa, end);
          Require(Finite(end) && std::fabs(alfa) < 2 * Pi);
        }
        break;
      case KindGroup: {
        int32_t count = 0;
        Adr last = 0;
        for (Adr m = GroupStart(rec); m != 0; m = RecNext(m)) {
          Require(RecPrev(m) == last);
          last = m;
          ++count;
        }
        Require(count == GroupCount(rec) && count > 0 && last == GroupEnd(rec));
        break;
      }
      case KindText:
        Require(Finite(GetOsy(rec + OffTextWinMin)) && Finite(GetOsy(rec + OffTextWinMax)) &&
                Finite(GetOsy(rec + OffTextBase)) && std::isfinite(GetExt(rec + OffTextVyska)));
        break;
      case KindSpace:
        break;
      default:
        Require(false);
    }
    return true;
  });
}

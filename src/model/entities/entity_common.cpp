// Record helpers shared by the entity kinds: byte copies, freeing loose records, kind dispatch.
#include "model/entities/entity_common.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/entities/group.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"
#include "model/entities/space.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"

Adr CloneRecord(Adr rec) {
  if (rec == 0) return 0;
  int32_t size = RecSize(rec);
  Adr copy = NewRecord(size, RecKind(rec), RecLayer(rec));
  if (copy == 0) return 0;
  ArenaWrite(copy + OffSize, AdrPtr(rec + OffSize), size_t(size - OffSize));
  return copy;
}

void ClearSelected(Adr rec) {
  SetRecFlags(rec, RecFlags(rec) & ~FlagSelected);
}

void FreeLoose(Adr rec) {
  Adr startAdr = rec, endAdr = rec;
  DeleteRec(rec, startAdr, endAdr);
}

void DeleteFrom(Adr rec, Adr& startAdr, Adr& endAdr) {
  bool linked = rec == startAdr || RecPrev(rec) != 0 || RecNext(rec) != 0;
  if (linked)
    DeleteRec(rec, startAdr, endAdr);
  else
    FreeLoose(rec);
}

void AddGroupMember(Adr group, Adr rec) {
  Adr startAdr = GroupStart(group), endAdr = GroupEnd(group);
  LinkRec(rec, startAdr, endAdr);
  SetGroupStart(group, startAdr);
  SetGroupEnd(group, endAdr);
  SetGroupCount(group, GroupCount(group) + 1);
}

Adr TakeOnly(Adr& startAdr, Adr& endAdr) {
  Adr rec = startAdr;
  UnlinkRec(rec, startAdr, endAdr);
  return rec;
}

bool EntityEnvelope(Adr rec, Osy& min, Osy& max) {
  switch (RecKind(rec)) {
    case KindPoint:
      EnPoint.Envelope(rec, min, max);
      return true;
    case KindPline:
      EnPline.Envelope(rec, min, max);
      return true;
    case KindSpace:
      EnSpace.Envelope(rec, min, max);
      return true;
    case KindGroup:
      return EnGroup.Envelope(rec, min, max);
    case KindText:
      // Laid out when it was made: the envelope is kept in the record.
      if (RecSize(rec) < TextRecSize) return false;
      min = GetOsy(rec + OffTextWinMin);
      max = GetOsy(rec + OffTextWinMax);
      return true;
    default:
      return false;
  }
}


// NestIslands: closed outlines grouped as an outer outline followed by the islands directly inside it.
#include "model/pline_ops/nest_islands.h"

#include <vector>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/records/record_lists.h"
#include "model/state/log.h"

namespace {

// Whether rec's test point lies inside the closed polyline container.
bool InsideOf(Adr container, Adr rec) {
  return container != rec && RecKind(container) == KindPline &&
         EnPline.PointInside(container, TestPoint(rec));
}

bool InsideAnyOther(Adr rec, Adr startAdr) {
  for (Adr other = startAdr; other != 0; other = RecNext(other))
    if (InsideOf(other, rec)) return true;
  return false;
}

// Makes rec (unlinked) the first member of a new group appended to the list; when no group can be
// made, rec itself goes there so that no record is lost.
Adr GroupAround(Adr rec, uint8_t layer, Adr& startAdr, Adr& endAdr) {
  Adr group = NewRecord(GroupRecSize, KindGroup, layer);
  if (group == 0) {
    Log("Err:NestIslands out of memory");
    LinkRec(rec, startAdr, endAdr);
    return 0;
  }
  SetGroupStart(group, rec);
  SetGroupEnd(group, rec);
  SetGroupCount(group, 1);
  return LinkRec(group, startAdr, endAdr);
}

// Islands within islands go back to the input for the next pass.
void ReturnNestedIslands(Adr group, Adr& inStart, Adr& inEnd) {
  Adr islands = RecNext(GroupStart(group));
  std::vector<Adr> nested;
  for (Adr rec = islands; rec != 0; rec = RecNext(rec))
    if (InsideAnyOther(rec, islands)) nested.push_back(rec);
  Adr startAdr = GroupStart(group), endAdr = GroupEnd(group);
  for (Adr rec : nested) {
    UnlinkRec(rec, startAdr, endAdr);
    LinkRec(rec, inStart, inEnd);
  }
  SetGroupStart(group, startAdr);
  SetGroupEnd(group, endAdr);
  SetGroupCount(group, GroupCount(group) - int32_t(nested.size()));
}

}  // namespace

void NestIslands(Adr& startAdr, Adr& endAdr, uint8_t layer) {
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec))
    if (RecKind(rec) == KindPline) EnPline.FindDir(rec);
  Adr resultStart = 0, resultEnd = 0;
  while (startAdr != 0) {
    for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) ClearSelected(rec);
    for (Adr rec = startAdr; rec != 0; rec = RecNext(rec))
      if (!InsideAnyOther(rec, startAdr)) SetRecFlags(rec, FlagNew | FlagSelected);

    Adr passStart = 0, passEnd = 0;
    for (Adr rec = startAdr, next; rec != 0; rec = next) {
      next = RecNext(rec);
      if (RecFlags(rec) != (FlagNew | FlagSelected)) continue;
      SetRecFlags(rec, FlagSelected);
      UnlinkRec(rec, startAdr, endAdr);
      GroupAround(rec, layer, passStart, passEnd);
    }
    if (passStart == 0) {
      // Every record lies inside another (identical or crossing outlines): none can be outer, so
      // each becomes a group of its own and the nesting ends.
      while (startAdr != 0) {
        Adr rec = startAdr;
        UnlinkRec(rec, startAdr, endAdr);
        GroupAround(rec, layer, resultStart, resultEnd);
      }
      break;
    }

    for (Adr group = passStart; group != 0; group = RecNext(group)) {
      if (RecKind(group) != KindGroup) continue;
      Adr outer = GroupStart(group);
      for (Adr rec = startAdr, next; rec != 0; rec = next) {
        next = RecNext(rec);
        if (!InsideOf(outer, rec)) continue;
        UnlinkRec(rec, startAdr, endAdr);
        AddGroupMember(group, rec);
      }
    }
    for (Adr group = passStart; group != 0; group = RecNext(group))
      if (RecKind(group) == KindGroup) ReturnNestedIslands(group, startAdr, endAdr);
    AppendList(resultStart, resultEnd, passStart, passEnd);
  }
  startAdr = resultStart;
  endAdr = resultEnd;
}

// Doubly linked record lists: linking, unlinking, freeing, reordering and grouping records.
#include "model/records/record_lists.h"

#include <utility>

#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {

// Moves what a record owns onto the end of a work list: a group's member list, a text's
// outline group. Freeing then walks one flat list instead of recursing, so no nesting depth
// can exhaust the stack.
void MoveChildrenTo(Adr rec, Adr& startAdr, Adr& endAdr) {
  if (RecKind(rec) == KindGroup) {
    Adr memberStart = GroupStart(rec), memberEnd = GroupEnd(rec);
    SetGroupStart(rec, 0);
    SetGroupEnd(rec, 0);
    SetGroupCount(rec, 0);
    AppendList(startAdr, endAdr, memberStart, memberEnd);
  } else if (Adr owned = TextOwnedGroup(rec)) {
    SetTextAdrGroup(rec, 0);
    LinkRec(owned, startAdr, endAdr);
  }
}

// Points prev and next (either may be 0: head or tail) at mid, which is 0 when closing a gap.
void JoinNeighbours(Adr prev, Adr mid, Adr next, Adr& startAdr, Adr& endAdr) {
  Adr afterPrev = mid != 0 ? mid : next;
  Adr beforeNext = mid != 0 ? mid : prev;
  if (prev != 0) {
    SetRecNext(prev, afterPrev);
  } else {
    startAdr = afterPrev;
  }
  if (next != 0) {
    SetRecPrev(next, beforeNext);
  } else {
    endAdr = beforeNext;
  }
}

}  // namespace

Adr LinkRec(Adr rec, Adr& startAdr, Adr& endAdr) {
  if (rec == 0) return 0;
  SetRecNext(rec, 0);
  SetRecPrev(rec, endAdr);
  if (endAdr == 0) {
    startAdr = rec;
  } else {
    SetRecNext(endAdr, rec);
  }
  endAdr = rec;
  return rec;
}

void UnlinkRec(Adr rec, Adr& startAdr, Adr& endAdr) {
  if (rec == 0 || startAdr == 0) return;
  JoinNeighbours(RecPrev(rec), 0, RecNext(rec), startAdr, endAdr);
  SetRecNext(rec, 0);
  SetRecPrev(rec, 0);
}

void DeleteRec(Adr rec, Adr& startAdr, Adr& endAdr) {
  if (rec == 0) return;
  UnlinkRec(rec, startAdr, endAdr);
  Adr childStart = 0, childEnd = 0;
  MoveChildrenTo(rec, childStart, childEnd);
  ArenaFree(rec);
  FreeList(childStart, childEnd);
}

void FreeList(Adr& startAdr, Adr& endAdr) {
  while (startAdr != 0) {
    Adr rec = startAdr;
    UnlinkRec(rec, startAdr, endAdr);
    MoveChildrenTo(rec, startAdr, endAdr);
    ArenaFree(rec);
  }
  endAdr = 0;
}

void InsertRec(Adr after, Adr rec, Adr& startAdr, Adr& endAdr) {
  if (rec == 0) return;
  if (startAdr == 0 || after == endAdr) {
    LinkRec(rec, startAdr, endAdr);
    return;
  }
  Adr next = after == 0 ? startAdr : RecNext(after);
  SetRecPrev(rec, after);
  SetRecNext(rec, next);
  JoinNeighbours(after, rec, next, startAdr, endAdr);
}

void ReplaceRec(Adr oldRec, Adr newRec, Adr& startAdr, Adr& endAdr) {
  if (oldRec == 0 || newRec == 0 || oldRec == newRec) return;
  Adr prev = RecPrev(oldRec), next = RecNext(oldRec);
  SetRecPrev(newRec, prev);
  SetRecNext(newRec, next);
  JoinNeighbours(prev, newRec, next, startAdr, endAdr);
  // The old record leaves as a one-record list of its own.
  SetRecNext(oldRec, 0);
  SetRecPrev(oldRec, 0);
  Adr oldStart = oldRec, oldEnd = oldRec;
  DeleteRec(oldRec, oldStart, oldEnd);
}

// Each record is put where the other stood: a before b's old place, b after a's old predecessor.
// Adjacent records are one move; head and tail follow through InsertRec.
void SwapRec(Adr a, Adr b, Adr& startAdr, Adr& endAdr) {
  if (a == 0 || b == 0 || a == b) return;
  if (RecNext(a) == b) {
    UnlinkRec(a, startAdr, endAdr);
    InsertRec(b, a, startAdr, endAdr);
    return;
  }
  if (RecNext(b) == a) {
    UnlinkRec(b, startAdr, endAdr);
    InsertRec(a, b, startAdr, endAdr);
    return;
  }
  Adr beforeA = RecPrev(a), beforeB = RecPrev(b);
  UnlinkRec(a, startAdr, endAdr);
  InsertRec(beforeB, a, startAdr, endAdr);
  UnlinkRec(b, startAdr, endAdr);
  InsertRec(beforeA, b, startAdr, endAdr);
}

void AppendList(Adr& startAdr1, Adr& endAdr1, Adr& startAdr2, Adr& endAdr2) {
  if (startAdr2 == 0 || &startAdr1 == &startAdr2) return;
  if (startAdr1 == 0) {
    startAdr1 = startAdr2;
  } else {
    SetRecNext(endAdr1, startAdr2);
    SetRecPrev(startAdr2, endAdr1);
  }
  endAdr1 = endAdr2;
  startAdr2 = 0;
  endAdr2 = 0;
}

void ReverseList(Adr& startAdr, Adr& endAdr) {
  for (Adr rec = startAdr; rec != 0;) {
    Adr next = RecNext(rec);
    SetRecNext(rec, RecPrev(rec));
    SetRecPrev(rec, next);
    rec = next;
  }
  std::swap(startAdr, endAdr);
}

Adr GroupList(bool draw, Adr& startAdr, Adr& endAdr) {
  if (startAdr == 0) return 0;
  int32_t count = 0;
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) count++;
  Adr group = NewRecord(GroupRecSize, KindGroup, RecLayer(startAdr));
  if (group == 0) {
    Log("Err:GroupList out of memory");
    return 0;
  }
  SetGroupStart(group, startAdr);
  SetGroupEnd(group, endAdr);
  SetGroupCount(group, count);
  startAdr = 0;
  endAdr = 0;
  if (draw) MainVars.Ports.Ui->Redraw();
  return group;
}

Osy TestPoint(Adr rec) {
  // Descends through groups and texts' outline groups to their first drawn member.
  while (rec != 0) {
    switch (RecKind(rec)) {
      case KindPoint:
        return GetOsy(rec + OffPointPos);
      case KindPline: {
        Osy start = GetOsy(rec + OffPlineStart);
        if (RecSize(rec) < OffPlineFirstSeg + PlineSegSize) return start;
        Extended alfa;
        Osy end;
        GetSeg(rec + OffPlineFirstSeg, alfa, end);
        return ArcMidPoint(start, end, alfa);
      }
      case KindSpace: {
        Osy3D start = GetOsy3D(rec + OffSpaceStart);
        if (RecSize(rec) < OffSpaceFirstSeg + SpaceSegSize) return Osy{start.x, start.y};
        Extended alfa;
        Osy3D end;
        GetSeg3D(rec + OffSpaceFirstSeg, alfa, end);
        return ArcMidPoint(Osy{start.x, start.y}, Osy{end.x, end.y}, alfa);
      }
      case KindGroup:
        rec = GroupStart(rec);
        break;
      case KindText:
        rec = TextOwnedGroup(rec);
        break;
      default:
        rec = 0;
    }
  }
  return Osy{};
}

Adr TextOwnedGroup(Adr rec) {
  if (rec == 0 || RecKind(rec) != KindText || RecSize(rec) < TextRecSize) return 0;
  Adr group = TextAdrGroup(rec);
  return ArenaIsLive(group) && RecKind(group) == KindGroup ? group : 0;
}

Adr NewRecord(int32_t size, uint8_t kind, uint8_t layer) {
  if (size < OffExtra + 1) return 0;
  Adr rec = ArenaAlloc(size);
  if (rec == 0) return 0;
  SetRecSize(rec, size);
  SetRecLayer(rec, layer);
  SetRecFlags(rec, FlagNew);
  SetRecKind(rec, kind);
  return rec;
}

// NestIslands: closed outlines grouped as an outer outline followed by the islands directly inside it.
#include "model/pline_ops/nest_islands.h"

#include <unordered_map>
#include <vector>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/geom/box.h"
#include "model/records/record_lists.h"
#include "model/state/log.h"

namespace {

// The envelopes of the closed polylines being nested and the test points of every record, measured
// once: a test point outside a container's envelope is outside the container, which spares most
// PointInside walks when many outlines lie side by side (rows of letters).
struct TNestCache {
  std::unordered_map<Adr, TBox> Boxes;
  std::unordered_map<Adr, Osy> Points;
};

// Whether rec's test point lies inside the closed polyline container.
bool InsideOf(const TNestCache& cache, Adr container, Adr rec) {
  if (container == rec || RecKind(container) != KindPline) return false;
  const auto point = cache.Points.find(rec);
  const Osy p = point != cache.Points.end() ? point->second : TestPoint(rec);
  if (auto box = cache.Boxes.find(container); box != cache.Boxes.end()) {
    const TBox& b = box->second;
    if (p.x < b.MinX || p.x > b.MaxX || p.y < b.MinY || p.y > b.MaxY) return false;
  }
  return EnPline.PointInside(container, p);
}

bool InsideAnyOther(const TNestCache& cache, Adr rec, Adr startAdr) {
  for (Adr other = startAdr; other != 0; other = RecNext(other))
    if (InsideOf(cache, other, rec)) return true;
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
void ReturnNestedIslands(const TNestCache& cache, Adr group, Adr& inStart, Adr& inEnd) {
  Adr islands = RecNext(GroupStart(group));
  std::vector<Adr> nested;
  for (Adr rec = islands; rec != 0; rec = RecNext(rec))
    if (InsideAnyOther(cache, rec, islands)) nested.push_back(rec);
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
  TNestCache cache;
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) {
    cache.Points[rec] = TestPoint(rec);
    if (RecKind(rec) != KindPline) continue;
    EnPline.FindDir(rec);
    Osy min, max;
    EnPline.Envelope(rec, min, max);
    cache.Boxes[rec] = TBox{min.x, min.y, max.x, max.y};
  }
  Adr resultStart = 0, resultEnd = 0;
  while (startAdr != 0) {
    for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) ClearSelected(rec);
    for (Adr rec = startAdr; rec != 0; rec = RecNext(rec))
      if (!InsideAnyOther(cache, rec, startAdr)) SetRecFlags(rec, FlagNew | FlagSelected);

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
        if (!InsideOf(cache, outer, rec)) continue;
        UnlinkRec(rec, startAdr, endAdr);
        AddGroupMember(group, rec);
      }
    }
    for (Adr group = passStart; group != 0; group = RecNext(group))
      if (RecKind(group) == KindGroup) ReturnNestedIslands(cache, group, startAdr, endAdr);
    AppendList(resultStart, resultEnd, passStart, passEnd);
  }
  startAdr = resultStart;
  endAdr = resultEnd;
}

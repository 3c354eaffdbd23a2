// The snap index: built by walking the drawing, then kept up by the pages the arena lists as written.
#include "model/editor/snap_index.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "model/entities/pline.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

bool Competes(Adr rec) {
  switch (RecKind(rec)) {
    case KindPoint:
      return RecSize(rec) >= PointRecSize;
    case KindText:
      return RecSize(rec) >= TextRecSize;
    case KindPline:
      return RecSize(rec) >= OffPlineFirstSeg;
    default:
      return false;
  }
}

bool HasMembers(Adr rec) {
  return RecKind(rec) == KindGroup && RecSize(rec) >= GroupRecSize && GroupStart(rec) != 0;
}

TBox RecordBox(Adr rec) {
  if (RecKind(rec) != KindPline) return PointBox(SnapSpot(rec), 0);
  Osy min, max;
  EnPline.Envelope(rec, min, max);
  return Grown(TBox{min.x, min.y, max.x, max.y}, Eps);
}

std::shared_ptr<const TSegTree> TreeFor(Adr rec) {
  if (RecKind(rec) != KindPline || PlineSegCount(rec) < SnapTreeSegments) return nullptr;
  return std::make_shared<const TSegTree>(rec);
}

// The state of rec that decides the walk: what the index compares to see the drawing's order change.
void NoteLinks(Adr rec, TSnapNode& node) {
  node.Generation = ArenaGeneration(rec);
  node.Next = RecNext(rec);
  node.Kind = RecKind(rec);
  node.GroupStart = HasMembers(rec) ? GroupStart(rec) : 0;
}

bool LinksChanged(Adr rec, const TSnapNode& node) {
  return RecNext(rec) != node.Next || RecKind(rec) != node.Kind ||
         (HasMembers(rec) ? GroupStart(rec) : 0) != node.GroupStart;
}

// Calls f(rec, depth) for the records of first's list and, depth first, of their groups' member
// lists, without recursion; f returns false to stop the walk (then false is returned).
template <class F>
bool WalkFrom(Adr first, F f) {
  std::vector<Adr> resume;  // where to go on after each group being walked
  Adr rec = first;
  while (rec != 0 || !resume.empty()) {
    if (rec == 0) {
      rec = resume.back();
      resume.pop_back();
      continue;
    }
    if (!f(rec, int32_t(resume.size()))) return false;
    if (HasMembers(rec)) {
      resume.push_back(RecNext(rec));
      rec = GroupStart(rec);
    } else {
      rec = RecNext(rec);
    }
  }
  return true;
}

// Adds the records from first on (their groups' members included) to the walk, as records at the
// top level; stops at a record the walk holds already (a broken list). Returns them in walk order.
std::vector<Adr> WalkIn(TSnapIndex& index, Adr first) {
  std::vector<Adr> added;
  std::vector<Adr> groups;  // the groups whose members are being walked, innermost last
  WalkFrom(first, [&](Adr rec, int32_t depth) {
    while (int32_t(groups.size()) > depth) {
      index.Nodes[groups.back()].LastOrder = int32_t(index.Walk.size()) - 1;
      groups.pop_back();
    }
    auto [at, fresh] = index.Nodes.try_emplace(rec);
    if (!fresh) return false;
    TSnapNode& node = at->second;
    NoteLinks(rec, node);
    node.Depth = depth;
    node.Order = node.LastOrder = int32_t(index.Walk.size());
    index.Walk.push_back(rec);
    added.push_back(rec);
    const int64_t firstPage = rec / ArenaPageBytes, lastPage = (rec + ArenaCapacity(rec) - 1) / ArenaPageBytes;
    if (index.PageRecs.size() <= size_t(lastPage)) index.PageRecs.resize(size_t(lastPage) + 1);
    for (int64_t page = firstPage; page <= lastPage; ++page) index.PageRecs[size_t(page)].push_back(rec);
    if (HasMembers(rec)) groups.push_back(rec);
    return true;
  });
  for (; !groups.empty(); groups.pop_back())
    index.Nodes[groups.back()].LastOrder = int32_t(index.Walk.size()) - 1;
  return added;
}

// Gives rec, when it competes, a box in the grid.
void File(TSnapIndex& index, Adr rec, TSnapNode& node) {
  if (!Competes(rec)) return;
  node.Id = index.Grid->Add(RecordBox(rec));
  index.Recs.push_back(rec);
  index.Orders.push_back(node.Order);
  index.Trees.push_back(TreeFor(rec));
  ++index.LiveIds;
}

void Unfile(TSnapIndex& index, TSnapNode& node) {
  if (node.Id < 0) return;
  index.Grid->Remove(node.Id);
  index.Trees[size_t(node.Id)].reset();
  node.Id = -1;
  --index.LiveIds;
}

// A record on a written page, still in the walk, as it is now. Most such records are neighbours of
// the one written: one whose box is the same keeps its id, a large polyline getting a new tree.
void Refile(TSnapIndex& index, Adr rec, TSnapNode& node) {
  NoteLinks(rec, node);
  if (node.Id >= 0 && Competes(rec)) {
    const TBox box = RecordBox(rec), &was = index.Grid->Box(node.Id);
    if (box.MinX == was.MinX && box.MinY == was.MinY && box.MaxX == was.MaxX && box.MaxY == was.MaxY) {
      index.Trees[size_t(node.Id)] = TreeFor(rec);
      return;
    }
  }
  Unfile(index, node);
  File(index, rec, node);
}

void Rebuild(TSnapIndex& index) {
  std::vector<int64_t> written;
  ArenaTakeWritten(written);  // all of it is looked at now
  index.Walk.clear();
  index.Nodes.clear();
  index.PageRecs.clear();
  index.Recs.clear();
  index.Orders.clear();
  index.Trees.clear();
  const std::vector<Adr> walked = WalkIn(index, MainVars.DataStart);
  std::vector<TBox> boxes;
  for (Adr rec : walked) {
    if (!Competes(rec)) continue;
    TSnapNode& node = index.Nodes[rec];
    node.Id = int32_t(index.Recs.size());
    index.Recs.push_back(rec);
    index.Orders.push_back(node.Order);
    boxes.push_back(RecordBox(rec));
    index.Trees.push_back(TreeFor(rec));
  }
  index.LiveIds = index.BuiltIds = int32_t(index.Recs.size());
  index.Grid = std::make_shared<TBoxGrid>(GridFor(boxes));
  index.BuiltStart = MainVars.DataStart;
  index.BuiltEnd = MainVars.DataEnd;
  index.Stale = false;
}

// What a step did to the drawing's top level, worked out from the records whose links changed.
struct TTopChange {
  std::vector<int32_t> Dropped;  // Orders of the records that left the walk
  Adr Appended = 0;              // the first of the records appended at the end, 0 for none
};

// A top-level record whose next record changed (the drawing's head when from is 0): the records
// between it and its new next leave the walk; a new next that the walk does not hold starts records
// appended at the end. False for any change of another form.
bool FollowLink(const TSnapIndex& index, Adr from, int32_t lastOrder, int32_t& droppedUpTo,
                std::unordered_set<Adr>& kept, TTopChange& change) {
  const Adr next = from == 0 ? MainVars.DataStart : RecNext(from);
  int32_t end = int32_t(index.Walk.size());
  if (next == 0) {
    if (MainVars.DataEnd != from) return false;
  } else if (auto at = index.Nodes.find(next); at != index.Nodes.end()) {
    const TSnapNode& node = at->second;
    if (ArenaGeneration(next) != node.Generation || node.Depth != 0 || node.Order <= lastOrder) return false;
    end = node.Order;
    kept.insert(next);
  } else {
    change.Appended = next;
  }
  for (int32_t order = lastOrder + 1; order < end; ++order) {
    const Adr rec = index.Walk[size_t(order)];
    if (rec == 0) continue;
    if (kept.count(rec) != 0) return false;
    change.Dropped.push_back(order);
  }
  droppedUpTo = end == int32_t(index.Walk.size()) ? INT_MAX : end;
  return true;
}

// The records appended from first on: none the walk holds, none met twice, the last at the top
// level being the drawing's end.
bool AppendedAreNew(const TSnapIndex& index, Adr first) {
  std::unordered_set<Adr> seen;
  Adr last = 0;
  const bool fresh = WalkFrom(first, [&](Adr rec, int32_t depth) {
    if (depth == 0) last = rec;
    return index.Nodes.count(rec) == 0 && seen.insert(rec).second;
  });
  return fresh && last == MainVars.DataEnd;
}

// Brings the index up to the records on the written pages; false when it has to be built afresh.
bool Follow(TSnapIndex& index) {
  std::vector<int64_t> pages;
  if (!ArenaTakeWritten(pages)) return false;
  std::vector<Adr> touched;
  for (int64_t page : pages) {
    if (size_t(page) >= index.PageRecs.size()) continue;
    for (Adr rec : index.PageRecs[size_t(page)])
      if (index.Nodes.count(rec) != 0) touched.push_back(rec);
  }
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());

  std::vector<Adr> freed, relinked, refiled;
  for (Adr rec : touched) {
    const TSnapNode& node = index.Nodes.at(rec);
    if (ArenaGeneration(rec) != node.Generation) {
      freed.push_back(rec);
      continue;
    }
    if (LinksChanged(rec, node)) {
      // Only the top level's order is followed; a group's members stay as they were.
      if (node.Depth != 0 || RecKind(rec) != node.Kind || HasMembers(rec) != (node.GroupStart != 0) ||
          (HasMembers(rec) && GroupStart(rec) != node.GroupStart))
        return false;
      relinked.push_back(rec);
    }
    refiled.push_back(rec);
  }
  std::sort(relinked.begin(), relinked.end(),
            [&](Adr a, Adr b) { return index.Nodes.at(a).Order < index.Nodes.at(b).Order; });

  TTopChange change;
  std::unordered_set<Adr> kept;  // records a changed link now leads to
  int32_t droppedUpTo = -1;      // records ordered before this have been dealt with
  if (MainVars.DataStart != index.BuiltStart && !FollowLink(index, 0, -1, droppedUpTo, kept, change))
    return false;
  for (Adr rec : relinked) {
    const TSnapNode& node = index.Nodes.at(rec);
    if (node.Order < droppedUpTo) continue;  // it left the walk itself
    if (!FollowLink(index, rec, node.LastOrder, droppedUpTo, kept, change)) return false;
  }
  if (MainVars.DataEnd != index.BuiltEnd && change.Appended == 0 && droppedUpTo != INT_MAX) return false;
  if (change.Appended != 0 && !AppendedAreNew(index, change.Appended)) return false;
  std::sort(change.Dropped.begin(), change.Dropped.end());
  for (Adr rec : freed)  // a freed record must have left the walk
    if (!std::binary_search(change.Dropped.begin(), change.Dropped.end(), index.Nodes.at(rec).Order)) return false;
  if (change.Dropped.size() + refiled.size() > index.Nodes.size() / 2 + 16) return false;  // most of it

  for (int32_t order : change.Dropped) {
    const Adr rec = index.Walk[size_t(order)];
    Unfile(index, index.Nodes.at(rec));
    index.Nodes.erase(rec);
    index.Walk[size_t(order)] = 0;
  }
  for (Adr rec : refiled) {
    auto at = index.Nodes.find(rec);
    if (at != index.Nodes.end()) Refile(index, rec, at->second);  // else dropped
  }
  if (change.Appended != 0)
    for (Adr rec : WalkIn(index, change.Appended)) File(index, rec, index.Nodes.at(rec));
  index.BuiltStart = MainVars.DataStart;
  index.BuiltEnd = MainVars.DataEnd;
  // Dropped entries only accumulate, and the grid was laid over the records of its build: past
  // those, a fresh build is the better index.
  return index.Grid->Size() <= 2 * index.LiveIds + 1024 && index.Grid->Size() <= 2 * index.BuiltIds + 1024 &&
         index.Walk.size() <= 2 * index.Nodes.size() + 1024;
}

}  // namespace

Osy SnapSpot(Adr rec) {
  return GetOsy(rec + (RecKind(rec) == KindText ? OffTextOrigin : OffPointPos));
}

void UpdateSnapIndex() {
  TSnapIndex& index = MainVars.SnapIndex;
  if (index.Stale || !index.Grid || !Follow(index)) Rebuild(index);
}

void QuerySnapIndex(const TBox& box) {
  TSnapIndex& index = MainVars.SnapIndex;
  index.Grid->Query(box, index.Found);
  std::sort(index.Found.begin(), index.Found.end(),
            [&](int32_t a, int32_t b) { return index.Orders[size_t(a)] < index.Orders[size_t(b)]; });
}

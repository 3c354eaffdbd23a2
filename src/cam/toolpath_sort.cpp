// The greedy nearest-neighbour machining order and the splitting of groups by layer.
#include "cam/toolpath_sort.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include "model/entities/entity_common.h"
#include "model/entities/group.h"
#include "model/entities/pline.h"
#include "model/entities/space.h"
#include "model/pline_ops/pline_edits.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// The scan's starting distance: an object farther than this never wins.
constexpr Extended NoCandidate = 1e9L;

// Reports the percent after each position, stepping the port only when the figure changes.
class TPercentSteps {
 public:
  TPercentSteps(TProgress* port, int n) : Port(port), N(n) {}
  void After(int k) {
    if (Port == nullptr) return;
    const int percent = SortPercent(k, N);
    if (percent == Shown) return;
    Shown = percent;
    Port->Step(percent);
  }

 private:
  TProgress* Port;
  int N;
  int Shown = 0;
};

// Items by position and positions by item, kept through the swaps of the order; item j starts at
// position original[j].
struct TPositions {
  std::vector<int> At;
  std::vector<int> Pos;
  explicit TPositions(const std::vector<int>& original) : At(original.size()), Pos(original) {
    for (size_t j = 0; j < original.size(); ++j) At[size_t(original[j])] = int(j);
  }
  // The item at position k changes places with item w.
  void Place(int k, int w) {
    const int other = At[size_t(k)];
    const int from = Pos[size_t(w)];
    std::swap(At[size_t(k)], At[size_t(from)]);
    Pos[size_t(w)] = k;
    Pos[size_t(other)] = from;
  }
};

// The best candidate so far, ordered as the scan meets them: distance, then position, then start
// before end.
struct TBest {
  Extended D = NoCandidate;
  // A squared distance above this has a root above D for certain (the margin is far beyond the
  // rounding of the root), so the root need not be taken.
  Extended SkipAbove = NoCandidate * NoCandidate * (1 + 1e-12L);
  int Pos = INT_MAX;
  int Item = -1;
  bool End = false;
  bool Beaten(Extended d, int pos, bool end) const {
    if (!(d < NoCandidate)) return false;
    if (d != D) return d < D;
    if (pos != Pos) return pos < Pos;
    return !end && End;
  }
  void Take(Extended d, int pos, int item, bool end) {
    D = d;
    SkipAbove = d * d * (1 + 1e-12L);
    Pos = pos;
    Item = item;
    End = end;
  }
};

// Square cells over a set of points, about two points a cell; a degenerate spread still gets a
// cell size.
struct TCellLayout {
  Osy Min;
  Extended Cell = 1, InvCell = 1;
  int Nx = 1, Ny = 1;

  TCellLayout(const std::vector<Osy>& pts, const std::vector<int>& ids) {
    Extended minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (int id : ids) {
      const Osy& p = pts[size_t(id)];
      if (first) {
        minX = maxX = p.x;
        minY = maxY = p.y;
        first = false;
      }
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    Min = {minX, minY};
    const Extended w = maxX - minX, h = maxY - minY;
    const Extended side = std::max(w, h);
    const Extended count = std::max<Extended>(1, Extended(ids.size()) / 2);
    Cell = side > 0 ? std::max(std::sqrt(std::max(w, side / count) * std::max(h, side / count) / count), side / 4096)
                    : 1;
    InvCell = 1 / Cell;
    Nx = std::max(1, int(std::floor(w / Cell)) + 1);
    Ny = std::max(1, int(std::floor(h / Cell)) + 1);
  }

  // The cell column (or row) of an offset from Min, clamped into the grid. Multiplying by the
  // inverse may file a point on a border one cell over: the search's slack covers that.
  int Column(Extended offset, int n) const {
    return int(double(std::clamp(offset * InvCell, Extended(0), Extended(n - 1))));
  }
  int CellIndex(const Osy& p) const { return Column(p.y - Min.y, Ny) * Nx + Column(p.x - Min.x, Nx); }
  int CellCount() const { return Nx * Ny; }
};

// Candidate points (id 2i the start of item i, 2i+1 its end) in square cells, with deletion.
class TPointGrid {
 public:
  TPointGrid(const std::vector<Osy>& pts, const std::vector<int>& ids) : Layout(pts, ids) { File(pts, ids); }

  // Files the points again in cells fitted to them.
  void Build(const std::vector<Osy>& pts, const std::vector<int>& ids) {
    Layout = TCellLayout(pts, ids);
    File(pts, ids);
  }

  void Remove(int id) {
    const int c = CellOf[size_t(id)];
    if (c < 0) return;
    const int last = Start[size_t(c)] + --Count[size_t(c)];
    const int slot = Slot[size_t(id)];
    const int moved = Ids[size_t(last)];
    Ids[size_t(slot)] = moved;
    SlotPts[size_t(slot)] = SlotPts[size_t(last)];
    Slot[size_t(moved)] = slot;
    CellOf[size_t(id)] = -1;
    --Live;
  }

  // Calls f(id, point) for the points of every cell that may hold one within the best distance so far.
  // A point in ring r around c's cell lies at least (r - 1) cells from c; a thousandth of a cell of
  // slack covers points filed into a neighbouring cell by rounding. best() is asked before each ring.
  template <class F, class B>
  void Near(const Osy& c, F f, B best) const {
    const int Nx = Layout.Nx, Ny = Layout.Ny;
    const int cx = Layout.Column(c.x - Layout.Min.x, Nx), cy = Layout.Column(c.y - Layout.Min.y, Ny);
    const int rMax = std::max({cx, Nx - 1 - cx, cy, Ny - 1 - cy});
    for (int r = 0; r <= rMax; ++r) {
      if (r >= 2 && (Extended(r - 1) - Extended(0.001)) * Layout.Cell > best()) return;
      for (int y = std::max(cy - r, 0); y <= std::min(cy + r, Ny - 1); ++y) {
        const bool edgeRow = y == cy - r || y == cy + r;
        const int step = edgeRow ? 1 : 2 * r;
        for (int x = cx - r; x <= cx + r; x += std::max(step, 1)) {
          if (x < 0 || x >= Nx) continue;
          const size_t cell = size_t(y) * size_t(Nx) + size_t(x);
          for (int s = Start[cell], e = Start[cell] + Count[cell]; s < e; ++s) f(Ids[size_t(s)], SlotPts[size_t(s)]);
        }
      }
    }
  }

  int LiveCount() const { return Live; }
  int CellCount() const { return Layout.CellCount(); }

 private:
  void File(const std::vector<Osy>& pts, const std::vector<int>& ids) {
    Live = int(ids.size());
    Start.assign(size_t(Layout.CellCount()) + 1, 0);
    Count.assign(size_t(Layout.CellCount()), 0);
    // Points never filed keep -1 from the first filing; removed ones were reset by Remove.
    if (CellOf.size() != pts.size()) {
      CellOf.assign(pts.size(), -1);
      Slot.assign(pts.size(), -1);
    }
    for (int id : ids) {
      const int c = Layout.CellIndex(pts[size_t(id)]);
      CellOf[size_t(id)] = c;
      Start[size_t(c) + 1]++;
    }
    for (size_t c = 1; c < Start.size(); ++c) Start[c] += Start[c - 1];
    Ids.assign(ids.size(), 0);
    SlotPts.resize(ids.size());
    for (int id : ids) {
      const int c = CellOf[size_t(id)];
      const int slot = Start[size_t(c)] + Count[size_t(c)]++;
      Ids[size_t(slot)] = id;
      SlotPts[size_t(slot)] = pts[size_t(id)];
      Slot[size_t(id)] = slot;
    }
  }

  TCellLayout Layout;
  int Live = 0;
  std::vector<int> Start, Count, Ids, CellOf, Slot;
  // The points in slot order, so that a cell's points are read from one place.
  std::vector<Osy> SlotPts;
};

// The items in the order of the cells holding their starts (a counting sort).
std::vector<int> ItemsInCellOrder(const std::vector<TSortItem>& items) {
  std::vector<Osy> starts(items.size());
  std::vector<int> ids(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    starts[i] = items[i].Start;
    ids[i] = int(i);
  }
  const TCellLayout layout(starts, ids);
  std::vector<int> cellOf(items.size()), next(size_t(layout.CellCount()) + 1, 0), order(items.size());
  for (size_t i = 0; i < items.size(); ++i) next[size_t(cellOf[i] = layout.CellIndex(starts[i])) + 1]++;
  for (size_t c = 1; c < next.size(); ++c) next[c] += next[c - 1];
  for (size_t i = 0; i < items.size(); ++i) order[size_t(next[size_t(cellOf[i])]++)] = int(i);
  return order;
}

// The start and end of one object of the working list.
TSortItem ItemOf(Adr rec, uint8_t layer) {
  TSortItem item;
  switch (RecKind(rec)) {
    case KindPoint:
      item.Start = item.End = GetOsy(rec + OffPointPos);
      return item;
    case KindPline:
      item.Start = EnPline.StartPt(rec);
      item.End = EnPline.EndPt(rec);
      item.Reversible = true;
      return item;
    case KindSpace: {
      const Osy3D s = EnSpace.StartPt(rec), e = EnSpace.EndPt(rec);
      item.Start = {s.x, s.y};
      item.End = {e.x, e.y};
      return item;
    }
    case KindGroup:
      if (EnGroup.StartPt(rec, layer, item.Start) && EnGroup.EndPt(rec, layer, item.End)) return item;
      break;
    case KindText:
      if (MainVars.TextHooks.StartEndPt != nullptr && MainVars.TextHooks.StartEndPt(rec, item.Start, item.End))
        return item;
      break;
    default:
      break;
  }
  item.Start = item.End = TestPoint(rec);
  return item;
}

bool OnLayer(Adr rec, uint8_t layer) {
  return RecKind(rec) == KindGroup ? EnGroup.Contents(layer, rec) : RecLayer(rec) == layer;
}

TEditAdr EntryOf(Adr rec) {
  return TEditAdr{rec, 0, {}, MainVars.CamOps->CamCnt() > 0 ? MainVars.CamOps->OpOfObject(rec) : std::vector<uint8_t>{}};
}

// Glues the polylines of the working list that belong to the same operations in the same roles (or
// to none), one class at a time, by marking only that class for the join.
void JoinWorking(uint8_t layer, Adr& workStart, Adr& workEnd, TSortReport* report) {
  std::map<std::vector<uint8_t>, std::vector<Adr>> classes;
  for (Adr rec = workStart; rec != 0; rec = RecNext(rec)) {
    if (RecKind(rec) != KindPline) continue;
    ClearSelected(rec);
    classes[EntryOf(rec).Relations].push_back(rec);
  }
  for (auto& [relations, plines] : classes) {
    if (plines.size() < 2) continue;
    for (Adr rec : plines) SetRecFlags(rec, RecFlags(rec) | FlagSelected);
    std::unordered_map<Adr, char> inClass;
    for (Adr rec : plines) inClass[rec] = 1;
    const std::vector<TJoinEnd> ends = JoinReporting(layer, workStart, workEnd);
    for (Adr rec = workStart; rec != 0; rec = RecNext(rec))
      if (RecKind(rec) == KindPline) ClearSelected(rec);
    if (report == nullptr) continue;
    for (const TJoinEnd& end : ends) {
      if (end.Into == end.Rec) continue;
      if (inClass.count(end.Rec) != 0) report->Joined.push_back(TEditAdr{end.Rec, 0, {end.Into}, relations});
    }
  }
}

// One list's ordering without descending into groups; progress only for the outermost list.
void SortList(uint8_t layer, Adr& startAdr, Adr& endAdr, const Osy& startPt, const TSortOptions& options,
              TProgress* progress, TSortReport* report) {
  // The objects are read while they are taken out, unless joining changes them afterwards: one
  // walk over a large drawing instead of two.
  Adr workStart = 0, workEnd = 0;
  std::vector<Adr> recs;
  std::vector<TSortItem> items;
  for (Adr rec = startAdr; rec != 0;) {
    const Adr next = RecNext(rec);
    if (OnLayer(rec, layer)) {
      UnlinkRec(rec, startAdr, endAdr);
      LinkRec(rec, workStart, workEnd);
      if (!options.JoinPlines) {
        recs.push_back(rec);
        items.push_back(ItemOf(rec, layer));
      }
    }
    rec = next;
  }
  if (workStart == 0) return;
  if (options.JoinPlines) {
    JoinWorking(layer, workStart, workEnd, report);
    for (Adr rec = workStart; rec != 0; rec = RecNext(rec)) {
      recs.push_back(rec);
      items.push_back(ItemOf(rec, layer));
    }
  }
  std::vector<TSortStep> order;
  {
    std::optional<TProgressRun> run;
    if (progress != nullptr) run.emplace(*progress, 100);
    order = SortOrderFast(items, startPt, options.ChDirPlines, progress);
    if (progress != nullptr) progress->Step(100);
  }
  // Every working record goes back in the new order; relinking each one over its old links never
  // touches its former neighbours. The new order jumps all over the arena, so each record is asked
  // for a few steps before it is written.
  constexpr size_t Ahead = 16;
  for (size_t k = 0; k < order.size(); ++k) {
    if (k + Ahead < order.size()) __builtin_prefetch(AdrPtr(recs[size_t(order[k + Ahead].Item)]), 1);
    const TSortStep& step = order[k];
    const Adr rec = recs[size_t(step.Item)];
    if (step.Reversed) {
      if (report != nullptr) {
        TEditAdr entry = EntryOf(rec);
        entry.New = {rec};
        report->Reversed.push_back(std::move(entry));
      }
      EnPline.ChangeDir(rec);
    }
    LinkRec(rec, startAdr, endAdr);
  }
}

// The groups on the layer at any depth of the list, inner ones before the group holding them.
std::vector<Adr> GroupsInnerFirst(Adr first, uint8_t layer) {
  std::vector<Adr> groups;
  ForEachDeep(first, [&](Adr rec) {
    if (RecKind(rec) != KindGroup || !EnGroup.Contents(layer, rec)) return false;
    groups.push_back(rec);
    return true;
  });
  std::reverse(groups.begin(), groups.end());
  return groups;
}

void RecountGroup(Adr group) {
  int32_t count = 0;
  for (Adr rec = GroupStart(group); rec != 0; rec = RecNext(rec)) ++count;
  SetGroupCount(group, count);
}

// The layer a member counts on when its group is split: its own, or for a group (one layer by
// then) that of its first member that is not a group; -1 for an empty group.
int MemberLayer(Adr rec) {
  int layer = -1;
  if (RecKind(rec) != KindGroup) return RecLayer(rec);
  ForEachDeep(GroupStart(rec), [&](Adr m) {
    if (layer < 0 && RecKind(m) != KindGroup) layer = RecLayer(m);
    return layer < 0;
  });
  return layer;
}

// Splits one group whose direct members lie on several layers; members without a layer (empty
// groups) go with the first new group. True when replaced.
bool DivideGroup(Adr group, Adr& startAdr, Adr& endAdr, std::vector<TEditAdr>* replaced) {
  std::map<int, std::vector<Adr>> byLayer;
  std::vector<Adr> unplaced;
  for (Adr rec = GroupStart(group); rec != 0; rec = RecNext(rec)) {
    const int layer = MemberLayer(rec);
    (layer < 0 ? unplaced : byLayer[layer]).push_back(rec);
  }
  if (byLayer.size() < 2) return false;
  std::vector<Adr> news;
  for (size_t k = 0; k < byLayer.size(); ++k) {
    const Adr g = NewRecord(GroupRecSize, KindGroup, 0);
    if (g == 0) {
      for (Adr made : news) ArenaFree(made);
      return false;
    }
    news.push_back(g);
  }
  TEditAdr entry = EntryOf(group);
  Adr members = GroupStart(group), membersEnd = GroupEnd(group);
  Adr after = group;
  size_t k = 0;
  for (auto& [layer, recs] : byLayer) {
    const Adr g = news[k];
    SetRecLayer(g, uint8_t(layer));
    Adr gs = 0, ge = 0;
    if (k == 0) recs.insert(recs.end(), unplaced.begin(), unplaced.end());
    for (Adr rec : recs) {
      UnlinkRec(rec, members, membersEnd);
      LinkRec(rec, gs, ge);
    }
    SetGroupStart(g, gs);
    SetGroupEnd(g, ge);
    RecountGroup(g);
    InsertRec(after, g, startAdr, endAdr);
    after = g;
    ++k;
  }
  SetGroupStart(group, 0);
  SetGroupEnd(group, 0);
  SetGroupCount(group, 0);
  DeleteRec(group, startAdr, endAdr);
  if (replaced != nullptr) {
    entry.New = news;
    replaced->push_back(std::move(entry));
  }
  return true;
}

}  // namespace

int SortPercent(int64_t k, int64_t n) {
  if (n <= 0) return 100;
  const int64_t nn = n * n, left = (n - k) * (n - k);
  return int((2 * (nn - left) * 100 + nn) / (2 * nn));
}

std::vector<TSortStep> SortOrderPlainScan(const std::vector<TSortItem>& input, const Osy& start, bool chDir,
                                          TProgress* progress) {
  const int n = int(input.size());
  std::vector<TSortItem> items = input;
  std::vector<int> ids(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) ids[size_t(i)] = i;
  std::vector<TSortStep> order;
  order.reserve(size_t(n));
  TPercentSteps percent(progress, n);
  Osy c = start;
  for (int k = 0; k < n; ++k) {
    Extended best = NoCandidate;
    int winner = k;
    bool reversed = false;
    for (int j = k; j < n; ++j) {
      const TSortItem& item = items[size_t(j)];
      Extended d = Dist2D(c, item.Start);
      if (d < best) {
        best = d;
        winner = j;
        reversed = false;
      }
      if (chDir && item.Reversible) {
        d = Dist2D(c, item.End);
        if (d < best) {
          best = d;
          winner = j;
          reversed = true;
        }
      }
    }
    if (reversed) std::swap(items[size_t(winner)].Start, items[size_t(winner)].End);
    std::swap(items[size_t(k)], items[size_t(winner)]);
    std::swap(ids[size_t(k)], ids[size_t(winner)]);
    order.push_back(TSortStep{ids[size_t(k)], reversed});
    c = items[size_t(k)].End;
    percent.After(k + 1);
  }
  return order;
}

std::vector<TSortStep> SortOrderFast(const std::vector<TSortItem>& items, const Osy& start, bool chDir,
                                     TProgress* progress) {
  const int n = int(items.size());
  // Items renamed in the order of the cells holding their starts: the walk moves through space,
  // so what is kept per item is then read from near places rather than from all over memory.
  const std::vector<int> original = ItemsInCellOrder(items);
  std::vector<Osy> pts(size_t(2 * n));
  std::vector<int> ids;
  ids.reserve(size_t(2 * n));
  for (int j = 0; j < n; ++j) {
    const TSortItem& item = items[size_t(original[size_t(j)])];
    pts[size_t(2 * j)] = item.Start;
    pts[size_t(2 * j + 1)] = item.End;
    ids.push_back(2 * j);
    if (chDir && item.Reversible) ids.push_back(2 * j + 1);
  }
  TPointGrid grid(pts, ids);
  TPositions positions(original);
  std::vector<char> done(size_t(n), 0);
  std::vector<TSortStep> order;
  order.reserve(size_t(n));
  TPercentSteps percent(progress, n);
  Osy c = start;
  for (int k = 0; k < n; ++k) {
    TBest best;
    grid.Near(
        c,
        [&](int id, const Osy& p) {
          // Dist2D's own arithmetic, its root taken only when it may win.
          const Extended dx = c.x - p.x, dy = c.y - p.y, d2 = dx * dx + dy * dy;
          if (d2 > best.SkipAbove) return;
          const Extended d = std::sqrt(d2);
          if (d > best.D) return;
          const int item = id / 2;
          const bool end = (id & 1) != 0;
          const int pos = positions.Pos[size_t(item)];
          if (best.Beaten(d, pos, end)) best.Take(d, pos, item, end);
        },
        [&] { return best.D; });
    const int winner = best.Item >= 0 ? best.Item : positions.At[size_t(k)];
    positions.Place(k, winner);
    done[size_t(winner)] = 1;
    grid.Remove(2 * winner);
    grid.Remove(2 * winner + 1);
    const bool reversed = best.Item >= 0 && best.End;
    order.push_back(TSortStep{original[size_t(winner)], reversed});
    c = pts[size_t(2 * winner + (reversed ? 0 : 1))];
    percent.After(k + 1);
    // Keep about two points a cell as the grid empties, so that searches stay short.
    if (grid.LiveCount() > 0 && grid.LiveCount() * 2 < grid.CellCount()) {
      ids.erase(std::remove_if(ids.begin(), ids.end(), [&](int id) { return done[size_t(id / 2)] != 0; }), ids.end());
      grid.Build(pts, ids);
    }
  }
  return order;
}

void Sort(uint8_t layer, Adr& startAdr, Adr& endAdr, const Osy& startPt, const TSortOptions& options,
          TProgress* progress, TSortReport* report) {
  if (options.SortGroups) {
    // Group contents first, inner groups before the groups holding them, each from startPt.
    for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) {
      if (RecKind(rec) != KindGroup || !EnGroup.Contents(layer, rec)) continue;
      for (Adr group : GroupsInnerFirst(GroupStart(rec), layer)) {
        Adr gs = GroupStart(group), ge = GroupEnd(group);
        SortList(layer, gs, ge, startPt, options, nullptr, report);
        SetGroupStart(group, gs);
        SetGroupEnd(group, ge);
        RecountGroup(group);
      }
      Adr gs = GroupStart(rec), ge = GroupEnd(rec);
      SortList(layer, gs, ge, startPt, options, nullptr, report);
      SetGroupStart(rec, gs);
      SetGroupEnd(rec, ge);
      RecountGroup(rec);
    }
  }
  SortList(layer, startAdr, endAdr, startPt, options, progress, report);
}

void DivideGroups(Adr& startAdr, Adr& endAdr, std::vector<TEditAdr>* replaced) {
  // Every group with the list holding it, inner groups first.
  struct TPlace {
    Adr Group;
    Adr Parent;  // 0: the top-level list
  };
  std::vector<TPlace> places;
  std::vector<Adr> parents;
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) {
    if (RecKind(rec) != KindGroup) continue;
    places.push_back({rec, 0});
    parents.push_back(rec);
  }
  for (size_t i = 0; i < parents.size(); ++i) {
    for (Adr m = GroupStart(parents[i]); m != 0; m = RecNext(m)) {
      if (RecKind(m) != KindGroup) continue;
      places.push_back({m, parents[i]});
      parents.push_back(m);
    }
  }
  // Breadth first: the reverse visits every inner group before the group that holds it.
  for (auto place = places.rbegin(); place != places.rend(); ++place) {
    if (place->Parent == 0) {
      DivideGroup(place->Group, startAdr, endAdr, replaced);
      continue;
    }
    Adr gs = GroupStart(place->Parent), ge = GroupEnd(place->Parent);
    if (DivideGroup(place->Group, gs, ge, replaced)) {
      SetGroupStart(place->Parent, gs);
      SetGroupEnd(place->Parent, ge);
      RecountGroup(place->Parent);
    }
  }
}

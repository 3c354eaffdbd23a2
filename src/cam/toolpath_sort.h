// The machining order of a tool layer: the greedy nearest-neighbour ordering of a list's objects
// (Sort), its two interchangeable order searches, and the splitting of groups by layer.
#pragma once
#include <cstdint>
#include <vector>

#include "model/geom/geometry.h"
#include "model/records/arena.h"
#include "model/state/glob.h"
#include "platform/progress.h"

// The options of one ordering run ("Obsah skupin", "Spojování pline", "Změny směrů polylin").
struct TSortOptions {
  bool SortGroups = false;
  bool JoinPlines = false;
  bool ChDirPlines = false;
};

// What a run replaced, for the caller's edit report: polylines glued into others (New the record
// they ended in) and polylines reversed (New the same record). Relations are the operation list's
// answer taken before the change, since a glued record is gone afterwards.
struct TSortReport {
  std::vector<TEditAdr> Joined;
  std::vector<TEditAdr> Reversed;
};

// Orders the objects of layer found at the top level of startAdr..endAdr, starting from startPt,
// and moves them in their new order to the end of that list. An object counts with its start and
// end: a point its position, a polyline its first and last point, a 3D polyline their plan (never
// reversed), a group (on the layer when TEnGroup::Contents says so) its first and last point on the
// layer, a text the start of its first and the end of its last stroke. An object with no such
// points counts at its test point. Nothing happens when no object lies on the layer. Progress
// (when given) counts percent, stepping only when the figure changes; report (when given) receives
// the joined and reversed polylines.
void Sort(uint8_t layer, Adr& startAdr, Adr& endAdr, const Osy& startPt, const TSortOptions& options,
          TProgress* progress = nullptr, TSortReport* report = nullptr);

// Every group at any depth of the list, inner groups first, whose members lie on more than one
// layer is replaced at its place by one new group per layer (ascending), holding that layer's
// members in their order; a group wholly on one layer keeps its record. Each replaced group is
// appended to replaced as {group, 0, new groups, its relations}. Groups whose new records cannot be
// allocated stay as they are.
void DivideGroups(Adr& startAdr, Adr& endAdr, std::vector<TEditAdr>* replaced = nullptr);

// One object as the order search sees it.
struct TSortItem {
  Osy Start;
  Osy End;
  bool Reversible = false;  // a 2D polyline: with ChDirPlines its end is a candidate too
};

// One position of the order: the item placed there and whether it runs from its end.
struct TSortStep {
  int Item = 0;
  bool Reversed = false;
};

// The greedy order: from c, the candidate nearest in plan (Dist2D) wins, only when strictly nearer
// than 1e9 and than every earlier candidate, candidates taken by the items' current positions (the
// winner swaps places with the item at the position being filled) and a reversible item's start
// before its end; with no candidate nearer than 1e9 the item at the position stays. c moves to the
// winner's end (its start when reversed). progress gets percent after each position.
// SortOrderPlainScan is that scan written out, n*n/2 distances; SortOrderFast gives the same steps
// from a grid over the candidate points with deletion.
std::vector<TSortStep> SortOrderPlainScan(const std::vector<TSortItem>& items, const Osy& start, bool chDir,
                                          TProgress* progress = nullptr);
std::vector<TSortStep> SortOrderFast(const std::vector<TSortItem>& items, const Osy& start, bool chDir,
                                     TProgress* progress = nullptr);

// The progress figure after k of n positions: round((n^2 - (n - k)^2) * 100 / n^2).
int SortPercent(int64_t k, int64_t n);

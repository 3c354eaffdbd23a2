// Record helpers shared by the entity kinds: byte copies, freeing loose records, kind dispatch.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/geom/geometry.h"
#include "model/records/arena.h"
#include "model/records/records.h"

// The most segments an operation may give a polyline it derives (chords, split arcs): beyond it the
// operation refuses instead of filling the arena.
constexpr int32_t PlineMaxSegs = 1000000;

// A new, unlinked record holding the bytes of rec from Size on (Next and Prev 0); 0 for rec 0 or
// when the arena is exhausted.
Adr CloneRecord(Adr rec);
// Clears the record's selected mark.
void ClearSelected(Adr rec);
// Deletes a record that is in no list (with what it owns).
void FreeLoose(Adr rec);
// Deletes a record from the list it is in; one that is in no list is only freed.
void DeleteFrom(Adr rec, Adr& startAdr, Adr& endAdr);
// Appends rec to the group's member list and counts it.
void AddGroupMember(Adr group, Adr rec);
// Takes the one record of a private list out of it: the record is then in no list.
Adr TakeOnly(Adr& startAdr, Adr& endAdr);

// The planar envelope of any record, by its kind (a text's as its layout left it); false for a
// kind without one (an empty group). min and max are written only on true.
bool EntityEnvelope(Adr rec, Osy& min, Osy& max);
// Grows min..max to hold other.
inline void UniteBox(Osy& min, Osy& max, const Osy& otherMin, const Osy& otherMax) {
  min.x = std::min(min.x, otherMin.x);
  min.y = std::min(min.y, otherMin.y);
  max.x = std::max(max.x, otherMax.x);
  max.y = std::max(max.y, otherMax.y);
}

// Visits the records of the list that starts at first, at any depth, a group before its members,
// without recursion (a nesting of any depth cannot exhaust the stack). f(rec) answers whether to
// descend when rec is a group.
template <class F>
void ForEachDeep(Adr first, F f) {
  std::vector<Adr> resume;  // where to go on after each group being descended
  Adr rec = first;
  while (rec != 0 || !resume.empty()) {
    if (rec == 0) {
      rec = resume.back();
      resume.pop_back();
      continue;
    }
    bool descend = f(rec) && RecKind(rec) == KindGroup && GroupStart(rec) != 0;
    if (descend) {
      resume.push_back(RecNext(rec));
      rec = GroupStart(rec);
    } else {
      rec = RecNext(rec);
    }
  }
}

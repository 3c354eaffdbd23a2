// The mutual cutting of polylines behind PlineTrunc and Weld.
#pragma once
#include <cstdint>
#include <vector>

#include "model/records/arena.h"

// A record to be cut and the index of the input it came from.
struct TCutItem {
  Adr Rec;
  int32_t Index;
};

// Cuts the records (in no list) at the points where CrossTestSect finds them meeting, in the order of
// PlineTrunc: the first work entry is tested against every later one whose envelope overlaps it
// (within Eps); a split entry gives way to its pieces at the end of the work list, and an entry
// that no later one cuts is finished. With sameIndexApart, entries of one index are not tested
// against each other (Weld). Returns the finished records (in no list) in the order they finished,
// with their indexes; records that were cut are freed. Records other than polylines pass uncut.
std::vector<TCutItem> CutMutually(const std::vector<TCutItem>& items, bool sameIndexApart);

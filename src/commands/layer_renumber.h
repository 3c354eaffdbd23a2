// Deleting, inserting and exchanging tool layers: the records of T1..T64 are renumbered together
// with their tools and the CAM operations that name them, so that layer n always keeps tool n.
#pragma once
#include <string>

// The layer an answer names: upper-cased and compared with "T1" .. "T64"; 0 when none.
int ToolLayerOfName(const std::string& answer);

// Each acts on the drawing list, Glob.Tool and the operation list; n, a, b in 1..64. Records that
// go leave their operations as DELETE's do. True when anything changed, which then also marks the
// drawing unsaved and clears the undo ring (an older snapshot would bring records back under
// layer numbers whose tools have moved).
// Deletes layer n's records; layers n + 1..64 move down with their tools, tool 64 stays as it was.
bool DeleteToolLayer(int n);
// Deletes layer 64's records; layers n..63 move up with their tools, tool n stays as it was.
bool InsertToolLayer(int n);
// Swaps the records and tools of layers a and b.
bool ExchangeToolLayers(int a, int b);

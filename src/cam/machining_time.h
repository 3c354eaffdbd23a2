// Path lengths and estimated machining times of one layer, as the statistics and the export report
// show them.
#pragma once
#include <array>

#include "model/geom/geometry.h"
#include "model/records/arena.h"
#include "model/state/glob.h"
#include "model/state/tool_records.h"

// The walk of one layer's records in machining order: N records, S path length, D rapid distance
// (from the origin, between the records, back to the origin once FinishLayerWalk ran), B the
// return distances from each record's end to its start, P the current point.
struct TLayerWalk {
  int N = 0;
  Extended S = 0, D = 0, B = 0;
  Osy P;
};

// Adds a point, polyline, 3D polyline or text (a text counts itself, then walks the polylines it
// explodes into, which lie on its layer). Groups add nothing: the caller visits their members.
void WalkLayerRecord(Adr rec, TLayerWalk& walk);
// The travel back to the origin after the last record.
void FinishLayerWalk(TLayerWalk& walk);
// The walks of layers 1..68 ([0] unused) over the list from first in one pass: every record in
// list order, members of groups whatever the group's layer, each layer then back to the origin.
using TLayerWalks = std::array<TLayerWalk, LayerCount + 1>;
TLayerWalks WalkLayers(Adr first);
// The walk of one layer (as WalkLayers gives it).
TLayerWalk WalkLayer(Adr first, int layer);

// Seconds: plunging, cutting, rapid travel, dwells.
struct TLayerTimes {
  Extended Plunge = 0, Feed = 0, Rapid = 0, Dwell = 0;
  Extended Total() const { return Plunge + Feed + Rapid + Dwell; }
};

// The time estimate of a tool layer from its walk: every used pass cuts the whole length, plunges
// each record from the depth before, travels vertically 2·PrejezdNadMat plus both depths per record
// and pass, and the rapid chain once (object by object) or once per pass (pass by pass). A zero
// feed, plunge feed or rapid speed leaves its part out; no records, no time.
TLayerTimes LayerTimes(const TTool& tool, const TSpolParObr& par, const TLayerWalk& walk);

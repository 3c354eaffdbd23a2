// Hatching: parallel straight lines clipped to an area group (its first member the outer outline,
// the others its islands), made as one-segment polylines.
#pragma once
#include <vector>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

// More lines than this for one area make no hatch: a typo in the spacing must not run for ever.
constexpr Extended MaxHatchLines = 1000000;

enum class THatchResult { Made, Nothing, TooMany };

struct THatchPiece {
  Osy S, E;
};

// The pieces the area keeps of the lines dist apart at angle (radians), in the order the lines
// are cut: each line cut at every crossing with a segment of the area in the area's segment order,
// the remainder of each cut examined again after all lines before it. Nothing for a spacing below
// Eps; TooMany (lineCount holds the count) when the lines would exceed MaxHatchLines.
THatchResult HatchPieces(Adr group, Extended angle, Extended dist, std::vector<THatchPiece>& pieces,
                         Extended& lineCount);
// HatchPieces made into records on layer 67 (Glob.HatchLayerKot) or the current layer, appended to
// the drawing list loose or as one group (Glob.HatchGroup). TooMany is logged
// "Err:Too many hatch lines (n)".
THatchResult Hatch(Adr group, Extended angle, Extended dist);

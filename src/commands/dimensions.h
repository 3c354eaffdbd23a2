// Dimensions built from plain records: extension lines, a dimension line or arc, arrowheads and
// one text, bound into one group per dimension (Glob.DimGroup) or appended loose, on layer 67
// (Glob.DimLayerKot) or the current layer. The text is Glob.CurText as the command set it up
// from Glob.DimTextStyle; an empty one is written as "?". Results go to the drawing list.
#pragma once
#include <cstdint>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

// The layer dimensions go to.
uint8_t DimLayer();
// The width of Glob.CurText's frame as laid out without rotation, measured on a private record;
// Glob.CurText is left as it was.
Extended DimTextWidth();
// The two-segment arrowhead with its tip at tip pointing towards -x (tails to the right) when
// toMinus, else towards +x; then turned about its tip by angle. Appended to the list.
Adr ArrowAdd(const Osy& tip, bool toMinus, Extended angle, uint8_t layer, Adr& startAdr, Adr& endAdr);

// The layout cases shared by the linear and the angular dimensions: the measured length h against
// the arrowhead length a and the text width w.
enum class TDimFit { Inside = 1, Outside = 2, InsideTextBeyond = 3, OutsideTextBeyond = 4 };
TDimFit DimFitCase(Extended h, Extended a, Extended w);

void DimHor(const Osy& p1, const Osy& p2, const Osy& loc);
void DimVert(const Osy& p1, const Osy& p2, const Osy& loc);
void DimRot(Osy p1, Osy p2, const Osy& loc);

// The angle DimAngle dimensions: the arc starts on the ray at start (radians) and runs
// counter-clockwise by sweep to the other ray, passing by loc's direction.
void DimAngleSweep(const Osy& vert, const Osy& p1, const Osy& p2, const Osy& loc, Extended& start,
                   Extended& sweep);
void DimAngle(const Osy& vert, const Osy& p1, const Osy& loc, const Osy& p2);
// The leader along a chain of one-segment polylines (its legs, in order); nothing for no legs.
void DimLeader(Adr startLines, Adr endLines);

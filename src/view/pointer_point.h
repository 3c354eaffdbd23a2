// The pointer's point: pixel to drawing point, grid snap, orthogonal mode, and the rubber-band measure.
#pragma once
#include <string>

#include "model/geom/geometry.h"
#include "model/state/main_vars.h"

// Grid snap: each coordinate to the nearest multiple of SnapDist from SnapStart (ties to even). An
// unusable step (zero, not finite) leaves that coordinate as it is.
Osy GridSnap(const Osy& p);
// Orthogonal mode: the point moved onto the horizontal or vertical through from, whichever it lies
// nearer to (the horizontal on a tie).
Osy OrthoSnap(const Osy& p, const Osy& from);
// PosMouse from NewPosPix, then grid snap and orthogonal mode where the switches and the pointer
// mode (the current Move) let them apply; neither applies while object snap is enabled.
void PointerPosition();
// The snap aperture's radius in drawing units: OsnapSize / (2 BoduNaMm).
Extended OsnapRadius();
// Half the pick box in drawing units: SelectSize / (2 BoduNaMm).
Extended PickHalf();
// The point a click takes: the object snap point when snap is enabled, searching and found one,
// else the pointer's point.
Osy ClickPoint();
// The rubber band's measure by the current Move (LabelParam), numbers in the DecNum format; empty
// for the modes that measure nothing.
std::string MeasureText();

// The segment the arc and tangent rubber bands show for the point p: mmArc the arc from ArcStart to
// ArcEnd that p would give as ARC's third point; mmArcTg the arc leaving ArcStart along Tangent to p;
// mmLineTg the line from PickPoint along Tangent, as long as p is from ArcStart. H is the turn the
// arc comes from and Limited tells that it had to be held to a quarter turn.
struct TArcPreview {
  Osy S, E;
  Extended Alfa = 0;
  Extended H = 0;
  bool Limited = false;
};
TArcPreview ArcPreview(TMouseMove move, const Osy& p);

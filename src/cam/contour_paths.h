// Contour toolpaths: tool centre paths beside points, open and closed polylines, inside, outside or
// on both sides, climb or conventional, with tangent lead arcs and optional 3D corner lifts.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

// The parameters of one contour run as the operation record keeps them (angles in radians).
// Inside and Outside both set is "Oboje"; Outside alone is "Zvenčí / Vpravo".
struct TContourPar {
  int La = 1;
  bool Inside = false;
  bool Outside = true;
  bool Revers = true;     // islands machined from the other side
  bool Sousledne = true;  // climb for a spindle turning clockwise
  bool TgIn = false;
  bool TgOut = false;
  Extended TgUhel = Pi / 4;
  Extended TgPolomer = 1;
  Extended Pridavek = 0;
  bool Fillet = false;
  bool Corner3D = false;
  Extended Corner3DUhel = 170 * Pi / 180;
};

// What a run counted: objects whose path could not be made and pairs of paths that cross.
struct TContourCount {
  int Loops = 0;
  int Crossings = 0;
};

// The pairs (i, j), i < j, of polylines of the list (points and other kinds count as members but
// never cross) whose envelopes overlap and which CrossTest finds meeting, in the order of a plain
// scan over all pairs; with firstOnly it stops at the first. Envelopes are swept by their left sides,
// so only pairs that can meet are tested.
std::vector<std::pair<int, int>> CrossingPairs(Adr startAdr, bool firstOnly);

// The contour's paths for the working list (points and polylines; consumed and freed), offset by
// d (the tool's distance plus the allowance), appended to the output list on par.La. Step by step:
// the optional pre-rounding, the nesting into outer outlines and islands, one path per loop of
// every object, and (without 3D corners) the crossing count. Every object that gives no path
// counts as a loop. progress, when given, is told how many objects are done.
class TProgress;
TContourCount ContourToolpaths(const TContourPar& par, Extended d, Adr& workStart, Adr& workEnd, Adr& outStart,
                               Adr& outEnd, TProgress* progress = nullptr);

// One closed polyline's paths (the offsets of GenOffsetClose, each reversed when s), with the leads
// of par; false with "Err:No object to contour" when there is no offset.
bool ClosedContour(Adr o, bool inside, bool s, const TContourPar& par, Extended d, Adr& outStart, Adr& outEnd);
// One open polyline's path: beside it on one side, or the closed slot path round it for "Oboje".
bool OpenContour(Adr o, bool inside, bool outside, bool s, const TContourPar& par, Extended d, Adr& outStart,
                 Adr& outEnd);
// The circle of radius d round a point, with the leads of par, reversed for climb.
bool PointContour(Adr o, const TContourPar& par, Extended d, Adr& outStart, Adr& outEnd);

// The 3D closed contour: the offset path lifted into the sharp corners of o (3D polylines).
bool ClosedContour3D(Adr o, bool inside, bool s, const TContourPar& par, Extended d, Adr& outStart, Adr& outEnd);

// The 3D corner path of one closed or open polyline at height z = -(final depth): every corner
// that turns by more than pi - lambda towards the material (cornerLeft: counter-clockwise turns)
// rises to height 0 at dStar / |cos(K/2)| from its vertex and comes back. 0 when nothing is made.
Adr CornerPath3D(Adr pline, bool cornerLeft, Extended z, Extended dStar, Extended lambda, uint8_t la);

// Moves the end of every rising segment of the 3D path, in plan, to its nearest crossing with the
// plan path (the start of the segment itself excepted when self is set).
void TrimRising(Adr path3d, Adr planPath, bool self);

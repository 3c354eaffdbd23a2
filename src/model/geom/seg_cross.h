// Segment primitives: where two line or arc segments meet, and the nearest point of one segment.
#pragma once
#include "model/geom/angles.h"
#include "model/geom/geometry.h"

// A segment is S->E with the signed included angle alfa; |alfa| <= Eps is a straight line.
// None of these allocate; all compute in extended precision. Outputs p1/p2 are meaningful only
// up to the returned count (0, 1 or 2).

// True when |alfa| marks an arc rather than a straight segment.
inline bool IsArc(Extended alfa) {
  return alfa > Eps || alfa < -Eps;
}

// Whether theta lies in the counter-clockwise range lower..upper with a slack of Eps; the range
// wraps through 0 when upper <= lower.
bool AngleInRange(Extended theta, Extended lower, Extended upper);
// The counter-clockwise angular range of an arc: its start and end radial angles, exchanged
// for a clockwise arc.
void ArcRange(const Osy& s, const Osy& e, Extended alfa, Extended& lower, Extended& upper);

// Foot of p on the line s->e; true when the foot lies on the segment (slack Eps at both ends).
// The foot and distance are returned in every case.
bool PerpLine(const Osy& p, const Osy& s, const Osy& e, Extended& distance, Osy& foot);
// Nearest point of the arc's circle in the direction of p; true when it lies on the arc.
bool PerpArc(const Osy& p, const Osy& s, const Osy& e, Extended alfa, Extended& distance, Osy& foot);

// Line s1->e1 with line s2->e2. Two points are the ends of a collinear overlap, ordered from s1.
int SegCrossLL(const Osy& s1, const Osy& e1, const Osy& s2, const Osy& e2, Osy& p1, Osy& p2);
// Line ls->le with arc as->ae; two points ordered along the line.
int SegCrossLA(const Osy& ls, const Osy& le, const Osy& as, const Osy& ae, Extended alfa, Osy& p1, Osy& p2);
// The same crossings ordered along the arc instead.
int SegCrossAL(const Osy& ls, const Osy& le, const Osy& as, const Osy& ae, Extended alfa, Osy& p1, Osy& p2);
// Arc with arc; on a common circle the result describes their overlap.
int SegCrossAA(const Osy& s1, const Osy& e1, Extended alfa1, const Osy& s2, const Osy& e2, Extended alfa2,
               Osy& p1, Osy& p2);
// Any two segments; two results always come ordered along segment 1.
int SegCross(const Osy& s1, const Osy& e1, Extended alfa1, const Osy& s2, const Osy& e2, Extended alfa2,
             Osy& p1, Osy& p2);
// SegCross of segments whose arcs were measured already: g1 and g2 are the ArcGeom of an arc
// segment (not read for a line). The results are SegCross's, to the last bit.
int SegCrossOf(const Osy& s1, const Osy& e1, Extended alfa1, const TArcGeom& g1, const Osy& s2, const Osy& e2,
               Extended alfa2, const TArcGeom& g2, Osy& p1, Osy& p2);
// Whether segment 1 ending where segment 2 starts certainly gives SegCross at most one point, the
// joint: tested on vectors with a margin around the primitives' own angle tests. False when unsure
// (short chords, arcs near a full turn, nearly tangent or concentric circles); g1 and g2 as for
// SegCrossOf.
bool MeetOnlyAtJoint(const Osy& s1, const Osy& e1, Extended alfa1, const TArcGeom& g1, const Osy& s2, const Osy& e2,
                     Extended alfa2, const TArcGeom& g2);

// Cubic Bézier curves replaced by straight or arc segments of the polyline under construction.
#pragma once
#include "model/geom/geometry.h"
#include "model/records/arena.h"

// A curve is its four control points p0..p3; p0 is the current point of the polyline the caller
// is building (PlineBegin .. PlineEnd). Flatness is the area (mm²) below which the two triangles
// of a piece's control polygon count as straight; tolerance the largest distance (mm) allowed
// between a piece's flattening and the segment that replaces it. Pieces are halves, quarters ...
// of the curve (de Casteljau at t = 1/2), at most MaxBezierDepth halvings deep: a piece that deep
// is taken as straight. A negative or NaN flatness or tolerance counts as 0.
constexpr int MaxBezierDepth = 20;

// A temporary polyline of straight segments from p0 to p3, in no list; a point record when the
// curve is shorter than Eps, 0 when the arena is full. The caller frees it with FreeLoose. The
// polyline under construction is left exactly as it was.
Adr FlattenBezier(const Osy& p0, const Osy& p1, const Osy& p2, const Osy& p3, Extended flatness);

// Appends straight segments from p0 to p3 to the polyline under construction (each with
// PlineSeg's merge distance Glob.InputFiltr); every piece end widens min..max. A curve whose
// flattening has no segment (all of it within Eps of p0) adds nothing.
void BezierToLines(const Osy& p0, const Osy& p1, const Osy& p2, const Osy& p3, Extended flatness,
                   Extended tolerance, Osy& min, Osy& max);

// The same with arc segments where a piece fits an arc (0.95 times the included angle of the arc
// through the piece's ends and its flattening's half-length point, so a little flatter), and
// straight segments where the piece is straight.
void BezierToArcs(const Osy& p0, const Osy& p1, const Osy& p2, const Osy& p3, Extended flatness,
                  Extended tolerance, Osy& min, Osy& max);

// Every geometric tolerance of the model, named once, with why it is what it is. Coordinates are
// millimetres and angles radians. The values were chosen for drawings within 10^6 mm of the origin
// (the far start values of the searches): there extended arithmetic rounds at about 10^-13 mm and
// doubles at about 10^-10 mm, so each absolute tolerance below stays well above the rounding.
#pragma once

// ---- the primitives ----

// The one tolerance for "equal", "zero", "inside" and "straight" tests (mm, or rad for angles).
constexpr long double Eps = 1e-6L;
// NormAngle's quadrant snap and DirAngle's full-turn snap (rad): a few units in the last place of 2pi.
constexpr long double AngleSnapTol = 1e-15L;

// ---- shortcuts before the primitives (seg_cross.cpp, segment_index.cpp) ----
// Each leaves room around the primitives' own slack Eps, so a shortcut never decides what a
// primitive would have decided otherwise.

// A segment farther than this from the line through another lies clearly on one side of it.
constexpr long double ClearApartMargin = 3 * Eps;
// The angle a direction must lie outside a joint's wedge by, to be clearly outside it.
constexpr long double JointMargin = 4 * Eps;
// The wedge test takes only arcs shorter than a full turn by this much (rad), whose wedges are then
// well short of a half turn.
constexpr long double WedgeArcShortfall = 0.2L;
// The sector tests take only arcs shorter than a half turn by this much (rad).
constexpr long double SectorArcShortfall = 0.1L;
// The growth of a segment's envelope for the indexes: a line's, and an arc's plus its share per
// millimetre of radius (the centre and radius are derived, so their rounding grows with the radius).
constexpr long double LineBoxMargin = 2 * Eps;
constexpr long double ArcBoxMargin = 4 * Eps;
constexpr long double ArcBoxMarginPerRadius = 2 * Eps;
// What the lower distance bound (SegDistFloor) gives away: far above the rounding of the
// primitives, far below any distance the callers compare with; an arc's grows with its radius.
constexpr long double DistFloorAllowance = 1e-9L;
constexpr long double DistFloorPerRadius = 1e-15L;

// ---- joining (pline_join.cpp) ----

// The grid query box around an end point is the join tolerance times (1 + this), plus this much
// per millimetre of the point's coordinates, so that rounding in the box never loses a point that
// Dist2D finds within the tolerance.
constexpr long double JoinBoxRelative = 1e-9L;
constexpr long double JoinBoxPerCoord = 1e-12L;

// ---- offsets (offset_cleanup.cpp, pline_axis.cpp) ----

// A piece of a raw offset may come this much nearer to the source than the offset distance and
// still stay: ten times Eps, so that what was built at the distance (within the primitives' Eps) is
// never judged too near.
constexpr long double OffsetMargin = 1e-5L;
// The clean-up prunes boxes in doubles: the distance limit times (1 + this), plus a fixed slack and
// a slack per millimetre of the point's coordinates, covers the rounding of the point, the box and
// the distance into doubles.
constexpr double OffsetPruneRelative = 1e-14;
constexpr double OffsetPruneSlack = 1e-9;
constexpr double OffsetPrunePerCoord = 1e-15;
// The offset's distance tests run first in doubles: a double distance is taken as exact within
// this slack plus this much per millimetre of the coordinates involved (far above the doubles'
// rounding, far below Eps), an angle within this many radians besides; closer calls are decided
// again in extended precision.
constexpr double QuickDistSlack = 1e-9;
constexpr double QuickDistPerCoord = 1e-14;
constexpr double QuickAngleSlack = 1e-12;
// The chord deviation of the linearised polyline the centre line's rays start from.
constexpr long double AxisChordDeviation = 0.001L;

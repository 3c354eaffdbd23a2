// The number and path-data grammar of SVG: numbers, lists, and path strings read into absolute
// segments.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/geom/geometry.h"

// One segment of a path in the file's user units, every end absolute. Quadratic curves are given
// as the equal cubic; H, V, S and T are resolved into their full form.
enum class TSvgSegKind : uint8_t { Move, Line, Cubic, Arc, Close };
struct TSvgSeg {
  TSvgSegKind Kind = TSvgSegKind::Move;
  Osy P;       // the end (Close: the subpath's start)
  Osy C1, C2;  // Cubic: the control points
  Extended Rx = 0, Ry = 0, Rotation = 0;  // Arc: radii as written, x-axis rotation in degrees
  bool Large = false, Sweep = false;      // Arc: the flags
};

enum class TSvgPathRead { Ok, Broken, NonFinite, TooLong };

// Reads path data into segs (cleared first). Broken: a letter or number out of place (the grammar
// stops at an error, and so does this: segs then holds what came before). NonFinite: a number too
// large for a double. TooLong: more than maxSegments segments.
TSvgPathRead ParseSvgPath(std::string_view d, std::vector<TSvgSeg>& segs, size_t maxSegments);

// Skips white space and at most one comma between the numbers of a list.
void SkipSvgSeparator(std::string_view s, size_t& i);
// The number at s[i] (sign, digits, fraction, exponent: "-1.5e-3", ".5"); i moves past it. False,
// with i unchanged, when no number starts there or it does not fit a double. "1.5.5" is the two
// numbers 1.5 and .5.
bool ReadSvgNumber(std::string_view s, size_t& i, double& value);
// All the numbers of a list separated by white space or commas; false when anything else is met.
bool ReadSvgNumbers(std::string_view s, std::vector<double>& values);

// Angles in radians: the turn constants and the wrap rules, each written once.
#pragma once
#include <algorithm>
#include <cmath>

#include "model/geom/geometry.h"

constexpr Extended HalfPi = Pi / 2;
constexpr Extended ThreeHalfPi = 3 * Pi / 2;
constexpr Extended TwoPi = 2 * Pi;

// Into [0, 2pi), without snapping (unlike NormAngle).
inline Extended WrapAngle(Extended angle) {
  if (angle >= 0 && angle < TwoPi) return angle;
  angle = fmodl(angle, TwoPi);
  if (angle < 0) angle += TwoPi;
  if (angle >= TwoPi) angle -= TwoPi;  // a tiny negative angle rounds up to 2pi
  return angle;
}

// An angle difference into (-pi, pi]. fmod is exact, so an input within three half turns of 0
// comes back as the input moved by at most one whole turn.
inline Extended WrapTurn(Extended h) {
  // Within a turn of the range (the joints' usual case) one step gives fmod's bits without its
  // division: the step is exact there, as both sides lie within a factor two of each other.
  if (h > -Pi && h <= Pi) return h;
  if (h > Pi && h < TwoPi) return h - TwoPi;
  if (h > -TwoPi && h <= -Pi) return h + TwoPi;
  h = fmodl(h, TwoPi);
  if (h > Pi) h -= TwoPi;
  if (h <= -Pi) h += TwoPi;
  return h;
}

// WrapAngle, then the half above pi taken as negative: (-pi, pi] like WrapTurn, but a small
// negative angle goes through 2pi and back and keeps only the bits 2pi leaves it. The fillet, the
// axis and the offset clean-up were measured with this rounding, so they keep it.
inline Extended WrapAngleTurn(Extended angle) {
  angle = WrapAngle(angle);
  return angle > Pi ? angle - TwoPi : angle;
}

// WrapTurn limited to [-pi/2, pi/2]: an arc leaving its start at most square to its chord stays
// within a half circle.
inline Extended LimitedTurn(Extended h) {
  return std::clamp(WrapTurn(h), -HalfPi, HalfPi);
}

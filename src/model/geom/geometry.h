// Planar points, angles, arc segments and typed number/point entry (tolerances in tolerances.h).
#pragma once
#include <string>
#include <string_view>

#include "model/geom/tolerances.h"

// All geometry computes in x87 80-bit extended precision.
using Extended = long double;

// A planar point or vector in millimetres, y up. Stored in records as 20 packed bytes.
struct Osy {
  Extended x = 0;
  Extended y = 0;
};

// A spatial point; 30 packed bytes in records.
struct Osy3D {
  Extended x = 0;
  Extended y = 0;
  Extended z = 0;
};

constexpr int ExtSize = 10;   // significant bytes of an extended value
constexpr int OsySize = 20;
constexpr int Osy3DSize = 30;

constexpr Extended Pi = 3.1415926535897932385L;
// The largest coordinate, in millimetres, that typed points and drawing files may give: far
// beyond any machine, and small enough that differences, envelopes and offsets of such points stay
// exact to Eps and finite. A point beyond it is refused where it enters.
constexpr Extended MaxCoordinate = 1e15L;
// True when both coordinates lie within +-MaxCoordinate (a NaN does not).
bool CoordinateInRange(const Osy& p);

// Text form of numbers in every text file: fixed notation, at most 18 decimals, trailing zeros cut,
// at least one decimal ("10.0", "0.1", "-2.5", "0.333333333333333333").
std::string NumText(Extended value);
// NumText appended to out.
void AppendNumText(std::string& out, Extended value);
// Fixed notation with exactly decimals decimals (0..18), every digit of the integer part kept.
std::string FixedNumText(Extended value, int decimals);
// Upper-cases ASCII a..z only; accented letters stay.
std::string UpCaseText(const std::string& text);
std::string BoolText(bool value);
// 1-based position of the first of "+", "-", "*", "/" in text, 0 if none.
int FindOper(const std::string& text);

// Standard decimal conversion: optional leading spaces, optional sign, digits with an optional "."
// and fraction, optional exponent with optional sign; the text must be used up entirely. Words such
// as "inf" or "nan" and hexadecimal forms are not numbers; neither is a value beyond the extended
// range. value is written only on success.
bool TextToExt(std::string_view text, Extended& value);

// Typed number expression, strictly left to right ("2+3*4" is 20), "," accepted as decimal
// separator, cut at the first space. Only a leading "-" is a sign: "2*-3", "1e-5" and "+5" fail.
// A divisor below Eps fails, and so does a value that overflows the extended range.
// On failure returns false and leaves result as it was. Reports nothing (the commands' reporting
// form is ParseNumberReported in commands/command_steps.h).
bool ParseNumber(const std::string& text, Extended& result);
// Typed point "x y", "@dx dy" (relative to ref), "<d a" (distance and degrees from ref) or
// "@<d a" (ref added to d and a, then polar from ref). Exactly one space between the numbers;
// anything after a second space is ignored. A point outside CoordinateInRange is refused like an
// unreadable one. point is written only on success; reports nothing.
bool ParsePoint(const std::string& text, const Osy& ref, Osy& point);
// Whether text has a typed point's form (two parts after the "@" and "<" marks): where ParsePoint
// fails on such text a number was wrong; on other text there was no point at all.
bool IsPointForm(const std::string& text);

// Direction of A->B in [0, 2pi); 0 for coincident points.
Extended DirAngle(const Osy& a, const Osy& b);
bool SamePoint(const Osy& a, const Osy& b);
Extended Dist2D(const Osy& a, const Osy& b);
Extended Dist3D(const Osy3D& a, const Osy3D& b);
// One correction into [0, 2pi), then quadrant angles snap to their exact constants.
void NormAngle(Extended& angle);
Osy AddPoint(const Osy& a, const Osy& b);

// Arc segment S->E with signed included angle alfa; callers test |alfa| > Eps first.
void ArcCentre(const Osy& s, const Osy& e, Extended alfa, Osy& centre, Extended& radius);
Extended ArcStartAngle(const Osy& s, const Osy& e, Extended alfa);
Extended ArcEndAngle(const Osy& s, const Osy& e, Extended alfa);
// The point at the angle on the circle.
Osy OnCircle(const Osy& centre, Extended radius, Extended angle);
// An arc's centre, radius and end angles, exactly as the three functions above give them, with the
// chord's direction measured once.
struct TArcGeom {
  Osy Centre;
  Extended Radius = 0;
  Extended StartAngle = 0, EndAngle = 0;
};
TArcGeom ArcGeom(const Osy& s, const Osy& e, Extended alfa);
// ArcBox of an arc whose geometry is known.
void ArcBoxOf(const Osy& s, const Osy& e, Extended alfa, const TArcGeom& g, Osy& min, Osy& max);
// ArcStartAngle and ArcEndAngle together.
void ArcAngles(const Osy& s, const Osy& e, Extended alfa, Extended& start, Extended& end);
// Halfway along the segment; the chord midpoint for a straight one.
Osy ArcMidPoint(const Osy& s, const Osy& e, Extended alfa);
// True when an arc's box is certainly its chord's (it reaches no extreme of its circle): what
// ArcBox answers then costs no centre or angles. False leaves it open.
bool ChordBoxSuffices(const Osy& s, const Osy& e, Extended alfa);
// Axis-parallel envelope of one segment (line or arc).
void ArcBox(const Osy& s, const Osy& e, Extended alfa, Osy& min, Osy& max);

// Crossings of segment A->B with the lines of an axis-parallel window.
struct TClipResult {
  bool InsideA = false, InsideB = false;
  bool CrossMinX = false, CrossMaxX = false, CrossMinY = false, CrossMaxY = false;
  Osy PMinX, PMaxX, PMinY, PMaxY;
};
TClipResult ClipSegment(const Osy& min, const Osy& max, const Osy& a, const Osy& b);

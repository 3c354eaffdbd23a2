// Planar geometry primitives, number text and the typed number and point parsers.
#include "model/geom/geometry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

#include "model/geom/angles.h"
#include "model/geom/ext_trig.h"

namespace {

constexpr int NumDecimals = 18;     // digits after the point in NumText
constexpr int NumSignificant = 18;  // significant digits NumText keeps

// ---- NumText ----

// Fixed notation with NumDecimals decimals but no more than NumSignificant significant digits,
// through the library's extended formatting: for magnitudes of 1e18 and more, whose digits do not
// fit the integer form below.
std::string FixedText(Extended value) {
  // The decimal exponent after rounding to NumSignificant digits (9.99...9 becomes 10) decides
  // how many decimals remain.
  char sci[64];
  char* end =
      std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, NumSignificant - 1).ptr;
  char* e = std::find(sci, end, 'e');
  int exp10 = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exp10);
  if (exp10 >= NumSignificant) {  // no decimals left: the significant digits, then zeros
    std::string text;
    std::copy_if(sci, e, std::back_inserter(text), [](char c) { return c != '.'; });
    text.append(static_cast<size_t>(exp10 + 1 - NumSignificant), '0');
    return text;
  }
  int decimals = exp10 < 0 ? NumDecimals : NumSignificant - 1 - exp10;
  char fixed[64];
  return std::string(
      fixed, std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed, decimals).ptr);
}

// Below this magnitude NumText works in integers: the value times 10^decimals, rounded, fits 64
// bits.
constexpr Extended IntegerFormLimit = 1e18L;

static_assert(std::numeric_limits<Extended>::digits == 64, "80-bit extended values expected");
__extension__ using TUint128 = unsigned __int128;

constexpr std::array<uint64_t, NumDecimals + 1> PowersOf(uint64_t base) {
  std::array<uint64_t, NumDecimals + 1> powers{};
  powers[0] = 1;
  for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * base;
  return powers;
}
constexpr std::array<uint64_t, NumDecimals + 1> Pow10 = PowersOf(10);
constexpr std::array<uint64_t, NumDecimals + 1> Pow5 = PowersOf(5);

// |value| = Mantissa * 2^Exp2 exactly (the x87 form: an explicit integer bit).
struct TExtParts {
  uint64_t Mantissa = 0;
  int Exp2 = 0;
};

TExtParts SplitExt(Extended value) {
  unsigned char bytes[sizeof(Extended)];
  std::memcpy(bytes, &value, sizeof bytes);
  TExtParts parts;
  std::memcpy(&parts.Mantissa, bytes, sizeof parts.Mantissa);
  uint16_t signExp;
  std::memcpy(&signExp, bytes + 8, sizeof signExp);
  const int biased = signExp & 0x7fff;
  parts.Exp2 = (biased == 0 ? 1 : biased) - 16383 - 63;  // a subnormal's exponent is that of 1
  return parts;
}

// Mantissa * 2^Exp2 * 10^decimals rounded to the nearest integer, a tie to the even one, exactly
// as the decimal formatting rounds; the caller knows that the result fits 64 bits.
uint64_t ScaledRounded(const TExtParts& parts, int decimals) {
  const TUint128 product = TUint128(parts.Mantissa) * Pow5[size_t(decimals)];  // below 2^106
  const int shift = parts.Exp2 + decimals;
  if (shift >= 0) return uint64_t(product << shift);
  const int drop = -shift;
  if (drop >= 128) return 0;  // far below one half
  const TUint128 quotient = product >> drop;
  const TUint128 rest = product - (quotient << drop);
  const TUint128 half = TUint128(1) << (drop - 1);
  return uint64_t(quotient) + ((rest > half || (rest == half && (quotient & 1) != 0)) ? 1 : 0);
}

// The decimals FixedText keeps for a magnitude below IntegerFormLimit: NumDecimals below 1, else
// those that leave NumSignificant digits. A value that rounds up to the next power of ten gets one
// decimal more than FixedText gives it, a zero that the trimming drops.
int DecimalsFor(Extended magnitude) {
  if (!(magnitude >= 1)) return NumDecimals;
  int exp10 = 0;
  while (exp10 + 1 < NumSignificant && magnitude >= Extended(Pow10[size_t(exp10 + 1)])) ++exp10;
  return NumSignificant - 1 - exp10;
}

// NumText of a finite value below IntegerFormLimit into text (room for 40 characters); returns
// the end.
char* IntegerFormText(Extended value, char* text) {
  const int decimals = DecimalsFor(std::fabs(value));
  const uint64_t scaled = ScaledRounded(SplitExt(value), decimals);
  if (scaled != 0 && std::signbit(value)) *text++ = '-';  // a value that rounds to zero has no sign
  text = std::to_chars(text, text + 20, scaled / Pow10[size_t(decimals)]).ptr;
  *text++ = '.';
  uint64_t fraction = scaled % Pow10[size_t(decimals)];
  if (fraction == 0) {
    *text++ = '0';
    return text;
  }
  int digits = decimals;
  for (; fraction % 10 == 0; fraction /= 10) --digits;  // trailing zeros cut
  for (int i = digits - 1; i >= 0; --i, fraction /= 10) text[i] = char('0' + fraction % 10);
  return text + digits;
}

// ---- number parsing ----

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Position (0-based) of the first operator character, npos if none.
size_t FirstOper(std::string_view text) {
  return text.find_first_of("+-*/");
}

}  // namespace

bool TextToExt(std::string_view text, Extended& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && text[i] == '+') ++i;  // from_chars takes "-" but not "+"
  size_t start = i;
  if (i < text.size() && text[i] == '-') ++i;
  size_t mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != text.size()) return false;
  Extended parsed = 0;
  auto res = std::from_chars(text.data() + start, text.data() + text.size(), parsed);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

namespace {

// running := running op operand; false for a divisor below Eps or a result out of range.
bool ApplyOperator(char op, Extended operand, Extended& running) {
  switch (op) {
    case '+':
      running += operand;
      break;
    case '-':
      running -= operand;
      break;
    case '*':
      running *= operand;
      break;
    default:
      if (operand < Eps) return false;
      running /= operand;
      break;
  }
  return std::isfinite(running);
}

// The expression grammar of ParseNumber, without the report.
bool EvalNumber(std::string_view typed, Extended& value) {
  std::string text(typed.substr(0, typed.find(' ')));  // the first space ends the number
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  std::string_view rest(text);
  size_t p = FirstOper(rest);
  Extended running = 0;  // a leading "-" negates the first number: 0 - n
  if (!(p == 0 && rest[0] == '-')) {
    if (!TextToExt(rest.substr(0, p), running)) return false;
    if (p == std::string_view::npos) {
      value = running;
      return true;
    }
  }
  // Strictly left to right, no precedence; an operand cannot carry its own sign.
  while (true) {
    char op = rest[p];
    rest = rest.substr(p + 1);
    p = FirstOper(rest);
    Extended operand;
    if (!TextToExt(rest.substr(0, p), operand) || !ApplyOperator(op, operand, running)) return false;
    if (p == std::string_view::npos) break;
  }
  value = running;
  return true;
}

bool ParseNumberView(std::string_view text, Extended& result) {
  Extended value;
  if (!EvalNumber(text, value)) return false;
  result = value;
  return true;
}

// Blanks and control characters, as trimmed around typed text.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A typed point split into its parts: the "@" and "<" marks and the two numbers' texts; false when
// the text has no point's form.
struct TPointForm {
  bool Relative = false, Polar = false;
  std::string_view X, Y;
};

bool SplitPoint(std::string_view rest, TPointForm& form) {
  if (rest.empty()) return false;
  if (rest.front() == '@') {
    form.Relative = true;
    rest.remove_prefix(1);
  }
  if (!rest.empty() && rest.front() == '<') {
    form.Polar = true;
    rest.remove_prefix(1);
  }
  // Commas become points inside ParseNumber.
  rest = Trim(rest);
  size_t space = rest.find(' ');
  if (space == std::string_view::npos) return false;  // a single number is not a point
  form.X = rest.substr(0, space);
  form.Y = rest.substr(space + 1);
  return true;
}

}  // namespace

void AppendNumText(std::string& out, Extended value) {
  if (std::isnan(value)) {
    out += "nan";
  } else if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
  } else if (std::fabs(value) < IntegerFormLimit) {
    char text[48];
    out.append(text, IntegerFormText(value, text));
  } else {
    std::string text = FixedText(value);
    if (text.find('.') == std::string::npos) {
      text += ".0";
    } else {
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text += '0';
    }
    out += text;
  }
}

std::string NumText(Extended value) {
  std::string text;
  AppendNumText(text, value);
  return text;
}

std::string FixedNumText(Extended value, int decimals) {
  decimals = std::clamp(decimals, 0, NumDecimals);
  // Room for the usual numbers first; the largest extended value has 4933 integer digits.
  std::string text(64, '\0');
  auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
  if (result.ec == std::errc::value_too_large) {
    text.assign(4960 + size_t(decimals), '\0');
    result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
  }
  text.resize(size_t(result.ptr - text.data()));
  return text;
}

bool CoordinateInRange(const Osy& p) {
  return std::fabs(p.x) <= MaxCoordinate && std::fabs(p.y) <= MaxCoordinate;
}

std::string UpCaseText(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string BoolText(bool value) {
  return value ? "true" : "false";
}

int FindOper(const std::string& text) {
  size_t p = FirstOper(text);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

bool ParseNumber(const std::string& text, Extended& result) {
  return ParseNumberView(text, result);
}

bool IsPointForm(const std::string& text) {
  TPointForm form;
  return SplitPoint(text, form);
}

bool ParsePoint(const std::string& text, const Osy& ref, Osy& point) {
  TPointForm form;
  if (!SplitPoint(text, form)) return false;
  Osy p;
  if (!ParseNumberView(form.X, p.x) || !ParseNumberView(form.Y, p.y)) return false;
  if (form.Relative) p = AddPoint(p, ref);
  if (form.Polar) {
    Extended d = p.x, a = p.y * Pi / 180;
    p = Osy{CosExt(a) * d + ref.x, SinExt(a) * d + ref.y};
  }
  if (!CoordinateInRange(p)) return false;
  point = p;
  return true;
}

Extended DirAngle(const Osy& a, const Osy& b) {
  Extended dx = b.x - a.x, dy = b.y - a.y;
  Extended adx = std::fabs(dx), ady = std::fabs(dy);
  if (adx <= Eps && ady <= Eps) return 0;
  // The arctangent of the smaller over the larger side stays well conditioned.
  Extended phi = adx <= ady ? HalfPi - AtanExt(adx / ady) : AtanExt(ady / adx);
  if (dx < 0) phi = Pi - phi;
  if (dy < 0) phi = TwoPi - phi;
  if (phi > TwoPi - AngleSnapTol) phi = 0;
  return phi;
}

bool SamePoint(const Osy& a, const Osy& b) {
  return std::fabs(a.x - b.x) <= Eps && std::fabs(a.y - b.y) <= Eps;
}

Extended Dist2D(const Osy& a, const Osy& b) {
  Extended dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

Extended Dist3D(const Osy3D& a, const Osy3D& b) {
  Extended dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void NormAngle(Extended& angle) {
  // One correction each way: callers pass angles within one turn of the range.
  if (angle >= TwoPi) angle -= TwoPi;
  if (angle < 0) angle += TwoPi;
  if (std::fabs(angle) < AngleSnapTol)
    angle = 0;
  else if (std::fabs(HalfPi - angle) < AngleSnapTol)
    angle = HalfPi;
  else if (std::fabs(Pi - angle) < AngleSnapTol)
    angle = Pi;
  else if (std::fabs(ThreeHalfPi - angle) < AngleSnapTol)
    angle = ThreeHalfPi;
  else if (std::fabs(TwoPi - angle) < AngleSnapTol)
    angle = 0;
}

Osy AddPoint(const Osy& a, const Osy& b) {
  return Osy{a.x + b.x, a.y + b.y};
}

namespace {

// The arc formulas from the chord's direction phi, measured once by the callers.
void CentreFrom(const Osy& s, const Osy& e, Extended alfa, Extended phi, Osy& centre, Extended& radius) {
  Extended absAlfa = std::fabs(alfa);
  radius = Dist2D(s, e) / (2 * SinExt(absAlfa / 2));
  // The centre lies off the chord's direction by half the angle the arc leaves unused.
  Extended d = (Pi - absAlfa) / 2;
  Extended theta = alfa > 0 ? phi + d : phi - d;
  Extended sinTheta, cosTheta;
  SinCosExt(theta, sinTheta, cosTheta);
  centre = Osy{s.x + radius * cosTheta, s.y + radius * sinTheta};
}

Extended StartAngleFrom(Extended phi, Extended alfa) {
  Extended angle = alfa > 0 ? phi - (alfa + Pi) / 2 : phi - (alfa - Pi) / 2;
  NormAngle(angle);
  return angle;
}

Extended EndAngleFrom(Extended phi, Extended alfa) {
  Extended angle = alfa > 0 ? phi + (alfa - Pi) / 2 : phi + (alfa + Pi) / 2;
  NormAngle(angle);
  return angle;
}

}  // namespace

void ArcCentre(const Osy& s, const Osy& e, Extended alfa, Osy& centre, Extended& radius) {
  CentreFrom(s, e, alfa, DirAngle(s, e), centre, radius);
}

Extended ArcStartAngle(const Osy& s, const Osy& e, Extended alfa) {
  return StartAngleFrom(DirAngle(s, e), alfa);
}

Extended ArcEndAngle(const Osy& s, const Osy& e, Extended alfa) {
  return EndAngleFrom(DirAngle(s, e), alfa);
}

Osy OnCircle(const Osy& centre, Extended radius, Extended angle) {
  Extended s, c;
  SinCosExt(angle, s, c);
  return Osy{centre.x + radius * c, centre.y + radius * s};
}

TArcGeom ArcGeom(const Osy& s, const Osy& e, Extended alfa) {
  TArcGeom g;
  Extended phi = DirAngle(s, e);
  CentreFrom(s, e, alfa, phi, g.Centre, g.Radius);
  g.StartAngle = StartAngleFrom(phi, alfa);
  g.EndAngle = EndAngleFrom(phi, alfa);
  return g;
}

void ArcAngles(const Osy& s, const Osy& e, Extended alfa, Extended& start, Extended& end) {
  Extended phi = DirAngle(s, e);
  start = StartAngleFrom(phi, alfa);
  end = EndAngleFrom(phi, alfa);
}

Osy ArcMidPoint(const Osy& s, const Osy& e, Extended alfa) {
  if (std::fabs(alfa) <= Eps) return Osy{(s.x + e.x) / 2, (s.y + e.y) / 2};
  TArcGeom g = ArcGeom(s, e, alfa);
  Extended mid = g.StartAngle + alfa / 2;
  Extended sinMid, cosMid;
  SinCosExt(mid, sinMid, cosMid);
  return Osy{g.Centre.x + g.Radius * cosMid, g.Centre.y + g.Radius * sinMid};
}

// The tangent turns through alfa around the chord's direction; the chord must lie more than
// |alfa| / 2 (plus a margin far beyond the angles' rounding and quadrant snapping) off both axes.
// In doubles: most arcs of a drawing are short, and their box then costs no trigonometry.
bool ChordBoxSuffices(const Osy& s, const Osy& e, Extended alfa) {
  constexpr double Margin = 1e-9;
  const double adx = std::fabs(static_cast<double>(e.x - s.x)), ady = std::fabs(static_cast<double>(e.y - s.y));
  const double large = std::max(adx, ady);
  if (!(large > 2 * Eps)) return false;  // degenerate or not a number: the full measure decides
  const double x = std::fabs(static_cast<double>(alfa)) / 2 + Margin;
  if (!(x < HalfPi / 2)) return false;
  // tan x <= x + x^3 / 2 on [0, pi / 4]: the chord's slope beyond it puts it more than x off the axes.
  return std::min(adx, ady) / large > x + x * x * x / 2;
}

void ArcBox(const Osy& s, const Osy& e, Extended alfa, Osy& min, Osy& max) {
  if (std::fabs(alfa) <= Eps || ChordBoxSuffices(s, e, alfa)) {
    ArcBoxOf(s, e, 0, TArcGeom{}, min, max);
    return;
  }
  ArcBoxOf(s, e, alfa, ArcGeom(s, e, alfa), min, max);
}

void ArcBoxOf(const Osy& s, const Osy& e, Extended alfa, const TArcGeom& g, Osy& min, Osy& max) {
  min = Osy{std::min(s.x, e.x), std::min(s.y, e.y)};
  max = Osy{std::max(s.x, e.x), std::max(s.y, e.y)};
  if (std::fabs(alfa) <= Eps) return;
  const Osy& c = g.Centre;
  Extended r = g.Radius;
  Extended from = g.StartAngle, to = g.EndAngle;
  if (alfa < 0) std::swap(from, to);  // now the arc runs counter-clockwise from -> to
  // Inclusive comparisons without tolerance: NormAngle has already snapped quadrant angles.
  bool wraps = to <= from;  // passes angle 0
  auto passes = [&](Extended angle) {
    return wraps ? (from <= angle || to >= angle) : (from <= angle && angle <= to);
  };
  if (wraps) max.x = c.x + r;
  if (passes(HalfPi)) max.y = c.y + r;
  if (passes(Pi)) min.x = c.x - r;
  if (passes(ThreeHalfPi)) min.y = c.y - r;
}

TClipResult ClipSegment(const Osy& min, const Osy& max, const Osy& a, const Osy& b) {
  TClipResult res;
  if ((a.x < min.x && b.x < min.x) || (a.x > max.x && b.x > max.x) || (a.y < min.y && b.y < min.y) ||
      (a.y > max.y && b.y > max.y)) {
    return res;
  }
  auto inside = [&](const Osy& p) { return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y; };
  res.InsideA = inside(a);
  res.InsideB = inside(b);
  if (res.InsideA && res.InsideB) return res;

  if (a.x == b.x) {  // vertical: no division
    res.CrossMinY = a.y <= min.y || b.y <= min.y;
    res.CrossMaxY = a.y >= max.y || b.y >= max.y;
    res.PMinY = Osy{a.x, min.y};
    res.PMaxY = Osy{a.x, max.y};
    return res;
  }
  if (a.y == b.y) {  // horizontal: no division
    res.CrossMinX = a.x <= min.x || b.x <= min.x;
    res.CrossMaxX = a.x >= max.x || b.x >= max.x;
    res.PMinX = Osy{min.x, a.y};
    res.PMaxX = Osy{max.x, a.y};
    return res;
  }
  // A side is tested only when an end lies beyond it; step 1 put the other end on this side,
  // so the crossing lies on the segment.
  auto yAt = [&](Extended x) { return a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x); };
  auto xAt = [&](Extended y) { return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y); };
  if (a.x < min.x || b.x < min.x) {
    res.PMinX = Osy{min.x, yAt(min.x)};
    res.CrossMinX = min.y <= res.PMinX.y && res.PMinX.y <= max.y;
  }
  if (a.x > max.x || b.x > max.x) {
    res.PMaxX = Osy{max.x, yAt(max.x)};
    res.CrossMaxX = min.y <= res.PMaxX.y && res.PMaxX.y <= max.y;
  }
  if (a.y < min.y || b.y < min.y) {
    res.PMinY = Osy{xAt(min.y), min.y};
    res.CrossMinY = min.x <= res.PMinY.x && res.PMinY.x <= max.x;
  }
  if (a.y > max.y || b.y > max.y) {
    res.PMaxY = Osy{xAt(max.y), max.y};
    res.CrossMaxY = min.x <= res.PMaxY.x && res.PMaxY.x <= max.x;
  }
  return res;
}

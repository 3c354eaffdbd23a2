// Sine, cosine, arctangent and arccosine of extended values, to a unit or two in the last place.
//
// The C library's extended functions cost 50 to 140 ns a call (a multi-precision reduction of every
// angle beyond pi/4, then long kernels), and arcs need several per segment. Here an angle is reduced
// by steps of pi/128 (the step in three parts, so that q times the first two is exact) to within
// pi/256 of a table point, where short series finish it; the arctangent goes from a table point
// k/64 by the addition formula. The constants come from tools/make_trig_tables.py. Large or
// non-finite arguments take the library's own path.
#pragma once
#include <cmath>

namespace ext_trig_detail {

#include "model/geom/ext_trig_tables.inc"

// Steps of pi/128 below 2^26 keep q * StepA and q * StepB exact.
constexpr long double QuickLimit = 1.0e6L;

// The angle as q steps of pi/128 (q taken modulo 256) and a rest within about pi/256; false beyond
// the quick range.
inline bool Reduce(long double x, long double& rest, int& q) {
  if (!(fabsl(x) < QuickLimit)) return false;
  long double k = x * InvStep;
  k = k >= 0 ? floorl(k + 0.5L) : -floorl(0.5L - k);
  rest = ((x - k * StepA) - k * StepB) - k * StepC;
  q = static_cast<int>(static_cast<long long>(k) & 255);
  return true;
}

// sin(d) and cos(d) - 1 for |d| <= pi/256 + a little: the series to where their next terms fall
// below the last place.
inline void SmallSinCos(long double d, long double& s, long double& cm1) {
  long double d2 = d * d;
  s = d + d * d2 * (-1.0L / 6 + d2 * (1.0L / 120 + d2 * (-1.0L / 5040 + d2 * (1.0L / 362880))));
  cm1 = d2 * (-0.5L + d2 * (1.0L / 24 + d2 * (-1.0L / 720 + d2 * (1.0L / 40320))));
}

// atan(t) for 0 <= t <= 1: from the table point k/64 nearest to t by the addition formula, the rest
// (at most 1/128) by its series.
inline long double Atan01(long double t) {
  long double k = floorl(t * 64 + 0.5L);
  long double tk = k / 64;
  long double u = (t - tk) / (1 + t * tk);
  long double u2 = u * u;
  long double p = u + u * u2 * (-1.0L / 3 + u2 * (1.0L / 5 + u2 * (-1.0L / 7 + u2 * (1.0L / 9))));
  return AtanTable[static_cast<int>(k)] + p;
}

}  // namespace ext_trig_detail

inline void SinCosExt(long double x, long double& s, long double& c) {
  using namespace ext_trig_detail;
  long double d;
  int q;
  if (!Reduce(x, d, q)) {
    s = sinl(x);
    c = cosl(x);
    return;
  }
  long double sd, cdm1;
  SmallSinCos(d, sd, cdm1);
  long double sq = SinTable[q], cq = SinTable[(q + 64) & 255];
  s = sq + (sq * cdm1 + cq * sd);
  c = cq + (cq * cdm1 - sq * sd);
}

inline long double SinExt(long double x) {
  long double s, c;
  SinCosExt(x, s, c);
  return s;
}

inline long double CosExt(long double x) {
  long double s, c;
  SinCosExt(x, s, c);
  return c;
}

inline long double AtanExt(long double x) {
  using namespace ext_trig_detail;
  if (std::isnan(x)) return x;
  long double a = fabsl(x);
  long double r = a <= 1 ? Atan01(a) : HalfPiExt - Atan01(1 / a);
  return x < 0 ? -r : r;
}

// acos(c) for -1 <= c <= 1 (NaN outside), through the arctangent of sin over cos.
inline long double AcosExt(long double c) {
  using namespace ext_trig_detail;
  if (!(c >= -1 && c <= 1)) return NAN;
  long double s = sqrtl((1 - c) * (1 + c));
  long double a = fabsl(c);
  long double r = a >= s ? Atan01(s / a) : HalfPiExt - Atan01(a / s);
  return c < 0 ? 2 * HalfPiExt - r : r;
}

// Sine and cosine of extended angles, reduced quickly for the angles drawings have.
//
// The C library reduces every extended argument beyond pi/4 with its multi-precision routine, which
// costs ten times the sine itself and dominated every arc computation. Angles in drawings stay
// small, so they are reduced here by pi/2 in three parts (the first two short enough that k times
// them is exact), and only the reduced angle goes to the library. Large or non-finite arguments
// take the library's own path.
#pragma once
#include <cmath>

namespace ext_trig_detail {

// pi/2 = PioA + PioB + PioC; PioA and PioB have 44 significant bits.
constexpr long double PioA = 0xc90fdaa2217p-43L;
constexpr long double PioB = -0xe7b9676733bp-88L;
constexpr long double PioC = 0xb80dc1cd129024e1p-155L;
constexpr long double TwoOverPi = 0x517cc1b727220a95p-63L;
// Quadrant counts below 2^20 keep k * PioA and k * PioB exact.
constexpr long double QuickLimit = 1.0e6L;

// The angle reduced into about [-pi/4, pi/4] and its quadrant (0..3); false beyond the quick range.
inline bool Reduce(long double x, long double& r, int& quadrant) {
  if (!(fabsl(x) < QuickLimit)) return false;
  long double k = x * TwoOverPi;
  k = k >= 0 ? floorl(k + 0.5L) : -floorl(0.5L - k);
  r = ((x - k * PioA) - k * PioB) - k * PioC;
  quadrant = static_cast<int>(static_cast<long long>(k) & 3);
  return true;
}

// sin(r + quadrant * pi/2) of a reduced angle.
inline long double QuadrantSin(long double r, int quadrant) {
  switch (quadrant & 3) {
    case 0: return sinl(r);
    case 1: return cosl(r);
    case 2: return -sinl(r);
    default: return -cosl(r);
  }
}

}  // namespace ext_trig_detail

inline void SinCosExt(long double x, long double& s, long double& c) {
  long double r;
  int q;
  if (!ext_trig_detail::Reduce(x, r, q)) {
    s = sinl(x);
    c = cosl(x);
    return;
  }
  long double sr, cr;
  sincosl(r, &sr, &cr);
  switch (q) {
    case 0: s = sr; c = cr; break;
    case 1: s = cr; c = -sr; break;
    case 2: s = -sr; c = -cr; break;
    default: s = -cr; c = sr; break;
  }
}

inline long double SinExt(long double x) {
  long double r;
  int q;
  if (!ext_trig_detail::Reduce(x, r, q)) return sinl(x);
  return ext_trig_detail::QuadrantSin(r, q);
}

inline long double CosExt(long double x) {
  long double r;
  int q;
  if (!ext_trig_detail::Reduce(x, r, q)) return cosl(x);
  return ext_trig_detail::QuadrantSin(r, q + 1);
}

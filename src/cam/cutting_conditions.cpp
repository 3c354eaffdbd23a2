// The cutting conditions of the editor's "RezPod" page.
#include "cam/cutting_conditions.h"

#include <cmath>

namespace {

Extended PerMinute(TVelUnit unit) {
  return unit == MmPerSec ? 60 : 1;
}

void SetVf(TCutValues& v, TVelUnit unit) {
  v.Vf = v.Fz * v.Z * v.N / PerMinute(unit);
}

}  // namespace

TCutField RecalcCutting(TCutValues& v, TCutField edited, TVelUnit unit) {
  switch (edited) {
    case TCutField::N:
      if (!(v.N > 0)) return TCutField::N;
      if (!(v.D > 0)) return TCutField::D;
      v.Vc = Pi * v.D * v.N / 1000;
      SetVf(v, unit);
      return TCutField::None;
    case TCutField::Vc:
      if (!(v.Vc > 0)) return TCutField::Vc;
      if (!(v.D > 0)) return TCutField::D;
      v.N = std::round(v.Vc * 1000 / (Pi * v.D));
      SetVf(v, unit);
      return TCutField::None;
    case TCutField::Fz:
      if (!(v.Fz > 0)) return TCutField::Fz;
      if (v.Z <= 0) return TCutField::Z;
      v.Fn = v.Fz * v.Z;
      SetVf(v, unit);
      return TCutField::None;
    case TCutField::Fn:
      if (!(v.Fn > 0)) return TCutField::Fn;
      if (v.Z <= 0) return TCutField::Z;
      v.Fz = v.Fn / v.Z;
      SetVf(v, unit);
      return TCutField::None;
    case TCutField::Vf:
      if (!(v.Vf > 0)) return TCutField::Vf;
      if (!(v.N > 0)) return TCutField::N;
      if (v.Z <= 0) return TCutField::Z;
      v.Fn = v.Vf * PerMinute(unit) / v.N;
      v.Fz = v.Fn / v.Z;
      return TCutField::None;
    default:
      return TCutField::None;
  }
}

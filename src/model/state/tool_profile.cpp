// The profile of a layer's tool.
#include "model/state/tool_profile.h"

#include <algorithm>
#include <cmath>

#include "model/state/state.h"

namespace {

bool GoodLength(Extended value) {
  return std::isfinite(value) && value >= 0;
}

// The tool's geometry as its type lets it count.
struct TProfile {
  Extended Ds = 0, R = 0, Dh = 0, U = 0;
};

TProfile ProfileOf(const TTool& tool) {
  static const TToolType allOn;
  const bool known = tool.ToolType >= 0 && static_cast<size_t>(tool.ToolType) < Glob.MillToolType.size();
  const TToolType& type = known ? Glob.MillToolType[static_cast<size_t>(tool.ToolType)] : allOn;
  TProfile p;
  p.Ds = type.GeoEnaDSpodni ? tool.SpodniPrumer : 0;
  p.R = type.GeoEnaR ? tool.Radius : 0;
  p.U = type.GeoEnaU ? tool.UhelSpicky : 0;
  p.Dh = type.GeoEnaDHorni ? tool.HorniPrumer : 0;
  if (known && tool.ToolType == 1) p.Dh = p.Ds;
  return p;
}

// The profile's radius at height h above the tip, zone by zone: the tip (h below Eps), the corner
// radius and the flank up to the height t where the flank reaches the top diameter, then the top
// diameter. Each zone's radius grows with h.
struct TZones {
  Extended E = 0, F = 0, T = 0, HalfTan = 0;
};

TZones ZonesOf(const TProfile& p) {
  const Extended a = p.U * Pi / 180;
  const Extended theta = (Pi - a) / 2;
  TZones z;
  z.E = p.R - p.R * std::cos(theta);
  z.F = p.R * std::sin(theta) + p.Ds / 2;
  if (p.U == 0) {
    // A vertical flank never reaches a wider top, and a narrower top leaves no flank zone.
    z.T = p.Dh / 2 > z.F ? HUGE_VALL : -HUGE_VALL;
  } else {
    z.T = (p.Dh / 2 - z.F) * std::sin(theta) / std::cos(theta) + z.E;
  }
  z.HalfTan = std::tan(a / 2);
  return z;
}

Extended RadiusAt(const TProfile& p, const TZones& z, Extended h) {
  if (h < Eps) return p.Ds / 2;
  if (h <= z.T - Eps) {
    if (h >= z.E - Eps) return (h - z.E) * z.HalfTan + z.F;
    return std::sqrt(std::max<Extended>(0, p.R * p.R - (p.R - h) * (p.R - h))) + p.Ds / 2;
  }
  return p.Dh / 2;
}

}  // namespace

bool ToolRadiusAt(const TTool& tool, Extended h, Extended& dist) {
  const TProfile p = ProfileOf(tool);
  if (!GoodLength(p.Ds) || !GoodLength(p.R) || !GoodLength(p.Dh) || !std::isfinite(p.U) || p.U < 0 ||
      p.U > 180) {
    return false;
  }
  const TZones z = ZonesOf(p);
  Extended widest = std::max(p.Ds / 2, RadiusAt(p, z, h));
  // The end of the corner and flank zone, when it lies below h, may be wider than the top.
  const Extended flankEnd = z.T - Eps;
  if (flankEnd >= Eps && flankEnd < h) widest = std::max(widest, RadiusAt(p, z, flankEnd));
  dist = widest;
  return true;
}

bool DeepestPass(const TTool& tool, Extended& depth) {
  depth = 0;
  for (int j = PassCount; j >= 1; --j) {
    if (UsedPass(tool.Pruchod[j])) {
      depth = tool.Pruchod[j].Hloubka;
      return true;
    }
  }
  return false;
}

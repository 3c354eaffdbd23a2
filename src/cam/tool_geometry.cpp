// The geometry and pass-table rules of a tool layer.
#include "cam/tool_geometry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/state/state.h"

namespace {

bool UsedPass(const TPruchod& pass) {
  return pass.Hloubka > -Eps;
}

bool ValidLayer(int la) {
  return la >= 1 && la <= ToolCount;
}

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

TToolArr& ToolTable(bool tmpCopy) {
  return tmpCopy ? MainVars.ToolCopy : Glob.Tool;
}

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

bool ToolDistLa(int num, Extended& dist, Extended hloubka, bool tmpCopy) {
  if (!ValidLayer(num)) return false;
  const TTool& tool = ToolTable(tmpCopy)[num];
  Extended h = hloubka;
  if (hloubka == -1 && !MaxDepth(num, h, tmpCopy)) return false;
  if (tool.ToolType < 0 || static_cast<size_t>(tool.ToolType) >= Glob.MillToolType.size()) {
    Log("Err:Tool type out of range (La:" + std::to_string(num) + " Type:" + std::to_string(tool.ToolType) +
        "), all values used");
  }
  if (!ToolRadiusAt(tool, h, dist)) {
    Log("Err:Wrong tool (La:" + std::to_string(num) + ")");
    return false;
  }
  return true;
}

bool MaxDepth(int la, Extended& maxDepth, bool tmpCopy) {
  maxDepth = 0;
  if (!ValidLayer(la)) return false;
  const TTool& tool = ToolTable(tmpCopy)[la];
  for (int j = PassCount; j >= 1; --j) {
    if (UsedPass(tool.Pruchod[j])) {
      maxDepth = tool.Pruchod[j].Hloubka;
      return true;
    }
  }
  return false;
}

Extended LastPassDepth(const TTool& tool) {
  for (int j = PassCount; j >= 1; --j) {
    if (tool.Pruchod[j].Hloubka != FreeDepth) return tool.Pruchod[j].Hloubka;
  }
  return 0;
}

void DepthToTool(Extended depth, int la, bool tmpCopy) {
  if (depth <= Eps || !ValidLayer(la)) return;
  TTool& tool = ToolTable(tmpCopy)[la];
  const TToolTech& tech = tool.Material.Tech;
  const Extended step = tech.ApPercent ? tool.SpodniPrumer * tech.Ap / 100 : tech.Ap;
  if (!(step > Eps)) return;
  const Extended q = depth / step;
  if (q > PassCount) return;
  auto& passes = tool.Pruchod;
  int last = 1;
  if (q <= 1) {
    passes[1].Hloubka = depth;
  } else {
    const int whole = static_cast<int>(std::floor(q));
    for (int k = 1; k <= whole; ++k) {
      TPruchod& pass = passes[k];
      pass.Hloubka = k * step;
      if (k >= 2 && pass.Posuv == UnsetFeed) pass.Posuv = passes[k - 1].Posuv;
      if (k >= 2 && pass.Otacky == UnsetSpeed) pass.Otacky = passes[k - 1].Otacky;
      if (pass.Otacky > tech.MaxN) pass.Otacky = tech.MaxN;
    }
    last = whole;
    if (q - whole > Eps) {
      ++last;
      passes[last] = passes[last - 1];
      passes[last].Hloubka = depth;
    }
  }
  for (int k = last + 1; k <= PassCount; ++k) passes[k] = TPruchod{FreeDepth, NoPlungeFeed, UnsetFeed, UnsetSpeed};
}

bool CompareTool(const TTool& a, const TTool& b) {
  return a.JmNastroje == b.JmNastroje && a.MatNastroje == b.MatNastroje && a.Tnum == b.Tnum && a.Dnum == b.Dnum &&
         a.ToolType == b.ToolType && a.SpodniPrumer == b.SpodniPrumer && a.Radius == b.Radius &&
         a.UhelSpicky == b.UhelSpicky && a.VyskaKuzele == b.VyskaKuzele && a.HorniPrumer == b.HorniPrumer &&
         a.DelkaBritu == b.DelkaBritu && a.PocetBritu == b.PocetBritu;
}

bool ComparePlunge(const TPlungeObjects& a, const TPlungeObjects& b) {
  for (size_t i = 0; i < PlungeSetCount - 1; ++i) {
    const TToolPlunge& x = a[i];
    const TToolPlunge& y = b[i];
    if (x.Method != y.Method || x.SpiralRad != y.SpiralRad || x.TangAngle != y.TangAngle || x.TangRad != y.TangRad ||
        x.TangEntry != y.TangEntry || x.TangExit != y.TangExit || x.TangCenter != y.TangCenter ||
        x.TangRadPercent != y.TangRadPercent) {
      return false;
    }
  }
  return true;
}

bool CompareDepth(const TTool& a, const TTool& b) {
  return LastPassDepth(a) == LastPassDepth(b);
}

bool CheckEdgeLength(int la, bool tmpCopy) {
  if (!ValidLayer(la)) return true;
  const TTool& tool = ToolTable(tmpCopy)[la];
  int deepest = 0;
  for (int j = PassCount; j >= 1 && deepest == 0; --j) {
    if (UsedPass(tool.Pruchod[j])) deepest = j;
  }
  Extended above = 0;
  for (int j = 1; j <= deepest; ++j) {
    if (tool.Pruchod[j].Hloubka - above > tool.DelkaBritu + Eps) {
      Log("Err:Edge length too short");
      MainVars.Ports.Dialogs->Message("Pro zvolené hloubky je délka britu malá");
      return false;
    }
    above = tool.Pruchod[j].Hloubka;
  }
  return true;
}

TTipAngle TipAngleFromCone(Extended ds, Extended r, Extended dh, Extended v, Extended& u) {
  if (dh / 2 - ds / 2 - r < -Eps) return TTipAngle::TopTooNarrow;
  const Extended c = v - r;
  const Extended w = (dh - ds) / 2;
  const Extended g2 = c * c + w * w;
  if (g2 - r * r < 0) return TTipAngle::NoTangent;
  const Extended h = std::atan2(c, w);
  const Extended l = std::sqrt(g2 - r * r);
  const Extended half = Pi / 2 - h - std::atan2(r, l);
  u = std::round(20 * half * 180 / Pi) / 10;
  return TTipAngle::Done;
}

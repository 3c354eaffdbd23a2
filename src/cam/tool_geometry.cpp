// The geometry and pass-table rules of a tool layer.
#include "cam/tool_geometry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/state/state.h"

namespace {

bool ValidLayer(int la) {
  return la >= 1 && la <= ToolCount;
}

}  // namespace

TToolArr& ToolTable(bool tmpCopy) {
  return tmpCopy ? MainVars.ToolCopy : Glob.Tool;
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
  return DeepestPass(ToolTable(tmpCopy)[la], maxDepth);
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

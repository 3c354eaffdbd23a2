// The pointer's point: pixel to drawing point, grid snap, orthogonal mode, and the rubber-band measure.
#include "view/pointer_point.h"

#include <cmath>

#include "model/editor/selection.h"
#include "model/geom/angles.h"
#include "model/geom/ext_trig.h"
#include "model/state/state.h"
#include "view/overlay.h"
#include "view/view_transform.h"

namespace {

Extended SnapAxis(Extended v, Extended start, Extended step) {
  if (!std::isfinite(step) || step == 0) return v;
  const Extended snapped = start + step * nearbyintl((v - start) / step);
  return std::isfinite(snapped) ? snapped : v;
}

bool GridSnapApplies(TMouseMove move) {
  return Glob.SnapOnMnu && !MainVars.Mouse.OsnapAuto.Enabled && move != mmSel && move != mmWin;
}

bool OrthoApplies(TMouseMove move) {
  return Glob.OrthoOnMnu && !MainVars.Mouse.OsnapAuto.Enabled && move != mmSel && move != mmCross &&
         move != mmWin && move != mmRect;
}

Extended Degrees(Extended radians) {
  return radians * 180 / Pi;
}

// Distance and direction from the base to the snapped point: "12.000 < 45.000".
std::string DistanceAngle(const Osy& base, const Osy& p) {
  return DecNumText(Dist2D(base, p)) + " < " + DecNumText(Degrees(DirAngle(base, p)));
}

Extended EnvelopeSide(Extended from, Extended to) {
  return to - from;
}

// "R=" radius + " <" included angle: the measure of the arc previews.
std::string ArcMeasure(const TArcPreview& arc) {
  const Extended h = fabsl(arc.H);
  const Extended radius = h <= Eps ? 1000000 : Dist2D(arc.S, arc.E) / (2 * SinExt(h));
  return "R=" + DecNumText(radius) + " <" + DecNumText(Degrees(arc.Alfa));
}

}  // namespace

TArcPreview ArcPreview(TMouseMove move, const Osy& p) {
  TArcPreview arc;
  const Osy& start = MainVars.ArcStart;
  Extended turn = 0;
  switch (move) {
    case mmArc:
      arc.S = start;
      arc.E = MainVars.ArcEnd;
      turn = WrapTurn(DirAngle(start, p) - DirAngle(start, MainVars.ArcEnd));
      arc.H = LimitedTurn(turn);
      arc.Alfa = -2 * arc.H;
      break;
    case mmArcTg:
      arc.S = start;
      arc.E = p;
      turn = WrapTurn(DirAngle(start, p) - MainVars.Tangent);
      arc.H = LimitedTurn(turn);
      arc.Alfa = 2 * arc.H;
      break;
    case mmLineTg: {
      const Extended length = Dist2D(start, p);
      arc.S = MainVars.PickPoint;
      arc.E = Osy{arc.S.x + length * CosExt(MainVars.Tangent), arc.S.y + length * SinExt(MainVars.Tangent)};
      break;
    }
    default:
      break;
  }
  arc.Limited = turn != arc.H;
  return arc;
}

Osy GridSnap(const Osy& p) {
  return Osy{SnapAxis(p.x, Glob.SnapStart.x, Glob.SnapDist.x), SnapAxis(p.y, Glob.SnapStart.y, Glob.SnapDist.y)};
}

Osy OrthoSnap(const Osy& p, const Osy& from) {
  if (fabsl(p.x - from.x) >= fabsl(p.y - from.y)) return Osy{p.x, from.y};
  return Osy{from.x, p.y};
}

void PointerPosition() {
  Osy p = PixelToWorld(MainVars.NewPosPix);
  const TMouseMove move = MainVars.Mouse.Move;
  if (GridSnapApplies(move)) p = GridSnap(p);
  if (OrthoApplies(move)) p = OrthoSnap(p, MainVars.PickPoint);
  MainVars.PosMouse = p;
}

Extended OsnapRadius() {
  return Glob.OsnapSize / (2 * Glob.BoduNaMm);
}

Extended PickHalf() {
  return Glob.SelectSize / (2 * Glob.BoduNaMm);
}

Osy ClickPoint() {
  const TOsnapAuto& os = MainVars.Mouse.OsnapAuto;
  return os.Enabled && os.Search && os.PointFound ? os.LastPoint : MainVars.PosMouse;
}

std::string MeasureText() {
  const Osy p = ClickPoint();
  const Osy& pick = MainVars.PickPoint;
  const Osy& base = MainVars.SavePick;
  switch (MainVars.Mouse.Move) {
    case mmLine:
      return DistanceAngle(pick, p);
    case mmLineTg:
      return DecNumText(Dist2D(MainVars.ArcStart, p)) + " < " + DecNumText(Degrees(MainVars.Tangent));
    case mmArc:
    case mmArcTg:
      return ArcMeasure(ArcPreview(MainVars.Mouse.Move, p));
    case mmCircle: {
      const Extended r = Dist2D(pick, p);
      return "R=" + DecNumText(r) + " D=" + DecNumText(2 * r);
    }
    case mmRect:
      return DecNumText(fabsl(MainVars.PosMouse.x - pick.x)) + " x " + DecNumText(fabsl(MainVars.PosMouse.y - pick.y));
    case mmDragEnv:
    case mmRotEnv:
    case mmMirEnv:
      return DistanceAngle(base, p);
    case mmScalEnv: {
      ReadySelEnvelope();
      const Extended w = EnvelopeSide(MainVars.SelEnv1.x, MainVars.SelEnv3.x);
      const Extended h = EnvelopeSide(MainVars.SelEnv1.y, MainVars.SelEnv3.y);
      // An envelope without width or height has no factor.
      if (!(w > Eps) || !(h > Eps)) return "";
      return DecNumText(fabsl(p.x - base.x) / w) + " x " + DecNumText(fabsl(p.y - base.y) / h);
    }
    case mmSizeEnv:
      return DecNumText(2 * fabsl(p.x - base.x)) + " x " + DecNumText(2 * fabsl(p.y - base.y));
    default:
      return "";
  }
}

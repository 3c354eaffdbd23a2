// Contour toolpaths: the paths of points, open and closed polylines, and their 3D corner lifts.
#include "cam/contour_paths.h"

#include <algorithm>
#include <cmath>

#include "cam/tool_geometry.h"
#include "model/entities/entity_common.h"
#include "model/entities/group.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/entities/point.h"
#include "model/entities/space.h"
#include "model/geom/angles.h"
#include "model/geom/tolerances.h"
#include "model/pline_ops/nest_islands.h"
#include "model/pline_ops/segment_index.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/progress.h"

namespace {

// The polyline builder's tolerance for the segments of a path rebuilt with its leads.
constexpr Extended PathSegTol = 0.001L;
// Half the side of the box in which the start of a path is moved to its closing corner arc.
constexpr Extended StartSearchBox = 0.01L;

std::string LaText(int la) {
  return "(La:" + std::to_string(la) + ")";
}

TBox EnvelopeOf(Adr rec) {
  Osy min, max;
  switch (RecKind(rec)) {
    case KindPline:
      EnPline.Envelope(rec, min, max);
      break;
    case KindSpace:
      EnSpace.Envelope(rec, min, max);
      break;
    case KindPoint:
      EnPoint.Envelope(rec, min, max);
      break;
    default:
      EnGroup.Envelope(rec, min, max);
      break;
  }
  return TBox{min.x, min.y, max.x, max.y};
}

// The single record of a list, unlinked; 0 (the list freed) when it holds none or several.
Adr TakeSingle(Adr& startAdr, Adr& endAdr) {
  if (startAdr == 0 || startAdr != endAdr) {
    FreeList(startAdr, endAdr);
    return 0;
  }
  Adr rec = startAdr;
  UnlinkRec(rec, startAdr, endAdr);
  return rec;
}

// One offset step of the pre-rounding: exactly one polyline, or 0.
Adr SingleOffset(Adr rec, Extended dist, bool otherSide, uint8_t la) {
  Adr s = 0, e = 0;
  if (EnPline.OpenPline(rec))
    EnPline.GenOffsetOpen(rec, dist, otherSide, s, e, la);
  else
    EnPline.GenOffsetClose(rec, dist, otherSide, true, s, e, la);
  return TakeSingle(s, e);
}

// The object rounded with radius r (out by r, back by 2r, out by r); 0 when a step does not give
// exactly one polyline.
Adr Prerounded(Adr rec, Extended r, uint8_t la) {
  if (RecKind(rec) != KindPline || r < Eps) return 0;
  Adr first = SingleOffset(rec, r, false, la);
  if (first == 0) return 0;
  Adr second = SingleOffset(first, 2 * r, true, la);
  Adr none = 0;
  DeleteRec(first, none, none);
  if (second == 0) return 0;
  Adr third = SingleOffset(second, r, false, la);
  DeleteRec(second, none, none);
  return third;
}

// Step 10: every object of the list replaced by its rounded form where all three offsets succeed.
void PreroundList(Adr& startAdr, Adr& endAdr, Extended r, uint8_t la) {
  for (Adr rec = startAdr; rec != 0;) {
    Adr next = RecNext(rec);
    if (Adr rounded = Prerounded(rec, r, la); rounded != 0) {
      ReplaceRec(rec, rounded, startAdr, endAdr);
      Adr none = 0;
      DeleteRec(rec, none, none);
    }
    rec = next;
  }
}

// The lead arcs, of radius R and included angle -sigma alpha. The lead-in circle touches the path at
// its start from the side theta points to: its centre C = start + R(cos theta, sin theta), the arc
// starting at C + R(cos(theta - pi + sigma alpha), ...). The lead-out circle touches the path at its
// end, the arc ending at C' + R(cos(theta' - pi - sigma alpha), ...). theta is the direction from the
// source's start to the path's start, taken square to the path where the lead meets it (on the
// nearer side), so that the leads meet the path tangentially also where it starts on a sharp corner
// or beside a source that does not start square to it; at a smooth start both circles are one.
struct TLeads {
  Osy CentreIn, CentreOut;
  Extended ThetaIn = 0, ThetaOut = 0;
  Extended Sigma = 1;
  Extended Rad = 1;
  Extended Alpha = Pi / 4;
  Osy InStart() const { return OnCircle(CentreIn, Rad, ThetaIn - Pi + Sigma * Alpha); }
  Osy OutEnd() const { return OnCircle(CentreOut, Rad, ThetaOut - Pi - Sigma * Alpha); }
};

Extended SquareTowards(Extended tangent, Extended away) {
  const Extended left = tangent + HalfPi;
  return WrapAngle(fabsl(WrapTurn(left - away)) <= HalfPi ? left : left - Pi);
}

TLeads LeadsFor(const Osy& sourceStart, const Osy& pathStart, Extended startTangent, const Osy& pathEnd,
                Extended endTangent, Extended sigma, const TContourPar& par) {
  TLeads leads;
  const Extended away = DirAngle(sourceStart, pathStart);
  leads.ThetaIn = SquareTowards(startTangent, away);
  leads.ThetaOut = SquareTowards(endTangent, away);
  leads.Rad = par.TgPolomer;
  leads.Alpha = par.TgUhel;
  leads.Sigma = sigma;
  leads.CentreIn = OnCircle(pathStart, par.TgPolomer, leads.ThetaIn);
  leads.CentreOut = OnCircle(pathEnd, par.TgPolomer, leads.ThetaOut);
  return leads;
}

std::string LeadTail(const TContourPar& par, bool withLayer) {
  std::string tail = NumText(par.TgUhel) + " Radius:" + NumText(par.TgPolomer);
  if (withLayer) tail += ", La:" + std::to_string(par.La);
  return tail + ")";
}

// The path p rebuilt with its leads into a new record on la, appended to the output; p is freed.
bool RebuildWithLeads(Adr p, const TLeads& leads, const TContourPar& par, Adr& outStart, Adr& outEnd) {
  const Osy start = EnPline.StartPt(p);
  if (par.TgIn) {
    Log("CAM:Adding tangent IN (Angle:" + LeadTail(par, true));
    PlineBegin(leads.InStart());
    PlineSeg(start, -leads.Sigma * leads.Alpha, PathSegTol);
  } else {
    PlineBegin(start);
  }
  for (Adr a = PlineFirstSeg(p); a < PlineEndAdr(p); a += PlineSegSize) {
    const TSeg seg = ReadSeg(a);
    PlineSeg(seg.E, seg.Alfa, PathSegTol);
  }
  if (par.TgOut) {
    Log("CAM:Adding tangent OUT (Angle:" + LeadTail(par, true));
    PlineSeg(leads.OutEnd(), -leads.Sigma * leads.Alpha, PathSegTol);
  }
  Adr none = 0;
  DeleteRec(p, none, none);
  return PlineEnd(static_cast<uint8_t>(par.La), outStart, outEnd) != 0;
}

// Without leads: a closed path whose closing segment is a corner arc of radius d starts at that
// arc's beginning, so the tool enters on a corner instead of in the middle of a side.
Adr StartAtClosingArc(Adr p, Extended d) {
  if (EnPline.OpenPline(p) || PlineSegCount(p) < 2) return p;
  const TSeg last = ReadSeg(PlineEndAdr(p) - PlineSegSize);
  if (!IsArc(last.Alfa) || fabsl(ArcRadius(last) - d) > Eps) return p;
  Log("CAM:Changing st.point of pline");
  const Osy box{StartSearchBox, StartSearchBox};
  const Osy min{last.S.x - box.x, last.S.y - box.y}, max{last.S.x + box.x, last.S.y + box.y};
  Adr moved = EnPline.ChangeStart(p, last.S, min, max);
  if (moved == 0) return p;
  Adr none = 0;
  DeleteRec(p, none, none);
  return moved;
}

// Step 12 for one member of a nesting group.
bool MemberPaths(Adr o, bool inside, bool outside, const TContourPar& par, Extended d, Adr& outStart,
                 Adr& outEnd) {
  if (RecKind(o) == KindPoint) return PointContour(o, par, d, outStart, outEnd);
  if (RecKind(o) != KindPline) return false;
  if (EnPline.OpenPline(o)) return OpenContour(o, inside, outside, par.Sousledne, par, d, outStart, outEnd);
  const bool f = EnPline.FindDir(o);
  bool ok = true;
  if (inside) {
    const bool s = f ^ par.Sousledne ^ true;
    ok = (par.Corner3D ? ClosedContour3D(o, true, s, par, d, outStart, outEnd)
                       : ClosedContour(o, true, s, par, d, outStart, outEnd)) && ok;
  }
  if (outside) {
    const bool s = f ^ par.Sousledne;
    ok = (par.Corner3D ? ClosedContour3D(o, false, s, par, d, outStart, outEnd)
                       : ClosedContour(o, false, s, par, d, outStart, outEnd)) && ok;
  }
  return ok;
}

int ListCount(Adr startAdr) {
  int n = 0;
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) ++n;
  return n;
}

}  // namespace

std::vector<std::pair<int, int>> CrossingPairs(Adr startAdr, bool firstOnly) {
  std::vector<Adr> recs;
  std::vector<TBox> boxes;
  std::vector<int> order;
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) {
    recs.push_back(rec);
    boxes.push_back(EnvelopeOf(rec));
  }
  for (int i = 0; i < static_cast<int>(recs.size()); ++i)
    if (RecKind(recs[size_t(i)]) == KindPline || RecKind(recs[size_t(i)]) == KindSpace) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return boxes[size_t(a)].MinX < boxes[size_t(b)].MinX; });
  std::vector<std::pair<int, int>> candidates;
  for (size_t k = 0; k < order.size(); ++k) {
    const TBox& a = boxes[size_t(order[k])];
    for (size_t m = k + 1; m < order.size() && boxes[size_t(order[m])].MinX <= a.MaxX; ++m) {
      if (!BoxesMeet(a, boxes[size_t(order[m])])) continue;
      candidates.emplace_back(std::min(order[k], order[m]), std::max(order[k], order[m]));
    }
  }
  std::sort(candidates.begin(), candidates.end());
  std::vector<std::pair<int, int>> crossing;
  for (const auto& [i, j] : candidates) {
    Adr a = recs[size_t(i)], b = recs[size_t(j)];
    Osy cross;
    // 3D paths meet in plan.
    Adr pa = RecKind(a) == KindSpace ? EnSpace.To2D(a) : a;
    Adr pb = RecKind(b) == KindSpace ? EnSpace.To2D(b) : b;
    const bool meet = EnPline.CrossTest(pa, pb, cross);
    Adr none = 0;
    if (pa != a) DeleteRec(pa, none, none);
    if (pb != b) DeleteRec(pb, none, none);
    if (!meet) continue;
    crossing.emplace_back(i, j);
    if (firstOnly) break;
  }
  return crossing;
}

bool PointContour(Adr o, const TContourPar& par, Extended d, Adr& outStart, Adr& outEnd) {
  Adr path = EnPoint.Offset(o, par.TgIn, par.TgOut, d, par.TgPolomer, par.TgUhel);
  if (path == 0) return false;
  SetRecLayer(path, static_cast<uint8_t>(par.La));
  if (par.Sousledne) EnPline.ChangeDir(path);
  LinkRec(path, outStart, outEnd);
  return true;
}

bool ClosedContour(Adr o, bool inside, bool s, const TContourPar& par, Extended d, Adr& outStart, Adr& outEnd) {
  Log("CAM:Creating closed contour Start " + LaText(par.La));
  Adr offsStart = 0, offsEnd = 0;
  EnPline.GenOffsetClose(o, d, inside, true, offsStart, offsEnd, static_cast<uint8_t>(par.La));
  if (offsStart == 0) {
    Log("Err:No object to contour");
    Log("CAM:Creating closed contour End");
    return false;
  }
  bool ok = true;
  const Osy sourceStart = EnPline.StartPt(o);
  while (offsStart != 0) {
    Adr p = offsStart;
    UnlinkRec(p, offsStart, offsEnd);
    if (s) EnPline.ChangeDir(p);
    const bool cw = EnPline.FindDir(p);
    const Extended sigma = (!inside ^ cw) ? 1 : -1;
    if (par.TgIn || par.TgOut) {
      const TLeads leads = LeadsFor(sourceStart, EnPline.StartPt(p), EnPline.TanStart(p), EnPline.EndPt(p),
                                     EnPline.TanEnd(p), sigma, par);
      ok = RebuildWithLeads(p, leads, par, outStart, outEnd) && ok;
    } else {
      LinkRec(StartAtClosingArc(p, d), outStart, outEnd);
    }
  }
  Log("CAM:Creating closed contour End");
  return ok;
}

bool OpenContour(Adr o, bool inside, bool outside, bool s, const TContourPar& par, Extended d, Adr& outStart,
                 Adr& outEnd) {
  Log("CAM:Creating open contour Start " + LaText(par.La));
  const uint8_t la = static_cast<uint8_t>(par.La);
  const bool both = inside && outside;
  const bool right = outside && !inside;
  auto offset = [&](bool toRight) {
    Adr s0 = 0, e0 = 0;
    EnPline.GenOffsetOpen(o, d, toRight, s0, e0, la);
    return TakeSingle(s0, e0);
  };
  Adr first = offset(both ? true : right);
  Adr second = both && first != 0 ? offset(false) : 0;
  Adr none = 0;
  if (first == 0 || (both && second == 0)) {
    if (first != 0) DeleteRec(first, none, none);
    Log("Err:FAILED, Gen. offset");
    Log("CAM:Creating open contour End");
    return false;
  }
  Adr last = both ? second : first;
  EnPline.ChangeDir(last);
  if (right) EnPline.ChangeDir(last);
  Adr path = first;
  if (both) {
    PlineBegin(EnPline.StartPt(first));
    for (Adr a = PlineFirstSeg(first); a < PlineEndAdr(first); a += PlineSegSize) {
      const TSeg seg = ReadSeg(a);
      PlineSeg(seg.E, seg.Alfa, PathSegTol);
    }
    PlineSeg(EnPline.StartPt(second), Pi, PathSegTol);
    for (Adr a = PlineFirstSeg(second); a < PlineEndAdr(second); a += PlineSegSize) {
      const TSeg seg = ReadSeg(a);
      PlineSeg(seg.E, seg.Alfa, PathSegTol);
    }
    PlineSeg(EnPline.StartPt(first), Pi, PathSegTol);
    DeleteRec(first, none, none);
    DeleteRec(second, none, none);
    path = PlineEnd(la, none, none);
    if (path == 0) {
      Log("CAM:Creating open contour End");
      return false;
    }
    EnPline.OpenPline(path);
  }
  if (s) EnPline.ChangeDir(path);
  bool ok = true;
  if (both && (par.TgIn || par.TgOut)) {
    const TLeads leads = LeadsFor(EnPline.StartPt(o), EnPline.StartPt(path), EnPline.TanStart(path),
                                   EnPline.EndPt(path), EnPline.TanEnd(path), s ? -1 : 1, par);
    ok = RebuildWithLeads(path, leads, par, outStart, outEnd);
  } else {
    LinkRec(path, outStart, outEnd);
  }
  Log("CAM:Creating open contour End");
  return ok;
}

Adr CornerPath3D(Adr pline, bool cornerLeft, Extended z, Extended dStar, Extended lambda, uint8_t la) {
  const int32_t n = PlineSegCount(pline);
  if (n == 0) return 0;
  const bool closed = !EnPline.OpenPline(pline);
  Log("CAM:Creating 3D plines Start " + LaText(la));
  const Osy s0 = EnPline.StartPt(pline);
  Pline3DBegin(Osy3D{s0.x, s0.y, z});
  for (int32_t i = 0; i < n; ++i) {
    const TSeg seg = ReadSeg(PlineSegAdr(pline, i));
    Pline3DSeg(Osy3D{seg.E.x, seg.E.y, z}, seg.Alfa, Eps);
    if (i + 1 == n && !closed) break;
    const TSeg next = ReadSeg(PlineSegAdr(pline, (i + 1) % n));
    const Extended leaving = DirAngle(seg.S, seg.E) + seg.Alfa / 2;
    const Extended entering = DirAngle(next.S, next.E) - next.Alfa / 2;
    const Extended k2 = WrapTurn(entering - leaving);
    Extended beta;
    if (cornerLeft && k2 > Pi - lambda)
      beta = -HalfPi;
    else if (!cornerLeft && k2 < -(Pi - lambda))
      beta = HalfPi;
    else
      continue;
    const Extended k = k2 / 2;
    const Extended reach = dStar / fabsl(CosExt(k));
    const Osy top = OnCircle(seg.E, reach, beta + leaving + k);
    Pline3DSeg(Osy3D{top.x, top.y, 0}, 0, Eps);
    Pline3DSeg(Osy3D{seg.E.x, seg.E.y, z}, 0, Eps);
  }
  Adr none = 0;
  Adr path = Pline3DEnd(la, none, none);
  if (path != 0) {
    SetRecExtra(path, static_cast<uint8_t>((RecExtra(path) & ~ExtraClosed) | (closed ? ExtraClosed : 0)));
  }
  Log("CAM:Creating 3D plines End");
  return path;
}

void TrimRising(Adr path3d, Adr planPath, bool self) {
  Osy min1, max1, min2, max2;
  EnSpace.Envelope(path3d, min1, max1);
  if (RecKind(planPath) == KindSpace)
    EnSpace.Envelope(planPath, min2, max2);
  else
    EnPline.Envelope(planPath, min2, max2);
  if (!BoxesMeet(TBox{min1.x, min1.y, max1.x, max1.y}, TBox{min2.x, min2.y, max2.x, max2.y})) {
    Log("CAM:no intersections, exit");
    return;
  }
  Adr plan = RecKind(planPath) == KindSpace ? EnSpace.To2D(planPath) : planPath;
  for (Adr entry = path3d + OffSpaceFirstSeg; entry < path3d + RecSize(path3d); entry += SpaceSegSize) {
    const Osy3D s = GetOsy3D(entry - Osy3DSize);
    Osy3D e = GetOsy3D(entry + ExtSize);
    if (e.z - s.z < Eps) continue;
    const Osy start{s.x, s.y};
    for (Adr a = PlineFirstSeg(plan); a < PlineEndAdr(plan); a += PlineSegSize) {
      const TSeg other = ReadSeg(a);
      Osy x[2];
      const int found = SegCross(start, Osy{e.x, e.y}, 0, other.S, other.E, other.Alfa, x[0], x[1]);
      // The nearer crossing first, so that the shortened segment keeps the nearest of them all.
      if (found == 2 && Dist2D(x[1], start) < Dist2D(x[0], start)) std::swap(x[0], x[1]);
      for (int i = 0; i < found; ++i) {
        if (self && Dist2D(x[i], start) <= Eps) continue;
        e.x = x[i].x;
        e.y = x[i].y;
        break;
      }
    }
    PutOsy3D(entry + ExtSize, e);
  }
  if (plan != planPath) {
    Adr none = 0;
    DeleteRec(plan, none, none);
  }
}

bool ClosedContour3D(Adr o, bool inside, bool s, const TContourPar& par, Extended d, Adr& outStart, Adr& outEnd) {
  Log("CAM:Creating 3D closed contour Start " + LaText(par.La));
  const uint8_t la = static_cast<uint8_t>(par.La);
  auto end = [](bool ok) {
    Log("CAM:Creating 3D closed contour End");
    return ok;
  };
  Adr offsStart = 0, offsEnd = 0;
  EnPline.GenOffsetClose(o, d, inside, true, offsStart, offsEnd, la);
  if (offsStart == 0) {
    Log("Err:No object to contour");
    return end(false);
  }
  Log("CAM:Creating 3D finish Start " + LaText(par.La));
  Extended depth = 0, dStar = 0;
  bool ok = true;
  if (par.Corner3DUhel < Eps) {
    Log("Err:Limit angle 3D < 0");
    ok = false;
  } else if (!MaxDepth(par.La, depth, false)) {
    Log("Err:Max depth exceed");
    ok = false;
  } else if (!ToolDistLa(par.La, dStar, -1, false)) {
    Log("Err:Wrong Tool dist");
    ok = false;
  }
  // The tip's own radius keeps the lifted corners off the drawn geometry.
  const Extended tip = Glob.Tool[par.La].SpodniPrumer / 2;
  // The plan paths the lifts stop at: the source offset by the tip's radius (each loop of it), or
  // the source itself for a sharp tip.
  Adr limitStart = 0, limitEnd = 0;
  if (ok) {
    Log("CAM:Offset offsets Start " + LaText(par.La));
    if (tip >= Eps) {
      EnPline.GenOffsetClose(o, tip, inside, true, limitStart, limitEnd, la);
      if (limitStart == 0) Log(inside ? "Err:FAILED, no inner offset" : "Err:FAILED, no outer offset");
    }
    Log("CAM:Offset offsets End");
  }
  Adr paths = 0, pathsEnd = 0;
  while (offsStart != 0) {
    Adr p = offsStart;
    UnlinkRec(p, offsStart, offsEnd);
    Adr none = 0;
    if (!ok) {
      DeleteRec(p, none, none);
      continue;
    }
    const bool cw = EnPline.FindDir(p);
    // Corners turn towards the drawn geometry: left on a counter-clockwise inside path, right on a
    // clockwise outside one, and the other way round when the path runs the other way.
    const bool cornerLeft = inside ? !cw : cw;
    Adr path = CornerPath3D(p, cornerLeft, -depth, dStar, par.Corner3DUhel, la);
    DeleteRec(p, none, none);
    if (path == 0) {
      ok = false;
      continue;
    }
    if (s) EnSpace.ChangeDir(path);
    LinkRec(path, paths, pathsEnd);
  }
  if (ok) {
    Log("CAM:Self trimming 3D plines Start");
    for (Adr a = paths; a != 0; a = RecNext(a))
      for (Adr b = paths; b != 0; b = RecNext(b)) TrimRising(a, b, a == b);
    Log("CAM:Self trimming 3D plines End");
    Log("CAM:Offset triming 3d plines Start");
    for (Adr a = paths; a != 0; a = RecNext(a)) {
      if (tip < Eps) TrimRising(a, o, false);
      for (Adr limit = limitStart; limit != 0; limit = RecNext(limit)) TrimRising(a, limit, false);
    }
    Log("CAM:Offset triming 3d plines End");
  }
  FreeList(limitStart, limitEnd);
  Log("CAM:Creating 3D finish End");
  // Leads at the height of each path's start, the geometry of the 2D closed contour.
  const Osy sourceStart = EnPline.StartPt(o);
  while (paths != 0) {
    Adr path = paths;
    UnlinkRec(path, paths, pathsEnd);
    if (!par.TgIn && !par.TgOut) {
      LinkRec(path, outStart, outEnd);
      continue;
    }
    const Osy3D start = EnSpace.StartPt(path);
    Adr plan = EnSpace.To2D(path);
    const bool cw = EnPline.FindDir(plan);
    const Extended tangentIn = EnPline.TanStart(plan), tangentOut = EnPline.TanEnd(plan);
    const Osy planEnd = EnPline.EndPt(plan);
    Adr none = 0;
    DeleteRec(plan, none, none);
    const Extended sigma = (!inside ^ cw) ? 1 : -1;
    const TLeads leads = LeadsFor(sourceStart, Osy{start.x, start.y}, tangentIn, planEnd, tangentOut, sigma, par);
    if (par.TgIn) {
      Log("CAM:Adding tangent IN (Angle:" + LeadTail(par, false));
      const Osy in = leads.InStart();
      Pline3DBegin(Osy3D{in.x, in.y, start.z});
      Pline3DSeg(start, -sigma * par.TgUhel, PathSegTol);
    } else {
      Pline3DBegin(start);
    }
    for (Adr entry = path + OffSpaceFirstSeg; entry < path + RecSize(path); entry += SpaceSegSize)
      Pline3DSeg(GetOsy3D(entry + ExtSize), GetExt(entry), PathSegTol);
    if (par.TgOut) {
      Log("CAM:Adding tangent OUT (Angle:" + LeadTail(par, false));
      const Osy out = leads.OutEnd();
      Pline3DSeg(Osy3D{out.x, out.y, start.z}, -sigma * par.TgUhel, PathSegTol);
    }
    DeleteRec(path, none, none);
    ok = Pline3DEnd(la, outStart, outEnd) != 0 && ok;
  }
  return end(ok);
}

TContourCount ContourToolpaths(const TContourPar& par, Extended d, Adr& workStart, Adr& workEnd, Adr& outStart,
                               Adr& outEnd, TProgress* progress) {
  TContourCount count;
  const uint8_t la = static_cast<uint8_t>(par.La);
  if (par.Fillet) {
    const Extended r = par.Corner3D ? Glob.Tool[par.La].SpodniPrumer / 2 : d;
    PreroundList(workStart, workEnd, r, la);
  }
  NestIslands(workStart, workEnd, la);
  TProgress quiet;
  TProgressRun run(progress != nullptr ? *progress : quiet, ListCount(workStart));
  int done = 0;
  Adr resultStart = 0, resultEnd = 0;
  for (Adr group = workStart; group != 0; group = RecNext(group)) {
    if (RecKind(group) != KindGroup) {
      if (!MemberPaths(group, par.Inside, par.Outside, par, d, resultStart, resultEnd)) count.Loops++;
      run.Step(++done);
      continue;
    }
    bool island = false;
    for (Adr o = GroupStart(group); o != 0; o = RecNext(o)) {
      const bool swap = island && par.Revers;
      const bool inside = swap ? par.Outside : par.Inside;
      const bool outside = swap ? par.Inside : par.Outside;
      if (!MemberPaths(o, inside, outside, par, d, resultStart, resultEnd)) count.Loops++;
      island = true;
    }
    run.Step(++done);
  }
  FreeList(workStart, workEnd);
  if (!par.Corner3D) count.Crossings = static_cast<int>(CrossingPairs(resultStart, false).size());
  AppendList(outStart, outEnd, resultStart, resultEnd);
  return count;
}

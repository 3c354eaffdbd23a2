// Pocket toolpaths: region offsets, the meander and offset fills, joining on the bottom.
#include "cam/pocket_paths.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cam/toolpath_sort.h"
#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/geom/box.h"
#include "model/geom/seg_cross.h"
#include "model/geom/tolerances.h"
#include "model/offset/pline_offset.h"
#include "model/pline_ops/pline_edits.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "platform/progress.h"

namespace {

constexpr Extended NearTol = 1e-5L;  // a piece this much nearer than the distance still counts as far

std::string LaText(int la) {
  return "(La:" + std::to_string(la) + ")";
}

std::vector<TSeg> SegsOf(Adr rec) {
  std::vector<TSeg> segs;
  for (Adr a = rec + OffPlineFirstSeg; a < rec + RecSize(rec); a += PlineSegSize) segs.push_back(ReadSeg(a));
  return segs;
}

Extended DistToRegion(const std::vector<Adr>& region, const Osy& p) {
  Extended best = 1e300L;
  for (Adr rec : region) {
    Adr sect = 0;
    best = std::min(best, EnPline.DistPoint(rec, p, sect));
  }
  return best;
}

// A closed loop measured along its length, for points and stretches on it.
struct TLoop {
  Adr Rec = 0;
  std::vector<TSeg> Segs;
  std::vector<TArcGeom> Geo;
  std::vector<Extended> Cum;  // length from the start to each segment's start; last: the whole
  Osy Min, Max;               // its envelope, as PointInside measures it
  Extended Len() const { return Cum.back(); }
  // PointInside, without measuring the envelope again for every point.
  bool Holds(const Osy& p) const {
    return Min.x <= p.x && p.x <= Max.x && Min.y <= p.y && p.y <= Max.y && EnPline.PointInside(Rec, p);
  }
};

TLoop LoopOf(Adr rec) {
  TLoop loop;
  loop.Rec = rec;
  loop.Segs = SegsOf(rec);
  loop.Cum.push_back(0);
  loop.Min = loop.Max = EnPline.StartPt(rec);
  for (const TSeg& seg : loop.Segs) {
    loop.Geo.push_back(IsArc(seg.Alfa) ? ArcGeom(seg.S, seg.E, seg.Alfa) : TArcGeom{});
    loop.Cum.push_back(loop.Cum.back() + SegLength(seg));
    UniteBox(loop.Min, loop.Max, seg.E, seg.E);
  }
  for (const TSeg& seg : loop.Segs) {
    if (!IsArc(seg.Alfa)) continue;
    Osy min, max;
    ArcBox(seg.S, seg.E, seg.Alfa, min, max);
    UniteBox(loop.Min, loop.Max, min, max);
  }
  return loop;
}

// The length along segment k from its start to p, which lies on it.
Extended AlongSeg(const TLoop& loop, size_t k, const Osy& p) {
  const TSeg& seg = loop.Segs[k];
  if (!IsArc(seg.Alfa)) return Dist2D(seg.S, p);
  const TArcGeom& g = loop.Geo[k];
  const Extended turned = PartialArcAngle(DirAngle(g.Centre, p) - g.StartAngle, seg.Alfa);
  return std::min(std::fabs(turned) * g.Radius, loop.Cum[k + 1] - loop.Cum[k]);
}

// The point of segment k at fraction f of its length.
Osy SegPointAt(const TLoop& loop, size_t k, Extended f) {
  const TSeg& seg = loop.Segs[k];
  if (f <= 0) return seg.S;
  if (f >= 1) return seg.E;
  if (!IsArc(seg.Alfa)) return Osy{seg.S.x + f * (seg.E.x - seg.S.x), seg.S.y + f * (seg.E.y - seg.S.y)};
  const TArcGeom& g = loop.Geo[k];
  return OnCircle(g.Centre, g.Radius, g.StartAngle + f * seg.Alfa);
}

// Appends the loop's stretch from length a to length b (forward: the loop's own direction, wrapping
// at its start; backward against it) to the chain.
void AppendStretch(const TLoop& loop, Extended a, Extended b, bool forward, TOffsChain& chain) {
  const Extended len = loop.Len();
  struct TPiece {
    size_t K;
    Extended F0, F1;
  };
  std::vector<TPiece> pieces;
  Extended from = forward ? a : b, rest = std::fmod(forward ? b - a : a - b, len);
  if (rest < 0) rest += len;
  size_t k = std::upper_bound(loop.Cum.begin(), loop.Cum.end(), from) - loop.Cum.begin();
  k = k == 0 ? 0 : std::min(k - 1, loop.Segs.size() - 1);
  for (size_t guard = 0; rest > Eps && guard <= 2 * loop.Segs.size() + 2; ++guard) {
    const Extended segLen = loop.Cum[k + 1] - loop.Cum[k];
    const Extended take = std::min(loop.Cum[k + 1] - from, rest);
    if (segLen > 0 && take > 0) pieces.push_back({k, (from - loop.Cum[k]) / segLen, (from + take - loop.Cum[k]) / segLen});
    rest -= take;
    k = (k + 1) % loop.Segs.size();
    from = loop.Cum[k];
  }
  if (!forward) {
    std::reverse(pieces.begin(), pieces.end());
    for (TPiece& p : pieces) std::swap(p.F0, p.F1);
  }
  for (const TPiece& p : pieces)
    chain.Seg(SegPointAt(loop, p.K, p.F1), loop.Segs[p.K].Alfa * (p.F1 - p.F0));
}

// Where a fill line meets the boundary: its parameter along the line and its place on a loop.
struct TCut {
  Extended T = 0;
  int Loop = -1;
  Extended Along = 0;
  Osy P;
};

struct TFillPiece {
  TCut A, B;
  long Line = 0;
};

// The pieces of line a->b inside the boundary: cut at every crossing, a piece kept when its middle
// lies inside the outer loop and outside every island.
void LinePieces(const std::vector<TLoop>& loops, const Osy& a, const Osy& b, long line, std::vector<TFillPiece>& out) {
  const Extended len = Dist2D(a, b);
  std::vector<TCut> cuts;
  for (size_t l = 0; l < loops.size(); ++l) {
    const TLoop& loop = loops[l];
    for (size_t k = 0; k < loop.Segs.size(); ++k) {
      const TSeg& seg = loop.Segs[k];
      Osy p[2];
      const int n = SegCrossOf(a, b, 0, TArcGeom{}, seg.S, seg.E, seg.Alfa, loop.Geo[k], p[0], p[1]);
      for (int i = 0; i < n; ++i) {
        const Extended t = ((p[i].x - a.x) * (b.x - a.x) + (p[i].y - a.y) * (b.y - a.y)) / len;
        cuts.push_back({t, int(l), loop.Cum[k] + AlongSeg(loop, k, p[i]), p[i]});
      }
    }
  }
  std::sort(cuts.begin(), cuts.end(), [](const TCut& x, const TCut& y) { return x.T < y.T; });
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const TCut& c0 = cuts[i];
    const TCut& c1 = cuts[i + 1];
    if (c1.T - c0.T < 1e-7L) continue;
    const Osy mid{(c0.P.x + c1.P.x) / 2, (c0.P.y + c1.P.y) / 2};
    bool inside = loops[0].Holds(mid);
    for (size_t l = 1; inside && l < loops.size(); ++l) inside = !loops[l].Holds(mid);
    if (inside) out.push_back({c0, c1, line});
  }
}

void SetDirection(Adr rec, bool clockwise) {
  if (EnPline.FindDir(rec) != clockwise) EnPline.ChangeDir(rec);
}

// The regions of the list turned: outer outlines counter-clockwise for climb, islands the other way.
void OrientRegions(Adr startAdr, bool climb) {
  for (const std::vector<Adr>& region : NestRegions(startAdr))
    for (size_t i = 0; i < region.size(); ++i) SetDirection(region[i], (i == 0) != climb);
}

bool LinkCrosses(const Osy& a, const Osy& b, Adr limitStart) {
  for (Adr rec = limitStart; rec != 0; rec = RecNext(rec))
    for (Adr e = rec + OffPlineFirstSeg; e < rec + RecSize(rec); e += PlineSegSize) {
      const TSeg seg = ReadSeg(e);
      Osy p1, p2;
      if (SegCross(a, b, 0, seg.S, seg.E, seg.Alfa, p1, p2) != 0) return true;
    }
  return false;
}

int CountList(Adr startAdr) {
  int n = 0;
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) ++n;
  return n;
}

}  // namespace

void RegionOffset(const std::vector<Adr>& region, Extended dist, uint8_t la, Adr& startAdr, Adr& endAdr) {
  if (region.empty() || !(dist > 0)) return;
  Adr rawStart = 0, rawEnd = 0;
  for (size_t i = 0; i < region.size(); ++i) {
    Adr s = 0, e = 0;
    EnPline.GenOffsetClose(region[i], dist, i == 0, true, s, e, la);
    AppendList(rawStart, rawEnd, s, e);
  }
  if (region.size() == 1) {
    AppendList(startAdr, endAdr, rawStart, rawEnd);
    return;
  }
  // Outer and island offsets overlap where the walls are near: the pieces of each inside another's
  // reach come nearer than dist to the region.
  EnPline.PlineTrunc(rawStart, rawEnd);
  for (Adr rec = rawStart, next; rec != 0; rec = next) {
    next = RecNext(rec);
    const Osy mid = EnPline.HalfPoint(rec);
    bool keep = DistToRegion(region, mid) >= dist - NearTol && EnPline.PointInside(region[0], mid);
    for (size_t i = 1; keep && i < region.size(); ++i) keep = !EnPline.PointInside(region[i], mid);
    if (!keep) DeleteRec(rec, rawStart, rawEnd);
  }
  Adr loopsStart = 0, loopsEnd = 0;
  EnPline.OffsPlineJoin(true, rawStart, rawEnd, loopsStart, loopsEnd);
  FreeList(rawStart, rawEnd);
  AppendList(startAdr, endAdr, loopsStart, loopsEnd);
}

namespace {

constexpr Extended AxisSubdivision = 0.1L;  // rays of the centre line at most this far apart
constexpr Extended AxisFilterLength = 0.01L;
constexpr Extended PieceEndTol = 1e-5L;     // offset pieces cut at one crossing meet this closely

using TSegRun = std::vector<TSeg>;

// The piece's segments with every straight one longer than the subdivision split into equal parts.
TSegRun Subdivided(Adr rec) {
  TSegRun out;
  for (const TSeg& seg : SegsOf(rec)) {
    const Extended len = Dist2D(seg.S, seg.E);
    if (IsArc(seg.Alfa) || len <= AxisSubdivision) {
      out.push_back(seg);
      continue;
    }
    const long parts = std::lround(std::ceil(len / AxisSubdivision));
    Osy from = seg.S;
    for (long i = 1; i <= parts; ++i) {
      const Extended f = Extended(i) / parts;
      const Osy to = i == parts ? seg.E : Osy{seg.S.x + f * (seg.E.x - seg.S.x), seg.S.y + f * (seg.E.y - seg.S.y)};
      out.push_back(TSeg{from, 0, to});
      from = to;
    }
  }
  return out;
}

bool Near(const Osy& a, const Osy& b) {
  return Dist2D(a, b) <= PieceEndTol;
}

// A closed piece (a narrow place the offset passes without crossing itself, or a loop from one
// crossing) split into its two walls: at the vertex farthest from the one farthest from its start.
std::pair<TSegRun, TSegRun> SplitLoop(const TSegRun& run) {
  auto farthestFrom = [&](const Osy& p) {
    size_t best = 0;
    for (size_t i = 0; i < run.size(); ++i)
      if (Dist2D(p, run[i].S) > Dist2D(p, run[best].S)) best = i;
    return best;
  };
  const size_t a = farthestFrom(run.front().S);
  const size_t b = farthestFrom(run[a].S);
  const size_t lo = std::min(a, b), hi = std::max(a, b);
  if (lo == hi) return {};
  TSegRun first(run.begin() + long(lo), run.begin() + long(hi));
  TSegRun second(run.begin() + long(hi), run.end());
  second.insert(second.end(), run.begin(), run.begin() + long(lo));
  return {first, second};
}

Adr RunRecord(const TSegRun& run, uint8_t la) {
  if (run.empty()) return 0;
  TOffsChain chain;
  chain.Begin(run.front().S);
  for (const TSeg& seg : run) chain.Seg(seg.E, seg.Alfa);
  const Adr rec = ChainRecord(chain, la);
  if (rec != 0) EnPline.OpenPline(rec);
  return rec;
}

Osy SegMiddle(const TSeg& seg) {
  if (!IsArc(seg.Alfa)) return Osy{(seg.S.x + seg.E.x) / 2, (seg.S.y + seg.E.y) / 2};
  const TArcGeom g = ArcGeom(seg.S, seg.E, seg.Alfa);
  return OnCircle(g.Centre, g.Radius, g.StartAngle + seg.Alfa / 2);
}

// The centre line of walls a and b (records), from a's start to a's end, and how far its vertices
// but the last stray from either wall; 0 when none was made.
Adr PairCentreLine(Adr a, Adr b, Extended dist, uint8_t la, Extended& stray) {
  Adr limStart = 0, limEnd = 0;
  LinkRec(b, limStart, limEnd);
  const bool right = EnPline.PointRight(a, SegMiddle(ReadSeg(PlineFirstSeg(b))));
  Adr axStart = 0, axEnd = 0;
  EnPline.Axis(a, limStart, limEnd, right, dist, axStart, axEnd, la);
  UnlinkRec(b, limStart, limEnd);
  if (axStart == 0) return 0;
  std::vector<Osy> points{EnPline.StartPt(a)};
  for (Adr e = PlineFirstSeg(axStart); e + PlineSegSize < PlineEndAdr(axStart); e += PlineSegSize)
    points.push_back(ReadSeg(e).E);
  points.push_back(EnPline.EndPt(a));
  FreeList(axStart, axEnd);
  stray = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Adr sect = 0;
    stray = std::max({stray, EnPline.DistPoint(a, points[i], sect), EnPline.DistPoint(b, points[i], sect)});
  }
  TOffsChain chain;
  chain.Begin(points.front());
  for (size_t i = 1; i < points.size(); ++i) chain.Seg(points[i], 0);
  const Adr line = ChainRecord(chain, la);
  if (line != 0) EnPline.OpenPline(line);
  return line;
}

// The pieces of the region's raw offsets at dist, cut at every crossing, that come nearer than dist
// to the region, as walls in pairs: two pieces meeting at both ends, or the halves of a closed one.
std::vector<std::pair<TSegRun, TSegRun>> NarrowWalls(const std::vector<Adr>& region, Extended dist, uint8_t la) {
  Adr rawStart = 0, rawEnd = 0;
  for (size_t i = 0; i < region.size(); ++i) {
    Adr s = 0, e = 0;
    EnPline.GenOffsetClose(region[i], dist, i == 0, false, s, e, la);
    for (Adr rec = s, next; rec != 0; rec = next) {
      next = RecNext(rec);
      EnPline.Divide(rec, s, e);
    }
    AppendList(rawStart, rawEnd, s, e);
  }
  EnPline.PlineTrunc(rawStart, rawEnd);
  std::vector<TSegRun> open;
  std::vector<std::pair<TSegRun, TSegRun>> pairs;
  for (Adr rec = rawStart; rec != 0; rec = RecNext(rec)) {
    if (RecKind(rec) != KindPline || DistToRegion(region, EnPline.HalfPoint(rec)) >= dist - NearTol) continue;
    TSegRun run = Subdivided(rec);
    if (run.empty()) continue;
    if (Near(run.front().S, run.back().E)) {
      if (auto halves = SplitLoop(run); !halves.first.empty()) pairs.push_back(std::move(halves));
    } else {
      open.push_back(std::move(run));
    }
  }
  FreeList(rawStart, rawEnd);
  std::vector<bool> used(open.size(), false);
  for (size_t i = 0; i < open.size(); ++i) {
    if (used[i]) continue;
    const Osy s = open[i].front().S, e = open[i].back().E;
    for (size_t j = i + 1; j < open.size(); ++j) {
      const Osy t = open[j].front().S, u = open[j].back().E;
      if (used[j] || !((Near(s, t) && Near(e, u)) || (Near(s, u) && Near(e, t)))) continue;
      used[i] = used[j] = true;
      pairs.push_back({open[i], open[j]});
      break;
    }
  }
  return pairs;
}

}  // namespace

void NarrowCentreLines(const std::vector<Adr>& region, Extended dist, Extended thinError, uint8_t la, Adr& startAdr,
                       Adr& endAdr, int& kept, int& failed) {
  Log("CAM:Creating center line Start " + LaText(la));
  for (const auto& [wallA, wallB] : NarrowWalls(region, dist, la)) {
    const Adr a = RunRecord(wallA, la), b = RunRecord(wallB, la);
    Extended stray = 0;
    const Adr line = a != 0 && b != 0 ? PairCentreLine(a, b, dist, la, stray) : 0;
    Adr none = 0;
    for (Adr rec : {a, b})
      if (rec != 0) DeleteRec(rec, none, none);
    Adr filtered = 0;
    if (line != 0) {
      Log("CAM:Filter Start");
      Adr fs = 0, fe = 0;
      filtered = DropShortSegments(line, AxisFilterLength, fs, fe);
      DeleteRec(line, none, none);
      Log("CAM:Filter End");
      if (filtered != 0 && (stray > thinError || RecKind(filtered) != KindPline)) {
        DeleteRec(filtered, fs, fe);
        filtered = 0;
      }
      if (filtered != 0) UnlinkRec(filtered, fs, fe);
    }
    if (filtered == 0) {
      ++failed;
      continue;
    }
    EnPline.OpenPline(filtered);
    LinkRec(filtered, startAdr, endAdr);
    ++kept;
  }
  Log("CAM:Creating center line End");
}

std::vector<std::vector<Adr>> NestRegions(Adr startAdr) {
  std::vector<Adr> recs;
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec))
    if (RecKind(rec) == KindPline && !EnPline.OpenPline(rec)) recs.push_back(rec);
  const size_t n = recs.size();
  std::vector<Osy> points(n);
  std::vector<TBox> boxes(n);
  for (size_t i = 0; i < n; ++i) {
    points[i] = TestPoint(recs[i]);
    Osy min, max;
    EnPline.Envelope(recs[i], min, max);
    boxes[i] = TBox{min.x, min.y, max.x, max.y};
  }
  auto inside = [&](size_t inner, size_t outer) {
    const Osy& p = points[inner];
    const TBox& b = boxes[outer];
    return inner != outer && p.x >= b.MinX && p.x <= b.MaxX && p.y >= b.MinY && p.y <= b.MaxY &&
           EnPline.PointInside(recs[outer], p);
  };
  // Depth: how many outlines hold a test point; even depths are outer outlines, odd ones islands of
  // the deepest outline holding them.
  std::vector<int> depth(n, 0);
  std::vector<std::vector<size_t>> holders(n);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      if (inside(i, j)) {
        ++depth[i];
        holders[i].push_back(j);
      }
  std::vector<std::vector<Adr>> regions;
  std::vector<int> regionOf(n, -1);
  for (size_t i = 0; i < n; ++i)
    if (depth[i] % 2 == 0) {
      regionOf[i] = int(regions.size());
      regions.push_back({recs[i]});
    }
  for (size_t i = 0; i < n; ++i) {
    if (depth[i] % 2 == 0) continue;
    for (size_t j : holders[i])
      if (depth[j] == depth[i] - 1) {
        regions[regionOf[j]].push_back(recs[i]);
        break;
      }
  }
  return regions;
}

namespace {

// The fill lines at angle phi and step s across the boundary's box, cut into their pieces inside
// it, line by line; every other line runs backwards so that neighbours meet end to start.
std::vector<TFillPiece> FillLinePieces(const std::vector<TLoop>& loops, Adr outer, Extended phi, Extended s) {
  Osy min, max;
  EnPline.Envelope(outer, min, max);
  min = Osy{min.x - 1, min.y - 1};
  max = Osy{max.x + 1, max.y + 1};
  const Extended l = Dist2D(min, max);
  const Osy start = phi <= Pi / 2 ? Osy{min.x, max.y} : min;
  const Osy toward = phi <= Pi / 2 ? Osy{max.x, min.y} : max;
  const Extended diag = DirAngle(start, toward);
  const long lines = std::lround(std::sin(phi - diag + 2 * Pi) * l / s) + 1;
  const Osy across{std::cos(phi - Pi / 2), std::sin(phi - Pi / 2)};
  const Osy along{std::cos(phi), std::sin(phi)};
  std::vector<TFillPiece> pieces;
  for (long i = 0; i < lines; ++i) {
    const Osy p{start.x + s * i * across.x, start.y + s * i * across.y};
    Osy a{p.x - l * along.x, p.y - l * along.y}, b{p.x + l * along.x, p.y + l * along.y};
    if (i % 2 == 1) std::swap(a, b);
    LinePieces(loops, a, b, i, pieces);
  }
  return pieces;
}

std::vector<TMeanderPiece> LinkPieces(const std::vector<TFillPiece>& fill) {
  std::vector<TMeanderPiece> pieces;
  pieces.reserve(fill.size());
  for (const TFillPiece& f : fill) pieces.push_back({f.A.P, f.B.P, f.A.Loop, f.B.Loop, f.Line});
  return pieces;
}

std::vector<TLoop> LoopsOf(const std::vector<Adr>& boundary) {
  std::vector<TLoop> loops;
  for (Adr rec : boundary) loops.push_back(LoopOf(rec));
  return loops;
}

}  // namespace

std::vector<TMeanderPiece> MeanderPieces(const std::vector<Adr>& boundary, Extended phi, Extended s) {
  return LinkPieces(FillLinePieces(LoopsOf(boundary), boundary[0], phi, s));
}

void MeanderFill(const std::vector<Adr>& boundary, Extended phi, Extended s, uint8_t la, Adr& startAdr, Adr& endAdr) {
  Log("CAM:Creating meander path Start " + LaText(la));
  const std::vector<TLoop> loops = LoopsOf(boundary);
  const std::vector<TFillPiece> pieces = FillLinePieces(loops, boundary[0], phi, s);
  Log("CAM:Mea join Start");
  for (const std::vector<size_t>& zigzag : MeanderChains(LinkPieces(pieces), phi)) {
    TOffsChain chain;
    chain.Begin(pieces[zigzag[0]].A.P);
    chain.Seg(pieces[zigzag[0]].B.P, 0);
    for (size_t k = 1; k < zigzag.size(); ++k) {
      const TCut& end = pieces[zigzag[k - 1]].B;
      const TFillPiece& next = pieces[zigzag[k]];
      const TLoop& loop = loops[end.Loop];
      Extended forward = std::fmod(next.A.Along - end.Along, loop.Len());
      if (forward < 0) forward += loop.Len();
      AppendStretch(loop, end.Along, next.A.Along, forward <= loop.Len() - forward, chain);
      chain.Seg(next.B.P, 0);
    }
    if (Adr rec = ChainRecord(chain, la); rec != 0) {
      EnPline.OpenPline(rec);
      LinkRec(rec, startAdr, endAdr);
    }
  }
  Log("CAM:Mea join End");
  Log("CAM:Creating meander path End");
}

void JoinFills(Adr& startAdr, Adr& endAdr, Adr limitStart) {
  Log("CAM:Joining fills Start");
  if (startAdr == 0 || RecNext(startAdr) == 0) {
    Log("CAM:No fills to join, exit");
    Log("CAM:Joining fills End");
    return;
  }
  Adr joinedStart = 0, joinedEnd = 0;
  while (startAdr != 0) {
    Adr cur = startAdr;
    UnlinkRec(cur, startAdr, endAdr);
    while (startAdr != 0) {
      Adr next = startAdr;
      const Osy a = EnPline.EndPt(cur), b = EnPline.StartPt(next);
      if (LinkCrosses(a, b, limitStart)) break;
      Log("CAM:Pline join Start");
      UnlinkRec(next, startAdr, endAdr);
      TOffsChain chain;
      chain.Begin(EnPline.StartPt(cur));
      for (const TSeg& seg : SegsOf(cur)) chain.Seg(seg.E, seg.Alfa);
      chain.Seg(b, 0);
      for (const TSeg& seg : SegsOf(next)) chain.Seg(seg.E, seg.Alfa);
      Adr joined = ChainRecord(chain, RecLayer(cur));
      Adr none = 0;
      DeleteRec(next, none, none);
      Log("CAM:Pline join End");
      if (joined == 0) break;
      DeleteRec(cur, none, none);
      cur = joined;
      EnPline.OpenPline(cur);
    }
    LinkRec(cur, joinedStart, joinedEnd);
  }
  startAdr = joinedStart;
  endAdr = joinedEnd;
  Log("CAM:Joining fills End");
}

namespace {

// The fill inside the roughing boundary (consumed) into the list: meanders, or rings from the
// innermost outwards at the step (half the step when it reaches the radius, so that the material
// between rings and in the corners is within reach) followed by the boundary itself when it is not
// the finishing contour. region and f give the rings as offsets of the source region.
void FillInside(const TPocketPar& par, const std::vector<Adr>& region, Extended f, bool roughDiffers, Adr& boundStart,
                Adr& boundEnd, Adr& outStart, Adr& outEnd) {
  const uint8_t la = static_cast<uint8_t>(par.La1);
  Log("CAM:Creating fills Start " + LaText(par.La1));
  if (par.FillType == 0) {
    Log("CAM:Meander fill");
    for (const std::vector<Adr>& sub : NestRegions(boundStart)) MeanderFill(sub, par.MFillUhel, par.S1, la, outStart, outEnd);
    Sort(la, outStart, outEnd, Osy{0, 0}, TSortOptions{});
  } else {
    Log("CAM:Offset fill");
    const Extended step = par.S1 < par.R1 - Eps ? par.S1 : par.S1 / 2;
    if (par.S1 < par.R1 - Eps) Log("CAM:Simple offsets");
    std::vector<std::pair<Adr, Adr>> rings;
    // No ring lies deeper than half the outline's box: the bound ends the loop whatever the offsets do.
    Osy min, max;
    EnPline.Envelope(region[0], min, max);
    const Extended deepest = Dist2D(min, max) / 2;
    for (int k = 1; f + k * step <= deepest; ++k) {
      Adr s = 0, e = 0;
      RegionOffset(region, f + k * step, la, s, e);
      if (s == 0) break;
      OrientRegions(s, par.Sousledne);
      rings.push_back({s, e});
    }
    for (auto it = rings.rbegin(); it != rings.rend(); ++it) AppendList(outStart, outEnd, it->first, it->second);
    if (roughDiffers) {
      OrientRegions(boundStart, par.Sousledne);
      AppendList(outStart, outEnd, boundStart, boundEnd);
    }
  }
  FreeList(boundStart, boundEnd);
  Log("CAM:Creating fills End");
}

}  // namespace

namespace {

// One region's group for strategies 0 and 1: the fill inside the roughing boundary, with strategy
// 1 the centre lines of the places too narrow for the finishing offset, then the finishing contours.
void OneToolRegion(const TPocketPar& par, const std::vector<Adr>& region, Extended f, Extended g,
                   TPocketResult& result, Adr& outStart, Adr& outEnd) {
  const uint8_t la = static_cast<uint8_t>(par.La1);
  const bool thin = par.Strategy == 1;
  Log((thin ? "CAM:Creating fill with thin err Start " : "CAM:Creating simple fill Start ") + LaText(par.La1));
  Adr boundStart = 0, boundEnd = 0;
  RegionOffset(region, f, la, boundStart, boundEnd);
  if (CountList(boundStart) != int(region.size())) ++result.Failed;
  Adr fillStart = 0, fillEnd = 0;
  FillInside(par, region, f, f - g > Eps, boundStart, boundEnd, fillStart, fillEnd);
  Adr finStart = 0, finEnd = 0;
  RegionOffset(region, g, la, finStart, finEnd);
  Adr axisStart = 0, axisEnd = 0;
  if (thin) {
    NarrowCentreLines(region, g, par.ThinError, la, axisStart, axisEnd, result.AxisKept, result.AxisFailed);
    Sort(la, axisStart, axisEnd, Osy{0, 0}, TSortOptions{});
  }
  OrientRegions(finStart, par.Sousledne);
  Sort(la, finStart, finEnd, Osy{0, 0}, TSortOptions{});
  if (par.Crossing) JoinFills(fillStart, fillEnd, finStart);
  AppendList(fillStart, fillEnd, axisStart, axisEnd);
  for (Adr rec = fillStart; rec != 0; rec = RecNext(rec)) result.Rough.push_back(rec);
  for (Adr rec = finStart; rec != 0; rec = RecNext(rec)) result.Fin.push_back(rec);
  AppendList(fillStart, fillEnd, finStart, finEnd);
  if (fillStart != 0) {
    if (Adr group = GroupList(false, fillStart, fillEnd); group != 0) {
      LinkRec(group, outStart, outEnd);
      result.Groups.push_back(group);
    } else {
      AppendList(outStart, outEnd, fillStart, fillEnd);
    }
  }
  Log(thin ? "CAM:Creating fill with thin err End" : "CAM:Creating simple fill End");
}

}  // namespace

TPocketResult PocketToolpaths(const TPocketPar& par, Adr& workStart, Adr& workEnd, Adr& outStart, Adr& outEnd,
                              TProgress* progress) {
  TPocketResult result;
  TProgress quiet;
  const std::vector<std::vector<Adr>> regions = NestRegions(workStart);
  TProgressRun run(progress != nullptr ? *progress : quiet, int(regions.size()));
  const Extended g = std::max(par.D1 - par.AllError, Extended(0.001L));
  const Extended f = std::max(par.D1 + par.MfillPridavek - par.AllError, Extended(0.001L));
  int done = 0;
  for (const std::vector<Adr>& region : regions) {
    for (size_t i = 0; i < region.size(); ++i) SetDirection(region[i], (i == 0) != par.Sousledne);
    OneToolRegion(par, region, f, g, result, outStart, outEnd);
    ++result.Closed;
    run.Step(++done);
  }
  FreeList(workStart, workEnd);
  return result;
}

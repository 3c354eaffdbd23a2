// Hatching. Every line is cut only against the segments that reach across it: a bucket per line
// lists them in the area's segment order, so the cuts, and the pieces in their order, are those of
// cutting against every segment, at a cost that follows the crossings instead of lines x segments.
#include "model/pline_ops/hatch.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "model/entities/pline.h"
#include "model/geom/ext_trig.h"
#include "model/geom/seg_cross.h"
#include "model/geom/tolerances.h"
#include "model/pline_ops/segment_index.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

struct TAreaSeg {
  Osy S, E;
  Extended Alfa = 0;
};

// The segments of every polyline member of the group, in order.
std::vector<TAreaSeg> AreaSegments(Adr group) {
  std::vector<TAreaSeg> segs;
  for (Adr m = GroupStart(group); m != 0; m = RecNext(m)) {
    if (RecKind(m) != KindPline) continue;
    Osy s = GetOsy(m + OffPlineStart);
    for (Adr a = PlineFirstSeg(m); a < PlineEndAdr(m); a += PlineSegSize) {
      TAreaSeg seg{s, s, 0};
      GetSeg(a, seg.Alfa, seg.E);
      segs.push_back(seg);
      s = seg.E;
    }
  }
  return segs;
}

// A crossing at an end of the piece does not cut it.
bool AtEnd(const Osy& p, const THatchPiece& piece) {
  return Dist2D(p, piece.S) <= Eps || Dist2D(p, piece.E) <= Eps;
}

// Where the segment cuts the piece: of two crossings the second, unless it lies at an end.
bool CutPoint(const THatchPiece& piece, const TAreaSeg& seg, Osy& cut) {
  Osy p1, p2;
  const int n = SegCross(piece.S, piece.E, 0, seg.S, seg.E, seg.Alfa, p1, p2);
  if (n == 2 && !AtEnd(p2, piece)) {
    cut = p2;
    return true;
  }
  if (n >= 1 && !AtEnd(p1, piece)) {
    cut = p1;
    return true;
  }
  return false;
}

struct THatchFrame {
  Osy EnvMin, EnvMax;  // the outer outline's envelope grown by 1
  Osy Start;           // S: where line 0 passes
  Osy Along, Across;   // unit vectors: the lines' direction and from one line to the next
  Extended Diag = 0;
};

THatchFrame Frame(Adr outer, Extended a) {
  THatchFrame f;
  EnPline.Envelope(outer, f.EnvMin, f.EnvMax);
  f.EnvMin = Osy{f.EnvMin.x - 1, f.EnvMin.y - 1};
  f.EnvMax = Osy{f.EnvMax.x + 1, f.EnvMax.y + 1};
  f.Diag = Dist2D(f.EnvMin, f.EnvMax);
  f.Start = a <= Pi / 2 ? Osy{f.EnvMin.x, f.EnvMax.y} : f.EnvMin;
  SinCosExt(a, f.Along.y, f.Along.x);
  SinCosExt(a - Pi / 2, f.Across.y, f.Across.x);
  return f;
}

Extended NormalAngle(Extended a) {
  if (a < 0) a += 2 * Pi;
  if (a > Pi) a -= Pi;
  return a;
}

// For each line j, the segments whose extent across the lines reaches it (CSR: Lines[j]..Lines[j+1]
// index Segs).
struct TBuckets {
  std::vector<int32_t> Lines, Segs;
};

TBuckets LineBuckets(const std::vector<TAreaSeg>& segs, const THatchFrame& f, Extended dist, int64_t n) {
  // Across-distance of a point from line 0.
  const auto across = [&f](const Osy& p) {
    return (p.x - f.Start.x) * f.Across.x + (p.y - f.Start.y) * f.Across.y;
  };
  std::vector<std::pair<int64_t, int64_t>> spans(segs.size());
  TBuckets b;
  b.Lines.assign(size_t(n) + 2, 0);
  for (size_t k = 0; k < segs.size(); ++k) {
    const TAreaSeg& s = segs[k];
    Extended lo = std::min(across(s.S), across(s.E)), hi = std::max(across(s.S), across(s.E));
    if (IsArc(s.Alfa)) {
      const TArcGeom g = ArcGeom(s.S, s.E, s.Alfa);
      const Extended c = across(g.Centre);
      lo = std::min(lo, c - g.Radius);
      hi = std::max(hi, c + g.Radius);
    }
    // Slack for crossings the primitives find within their tolerance of a line.
    const Extended slack = 16 * Eps + (std::fabs(lo) + std::fabs(hi)) * 1e-15L;
    const int64_t first = std::max<int64_t>(0, int64_t(std::ceil((lo - slack) / dist)));
    const int64_t last = std::min<int64_t>(n, int64_t(std::floor((hi + slack) / dist)));
    spans[k] = {first, last};
    for (int64_t j = first; j <= last; ++j) ++b.Lines[size_t(j) + 1];
  }
  for (size_t j = 1; j < b.Lines.size(); ++j) b.Lines[j] += b.Lines[j - 1];
  b.Segs.resize(size_t(b.Lines.back()));
  std::vector<int32_t> fill(b.Lines.begin(), b.Lines.end() - 1);
  for (size_t k = 0; k < segs.size(); ++k) {
    for (int64_t j = spans[k].first; j <= spans[k].second; ++j)
      b.Segs[size_t(fill[size_t(j)]++)] = int32_t(k);
  }
  return b;
}

bool InBox(const Osy& p, const Osy& min, const Osy& max) {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

struct TIsland {
  Adr Rec = 0;
  Osy Min, Max;
  std::unique_ptr<TSegTree> Tree;
};

}  // namespace

THatchResult HatchPieces(Adr group, Extended angle, Extended dist, std::vector<THatchPiece>& pieces,
                         Extended& lineCount) {
  pieces.clear();
  lineCount = 0;
  const Adr outer = group == 0 ? 0 : GroupStart(group);
  if (outer == 0 || RecKind(outer) != KindPline || !(dist >= Eps) || !std::isfinite(angle))
    return THatchResult::Nothing;
  const Extended a = NormalAngle(angle);
  const THatchFrame f = Frame(outer, a);
  const Osy far = a <= Pi / 2 ? Osy{f.EnvMax.x, f.EnvMin.y} : f.EnvMax;
  lineCount = std::nearbyint(SinExt(a - DirAngle(f.Start, far) + 2 * Pi) * f.Diag / dist);
  if (!std::isfinite(lineCount) || lineCount > MaxHatchLines) return THatchResult::TooMany;
  if (lineCount < 0) return THatchResult::Nothing;
  const int64_t n = int64_t(lineCount);

  const std::vector<TAreaSeg> segs = AreaSegments(group);
  const TBuckets buckets = LineBuckets(segs, f, dist, n);
  std::vector<THatchPiece> work;
  std::vector<int32_t> lineOf;
  work.reserve(size_t(n) + 1);
  for (int64_t j = 0; j <= n; ++j) {
    const Extended off = Extended(j) * dist;
    const Osy b{f.Start.x + off * f.Across.x, f.Start.y + off * f.Across.y};
    work.push_back({Osy{b.x + f.Diag * f.Along.x, b.y + f.Diag * f.Along.y},
                    Osy{b.x - f.Diag * f.Along.x, b.y - f.Diag * f.Along.y}});
    lineOf.push_back(int32_t(j));
  }
  for (size_t i = 0; i < work.size(); ++i) {
    const int32_t j = lineOf[i];
    for (int32_t at = buckets.Lines[size_t(j)]; at < buckets.Lines[size_t(j) + 1]; ++at) {
      Osy cut;
      if (!CutPoint(work[i], segs[size_t(buckets.Segs[size_t(at)])], cut)) continue;
      const THatchPiece rest{cut, work[i].E};
      work[i].E = cut;
      work.push_back(rest);
      lineOf.push_back(j);
    }
  }

  // Kept: both ends within the envelope grown by 0.5, the point at a hundredth inside the outline,
  // the midpoint in no island.
  const Osy keepMin{f.EnvMin.x + 0.5L, f.EnvMin.y + 0.5L}, keepMax{f.EnvMax.x - 0.5L, f.EnvMax.y - 0.5L};
  const TSegTree outerTree(outer);
  std::vector<TIsland> islands;
  for (Adr m = RecNext(outer); m != 0; m = RecNext(m)) {
    if (RecKind(m) != KindPline) continue;
    TIsland island{m, {}, {}, std::make_unique<TSegTree>(m)};
    EnPline.Envelope(m, island.Min, island.Max);
    island.Min = Osy{island.Min.x - Eps, island.Min.y - Eps};
    island.Max = Osy{island.Max.x + Eps, island.Max.y + Eps};
    islands.push_back(std::move(island));
  }
  for (const THatchPiece& p : work) {
    if (!InBox(p.S, keepMin, keepMax) || !InBox(p.E, keepMin, keepMax)) continue;
    const Osy probe{p.S.x + (p.E.x - p.S.x) / 100, p.S.y + (p.E.y - p.S.y) / 100};
    if (!IndexedPointInside(outerTree, outer, probe)) continue;
    const Osy mid{(p.S.x + p.E.x) / 2, (p.S.y + p.E.y) / 2};
    const bool inIsland = std::any_of(islands.begin(), islands.end(), [&mid](const TIsland& is) {
      return InBox(mid, is.Min, is.Max) && IndexedPointInside(*is.Tree, is.Rec, mid);
    });
    if (!inIsland) pieces.push_back(p);
  }
  return pieces.empty() ? THatchResult::Nothing : THatchResult::Made;
}

THatchResult Hatch(Adr group, Extended angle, Extended dist) {
  std::vector<THatchPiece> pieces;
  Extended count = 0;
  const THatchResult result = HatchPieces(group, angle, dist, pieces, count);
  if (result == THatchResult::TooMany) {
    Log("Err:Too many hatch lines (" + (std::isfinite(count) ? FixedNumText(count, 0) : std::string("inf")) +
        ")");
  }
  if (result != THatchResult::Made) return result;
  const uint8_t layer = Glob.HatchLayerKot ? uint8_t(LayerKoty) : Glob.LayerDraw;
  Adr start = 0, end = 0;
  for (const THatchPiece& p : pieces) EnPline.LineAdd(p.S, p.E, layer, start, end);
  if (Glob.HatchGroup && start != 0) {
    const Adr g = GroupList(false, start, end);
    if (g == 0) {
      FreeList(start, end);
      return THatchResult::Nothing;
    }
    SetRecLayer(g, layer);
    LinkRec(g, MainVars.DataStart, MainVars.DataEnd);
  } else {
    AppendList(MainVars.DataStart, MainVars.DataEnd, start, end);
  }
  return THatchResult::Made;
}

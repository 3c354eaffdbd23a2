// Helpers for the intersection tests: random polylines, record images, and plain reference versions
// of the scans (every pair, every restart) that the indexed operations must answer exactly like.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "common/ref_geometry.h"
#include "entity_fixture.h"
#include "model/entities/pline.h"
#include "model/geom/seg_cross.h"
#include "model/state/state.h"

// A record from Size on: everything but the list links.
inline std::vector<uint8_t> Image(Adr rec) {
  std::vector<uint8_t> b(size_t(RecSize(rec) - OffSize));
  std::memcpy(b.data(), AdrPtr(rec + OffSize), b.size());
  return b;
}

inline std::vector<std::vector<uint8_t>> ListImages(Adr s) {
  std::vector<std::vector<uint8_t>> images;
  for (Adr r = s; r != 0; r = RecNext(r)) images.push_back(Image(r));
  return images;
}

// Checks that two lists hold byte-identical records in the same order, naming the first record and
// byte that differ.
inline void ExpectSameRecords(Adr got, Adr want) {
  auto a = ListImages(got), b = ListImages(want);
  ASSERT_EQ(a.size(), b.size()) << "records";
  for (size_t k = 0; k < a.size(); k++) {
    if (a[k] == b[k]) continue;
    size_t at = 0;
    while (at < std::min(a[k].size(), b[k].size()) && a[k][at] == b[k][at]) at++;
    FAIL() << "record " << k << " differs at offset " << at + OffSize;
  }
}

// A random walk of n segments from start with steps up to step long; about half are arcs of up to
// 2 radians either way.
inline Adr RandomPline(std::mt19937& rng, const Osy& start, int n, double step, Adr& s, Adr& e) {
  std::uniform_real_distribution<double> dir(0, 2 * M_PI), len(0.2 * step, step), bend(-2, 2);
  std::bernoulli_distribution arc(0.5);
  std::vector<TSegIn> segs;
  Osy p = start;
  for (int i = 0; i < n; i++) {
    double a = dir(rng), l = len(rng);
    p = Osy{p.x + l * cos(a), p.y + l * sin(a)};
    segs.push_back({arc(rng) ? Extended(bend(rng)) : 0, p});
  }
  return EntityTest::MakePline(start, segs, s, e);
}

// Families of random polylines that find the faults smooth random walks miss: the integer grid
// (overlaps and tangencies, arcs of whole eighths of a turn), segments of length zero, vertices
// that come back to earlier ones, stretches that run back over themselves, half and full circles,
// arcs of tiny sweep, coordinates near 1e6, and vertices 1e-6 apart.
enum class TDegenerate { Grid, ZeroLength, Coincident, Overlapping, Circles, TinySweeps, Far, Close };
constexpr TDegenerate DegenerateFamilies[] = {TDegenerate::Grid,        TDegenerate::ZeroLength,
                                              TDegenerate::Coincident,  TDegenerate::Overlapping,
                                              TDegenerate::Circles,     TDegenerate::TinySweeps,
                                              TDegenerate::Far,         TDegenerate::Close};
inline const char* DegenerateName(TDegenerate family) {
  const char* names[] = {"grid", "zero length", "coincident", "overlapping", "circles", "tiny sweeps", "far", "close"};
  return names[int(family)];
}

// A polyline of n segments of the family, linked to (s, e).
inline Adr DegeneratePline(std::mt19937& rng, TDegenerate family, int n, Adr& s, Adr& e) {
  std::uniform_int_distribution<int> grid(0, 12), bend(-4, 4), coin(0, 2);
  std::uniform_real_distribution<double> tiny(-9, -6);
  const auto gridPoint = [&] { return Osy{Extended(grid(rng)), Extended(grid(rng))}; };
  const Osy start = gridPoint();
  std::vector<Osy> visited{start};
  std::vector<TSegIn> segs;
  Osy p = start;
  for (int i = 0; i < n; i++) {
    Extended alfa = bend(rng) * Pi / 4;
    switch (family) {
      case TDegenerate::Grid:
      case TDegenerate::Far:
      case TDegenerate::Close:
        p = gridPoint();
        break;
      case TDegenerate::ZeroLength:
        if (coin(rng) != 0) p = gridPoint();
        break;
      case TDegenerate::Coincident:
        p = coin(rng) == 0 ? gridPoint() : visited[std::uniform_int_distribution<size_t>(0, visited.size() - 1)(rng)];
        break;
      case TDegenerate::Overlapping:  // along one line, forwards and back
        p = Osy{Extended(grid(rng)), Extended(grid(rng) % 2)};
        alfa = coin(rng) == 0 ? alfa : 0;
        break;
      case TDegenerate::Circles: {  // half circles, and pairs of them closing whole circles
        const Osy from = p;
        p = gridPoint();
        alfa = coin(rng) == 0 ? -Pi : Pi;
        if (coin(rng) == 0 && i + 1 < n) {
          segs.push_back({alfa, p});
          p = from;
          i++;
        }
        break;
      }
      case TDegenerate::TinySweeps:
        p = gridPoint();
        alfa = (coin(rng) == 0 ? -1 : 1) * std::pow(10.0L, Extended(tiny(rng)));
        break;
    }
    visited.push_back(p);
    segs.push_back({alfa, p});
  }
  const auto place = [family](const Osy& q) {
    if (family == TDegenerate::Far) return Osy{1e6L + q.x, 1e6L - q.y};
    if (family == TDegenerate::Close) return Osy{q.x * 1e-6L, q.y * 1e-6L};
    return q;
  };
  for (TSegIn& seg : segs) seg.E = place(seg.E);
  return EntityTest::MakePline(place(start), segs, s, e);
}

// ---- Reference scans, straight from the algorithms' text ----

inline bool RefEnvelopesApart(Adr a, Adr b) {
  Osy amin, amax, bmin, bmax;
  EnPline.Envelope(a, amin, amax);
  EnPline.Envelope(b, bmin, bmax);
  return bmin.x - amax.x > Eps || amin.x - bmax.x > Eps || bmin.y - amax.y > Eps || amin.y - bmax.y > Eps;
}

inline bool RefCrossTestSect(Adr a, Adr b, Adr& sa, Adr& sb, Osy& cross) {
  if (RefEnvelopesApart(a, b)) return false;
  Osy f1 = EnPline.StartPt(a), l1 = EnPline.EndPt(a), f2 = EnPline.StartPt(b), l2 = EnPline.EndPt(b);
  auto endOfBoth = [&](const Osy& x) {
    return (SamePoint(x, f1) || SamePoint(x, l1)) && (SamePoint(x, f2) || SamePoint(x, l2));
  };
  for (Adr i = PlineFirstSeg(a); i < PlineEndAdr(a); i += PlineSegSize)
    for (Adr j = PlineFirstSeg(b); j < PlineEndAdr(b); j += PlineSegSize) {
      TSeg s = ReadSeg(i), t = ReadSeg(j);
      Osy p1, p2;
      int n = SegCross(s.S, s.E, s.Alfa, t.S, t.E, t.Alfa, p1, p2);
      if (n == 0) continue;
      if (endOfBoth(p1)) {
        if (n == 1 || endOfBoth(p2)) continue;
        p1 = p2;
      }
      sa = i;
      sb = j;
      cross = p1;
      return true;
    }
  return false;
}

// PlineTrunc as its text reads: restart from the first work entry after every split.
inline void RefPlineTrunc(Adr& startAdr, Adr& endAdr) {
  std::vector<Adr> work;
  while (startAdr != 0) {
    Adr rec = startAdr;
    UnlinkRec(rec, startAdr, endAdr);
    work.push_back(rec);
  }
  auto split = [&](Adr rec, Adr sect, const Osy& x) {
    Adr s = 0, e = 0;
    EnPline.BreakPlineOnPoint(x, rec, sect, s, e);
    while (s != 0) {
      Adr piece = s;
      UnlinkRec(piece, s, e);
      work.push_back(piece);
    }
  };
  while (!work.empty()) {
    Adr a = work[0];
    bool restart = false;
    for (size_t k = 1; k < work.size() && !restart; k++) {
      Adr b = work[k];
      Adr sa, sb;
      Osy x;
      if (RefEnvelopesApart(a, b) || !RefCrossTestSect(a, b, sa, sb, x)) continue;
      bool splitA = !SamePoint(x, EnPline.StartPt(a)) && !SamePoint(x, EnPline.EndPt(a));
      bool splitB = !SamePoint(x, EnPline.StartPt(b)) && !SamePoint(x, EnPline.EndPt(b));
      if (splitA) {
        work.erase(work.begin());
        split(a, sa, x);
      }
      if (splitB) {
        work.erase(std::find(work.begin(), work.end(), b));
        split(b, sb, x);
      }
      restart = splitA || splitB;
    }
    if (!restart) {
      work.erase(work.begin());
      LinkRec(a, startAdr, endAdr);
    }
  }
}

// Join as its text reads: every later record B for A, reversals as the tests say, A examined again
// from its successor after every join.
inline void RefJoin(uint8_t layer, Adr& startAdr, Adr& endAdr) {
  Extended tol = Glob.JoinTol;
  auto takesPart = [&](Adr r) {
    return RecKind(r) == KindPline && RecSelected(r) && (layer == 0 || RecLayer(r) == layer);
  };
  for (Adr a = startAdr; a != 0; a = RecNext(a)) {
    if (!takesPart(a)) continue;
    for (Adr b = RecNext(a); b != 0;) {
      if (!takesPart(b)) {
        b = RecNext(b);
        continue;
      }
      if (Dist2D(EnPline.EndPt(a), EnPline.EndPt(b)) <= tol) EnPline.ChangeDir(b);
      if (Dist2D(EnPline.StartPt(a), EnPline.StartPt(b)) <= tol) EnPline.ChangeDir(a);
      bool append = Dist2D(EnPline.EndPt(a), EnPline.StartPt(b)) <= tol;
      if (!append && Dist2D(EnPline.EndPt(b), EnPline.StartPt(a)) <= tol) {
        EnPline.ChangeDir(a);
        EnPline.ChangeDir(b);
        append = true;
      }
      if (!append) {
        b = RecNext(b);
        continue;
      }
      int32_t bytesB = RecSize(b) - OffPlineFirstSeg;
      Adr joined = NewRecord(RecSize(a) + bytesB, KindPline, RecLayer(a));
      std::memcpy(AdrPtr(joined + OffFlags), AdrPtr(a + OffFlags), size_t(RecSize(a) - OffFlags));
      std::memcpy(AdrPtr(joined + RecSize(a)), AdrPtr(PlineFirstSeg(b)), size_t(bytesB));
      SetRecFlags(joined, RecFlags(joined) | FlagSelected);
      ReplaceRec(a, joined, startAdr, endAdr);
      DeleteRec(b, startAdr, endAdr);
      a = joined;
      b = RecNext(a);
    }
  }
  for (Adr r = startAdr; r != 0; r = RecNext(r))
    if (RecKind(r) == KindPline) EnPline.FindDir(r);
}

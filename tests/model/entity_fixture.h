// Helpers for the entity tests: polylines from vertex lists, record contents and byte images.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/records/record_lists.h"
#include "store_fixture.h"

// One segment to add: its angle and end point.
struct TSegIn {
  Extended Alfa;
  Osy E;
};

class EntityTest : public StoreTest {
 public:
  // A polyline record built directly (no builder, so nothing is dropped or measured), linked to
  // the list; Extra as given.
  static Adr MakePline(const Osy& start, const std::vector<TSegIn>& segs, Adr& s, Adr& e, uint8_t extra = 0,
                       uint8_t layer = LayerOrig) {
    Adr rec = NewRecord(OffPlineFirstSeg + PlineSegSize * int32_t(segs.size()), KindPline, layer);
    PutOsy(rec + OffPlineStart, start);
    for (size_t i = 0; i < segs.size(); i++) PutSeg(PlineSegAdr(rec, int32_t(i)), segs[i].E, segs[i].Alfa);
    SetRecExtra(rec, extra);
    return LinkRec(rec, s, e);
  }

  // A closed polyline through the corners, straight segments, with its direction found.
  static Adr MakePolygon(const std::vector<Osy>& corners, Adr& s, Adr& e) {
    std::vector<TSegIn> segs;
    for (size_t i = 1; i <= corners.size(); i++) segs.push_back({0, corners[i % corners.size()]});
    Adr rec = MakePline(corners[0], segs, s, e);
    EnPline.FindDir(rec);
    return rec;
  }

  // An axis-parallel square of side 2h around c, counter-clockwise.
  static Adr MakeSquare(const Osy& c, Extended h, Adr& s, Adr& e) {
    return MakePolygon({{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}}, s,
                       e);
  }

 protected:
  Adr S = 0, E = 0;  // the list most tests build into
};

// The start point and every end point of a polyline.
inline std::vector<Osy> Vertices(Adr rec) {
  std::vector<Osy> v{GetOsy(rec + OffPlineStart)};
  for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize) v.push_back(GetOsy(a + ExtSize));
  return v;
}

inline std::vector<Extended> Alfas(Adr rec) {
  std::vector<Extended> v;
  for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize) v.push_back(GetExt(a));
  return v;
}

inline std::vector<uint8_t> Bytes(Adr rec) {
  std::vector<uint8_t> b(size_t(RecSize(rec)));
  std::memcpy(b.data(), AdrPtr(rec), b.size());
  return b;
}

inline int ListLength(Adr s) {
  int n = 0;
  for (Adr r = s; r != 0; r = RecNext(r)) n++;
  return n;
}

#define EXPECT_PT_NEAR(actual, ex, ey, tol)    \
  do {                                         \
    Osy expectPt_ = (actual);                  \
    EXPECT_NEAR(double(expectPt_.x), ex, tol); \
    EXPECT_NEAR(double(expectPt_.y), ey, tol); \
  } while (0)

// A toothed closed outline around c: 4 * teeth segments, the tops and bottoms of the teeth arcs.
inline Adr MakeGear(const Osy& c, int teeth, Extended r, Extended h, Adr& s, Adr& e) {
  int n = 4 * teeth;
  std::vector<Osy> v;
  for (int i = 0; i < n; i++) {
    Extended a = 2 * Pi * i / n, rr = (i / 2) % 2 ? r + h : r;
    v.push_back({c.x + rr * cosl(a), c.y + rr * sinl(a)});
  }
  std::vector<TSegIn> segs;
  for (int i = 1; i <= n; i++) segs.push_back({i % 2 ? 0.4L : 0, v[size_t(i % n)]});
  Adr rec = EntityTest::MakePline(v[0], segs, s, e);
  EnPline.FindDir(rec);
  return rec;
}

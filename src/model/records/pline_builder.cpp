// The polyline builder: records under construction grow in one arena buffer until PlineEnd copies them out.
#include "model/records/pline_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "model/entities/pline.h"
#include "model/entities/space.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {

// The buffer holds the record image at its record offsets; the 17 header bytes are filled in
// only when the record is finished.
constexpr int32_t BuilderStartBytes = 1000000;

bool BuilderStarted() {
  return MainVars.AdrPline != MainVars.AdrBasePline;
}

int32_t BuilderUsed() {
  return MainVars.AdrPline - MainVars.AdrBasePline;
}

// Makes room for one more entry. A full buffer moves to a block twice its size, or, when the arena
// cannot give that, just large enough; so a polyline of any length is kept whole. When no block
// fits, nothing is written and false returned.
bool MakeRoom(int32_t entryBytes) {
  Adr base = MainVars.AdrBasePline;
  int64_t used = BuilderUsed();
  int64_t needed = used + entryBytes;
  if (needed <= ArenaCapacity(base)) return true;
  constexpr int64_t largest = std::numeric_limits<int32_t>::max();
  Adr grown = 0;
  if (needed <= largest) {
    grown = ArenaAlloc(int32_t(std::min(2 * int64_t(ArenaCapacity(base)), largest)));
    if (grown == 0) grown = ArenaAlloc(int32_t(needed));
  }
  if (grown == 0) {
    Log("Err:Polyline builder full, segment refused at " + std::to_string(used) + " bytes");
    return false;
  }
  ArenaWrite(grown, AdrPtr(base), size_t(used));
  ArenaFree(base);
  MainVars.AdrBasePline = grown;
  MainVars.AdrPline = grown + Adr(used);
  return true;
}

// A buffer exists before anything is begun, also when start-up could not make one.
bool EnsureBuffer() {
  return ArenaIsLive(MainVars.AdrBasePline) || InitPlineBuilder();
}

// Copies the finished image into a record of its own, links it and resets the builder.
Adr FinishRecord(uint8_t kind, uint8_t layer, Adr& startAdr, Adr& endAdr) {
  int32_t used = BuilderUsed();
  MainVars.AdrPline = MainVars.AdrBasePline;
  Adr rec = NewRecord(used, kind, layer);
  if (rec == 0) {
    Log("Err:Out of memory for a record of " + std::to_string(used) + " bytes");
    return 0;
  }
  ArenaWrite(rec + OffPlineStart, AdrPtr(MainVars.AdrBasePline + OffPlineStart),
              size_t(used - OffPlineStart));
  LinkRec(rec, startAdr, endAdr);
  return rec;
}

}  // namespace

bool InitPlineBuilder() {
  Adr buffer = ArenaAlloc(BuilderStartBytes);
  if (buffer == 0) {
    Log("Err:No memory for the polyline builder");
    return false;
  }
  MainVars.AdrBasePline = buffer;
  MainVars.AdrPline = buffer;
  return true;
}

void PlineBegin(const Osy& p) {
  if (!EnsureBuffer()) return;
  PutOsy(MainVars.AdrBasePline + OffPlineStart, p);
  MainVars.AdrPline = MainVars.AdrBasePline + OffPlineFirstSeg;
}

bool PlineSeg(const Osy& p, Extended alfa, Extended tol) {
  if (!BuilderStarted()) return false;
  Osy last = GetOsy(MainVars.AdrPline - OsySize);
  if (std::fabs(p.x - last.x) <= tol && std::fabs(p.y - last.y) <= tol) return false;
  if (!MakeRoom(PlineSegSize)) return false;
  PutSeg(MainVars.AdrPline, p, alfa);
  MainVars.AdrPline += PlineSegSize;
  return true;
}

void PlineLineTo(const Osy& p) {
  if (!BuilderStarted()) return;
  Adr lastAdr = MainVars.AdrPline - OsySize;
  Osy last = GetOsy(lastAdr);
  if (SamePoint(last, p)) return;
  if (Dist2D(last, p) <= Glob.InputFiltr) {
    PutOsy(lastAdr, p);  // the last vertex (or the start point) moves
    return;
  }
  if (!MakeRoom(PlineSegSize)) return;
  PutSeg(MainVars.AdrPline, p, 0);
  MainVars.AdrPline += PlineSegSize;
}

Adr PlineEnd(uint8_t layer, Adr& startAdr, Adr& endAdr) {
  if (!BuilderStarted()) return 0;
  uint8_t kind = BuilderUsed() == PointRecSize ? KindPoint : KindPline;
  Adr rec = FinishRecord(kind, layer, startAdr, endAdr);
  if (rec != 0 && kind == KindPline) EnPline.FindDir(rec);
  return rec;
}

void Pline3DBegin(const Osy3D& p) {
  if (!EnsureBuffer()) return;
  PutOsy3D(MainVars.AdrBasePline + OffSpaceStart, p);
  MainVars.AdrPline = MainVars.AdrBasePline + OffSpaceFirstSeg;
}

bool Pline3DSeg(const Osy3D& p, Extended alfa, Extended tol) {
  if (!BuilderStarted()) return false;
  if (Dist3D(GetOsy3D(MainVars.AdrPline - Osy3DSize), p) <= tol) return false;
  if (!MakeRoom(SpaceSegSize)) return false;
  PutSeg3D(MainVars.AdrPline, p, alfa);
  MainVars.AdrPline += SpaceSegSize;
  return true;
}

Adr Pline3DEnd(uint8_t layer, Adr& startAdr, Adr& endAdr) {
  if (!BuilderStarted()) return 0;
  Adr rec = FinishRecord(KindSpace, layer, startAdr, endAdr);
  if (rec != 0) EnSpace.FindDir(rec);
  return rec;
}

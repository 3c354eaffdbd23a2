// In-place readers and writers of the packed fields inside record images.
#include "model/records/records.h"

#include <cstring>

// Records are packed byte images: every access goes through memcpy, never an aligned load.
// x86 is little-endian, so the native image of an int32 is the stored one.

int32_t GetInt32(Adr a) {
  int32_t v;
  std::memcpy(&v, AdrPtr(a), sizeof v);
  return v;
}

void PutInt32(Adr a, int32_t v) {
  std::memcpy(AdrPtr(a), &v, sizeof v);
  ArenaMarkWritten(a, sizeof v);
}

// An x87 long double occupies 16 bytes in memory; only the first 10 are significant, and an x87
// load reads just those, at any alignment. Loading straight from the record spares the copy through
// a temporary, whose two small stores stall the one wide load after them.
using TPackedExt [[gnu::aligned(1), gnu::may_alias]] = Extended;

Extended GetExt(Adr a) {
  return *reinterpret_cast<const TPackedExt*>(AdrPtr(a));
}

void PutExt(Adr a, Extended v) {
  std::memcpy(AdrPtr(a), &v, ExtSize);
  ArenaMarkWritten(a, ExtSize);
}

Osy GetOsy(Adr a) {
  return Osy{GetExt(a), GetExt(a + ExtSize)};
}

void PutOsy(Adr a, const Osy& p) {
  PutExt(a, p.x);
  PutExt(a + ExtSize, p.y);
}

// A segment entry: Alfa first, then the end point.
void GetSeg(Adr a, Extended& alfa, Osy& p) {
  alfa = GetExt(a);
  p = GetOsy(a + ExtSize);
}

void PutSeg(Adr a, const Osy& p, Extended alfa) {
  PutExt(a, alfa);
  PutOsy(a + ExtSize, p);
}

Osy3D GetOsy3D(Adr a) {
  return Osy3D{GetExt(a), GetExt(a + ExtSize), GetExt(a + 2 * ExtSize)};
}

void PutOsy3D(Adr a, const Osy3D& p) {
  PutExt(a, p.x);
  PutExt(a + ExtSize, p.y);
  PutExt(a + 2 * ExtSize, p.z);
}

void GetSeg3D(Adr a, Extended& alfa, Osy3D& p) {
  alfa = GetExt(a);
  p = GetOsy3D(a + ExtSize);
}

void PutSeg3D(Adr a, const Osy3D& p, Extended alfa) {
  PutExt(a, alfa);
  PutOsy3D(a + ExtSize, p);
}

// In-place readers and writers of the packed fields inside record images.
#include "model/records/records.h"

#include <cstring>

// Records are packed byte images: every write goes through memcpy, never an aligned store.

void PutInt32(Adr a, int32_t v) {
  std::memcpy(AdrPtr(a), &v, sizeof v);
  ArenaMarkWritten(a, sizeof v);
}

void PutExt(Adr a, Extended v) {
  std::memcpy(AdrPtr(a), &v, ExtSize);
  ArenaMarkWritten(a, ExtSize);
}

void PutOsy(Adr a, const Osy& p) {
  PutExt(a, p.x);
  PutExt(a + ExtSize, p.y);
}

void PutSeg(Adr a, const Osy& p, Extended alfa) {
  PutExt(a, alfa);
  PutOsy(a + ExtSize, p);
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

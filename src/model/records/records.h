// Byte layouts of the entity records and the accessors that read and write them in place.
#pragma once
#include <cstring>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

// Record header, common to all kinds (offsets in bytes from the record start).
constexpr int OffNext = 0;        // Adr of the next record, 0 at the tail
constexpr int OffPrev = 4;        // Adr of the previous record, 0 at the head
constexpr int OffSize = 8;        // whole record length, signed 32-bit
constexpr int OffLayer = 12;      // 1..68
constexpr int OffFlags = 13;      // bit 1 (value 2) = selected; new records get 1
constexpr int OffSavedFlags = 14; // copy of Flags taken by SaveSelection
constexpr int OffKind = 15;       // TKind
constexpr int OffExtra = 16;      // polylines: bit 0 closed, bit 1 clockwise

enum TKind : uint8_t { KindPoint = 1, KindPline = 2, KindGroup = 3, KindText = 4, KindSpace = 5 };

constexpr uint8_t FlagNew = 1;
constexpr uint8_t FlagSelected = 2;
constexpr uint8_t ExtraClosed = 1;
constexpr uint8_t ExtraClockwise = 2;

// Kind layouts.
constexpr int OffPointPos = 17;          // point: position Osy
constexpr int PointRecSize = 37;
constexpr int OffPlineStart = 17;        // polyline: start point Osy
constexpr int OffPlineFirstSeg = 37;     // then n entries (Alfa, end Osy) of 30 bytes
constexpr int PlineSegSize = 30;
constexpr int OffGroupStart = 16;        // group: member list StartAdr
constexpr int OffGroupEnd = 20;          // member list EndAdr
constexpr int OffGroupCount = 24;        // member count, signed 32-bit
constexpr int GroupRecSize = 28;
constexpr int TextRecSize = 516;
constexpr int OffTextBase = 16;          // text: start of the first character's baseline, Osy
constexpr int OffTextVyska = 36;         // Extended fields: height, width factor, rotation (radians),
constexpr int OffTextWidthFactor = 46;   // slant (radians) or spacing (%)
constexpr int OffTextRotate = 56;
constexpr int OffTextZkos = 66;
constexpr int OffTextMirrorY = 76;       // 0 false, nonzero true
constexpr int OffTextJustify = 77;
constexpr int OffTextOrigin = 78;        // insertion point, Osy
constexpr int OffTextWinMin = 98;        // envelope, Osy each
constexpr int OffTextWinMax = 118;
constexpr int OffTextEnvP1 = 138;        // rotated frame EnvP1..EnvP4, Osy each, 20 bytes apart
constexpr int OffTextFont = 218;         // JmFontu: length byte + 37 characters
constexpr int OffTextAdrGroup = 256;     // text: address of the owned outline group, 0 if none
constexpr int OffTextText = 260;         // Text: length byte + 255 characters
constexpr int OffSpaceStart = 17;        // 3D polyline: start point Osy3D
constexpr int OffSpaceFirstSeg = 47;     // then n entries (Alfa, end Osy3D) of 40 bytes
constexpr int SpaceSegSize = 40;

// Little-endian integer fields inside a record image (unaligned access through memcpy; x86 is
// little-endian, so the native image of an int32 is the stored one). The readers are inline: they
// sit in every list walk and vertex loop.
inline int32_t GetInt32(Adr a) {
  int32_t v;
  std::memcpy(&v, AdrPtr(a), sizeof v);
  return v;
}
void PutInt32(Adr a, int32_t v);
inline uint8_t GetByte(Adr a) { return *AdrPtr(a); }
inline void PutByte(Adr a, uint8_t v) {
  *AdrPtr(a) = v;
  ArenaMarkWritten(a, 1);
}

// An x87 long double occupies 16 bytes in memory; only the first 10 are significant, and an x87
// load reads just those, at any alignment. Loading straight from the record spares the copy through
// a temporary, whose two small stores stall the one wide load after them.
using TPackedExt [[gnu::aligned(1), gnu::may_alias]] = Extended;

// An extended value as its 10 significant bytes.
inline Extended GetExt(Adr a) { return *reinterpret_cast<const TPackedExt*>(AdrPtr(a)); }
void PutExt(Adr a, Extended v);

// Header fields of the record at rec.
inline Adr RecNext(Adr rec) { return GetInt32(rec + OffNext); }
inline Adr RecPrev(Adr rec) { return GetInt32(rec + OffPrev); }
inline int32_t RecSize(Adr rec) { return GetInt32(rec + OffSize); }
inline uint8_t RecLayer(Adr rec) { return GetByte(rec + OffLayer); }
inline uint8_t RecFlags(Adr rec) { return GetByte(rec + OffFlags); }
inline uint8_t RecSavedFlags(Adr rec) { return GetByte(rec + OffSavedFlags); }
inline uint8_t RecKind(Adr rec) { return GetByte(rec + OffKind); }
inline uint8_t RecExtra(Adr rec) { return GetByte(rec + OffExtra); }
inline void SetRecNext(Adr rec, Adr v) { PutInt32(rec + OffNext, v); }
inline void SetRecPrev(Adr rec, Adr v) { PutInt32(rec + OffPrev, v); }
inline void SetRecSize(Adr rec, int32_t v) { PutInt32(rec + OffSize, v); }
inline void SetRecLayer(Adr rec, uint8_t v) { PutByte(rec + OffLayer, v); }
inline void SetRecFlags(Adr rec, uint8_t v) { PutByte(rec + OffFlags, v); }
inline void SetRecSavedFlags(Adr rec, uint8_t v) { PutByte(rec + OffSavedFlags, v); }
inline void SetRecKind(Adr rec, uint8_t v) { PutByte(rec + OffKind, v); }
inline void SetRecExtra(Adr rec, uint8_t v) { PutByte(rec + OffExtra, v); }
inline bool RecSelected(Adr rec) { return (RecFlags(rec) & FlagSelected) != 0; }

// Group member list and count.
inline Adr GroupStart(Adr g) { return GetInt32(g + OffGroupStart); }
inline Adr GroupEnd(Adr g) { return GetInt32(g + OffGroupEnd); }
inline int32_t GroupCount(Adr g) { return GetInt32(g + OffGroupCount); }
inline void SetGroupStart(Adr g, Adr v) { PutInt32(g + OffGroupStart, v); }
inline void SetGroupEnd(Adr g, Adr v) { PutInt32(g + OffGroupEnd, v); }
inline void SetGroupCount(Adr g, int32_t v) { PutInt32(g + OffGroupCount, v); }

// A text's owned outline group (0 if none).
inline Adr TextAdrGroup(Adr t) { return GetInt32(t + OffTextAdrGroup); }
inline void SetTextAdrGroup(Adr t, Adr v) { PutInt32(t + OffTextAdrGroup, v); }

// Polyline segment iteration: entries from rec + 37 while below rec + Size.
inline Adr PlineFirstSeg(Adr rec) { return rec + OffPlineFirstSeg; }
inline Adr PlineEndAdr(Adr rec) { return rec + RecSize(rec); }
inline int32_t PlineSegCount(Adr rec) { return (RecSize(rec) - OffPlineFirstSeg) / PlineSegSize; }
inline int32_t SpaceSegCount(Adr rec) { return (RecSize(rec) - OffSpaceFirstSeg) / SpaceSegSize; }

// The point accessors of the geometry library (procedure table rows 4..11); the readers inline.
inline Osy GetOsy(Adr a) { return Osy{GetExt(a), GetExt(a + ExtSize)}; }
void PutOsy(Adr a, const Osy& p);
// A segment entry: Alfa first, then the end point.
inline void GetSeg(Adr a, Extended& alfa, Osy& p) {
  alfa = GetExt(a);
  p = GetOsy(a + ExtSize);
}
void PutSeg(Adr a, const Osy& p, Extended alfa);
inline Osy3D GetOsy3D(Adr a) { return Osy3D{GetExt(a), GetExt(a + ExtSize), GetExt(a + 2 * ExtSize)}; }
void PutOsy3D(Adr a, const Osy3D& p);
void GetSeg3D(Adr a, Extended& alfa, Osy3D& p);
void PutSeg3D(Adr a, const Osy3D& p, Extended alfa);

// The fields of a text record as ParText, and back.
#include "model/entities/text_record.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/records/records.h"

namespace {

// True is stored as 255; reading takes any nonzero byte as true.
constexpr uint8_t MirrorTrue = 255;

// A length byte is followed by the bytes. The length is capped at maxLength, so a byte of 200 in a
// 37-byte field reads 37 bytes and never runs past the field.
std::string GetShortString(Adr a, int maxLength) {
  const int length = std::min<int>(GetByte(a), maxLength);
  return std::string(reinterpret_cast<const char*>(AdrPtr(a + 1)), size_t(length));
}

// Longer text is cut to maxLength, so a 40-byte font name keeps its first 37. Field bytes beyond
// the new length are left as they were.
void PutShortString(Adr a, const std::string& text, int maxLength) {
  const size_t length = std::min(text.size(), size_t(maxLength));
  PutByte(a, uint8_t(length));
  ArenaWrite(a + 1, text.data(), length);
}

}  // namespace

// Each field is read from its own offset; the header and links are not read.
ParText ReadTextRecord(Adr rec) {
  ParText t;
  t.Base = GetOsy(rec + OffTextBase);
  t.Vyska = GetExt(rec + OffTextVyska);
  t.WidthFactor = GetExt(rec + OffTextWidthFactor);
  t.Rotate = GetExt(rec + OffTextRotate);
  t.Zkos = GetExt(rec + OffTextZkos);
  t.MirrorY = GetByte(rec + OffTextMirrorY) != 0;
  t.Justify = GetByte(rec + OffTextJustify);
  t.Origin = GetOsy(rec + OffTextOrigin);
  t.WinMin = GetOsy(rec + OffTextWinMin);
  t.WinMax = GetOsy(rec + OffTextWinMax);
  t.EnvP1 = GetOsy(rec + OffTextEnvP1);
  // The four envelope corners lie one after another, OsySize apart, starting at OffTextEnvP1.
  t.EnvP2 = GetOsy(rec + OffTextEnvP1 + OsySize);
  t.EnvP3 = GetOsy(rec + OffTextEnvP1 + 2 * OsySize);
  t.EnvP4 = GetOsy(rec + OffTextEnvP1 + 3 * OsySize);
  t.JmFontu = GetShortString(rec + OffTextFont, MaxFontNameLength);
  // The group address goes through its accessor, not a fixed offset read here.
  t.AdrGroup = TextAdrGroup(rec);
  t.Text = GetShortString(rec + OffTextText, MaxTextLength);
  return t;
}

// The fields are written in the same order and at the same offsets ReadTextRecord reads, so a
// write followed by a read gives the same values within the string limits.
void WriteTextRecord(Adr rec, const ParText& t) {
  PutOsy(rec + OffTextBase, t.Base);
  PutExt(rec + OffTextVyska, t.Vyska);
  PutExt(rec + OffTextWidthFactor, t.WidthFactor);
  PutExt(rec + OffTextRotate, t.Rotate);
  PutExt(rec + OffTextZkos, t.Zkos);
  PutByte(rec + OffTextMirrorY, t.MirrorY ? MirrorTrue : 0);
  PutByte(rec + OffTextJustify, t.Justify);
  PutOsy(rec + OffTextOrigin, t.Origin);
  PutOsy(rec + OffTextWinMin, t.WinMin);
  PutOsy(rec + OffTextWinMax, t.WinMax);
  PutOsy(rec + OffTextEnvP1, t.EnvP1);
  PutOsy(rec + OffTextEnvP1 + OsySize, t.EnvP2);
  PutOsy(rec + OffTextEnvP1 + 2 * OsySize, t.EnvP3);
  PutOsy(rec + OffTextEnvP1 + 3 * OsySize, t.EnvP4);
  PutShortString(rec + OffTextFont, t.JmFontu, MaxFontNameLength);
  SetTextAdrGroup(rec, t.AdrGroup);
  // Text is written last, at OffTextText, cut to MaxTextLength.
  PutShortString(rec + OffTextText, t.Text, MaxTextLength);
}

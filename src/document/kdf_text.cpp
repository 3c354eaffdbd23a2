// Text records with the fields a drawing file stores.
#include "document/kdf_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/entity_store.h"
#include "model/records.h"

namespace {

constexpr uint8_t MirrorTrue = 255;

std::string GetShortString(Adr a, int maxLength) {
  const int length = std::min<int>(GetByte(a), maxLength);
  return std::string(reinterpret_cast<const char*>(AdrPtr(a + 1)), size_t(length));
}

void PutShortString(Adr a, const std::string& text, int maxLength) {
  const size_t length = std::min(text.size(), size_t(maxLength));
  PutByte(a, uint8_t(length));
  std::memcpy(AdrPtr(a + 1), text.data(), length);
}

}  // namespace

ParText StoredText(Adr rec) {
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
  t.EnvP2 = GetOsy(rec + OffTextEnvP1 + OsySize);
  t.EnvP3 = GetOsy(rec + OffTextEnvP1 + 2 * OsySize);
  t.EnvP4 = GetOsy(rec + OffTextEnvP1 + 3 * OsySize);
  t.JmFontu = GetShortString(rec + OffTextFont, MaxFontNameLength);
  t.AdrGroup = TextAdrGroup(rec);
  t.Text = GetShortString(rec + OffTextText, MaxTextLength);
  return t;
}

Adr AddStoredText(const ParText& text, uint8_t layer, Adr& startAdr, Adr& endAdr) {
  if (text.Text.empty() || (text.Text.front() == ' ' && text.Text.back() == ' ')) return 0;
  const Adr rec = NewRecord(TextRecSize, KindText, layer);
  if (rec == 0) return 0;
  for (int corner = 0; corner < 4; ++corner) PutOsy(rec + OffTextEnvP1 + corner * OsySize, text.Origin);
  PutOsy(rec + OffTextBase, text.Origin);
  PutOsy(rec + OffTextWinMin, text.Origin);
  PutOsy(rec + OffTextWinMax, text.Origin);
  PutExt(rec + OffTextVyska, text.Vyska);
  PutExt(rec + OffTextWidthFactor, text.WidthFactor);
  PutExt(rec + OffTextRotate, text.Rotate);
  PutExt(rec + OffTextZkos, text.Zkos);
  PutByte(rec + OffTextMirrorY, text.MirrorY ? MirrorTrue : 0);
  PutByte(rec + OffTextJustify, text.Justify);
  PutOsy(rec + OffTextOrigin, text.Origin);
  PutShortString(rec + OffTextFont, text.JmFontu, MaxFontNameLength);
  PutShortString(rec + OffTextText, text.Text, MaxTextLength);
  return LinkRec(rec, startAdr, endAdr);
}

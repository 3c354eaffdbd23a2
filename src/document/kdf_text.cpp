// Text records with the fields a drawing file stores.
#include "document/kdf_text.h"

#include "model/entities/text_record.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"

ParText StoredText(Adr rec) { return ReadTextRecord(rec); }

Adr AddStoredText(const ParText& text, uint8_t layer, Adr& startAdr, Adr& endAdr) {
  if (text.Text.empty() || (text.Text.front() == ' ' && text.Text.back() == ' ')) return 0;
  const Adr rec = NewRecord(TextRecSize, KindText, layer);
  if (rec == 0) return 0;
  ParText stored = text;
  stored.Base = stored.WinMin = stored.WinMax = text.Origin;
  stored.EnvP1 = stored.EnvP2 = stored.EnvP3 = stored.EnvP4 = text.Origin;
  stored.AdrGroup = 0;
  WriteTextRecord(rec, stored);
  return LinkRec(rec, startAdr, endAdr);
}

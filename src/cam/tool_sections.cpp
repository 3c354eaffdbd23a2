// The tool sections of drawing and parameter files.
#include "cam/tool_sections.h"

#include <cmath>

#include "cam/tool_numbers.h"
#include "document/kdf_sections.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

// ---- Writing ----

std::string Flag(bool value) {
  // Packed lines store flags as "1" or "0"; ReadIntFlag reads them back, and in packed TOOLS lines
  // any nonzero number counts as true.
  return value ? "1" : "0";
}

std::string Ord(int value) {
  return std::to_string(value);
}

// A text of a packed line: its commas would split the line.
std::string PackedText(std::string text) {
  // The conversion is one-way: a "," in a name or note comes back from the file as ".".
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  return text;
}

std::string Joined(const std::vector<std::string>& values) {
  std::string line;
  for (size_t i = 0; i < values.size(); ++i) {
    // Commas go only between values, with none after the last. TValues relies on this: the final
    // value has no comma after it, so it must be taken with Last.
    if (i > 0) line += ',';
    line += values[i];
  }
  return line;
}

std::string LayerKey(int n) {
  // Every layer line is indented two blanks. SplitLine strips leading blanks from the key, so the
  // reader sees "T" + n.
  return "  T" + std::to_string(n) + "=";
}

void AppendPackedTool(const TTool& t, int n, std::vector<std::string>& lines) {
  // There are 26 values in this order. ReadPackedTool reads them in the same order, so a change
  // here must be made there too. The first 20 values, ending with the rapid depth, are also the
  // layout of the older lines.
  lines.push_back(LayerKey(n) + Joined({PackedText(t.JmNastroje), PackedText(t.MatNastroje), NumText(t.SpodniPrumer),
                                        NumText(t.Radius), NumText(t.UhelSpicky), NumText(t.HorniPrumer),
                                        NumText(t.DelkaBritu), PackedText(EscapeNote(t.Poznamka)), NumText(t.VretTime),
                                        NumText(t.LaserTime), NumText(t.ChlazTime), NumText(t.OfukTime),
                                        Ord(t.OfukCount), Ord(t.Chlaz), Flag(t.UseLaser), Flag(t.UseOfuk),
                                        Ord(t.VyjezdZapichem), Ord(t.Obrob), Flag(t.ChlazPrejezd),
                                        NumText(t.HloubkaRychloposuvem), NumText(t.LaserTime2), Flag(t.BezVyjezdu),
                                        Ord(t.Tnum), Ord(t.Dnum), Ord(t.ToolType), Ord(t.PocetBritu)}));
  // Pass lines are indented four blanks and keyed "T" + n + "Pruchod" + j, for example "
  // T3Pruchod2=…".
  const std::string prefix = "    T" + std::to_string(n);
  for (int j = 1; j <= PassCount; ++j) {
    const TPruchod& p = t.Pruchod[j];
    // A pass with a depth at or below -Eps is not written. ReadMillset resets every pass before
    // reading, so such a pass comes back as a default TPruchod.
    if (p.Hloubka <= -Eps) continue;
    lines.push_back(prefix + "Pruchod" + std::to_string(j) + "=" +
                    Joined({NumText(p.Hloubka), NumText(p.Zapich), NumText(p.Posuv), NumText(p.Otacky)}));
  }
  lines.push_back(prefix + "Angle=" + NumText(t.AngleA));
}

// One key per field. Texts need no comma escaping here because the value is everything after the
// first "=". Tnum, Dnum, ToolType, PocetBritu and AngleA have no keys in this form.
void AppendUnpackedTool(const TTool& t, int n, std::vector<std::string>& lines) {
  const std::string key = "  T" + std::to_string(n);
  auto add = [&](const char* field, const std::string& value) { lines.push_back(key + field + "=" + value); };
  add("JmNastroje", t.JmNastroje);
  add("MatNastroje", t.MatNastroje);
  add("SpodniPrumer", NumText(t.SpodniPrumer));
  add("Radius", NumText(t.Radius));
  add("UhelSpicky", NumText(t.UhelSpicky));
  add("HorniPrumer", NumText(t.HorniPrumer));
  add("DelkaBritu", NumText(t.DelkaBritu));
  add("Poznamka", EscapeNote(t.Poznamka));
  add("VretTime", NumText(t.VretTime));
  add("LaserTime", NumText(t.LaserTime));
  add("LaserTime2", NumText(t.LaserTime2));
  add("ChlazTime", NumText(t.ChlazTime));
  add("OfukTime", NumText(t.OfukTime));
  add("OfukCount", Ord(t.OfukCount));
  add("Chlaz", Ord(t.Chlaz));
  // Booleans are written as words here, and ReadUnpackedField tests them with IsTrueWord.
  add("UseLaser", BoolText(t.UseLaser));
  add("UseOfuk", BoolText(t.UseOfuk));
  add("VyjezdZapichem", Ord(t.VyjezdZapichem));
  // The key name differs from the field name. ReadUnpackedField matches this same key.
  add("UzavreneBezVyjezdu", BoolText(t.BezVyjezdu));
  add("Obrob", Ord(t.Obrob));
  add("ChlazPrejezd", BoolText(t.ChlazPrejezd));
  add("HloubkaRychloposuvem", NumText(t.HloubkaRychloposuvem));
  for (int j = 1; j <= PassCount; ++j) {
    const TPruchod& p = t.Pruchod[j];
    if (p.Hloubka <= -Eps) continue;
    const std::string pass = "Pruchod" + std::to_string(j);
    add((pass + "Hloubka").c_str(), NumText(p.Hloubka));
    add((pass + "Zapich").c_str(), NumText(p.Zapich));
    add((pass + "Posuv").c_str(), NumText(p.Posuv));
    add((pass + "Otacky").c_str(), NumText(p.Otacky));
  }
}

// ---- Reading ----

// A line split at its first "=": the key without leading blanks, the value as it stands.
struct TKeyLine {
  std::string_view Key, Value;
};

// Without "=", the key is trimmed on both sides and the value is empty, so "TOOLS  " still opens
// the section. With "=", only leading blanks are trimmed, so a blank before "=" makes the key fail
// to match.
TKeyLine SplitLine(std::string_view line) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {TrimRightBlanks(TrimLeftBlanks(line)), {}};
  return {TrimLeftBlanks(line.substr(0, eq)), line.substr(eq + 1)};
}

// Calls take(key line) for every line of file between the line opening and the line closing.
template <class Take>
void ForSectionLines(std::string_view file, std::string_view opening, std::string_view closing, Take take) {
  std::string_view rest = file, line;
  bool inside = false;
  while (NextKdfLine(rest, line)) {
    const TKeyLine kl = SplitLine(line);
    if (!inside) {
      // The opening must be a line with no "=" at all, so "TOOLS=" does not open. Lines before it
      // are skipped. Only the first section is read, and without a closing line it runs to the end
      // of the file.
      inside = kl.Key == opening && kl.Value.empty() && line.find('=') == std::string_view::npos;
      continue;
    }
    // The closing is matched on the key alone, so "ENDTOOLS=x" also ends the section.
    if (kl.Key == closing) return;
    take(kl);
  }
}

// A layer key "T" + n (1..64, no leading zero) + suffix; n 0 when it is not one.
int LayerOfKey(std::string_view key, std::string_view& suffix) {
  // A leading zero or a missing digit rejects the key. "T7Angle" gives 7 with suffix "Angle", and
  // "T07Angle" gives 0.
  if (key.size() < 2 || key[0] != 'T' || key[1] < '1' || key[1] > '9') return 0;
  size_t i = 1;
  int n = 0;
  while (i < key.size() && key[i] >= '0' && key[i] <= '9' && n <= ToolCount) n = n * 10 + (key[i++] - '0');
  if (n > ToolCount || (i < key.size() && key[i] >= '0' && key[i] <= '9')) return 0;
  suffix = key.substr(i);
  return n;
}

// A pass number 1..255 at the start of text (no leading zero); 0 when there is none.
int PassOfKey(std::string_view text, std::string_view& suffix) {
  // This works like LayerOfKey with PassCount as the limit. "2Posuv" gives 2 with suffix "Posuv",
  // and "Hloubka" gives 0.
  if (text.empty() || text[0] < '1' || text[0] > '9') return 0;
  size_t i = 0;
  int j = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && j <= PassCount) j = j * 10 + (text[i++] - '0');
  if (j > PassCount || (i < text.size() && text[i] >= '0' && text[i] <= '9')) return 0;
  suffix = text.substr(i);
  return j;
}

// File texts are Windows-1250 bytes; the fields hold UTF-8.
std::string Text(std::string_view bytes) {
  return Cp1250ToUtf8(bytes);
}

// When the text does not parse, the field keeps its previous value. ReadRounded and ReadTruncated
// behave the same way through ParseInt*.
void ReadReal(std::string_view text, Extended& field) {
  Extended v = 0;
  if (ParseNumber(std::string(text), v)) field = v;
}

void ReadRounded(std::string_view text, int& field) {
  ParseIntRounded(std::string(text), field);
}

void ReadTruncated(std::string_view text, int& field) {
  ParseIntTruncated(std::string(text), field);
}

// An ordinal 0..last (rounded or truncated as the section stores integers).
template <class E>
void ReadOrdinal(std::string_view text, E& field, int last, bool round) {
  // A value that does not parse or falls outside 0..last leaves the field as it was. "2.6" becomes
  // 3 when rounded and 2 when truncated, and -1 is refused either way.
  int v = -1;
  if (round ? ParseIntRounded(std::string(text), v) : ParseIntTruncated(std::string(text), v)) {
    if (v >= 0 && v <= last) field = static_cast<E>(v);
  }
}

// A flag stored as an integer: packed TOOLS lines take any value but 0, the other sections one
// above 0.
void ReadIntFlag(std::string_view text, bool& field, bool nonZero) {
  Extended v = 0;
  if (!ParseNumber(std::string(text), v)) return;
  // "0.5" and "-1" are true in packed lines, but false elsewhere because trunc gives 0 and -1.
  field = nonZero ? v != 0 : std::trunc(v) > 0;
}

bool IsTrueWord(std::string_view text) {
  return SameKeyword(text, "TRUE");
}

// The comma-separated values of a line, taken in order: a value counts when a "," follows it; the
// last one expected takes the rest of the line.
class TValues {
 public:
  explicit TValues(std::string_view line) : Rest(line) {}
  // Once a value has no comma after it, Done is set, and every later Next or Last fails. A short
  // line therefore stops the reading of all remaining fields. For "1,2,3": Next gives "1", Next
  // gives "2", and Last gives "3".
  bool Next(std::string_view& value) {
    const size_t comma = Rest.find(',');
    if (Done || comma == std::string_view::npos) {
      Done = true;
      return false;
    }
    value = Rest.substr(0, comma);
    Rest.remove_prefix(comma + 1);
    return true;
  }
  // Last takes the whole rest of the line, including any commas still in it.
  bool Last(std::string_view& value) {
    if (Done) return false;
    Done = true;
    value = Rest;
    return true;
  }
  // This is true when exactly one value is left, meaning the rest of the line has no comma.
  bool LastOnLine() const { return !Done && Rest.find(',') == std::string_view::npos; }

 private:
  std::string_view Rest;
  bool Done = false;
};

// olderLines belongs to the whole section, not one line. ReadMillset clears it once, and every
// tool line of the file shares it.
void ReadPackedTool(std::string_view line, TTool& t, bool& olderLines) {
  TValues values(line);
  std::string_view v;
  auto real = [&](Extended& field) {
    if (values.Next(v)) ReadReal(v, field);
  };
  auto rounded = [&](int& field) {
    if (values.Next(v)) ReadRounded(v, field);
  };
  auto flag = [&](bool& field) {
    if (values.Next(v)) ReadIntFlag(v, field, true);
  };
  // Texts come first, then reals. Each lambda reads nothing after the line runs out, so missing
  // values keep their fields.
  if (values.Next(v)) t.JmNastroje = Text(v);
  if (values.Next(v)) t.MatNastroje = Text(v);
  real(t.SpodniPrumer);
  real(t.Radius);
  real(t.UhelSpicky);
  real(t.HorniPrumer);
  real(t.DelkaBritu);
  if (values.Next(v)) t.Poznamka = UnescapeNote(Text(v));
  real(t.VretTime);
  real(t.LaserTime);
  real(t.ChlazTime);
  real(t.OfukTime);
  rounded(t.OfukCount);
  if (values.Next(v)) ReadOrdinal(v, t.Chlaz, Proud, true);
  flag(t.UseLaser);
  flag(t.UseOfuk);
  if (values.Next(v)) ReadOrdinal(v, t.VyjezdZapichem, CyklG63, true);
  if (values.Next(v)) ReadOrdinal(v, t.Obrob, CelyPruchod, true);
  flag(t.ChlazPrejezd);
  // A line that ends after the rapid depth is an older one of 20 values; from then on the file's
  // tool lines are all read that way.
  if (olderLines || values.LastOnLine()) {
    olderLines = true;
    if (values.Last(v)) ReadReal(v, t.HloubkaRychloposuvem);
    return;
  }
  real(t.HloubkaRychloposuvem);
  real(t.LaserTime2);
  flag(t.BezVyjezdu);
  rounded(t.Tnum);
  rounded(t.Dnum);
  rounded(t.ToolType);
  if (values.Last(v)) ReadRounded(v, t.PocetBritu);
}

// There are four values in the order AppendPackedTool writes them; Otacky takes the rest of the
// line.
void ReadPackedPass(std::string_view line, TPruchod& p) {
  TValues values(line);
  std::string_view v;
  if (values.Next(v)) ReadReal(v, p.Hloubka);
  if (values.Next(v)) ReadReal(v, p.Zapich);
  if (values.Next(v)) ReadReal(v, p.Posuv);
  if (values.Last(v)) ReadReal(v, p.Otacky);
}

// An unknown field name is passed over.
void ReadUnpackedPass(std::string_view field, std::string_view value, TPruchod& p) {
  if (field == "Hloubka") ReadReal(value, p.Hloubka);
  else if (field == "Zapich") ReadReal(value, p.Zapich);
  else if (field == "Posuv") ReadReal(value, p.Posuv);
  else if (field == "Otacky") ReadReal(value, p.Otacky);
}

// Any other field name is passed over, so newer keys in a file leave the tool as it was.
void ReadUnpackedField(std::string_view field, std::string_view value, TTool& t) {
  if (field == "JmNastroje") t.JmNastroje = Text(value);
  else if (field == "MatNastroje") t.MatNastroje = Text(value);
  else if (field == "SpodniPrumer") ReadReal(value, t.SpodniPrumer);
  else if (field == "Radius") ReadReal(value, t.Radius);
  else if (field == "UhelSpicky") ReadReal(value, t.UhelSpicky);
  else if (field == "HorniPrumer") ReadReal(value, t.HorniPrumer);
  else if (field == "DelkaBritu") ReadReal(value, t.DelkaBritu);
  else if (field == "Poznamka") t.Poznamka = UnescapeNote(Text(value));
  else if (field == "VretTime") ReadReal(value, t.VretTime);
  else if (field == "LaserTime") ReadReal(value, t.LaserTime);
  else if (field == "LaserTime2") ReadReal(value, t.LaserTime2);
  else if (field == "ChlazTime") ReadReal(value, t.ChlazTime);
  else if (field == "OfukTime") ReadReal(value, t.OfukTime);
  else if (field == "OfukCount") ReadRounded(value, t.OfukCount);
  else if (field == "Chlaz") ReadOrdinal(value, t.Chlaz, Proud, true);
  else if (field == "UseLaser") t.UseLaser = IsTrueWord(value);
  else if (field == "UseOfuk") t.UseOfuk = IsTrueWord(value);
  else if (field == "VyjezdZapichem") {
    // Older files wrote this switch as a boolean.
    if (IsTrueWord(value)) t.VyjezdZapichem = Zapich;
    else if (SameKeyword(value, "FALSE")) t.VyjezdZapichem = Rychloposuv;
    else ReadOrdinal(value, t.VyjezdZapichem, CyklG63, true);
  } else if (field == "UzavreneBezVyjezdu") t.BezVyjezdu = IsTrueWord(value);
  else if (field == "Obrob") ReadOrdinal(value, t.Obrob, CelyPruchod, true);
  else if (field == "ChlazPrejezd") t.ChlazPrejezd = IsTrueWord(value);
  else if (field == "HloubkaRychloposuvem") ReadReal(value, t.HloubkaRychloposuvem);
}

// Lines are dispatched by suffix. An empty suffix means a packed tool line, and "Angle" means the
// angle. "Pruchod" + j alone is a packed pass, while "Pruchod" + j + field is one unpacked pass
// value. Anything else is an unpacked tool field. For example, "T3Pruchod2Posuv" sets pass 2's
// Posuv of layer 3.
void ReadToolLine(const TKeyLine& kl, TToolArr& tools, bool& olderLines) {
  std::string_view suffix;
  const int n = LayerOfKey(kl.Key, suffix);
  if (n == 0) return;
  TTool& tool = tools[n];
  if (suffix.empty()) {
    ReadPackedTool(kl.Value, tool, olderLines);
  } else if (suffix == "Angle") {
    ReadReal(kl.Value, tool.AngleA);
  } else if (suffix.substr(0, 7) == "Pruchod") {
    std::string_view field;
    const int j = PassOfKey(suffix.substr(7), field);
    // "T3Pruchod" with no valid pass number is dropped here and never reaches ReadUnpackedField.
    if (j == 0) return;
    if (field.empty()) ReadPackedPass(kl.Value, tool.Pruchod[j]);
    else ReadUnpackedPass(field, kl.Value, tool.Pruchod[j]);
  } else {
    ReadUnpackedField(suffix, kl.Value, tool);
  }
}

// Keys that are not recognised are passed over, including the "PACKED" line. Packed and unpacked
// lines are told apart per line by their key form.
void ReadGeneralValue(const TKeyLine& kl, TSpolParObr& par, int& matIndex) {
  // Only "mm/min" switches the unit. Any other value keeps the MmPerSec that ReadMillset set
  // before reading.
  if (kl.Key == "VelUnit") {
    if (kl.Value == "mm/min") par.VelUnit = MmPerMin;
  } else if (kl.Key == "Rychloposuv") ReadReal(kl.Value, par.Rychloposuv);
  else if (kl.Key == "PrejezdNadMat") ReadReal(kl.Value, par.PrejezdNadMat);
  else if (kl.Key == "VyskaZapichRez") ReadReal(kl.Value, par.DepthToPlunge);
  else if (kl.Key == "PrejezdNadUpin") ReadReal(kl.Value, par.PrejezdNadUpin);
  else if (kl.Key == "PocatekXY") par.PocatekXY = Text(kl.Value);
  else if (kl.Key == "RozmerPolot") par.RozmerPolot = Text(kl.Value);
  else if (kl.Key == "MatIndex") ReadRounded(kl.Value, matIndex);
  else if (kl.Key == "MatPolot") par.MatPolot = Text(kl.Value);
  else if (kl.Key == "Poznamka") par.Poznamka = UnescapeNote(Text(kl.Value));
}

// Calls take(tool, values) for each "T" + n line of a per-layer section.
template <class Take>
void ForLayerLines(std::string_view file, std::string_view opening, std::string_view closing, TToolArr& tools,
                   Take take) {
  // Only bare "T" + n keys are passed on. Suffixed keys, comment lines and keys out of range are
  // skipped.
  ForSectionLines(file, opening, closing, [&](const TKeyLine& kl) {
    std::string_view suffix;
    const int n = LayerOfKey(kl.Key, suffix);
    if (n == 0 || !suffix.empty()) return;
    TValues values(kl.Value);
    take(tools[n], values);
  });
}

// The header is written after "PLUNGES". On reading, its key does not start with "T", so it is
// skipped.
constexpr const char* PlungesComment = "obj,typ,Ftim,Fpct,FPB,RA,RL,RPB,SP,SR,SRPB,SDS,SL,TA,TR,TIN,TOU,TCN,TRPB";
// Only five sets are written, but ReadToolPlunges accepts any k below PlungeSetCount.
constexpr int StoredPlungeSets = 5;  // sets 0..4; the surfaces' set is not kept

void ReadPlungeValues(TValues& values, TToolPlunge& p) {
  std::string_view v;
  // The comma operator makes a successful read yield true, so the || chain below stops at the
  // first missing value. Fields before that point stay read.
  auto real = [&](Extended& field) { return values.Next(v) && (ReadReal(v, field), true); };
  auto flag = [&](bool& field) { return values.Next(v) && (ReadIntFlag(v, field, false), true); };
  if (!values.Next(v)) return;
  // Method is truncated and must fall in 0..3; otherwise it keeps its value and the remaining
  // fields are still read.
  ReadOrdinal(v, p.Method, 3, false);
  if (!real(p.FeedTime) || !real(p.FeedPct) || !flag(p.FeedPercent) || !real(p.RampAngle) || !real(p.RampLength) ||
      !flag(p.RampPercent) || !real(p.SpiralPitch) || !real(p.SpiralAngle) || !real(p.SpiralRad) ||
      !flag(p.SpiralRadPercent) || !flag(p.SpiralDownStep) || !flag(p.SpiralLeft) || !real(p.TangAngle) ||
      !real(p.TangRad) || !flag(p.TangEntry) || !flag(p.TangExit) || !flag(p.TangCenter)) {
    return;
  }
  if (values.Last(v)) ReadIntFlag(v, p.TangRadPercent, false);
}

void LogLoadEnd(const char* what) {
  Log(std::string("Sys:Load ") + what + " End");
}

}  // namespace

// A backslash is doubled, and each CR, LF or CR LF becomes "\n", so a note always fits on one
// line. "a\r\nb\\c" becomes "a\\nb\\\\c". Commas are left as they are; PackedText handles them for
// packed lines.
std::string EscapeNote(std::string_view note) {
  std::string out;
  for (size_t i = 0; i < note.size(); ++i) {
    const char c = note[i];
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r' || c == '\n') {
      out += "\\n";
      if (c == '\r' && i + 1 < note.size() && note[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeNote(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only "\n" and "\\" are undone. Any other backslash, including a trailing one, is kept. A
    // note's CR or CR LF comes back as LF.
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
      out += text[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The general values come first, then every layer from 1 to ToolCount whether it is used or not.
// General numbers use GeneralFileNumText, so they never carry an exponent.
std::vector<std::string> MillsetLines(const TToolArr& tools, const TSpolParObr& par, bool pack) {
  std::vector<std::string> lines{"TOOLS"};
  if (pack) lines.push_back("  PACKED");
  lines.push_back(par.VelUnit == MmPerMin ? "  VelUnit=mm/min" : "  VelUnit=mm/s");
  lines.push_back("  Rychloposuv=" + GeneralFileNumText(par.Rychloposuv));
  lines.push_back("  PrejezdNadMat=" + GeneralFileNumText(par.PrejezdNadMat));
  lines.push_back("  VyskaZapichRez=" + GeneralFileNumText(par.DepthToPlunge));
  lines.push_back("  PrejezdNadUpin=" + GeneralFileNumText(par.PrejezdNadUpin));
  // These texts are written without escaping; the reader takes the whole value after "=".
  lines.push_back("  PocatekXY=" + par.PocatekXY);
  lines.push_back("  RozmerPolot=" + par.RozmerPolot);
  lines.push_back("  MatIndex=" + std::to_string(par.MatIndex));
  lines.push_back("  MatPolot=" + par.MatPolot);
  lines.push_back("  Poznamka=" + EscapeNote(par.Poznamka));
  for (int n = 1; n <= ToolCount; ++n) {
    if (pack) AppendPackedTool(tools[n], n, lines);
    else AppendUnpackedTool(tools[n], n, lines);
  }
  lines.push_back("ENDTOOLS");
  return lines;
}

void ReadMillset(std::string_view file, TToolArr& tools, TSpolParObr& par) {
  // The rapid depth, the angle and the passes may be absent from the file: passes are skipped when
  // free, and older lines lack some values. They are therefore reset first. Every other field
  // keeps its value when its key is missing.
  for (int n = 1; n <= ToolCount; ++n) {
    TTool& t = tools[n];
    t.HloubkaRychloposuvem = 0;
    t.AngleA = 0;
    for (TPruchod& p : t.Pruchod) p = TPruchod{};
  }
  par.VelUnit = MmPerSec;
  bool olderLines = false;
  int matIndex = -1;
  ForSectionLines(file, "TOOLS", "ENDTOOLS", [&](const TKeyLine& kl) {
    // "T" followed by a digit marks a tool line. "T0…" also lands here, where LayerOfKey drops it.
    if (kl.Key.size() > 1 && kl.Key[0] == 'T' && kl.Key[1] >= '0' && kl.Key[1] <= '9') {
      ReadToolLine(kl, tools, olderLines);
    } else {
      ReadGeneralValue(kl, par, matIndex);
    }
  });
  // The read index is kept only when it lies inside Glob.Material and names the same material as
  // MatPolot. For example, MatIndex=2 with MatPolot "Ocel" needs Glob.Material[2].Jmeno == "Ocel".
  // Otherwise par.MatIndex keeps its previous value.
  if (matIndex >= 0 && static_cast<size_t>(matIndex) < Glob.Material.size() &&
      Glob.Material[static_cast<size_t>(matIndex)].Jmeno == par.MatPolot) {
    par.MatIndex = matIndex;
  }
}

std::vector<std::string> ToolTechLines(const TToolArr& tools) {
  std::vector<std::string> lines{"TECH"};
  for (int n = 1; n <= ToolCount; ++n) {
    const TToolTech& t = tools[n].Material.Tech;
    // There are 11 values, read in the same order by ReadToolTech. The integers are written whole
    // and read truncated.
    lines.push_back(LayerKey(n) + Joined({Ord(t.MaxPwr), Ord(t.MaxN), Ord(t.Method), Ord(t.N), NumText(t.Vc),
                                          NumText(t.Fz), NumText(t.Fn), NumText(t.Ae), NumText(t.Ap),
                                          Flag(t.AePercent), Flag(t.ApPercent)}));
  }
  lines.push_back("ENDTECH");
  return lines;
}

void ReadToolTech(std::string_view file, TToolArr& tools) {
  ForLayerLines(file, "TECH", "ENDTECH", tools, [](TTool& tool, TValues& values) {
    TToolTech& t = tool.Material.Tech;
    std::string_view v;
    auto real = [&](Extended& field) { return values.Next(v) && (ReadReal(v, field), true); };
    auto whole = [&](int& field) { return values.Next(v) && (ReadTruncated(v, field), true); };
    // Each early return leaves the remaining fields of this layer unchanged. Method is truncated
    // and must fall in 0..2.
    if (!whole(t.MaxPwr) || !whole(t.MaxN) || !values.Next(v)) return;
    ReadOrdinal(v, t.Method, 2, false);
    if (!whole(t.N) || !real(t.Vc) || !real(t.Fz) || !real(t.Fn) || !real(t.Ae) || !real(t.Ap)) return;
    if (!values.Next(v)) return;
    ReadIntFlag(v, t.AePercent, false);
    if (values.Last(v)) ReadIntFlag(v, t.ApPercent, false);
  });
}

std::vector<std::string> ToolPlungesLines(const TToolArr& tools) {
  std::vector<std::string> lines{"PLUNGES", PlungesComment};
  for (int n = 1; n <= ToolCount; ++n) {
    for (int k = 0; k < StoredPlungeSets; ++k) {
      const TToolPlunge& p = tools[n].Material.Zapich[static_cast<size_t>(k)];
      // Each layer gets one line per set, with the set number k first and then 19 values.
      // ReadToolPlunges uses k to choose the set.
      lines.push_back(LayerKey(n) +
                      Joined({Ord(k), Ord(p.Method), NumText(p.FeedTime), NumText(p.FeedPct), Flag(p.FeedPercent),
                              NumText(p.RampAngle), NumText(p.RampLength), Flag(p.RampPercent), NumText(p.SpiralPitch),
                              NumText(p.SpiralAngle), NumText(p.SpiralRad), Flag(p.SpiralRadPercent),
                              Flag(p.SpiralDownStep), Flag(p.SpiralLeft), NumText(p.TangAngle), NumText(p.TangRad),
                              Flag(p.TangEntry), Flag(p.TangExit), Flag(p.TangCenter), Flag(p.TangRadPercent)}));
    }
  }
  lines.push_back("ENDPLUNGES");
  return lines;
}

void ReadToolPlunges(std::string_view file, TToolArr& tools) {
  ForLayerLines(file, "PLUNGES", "ENDPLUNGES", tools, [](TTool& tool, TValues& values) {
    std::string_view v;
    int k = -1;
    // A k that does not parse or falls outside 0..PlungeSetCount-1 drops the line. When two lines
    // carry the same k, the later one wins.
    if (!values.Next(v) || !ParseIntTruncated(std::string(v), k) || k < 0 || k >= PlungeSetCount) return;
    ReadPlungeValues(values, tool.Material.Zapich[static_cast<size_t>(k)]);
  });
}

std::vector<std::string> ToolOutsLines(const TToolArr& tools) {
  std::vector<std::string> lines{"OUTS"};
  for (int n = 1; n <= ToolCount; ++n) {
    const TToolOutputs& o = tools[n].Material.Vystup;
    // There are eight values, read in the same order by ReadToolOuts.
    lines.push_back(LayerKey(n) + Joined({Flag(o.LaserUse), NumText(o.LaserTime), Ord(o.CoolantType),
                                          NumText(o.CoolantTime), Flag(o.CoolantRapid), Flag(o.OfukUse),
                                          Ord(o.OfukCount), NumText(o.OfukTime)}));
  }
  lines.push_back("ENDOUTS");
  return lines;
}

void ReadToolOuts(std::string_view file, TToolArr& tools) {
  ForLayerLines(file, "OUTS", "ENDOUTS", tools, [](TTool& tool, TValues& values) {
    TToolOutputs& o = tool.Material.Vystup;
    std::string_view v;
    auto real = [&](Extended& field) { return values.Next(v) && (ReadReal(v, field), true); };
    auto flag = [&](bool& field) { return values.Next(v) && (ReadIntFlag(v, field, false), true); };
    if (!flag(o.LaserUse) || !real(o.LaserTime) || !values.Next(v)) return;
    // CoolantType is truncated here and must fall in 0..Proud, while the packed TOOLS line rounds
    // its Chlaz value.
    ReadOrdinal(v, o.CoolantType, Proud, false);
    if (!real(o.CoolantTime) || !flag(o.CoolantRapid) || !flag(o.OfukUse) || !values.Next(v)) return;
    ReadTruncated(v, o.OfukCount);
    if (values.Last(v)) ReadReal(v, o.OfukTime);
  });
}

// The pack argument is ignored: the TOOLS section is always written packed from Glob.Tool and
// Glob.SpolParObr.
void WriteToolsSection(bool /*pack*/, std::vector<std::string>& lines) {
  Log("Sys:Save Millset Start (" + MainVars.KdfFileName + ")");
  for (std::string& line : MillsetLines(Glob.Tool, Glob.SpolParObr, true)) lines.push_back(std::move(line));
  Log("Sys:Save Millset End");
}

void ReadToolsSection(std::string_view file) {
  Log("Sys:Load Millset Start (" + MainVars.KdfFileName + ")");
  ReadMillset(file, Glob.Tool, Glob.SpolParObr);
  LogLoadEnd("Millset");
}

namespace {

// The tool and material numbers in these log lines are always -1.
std::string PerLayerTail() {
  return MainVars.KdfFileName + ", Tnum:-1, Mnum:-1)";
}

// The lines are moved, not copied, onto the end of lines.
void Append(std::vector<std::string>& lines, std::vector<std::string> more) {
  for (std::string& line : more) lines.push_back(std::move(line));
}

}  // namespace

void WriteTechSection(bool /*pack*/, std::vector<std::string>& lines) {
  Log("Sys:Save Tool tech Start (" + PerLayerTail());
  Append(lines, ToolTechLines(Glob.Tool));
  Log("Sys:Save Tool tech End");
}

// Reading replaces the tech of every layer named in the file; layers that are absent keep their
// values.
void ReadTechSection(std::string_view file) {
  Log("Sys:Load Tool tech Start (" + PerLayerTail());
  ReadToolTech(file, Glob.Tool);
  LogLoadEnd("Tool tech");
}

void WritePlungesSection(bool /*pack*/, std::vector<std::string>& lines) {
  Log("Sys:Save Tool plunges Start (" + PerLayerTail());
  Append(lines, ToolPlungesLines(Glob.Tool));
  Log("Sys:Save Tool plunges End");
}

// Unlike the tech read, this start log line carries only the file name.
void ReadPlungesSection(std::string_view file) {
  Log("Sys:Load Tool plunges Start (" + MainVars.KdfFileName + ")");
  ReadToolPlunges(file, Glob.Tool);
  LogLoadEnd("Tool plunges");
}

void WriteOutsSection(bool /*pack*/, std::vector<std::string>& lines) {
  Log("Sys:Save Tool outs Start (" + PerLayerTail());
  Append(lines, ToolOutsLines(Glob.Tool));
  Log("Sys:Save Tool outs End");
}

// The outputs of layers missing from the section keep their current values.
void ReadOutsSection(std::string_view file) {
  Log("Sys:Load Tool outs Start (" + MainVars.KdfFileName + ")");
  ReadToolOuts(file, Glob.Tool);
  LogLoadEnd("Tool outs");
}

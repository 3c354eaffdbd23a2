// The ASCII DXF reader: group code/value pairs, the style and block tables, the entity readers.
#include "exchange/dxf_reader.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "model/entities/entity_common.h"
#include "model/entities/group.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"
#include "model/geom/ext_trig.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/progress.h"
#include "platform/text_files.h"
#include "text/font_table.h"
#include "text/text_entity.h"

namespace {

constexpr Extended DegToRad = Pi / 180.0L;
constexpr char BinarySentinel[] = "AutoCAD Binary DXF";
// The progress port is asked once per this many bytes read.
constexpr size_t ProgressBytes = size_t(1) << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// Whether s equals the upper-case keyword ignoring ASCII case.
bool SameWord(std::string_view s, std::string_view keyword) {
  if (s.size() != keyword.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (Upper(s[i]) != keyword[i]) return false;
  return true;
}

std::string UpperText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

// Exact for up to 19 digits and a power of ten within 10^27: one correctly rounded operation of two
// exact extended values (the fast path of decimal conversion); other forms go the long way.
bool FastNumber(std::string_view s, Extended& value) {
  static constexpr Extended Pow10[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                       1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                       1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  uint64_t mantissa = 0;
  int digits = 0, fraction = 0, significant = 0;
  bool dot = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      ++digits;
      if (mantissa == 0 && c == '0') {
        if (dot) ++fraction;
        continue;
      }
      if (++significant > 19) return false;
      mantissa = mantissa * 10 + uint64_t(c - '0');
      if (dot) ++fraction;
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  int exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negExp = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negExp = s[i++] == '-';
    int expDigits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits) {
      if (exponent > 1000) return false;
      exponent = exponent * 10 + (s[i] - '0');
    }
    if (expDigits == 0) return false;
    if (negExp) exponent = -exponent;
  }
  if (i != s.size()) return false;
  int scale = exponent - fraction;
  if (scale < -27 || scale > 27) return false;
  Extended m = Extended(mantissa);
  value = scale < 0 ? m / Pow10[-scale] : m * Pow10[scale];
  if (negative) value = -value;
  return true;
}

// One DXF layer name's mapping, kept per import (layer names repeat on every entity).
struct TLayerMap {
  std::unordered_map<std::string, int> Known;
};

}  // namespace

bool DxfNumber(std::string_view text, Extended& value) {
  Extended v = 0;
  if (!FastNumber(text, v)) {
    std::string copy(text);
    size_t comma = copy.find(',');
    if (comma != std::string::npos) copy[comma] = '.';
    if (!TextToExt(copy, v)) return false;
  }
  if (!std::isfinite(v) || v > MaxCoordinate || v < -MaxCoordinate) return false;
  value = v;
  return true;
}

int DxfLayer(const std::string& name) {
  const std::string upper = UpperText(name);
  for (int la = 1; la <= LayerCount; ++la)
    if (!Glob.TabLayer[la].Name.empty() && UpCaseText(Glob.TabLayer[la].Name) == upper) return la;
  size_t digits = upper.size();
  while (digits > 0 && upper[digits - 1] >= '0' && upper[digits - 1] <= '9') --digits;
  if (digits == upper.size()) return LayerOrig;
  int n = 0;
  for (size_t i = digits; i < upper.size(); ++i) {
    n = n * 10 + (upper[i] - '0');
    if (n > ToolLayerCount) return LayerOrig;
  }
  return n >= 1 ? n : LayerOrig;
}

namespace {

// A block definition: its own records in a private list and the INSERTs inside it, resolved by name
// after every definition is known, so that a block may use one defined later.
struct TBlockInsert {
  std::string Name;
  Osy Point;
  int Layer = LayerOrig;
  Adr After = 0;  // the block record it follows, 0 for the block's start
  int Target = -1;
};

struct Block {
  std::string Jm;
  Adr StartAdr = 0, EndAdr = 0;
  Extended BaseX = 0, BaseY = 0;
  Osy Min{1e6L, 1e6L}, Max{-1e6L, -1e6L};
  std::vector<TBlockInsert> Inserts;
  // Worked out once the definitions are read.
  bool Cyclic = false;     // reaches itself
  std::string CycleName;   // a block on a cycle that this one reaches; empty when none
  int64_t Records = 0;     // what one INSERT makes, saturating above the limit
  bool Anonymous() const { return !Jm.empty() && Jm[0] == '*'; }
};

// One pair: the code and the value line as read and trimmed.
struct TPair {
  int Code = 0;
  std::string_view Raw;    // the value line (CR dropped)
  std::string_view Value;  // trimmed
};

enum class TPairRead { Ok, End, Malformed };

// Walks the file as group code/value pairs.
class TDxfScanner {
 public:
  TDxfScanner(const std::string& bytes) : Begin(bytes.data()), P(bytes.data()), End(bytes.data() + bytes.size()) {}

  bool NextLine(std::string_view& line) {
    if (P >= End) return false;
    const char* nl = static_cast<const char*>(std::memchr(P, '\n', size_t(End - P)));
    const char* lineEnd = nl ? nl : End;
    line = std::string_view(P, size_t(lineEnd - P));
    P = nl ? nl + 1 : End;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::memchr(line.data(), '\r', line.size()) != nullptr) {
      // A CR not followed by LF is dropped.
      Scratch.clear();
      for (char c : line)
        if (c != '\r') Scratch += c;
      line = Scratch;
    }
    return true;
  }

  TPairRead Next(TPair& pair) {
    if (Held) {
      pair = HeldPair;
      Held = false;
      return TPairRead::Ok;
    }
    std::string_view codeLine;
    if (!NextLine(codeLine)) return TPairRead::End;
    std::string_view code = Trim(codeLine);
    int n = 0;
    bool ok = !code.empty() && code.size() <= 6;
    size_t i = 0;
    bool negative = false;
    if (ok && code[0] == '-') negative = true, i = 1;
    if (i == code.size()) ok = false;
    for (; ok && i < code.size(); ++i) {
      if (code[i] < '0' || code[i] > '9') ok = false;
      else n = n * 10 + (code[i] - '0');
    }
    std::string_view value;
    if (!NextLine(value)) {
      if (!ok) return TPairRead::Malformed;
      return TPairRead::End;
    }
    if (!ok) {
      // The value line may have been the next code; step back to it.
      P = value.data() == Scratch.data() ? P : value.data();
      return TPairRead::Malformed;
    }
    // The value keeps its own buffer when a CR had to be dropped from it.
    if (value.data() == Scratch.data()) {
      ValueCopy = Scratch;
      value = ValueCopy;
    }
    pair.Code = negative ? -n : n;
    pair.Raw = value;
    pair.Value = Trim(value);
    return TPairRead::Ok;
  }

  // The pair is read again by the next Next.
  void Hold(const TPair& pair) {
    HeldPair = pair;
    Held = true;
  }

  // After a malformed pair: on to the next line "0" whose following line is a keyword that
  // starts something known, which is then held.
  template <class Known>
  void Resync(Known known) {
    std::string_view line;
    while (NextLine(line)) {
      if (Trim(line) != "0") continue;
      const char* mark = P;
      std::string_view value;
      if (!NextLine(value)) return;
      if (known(Trim(value))) {
        ValueCopy.assign(value);
        HeldPair = TPair{0, ValueCopy, Trim(std::string_view(ValueCopy))};
        Held = true;
        return;
      }
      P = mark;
    }
  }

  size_t Offset() const { return size_t(P - Begin); }

 private:
  const char* Begin;
  const char* P;
  const char* End;
  std::string Scratch, ValueCopy;
  TPair HeldPair;
  bool Held = false;
};

bool IsEntityKeyword(std::string_view v) {
  return SameWord(v, "POINT") || SameWord(v, "LINE") || SameWord(v, "ARC") || SameWord(v, "CIRCLE") ||
         SameWord(v, "POLYLINE") || SameWord(v, "LWPOLYLINE") || SameWord(v, "INSERT") || SameWord(v, "TEXT") ||
         SameWord(v, "MTEXT");
}

bool IsKnownKeyword(std::string_view v) {
  return IsEntityKeyword(v) || SameWord(v, "SECTION") || SameWord(v, "ENDSEC") || SameWord(v, "EOF") ||
         SameWord(v, "BLOCK") || SameWord(v, "ENDBLK") || SameWord(v, "STYLE") || SameWord(v, "TABLE") ||
         SameWord(v, "ENDTAB") || SameWord(v, "VERTEX") || SameWord(v, "SEQEND");
}

// Where the readers put what they make.
struct TTarget {
  Adr* Start;
  Adr* End;
  Block* InBlock;  // inside a block definition: INSERTs are kept as references
};

// The groups of one entity as its reader collected them.
struct TGroups {
  std::string LayerName;
  bool HasLayer = false;
  Osy P10, P11;
  bool Has10 = false, Has11 = false, Has20 = false, Has21 = false;
  Extended V40 = 0, V41 = 0, V42 = 0, V50 = 0, V51 = 0;
  bool Has40 = false, Has41 = false, Has42 = false, Has50 = false, Has51 = false;
  int I70 = 0, I71 = 0, I72 = 0, I73 = 0;
  bool Has71 = false;
  Extended Ex = 0, Ey = 0, Ez = 1;
  std::string Text, Text3, Style, Name;
  bool HasText = false;
};

class TDxfImport {
 public:
  TDxfImport(const std::string& bytes, TImportReport& report) : Scan(bytes), Report(report), Total(bytes.size()) {}

  bool Run();  // false when cancelled
  Adr Start = 0, EndA = 0;
  Osy Min{1e6L, 1e6L}, Max{-1e6L, -1e6L};
  bool MissingFont = false;

 private:
  TDxfScanner Scan;
  TImportReport& Report;
  size_t Total;
  size_t NextProgress = ProgressBytes;
  bool Utf8 = false;
  std::vector<StylPisma> Styles;
  std::vector<Block> Blocks;
  std::unordered_map<std::string, int> LayerOf;
  std::unordered_map<std::string, bool> CycleLogged;
  bool StyleLimitSaid = false, BlockLimitSaid = false;
  bool Stop = false;
  std::string Kind;  // the entity being read

  bool Cancelled();
  // Names and texts of the file in the records' Windows-1250.
  std::string ToCp1250(std::string_view s) const { return Utf8 ? Utf8ToCp1250(s) : std::string(s); }
  std::string ToUtf8(std::string_view s) const { return Utf8 ? std::string(s) : Cp1250ToUtf8(s); }
  int MapLayer(const TGroups& g);
  void Widen(const Osy& min, const Osy& max) { UniteBox(Min, Max, min, max); }
  void WidenBy(Adr rec) {
    Osy a, b;
    if (rec != 0 && EntityEnvelope(rec, a, b)) Widen(a, b);
  }
  void Made(Adr rec) {
    if (rec != 0) ReportKind(Report, Kind).Made++;
  }
  void Drop(const std::string& why) { ReportDropped(Report, Kind, why); }

  bool ReadGroups(TGroups& g);
  bool Mirrored(const TGroups& g, bool flatOnly);
  void Finish(Adr rec, bool mirror);

  void HeaderPass();
  void ReadStyle();
  void ReadBlock();
  void ResolveBlocks();
  void EntityPass();
  // One entity whose group 0 has just been read; the next group 0 is held for the caller.
  void ReadEntity(std::string_view keyword, const TTarget& to);
  void ReadPoint(const TTarget& to);
  void ReadLine(const TTarget& to);
  void ReadCircle(const TTarget& to);
  void ReadArc(const TTarget& to);
  void ReadPolyline(const TTarget& to);
  void ReadLwPolyline(const TTarget& to);
  void ReadInsert(const TTarget& to);
  void ReadText(const TTarget& to, bool multi);
  void SkipEntity();
  void ExpandInsert(int block, const Osy& shift, int layer, const TTarget& to);
  Adr MakeText(const TGroups& g, bool multi, int layer, const TTarget& to);
};

bool TDxfImport::Cancelled() {
  if (Stop) return true;
  if (Scan.Offset() < NextProgress) return false;
  NextProgress = Scan.Offset() + ProgressBytes;
  MainVars.Ports.Progress->Step(int(Scan.Offset() >> 10));
  Stop = MainVars.Ports.Progress->Cancelled();
  return Stop;
}

int TDxfImport::MapLayer(const TGroups& g) {
  if (!g.HasLayer) return LayerOrig;
  auto it = LayerOf.find(g.LayerName);
  if (it != LayerOf.end()) return it->second;
  std::string name = ToUtf8(g.LayerName);
  int la = DxfLayer(name);
  LayerOf.emplace(g.LayerName, la);
  Report.Layers.push_back({name, la});
  return la;
}

// Reads the pairs of an entity up to its group 0, which is held. False when a pair was malformed
// (the entity is then not made; reading goes on at the next known group 0).
bool TDxfImport::ReadGroups(TGroups& g) {
  TPair p;
  while (true) {
    TPairRead r = Scan.Next(p);
    if (r == TPairRead::End) return true;
    if (r == TPairRead::Malformed) {
      Drop("malformed group");
      Scan.Resync(IsKnownKeyword);
      return false;
    }
    if (p.Code == 0) {
      Scan.Hold(p);
      return true;
    }
    Extended v = 0;
    auto number = [&](Extended& out) {
      if (DxfNumber(p.Value, v)) {
        out = v;
        return true;
      }
      return false;
    };
    bool ok = true;
    switch (p.Code) {
      case 1: g.Text.assign(p.Raw), g.HasText = true; break;
      case 3: g.Text3.append(p.Raw); break;
      case 2: g.Name = UpperText(p.Value); break;
      case 7: g.Style = UpperText(p.Value); break;
      case 8: g.LayerName = UpperText(p.Value), g.HasLayer = true; break;
      case 10: ok = number(g.P10.x), g.Has10 = true; break;
      case 20: ok = number(g.P10.y), g.Has20 = true; break;
      case 11: ok = number(g.P11.x), g.Has11 = true; break;
      case 21: ok = number(g.P11.y), g.Has21 = true; break;
      case 40: ok = number(g.V40), g.Has40 = true; break;
      case 41: ok = number(g.V41), g.Has41 = true; break;
      case 42: ok = number(g.V42), g.Has42 = true; break;
      case 50: ok = number(g.V50), g.Has50 = true; break;
      case 51: ok = number(g.V51), g.Has51 = true; break;
      case 70: case 71: case 72: case 73: {
        Extended f = 0;
        ok = number(f) && f == std::floor(f) && std::fabs(f) < 1e9L;
        int n = ok ? int(f) : 0;
        if (p.Code == 70) g.I70 = n;
        else if (p.Code == 71) g.I71 = n, g.Has71 = true;
        else if (p.Code == 72) g.I72 = n;
        else g.I73 = n;
        break;
      }
      case 210: ok = number(g.Ex); break;
      case 220: ok = number(g.Ey); break;
      case 230: ok = number(g.Ez); break;
      default: break;
    }
    if (!ok) {
      Drop("malformed number");
      SkipEntity();
      return false;
    }
  }
}

// Passes over the pairs up to the next group 0, which is held.
void TDxfImport::SkipEntity() {
  TPair p;
  while (true) {
    TPairRead r = Scan.Next(p);
    if (r == TPairRead::End) return;
    if (r == TPairRead::Malformed) {
      Scan.Resync(IsKnownKeyword);
      return;
    }
    if (p.Code == 0) {
      Scan.Hold(p);
      return;
    }
  }
}

// Whether the entity's extrusion is (0, 0, -1), which mirrors it in x. Other extrusions, and that
// one on kinds that cannot follow it, are read flat and reported.
bool TDxfImport::Mirrored(const TGroups& g, bool flatOnly) {
  constexpr Extended tiny = 1e-9L;
  bool up = std::fabs(g.Ex) < tiny && std::fabs(g.Ey) < tiny && g.Ez > 0;
  if (up) return false;
  bool down = std::fabs(g.Ex) < tiny && std::fabs(g.Ey) < tiny && g.Ez < 0;
  if (down && !flatOnly) return true;
  Drop("extrusion read flat");
  return false;
}

// Mirrors the new record for a (0, 0, -1) extrusion and widens the envelope by it.
void TDxfImport::Finish(Adr rec, bool mirror) {
  if (rec == 0) return;
  if (mirror) {
    const Osy a{0, 0}, b{0, 1};
    if (RecKind(rec) == KindPoint) EnPoint.Mirror(rec, a, b);
    else EnPline.Mirror(rec, a, b);
  }
  WidenBy(rec);
  Made(rec);
}

void TDxfImport::ReadPoint(const TTarget& to) {
  TGroups g;
  if (!ReadGroups(g)) return;
  Finish(EnPoint.Add(g.P10, uint8_t(MapLayer(g)), *to.Start, *to.End), Mirrored(g, false));
}

void TDxfImport::ReadLine(const TTarget& to) {
  TGroups g;
  if (!ReadGroups(g)) return;
  if (SamePoint(g.P10, g.P11)) {
    Drop("zero length");
    return;
  }
  Adr before = *to.End;
  EnPline.LineAdd(g.P10, g.P11, uint8_t(MapLayer(g)), *to.Start, *to.End);
  Finish(*to.End != before ? *to.End : 0, Mirrored(g, false));
}

void TDxfImport::ReadCircle(const TTarget& to) {
  TGroups g;
  if (!ReadGroups(g)) return;
  if (!(g.V40 >= 1e-6L)) {
    Drop("radius below 1e-6");
    return;
  }
  Finish(EnPline.CircleAdd(g.P10, g.V40, uint8_t(MapLayer(g)), *to.Start, *to.End), Mirrored(g, false));
}

void TDxfImport::ReadArc(const TTarget& to) {
  TGroups g;
  if (!ReadGroups(g)) return;
  Extended start = g.Has50 ? g.V50 : 370, end = g.Has51 ? g.V51 : 370;
  if (!(g.V40 >= 1e-6L)) return Drop("radius below 1e-6");
  if (start > 360 || end > 360) return Drop(g.Has50 && g.Has51 ? "angle above 360" : "angle missing");
  Extended sweep = std::fmod(end - start, 360.0L);
  if (sweep < 0) sweep += 360;
  if (sweep >= 360) sweep = 0;
  if (!(sweep > 0)) return Drop("zero sweep");
  auto at = [&](Extended deg) {
    Extended s, c;
    SinCosExt(deg * DegToRad, s, c);
    return Osy{g.P10.x + g.V40 * c, g.P10.y + g.V40 * s};
  };
  const Extended alfa = sweep * DegToRad;
  PlineBegin(at(start));
  if (sweep > 180) {
    PlineSeg(at(start + sweep / 2), alfa / 2, 0);
    PlineSeg(at(start + sweep), alfa / 2, 0);
  } else {
    PlineSeg(at(start + sweep), alfa, 0);
  }
  Finish(PlineEnd(uint8_t(MapLayer(g)), *to.Start, *to.End), Mirrored(g, false));
}

// The included angle of a bulge; a straight segment for one within Eps of a whole turn (its
// centre would lie at infinity), reported.
Extended BulgeAngle(Extended bulge, bool& straightened) {
  Extended a = 4 * AtanExt(bulge);
  if (std::fabs(std::fabs(a) - 2 * Pi) <= Eps) {
    straightened = true;
    return 0;
  }
  return a;
}

// Vertices with their bulges as a polyline: the segment from each vertex to the next takes the
// first vertex's bulge; closed, a last segment back to the first with the last vertex's bulge.
// A single vertex makes a point.
struct TVertex {
  Osy P;
  Extended Bulge = 0;
};

Adr BuildPolyline(const std::vector<TVertex>& v, bool closed, uint8_t layer, Adr& start, Adr& end,
                  TImportReport& report, const std::string& kind) {
  if (v.empty()) return 0;
  PlineBegin(v[0].P);
  bool straightened = false;
  for (size_t i = 1; i < v.size(); ++i)
    if (!PlineSeg(v[i].P, BulgeAngle(v[i - 1].Bulge, straightened), Glob.InputFiltr)) report.Merged++;
  if (closed && v.size() > 1) PlineSeg(v[0].P, BulgeAngle(v.back().Bulge, straightened), Glob.InputFiltr);
  if (straightened) ReportDropped(report, kind, "bulge of a whole turn made straight");
  return PlineEnd(layer, start, end);
}

void TDxfImport::ReadLwPolyline(const TTarget& to) {
  // Vertices come as repeated groups 10/20/42: a vertex begins at each group 10.
  TGroups g;
  std::vector<TVertex> v;
  TPair p;
  while (true) {
    TPairRead r = Scan.Next(p);
    if (r == TPairRead::End) break;
    if (r == TPairRead::Malformed) {
      Drop("malformed group");
      Scan.Resync(IsKnownKeyword);
      return;
    }
    if (p.Code == 0) {
      Scan.Hold(p);
      break;
    }
    Extended x = 0;
    bool numeric = p.Code == 10 || p.Code == 20 || p.Code == 42 || p.Code == 70 || p.Code >= 210;
    if (numeric && p.Code <= 230 && !DxfNumber(p.Value, x)) {
      Drop("malformed number");
      SkipEntity();
      return;
    }
    switch (p.Code) {
      case 8: g.LayerName = UpperText(p.Value), g.HasLayer = true; break;
      case 70: if (v.empty()) g.I70 = int(x); break;
      case 10: v.push_back({{x, 0}, 0}); break;
      case 20: if (!v.empty()) v.back().P.y = x; break;
      case 42: if (!v.empty()) v.back().Bulge = x; break;
      case 210: g.Ex = x; break;
      case 220: g.Ey = x; break;
      case 230: g.Ez = x; break;
      default: break;
    }
  }
  if (v.empty()) return Drop("no vertex");
  bool mirror = Mirrored(g, false);
  Finish(BuildPolyline(v, g.I70 & 1, uint8_t(MapLayer(g)), *to.Start, *to.End, Report, Kind), mirror);
}

void TDxfImport::ReadPolyline(const TTarget& to) {
  TGroups g;
  if (!ReadGroups(g)) return;
  const bool mesh = (g.I70 & (16 | 64)) != 0;
  std::vector<TVertex> v;
  TPair p;
  // Vertices until SEQEND, or until any other group 0 when a writer left SEQEND out.
  while (Scan.Next(p) == TPairRead::Ok) {
    if (p.Code != 0) continue;  // cannot happen: ReadGroups held a group 0
    if (SameWord(p.Value, "SEQEND")) {
      SkipEntity();
      break;
    }
    if (!SameWord(p.Value, "VERTEX")) {
      Scan.Hold(p);
      break;
    }
    TGroups vg;
    if (!ReadGroups(vg)) return;
    if (!mesh) v.push_back({vg.P10, vg.V42});
    if (Cancelled()) return;
  }
  if (mesh) return Drop("mesh passed over");
  if (v.empty()) return Drop("no vertex");
  bool mirror = Mirrored(g, false);
  Finish(BuildPolyline(v, g.I70 & 1, uint8_t(MapLayer(g)), *to.Start, *to.End, Report, Kind), mirror);
}

void TDxfImport::ReadInsert(const TTarget& to) {
  TGroups g;
  if (!ReadGroups(g)) return;
  if ((g.Has41 && g.V41 != 1) || g.Has50) Drop("scale and rotation ignored");
  const std::string name = ToCp1250(g.Name);
  if (to.InBlock != nullptr) {
    to.InBlock->Inserts.push_back({name, g.P10, MapLayer(g), *to.End, -1});
    return;
  }
  int b = -1;
  for (size_t i = 0; i < Blocks.size(); ++i)
    if (Blocks[i].Jm == name) {
      b = int(i);
      break;
    }
  if (b < 0) return Drop("unknown block");
  const Block& bl = Blocks[size_t(b)];
  if (!bl.CycleName.empty()) {
    if (!CycleLogged[bl.CycleName]) {
      Log("Err:DXF block inserts itself (" + ToUtf8(bl.CycleName) + ")");
      CycleLogged[bl.CycleName] = true;
    }
    return Drop("block inserts itself");
  }
  if (bl.Records > DxfInsertRecordLimit) {
    Log("Err:DXF block too large to insert (" + ToUtf8(bl.Jm) + ", over " + std::to_string(DxfInsertRecordLimit) +
        " records)");
    return Drop("block too large");
  }
  const int layer = MapLayer(g);
  const Osy shift{g.P10.x - bl.BaseX, g.P10.y - bl.BaseY};
  Adr gs = 0, ge = 0;
  ExpandInsert(b, shift, bl.Anonymous() ? layer : 0, TTarget{&gs, &ge, nullptr});
  if (gs == 0) return Drop("empty block");
  Adr group = NewRecord(GroupRecSize, KindGroup, uint8_t(layer));
  if (group == 0) {
    FreeList(gs, ge);
    Log("Err:DXF insert, out of memory");
    return Drop("out of memory");
  }
  int32_t count = 0;
  for (Adr r = gs; r != 0; r = RecNext(r)) ++count;
  SetGroupStart(group, gs);
  SetGroupEnd(group, ge);
  SetGroupCount(group, count);
  LinkRec(group, *to.Start, *to.End);
  WidenBy(group);
  Made(group);
}

// Copies of the block's records and of the blocks it inserts, in their order, moved by shift, into
// the target list; layer, when not 0, is given to every copy (an anonymous block's INSERT). Walked
// with an explicit stack: nesting comes from the file.
void TDxfImport::ExpandInsert(int block, const Osy& shift, int layer, const TTarget& to) {
  struct TFrame {
    int B;
    Osy Shift;
    int Layer;
    Adr Rec;
    size_t Ins;
  };
  std::vector<TFrame> stack{{block, shift, layer, 0, 0}};
  while (!stack.empty()) {
    TFrame f = stack.back();
    const Block& bl = Blocks[size_t(f.B)];
    if (f.Ins < bl.Inserts.size() && bl.Inserts[f.Ins].After == f.Rec) {
      stack.back().Ins++;
      const TBlockInsert& in = bl.Inserts[f.Ins];
      if (in.Target < 0) continue;
      const Block& sub = Blocks[size_t(in.Target)];
      Osy s{f.Shift.x + in.Point.x - sub.BaseX, f.Shift.y + in.Point.y - sub.BaseY};
      int la = f.Layer != 0 ? f.Layer : (sub.Anonymous() ? in.Layer : 0);
      stack.push_back({in.Target, s, la, 0, 0});
      continue;
    }
    Adr next = f.Rec == 0 ? bl.StartAdr : RecNext(f.Rec);
    if (next == 0) {
      stack.pop_back();
      continue;
    }
    stack.back().Rec = next;
    Adr copy = CopyRecordOfKind(next, true, f.Shift);
    if (copy == 0) continue;
    if (f.Layer != 0) {
      if (RecKind(copy) == KindText) EnText.ChangeLayer(copy, uint8_t(f.Layer));
      else SetRecLayer(copy, uint8_t(f.Layer));
    }
    LinkRec(copy, *to.Start, *to.End);
  }
}

Adr TDxfImport::MakeText(const TGroups& g, bool multi, int layer, const TTarget& to) {
  std::string raw = multi ? g.Text3 + g.Text : g.Text;
  size_t nul = raw.find('\0');
  if (nul != std::string::npos) raw.resize(nul);
  std::string text = ToCp1250(raw);
  for (size_t i = 0; (i = text.find("^\xC0", i)) != std::string::npos;) text.replace(i, 2, "?");
  if (Utf8)
    for (size_t i = 0; (i = text.find("^?", i)) != std::string::npos;) text.replace(i, 2, "?");
  if (text.size() > size_t(MaxTextLength)) {
    text.resize(size_t(MaxTextLength));
    Drop("text cut to 255 characters");
  }
  const std::string styleName = g.Style.empty() ? "STANDARD" : ToCp1250(g.Style);
  const StylPisma* style = nullptr;
  for (const StylPisma& s : Styles)
    if (s.Jm == styleName) {
      style = &s;
      break;
    }
  if (style == nullptr || style->JmFile.empty()) {
    Drop(style == nullptr ? "unknown style" : "style without font");
    return 0;
  }
  ParText t;
  uint8_t trueType = 0;
  if (FindFont(style->JmFile + ".SHP") != nullptr) {
    t.JmFontu = style->JmFile + ".SHP";
  } else if (!multi && FontAvailable(style->JmFile)) {
    t.JmFontu = style->JmFile;
    trueType = JustifyTrueType;
  } else {
    t.JmFontu = "KF01.SHP";
    MissingFont = true;
    ReportCount(Report.Fonts, ToUtf8(style->JmFile) + " -> KF01.SHP");
  }
  auto width = [](Extended w) { return w < 0.1L ? 1.0L : w; };
  t.Vyska = g.Has40 ? g.V40 : style->Vyska;
  t.WidthFactor = multi ? width(style->Sirka) : width(g.Has41 ? g.V41 : style->Sirka);
  t.Zkos = (multi || !g.Has51 ? style->Zkoseni : g.V51) * DegToRad;
  Extended rotate = g.Has50 ? g.V50 : 0;
  t.Origin = g.P10;
  uint8_t code = 0;
  if (multi) {
    static constexpr uint8_t Attach[] = {0, 6, 7, 8, 3, 4, 5, 0, 1, 2};
    int a = g.Has71 ? g.I71 : 7;
    code = a >= 1 && a <= 9 ? Attach[a] : 0;
  } else {
    t.MirrorY = (g.I71 & 4) != 0;
    if (g.I71 & 2) {
      t.MirrorY = !t.MirrorY;
      rotate += 180;
    }
    if (g.Has11 && g.Has21) {
      t.Origin = g.P11;
      if (g.I72 == 4 && g.I73 == 0) {
        code = 4;
      } else if (g.I72 == 5 && g.I73 == 0) {
        code = 1;
        t.Origin = Osy{(g.P10.x + g.P11.x) / 2, (g.P10.y + g.P11.y) / 2};
      } else {
        int row = g.I73 == 2 ? 1 : g.I73 == 3 ? 2 : 0;
        int column = g.I72 >= 0 && g.I72 <= 2 ? g.I72 : 0;
        code = uint8_t(row * 3 + column);
      }
    }
  }
  rotate = std::fmod(rotate, 360.0L);
  if (rotate < 0) rotate += 360;
  t.Rotate = rotate * DegToRad;
  t.Justify = uint8_t(code | trueType);
  t.Text = text;
  Glob.CurText = t;
  return EnText.Add(uint8_t(layer), *to.Start, *to.End, false);
}

void TDxfImport::ReadText(const TTarget& to, bool multi) {
  TGroups g;
  if (!ReadGroups(g)) return;
  Mirrored(g, true);
  Adr rec = MakeText(g, multi, MapLayer(g), to);
  WidenBy(rec);
  Made(rec);
}

void TDxfImport::ReadEntity(std::string_view keyword, const TTarget& to) {
  Kind = UpperText(keyword);
  ReportKind(Report, Kind).Read++;
  if (Kind == "POINT") ReadPoint(to);
  else if (Kind == "LINE") ReadLine(to);
  else if (Kind == "CIRCLE") ReadCircle(to);
  else if (Kind == "ARC") ReadArc(to);
  else if (Kind == "POLYLINE") ReadPolyline(to);
  else if (Kind == "LWPOLYLINE") ReadLwPolyline(to);
  else if (Kind == "INSERT") ReadInsert(to);
  else if (Kind == "TEXT") ReadText(to, false);
  else ReadText(to, true);
}

void TDxfImport::ReadStyle() {
  TGroups g;
  if (!ReadGroups(g)) return;
  StylPisma s;
  s.Jm = ToCp1250(g.Name);
  if (s.Jm.empty()) return;
  std::string file = UpperText(Trim(std::string_view(g.Text3)));
  size_t slash = file.find_last_of('\\');
  if (slash != std::string::npos) file.erase(0, slash + 1);
  size_t dot = file.find('.');
  if (dot != std::string::npos) file.resize(dot);
  s.JmFile = ToCp1250(file);
  s.Vyska = g.V40;
  s.Sirka = g.Has41 && g.V41 >= 0.1L ? g.V41 : 1;
  s.Zkoseni = g.V50;
  s.Vertical = (g.I70 & 4) != 0;
  s.MirrorX = (g.I71 & 2) != 0;
  s.MirrorY = (g.I71 & 4) != 0;
  if (int(Styles.size()) >= DxfStyleCount) {
    if (!StyleLimitSaid) Log("Err:DXF more than 256 styles, the rest ignored");
    StyleLimitSaid = true;
    return ReportDropped(Report, "STYLE", "more than 256 styles");
  }
  Styles.push_back(s);
}

// A block definition: its header groups, then its entities until ENDBLK (or ENTITIES or the end).
void TDxfImport::ReadBlock() {
  TGroups g;
  if (!ReadGroups(g)) return;
  const bool keep = int(Blocks.size()) < DxfBlockCount;
  if (!keep) {
    if (!BlockLimitSaid) Log("Err:DXF more than 256 blocks, the rest ignored");
    BlockLimitSaid = true;
    ReportDropped(Report, "BLOCK", "more than 256 blocks");
  }
  Block b;
  b.Jm = ToCp1250(g.Name);
  b.BaseX = g.P10.x;
  b.BaseY = g.P10.y;
  TTarget to{&b.StartAdr, &b.EndAdr, &b};
  TPair p;
  while (!Cancelled()) {
    TPairRead r = Scan.Next(p);
    if (r == TPairRead::End) break;
    if (r == TPairRead::Malformed) {
      Scan.Resync(IsKnownKeyword);
      continue;
    }
    if (p.Code == 2 && SameWord(p.Value, "ENTITIES")) {
      Scan.Hold(p);
      break;
    }
    if (p.Code != 0) continue;
    if (SameWord(p.Value, "ENDBLK")) break;
    if (SameWord(p.Value, "ENDSEC") || SameWord(p.Value, "EOF")) {
      Scan.Hold(p);
      break;
    }
    if (keep && IsEntityKeyword(p.Value)) ReadEntity(p.Value, to);
    else if (keep && !SameWord(p.Value, "BLOCK")) ReportCount(Report.PassedOver, UpperText(p.Value));
    else if (SameWord(p.Value, "BLOCK")) {
      Scan.Hold(p);
      break;
    }
  }
  if (keep) Blocks.push_back(std::move(b));
  else FreeList(b.StartAdr, b.EndAdr);
}

void TDxfImport::HeaderPass() {
  TPair p;
  bool version = false;
  while (!Cancelled()) {
    TPairRead r = Scan.Next(p);
    if (r == TPairRead::End) return;
    if (r == TPairRead::Malformed) {
      Scan.Resync(IsKnownKeyword);
      continue;
    }
    if (p.Code == 9) version = SameWord(p.Value, "$ACADVER");
    else if (p.Code == 1 && version) {
      // AC1021 and later files are UTF-8.
      std::string v = UpperText(p.Value);
      Utf8 = v.size() >= 6 && v.compare(0, 2, "AC") == 0 && v.substr(2) >= "1021";
      version = false;
    } else if (p.Code == 2 && SameWord(p.Value, "ENTITIES")) {
      return;
    } else if (p.Code == 0 && SameWord(p.Value, "STYLE")) {
      ReadStyle();
    } else if (p.Code == 0 && SameWord(p.Value, "BLOCK")) {
      ReadBlock();
    }
  }
}

// Which blocks reach themselves, which reach such a block, and how many records one INSERT of
// each makes (saturating just above the limit). A depth-first walk with an explicit stack.
void TDxfImport::ResolveBlocks() {
  std::unordered_map<std::string, int> index;
  for (size_t i = 0; i < Blocks.size(); ++i) index.emplace(Blocks[i].Jm, int(i));
  for (Block& b : Blocks)
    for (TBlockInsert& in : b.Inserts) {
      auto it = index.find(in.Name);
      in.Target = it == index.end() ? -1 : it->second;
    }
  enum : uint8_t { White, Grey, Black };
  std::vector<uint8_t> colour(Blocks.size(), White);
  struct TFrame {
    int B;
    size_t Next;
  };
  for (size_t root = 0; root < Blocks.size(); ++root) {
    if (colour[root] != White) continue;
    std::vector<TFrame> stack{{int(root), 0}};
    colour[root] = Grey;
    while (!stack.empty()) {
      TFrame& f = stack.back();
      Block& b = Blocks[size_t(f.B)];
      if (f.Next < b.Inserts.size()) {
        int t = b.Inserts[f.Next++].Target;
        if (t < 0) continue;
        if (colour[size_t(t)] == White) {
          colour[size_t(t)] = Grey;
          stack.push_back({t, 0});
        } else if (colour[size_t(t)] == Grey) {
          // Every block on the stack from t up lies on the cycle.
          for (size_t k = stack.size(); k-- > 0;) {
            Blocks[size_t(stack[k].B)].Cyclic = true;
            if (stack[k].B == t) break;
          }
        }
        continue;
      }
      // All inserts seen: the count and whether a cycle is reached.
      int64_t records = 0;
      for (Adr r = b.StartAdr; r != 0; r = RecNext(r)) ++records;
      if (b.Cyclic) b.CycleName = b.Jm;
      for (const TBlockInsert& in : b.Inserts) {
        if (in.Target < 0) continue;
        const Block& sub = Blocks[size_t(in.Target)];
        if (b.CycleName.empty() && !sub.CycleName.empty()) b.CycleName = sub.CycleName;
        records = std::min(records + sub.Records, DxfInsertRecordLimit + 1);
      }
      b.Records = records;
      colour[size_t(f.B)] = Black;
      stack.pop_back();
    }
  }
}

void TDxfImport::EntityPass() {
  TTarget to{&Start, &EndA, nullptr};
  TPair p;
  while (!Cancelled()) {
    TPairRead r = Scan.Next(p);
    if (r == TPairRead::End) return;
    if (r == TPairRead::Malformed) {
      ReportDropped(Report, "DXF", "malformed group");
      Scan.Resync(IsKnownKeyword);
      continue;
    }
    if (p.Code != 0) continue;
    if (SameWord(p.Value, "ENDSEC") || SameWord(p.Value, "EOF")) return;
    if (IsEntityKeyword(p.Value)) ReadEntity(p.Value, to);
    else ReportCount(Report.PassedOver, UpperText(p.Value));
  }
}

bool TDxfImport::Run() {
  Styles.push_back(StylPisma{"STANDARD", "KF01", 0, 1, 0, 0, false, false, false});
  HeaderPass();
  ResolveBlocks();
  Min = Osy{1e6L, 1e6L};
  Max = Osy{-1e6L, -1e6L};
  EntityPass();
  for (Block& b : Blocks) FreeList(b.StartAdr, b.EndAdr);
  if (Stop) {
    FreeList(Start, EndA);
    return false;
  }
  return true;
}

bool IsBinaryDxf(const std::string& bytes) {
  return bytes.compare(0, sizeof(BinarySentinel) - 1, BinarySentinel) == 0;
}

}  // namespace

TDxfOutcome ImportDxf(const std::string& fileName, Osy& min, Osy& max, TImportReport& report) {
  Log("Sys:Load DXF Start (" + fileName + ")");
  min = Osy{1e6L, 1e6L};
  max = Osy{-1e6L, -1e6L};
  std::string bytes, error;
  if (!FileExists(fileName)) {
    Log("Err:FAILED Load DXF, file not found");
    MainVars.Ports.Dialogs->Message("Vstupní soubor není dostupný !");
    Log("Sys:Load DXF End");
    return TDxfOutcome::NotFound;
  }
  if (!ReadFileBytes(fileName, bytes, size_t(1) << 31, &error)) {
    Log("Err:FAILED Load DXF, " + error);
    MainVars.Ports.Dialogs->Message("Vstupní soubor není dostupný !");
    Log("Sys:Load DXF End");
    return TDxfOutcome::Unreadable;
  }
  if (IsBinaryDxf(bytes)) {
    Log("Err:FAILED Load DXF, binary DXF not supported");
    MainVars.Ports.Dialogs->Message("Binární DXF nelze načíst, uložte jej jako textové DXF");
    Log("Sys:Load DXF End");
    return TDxfOutcome::Binary;
  }
  TDxfImport import(bytes, report);
  bool done;
  {
    TProgressRun run(*MainVars.Ports.Progress, int(std::min<size_t>(bytes.size() >> 10, 1u << 30)));
    done = import.Run();
  }
  if (!done) {
    Log("Usr:cancel");
    Log("Sys:Load DXF End");
    return TDxfOutcome::Cancelled;
  }
  AppendList(MainVars.DataStart, MainVars.DataEnd, import.Start, import.EndA);
  if (import.MissingFont) {
    Log("Err:missing font, using KF01.shp");
    MainVars.Ports.Dialogs->Message("Všechny fonty, které nejsou k dispozici\n    byly nahrazeny fontem KF01.SHP");
  }
  min = import.Min;
  max = import.Max;
  Log("Sys:Load DXF End");
  return TDxfOutcome::Imported;
}

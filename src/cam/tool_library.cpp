// The tool and material library file, the tool types file and the library tool exports.
#include "cam/tool_library.h"

#include <algorithm>

#include "cam/op_regen.h"
#include "cam/tool_defaults.h"
#include "cam/tool_files.h"
#include "cam/tool_geometry.h"
#include "cam/tool_numbers.h"
#include "document/kdf_sections.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

// The library files are small text; anything larger is not one.
constexpr size_t MaxLibraryBytes = size_t(64) << 20;

std::string Bool(bool value) {
  return value ? "TRUE" : "FALSE";
}

std::string Bit(bool value) {
  return value ? "1" : "0";
}

std::string Int(int value) {
  return std::to_string(value);
}

// ---- Lines as key and value ----

// A line split at its first "=": the key trimmed and upper-cased, the value trimmed (Windows-1250).
struct TKeyLine {
  std::string Key;
  std::string Value;
  bool HasValue = false;
};

std::vector<TKeyLine> KeyLines(std::string_view file) {
  std::vector<TKeyLine> lines;
  std::string_view rest = file, line;
  while (NextKdfLine(rest, line)) {
    TKeyLine k;
    const size_t eq = line.find('=');
    k.Key = UpCaseText(std::string(TrimRightBlanks(TrimLeftBlanks(line.substr(0, eq)))));
    if (eq != std::string_view::npos) {
      k.Value = std::string(TrimRightBlanks(TrimLeftBlanks(line.substr(eq + 1))));
      k.HasValue = true;
    }
    lines.push_back(std::move(k));
  }
  return lines;
}

void Real(const TKeyLine& k, Extended& value) {
  ParseNumber(k.Value, value);
}

template <typename T>
void Whole(const TKeyLine& k, T& value) {
  int v = 0;
  if (ParseIntTruncated(k.Value, v)) value = static_cast<T>(v);
}

bool TruthOf(const TKeyLine& k) {
  return UpCaseText(k.Value) == "TRUE";
}

// The value of an index or count line when it lies in lo..hi.
bool IndexIn(const TKeyLine& k, int lo, int hi, int& value) {
  int v = 0;
  if (!ParseIntTruncated(k.Value, v) || v < lo || v > hi) return false;
  value = v;
  return true;
}

// ---- ToolLib.klf blocks ----

void AppendTech(const TToolTech& t, std::vector<std::string>& out) {
  out.push_back("  [Tech]");
  out.push_back("    MaxSPw=" + Int(t.MaxPwr));
  out.push_back("    MaxRpm=" + Int(t.MaxN));
  out.push_back("    Rpm=" + Int(t.N));
  out.push_back("    Vc=" + NumText(t.Vc));
  out.push_back("    Vf=" + NumText(t.Vf));
  out.push_back("    Fz=" + NumText(t.Fz));
  out.push_back("    Fn=" + NumText(t.Fn));
  out.push_back("    Ae=" + NumText(t.Ae));
  out.push_back("    Ap=" + NumText(t.Ap));
  out.push_back("    Method=" + Int(t.Method));
  out.push_back("    AePct=" + Bool(t.AePercent));
  out.push_back("    ApPct=" + Bool(t.ApPercent));
  out.push_back("  [EndTech]");
}

void AppendOuts(const TToolOutputs& o, const char* airBlowKey, std::vector<std::string>& out) {
  out.push_back("  [Outs]");
  out.push_back("    LaserUse=" + Bool(o.LaserUse));
  out.push_back("    LaserTime=" + GeneralFileNumText(o.LaserTime));
  out.push_back("    CoolantType=" + Int(o.CoolantType));
  out.push_back("    CoolantTime=" + GeneralFileNumText(o.CoolantTime));
  out.push_back("    CoolantRapid=" + Bool(o.CoolantRapid));
  out.push_back(std::string("    ") + airBlowKey + "=" + Bool(o.OfukUse));
  out.push_back("    AirBlowCount=" + Int(o.OfukCount));
  out.push_back("    AirBlowTime=" + GeneralFileNumText(o.OfukTime));
  out.push_back("  [EndOuts]");
}

void AppendPlungeDefs(const TPlungeObjects& sets, std::vector<std::string>& out) {
  for (int i = 0; i < PlungeSetCount; ++i) {
    const TToolPlunge& p = sets[static_cast<size_t>(i)];
    out.push_back("  [PlungeDef]=" + Int(i));
    out.push_back("    PMethod=" + Int(p.Method));
    out.push_back("    PFTime=" + NumText(p.FeedTime));
    out.push_back("    PFPct=" + NumText(p.FeedPct));
    out.push_back("    PFeedPct=" + Bool(p.FeedPercent));
    out.push_back("    PRampA=" + NumText(p.RampAngle));
    out.push_back("    PRampLen=" + NumText(p.RampLength));
    out.push_back("    PRampPct=" + Bool(p.RampPercent));
    out.push_back("    PSPitch=" + NumText(p.SpiralPitch));
    out.push_back("    PSRad=" + NumText(p.SpiralRad));
    out.push_back("    PSRadPct=" + Bool(p.SpiralRadPercent));
    out.push_back("    PSDStep=" + Bool(p.SpiralDownStep));
    out.push_back("    PTanA=" + NumText(p.TangAngle));
    out.push_back("    PTanRad=" + NumText(p.TangRad));
    out.push_back("    PTanEntry=" + Bool(p.TangEntry));
    out.push_back("    PTanExit=" + Bool(p.TangExit));
    out.push_back("    PTanCen=" + Bool(p.TangCenter));
    out.push_back("    PTanRadPct=" + Bool(p.TangRadPercent));
    out.push_back("  [EndPlungeDef]");
  }
}

void AppendMaterialHead(const TMaterial& m, int j, const char* indent, std::vector<std::string>& out) {
  out.push_back(std::string(indent) + "[MatDef]=" + Int(j));
  out.push_back(std::string(indent) + "  MatName=" + m.Jmeno);
  out.push_back(std::string(indent) + "  MID=" + Int(m.MID));
  out.push_back(std::string(indent) + "  TID=" + Int(m.TID));
}

// Reads the lines of a block from lines[i] (its opening line) up to its end keyword into its
// fields; i is left on the end line (or past the file).
class TLibReader {
 public:
  TLibReader(const std::vector<TKeyLine>& lines, std::vector<TMaterial>& materials, std::vector<TToolLib>& lib)
      : Lines(lines), Materials(materials), Lib(lib) {}

  bool Read() {
    return ReadMaterialList() && ReadLibrary();
  }

 private:
  const std::vector<TKeyLine>& Lines;
  std::vector<TMaterial>& Materials;
  std::vector<TToolLib>& Lib;
  size_t I = 0;
  int Q = -1;  // library tool
  int R = -1;  // its material

  void ReadTech(TToolTech& t) {
    for (++I; I < Lines.size() && Lines[I].Key != "[ENDTECH]"; ++I) {
      const TKeyLine& k = Lines[I];
      if (k.Key == "MAXSPW") Whole(k, t.MaxPwr);
      else if (k.Key == "MAXRPM") Whole(k, t.MaxN);
      else if (k.Key == "RPM") Whole(k, t.N);
      else if (k.Key == "METHOD") Whole(k, t.Method);
      else if (k.Key == "VC") Real(k, t.Vc);
      else if (k.Key == "FZ") Real(k, t.Fz);
      else if (k.Key == "FN") Real(k, t.Fn);
      else if (k.Key == "AE") Real(k, t.Ae);
      else if (k.Key == "AP") Real(k, t.Ap);
      else if (k.Key == "AEPCT") t.AePercent = TruthOf(k);
      else if (k.Key == "APPCT") t.ApPercent = TruthOf(k);
    }
  }

  void ReadOuts(TToolOutputs& o) {
    for (++I; I < Lines.size() && Lines[I].Key != "[ENDOUTS]"; ++I) {
      const TKeyLine& k = Lines[I];
      int v = 0;
      if (k.Key == "LASERUSE") o.LaserUse = TruthOf(k);
      else if (k.Key == "LASERTIME" && ParseIntTruncated(k.Value, v)) o.LaserTime = v;
      else if (k.Key == "COOLANTTYPE" && IndexIn(k, 0, 3, v)) o.CoolantType = static_cast<TChlaz>(v);
      else if (k.Key == "COOLANTTIME") Real(k, o.CoolantTime);
      else if (k.Key == "COOLANTRAPID") o.CoolantRapid = TruthOf(k);
      else if (k.Key == "AIRBLOWUSE") o.OfukUse = TruthOf(k);
      else if (k.Key == "AIRBLOWCOUNT") Whole(k, o.OfukCount);
      else if (k.Key == "AIRBLOWTIME") Real(k, o.OfukTime);
    }
  }

  void ReadPlunge(TToolPlunge& p) {
    for (++I; I < Lines.size() && Lines[I].Key != "[ENDPLUNGEDEF]"; ++I) {
      const TKeyLine& k = Lines[I];
      if (k.Key == "PMETHOD") Whole(k, p.Method);
      else if (k.Key == "PFTIME") Real(k, p.FeedTime);
      else if (k.Key == "PFPCT") Real(k, p.FeedPct);
      else if (k.Key == "PFEEDPCT") p.FeedPercent = TruthOf(k);
      else if (k.Key == "PRAMPA") Real(k, p.RampAngle);
      else if (k.Key == "PRAMPLEN") Real(k, p.RampLength);
      else if (k.Key == "PRAMPPCT") p.RampPercent = TruthOf(k);
      else if (k.Key == "PSPITCH") Real(k, p.SpiralPitch);
      else if (k.Key == "PSRAD") Real(k, p.SpiralRad);
      else if (k.Key == "PSRADPCT") p.SpiralRadPercent = TruthOf(k);
      else if (k.Key == "PSDSTEP") p.SpiralDownStep = TruthOf(k);
      else if (k.Key == "PTANA") Real(k, p.TangAngle);
      else if (k.Key == "PTANRAD") Real(k, p.TangRad);
      else if (k.Key == "PTANENTRY") p.TangEntry = TruthOf(k);
      else if (k.Key == "PTANEXIT") p.TangExit = TruthOf(k);
      else if (k.Key == "PTANCEN") p.TangCenter = TruthOf(k);
      else if (k.Key == "PTANRADPCT") p.TangRadPercent = TruthOf(k);
    }
  }

  void Skip(const char* endKey) {
    for (++I; I < Lines.size() && Lines[I].Key != endKey; ++I) {
    }
  }

  bool Damaged(const std::string& why) {
    Log("Err:Tool library damaged at line " + Int(static_cast<int>(I) + 1) + ": " + why);
    return false;
  }

  bool ReadMaterialList() {
    TMaterial scratch;
    for (; I < Lines.size() && Lines[I].Key != "[ENDMATLIB]"; ++I) {
      const TKeyLine& k = Lines[I];
      TMaterial& m = R >= 0 ? Materials[static_cast<size_t>(R)] : scratch;
      int v = 0;
      if (k.Key == "[MATLIB]") {
        if (!IndexIn(k, 0, MaxToolLibCount, v)) return Damaged("material count " + k.Value);
        Materials.resize(static_cast<size_t>(v));
        R = -1;
      } else if (k.Key == "[MATDEF]") {
        if (!IndexIn(k, 0, static_cast<int>(Materials.size()) - 1, R)) return Damaged("material " + k.Value);
      } else if (k.Key == "MATNAME" && R >= 0) {
        m.Jmeno = Cp1250ToUtf8(k.Value);
      } else if (k.Key == "MID" && R >= 0) {
        Whole(k, m.MID);
      } else if (k.Key == "[TECH]") {
        ReadTech(m.Tech);
      } else if (k.Key == "[OUTS]") {
        ReadOuts(m.Vystup);
      } else if (k.Key == "[PLUNGEDEF]") {
        // The material list's plunge sets are written but not taken back.
        Skip("[ENDPLUNGEDEF]");
      }
    }
    if (I < Lines.size()) ++I;
    return true;
  }

  bool ReadToolDef() {
    TToolLib& entry = Lib[static_cast<size_t>(Q)];
    TTool& t = entry.Tool;
    for (++I; I < Lines.size() && Lines[I].Key != "[ENDTOOLDEF]"; ++I) {
      const TKeyLine& k = Lines[I];
      int v = 0;
      if (k.Key == "TID") Whole(k, t.TID);
      else if (k.Key == "TOOLNAME") t.JmNastroje = Cp1250ToUtf8(k.Value);
      else if (k.Key == "TOOLMAT") t.MatNastroje = Cp1250ToUtf8(k.Value);
      else if (k.Key == "TOOLTYPE") Whole(k, t.ToolType);
      else if (k.Key == "TNUM") Whole(k, t.Tnum);
      else if (k.Key == "DNUM") Whole(k, t.Dnum);
      else if (k.Key == "LODIA") Real(k, t.SpodniPrumer);
      else if (k.Key == "HIDIA") Real(k, t.HorniPrumer);
      else if (k.Key == "EDGERAD") Real(k, t.Radius);
      else if (k.Key == "EDGEANG") Real(k, t.UhelSpicky);
      else if (k.Key == "EDGELEN") Real(k, t.DelkaBritu);
      else if (k.Key == "EDGECONEHEIGHT") Real(k, t.VyskaKuzele);
      else if (k.Key == "EDGECOUNT") Whole(k, t.PocetBritu);
      else if (k.Key == "MATCOUNT") {
        if (!IndexIn(k, 0, MaxToolLibCount, v)) return Damaged("material count " + k.Value);
        entry.Material.resize(static_cast<size_t>(v));
        R = -1;
      }
    }
    ClearPasses(t);
    return true;
  }

  void ReadToolMaterial() {
    TMaterial& m = Lib[static_cast<size_t>(Q)].Material[static_cast<size_t>(R)];
    for (++I; I < Lines.size() && Lines[I].Key != "[ENDMATDEF]"; ++I) {
      const TKeyLine& k = Lines[I];
      if (k.Key == "MATNAME") m.Jmeno = Cp1250ToUtf8(k.Value);
      else if (k.Key == "MID") Whole(k, m.MID);
      else if (k.Key == "TID") Whole(k, m.TID);
      else if (k.Key == "[TECH]") ReadTech(m.Tech);
      else if (k.Key == "[OUTS]") ReadOuts(m.Vystup);
    }
  }

  bool ReadLibrary() {
    for (; I < Lines.size() && Lines[I].Key != "[ENDTOOLLIB]"; ++I) {
      const TKeyLine& k = Lines[I];
      int v = 0;
      if (k.Key == "[TOOLLIB]") {
        if (!IndexIn(k, 0, MaxToolLibCount, v)) return Damaged("tool count " + k.Value);
        Lib.resize(static_cast<size_t>(v));
        Q = R = -1;
      } else if (k.Key == "[LIBRECORD]") {
        if (!IndexIn(k, 0, static_cast<int>(Lib.size()) - 1, Q)) return Damaged("tool " + k.Value);
        R = -1;
      } else if (k.Key == "[TOOLDEF]") {
        if (Q < 0) return Damaged("tool definition outside a tool");
        if (!ReadToolDef()) return false;
      } else if (k.Key == "[MATDEF]") {
        const int count = Q < 0 ? 0 : static_cast<int>(Lib[static_cast<size_t>(Q)].Material.size());
        if (Q < 0 || !IndexIn(k, 0, count - 1, R)) return Damaged("material " + k.Value);
        ReadToolMaterial();
      } else if (k.Key == "[PLUNGEDEF]") {
        if (Q < 0 || R < 0 || !IndexIn(k, 0, PlungeSetCount - 1, v)) return Damaged("plunge set " + k.Value);
        ReadPlunge(Lib[static_cast<size_t>(Q)].Material[static_cast<size_t>(R)].Zapich[static_cast<size_t>(v)]);
      }
    }
    return true;
  }
};

// ---- TTypeDef.ktf ----

// A type's switches and values by their file keys, in the written order.
const std::vector<std::pair<const char*, bool TToolType::*>>& GeoSwitches() {
  static const std::vector<std::pair<const char*, bool TToolType::*>> keys{
      {"GeoEnaDLow", &TToolType::GeoEnaDSpodni}, {"GeoEnaRadius", &TToolType::GeoEnaR},
      {"GeoEnaAngle", &TToolType::GeoEnaU},      {"GeoEnaHeight", &TToolType::GeoEnaV},
      {"GeoEnaDHi", &TToolType::GeoEnaDHorni},   {"GeoEnaEdgeLen", &TToolType::GeoEnaBrit},
      {"GeoEnaEdgeCount", &TToolType::GeoEnaPocetBritu}};
  return keys;
}

const std::vector<std::pair<const char*, Extended TToolType::*>>& GeoValues() {
  static const std::vector<std::pair<const char*, Extended TToolType::*>> keys{
      {"GeoValDlow", &TToolType::GeoValDSpodni}, {"GeoValRadius", &TToolType::GeoValR},
      {"GeoValAngle", &TToolType::GeoValU},      {"GeoValHeight", &TToolType::GeoValV},
      {"GeoValDHi", &TToolType::GeoValDHorni},   {"GeoValEdgelen", &TToolType::GeoValBrit},
      {"GeoValEdgeCount", &TToolType::GeoValPocetBritu}};
  return keys;
}

const std::vector<std::pair<const char*, bool TToolType::*>>& TechSwitches() {
  static const std::vector<std::pair<const char*, bool TToolType::*>> keys{
      {"TechEnaMaxSpPwr", &TToolType::TechEnaMaxSpPw}, {"TechEnaMaxSpRev", &TToolType::TechEnaMaxSpRev},
      {"TechEnaN", &TToolType::TechEnaN},               {"TechEnaVc", &TToolType::TechEnaVc},
      {"TechEnaFz", &TToolType::TechEnaFz},             {"TechEnaFn", &TToolType::TechEnaFn},
      {"TechEnaVf", &TToolType::TechEnaVf},             {"TechEnaAp", &TToolType::TechEnaAp},
      {"TechEnaAe", &TToolType::TechEnaAe}};
  return keys;
}

// The second key carries three blanks after its "=", as the file has always had it.
const std::vector<std::pair<const char*, Extended TToolType::*>>& TechValues() {
  static const std::vector<std::pair<const char*, Extended TToolType::*>> keys{
      {"TechValMaxSpPwr", &TToolType::TechValMaxSpPw}, {"TechValMaxSpRev", &TToolType::TechValMaxSpRev},
      {"TechValN", &TToolType::TechValN},               {"TechValVc", &TToolType::TechValVc},
      {"TechValFz", &TToolType::TechValFz},             {"TechValFn", &TToolType::TechValFn},
      {"TechValVf", &TToolType::TechValVf},             {"TechValAp", &TToolType::TechValAp},
      {"TechValAe", &TToolType::TechValAe}};
  return keys;
}

constexpr const char* PlungeObjectNames[PlungeSetCount] = {"Point", "Open", "Cont", "PockRough", "PockFin", "Surf"};
constexpr const char* PlungeMethodNames[PlungeMethodCount] = {"Vert", "Tang", "Ramp", "Heli"};

void AppendMillType(const TToolType& t, int index, std::vector<std::string>& out) {
  out.push_back("[MTType]=" + Int(index));
  out.push_back("  TypeName=" + t.Name);
  out.push_back("  JobID=" + Int(t.JobID));
  for (const auto& [key, field] : GeoSwitches()) out.push_back(std::string("  ") + key + "=" + Bool(t.*field));
  for (const auto& [key, field] : GeoValues()) out.push_back(std::string("  ") + key + "=" + NumText(t.*field));
  for (const auto& [key, field] : TechSwitches()) out.push_back(std::string("  ") + key + "=" + Bool(t.*field));
  for (const auto& [key, field] : TechValues()) {
    const std::string gap = field == &TToolType::TechValMaxSpRev ? "   " : "";
    out.push_back(std::string("  ") + key + "=" + gap + NumText(t.*field));
  }
  for (int o = 0; o < PlungeSetCount; ++o) {
    for (int m = 0; m < PlungeMethodCount; ++m) {
      out.push_back(std::string("  PlunEna") + PlungeObjectNames[o] + PlungeMethodNames[m] + "=" +
                    Bool(t.PlunEna[static_cast<size_t>(m)][static_cast<size_t>(o)]));
    }
  }
  out.push_back("[EndMTType]");
}

// One key line of a milling type block into t; other keys are passed over.
void ReadMillTypeKey(const TKeyLine& k, TToolType& t) {
  if (k.Key == "TYPENAME") {
    t.Name = Cp1250ToUtf8(k.Value);
    return;
  }
  if (k.Key == "JOBID") {
    Whole(k, t.JobID);
    return;
  }
  for (const auto* switches : {&GeoSwitches(), &TechSwitches()}) {
    for (const auto& [key, field] : *switches) {
      if (k.Key != UpCaseText(key)) continue;
      t.*field = TruthOf(k);
      return;
    }
  }
  for (const auto* values : {&GeoValues(), &TechValues()}) {
    for (const auto& [key, field] : *values) {
      if (k.Key != UpCaseText(key)) continue;
      Real(k, t.*field);
      return;
    }
  }
  for (int o = 0; o < PlungeSetCount; ++o) {
    for (int m = 0; m < PlungeMethodCount; ++m) {
      if (k.Key == UpCaseText(std::string("PlunEna") + PlungeObjectNames[o] + PlungeMethodNames[m])) {
        t.PlunEna[static_cast<size_t>(m)][static_cast<size_t>(o)] = TruthOf(k);
        return;
      }
    }
  }
}

// ---- Files ----

std::string FileBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Utf8ToCp1250(line) + "\r\n";
  return bytes;
}

bool WriteLinesFile(const std::string& fileName, const std::vector<std::string>& lines) {
  std::string error;
  if (WriteFileAtomic(fileName, FileBytes(lines), {}, &error) == TWriteResult::Ok) return true;
  Log("Err:FAILED Save (" + fileName + "): " + error);
  return false;
}

// Keeps a damaged library file beside itself before anything can write over it.
void KeepDamagedFile(const std::string& fileName, const std::string& bytes) {
  const std::string backup = fileName + ".bak";
  std::string error;
  if (WriteFileAtomic(backup, bytes, {}, &error) == TWriteResult::Ok) {
    Log("Sys:Damaged tool library kept as " + backup);
  } else {
    Log("Err:FAILED keep damaged tool library (" + backup + "): " + error);
  }
}

// ---- Exports ----

void AppendGeo(const TTool& t, std::vector<std::string>& out) {
  out.push_back("GEO");
  out.push_back("  JmNastroje=" + t.JmNastroje);
  out.push_back("  MatNastroje=" + t.MatNastroje);
  out.push_back("  SpodniPrumer=" + GeneralFileNumText(t.SpodniPrumer));
  out.push_back("  Radius=" + GeneralFileNumText(t.Radius));
  out.push_back("  UhelSpicky=" + GeneralFileNumText(t.UhelSpicky));
  out.push_back("  HorniPrumer=" + GeneralFileNumText(t.HorniPrumer));
  out.push_back("  DelkaBritu=" + GeneralFileNumText(t.DelkaBritu));
  out.push_back("  CisloPozice=" + Int(t.Tnum));
  out.push_back("  CisloKorekce=" + Int(t.Dnum));
  out.push_back("  TypNastroje=" + Int(t.ToolType));
  out.push_back("  PocetBritu=" + Int(t.PocetBritu));
  out.push_back("ENDGEO");
}

std::vector<const TMaterial*> Exported(const TToolLib& entry, int material) {
  std::vector<const TMaterial*> list;
  for (size_t j = 0; j < entry.Material.size(); ++j) {
    if (material < 0 || static_cast<int>(j) == material) list.push_back(&entry.Material[j]);
  }
  return list;
}

void AppendTechExport(const std::vector<const TMaterial*>& materials, std::vector<std::string>& out) {
  out.push_back("TECH");
  for (const TMaterial* m : materials) {
    const TToolTech& t = m->Tech;
    out.push_back("MatName=" + m->Jmeno);
    out.push_back("  MaxPwr=" + Int(t.MaxPwr));
    out.push_back("  MaxN=" + Int(t.MaxN));
    out.push_back("  Method=" + Int(t.Method));
    out.push_back("  N=" + Int(t.N));
    out.push_back("  Vc=" + NumText(t.Vc));
    out.push_back("  Fz=" + NumText(t.Fz));
    out.push_back("  Fn=" + NumText(t.Fn));
    out.push_back("  Ae=" + NumText(t.Ae));
    out.push_back("  Ap=" + NumText(t.Ap));
    out.push_back("  Aepercent=" + Bit(t.AePercent));
    out.push_back("  ApPercent=" + Bit(t.ApPercent));
    out.push_back("EndMat");
  }
  out.push_back("ENDTECH");
}

constexpr const char* PlungeExportKeys[] = {"Method",      "FeedTime",       "FeedPct",         "FeedPercent",
                                            "RampAngle",   "RampLength",     "RampPercent",     "SpiralPitch",
                                            "SpiralAngle", "SpiralRad",      "SpiralRadPercent", "SpiralDownStep",
                                            "SpiralLeft",  "TangAngle",      "TangRad",         "TangEntry",
                                            "TangExit",    "TangCenter",     "TangRadPercent"};
constexpr int PlungeExportKeyCount = 19;
// The plunge sets an export writes: every kind but the surfaces.
constexpr int ExportedPlungeSets = 5;

std::vector<std::string> PlungeExportValues(const TToolPlunge& p) {
  return {Int(p.Method),         NumText(p.FeedTime),    NumText(p.FeedPct),       Bit(p.FeedPercent),
          NumText(p.RampAngle),  NumText(p.RampLength),  Bit(p.RampPercent),       NumText(p.SpiralPitch),
          NumText(p.SpiralAngle), NumText(p.SpiralRad),  Bit(p.SpiralRadPercent),  Bit(p.SpiralDownStep),
          Bit(p.SpiralLeft),     NumText(p.TangAngle),   NumText(p.TangRad),       Bit(p.TangEntry),
          Bit(p.TangExit),       Bit(p.TangCenter),      Bit(p.TangRadPercent)};
}

void AppendPlungeExport(const std::vector<const TMaterial*>& materials, std::vector<std::string>& out) {
  out.push_back("PLUNGES");
  out.push_back("obj,typ,Ftim,Fpct,FPB,RA,RL,RPB,SP,SR,SRPB,SDS,SL,TA,TR,TIN,TOU,TCN,TRPB");
  for (const TMaterial* m : materials) {
    for (int i = 0; i < ExportedPlungeSets; ++i) {
      const std::vector<std::string> values = PlungeExportValues(m->Zapich[static_cast<size_t>(i)]);
      for (int f = 0; f < PlungeExportKeyCount; ++f) {
        out.push_back("  Plunge" + Int(i) + PlungeExportKeys[f] + "=" + values[static_cast<size_t>(f)]);
      }
    }
  }
  out.push_back("ENDPLUNGES");
}

void AppendOutsExport(const std::vector<const TMaterial*>& materials, std::vector<std::string>& out) {
  out.push_back("OUTS");
  for (const TMaterial* m : materials) {
    const TToolOutputs& o = m->Vystup;
    out.push_back("MatName=" + m->Jmeno);
    out.push_back("  LaserUse=" + Bit(o.LaserUse));
    out.push_back("  LaserTime=" + NumText(o.LaserTime));
    out.push_back("  CoolantType=" + Int(o.CoolantType));
    out.push_back("  CoolantTime=" + NumText(o.CoolantTime));
    out.push_back("  CoolantRapid=" + Bit(o.CoolantRapid));
    out.push_back("  OfukUse=" + Bit(o.OfukUse));
    out.push_back("  OfukCount=" + Int(o.OfukCount));
    out.push_back("  OfukTime=" + NumText(o.OfukTime));
    out.push_back("EndMat");
  }
  out.push_back("ENDOUTS");
}

// ---- Import ----

// Keys are compared as written (the exports' own spelling); values trimmed.
struct TExportLine {
  std::string Key;
  std::string Value;
};

std::vector<TExportLine> ExportLines(std::string_view file) {
  std::vector<TExportLine> lines;
  std::string_view rest = file, line;
  while (NextKdfLine(rest, line)) {
    const size_t eq = line.find('=');
    TExportLine e;
    e.Key = std::string(TrimRightBlanks(TrimLeftBlanks(line.substr(0, eq))));
    if (eq != std::string_view::npos) e.Value = std::string(TrimRightBlanks(TrimLeftBlanks(line.substr(eq + 1))));
    lines.push_back(std::move(e));
  }
  return lines;
}

bool Truth01(const std::string& value) {
  int v = 0;
  return ParseIntTruncated(value, v) && v != 0;
}

// The material of entry named name, added (a copy of its first, else the list's first) when missing.
TMaterial& MaterialNamed(TToolLib& entry, const std::string& name) {
  const int found = FindMaterialByName(entry.Material, name);
  if (found >= 0) return entry.Material[static_cast<size_t>(found)];
  TMaterial m = !entry.Material.empty() ? entry.Material.front()
                : !Glob.Material.empty() ? Glob.Material.front()
                                         : TMaterial{};
  m.Jmeno = name;
  const int known = FindMaterialByName(Glob.Material, name);
  m.MID = known >= 0 ? Glob.Material[static_cast<size_t>(known)].MID : m.MID;
  m.TID = entry.Tool.TID;
  entry.Material.push_back(m);
  return entry.Material.back();
}

void ImportTechKey(const TExportLine& e, TToolTech& t) {
  Extended v = 0;
  int n = 0;
  if (e.Key == "MaxPwr" && ParseIntTruncated(e.Value, n)) t.MaxPwr = n;
  else if (e.Key == "MaxN" && ParseIntTruncated(e.Value, n)) t.MaxN = n;
  else if (e.Key == "Method" && ParseIntTruncated(e.Value, n) && n >= 0 && n <= 2) t.Method = static_cast<uint8_t>(n);
  else if (e.Key == "N" && ParseIntTruncated(e.Value, n)) t.N = n;
  else if (e.Key == "Aepercent") t.AePercent = Truth01(e.Value);
  else if (e.Key == "ApPercent") t.ApPercent = Truth01(e.Value);
  else if (!ParseNumber(e.Value, v)) return;
  else if (e.Key == "Vc") t.Vc = v;
  else if (e.Key == "Fz") t.Fz = v;
  else if (e.Key == "Fn") t.Fn = v;
  else if (e.Key == "Ae") t.Ae = v;
  else if (e.Key == "Ap") t.Ap = v;
}

void ImportOutsKey(const TExportLine& e, TToolOutputs& o) {
  Extended v = 0;
  int n = 0;
  if (e.Key == "LaserUse") o.LaserUse = Truth01(e.Value);
  else if (e.Key == "CoolantType" && ParseIntTruncated(e.Value, n) && n >= 0 && n <= 3) o.CoolantType = static_cast<TChlaz>(n);
  else if (e.Key == "CoolantRapid") o.CoolantRapid = Truth01(e.Value);
  else if (e.Key == "OfukUse") o.OfukUse = Truth01(e.Value);
  else if (e.Key == "OfukCount" && ParseIntTruncated(e.Value, n)) o.OfukCount = n;
  else if (!ParseNumber(e.Value, v)) return;
  else if (e.Key == "LaserTime") o.LaserTime = v;
  else if (e.Key == "CoolantTime") o.CoolantTime = v;
  else if (e.Key == "OfukTime") o.OfukTime = v;
}

void ImportPlungeValue(int field, const std::string& value, TToolPlunge& p) {
  bool TToolPlunge::* const flags[] = {&TToolPlunge::FeedPercent,  &TToolPlunge::RampPercent, &TToolPlunge::SpiralRadPercent,
                                       &TToolPlunge::SpiralDownStep, &TToolPlunge::SpiralLeft, &TToolPlunge::TangEntry,
                                       &TToolPlunge::TangExit,     &TToolPlunge::TangCenter,  &TToolPlunge::TangRadPercent};
  const int flagFields[] = {3, 6, 10, 11, 12, 15, 16, 17, 18};
  for (int f = 0; f < 9; ++f) {
    if (flagFields[f] == field) {
      p.*flags[f] = Truth01(value);
      return;
    }
  }
  int n = 0;
  if (field == 0) {
    if (ParseIntTruncated(value, n) && n >= 0 && n <= 3) p.Method = static_cast<uint8_t>(n);
    return;
  }
  Extended TToolPlunge::* const reals[] = {&TToolPlunge::FeedTime,   &TToolPlunge::FeedPct,     &TToolPlunge::RampAngle,
                                           &TToolPlunge::RampLength, &TToolPlunge::SpiralPitch, &TToolPlunge::SpiralAngle,
                                           &TToolPlunge::SpiralRad,  &TToolPlunge::TangAngle,   &TToolPlunge::TangRad};
  const int realFields[] = {1, 2, 4, 5, 7, 8, 9, 13, 14};
  Extended v = 0;
  for (int f = 0; f < 9; ++f) {
    if (realFields[f] == field && ParseNumber(value, v)) p.*reals[f] = v;
  }
}

// "Plunge" + set + field key: the set and the field's position, false for another key.
bool PlungeKey(const std::string& key, int& set, int& field) {
  if (key.size() < 8 || key.compare(0, 6, "Plunge") != 0 || key[6] < '0' || key[6] >= '0' + ExportedPlungeSets) {
    return false;
  }
  set = key[6] - '0';
  for (int f = 0; f < PlungeExportKeyCount; ++f) {
    if (key.compare(7, std::string::npos, PlungeExportKeys[f]) == 0) {
      field = f;
      return true;
    }
  }
  return false;
}

// The blocks of an import file from its opening keyword to its end keyword, material by material
// ("MatName=" ... "EndMat"): each key line of a material given to take with that material.
template <typename Take>
void ImportByMaterial(const std::vector<TExportLine>& lines, const char* open, const char* close, TToolLib& entry,
                      Take take) {
  bool inside = false;
  TMaterial* m = nullptr;
  for (const TExportLine& e : lines) {
    if (e.Key == open) inside = true;
    else if (e.Key == close) inside = false;
    else if (!inside) continue;
    else if (e.Key == "MatName") m = &MaterialNamed(entry, Cp1250ToUtf8(e.Value));
    else if (e.Key == "EndMat") m = nullptr;
    else if (m != nullptr) take(e, *m);
  }
}

// The plunge blocks carry no material names: the k-th run of sets 0..4 belongs to material k.
void ImportPlunges(const std::vector<TExportLine>& lines, TToolLib& entry) {
  bool inside = false;
  int material = -1;
  int lastSet = ExportedPlungeSets;
  for (const TExportLine& e : lines) {
    int set = 0, field = 0;
    if (e.Key == "PLUNGES") inside = true;
    else if (e.Key == "ENDPLUNGES") inside = false;
    else if (!inside || !PlungeKey(e.Key, set, field)) continue;
    else {
      if (set < lastSet) ++material;
      lastSet = set;
      if (material < static_cast<int>(entry.Material.size())) {
        ImportPlungeValue(field, e.Value, entry.Material[static_cast<size_t>(material)].Zapich[static_cast<size_t>(set)]);
      }
    }
  }
}

}  // namespace

// ---- ToolLib.klf ----

std::vector<std::string> ToolLibLines(const std::vector<TMaterial>& materials, const std::vector<TToolLib>& lib) {
  std::vector<std::string> out{"[Kestra tool material library file]", "[MatLib]=" + Int(static_cast<int>(materials.size()))};
  for (size_t j = 0; j < materials.size(); ++j) {
    const TMaterial& m = materials[j];
    AppendMaterialHead(m, static_cast<int>(j), "", out);
    AppendTech(m.Tech, out);
    AppendOuts(m.Vystup, "AirBlowUse", out);
    AppendPlungeDefs(m.Zapich, out);
    out.push_back("[EndMatDef]");
  }
  out.push_back("[EndMatLib]");
  out.push_back("[ToolLib]=" + Int(static_cast<int>(lib.size())));
  for (size_t k = 0; k < lib.size(); ++k) {
    const TTool& t = lib[k].Tool;
    out.push_back("[LibRecord]=" + Int(static_cast<int>(k)));
    out.push_back("  [ToolDef]");
    out.push_back("    TID=" + Int(t.TID));
    out.push_back("    ToolName=" + t.JmNastroje);
    out.push_back("    ToolMat=" + t.MatNastroje);
    out.push_back("    ToolType=" + Int(t.ToolType));
    out.push_back("    TNum=" + Int(t.Tnum));
    out.push_back("    DNum=" + Int(t.Dnum));
    out.push_back("    LoDia=" + NumText(t.SpodniPrumer));
    out.push_back("    HiDia=" + NumText(t.HorniPrumer));
    out.push_back("    EdgeRad=" + NumText(t.Radius));
    out.push_back("    EdgeAng=" + NumText(t.UhelSpicky));
    out.push_back("    EdgeLen=" + NumText(t.DelkaBritu));
    out.push_back("    EdgeConeHeight=" + NumText(t.VyskaKuzele));
    out.push_back("    EdgeCount=" + Int(t.PocetBritu));
    out.push_back("    MatCount=" + Int(static_cast<int>(lib[k].Material.size())));
    out.push_back("  [EndToolDef]");
    for (size_t j = 0; j < lib[k].Material.size(); ++j) {
      const TMaterial& m = lib[k].Material[j];
      AppendMaterialHead(m, static_cast<int>(j), "  ", out);
      AppendTech(m.Tech, out);
      AppendOuts(m.Vystup, "AirBlowuse", out);
      out.push_back("  [EndMatDef]");
      AppendPlungeDefs(m.Zapich, out);
    }
    out.push_back("[EndLibRecord]");
  }
  out.push_back("[EndToolLib]");
  return out;
}

bool ReadToolLib(std::string_view file, std::vector<TMaterial>& materials, std::vector<TToolLib>& lib) {
  const std::vector<TKeyLine> lines = KeyLines(file);
  const bool whole = TLibReader(lines, materials, lib).Read();
  if (materials.empty()) {
    // The layer tools take their cutting data from the first material: the list never ends empty.
    TMaterial m;
    m.Jmeno = "Výchozí materiál";
    materials.push_back(m);
    Log("Sys:Material list empty, Výchozí materiál kept");
  }
  return whole;
}

bool FileToToolLib(const std::string& fileName) {
  std::string bytes, error;
  if (!FileExists(fileName)) return true;
  Log("Sys:Load ToolLib (" + fileName + ")");
  if (!ReadFileBytes(fileName, bytes, MaxLibraryBytes, &error)) {
    Log("Err:FAILED Load ToolLib (" + fileName + "): " + error);
    return false;
  }
  const bool whole = ReadToolLib(bytes, Glob.Material, Glob.ToolLib);
  if (!whole) {
    KeepDamagedFile(fileName, bytes);
    MainVars.Ports.Dialogs->Message(ToolLibDamagedText);
  }
  if (Glob.DefMatToNewTool && !Glob.Material.empty()) {
    for (TToolLib& entry : Glob.ToolLib) {
      if (entry.Material.empty()) entry.Material.push_back(Glob.Material.front());
    }
  }
  return whole;
}

bool ToolLibToFile(const std::string& fileName) {
  Log("Sys:Save ToolLib (" + fileName + ")");
  return WriteLinesFile(fileName, ToolLibLines(Glob.Material, Glob.ToolLib));
}

// ---- TTypeDef.ktf ----

std::vector<std::string> ToolTypeLines(const std::vector<TToolType>& mill, const std::vector<TToolType>& lathe) {
  std::vector<std::string> out{"[Kestra tool type definition file]",
                               "MillTypesCount=" + Int(static_cast<int>(mill.size()) - 1),
                               "LatheTypesCount=" + Int(static_cast<int>(lathe.size()) - 1), "[MillTypesDef]"};
  for (size_t t = 0; t < mill.size(); ++t) AppendMillType(mill[t], static_cast<int>(t), out);
  out.push_back("[EndMillTypesDef]");
  out.push_back("[LatheTypesDef]");
  for (size_t t = 0; t < lathe.size(); ++t) {
    out.push_back("[LTType]=" + Int(static_cast<int>(t)));
    out.push_back("  TypeName=" + lathe[t].Name);
    out.push_back("  JobID=" + Int(lathe[t].JobID));
    out.push_back("  GeoEnaRadius=" + Bool(lathe[t].GeoEnaR));
    out.push_back("[EndLTType]");
  }
  out.push_back("[EndLatheTypesDef]");
  out.push_back("[EndToolTypeDef]");
  return out;
}

void ReadToolTypes(std::string_view file, std::vector<TToolType>& mill, std::vector<TToolType>& lathe, int& millLast,
                   int& latheLast) {
  const std::vector<TKeyLine> lines = KeyLines(file);
  for (size_t i = 0; i < lines.size() && lines[i].Key != "[ENDTOOLTYPEDEF]"; ++i) {
    const TKeyLine& k = lines[i];
    int v = 0;
    if (k.Key == "MILLTYPESCOUNT" || k.Key == "LATHETYPESCOUNT") {
      if (!IndexIn(k, -1, MaxToolLibCount, v)) {
        Log("Err:Tool types, count out of range (" + k.Key + "=" + k.Value + ")");
        continue;
      }
      (k.Key == "MILLTYPESCOUNT" ? millLast : latheLast) = v;
    } else if (k.Key == "[MILLTYPESDEF]") {
      mill.resize(static_cast<size_t>(millLast + 1));
    } else if (k.Key == "[LATHETYPESDEF]") {
      lathe.resize(static_cast<size_t>(latheLast + 1));
    } else if (k.Key == "[MTTYPE]") {
      const bool known = IndexIn(k, 0, static_cast<int>(mill.size()) - 1, v);
      if (!known) Log("Err:Tool types, type out of range ([MTType]=" + k.Value + ")");
      for (++i; i < lines.size() && lines[i].Key != "[ENDMTTYPE]"; ++i) {
        if (known) ReadMillTypeKey(lines[i], mill[static_cast<size_t>(v)]);
      }
    }
  }
}

bool FileToToolType(const std::string& fileName) {
  Log("Sys:Load tool types (" + fileName + ")");
  std::string bytes;
  if (!FileExists(fileName) || !ReadFileBytes(fileName, bytes, MaxLibraryBytes)) {
    Log("Err:FAILED, load tool types, file not found (" + fileName + ")");
    return false;
  }
  ReadToolTypes(bytes, Glob.MillToolType, Glob.LatheToolType, Glob.MillTypesLast, Glob.LatheTypesLast);
  return true;
}

bool ToolTypeToFile(const std::string& fileName) {
  Log("Sys:Save tool types (" + fileName + ")");
  return WriteLinesFile(fileName, ToolTypeLines(Glob.MillToolType, Glob.LatheToolType));
}

// ---- Exports ----

const char* ExportExtension(TToolExport kind) {
  switch (kind) {
    case TToolExport::Geo: return ".geo";
    case TToolExport::Tech: return ".tech";
    case TToolExport::Plun: return ".plun";
    case TToolExport::Outs: return ".outs";
    case TToolExport::Tool: return ".tool";
  }
  return "";
}

const char* ExportTitle(TToolExport kind) {
  switch (kind) {
    case TToolExport::Geo: return "Export geometrie nástroje";
    case TToolExport::Tech: return "Export technologie nástroje";
    case TToolExport::Plun: return "Export zápichů nástroje";
    case TToolExport::Outs: return "Export výstupů nástroje";
    case TToolExport::Tool: return "Export nástroje";
  }
  return "";
}

const char* ExportFilter(TToolExport kind) {
  switch (kind) {
    case TToolExport::Geo: return "Geometrie nástroje (*.geo)|*.geo|";
    case TToolExport::Tech: return "Řezné podmínky nástroje (*.tech)|*.tech|";
    case TToolExport::Plun: return "Zápichy nástroje (*.plun)|*.plun|";
    case TToolExport::Outs: return "Zápichy nástroje (*.outs)|*.outs|";
    case TToolExport::Tool: return "Definice nástroje (*.tool)|*.tool|";
  }
  return "";
}

std::vector<std::string> ToolExportLines(TToolExport kind, const TToolLib& entry, int material) {
  std::vector<std::string> out;
  const std::vector<const TMaterial*> materials = Exported(entry, kind == TToolExport::Tool ? -1 : material);
  if (kind == TToolExport::Geo || kind == TToolExport::Tool) AppendGeo(entry.Tool, out);
  if (kind == TToolExport::Tech || kind == TToolExport::Tool) AppendTechExport(materials, out);
  if (kind == TToolExport::Plun || kind == TToolExport::Tool) AppendPlungeExport(materials, out);
  if (kind == TToolExport::Outs || kind == TToolExport::Tool) AppendOutsExport(materials, out);
  return out;
}

bool ExportKindOf(const std::string& fileName, TToolExport& kind) {
  const size_t dot = fileName.find_last_of('.');
  const size_t slash = fileName.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const std::string ext = UpCaseText(fileName.substr(dot));
  for (TToolExport k : {TToolExport::Geo, TToolExport::Tech, TToolExport::Plun, TToolExport::Outs, TToolExport::Tool}) {
    if (ext == UpCaseText(ExportExtension(k))) {
      kind = k;
      return true;
    }
  }
  return false;
}

bool SaveToolExport(TToolExport kind, const std::string& fileName, const TToolLib& entry, int libIndex, int material) {
  TToolExport named = kind;
  if (!ExportKindOf(fileName, named) || named != kind) {
    MainVars.Ports.Dialogs->Message("Chybná přípona pro uložení, neuloženo.");
    return false;
  }
  const std::string tail = ", Tnum:" + Int(libIndex) + ", Mnum:" + Int(material) + ")";
  const char* names[] = {"geo", "tech", "plunges", "outs", "tool"};
  const std::string name = names[static_cast<int>(kind)];
  Log("Sys:Save Tool " + name + " Start (" + fileName +
      (kind == TToolExport::Geo ? ", Tnum:" + Int(libIndex) + ")" : tail));
  const bool saved = WriteLinesFile(fileName, ToolExportLines(kind, entry, material));
  Log("Sys:Save Tool " + name + " End");
  return saved;
}

void ReadToolImport(std::string_view file, TToolExport kind, TToolLib& entry) {
  const std::vector<TExportLine> lines = ExportLines(file);
  if (kind == TToolExport::Geo || kind == TToolExport::Tool) ReadToolGeo(file, entry.Tool);
  if (kind == TToolExport::Tech || kind == TToolExport::Tool) {
    ImportByMaterial(lines, "TECH", "ENDTECH", entry, [](const TExportLine& e, TMaterial& m) { ImportTechKey(e, m.Tech); });
  }
  if (kind == TToolExport::Outs || kind == TToolExport::Tool) {
    ImportByMaterial(lines, "OUTS", "ENDOUTS", entry,
                     [](const TExportLine& e, TMaterial& m) { ImportOutsKey(e, m.Vystup); });
  }
  if (kind == TToolExport::Plun || kind == TToolExport::Tool) ImportPlunges(lines, entry);
}

// ---- Library operations ----

int NextToolId(const std::vector<TToolLib>& lib) {
  if (lib.empty()) return 0;
  int largest = lib.front().Tool.TID;
  for (const TToolLib& entry : lib) largest = std::max(largest, entry.Tool.TID);
  return largest + 1;
}

std::string UpperMaterialName(const std::string& text) {
  std::string bytes = Utf8ToCp1250(text);
  for (char& c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    unsigned char up = u;
    if (u >= 'a' && u <= 'z') up = u - 0x20;
    else if (u == 0x9A || u == 0x9C || u == 0x9D || u == 0x9E || u == 0x9F) up = u - 0x10;
    else if (u == 0xB3) up = 0xA3;
    else if (u == 0xB9) up = 0xA5;
    else if (u == 0xBA) up = 0xAA;
    else if (u == 0xBE) up = 0xBC;
    else if (u == 0xBF) up = 0xAF;
    else if (u >= 0xE0 && u != 0xF7 && u != 0xFF) up = u - 0x20;
    c = static_cast<char>(up);
  }
  return Cp1250ToUtf8(bytes);
}

int FindMaterialByName(const std::vector<TMaterial>& list, const std::string& name) {
  const std::string upper = UpperMaterialName(name);
  for (size_t j = 0; j < list.size(); ++j) {
    if (UpperMaterialName(list[j].Jmeno) == upper) return static_cast<int>(j);
  }
  return -1;
}

void CopyLibToolTo(const TToolLib& entry, int m, TTool& tool) {
  tool = entry.Tool;
  if (m >= 0 && m < static_cast<int>(entry.Material.size())) tool.Material = entry.Material[static_cast<size_t>(m)];
}

void ApplyToolToLay(int la, const TToolLib& entry, int m, bool tmpCopy) {
  if (la < 1 || la > ToolCount) return;
  Extended depth = 0;
  const bool hasDepth = MaxDepth(la, depth, tmpCopy);
  CopyLibToolTo(entry, m, ToolTable(tmpCopy)[la]);
  Log("Sys:Apply library tool (" + entry.Tool.JmNastroje + ", La:" + Int(la) + ")");
  if (hasDepth) DepthToTool(depth, la, tmpCopy);
  if (!tmpCopy) RegenOpsByLayer(la);
}

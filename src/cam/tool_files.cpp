// The tool files of their own: .set, section files, .geo and the tool report.
#include "cam/tool_files.h"

#include <cstdio>

#include "cam/tool_geometry.h"
#include "cam/tool_numbers.h"
#include "cam/tool_sections.h"
#include "document/kdf_sections.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

// A tool file is small text; anything larger is not one.
constexpr size_t MaxToolFileBytes = size_t(64) << 20;

std::string LinesText(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Utf8ToCp1250(line) + "\r\n";
  return bytes;
}

bool WriteLines(const std::string& fileName, const std::vector<std::string>& lines, bool append) {
  std::string bytes;
  if (append && FileExists(fileName) && !ReadFileBytes(fileName, bytes, MaxToolFileBytes)) {
    Log("Err:FAILED Save, cannot read (" + fileName + ")");
    return false;
  }
  bytes += LinesText(lines);
  std::string error;
  if (WriteFileAtomic(fileName, bytes, {}, &error) == TWriteResult::Ok) return true;
  Log("Err:FAILED Save (" + fileName + "): " + error);
  return false;
}

// The file's bytes; false when it is missing or unreadable (logged by the caller as not found).
bool ReadBytes(const std::string& fileName, std::string& bytes) {
  return ReadFileBytes(fileName, bytes, MaxToolFileBytes);
}

std::string Tail(const std::string& fileName) {
  return fileName + ", Tnum:-1, Mnum:-1)";
}

std::string Fixed(Extended value, int width, int decimals) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%*.*Lf", width, decimals, value);
  return buf;
}

}  // namespace

bool SaveMillset(const std::string& fileName, bool pack, bool tmpCopy) {
  Log("Sys:Save Millset Start (" + fileName + ")");
  const bool saved = WriteLines(fileName, MillsetLines(ToolTable(tmpCopy), Glob.SpolParObr, pack), false);
  Log("Sys:Save Millset End");
  return saved;
}

bool LoadMillset(const std::string& fileName, bool tmpCopy) {
  Log("Sys:Load Millset Start (" + fileName + ")");
  std::string bytes;
  const bool found = ReadBytes(fileName, bytes);
  if (found) ReadMillset(bytes, ToolTable(tmpCopy), Glob.SpolParObr);
  else Log("Err:FAILED Load Millset, file not found");
  Log("Sys:Load Millset End");
  return found;
}

bool SaveToolTech(const std::string& fileName, bool tmpCopy, bool append) {
  Log("Sys:Save Tool tech Start (" + Tail(fileName));
  const bool saved = WriteLines(fileName, ToolTechLines(ToolTable(tmpCopy)), append);
  Log("Sys:Save Tool tech End");
  return saved;
}

bool SaveToolPlunges(const std::string& fileName, bool tmpCopy, bool append) {
  Log("Sys:Save Tool plunges Start (" + Tail(fileName));
  const bool saved = WriteLines(fileName, ToolPlungesLines(ToolTable(tmpCopy)), append);
  Log("Sys:Save Tool plunges End");
  return saved;
}

bool SaveToolOuts(const std::string& fileName, bool tmpCopy, bool append) {
  Log("Sys:Save Tool outs Start (" + Tail(fileName));
  const bool saved = WriteLines(fileName, ToolOutsLines(ToolTable(tmpCopy)), append);
  Log("Sys:Save Tool outs End");
  return saved;
}

bool LoadToolTech(const std::string& fileName, bool tmpCopy) {
  Log("Sys:Load Tool tech Start (" + Tail(fileName));
  std::string bytes;
  // A missing TECH file is passed over without a word: older drawings have none.
  const bool found = ReadBytes(fileName, bytes);
  if (found) ReadToolTech(bytes, ToolTable(tmpCopy));
  Log("Sys:Load Tool tech End");
  return found;
}

bool LoadToolPlunges(const std::string& fileName, bool tmpCopy) {
  Log("Sys:Load Tool plunges Start (" + fileName + ")");
  std::string bytes;
  const bool found = ReadBytes(fileName, bytes);
  if (found) ReadToolPlunges(bytes, ToolTable(tmpCopy));
  else Log("Err:FAILED Load tool plunges, file not found");
  Log("Sys:Load Tool plunges End");
  return found;
}

bool LoadToolOuts(const std::string& fileName, bool tmpCopy) {
  Log("Sys:Load Tool outs Start (" + fileName + ")");
  std::string bytes;
  const bool found = ReadBytes(fileName, bytes);
  if (found) ReadToolOuts(bytes, ToolTable(tmpCopy));
  else Log("Err:FAILED Load tool outs, file not found");
  Log("Sys:Load Tool outs End");
  return found;
}

std::string WithExtension(const std::string& name, const std::string& ext) {
  const size_t slash = name.find_last_of('/');
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ext;
  return name.substr(0, dot) + ext;
}

bool SaveToolGeo(int la, const std::string& fileName) {
  if (la < 1 || la > ToolCount) return false;
  const TTool& t = MainVars.ToolCopy[la];
  Log("Sys:Save Tool geo Start (" + fileName + ", Tnum:" + std::to_string(la) + ")");
  const bool saved = WriteLines(fileName,
                                {"JmNastroje=" + t.JmNastroje, "MatNastroje=" + t.MatNastroje,
                                 "SpodniPrumer=" + GeneralFileNumText(t.SpodniPrumer),
                                 "Radius=" + GeneralFileNumText(t.Radius),
                                 "UhelSpicky=" + GeneralFileNumText(t.UhelSpicky),
                                 "HorniPrumer=" + GeneralFileNumText(t.HorniPrumer),
                                 "DelkaBritu=" + GeneralFileNumText(t.DelkaBritu), "CisloPozice=" + std::to_string(t.Tnum),
                                 "CisloKorekce=" + std::to_string(t.Dnum), "TypNastroje=" + std::to_string(t.ToolType),
                                 "PocetBritu=" + std::to_string(t.PocetBritu)},
                                false);
  Log("Sys:Save Tool geo End");
  return saved;
}

void ReadToolGeo(std::string_view file, TTool& t) {
  std::string_view rest = file, line;
  while (NextKdfLine(rest, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = TrimLeftBlanks(line.substr(0, eq));
    const std::string value(line.substr(eq + 1));
    Extended v = 0;
    if (key == "JmNastroje") t.JmNastroje = Cp1250ToUtf8(value);
    else if (key == "MatNastroje") t.MatNastroje = Cp1250ToUtf8(value);
    else if (key == "CisloPozice") ParseIntRounded(value, t.Tnum);
    else if (key == "CisloKorekce") ParseIntRounded(value, t.Dnum);
    else if (key == "TypNastroje") ParseIntRounded(value, t.ToolType);
    else if (key == "PocetBritu") ParseIntRounded(value, t.PocetBritu);
    else if (!ParseNumber(value, v)) continue;
    else if (key == "SpodniPrumer") t.SpodniPrumer = v;
    else if (key == "Radius") t.Radius = v;
    else if (key == "UhelSpicky") t.UhelSpicky = v;
    else if (key == "HorniPrumer") t.HorniPrumer = v;
    else if (key == "DelkaBritu") t.DelkaBritu = v;
  }
}

bool OpenToolGeo(int la, const std::string& fileName) {
  if (la < 1 || la > ToolCount) return false;
  Log("Sys:Load Tool geo Start (La:" + std::to_string(la) + ")");
  std::string bytes;
  const bool found = ReadBytes(fileName, bytes);
  if (found) ReadToolGeo(bytes, MainVars.ToolCopy[la]);
  else Log("Err:FAILED Load tool geo, file not found (" + fileName + ")");
  Log("Sys:Load Tool geo End");
  return found;
}

std::vector<std::string> ToolReportLines(const std::string& drawingFile, const TToolArr& tools,
                                         const TSpolParObr& par) {
  std::vector<std::string> lines{"Jméno souboru: " + drawingFile,
                                 "  PocatekXY:   " + par.PocatekXY,
                                 "  RozmerPolot: " + par.RozmerPolot,
                                 "  MatPolot:    " + par.MatPolot,
                                 "  Poznamka:    " + EscapeNote(par.Poznamka),
                                 ""};
  for (int n = 1; n <= ToolCount; ++n) {
    const TTool& t = tools[n];
    if (t.Pruchod[1].Hloubka <= -Eps) continue;
    lines.push_back("T" + std::to_string(n) + ": " + t.JmNastroje + " " + EscapeNote(t.Poznamka));
    lines.push_back("Pruchod  Hloubka   Zapich    Posuv   Otacky");
    for (int j = 1; j <= PassCount; ++j) {
      const TPruchod& p = t.Pruchod[j];
      if (p.Hloubka <= -Eps) continue;
      char number[8];
      std::snprintf(number, sizeof number, "%2d", j);
      lines.push_back(std::string("   ") + number + "    " + Fixed(p.Hloubka, 7, 3) + "  " + Fixed(p.Zapich, 7, 3) +
                      "  " + Fixed(p.Posuv, 7, 3) + "   " + Fixed(p.Otacky, 6, 0));
    }
    lines.push_back("");
  }
  return lines;
}

bool SaveToolReport(const std::string& fileName, const std::string& drawingFile, const TToolArr& tools,
                    const TSpolParObr& par) {
  return WriteLines(fileName, ToolReportLines(drawingFile, tools, par), false);
}

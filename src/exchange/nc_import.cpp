// G-code programs and drill files read into the drawing.
#include "exchange/nc_import.h"

#include <algorithm>
#include <cmath>

#include "exchange/text_lines.h"
#include "model/entities/entity_common.h"
#include "model/entities/point.h"
#include "model/geom/tolerances.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

constexpr size_t MachineFileMaxBytes = size_t(1) << 30;
constexpr size_t ProgressBytes = size_t(1) << 20;

bool IsNumberChar(char c) { return c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// The number of the word whose letter is at text[at]: the blanks after the letter skipped, then
// the run of "-", "." and digits; present when it reads as a finite number within the drawing's
// range. end is where the word ends.
bool WordAt(std::string_view text, size_t at, size_t& end, Extended& value) {
  end = at + 1;
  while (end < text.size() && IsLineBlank(text[end])) ++end;
  const size_t first = end;
  while (end < text.size() && IsNumberChar(text[end])) ++end;
  Extended v = 0;
  if (!TextToExt(text.substr(first, end - first), v) || !(fabsl(v) <= MaxCoordinate)) return false;
  value = v;
  return true;
}

// The first word of letter L, removed from the line whether it reads or not.
bool TakeWord(std::string& line, char letter, Extended& value) {
  const size_t at = line.find(letter);
  if (at == std::string::npos) return false;
  size_t end = at;
  const bool read = WordAt(line, at, end, value);
  line.erase(at, end - at);
  return read;
}

// Parenthesised comments removed; an unclosed one runs to the line's end.
std::string WithoutComments(std::string_view line) {
  std::string out;
  bool inside = false;
  for (char c : line) {
    if (inside) inside = c != ')';
    else if (c == '(') inside = true;
    else out += c;
  }
  return out;
}

std::string Trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && IsLineBlank(s[a])) ++a;
  while (b > a && IsLineBlank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

void Widen(Adr start, Osy& min, Osy& max) {
  min = Osy{1e6L, 1e6L};
  max = Osy{-1e6L, -1e6L};
  for (Adr r = start; r != 0; r = RecNext(r)) {
    Osy lo, hi;
    if (EntityEnvelope(r, lo, hi)) UniteBox(min, max, lo, hi);
  }
}

struct TNcImport {
  TImportReport& Report;
  std::vector<std::string>& Errors;
  int Motion = 0;
  bool Incremental = false;
  bool AbsoluteCentre = false;  // G90.1: I and J are the centre itself, not offsets from the start
  int Layer = LayerOrig;
  Extended X = 0, Y = 0, Z = 0;
  bool Building = false;
  Adr Start = 0, EndA = 0;

  void Finish() {
    if (!Building) return;
    Building = false;
    if (PlineEnd(uint8_t(Layer), Start, EndA) == 0) return;
    TImportKind& kind = ReportKind(Report, "polyline");
    kind.Read++;
    kind.Made++;
  }
  void BeginAt(const Osy& s) {
    if (Building) return;
    PlineBegin(s);
    Building = true;
  }
  void Flag(const std::string& line, const std::string& log, const std::string& shown, const char* kind) {
    Log(log + " (" + line + ")");
    Errors.push_back(shown + line);
    ReportCount(Report.Dropped, kind);
  }
  void Arc(const std::string& line, const Osy& s, const Osy& e, const Osy& c, bool clockwise);
  void Line(std::string_view text);
};

void TNcImport::Arc(const std::string& line, const Osy& s, const Osy& e, const Osy& c, bool clockwise) {
  BeginAt(s);
  const Extended r = Dist2D(s, c);
  if (r < Eps) {  // no centre: a straight move
    Flag(line, "Err:arc radii differ", "Nesouhlasí poloměr oblouku: ", "G-code: arc radii differ");
    PlineSeg(e, 0, Eps);
    return;
  }
  if (fabsl(Dist2D(e, c) - r) > NcArcRadiusSlack)
    Flag(line, "Err:arc radii differ", "Nesouhlasí poloměr oblouku: ", "G-code: arc radii differ");
  const Extended from = DirAngle(c, s);
  Extended a = DirAngle(c, e) - from;
  if (clockwise) {
    if (fabsl(a) < Eps) a = -2 * Pi;
    if (a > 0) a -= 2 * Pi;
  } else {
    if (fabsl(a) < Eps) a = 2 * Pi;
    if (a < 0) a += 2 * Pi;
  }
  if (fabsl(a) > Pi) {
    a /= 2;
    PlineSeg(OnCircle(c, r, from + a), a, Eps);
  }
  PlineSeg(e, a, Eps);
}

void TNcImport::Line(std::string_view text) {
  ReportKind(Report, "line").Read++;
  std::string line = WithoutComments(text);
  const size_t semicolon = line.find(';');
  if (semicolon != std::string::npos) line.erase(semicolon);
  line = Trimmed(line);
  const std::string shown = line;
  // G words one after another (taking them leaves the rest of the line as it is, so they are read
  // in place); one that is not supported passes the whole line over.
  int motion = -1;
  bool g90 = false, g91 = false, g901 = false, g911 = false, unsupported = false;
  for (size_t at = line.find('G'), end = 0; at != std::string::npos; at = line.find('G', end)) {
    Extended v = 0;
    if (!WordAt(line, at, end, v)) continue;
    if (v == 90.1L || v == 91.1L) {
      (v == 90.1L ? g901 : g911) = true;
      continue;
    }
    const Extended g = nearbyintl(v);
    if (g == 0 || g == 1 || g == 2 || g == 3) motion = std::max(motion, int(g));
    else if (g == 90) g90 = true;
    else if (g == 91) g91 = true;
    else if (g != 4 && g != 17) unsupported = true;
  }
  if (unsupported) {
    Log("Err:unsuported Gcode (" + shown + ")");
    Errors.push_back("Nepodporovaný Gkód: " + shown);
    ReportCount(Report.Dropped, "G-code: unsupported G code");
    return;
  }
  Extended t = 0;
  if (TakeWord(line, 'T', t)) {
    const Extended n = nearbyintl(t);
    Layer = n >= 1 && n <= ToolLayerCount ? int(n) : LayerOrig;
  }
  if (g90) Incremental = false;
  if (g91) Incremental = true;
  if (g901) AbsoluteCentre = true;
  if (g911) AbsoluteCentre = false;
  if (motion >= 0) Motion = motion;
  if (line.find_first_of("XYZIJ") == std::string::npos) return;
  Extended x = X, y = Y, z = Z, v = 0;
  if (TakeWord(line, 'X', v)) x = Incremental ? X + v : v;
  if (TakeWord(line, 'Y', v)) y = Incremental ? Y + v : v;
  if (TakeWord(line, 'Z', v)) z = Incremental ? Z + v : v;
  Osy c{AbsoluteCentre ? X : 0, AbsoluteCentre ? Y : 0};
  if (TakeWord(line, 'I', v)) c.x = v;
  if (TakeWord(line, 'J', v)) c.y = v;
  if (!AbsoluteCentre) c = Osy{X + c.x, Y + c.y};
  const Osy s{X, Y}, e{x, y};
  if (CoordinateInRange(e) && CoordinateInRange(c)) {
    switch (Motion) {
      case 0: Finish(); break;
      case 1:
        BeginAt(s);
        PlineSeg(e, 0, Eps);
        break;
      default: Arc(shown, s, e, c, Motion == 2);
    }
    X = x, Y = y, Z = z;
  }
  if (Building && MainVars.AdrPline - MainVars.AdrBasePline > NcMaxPlineBytes) {
    Finish();
    BeginAt(Osy{X, Y});
  }
}

}  // namespace

std::string NcErrorText(const std::vector<std::string>& errors) {
  std::string text;
  for (size_t i = 0; i < errors.size() && i < NcErrorLinesShown; ++i) text += errors[i] + "\n";
  if (errors.size() > NcErrorLinesShown) text += "… a dalších " + std::to_string(errors.size() - NcErrorLinesShown) + "\n";
  return text;
}

void ImportNcBytes(const std::string& bytes, Osy& min, Osy& max, TImportReport& report,
                   std::vector<std::string>& errors) {
  TNcImport import{report, errors};
  TProgressRun run(*MainVars.Ports.Progress, int(std::min<size_t>(bytes.size() >> 10, 1u << 30)));
  size_t nextProgress = ProgressBytes;
  ForEachTextLine(bytes, 0, true, [&](std::string_view line, size_t at) {
    import.Line(line);
    if (at >= nextProgress) {
      nextProgress = at + ProgressBytes;
      run.Step(int(at >> 10));
    }
    return true;
  });
  import.Finish();
  Widen(import.Start, min, max);
  AppendList(MainVars.DataStart, MainVars.DataEnd, import.Start, import.EndA);
}

bool ImportNc(const std::string& fileName, Osy& min, Osy& max, TImportReport& report) {
  Log("Sys:Load NC Start (" + fileName + ")");
  min = Osy{1e6L, 1e6L};
  max = Osy{-1e6L, -1e6L};
  std::string bytes;
  std::vector<std::string> errors;
  const bool found = FileExists(fileName) && ReadFileBytes(fileName, bytes, MachineFileMaxBytes);
  if (!found) Log("Err:FAILED Load NC, file not found (" + fileName + ")");
  else ImportNcBytes(bytes, min, max, report, errors);
  if (!errors.empty()) MainVars.Ports.Dialogs->ShowText("Chyby v načtení gkódu", NcErrorText(errors));
  Log("Sys:Load NC End");
  return found;
}

void ImportDrlBytes(const std::string& bytes, Osy& min, Osy& max, TImportReport& report) {
  Adr start = 0, end = 0;
  bool header = true;
  int layer = LayerOrig;
  Osy p{0, 0};
  ForEachTextLine(bytes, 0, false, [&](std::string_view text, size_t) {
    if (header) {
      header = text != "%";
      return true;
    }
    std::string line(text);
    if (!line.empty() && line[0] == 'T') {
      Extended n = 0;
      const std::string rest = line.substr(1);
      const bool whole = !rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos &&
                         TextToExt(rest, n);
      layer = whole && n >= 1 && n <= 12 ? int(n) : 16;
    }
    Extended v = 0;
    const bool hasLetter = line.find_first_of("XY") != std::string::npos;
    bool set = false;
    if (TakeWord(line, 'X', v) && fabsl(v / 100) <= MaxCoordinate) p.x = v / 100, set = true;
    if (TakeWord(line, 'Y', v) && fabsl(v / 100) <= MaxCoordinate) p.y = v / 100, set = true;
    if (set) {
      EnPoint.Add(p, uint8_t(layer), start, end);
      ReportKind(report, "point").Read++;
      ReportKind(report, "point").Made++;
    } else if (hasLetter) {
      ReportCount(report.Dropped, "DRL: lines without a readable coordinate");
    }
    return true;
  });
  if (header) ReportCount(report.Dropped, "DRL: no \"%\" line ending the header, nothing read");
  Widen(start, min, max);
  AppendList(MainVars.DataStart, MainVars.DataEnd, start, end);
}

bool ImportDrl(const std::string& fileName, Osy& min, Osy& max, TImportReport& report) {
  Log("Sys:Load DRL Start (" + fileName + ")");
  min = Osy{1e6L, 1e6L};
  max = Osy{-1e6L, -1e6L};
  std::string bytes;
  if (!FileExists(fileName) || !ReadFileBytes(fileName, bytes, MachineFileMaxBytes)) {
    Log("Err:FAILED Load DRL, file not exist");
    MainVars.Ports.Dialogs->Message("Vstupní soubor není dostupný !");
    return false;
  }
  ImportDrlBytes(bytes, min, max, report);
  Log("Sys:Load DRL End");
  return true;
}

// EPS and AI paths read line by line into polylines.
#include "exchange/eps_reader.h"

#include <algorithm>
#include <cmath>

#include "exchange/text_lines.h"
#include "model/geom/tolerances.h"
#include "model/pline_ops/bezier.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

constexpr size_t EpsMaxBytes = size_t(1) << 30;
constexpr size_t ProgressBytes = size_t(1) << 20;
constexpr Extended MmPerPoint = 25.4L / 72;
// The area below which a curve piece counts as straight (mm²).
constexpr Extended EpsBezierFlatness = 0.000000001L;

bool IsNumberChar(char c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); }
bool IsOperator(char c) {
  return c == 'M' || c == 'L' || c == 'C' || c == 'Y' || c == 'V' || c == 'T' || c == 'S';
}

// The chunk of the line whose operator runs (its last letter), found in one pass: chunks are cut
// at each operator letter after the first number character; a chunk is valid when a blank precedes
// its letter and nothing before that is above "9". valid counts the valid chunks.
bool FindOperator(std::string_view line, std::string_view& chunk, int& valid) {
  valid = 0;
  if (line == "4 M") return false;  // a miter limit
  size_t at = 0;
  const size_t n = line.size();
  for (;;) {
    while (at < n && !IsNumberChar(line[at])) ++at;
    size_t letter = at;
    while (letter < n && !IsOperator(line[letter])) ++letter;
    if (letter >= n) break;
    bool ok = letter > at && IsLineBlank(line[letter - 1]);
    for (size_t i = at; ok && i + 1 < letter; ++i) ok = static_cast<unsigned char>(line[i]) <= '9';
    if (ok) {
      ++valid;
      chunk = line.substr(at, letter - at + 1);
    }
    at = letter + 1;
  }
  return valid > 0;
}

// The first count numbers of the chunk, each the longest run of "+", "-", "." and digits; false
// when there are fewer, or one does not read as a finite number.
bool ReadNumbers(std::string_view chunk, int count, Extended* out) {
  size_t at = 0;
  for (int i = 0; i < count; ++i) {
    while (at < chunk.size() && !IsNumberChar(chunk[at])) ++at;
    const size_t first = at;
    while (at < chunk.size() && IsNumberChar(chunk[at])) ++at;
    if (first == at) return false;
    std::string_view run = chunk.substr(first, at - first);
    if (run[0] == '+') run.remove_prefix(1);
    if (!TextToExt(run, out[i]) || !std::isfinite(out[i])) return false;
  }
  return true;
}

struct TEpsImport {
  TImportReport& Report;
  const bool ToArcs;
  Osy T{0, 0}, S{1, 1}, Current{0, 0};
  Osy Min{1e6L, 1e6L}, Max{-1e6L, -1e6L};
  Adr Start = 0, EndA = 0;

  bool Building() const { return MainVars.AdrPline != MainVars.AdrBasePline; }
  bool HasSegment() const { return MainVars.AdrPline - MainVars.AdrBasePline > OffPlineFirstSeg; }
  void Widen(const Osy& p) {
    Min = Osy{std::min(Min.x, p.x), std::min(Min.y, p.y)};
    Max = Osy{std::max(Max.x, p.x), std::max(Max.y, p.y)};
  }
  // The polyline under construction finished on layer 68 when it has a segment, else dropped.
  void Finish() {
    if (HasSegment()) {
      PlineLineTo(Current);
      if (PlineEnd(LayerOrig, Start, EndA) != 0) ReportKind(Report, "M").Made++;
    }
    MainVars.AdrPline = MainVars.AdrBasePline;
  }
  // The point of numbers x, y translated and scaled into mm; false when it lies beyond the bound.
  bool Point(Extended x, Extended y, Osy& p) const {
    p = Osy{(x + T.x) * MmPerPoint * S.x, (y + T.y) * MmPerPoint * S.y};
    return p.x <= EpsMaxCoordinate && p.y <= EpsMaxCoordinate && CoordinateInRange(p);
  }
  bool Points(std::string_view chunk, int count, Osy* p) const {
    Extended v[6];
    if (!ReadNumbers(chunk, 2 * count, v)) return false;
    for (int i = 0; i < count; ++i)
      if (!Point(v[2 * i], v[2 * i + 1], p[i])) return false;
    return true;
  }
  void Curve(const Osy& p1, const Osy& p2, const Osy& p3) {
    Report.Curves++;
    if (ToArcs) BezierToArcs(Current, p1, p2, p3, EpsBezierFlatness, Glob.ErrorConv, Min, Max);
    else BezierToLines(Current, p1, p2, p3, EpsBezierFlatness, Glob.ErrorConv, Min, Max);
    Current = p3;
  }
  // Runs the chunk's operator; false when its numbers did not read (the line is passed over).
  bool Run(std::string_view chunk);
};

bool TEpsImport::Run(std::string_view chunk) {
  const char op = chunk.back();
  ReportKind(Report, std::string(1, op)).Read++;
  Osy p[3];
  switch (op) {
    case 'M':
      if (!Points(chunk, 1, p)) return false;
      Finish();
      Widen(p[0]);
      PlineBegin(p[0]);
      Current = p[0];
      return true;
    case 'L':
      if (!Building()) return true;
      if (!Points(chunk, 1, p)) return false;
      Widen(p[0]);
      if (!PlineSeg(p[0], 0, Glob.InputFiltr)) Report.Merged++;
      Current = p[0];
      return true;
    case 'C':
      if (!Building()) return true;
      if (!Points(chunk, 3, p)) return false;
      Curve(p[0], p[1], p[2]);
      return true;
    case 'V':
      if (!Points(chunk, 2, p)) return false;
      if (Building()) Curve(Current, p[0], p[1]);
      else Current = p[1];
      return true;
    case 'Y':
      if (!Points(chunk, 2, p)) return false;
      if (Building()) Curve(p[0], p[1], p[1]);
      else Current = p[1];
      return true;
    default: {  // S and T: the numbers as they stand
      Extended v[2];
      if (!ReadNumbers(chunk, 2, v) || v[0] > EpsMaxCoordinate || v[1] > EpsMaxCoordinate) return false;
      (op == 'S' ? S : T) = Osy{v[0], v[1]};
      return true;
    }
  }
}

}  // namespace

bool ImportEpsBytes(const std::string& bytes, bool toArcs, Osy& min, Osy& max, TImportReport& report) {
  size_t body = std::string::npos;
  ForEachTextLine(bytes, 0, true, [&](std::string_view line, size_t next) {
    if (line.find("%%ENDSETUP") == std::string_view::npos) return true;
    body = next;
    return false;
  });
  TEpsImport import{report, toArcs};
  bool cancelled = false;
  if (body == std::string::npos) {
    ReportCount(report.Dropped, "EPS: no %%EndSetup line, nothing read");
  } else {
    TProgressRun run(*MainVars.Ports.Progress, int(std::min<size_t>(bytes.size() >> 10, 1u << 30)));
    size_t nextProgress = body + ProgressBytes;
    ForEachTextLine(bytes, body, true, [&](std::string_view line, size_t next) {
      if (next >= nextProgress) {
        nextProgress = next + ProgressBytes;
        run.Step(int(next >> 10));
        if (run.Cancelled()) {
          cancelled = true;
          return false;
        }
      }
      if (line.find("%%EOF") != std::string_view::npos) return false;
      std::string_view chunk;
      int valid = 0;
      if (!FindOperator(line, chunk, valid)) return true;
      if (valid > 1) ReportCount(report.Dropped, "EPS: lines with several operators (only the last runs)");
      if (!import.Run(chunk)) ReportCount(report.Dropped, "EPS: lines whose numbers or point do not read");
      return true;
    });
    if (!cancelled) import.Finish();
    MainVars.AdrPline = MainVars.AdrBasePline;
  }
  if (cancelled) {
    FreeList(import.Start, import.EndA);
    Log("Usr:cancel");
    return false;
  }
  AppendList(MainVars.DataStart, MainVars.DataEnd, import.Start, import.EndA);
  min = import.Min;
  max = import.Max;
  if (max.x - min.x < Eps) max.x = min.x + 1;
  if (max.y - min.y < Eps) max.y = min.y + 1;
  return true;
}

bool ImportEps(const std::string& fileName, bool toArcs, Osy& min, Osy& max, TImportReport& report) {
  Log("Sys:Load EPS Start (" + fileName + ")");
  min = Osy{1e6L, 1e6L};
  max = Osy{-1e6L, -1e6L};
  std::string bytes;
  bool read = false;
  if (!FileExists(fileName) || !ReadFileBytes(fileName, bytes, EpsMaxBytes)) {
    Log("Err:FAILED Load EPS, file not found (" + fileName + ")");
    MainVars.Ports.Dialogs->Message("Vstupní soubor není dostupný !");
  } else {
    read = ImportEpsBytes(bytes, toArcs, min, max, report);
  }
  Log("Sys:Load EPS End");
  return read;
}

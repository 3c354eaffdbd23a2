// HPGL plot files from the drawing: one pass sorts the records by layer, then each file and pen
// writes its layer's list.
#include "exchange/hpgl_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <vector>

#include "model/entities/entity_common.h"
#include "model/entities/pline_walk.h"
#include "model/entities/point.h"
#include "model/geom/seg_cross.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {

constexpr int HpglFiles = 8, HpglPens = 8;

// The shortest decimal form: "80", "0.00625".
std::string ShortNum(Extended v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15Lg", v);
  return buf;
}

// Up to 12 decimals, trailing zeros cut, at least one kept: "90.0", "-135.0", "33.333333333333".
std::string AngleText(Extended degrees) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.12Lf", degrees);
  std::string s = buf;
  while (s.size() > 2 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  return s == "-0.0" ? "0.0" : s;
}

struct THpglFile {
  const Extended StepsX, StepsY, Tolerance, ShearTan;
  const bool Chords;
  std::string Text;
  int64_t LastX = 0, LastY = 0;
  bool NeedMove = true;
  bool OutOfRange = false;

  void Line(const std::string& command) { Text += command + "\r\n"; }

  // The plotter position of p, sheared; false when it does not fit a 32-bit integer.
  bool Steps(const Osy& p, int64_t& x, int64_t& y) {
    const Extended sx = nearbyintl((p.x + ShearTan * p.y) * StepsX), sy = nearbyintl(p.y * StepsY);
    constexpr Extended lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (!(sx >= lo && sx <= hi && sy >= lo && sy <= hi)) {
      OutOfRange = true;
      return false;
    }
    x = int64_t(sx);
    y = int64_t(sy);
    return true;
  }
  void MoveTo(const Osy& p) {
    int64_t x, y;
    if (!Steps(p, x, y)) return;
    if (!NeedMove && x == LastX && y == LastY) return;
    Line("PU;");
    Line("PA" + std::to_string(x) + "," + std::to_string(y) + ";");
    Line("PD;");
    LastX = x, LastY = y;
    NeedMove = false;
  }
  void DrawTo(const Osy& p) {
    int64_t x, y;
    if (!Steps(p, x, y) || (x == LastX && y == LastY)) return;
    Line("PA" + std::to_string(x) + "," + std::to_string(y) + ";");
    LastX = x, LastY = y;
  }
  void ArcTo(const TSeg& seg) {
    const TArcGeom g = ArcGeom(seg.S, seg.E, seg.Alfa);
    if (!Chords) {
      int64_t cx, cy, ex, ey;
      if (!Steps(g.Centre, cx, cy) || !Steps(seg.E, ex, ey)) return;
      Line("AA" + std::to_string(cx) + "," + std::to_string(cy) + "," + AngleText(seg.Alfa * 180 / Pi) + ";");
      LastX = ex, LastY = ey;
      return;
    }
    const int k = g.Radius <= Tolerance ? 1 : int(fabsl(seg.Alfa) / (2 * acosl((g.Radius - Tolerance) / g.Radius))) + 1;
    const Extended a0 = DirAngle(g.Centre, seg.S);
    for (int i = 1; i <= k && !OutOfRange; ++i) DrawTo(i == k ? seg.E : OnCircle(g.Centre, g.Radius, a0 + seg.Alfa * i / k));
  }
  void Segments(Adr rec, const TLayout& layout) {
    MoveTo(GetXY(rec + OffPlineStart));
    for (Adr entry = rec + layout.FirstSeg; entry < rec + RecSize(rec) && !OutOfRange; entry += layout.SegSize) {
      const TSeg seg = ReadSeg(entry, layout);
      if (IsArc(seg.Alfa)) ArcTo(seg);
      else DrawTo(seg.E);
    }
  }
  void Record(Adr rec) {
    switch (RecKind(rec)) {
      case KindPoint: MoveTo(EnPoint.Position(rec)); break;
      case KindPline: Segments(rec, PlineLayout); break;
      case KindSpace: Segments(rec, SpaceLayout); break;
      case KindText: {
        if (MainVars.TextHooks.Explode == nullptr) break;
        Adr start = 0, end = 0;
        MainVars.TextHooks.Explode(rec, start, end);
        for (Adr p = start; p != 0 && !OutOfRange; p = RecNext(p))
          if (RecKind(p) == KindPline) Segments(p, PlineLayout);
        FreeList(start, end);
        break;
      }
      default: break;
    }
  }
};

// The records to write by layer, in drawing order: the members of groups at any depth, texts whole.
std::vector<std::vector<Adr>> ByLayer(Adr first, bool selectedOnly) {
  std::vector<std::vector<Adr>> layers(ToolLayerCount + 1);
  const auto take = [&](Adr rec) {
    if (RecKind(rec) != KindGroup && RecLayer(rec) >= 1 && RecLayer(rec) <= ToolLayerCount)
      layers[RecLayer(rec)].push_back(rec);
  };
  for (Adr rec = first; rec != 0; rec = RecNext(rec)) {
    if (selectedOnly && !RecSelected(rec)) continue;
    if (RecKind(rec) == KindGroup)
      ForEachDeep(GroupStart(rec), [&](Adr member) {
        take(member);
        return true;
      });
    else take(rec);
  }
  return layers;
}

// The file name with the column's letter before the extension.
std::string FileOfColumn(const std::string& fileName, int column) {
  const std::filesystem::path p(fileName);
  std::filesystem::path named = p.parent_path() / (p.stem().string() + char('A' + column) + p.extension().string());
  return named.string();
}

bool Fail(TExportResult& result, const std::string& error, const std::string& message) {
  Log(error);
  result.Errors.push_back(error);
  result.Message = message;
  Log("Sys:Save HPGL End");
  return false;
}

}  // namespace

int HpglPenLayer(const std::string& cell) {
  std::string s = UpCaseText(cell);
  const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  if (a == std::string::npos) return 0;
  s = s.substr(a, b - a + 1);
  if (s.size() < 2 || s.size() > 3 || s[0] != 'T') return 0;
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    n = n * 10 + (s[i] - '0');
  }
  return n >= 1 && n <= ToolLayerCount ? n : 0;
}

bool SaveHpgl(Adr first, const std::string& fileName, const THpglOptions& options, TExportResult& result,
              const TAtomicWrite& how) {
  Log("sys:Save HPGL Start (" + fileName + ")");
  Extended stepsX = 0, stepsY = 0;
  if (!ParseNumber(options.StepsX, stepsX) || !(stepsX > 0))
    return Fail(result, "Err:Wrong scale X (" + options.StepsX + ")", "Špatné číslo - neuloženo");
  if (!ParseNumber(options.StepsY, stepsY) || !(stepsY > 0))
    return Fail(result, "Err:Wrong scale Y (" + options.StepsY + ")", "Špatné číslo - neuloženo");
  const bool chords = options.Chords || fabsl(stepsX - stepsY) > 1e-6L || options.Shear != 0;
  const Extended tolerance = 1 / (2 * sqrtl(stepsX * stepsY));
  const std::vector<std::vector<Adr>> layers = ByLayer(first, options.SelectedOnly);
  const auto penLayer = [&](int column, int pen) {
    const int n = HpglPenLayer(options.Pens[size_t(column * HpglPens + pen)]);
    return n != 0 && Glob.TabLayer[n].Show && !layers[n].empty() ? n : 0;
  };
  for (int column = 0; column < HpglFiles; ++column) {
    bool any = false;
    for (int pen = 0; pen < HpglPens; ++pen) any = any || penLayer(column, pen) != 0;
    if (!any) continue;
    THpglFile file{stepsX, stepsY, tolerance, tanl(options.Shear), chords, {}};
    if (options.StepInfo) {
      file.Line("NX0;");
      file.Line("NY0;");
      file.Line("KX" + ShortNum(stepsX) + ";");
      file.Line("KY" + ShortNum(stepsY) + ";");
      file.Line("ES" + ShortNum(tolerance) + ";");
    }
    for (int pen = 0; pen < HpglPens && !file.OutOfRange; ++pen) {
      const int layer = penLayer(column, pen);
      if (layer == 0) continue;
      file.Line("PU;");
      file.Line("SP" + std::to_string(pen + 1) + ";");
      file.NeedMove = true;
      for (Adr rec : layers[size_t(layer)]) {
        file.Record(rec);
        if (file.OutOfRange) break;
      }
    }
    if (file.OutOfRange)
      return Fail(result, "Err:FAILED Save HPGL, coordinate out of range", "Souřadnice mimo rozsah plotru, neuloženo");
    file.Line("PU;");
    const std::string target = options.OneFile ? fileName : FileOfColumn(fileName, column);
    std::string reason;
    const TWriteResult written = WriteFileAtomic(target, file.Text, how, &reason);
    if (written == TWriteResult::NoSpace)
      return Fail(result, "Err:FAILED Save HPGL, not enough free disk space",
                  "Na cílovém disku není dost místa, neuloženo");
    if (written == TWriteResult::Failed)
      return Fail(result, "Err:FAILED Save HPGL, " + reason + " (" + target + ")", "Soubor se nepodarilo zapsat");
    result.Files.push_back(target);
    result.Report.push_back("HPGL File_" + std::string(1, char('A' + column)) + ": " + target);
    if (options.OneFile) break;
  }
  if (result.Files.empty())
    return Fail(result, "Err:Save HPGL, nothing on the layers of the pen table", "Na vrstvách tabulky per nic není, neuloženo");
  Log("Sys:Save HPGL End");
  return true;
}

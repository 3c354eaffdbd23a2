// The drawing as an ASCII DXF file of R12 entities.
#include "exchange/dxf_export.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "model/entities/pline_walk.h"
#include "model/entities/point.h"
#include "model/entities/text_record.h"
#include "model/geom/seg_cross.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
// Arcs of a 3D polyline are cut into at most this many chords, whatever their radius.
constexpr int MaxChords = 1024;

struct TRgb {
  int R = 0, G = 0, B = 0;
};

// The colours of the DXF colour indexes 1..255: nine named ones, 24 hues in five shades, each full
// and half saturated, and six greys.
std::array<TRgb, 256> AciPalette() {
  std::array<TRgb, 256> p{};
  const TRgb named[] = {{0, 0, 0},       {255, 0, 0},   {255, 255, 0}, {0, 255, 0},     {0, 255, 255},
                        {0, 0, 255},     {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
  for (int i = 0; i <= 9; ++i) p[static_cast<size_t>(i)] = named[i];
  const double shade[] = {1.0, 0.65, 0.5, 0.3, 0.15};
  for (int i = 10; i <= 249; ++i) {
    const double hue = (i / 10 - 1) * 15.0;
    const double v = 255 * shade[(i % 10) / 2];
    const double s = i % 2 == 0 ? 1.0 : 0.5;
    const double c = v * s, x = c * (1 - std::fabs(std::fmod(hue / 60, 2) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    if (hue < 60) r = c, g = x;
    else if (hue < 120) r = x, g = c;
    else if (hue < 180) g = c, b = x;
    else if (hue < 240) g = x, b = c;
    else if (hue < 300) r = x, b = c;
    else r = c, b = x;
    p[static_cast<size_t>(i)] = TRgb{static_cast<int>(std::lround(r + m)), static_cast<int>(std::lround(g + m)),
                                     static_cast<int>(std::lround(b + m))};
  }
  const int greys[] = {51, 91, 132, 173, 214, 255};
  for (int i = 0; i < 6; ++i) p[static_cast<size_t>(250 + i)] = TRgb{greys[i], greys[i], greys[i]};
  return p;
}

// The colour index nearest to a colour of the drawing (0x00BBGGRR); black is 7, which readers
// show black on a light background and white on a dark one.
int AciOf(TColor color) {
  static const std::array<TRgb, 256> palette = AciPalette();
  const TRgb c{static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
               static_cast<int>((color >> 16) & 0xFF)};
  if (c.R == 0 && c.G == 0 && c.B == 0) return 7;
  int best = 7;
  long bestDist = -1;
  for (int i = 1; i <= 255; ++i) {
    const TRgb& q = palette[static_cast<size_t>(i)];
    const long d = (q.R - c.R) * (q.R - c.R) + (q.G - c.G) * (q.G - c.G) + (q.B - c.B) * (q.B - c.B);
    if (bestDist < 0 || d < bestDist) best = i, bestDist = d;
  }
  return best;
}

// A real with up to 10 decimals, trailing zeros dropped, never "-0".
std::string Num(Extended value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10f", static_cast<double>(value));
  std::string s = buf;
  const size_t point = s.find('.');
  if (point != std::string::npos) {
    size_t end = s.find_last_not_of('0');
    if (end == point) ++end;  // keep one decimal: "10.0"
    s.erase(end + 1);
  }
  if (s == "-0.0") s = "0.0";
  return s;
}

// A name or text on one line in the file's code page: control characters would end the value.
std::string OneLineCp1250(const std::string& utf8) {
  std::string s = Utf8ToCp1250(utf8);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return s;
}

bool IsStrokeFont(const std::string& font) {
  return UpCaseText(font).ends_with(".SHP");
}

class TDxfWriter {
 public:
  explicit TDxfWriter(const TDxfOptions& options) : Options(options) {}

  int Entities(Adr first, bool selectedOnly, std::string& out) {
    int count = 0;
    for (Adr rec = first; rec != 0; rec = RecNext(rec)) {
      if (selectedOnly && !RecSelected(rec)) continue;
      if (Entity(rec, out)) ++count;
    }
    return count;
  }

  void Document(int& count, Adr first, std::string& out) {
    std::string entities;
    count = Entities(first, Options.SelectedOnly, entities);
    Header(out);
    Tables(out);
    Section(out, "BLOCKS");
    out += Blocks;
    Pair(out, 0, "ENDSEC");
    Section(out, "ENTITIES");
    out += entities;
    Pair(out, 0, "ENDSEC");
    Pair(out, 0, "EOF");
  }

 private:
  const TDxfOptions& Options;
  std::string Blocks;
  int BlockCount = 0;
  std::set<int> Layers;

  static void Pair(std::string& out, int code, const std::string& value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%3d", code);
    out += buf;
    out += "\r\n";
    out += value;
    out += "\r\n";
  }
  static void Section(std::string& out, const char* name) {
    Pair(out, 0, "SECTION");
    Pair(out, 2, name);
  }
  static void Xyz(std::string& out, int code, Extended x, Extended y, Extended z) {
    Pair(out, code, Num(x));
    Pair(out, code + 10, Num(y));
    Pair(out, code + 20, Num(z));
  }

  void Start(std::string& out, const char* kind, int layer) {
    Layers.insert(layer);
    Pair(out, 0, kind);
    Pair(out, 8, LayerName(layer));
  }

  static std::string LayerName(int layer) {
    const std::string& name = Glob.TabLayer[static_cast<size_t>(layer)].Name;
    return name.empty() ? "L" + std::to_string(layer) : OneLineCp1250(name);
  }

  void Header(std::string& out) const {
    Section(out, "HEADER");
    Pair(out, 9, "$ACADVER");
    Pair(out, 1, "AC1009");
    Pair(out, 9, "$DWGCODEPAGE");
    Pair(out, 3, "ANSI_1250");
    Pair(out, 0, "ENDSEC");
  }

  void Tables(std::string& out) const {
    Section(out, "TABLES");
    Pair(out, 0, "TABLE");
    Pair(out, 2, "LTYPE");
    Pair(out, 70, "1");
    Pair(out, 0, "LTYPE");
    Pair(out, 2, "CONTINUOUS");
    Pair(out, 70, "0");
    Pair(out, 3, "Solid line");
    Pair(out, 72, "65");
    Pair(out, 73, "0");
    Pair(out, 40, "0.0");
    Pair(out, 0, "ENDTAB");
    Pair(out, 0, "TABLE");
    Pair(out, 2, "LAYER");
    Pair(out, 70, std::to_string(Layers.size()));
    for (int layer : Layers) {
      const TLayer& l = Glob.TabLayer[static_cast<size_t>(layer)];
      Pair(out, 0, "LAYER");
      Pair(out, 2, LayerName(layer));
      Pair(out, 70, "0");
      // A hidden layer has its colour negated.
      Pair(out, 62, std::to_string(l.Show ? AciOf(l.Color) : -AciOf(l.Color)));
      Pair(out, 6, "CONTINUOUS");
    }
    Pair(out, 0, "ENDTAB");
    Pair(out, 0, "TABLE");
    Pair(out, 2, "STYLE");
    Pair(out, 70, "1");
    Pair(out, 0, "STYLE");
    Pair(out, 2, "STANDARD");
    Pair(out, 70, "0");
    Pair(out, 40, "0.0");
    Pair(out, 41, "1.0");
    Pair(out, 50, "0.0");
    Pair(out, 71, "0");
    Pair(out, 42, "2.5");
    Pair(out, 3, "txt");
    Pair(out, 4, "");
    Pair(out, 0, "ENDTAB");
    Pair(out, 0, "ENDSEC");
  }

  bool Entity(Adr rec, std::string& out) {
    switch (RecKind(rec)) {
      case KindPoint: {
        const Osy p = EnPoint.Position(rec);
        Start(out, "POINT", RecLayer(rec));
        Xyz(out, 10, p.x, p.y, 0);
        return true;
      }
      case KindPline: return Pline(rec, RecLayer(rec), out);
      case KindSpace: return Space(rec, out);
      case KindGroup: return Group(rec, out);
      case KindText: return Text(rec, out);
      default: return false;
    }
  }

  bool Pline(Adr rec, int layer, std::string& out) {
    const int32_t n = PlineSegCount(rec);
    if (n < 1) return false;
    if (n == 1 && !IsArc(ReadSeg(PlineSegAdr(rec, 0)).Alfa)) {
      const TSeg s = ReadSeg(PlineSegAdr(rec, 0));
      Start(out, "LINE", layer);
      Xyz(out, 10, s.S.x, s.S.y, 0);
      Xyz(out, 11, s.E.x, s.E.y, 0);
      return true;
    }
    // A closed polyline drops its last vertex, which repeats the first, and says it is closed.
    const TSeg last = ReadSeg(PlineSegAdr(rec, n - 1));
    const TSeg firstSeg = ReadSeg(PlineSegAdr(rec, 0));
    const bool closed = (RecExtra(rec) & ExtraClosed) != 0 && last.E.x == firstSeg.S.x && last.E.y == firstSeg.S.y;
    Start(out, "POLYLINE", layer);
    Pair(out, 66, "1");
    Xyz(out, 10, 0, 0, 0);
    Pair(out, 70, closed ? "1" : "0");
    for (int32_t i = 0; i < n; ++i) {
      const TSeg s = ReadSeg(PlineSegAdr(rec, i));
      Vertex(out, layer, s.S.x, s.S.y, 0, IsArc(s.Alfa) ? tanl(s.Alfa / 4) : 0, 0);
    }
    if (!closed) Vertex(out, layer, last.E.x, last.E.y, 0, 0, 0);
    Pair(out, 0, "SEQEND");
    Pair(out, 8, LayerName(layer));
    return true;
  }

  void Vertex(std::string& out, int layer, Extended x, Extended y, Extended z, Extended bulge, int flags) {
    Start(out, "VERTEX", layer);
    Xyz(out, 10, x, y, z);
    if (bulge != 0) Pair(out, 42, Num(bulge));
    if (flags != 0) Pair(out, 70, std::to_string(flags));
  }

  // Its level arcs as chords: a 3D polyline has no bulges.
  bool Space(Adr rec, std::string& out) {
    const int layer = RecLayer(rec);
    Start(out, "POLYLINE", layer);
    Pair(out, 66, "1");
    Xyz(out, 10, 0, 0, 0);
    Pair(out, 70, "8");
    Osy3D p = GetOsy3D(rec + OffSpaceStart);
    Vertex(out, layer, p.x, p.y, p.z, 0, 32);
    for (int32_t i = 0, n = SpaceSegCount(rec); i < n; ++i) {
      Extended alfa = 0;
      Osy3D e;
      GetSeg3D(rec + OffSpaceFirstSeg + i * SpaceSegSize, alfa, e);
      if (IsArc(alfa)) {
        const TArcGeom g = ArcGeom(Osy{p.x, p.y}, Osy{e.x, e.y}, alfa);
        const Extended a0 = atan2l(p.y - g.Centre.y, p.x - g.Centre.x);
        const Extended step = g.Radius > DxfChordTolerance ? 2 * acosl(1 - DxfChordTolerance / g.Radius) : 2 * Pi;
        const int chords = std::clamp(static_cast<int>(ceill(fabsl(alfa) / step)), 1, MaxChords);
        for (int k = 1; k < chords; ++k) {
          const Osy q = OnCircle(g.Centre, g.Radius, a0 + alfa * k / chords);
          Vertex(out, layer, q.x, q.y, p.z + (e.z - p.z) * k / chords, 0, 32);
        }
      }
      Vertex(out, layer, e.x, e.y, e.z, 0, 32);
      p = e;
    }
    Pair(out, 0, "SEQEND");
    Pair(out, 8, LayerName(layer));
    return true;
  }

  bool Group(Adr rec, std::string& out) {
    if (!Options.Blocks) return Entities(GroupStart(rec), false, out) > 0;
    // The members go into a block of their own (nested groups into theirs, defined first), and
    // the group becomes its insertion at the origin.
    const std::string name = "GROUP" + std::to_string(++BlockCount);
    std::string body;
    Entities(GroupStart(rec), false, body);
    const int layer = RecLayer(rec);
    Start(Blocks, "BLOCK", layer);
    Pair(Blocks, 2, name);
    Pair(Blocks, 70, "0");
    Xyz(Blocks, 10, 0, 0, 0);
    Pair(Blocks, 3, name);
    Blocks += body;
    Start(Blocks, "ENDBLK", layer);
    Start(out, "INSERT", layer);
    Pair(out, 2, name);
    Xyz(out, 10, 0, 0, 0);
    return true;
  }

  bool Text(Adr rec, std::string& out) {
    const int layer = RecLayer(rec);
    if (Options.TextEntities) {
      const ParText t = ReadTextRecord(rec);
      std::string text = t.Text;  // Windows-1250 bytes, as the header names them
      for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
      const Osy base = GetXY(rec + OffTextBase);
      Start(out, "TEXT", layer);
      Xyz(out, 10, base.x, base.y, 0);
      Pair(out, 40, Num(t.Vyska));
      Pair(out, 1, text);
      Pair(out, 50, Num(t.Rotate * 180 / Pi));
      if (t.WidthFactor != 1) Pair(out, 41, Num(t.WidthFactor));
      // Zkos is a slant only in stroke fonts; in outline fonts it is letter spacing, which TEXT lacks.
      if (t.Zkos != 0 && IsStrokeFont(t.JmFontu)) Pair(out, 51, Num(t.Zkos * 180 / Pi));
      if (t.MirrorY) Pair(out, 71, "4");  // upside down: mirrored about the baseline
      Pair(out, 7, "STANDARD");
      return true;
    }
    if (MainVars.TextHooks.Explode == nullptr) return false;
    Adr start = 0, end = 0;
    MainVars.TextHooks.Explode(rec, start, end);
    bool any = false;
    for (Adr p = start; p != 0; p = RecNext(p))
      if (RecKind(p) == KindPline) any = Pline(p, layer, out) || any;
    FreeList(start, end);
    return any;
  }
};

}  // namespace

int FormatDxf(Adr first, const TDxfOptions& options, std::string& out) {
  TDxfWriter writer(options);
  int count = 0;
  writer.Document(count, first, out);
  return count;
}

bool ExportDxf(Adr first, const TDxfOptions& options, const std::string& path, TExportResult& result,
               const TAtomicWrite& how) {
  result = TExportResult{};
  Log("Sys:Export DXF Start (" + path + ")");
  std::string text;
  const int count = FormatDxf(first, options, text);
  bool ok = count > 0;
  if (!ok) {
    result.Errors.push_back(std::string("Err:Export refused: nothing to write") +
                            (options.SelectedOnly ? " (nothing selected)" : ""));
    result.Message = "Export neproveden: výkres je prázdný";
  } else {
    std::string reason;
    const TWriteResult written = WriteFileAtomic(path, text, how, &reason);
    ok = written == TWriteResult::Ok || written == TWriteResult::BackupFailed;
    if (ok) {
      result.Files.push_back(path);
      result.Report.push_back(path);
      result.Report.push_back("  objektů " + std::to_string(count));
    } else {
      result.Errors.push_back("Err:Export FAILED (" + path + ": " + reason + ")");
      result.Message = written == TWriteResult::NoSpace ? "Na cílovém disku není dost místa, neuloženo"
                                                        : "Soubor se nepodarilo zapsat";
    }
  }
  for (const std::string& e : result.Errors) Log(e);
  for (const std::string& line : result.Report) Log("Sys:Export " + line);
  Log(ok ? "Sys:Export DXF End" : "Sys:Export DXF End, nothing written");
  return ok;
}

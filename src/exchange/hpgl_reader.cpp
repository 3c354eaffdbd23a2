// Reading HPGL plot files into polylines, one layer per pen.
#include "exchange/hpgl_reader.h"

#include <algorithm>
#include <cmath>

#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

constexpr size_t ProgressBytes = size_t(1) << 20;
constexpr size_t HpglMaxBytes = size_t(1) << 30;

bool IsCommandLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsNumberChar(char c) { return c == '-' || c == '.' || (c >= '0' && c <= '9'); }

enum class TNumber { Absent, Read, Bad };

// One file's reading: the tokenizer, the pen state, and the records made so far in a list of its
// own, appended to the drawing only at the end.
struct THpglImport {
  THpglImport(const std::string& bytes, const THpglScale& scale, TImportReport& report)
      : Text(bytes), Scale(scale), Report(report) {}

  const std::string& Text;
  const THpglScale Scale;
  TImportReport& Report;
  size_t At = 0;
  char Pending = 0;  // a command letter met while reading a number

  // Millimetres of a plotter unit and of the input window's offset, per axis: an absolute point is
  // x * Sx + Bx, a relative one C + x * Sx.
  Extended Sx = 0, Sy = 0, Bx = 0, By = 0;
  bool Absolute = true;
  bool PenDown = false;
  int Layer = LayerOrig;
  Osy C{0, 0};
  bool HaveIp = false;
  Extended P1x = 0, P1y = 0, P2x = 0, P2y = 0;

  Adr Start = 0, EndA = 0;
  Osy Min{1e6L, 1e6L}, Max{-1e6L, -1e6L};
  size_t NextProgress = ProgressBytes;
  bool Cancelled = false;
  bool Stopped = false;

  bool ReadCommand(char& a, char& b);
  TNumber ReadNumber(Extended& value);
  TNumber ReadPair(Osy& p, bool absolute);
  bool Stop(const std::string& why, const std::string& message);
  void Init();
  void Widen(const Osy& p);
  void Finish();
  bool Pairs();
  bool Arc(bool absolute);
  bool ReadFour(Extended (&v)[4]);
  bool InputWindow();
  bool Scaling();
  bool SelectPen();
  void Run();
};

bool THpglImport::ReadCommand(char& a, char& b) {
  if (Pending != 0) {
    a = Pending;
    Pending = 0;
  } else {
    while (At < Text.size() && !IsCommandLetter(Text[At])) ++At;
    if (At == Text.size()) return false;
    a = Text[At++];
  }
  while (At < Text.size() && !IsCommandLetter(Text[At])) ++At;
  if (At == Text.size()) return false;
  b = Text[At++];
  return true;
}

TNumber THpglImport::ReadNumber(Extended& value) {
  if (Pending != 0) return TNumber::Absent;
  while (At < Text.size() && !IsNumberChar(Text[At]) && !IsCommandLetter(Text[At])) ++At;
  if (At == Text.size()) return TNumber::Absent;
  if (IsCommandLetter(Text[At])) {
    Pending = Text[At++];
    return TNumber::Absent;
  }
  const size_t first = At;
  while (At < Text.size() && IsNumberChar(Text[At])) ++At;
  const std::string_view number(Text.data() + first, At - first);
  if (At < Text.size()) {
    if (IsCommandLetter(Text[At])) Pending = Text[At];
    ++At;
  }
  if (!TextToExt(number, value) || !std::isfinite(value)) return TNumber::Bad;
  return TNumber::Read;
}

// A pair of plotter numbers as a point in millimetres; Bad when the second number is missing, a
// number does not read, or the point lies beyond the drawing's range.
TNumber THpglImport::ReadPair(Osy& p, bool absolute) {
  Extended x = 0, y = 0;
  const TNumber first = ReadNumber(x);
  if (first != TNumber::Read) return first;
  if (ReadNumber(y) != TNumber::Read) return TNumber::Bad;
  p = absolute ? Osy{x * Sx + Bx, y * Sy + By} : Osy{C.x + x * Sx, C.y + y * Sy};
  return CoordinateInRange(p) ? TNumber::Read : TNumber::Bad;
}

bool THpglImport::Stop(const std::string& why, const std::string& message) {
  Stopped = true;
  Log("Err:Load HPGL stopped, " + why + " at byte " + std::to_string(At));
  ReportCount(Report.Dropped, "HPGL: reading stopped, " + why + " at byte " + std::to_string(At));
  MainVars.Ports.Dialogs->Message(message);
  return false;
}

void THpglImport::Init() {
  Log("Sys:init HPGL");
  Finish();
  Absolute = true;
  Sx = 1 / Scale.StepsX;
  Sy = 1 / Scale.StepsY;
  Bx = By = 0;
  HaveIp = false;
  Layer = LayerOrig;
}

void THpglImport::Widen(const Osy& p) {
  Min = Osy{std::min(Min.x, p.x), std::min(Min.y, p.y)};
  Max = Osy{std::max(Max.x, p.x), std::max(Max.y, p.y)};
}

// The open polyline extended to C and finished on the current layer; the pen goes up.
void THpglImport::Finish() {
  if (PenDown) {
    PlineLineTo(C);
    if (PlineEnd(uint8_t(Layer), Start, EndA) != 0) ReportKind(Report, "PD").Made++;
  }
  PenDown = false;
}

// The coordinate pairs of PU, PD, PA and PR: moves, drawn while the pen is down.
bool THpglImport::Pairs() {
  for (;;) {
    Osy target;
    const TNumber pair = ReadPair(target, Absolute);
    if (pair == TNumber::Absent) return true;
    if (pair == TNumber::Bad) return Stop("bad coordinate pair", "Špatný HPGL soubor");
    if (PenDown && !SamePoint(target, C)) {
      if (!PlineSeg(target, 0, Glob.InputFiltr)) Report.Merged++;
      Widen(target);
    }
    C = target;
  }
}

// AA and AR: pieces of at most 180 degrees, so that no arc segment reaches a full turn (up to
// 360 degrees that is the two halves plotters are known to draw).
bool THpglImport::Arc(bool absolute) {
  if (fabsl(Sx - Sy) > 1e-6L)
    return Stop("arc with unequal axis scales", "Oblouky při rozdílném poměru os nelze načíst");
  Osy z;
  Extended sweep = 0;
  if (ReadPair(z, absolute) != TNumber::Read || ReadNumber(sweep) != TNumber::Read || fabsl(sweep) > HpglMaxSweep)
    return Stop("bad arc", "Špatný HPGL soubor");
  const Extended radius = Dist2D(C, z);
  const Extended a0 = DirAngle(z, C);
  const Extended sweepRad = sweep * Pi / 180;
  const Osy e = OnCircle(z, radius, a0 + sweepRad);
  if (PenDown) {
    const int pieces = fabsl(sweep) <= 180 ? 1 : int(ceill(fabsl(sweep) / 180));
    const Extended step = sweepRad / pieces;
    Osy from = C;
    for (int i = 1; i <= pieces; ++i) {
      const Osy to = i == pieces ? e : OnCircle(z, radius, a0 + step * i);
      if (!PlineSeg(to, step, Glob.InputFiltr)) Report.Merged++;
      Osy lo, hi;
      ArcBox(from, to, step, lo, hi);
      Widen(lo);
      Widen(hi);
      from = to;
    }
  }
  C = e;
  return true;
}

// The four numbers of IP or SC; false when the list ends early, or a number is bad, which
// initialises as IN.
bool THpglImport::ReadFour(Extended (&v)[4]) {
  for (Extended& n : v) {
    const TNumber r = ReadNumber(n);
    if (r == TNumber::Read) continue;
    if (r == TNumber::Bad) Init();
    return false;
  }
  return true;
}

// IP: the corners P1, P2 of the input window in plotter units.
bool THpglImport::InputWindow() {
  Extended v[4];
  if (!ReadFour(v)) return true;
  P1x = v[0], P1y = v[1], P2x = v[2], P2y = v[3];
  HaveIp = true;
  return true;
}

// SC: user units xmin..xmax, ymin..ymax mapped onto P1..P2 of IP, then the dialog's steps per mm.
bool THpglImport::Scaling() {
  Extended v[4];
  if (!ReadFour(v) || !HaveIp) return true;
  const Extended xmin = v[0], xmax = v[1], ymin = v[2], ymax = v[3];
  if (xmax == xmin || ymax == ymin) {
    Log("Err:HPGL SC with an empty range, initialised as IN");
    Init();
    return true;
  }
  const Extended kx = (P2x - P1x) / (xmax - xmin), ky = (P2y - P1y) / (ymax - ymin);
  const Extended sx = kx / Scale.StepsX, sy = ky / Scale.StepsY;
  const Extended bx = (P1x - xmin * kx) / Scale.StepsX, by = (P1y - ymin * ky) / Scale.StepsY;
  if (!std::isfinite(sx) || !std::isfinite(sy) || !CoordinateInRange(Osy{bx, by})) return Stop("bad scaling", "Špatný HPGL soubor");
  Sx = sx, Sy = sy, Bx = bx, By = by;
  return true;
}

bool THpglImport::SelectPen() {
  Finish();
  Extended n = 0;
  const TNumber r = ReadNumber(n);
  if (r == TNumber::Bad) return Stop("bad pen number", "Špatný HPGL soubor");
  if (r == TNumber::Read) Layer = n >= 1 && n < 9 ? int(n) : LayerOrig;
  return true;
}

void THpglImport::Run() {
  Init();
  char a = 0, b = 0;
  while (ReadCommand(a, b)) {
    if (At >= NextProgress) {
      NextProgress = At + ProgressBytes;
      MainVars.Ports.Progress->Step(int(At >> 10));
      if (MainVars.Ports.Progress->Cancelled()) {
        Cancelled = true;
        return;
      }
    }
    const std::string name{a, b};
    bool known = true;
    bool go = true;
    if (name == "IN") Init();
    else if (name == "IP") go = InputWindow();
    else if (name == "SC") go = Scaling();
    else if (name == "SP") go = SelectPen();
    else if (name == "PU") {
      Finish();
      go = Pairs();
    } else if (name == "PD") {
      if (!PenDown) {
        PlineBegin(C);
        Widen(C);
      }
      PenDown = true;
      go = Pairs();
    } else if (name == "PA" || name == "PR") {
      Absolute = name == "PA";
      go = Pairs();
    } else if (name == "AA" || name == "AR") {
      go = Arc(name == "AA");
    } else {
      known = false;
      ReportCount(Report.PassedOver, "HPGL " + name);
    }
    if (known) ReportKind(Report, name).Read++;
    if (!go) break;
  }
  Finish();
}

}  // namespace

THpglOutcome LoadHpglBytes(const std::string& bytes, const THpglScale& scale, Osy& min, Osy& max,
                           TImportReport& report) {
  min = Osy{1e6L, 1e6L};
  max = Osy{-1e6L, -1e6L};
  THpglImport import(bytes, scale, report);
  {
    TProgressRun run(*MainVars.Ports.Progress, int(std::min<size_t>(bytes.size() >> 10, 1u << 30)));
    import.Run();
  }
  if (import.Cancelled) {
    FreeList(import.Start, import.EndA);
    Log("Usr:cancel");
    return THpglOutcome::Cancelled;
  }
  AppendList(MainVars.DataStart, MainVars.DataEnd, import.Start, import.EndA);
  min = import.Min;
  max = import.Max;
  return import.Stopped ? THpglOutcome::Stopped : THpglOutcome::Imported;
}

THpglOutcome LoadHpgl(const std::string& fileName, const THpglScale& scale, Osy& min, Osy& max,
                      TImportReport& report) {
  Log("Sys:load HPGL Start (" + fileName + ")");
  min = Osy{1e6L, 1e6L};
  max = Osy{-1e6L, -1e6L};
  std::string bytes, error;
  THpglOutcome outcome;
  if (!FileExists(fileName) || !ReadFileBytes(fileName, bytes, HpglMaxBytes, &error)) {
    Log("Err:FAILED Load HPGL, file not found (" + fileName + ")");
    MainVars.Ports.Dialogs->Message("Vstupní soubor není dostupný !");
    outcome = THpglOutcome::NotFound;
  } else {
    outcome = LoadHpglBytes(bytes, scale, min, max, report);
  }
  Log("Sys:Load HPGL End");
  return outcome;
}

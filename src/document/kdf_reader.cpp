// The drawing file reader: a tolerant, keyword-driven scan of the OBJECTS section into records.
#include "document/kdf_reader.h"

#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <vector>

#include "document/kdf_text.h"
#include "model/entities/entity_common.h"
#include "model/entities/point.h"
#include "model/records/arena.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "platform/text_files.h"
#include "text/text_entity.h"

namespace {

// The operation list holds at most this many operations; links name them 0..OpCount-1.
constexpr int OpCount = 100;
// Only the first problems of a file are logged one by one; the rest are counted.
constexpr int MaxIssueLines = 20;
// How much of a faulty line an "Err:" entry repeats.
constexpr size_t MaxQuotedLine = 80;
// The clipboard compares at most this much of a layer line's name.
constexpr size_t MaxLayerNameLength = 10;
// "OpParrent=" and "OpChild=" values are read from at most this many characters.
constexpr size_t MaxOpValueLength = 10;

// ---- numbers ----

// Powers of ten that an extended value holds exactly (5^27 < 2^64).
constexpr int MaxExactPow10 = 27;
constexpr std::array<Extended, MaxExactPow10 + 1> ExactPow10 = [] {
  std::array<Extended, MaxExactPow10 + 1> p{};
  p[0] = 1;
  for (int k = 1; k <= MaxExactPow10; ++k) p[k] = p[k - 1] * 10;
  return p;
}();

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The plain form NumText writes, "-123.456": at most 19 significant digits and 27 decimals. Both
// the digits and the power of ten are exact extended values, so the one division rounds correctly
// and gives what the general conversion gives, several times faster. False when the text is not of
// that form.
bool ParsePlainNumber(std::string_view text, Extended& value) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  uint64_t mantissa = 0;
  int significant = 0, decimals = 0, digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigit(c)) return false;
    ++digits;
    if (point) ++decimals;
    if (mantissa == 0 && c == '0') continue;  // leading zeros carry no digit
    if (++significant > 19) return false;
    mantissa = mantissa * 10 + uint64_t(c - '0');
  }
  if (digits == 0 || decimals > MaxExactPow10) return false;
  const Extended magnitude = Extended(mantissa) / ExactPow10[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

Osy3D Flat(const Osy& p) {
  return Osy3D{p.x, p.y, 0};
}

// Nothing beyond MaxCoordinate can be drawn, offset or machined: such points are not read.
bool InRange(const Osy3D& p) {
  return CoordinateInRange(Osy{p.x, p.y}) && std::fabs(p.z) <= MaxCoordinate;
}

Extended DegToRad(Extended degrees) {
  return degrees * Pi / 180;
}

// ---- lines ----

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void UpperInto(std::string_view text, std::string& upper) {
  upper.assign(text);
  for (char& c : upper) c = UpperAscii(c);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The position just after key in the upper-cased line, npos when the line does not hold it.
size_t After(std::string_view upper, std::string_view key) {
  const size_t at = StartsWith(upper, key) ? 0 : upper.find(key);
  return at == std::string_view::npos ? at : at + key.size();
}

std::string_view Trimmed(std::string_view line) {
  return TrimRightBlanks(TrimLeftBlanks(line));
}

// The record keywords, and the end keyword of each leaf record.
enum class TBlock { None, Point, Pline, Pline3D, Text };

TBlock BlockOf(std::string_view trimmed) {
  if (SameKeyword(trimmed, "POINT")) return TBlock::Point;
  if (SameKeyword(trimmed, "PLINE")) return TBlock::Pline;
  if (SameKeyword(trimmed, "PLINE3D")) return TBlock::Pline3D;
  if (SameKeyword(trimmed, "TEXT")) return TBlock::Text;
  return TBlock::None;
}

std::string_view EndKeyword(TBlock block) {
  switch (block) {
    case TBlock::Point:
      return "ENDPOINT";
    case TBlock::Pline:
      return "ENDPLINE";
    case TBlock::Pline3D:
      return "ENDPLINE3D";
    case TBlock::Text:
      return "ENDTEXT";
    case TBlock::None:
      break;
  }
  return "";
}

// The operations a record is a parent or a child of.
struct TOpSet {
  std::bitset<OpCount> Parents, Children;
};

// A group whose members are being read.
struct TOpenGroup {
  Adr Start = 0, End = 0;
  int32_t Count = 0;
  TOpSet Ops;
  int Line = 0;  // its GROUP line
};

// Where the blocks come from. A drawing file is read as far as it can be, each problem logged; the
// clipboard's text is taken whole or not at all, and its reading stops at the first problem.
enum class TSource { DrawingFile, Clipboard };

// The clipboard's texts start from these parameters, whatever the text style.
ParText ClipboardTextReset() {
  ParText t;
  t.JmFontu = BuiltInFontName;
  t.Vyska = 10;
  t.WidthFactor = 1;
  return t;
}

// The one reader of record blocks: lines are fed in, records come out into the target list.
// Nesting lives in an explicit stack, so no depth of groups can exhaust the call stack.
class TObjectReader {
 public:
  TObjectReader(Adr& startAdr, Adr& endAdr, Osy& max, Osy& min, bool keepOpLinks,
                TSource source = TSource::DrawingFile)
      : StartAdr(startAdr), EndAdr(endAdr), Max(max), Min(min), KeepOpLinks(keepOpLinks),
        Clip(source == TSource::Clipboard) {
    for (int n = 1; n <= LayerCount; ++n) UpperInto(Utf8ToCp1250(Glob.TabLayer[n].Name), LayerNames[n]);
  }

  // One line of the section that endKeyword closes; false once it is closed or the arena is
  // exhausted (nothing more can be read).
  bool Feed(std::string_view line, int lineNo, std::string_view endKeyword);
  // Ends what the file left open: the record being read and the open groups, as if closed.
  void Finish();
  bool OutOfMemory() const { return NoMemory; }
  int Problems() const { return Issues; }
  // Whether a text's font was replaced because it is not available.
  bool FontReplaced() const { return MissingFont; }
  // Logs the count of the problems not logged one by one.
  void LogUnlisted() const;
  // Logs a problem of the current line (the first MaxIssueLines of a file) and counts it. From the
  // clipboard it refuses the whole text: the first one is kept and reading stops.
  void Issue(const std::string& what);
  // A problem the clipboard's format tolerates: an issue of a drawing file only.
  void Tolerated(const std::string& what) {
    if (!Clip) Issue(what);
  }
  // The clipboard's first problem: its line and what it was; line 0 when none.
  int RefusedLine() const { return RefusalLine; }
  const std::string& Refusal() const { return RefusalText; }
  // The first line of the clipboard's text: its base point (X=, Y=).
  Osy BasePoint(std::string_view line) {
    CurrentLine = line;
    CurrentLineNo = 1;
    UpperInto(Trimmed(line), Upper);
    return PointOf(Upper);
  }
  // The line each top-level record made from the clipboard began at, in order.
  const std::vector<int>& TopLines() const { return RecordLines; }

 private:
  bool BetweenRecords(std::string_view trimmed, std::string_view endKeyword);
  void BeginLeaf(TBlock block);
  void ShapeLine(std::string_view trimmed);
  void TextLine(std::string_view line);
  void FinishLeaf();
  void OpenGroup();
  void CloseGroup();
  void OpLine(std::string_view upper, TOpSet& ops);
  uint8_t LayerOf(std::string_view upperName, uint8_t current) const;
  Extended Number(std::string_view upper, std::string_view key);
  Osy PointOf(std::string_view upper) { return Osy{Number(upper, "X="), Number(upper, "Y=")}; }
  Osy3D Point3DOf(std::string_view upper) {
    return Osy3D{Number(upper, "X="), Number(upper, "Y="), Number(upper, "Z=")};
  }
  void Segment(std::string_view upper, bool arc);
  void ClipShapeLine(std::string_view upper);
  void StartLine(std::string_view upper);
  // The list new records go to: the innermost open group's members, else the target list.
  Adr& TargetStart() { return Groups.empty() ? StartAdr : Groups.back().Start; }
  Adr& TargetEnd() { return Groups.empty() ? EndAdr : Groups.back().End; }
  void Made(Adr rec, const TOpSet& ops);

  Adr& StartAdr;
  Adr& EndAdr;
  Osy& Max;
  Osy& Min;
  const bool KeepOpLinks;
  const bool Clip;  // reading the clipboard's text
  int RefusalLine = 0;
  std::string RefusalText;
  std::vector<int> RecordLines;  // the clipboard's: where each top-level record began
  int BlockLine = 0;             // where the leaf record being read began
  std::array<std::string, LayerCount + 1> LayerNames;  // upper-cased, Windows-1250

  std::vector<TOpenGroup> Groups;
  int DissolvedDepth = 0;  // GROUP lines beyond MaxKdfGroupDepth not yet closed
  bool NoMemory = false;
  bool MissingFont = false;

  // The leaf record being read.
  TBlock Block = TBlock::None;
  uint8_t Layer = LayerOrig;
  TOpSet Ops;
  bool Started = false;  // POINT, PLINE, PLINE3D: a START line came
  bool Refused = false;  // its START lies beyond MaxCoordinate: the record is skipped
  Osy Start;             // POINT
  int32_t Segments = 0;  // PLINE, PLINE3D: segments added
  ParText Text;          // TEXT

  std::string Upper;  // the current line upper-cased, reused
  std::string_view CurrentLine;
  int CurrentLineNo = 0;
  int Issues = 0;
};

void TObjectReader::Issue(const std::string& what) {
  if (Clip) {
    if (RefusalLine == 0) {
      RefusalLine = CurrentLineNo;
      // Without what a drawing file's reading then does ("..., skipped"): nothing is taken.
      RefusalText = what.substr(0, what.find(", "));
    }
    return;
  }
  if (++Issues > MaxIssueLines) return;
  const std::string_view shown = CurrentLine.substr(0, MaxQuotedLine);
  Log("Err:Load KDF line " + std::to_string(CurrentLineNo) + ": " + what + " (" +
      Cp1250ToUtf8(Trimmed(shown)) + ")");
}

void TObjectReader::LogUnlisted() const {
  if (Issues > MaxIssueLines) {
    Log("Err:Load KDF, " + std::to_string(Issues - MaxIssueLines) + " further problems not listed");
  }
}

bool TObjectReader::Feed(std::string_view line, int lineNo, std::string_view endKeyword) {
  if (NoMemory || RefusalLine != 0) return false;
  CurrentLine = line;
  CurrentLineNo = lineNo;
  const std::string_view left = TrimLeftBlanks(line);
  const std::string_view trimmed = TrimRightBlanks(left);
  if (Block != TBlock::None) {
    // A record keyword inside a record means the file did not close it.
    const bool keyword = BlockOf(trimmed) != TBlock::None || SameKeyword(trimmed, "GROUP") ||
                         SameKeyword(trimmed, "ENDGROUP") || SameKeyword(trimmed, endKeyword);
    if (!keyword) {
      // A text keeps its trailing blanks.
      if (Block == TBlock::Text) {
        TextLine(left);
      } else if (SameKeyword(trimmed, EndKeyword(Block))) {
        FinishLeaf();
      } else {
        ShapeLine(trimmed);
      }
      return !NoMemory && RefusalLine == 0;
    }
    Tolerated(std::string("a ") + std::string(EndKeyword(Block).substr(3)) + " block is not closed");
    FinishLeaf();
    if (NoMemory) return false;
  }
  return BetweenRecords(trimmed, endKeyword) && !NoMemory && RefusalLine == 0;
}

bool TObjectReader::BetweenRecords(std::string_view trimmed, std::string_view endKeyword) {
  if (SameKeyword(trimmed, endKeyword)) {
    if (!Groups.empty()) Tolerated(std::to_string(Groups.size()) + " GROUP blocks are not closed");
    Finish();
    return false;
  }
  if (const TBlock block = BlockOf(trimmed); block != TBlock::None) {
    BeginLeaf(block);
  } else if (SameKeyword(trimmed, "GROUP")) {
    OpenGroup();
  } else if (SameKeyword(trimmed, "ENDGROUP")) {
    CloseGroup();
  } else if (!Groups.empty() && DissolvedDepth == 0 && !Clip) {
    UpperInto(trimmed, Upper);
    OpLine(Upper, Groups.back().Ops);
  }
  return true;
}

void TObjectReader::Finish() {
  if (Block != TBlock::None) FinishLeaf();
  DissolvedDepth = 0;
  while (!Groups.empty()) CloseGroup();
}

void TObjectReader::BeginLeaf(TBlock block) {
  Block = block;
  Layer = LayerOrig;
  Ops = TOpSet{};
  Started = false;
  Refused = false;
  Segments = 0;
  BlockLine = CurrentLineNo;
  if (block == TBlock::Text) Text = Clip ? ClipboardTextReset() : Glob.TextStyle;
}

// A line of a POINT, PLINE or PLINE3D block: its keys may stand anywhere in it.
void TObjectReader::ShapeLine(std::string_view trimmed) {
  UpperInto(trimmed, Upper);
  const std::string_view upper = Upper;
  if (Clip) return ClipShapeLine(upper);
  // The lines the writer writes are recognised by their start, the rest by a search.
  if (StartsWith(upper, "LINETO")) return Segment(upper, false);
  if (StartsWith(upper, "ARCTO")) return Segment(upper, true);
  if (size_t at = After(upper, "LAYER="); at != std::string_view::npos) {
    Layer = LayerOf(TrimRightBlanks(upper.substr(at)), Layer);
    return;
  }
  if (After(upper, "OPPARRENT=") != std::string_view::npos ||
      After(upper, "OPCHILD=") != std::string_view::npos) {
    return OpLine(upper, Ops);
  }
  if (upper.find("LINETO") != std::string_view::npos) return Segment(upper, false);
  if (upper.find("ARCTO") != std::string_view::npos) return Segment(upper, true);
  if (upper.find("START") == std::string_view::npos) return;
  StartLine(upper);
}

// The clipboard's order of tests: the layer line (up to 10 characters of its name), then START,
// LINETO and ARCTO anywhere in the line.
void TObjectReader::ClipShapeLine(std::string_view upper) {
  if (size_t at = After(upper, "LAYER="); at != std::string_view::npos) {
    Layer = LayerOf(TrimRightBlanks(upper.substr(at, MaxLayerNameLength)), Layer);
  } else if (upper.find("START") != std::string_view::npos) {
    StartLine(upper);
  } else if (upper.find("LINETO") != std::string_view::npos) {
    Segment(upper, false);
  } else if (upper.find("ARCTO") != std::string_view::npos) {
    Segment(upper, true);
  }
}

void TObjectReader::StartLine(std::string_view upper) {
  if (Refused) return;
  const Osy3D start = Block == TBlock::Pline3D ? Point3DOf(upper) : Flat(PointOf(upper));
  if (!InRange(start)) {
    Refused = true;
    return Issue("a coordinate beyond 1e15 mm, the record skipped");
  }
  Started = true;
  Segments = 0;
  if (Block == TBlock::Point && Clip) {
    // Every START of the clipboard's POINT block is a point of its own.
    Started = false;
    BlockLine = CurrentLineNo;
    Made(EnPoint.Add(Osy{start.x, start.y}, Layer, TargetStart(), TargetEnd()), TOpSet{});
  } else if (Block == TBlock::Point) {
    Start = Osy{start.x, start.y};
  } else if (Block == TBlock::Pline) {
    PlineBegin(Osy{start.x, start.y});
  } else {
    Pline3DBegin(start);
  }
}

void TObjectReader::Segment(std::string_view upper, bool arc) {
  if (Block == TBlock::Point || Refused) return;
  if (!Started) return Tolerated("a segment before the Start line, skipped");
  if (Segments >= PlineMaxSegs) {
    if (Segments++ == PlineMaxSegs)
      Issue("more than " + std::to_string(PlineMaxSegs) + " segments, the rest skipped");
    return;
  }
  const Extended alfa = arc ? DegToRad(Number(upper, "A=")) : 0;
  if (!std::isfinite(alfa) || std::fabs(alfa) >= 2 * Pi)
    return Issue("an arc of 360 degrees or more, skipped");
  const Osy3D end = Block == TBlock::Pline ? Flat(PointOf(upper)) : Point3DOf(upper);
  if (!InRange(end)) return Issue("a coordinate beyond 1e15 mm, the segment skipped");
  const bool added =
      Block == TBlock::Pline ? PlineSeg(Osy{end.x, end.y}, alfa, Eps) : Pline3DSeg(end, alfa, Eps);
  if (added) ++Segments;
}

// A line of a TEXT block without its leading blanks: "key=value", only the key upper-cased, so that
// the text keeps its case (and its trailing blanks).
void TObjectReader::TextLine(std::string_view line) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    if (SameKeyword(TrimRightBlanks(line), "ENDTEXT")) FinishLeaf();
    return;
  }
  UpperInto(TrimRightBlanks(line.substr(0, eq)), Upper);
  const std::string_view key = Upper;
  const std::string_view value = line.substr(eq + 1);
  if (key == "LAYER") {
    std::string name;
    UpperInto(TrimRightBlanks(value), name);
    Layer = LayerOf(name, Layer);
  } else if (key == "TEXT") {
    Text.Text = std::string(value.substr(0, MaxTextLength));
  } else if (key == "FONT") {
    // The clipboard's names are those the text dialog offers, which fit in 36 characters.
    Text.JmFontu = std::string(value.substr(0, Clip ? MaxFontNameLength - 1 : MaxFontNameLength));
  } else if (key == "MIRRORY") {
    Text.MirrorY = SameKeyword(TrimRightBlanks(value), "TRUE");
  } else {
    Extended number = 0;
    if (!ParseNumber(std::string(TrimLeftBlanks(value)), number)) {
      const bool known = key == "HEIGTH" || key == "WIDTHFACTOR" || key == "ROTATE" || key == "ANGLE" ||
                         key == "INTERLEAVE" || key == "ORIGINX" || key == "ORIGINY" || key == "JUSTIFY";
      if (known) Tolerated("an unreadable number, the value kept");
      return;
    }
    if (key == "HEIGTH") {
      Text.Vyska = number;
    } else if (key == "WIDTHFACTOR") {
      Text.WidthFactor = number;
    } else if (key == "ROTATE") {
      Text.Rotate = DegToRad(number);
    } else if (key == "ANGLE") {
      Text.Zkos = DegToRad(number);
    } else if (key == "INTERLEAVE") {
      Text.Zkos = number;
    } else if (key == "ORIGINX") {
      Text.Origin.x = number;
    } else if (key == "ORIGINY") {
      Text.Origin.y = number;
    } else if (key == "JUSTIFY") {
      // The clipboard takes only whole numbers.
      const Extended rounded = std::nearbyint(number);
      if (rounded >= 0 && rounded <= 255 && (!Clip || rounded == number)) {
        Text.Justify = uint8_t(rounded);
      } else {
        Tolerated("a justification outside 0..255, the value kept");
      }
    }
  }
}

void TObjectReader::FinishLeaf() {
  const TBlock block = Block;
  Block = TBlock::None;
  if (block == TBlock::Text) {
    if (Text.Text.empty() || (Text.Text.front() == ' ' && Text.Text.back() == ' ')) {
      return Tolerated("a text without characters, skipped");
    }
    // A font that is not here is replaced by the built-in one, which has no bold or italic.
    if (!FontAvailable(Text.JmFontu)) {
      Text.JmFontu = BuiltInFontName;
      Text.Justify &= JustifyCodeMask;
      MissingFont = true;
    }
    Text.Justify = JustifyForFont(Text.JmFontu, Text.Justify);
    Glob.CurText = Text;
    const uint64_t refusals = ArenaRefusals();
    const Adr rec = EnText.Add(Layer, TargetStart(), TargetEnd(), false);
    if (rec == 0 && ArenaRefusals() == refusals) return Issue("a text that cannot be laid out, skipped");
    return Made(rec, TOpSet{});
  }
  if (!Started) return;  // no Start line (or one beyond the range): nothing to make
  switch (block) {
    case TBlock::Point:
      return Made(EnPoint.Add(Start, Layer, TargetStart(), TargetEnd()), Ops);
    case TBlock::Pline:
      return Made(PlineEnd(Layer, TargetStart(), TargetEnd()), Ops);
    default:
      return Made(Pline3DEnd(Layer, TargetStart(), TargetEnd()), Ops);
  }
}

void TObjectReader::OpenGroup() {
  if (Clip && Groups.size() >= size_t(MaxKdfGroupDepth)) {
    return Issue("groups nested deeper than " + std::to_string(MaxKdfGroupDepth));
  }
  if (Groups.size() >= size_t(MaxKdfGroupDepth) || DissolvedDepth > 0) {
    if (DissolvedDepth++ == 0) {
      Issue("groups nested deeper than " + std::to_string(MaxKdfGroupDepth) + ", the inner ones dissolved");
    }
    return;
  }
  Groups.emplace_back();
  Groups.back().Line = CurrentLineNo;
}

void TObjectReader::CloseGroup() {
  if (DissolvedDepth > 0) {
    --DissolvedDepth;
    return;
  }
  if (Groups.empty()) return;  // an ENDGROUP with no GROUP
  TOpenGroup members = Groups.back();
  Groups.pop_back();
  if (members.Count == 0) return Tolerated("a group without members, skipped");
  BlockLine = members.Line;
  const Adr group = NewRecord(GroupRecSize, KindGroup, Glob.LayerDraw);
  if (group == 0) {
    FreeList(members.Start, members.End);
    return Made(0, members.Ops);
  }
  SetGroupStart(group, members.Start);
  SetGroupEnd(group, members.End);
  SetGroupCount(group, members.Count);
  Made(LinkRec(group, TargetStart(), TargetEnd()), members.Ops);
}

// "OPPARRENT=" / "OPCHILD=" and at most 10 characters of a number; the index must name one of the
// 100 operations.
void TObjectReader::OpLine(std::string_view upper, TOpSet& ops) {
  size_t at = After(upper, "OPPARRENT=");
  const bool child = at == std::string_view::npos;
  if (child) at = After(upper, "OPCHILD=");
  if (at == std::string_view::npos) return;
  Extended value = 0;
  if (!ParseNumber(std::string(TrimRightBlanks(upper.substr(at, MaxOpValueLength))), value)) {
    return Issue("an unreadable operation index, skipped");
  }
  const Extended index = std::nearbyint(value);
  if (!(index >= 0 && index < OpCount)) return Issue("an operation index outside 0..99, skipped");
  (child ? ops.Children : ops.Parents).set(size_t(index));
}

// The last layer whose upper-cased name is upperName; current when none is.
uint8_t TObjectReader::LayerOf(std::string_view upperName, uint8_t current) const {
  for (int n = LayerCount; n >= 1; --n) {
    if (LayerNames[n] == upperName) return uint8_t(n);
  }
  return current;
}

// The number after key ("X=") up to the next blank; 0, with an "Err:" line, when it is missing or
// unreadable. From the clipboard a missing one is 0 without a word, and one that is there but not
// a finite number refuses the text.
Extended TObjectReader::Number(std::string_view upper, std::string_view key) {
  const size_t at = After(upper, key);
  if (at != std::string_view::npos) {
    const std::string_view rest = upper.substr(at);
    const std::string_view text = rest.substr(0, rest.find(' '));
    Extended value = 0;
    if (ParseKdfNumber(text, value) && (!Clip || std::isfinite(value))) return value;
    if (Clip) Issue("an unreadable " + std::string(key.substr(0, 1)) + " value");
  }
  Tolerated("a missing or unreadable " + std::string(key) + " number, read as 0");
  return 0;
}

// A record made: its links kept, the envelope grown (top level) or the group's count raised.
void TObjectReader::Made(Adr rec, const TOpSet& ops) {
  if (rec == 0) {
    NoMemory = true;
    return;
  }
  if (KeepOpLinks) {
    const uint32_t generation = ArenaGeneration(rec);
    for (int op = 0; op < OpCount; ++op) {
      if (ops.Parents[op]) Glob.OpLinks.push_back(TOpLink{rec, generation, uint8_t(op), false});
    }
    for (int op = 0; op < OpCount; ++op) {
      if (ops.Children[op]) Glob.OpLinks.push_back(TOpLink{rec, generation, uint8_t(op), true});
    }
  }
  if (!Groups.empty()) {
    ++Groups.back().Count;
    return;
  }
  if (Clip) RecordLines.push_back(BlockLine);
  Osy min, max;
  if (EntityEnvelope(rec, min, max)) UniteBox(Min, Max, min, max);
}

// Feeds the lines after rest's start to the reader until endKeyword closes the section (or the
// arena runs out); false when the file ends first. Whatever is left open is ended.
bool ReadSection(std::string_view& rest, int& lineNo, TObjectReader& reader, std::string_view endKeyword) {
  std::string_view line;
  bool closed = false;
  while (!closed && NextKdfLine(rest, line)) closed = !reader.Feed(line, ++lineNo, endKeyword);
  reader.Finish();
  return closed;
}

// Skips to the line that is keyword; false when there is none.
bool SkipTo(std::string_view& rest, int& lineNo, std::string_view keyword) {
  std::string_view line;
  while (NextKdfLine(rest, line)) {
    ++lineNo;
    if (SameKeyword(Trimmed(line), keyword)) return true;
  }
  return false;
}

bool HasObjectsSection(std::string_view file) {
  int lineNo = 0;
  return SkipTo(file, lineNo, "OBJECTS");
}

}  // namespace

bool ParseKdfNumber(std::string_view text, Extended& value) {
  // The general form does not begin with a blank here: blanks end a record line's numbers.
  return ParsePlainNumber(text, value) || (!text.empty() && text[0] != ' ' && TextToExt(text, value));
}

TKdfReadReport ReadKdfObjects(std::string_view file, Adr& startAdr, Adr& endAdr, Osy& max, Osy& min,
                              bool keepOpLinks) {
  // Records are read with the builder's finest merge distance.
  const Extended inputFiltr = Glob.InputFiltr;
  Glob.InputFiltr = Eps;
  TObjectReader reader(startAdr, endAdr, max, min, keepOpLinks);
  TKdfReadReport report;
  std::string_view rest = file;
  int lineNo = 0;
  report.Objects = SkipTo(rest, lineNo, "OBJECTS");
  if (!report.Objects) {
    Log("Err:Load KDF, no OBJECTS section");
  } else if (!ReadSection(rest, lineNo, reader, "ENDOBJECTS")) {
    Log("Err:Load KDF, the file ends before ENDOBJECTS");
    report.EndedEarly = true;
  } else if (!reader.OutOfMemory() && SkipTo(rest, lineNo, "TECH") &&
             !ReadSection(rest, lineNo, reader, "ENDTECH")) {
    Log("Err:Load KDF, the file ends before ENDTECH");
    report.EndedEarly = true;
  }
  reader.LogUnlisted();
  if (reader.FontReplaced()) {
    Log("Err:Missing font, using KF01.shp");
    MainVars.Ports.Dialogs->Message("Všechny fonty, které nejsou k dispozici\n    byly nahrazeny fontem KF01.SHP");
  }
  if (reader.OutOfMemory()) Log("Err:Load KDF, out of record memory, the rest of the file was not read");
  report.OutOfMemory = reader.OutOfMemory();
  report.Problems = reader.Problems();
  Glob.InputFiltr = inputFiltr;
  return report;
}

std::string ClipboardBytes(std::string_view text) {
  std::string bytes = Utf8ToCp1250(text);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) bytes[i] = '\n';
  }
  return bytes;
}

namespace {

// Plain ASCII with no lone CR converts to itself: such text (what the program itself copies, unless
// a text holds accented letters) is read where it lies, without a converted copy.
bool ReadsAsItStands(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80 || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) return false;
  }
  return true;
}

}  // namespace

TClipboardRead ReadClipboardObjects(std::string_view text, Adr& startAdr, Adr& endAdr) {
  TClipboardRead result;
  std::string converted;
  std::string_view bytes = text;
  if (!ReadsAsItStands(text)) {
    converted = ClipboardBytes(text);
    bytes = converted;
  }
  std::string_view rest = bytes, first;
  if (!NextKdfLine(rest, first) || Trimmed(first).find("BasePoint") == std::string_view::npos) return result;
  int lineNo = 1;
  if (!SkipTo(rest, lineNo, "OBJECTS")) return result;
  result.Objects = true;
  const Extended inputFiltr = Glob.InputFiltr;
  const ParText curText = Glob.CurText;
  Glob.InputFiltr = Eps;
  Osy max{-1000000, -1000000}, min{1000000, 1000000};
  TObjectReader reader(startAdr, endAdr, max, min, false, TSource::Clipboard);
  result.Base = reader.BasePoint(first);
  if (reader.RefusedLine() == 0) ReadSection(rest, lineNo, reader, "ENDOBJECTS");
  if (reader.OutOfMemory() && reader.RefusedLine() == 0) {
    result.RefusedLine = lineNo;
    result.Refusal = "out of record memory";
  } else {
    result.RefusedLine = reader.RefusedLine();
    result.Refusal = reader.Refusal();
  }
  result.RecordLines = reader.TopLines();
  result.FontReplaced = reader.FontReplaced();
  Glob.InputFiltr = inputFiltr;
  Glob.CurText = curText;
  return result;
}

TKdfLoadResult LoadDrawing(const std::string& fileName, const TKdfReadFlags& flags, Osy& max, Osy& min) {
  Log("Sys:Load KDF Start (" + fileName + ")");
  MainVars.KdfFileName = fileName;
  TKdfLoadResult result;
  std::string bytes;
  if (!ReadFileBytes(fileName, bytes, MaxKdfBytes, &result.Problem)) {
    Log("Err:FAILED Load KDF, " + result.Problem);
  } else if (!HasObjectsSection(bytes)) {
    // Nothing of a file that is not a drawing is taken, not even its settings.
    result.Outcome = TKdfLoad::NotADrawing;
    Log("Err:FAILED Load KDF, not a drawing, no OBJECTS section");
  } else {
    result.Outcome = TKdfLoad::Read;
    ReadKdfSections(bytes, flags);
    result.Records = ReadKdfObjects(bytes, MainVars.DataStart, MainVars.DataEnd, max, min, flags.Ops);
  }
  Log("Sys:Load KDF End");
  return result;
}

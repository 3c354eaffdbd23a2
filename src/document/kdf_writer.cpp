// The drawing file writer: header, the sections of other subsystems, and the record blocks.
#include "document/kdf_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "document/kdf_sections.h"
#include "document/kdf_text.h"
#include "model/records/records.h"
#include "model/state/state.h"

#ifndef QM_BUILD_ID
#define QM_BUILD_ID "dev"
#endif

namespace {

constexpr int IndentStep = 2;  // each group level, and data lines below their keyword
// Members deeper than this are indented as at this depth: the reader goes by keywords, and a file
// must not grow with the square of its nesting.
constexpr int MaxIndentLevels = 100;

// The indentation of a keyword line at a nesting level (0 = top level).
int KeywordIndent(size_t level) {
  return IndentStep * int(std::min(level, size_t(MaxIndentLevels)) + 1);
}

Extended RadToDeg(Extended radians) {
  return radians * 180 / Pi;
}

// The Czech short date and time forms.
std::string DateText(const TLocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", t.Day, t.Month, t.Year);
  return text;
}

std::string TimeText(const TLocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.Hour, t.Minute, t.Second);
  return text;
}

// The operation links of the records being written, sorted by record, parents before children:
// those of the committed operations of the list, and links read with a drawing that the list has not
// taken over (Glob.OpLinks, empty once it has), so that saving never loses them.
class TOpLinkIndex {
 public:
  // Without withLinks the index is empty: no record has links.
  explicit TOpLinkIndex(bool withLinks) {
    if (!withLinks) return;
    Links = Glob.OpLinks;
    const TOpList& list = MainVars.OpList;
    for (int op = 0; op < list.CamCnt; ++op) {
      for (const TOpRef& ref : list.Cam[op].Parents) Links.push_back(TOpLink{ref.Rec, ref.Generation, uint8_t(op), false});
      for (const TOpRef& ref : list.Cam[op].Childs) Links.push_back(TOpLink{ref.Rec, ref.Generation, uint8_t(op), true});
    }
    const auto key = [](const TOpLink& l) { return std::tie(l.Rec, l.Generation, l.Child, l.Op); };
    std::sort(Links.begin(), Links.end(),
              [&](const TOpLink& a, const TOpLink& b) { return key(a) < key(b); });
    // A record is a parent (or a child) of an operation once.
    Links.erase(std::unique(Links.begin(), Links.end(),
                            [&](const TOpLink& a, const TOpLink& b) { return key(a) == key(b); }),
                Links.end());
  }
  // Calls f(link) for the live links of rec in the written order.
  template <class F>
  void ForEach(Adr rec, F f) const {
    if (Links.empty()) return;
    auto at =
        std::lower_bound(Links.begin(), Links.end(), rec, [](const TOpLink& l, Adr r) { return l.Rec < r; });
    const uint32_t generation = ArenaGeneration(rec);
    for (; at != Links.end() && at->Rec == rec; ++at) {
      if (at->Generation == generation) f(*at);
    }
  }

 private:
  std::vector<TOpLink> Links;
};

// How a point, polyline or 3D polyline record is stored and named in the file.
struct TShapeForm {
  const char* Keyword;
  const char* EndKeyword;
  int Start;     // offset of the start point
  int FirstSeg;  // offset of the first segment entry
  int SegSize;   // 0: no segments
  bool Spatial;  // points with z
};
constexpr TShapeForm PointForm{"POINT", "ENDPOINT", OffPointPos, 0, 0, false};
constexpr TShapeForm PlineForm{"PLINE", "ENDPLINE", OffPlineStart, OffPlineFirstSeg, PlineSegSize, false};
constexpr TShapeForm SpaceForm{"PLINE3D", "ENDPLINE3D", OffSpaceStart, OffSpaceFirstSeg, SpaceSegSize, true};

// Pieces handed to the file at about this size: large enough for few writes, small enough that a
// save holds little of a drawing of any size.
constexpr size_t PieceBytes = size_t(4) << 20;

// Where the file's text goes: gathered in Text, and handed to Put (when set) whenever Text has grown
// to a piece at the end of a line, Text then starting afresh in the memory it has.
struct TKdfOut {
  std::string Text;
  const TByteSink* Put = nullptr;

  void LineDone() {
    if (Put != nullptr && Text.size() >= PieceBytes) Flush();
  }
  void Flush() {
    if (Put != nullptr && !Text.empty()) (*Put)(Text);
    Text.clear();
  }
};

// Appends the lines of the record blocks; every line is indentation + text + CR LF.
class TRecordWriter {
 public:
  TRecordWriter(TKdfOut& out, bool opLinks) : Sink(out), Out(out.Text), OpLinks(opLinks) {
    for (int n = 1; n <= LayerCount; ++n) LayerNames[n] = Utf8ToCp1250(Glob.TabLayer[n].Name);
  }
  // The top-level records of the list (all, or the selected ones) with their members, at any depth
  // without recursion.
  void Records(Adr first, bool all);

 private:
  void Record(Adr rec, int indent);
  void Shape(Adr rec, int indent, const TShapeForm& form);
  void Text(Adr rec, int indent);
  void OpLines(Adr rec, int indent);

  // A line begins with its indentation; Num appends " x=" + NumText(value) style fields.
  std::string& Begin(int indent) {
    Out.append(size_t(indent), ' ');
    return Out;
  }
  void End() {
    Out += "\r\n";
    Sink.LineDone();
  }
  void Line(int indent, std::string_view text) {
    Begin(indent) += text;
    End();
  }
  void Num(std::string_view key, Extended value) {
    Out += key;
    AppendNumText(Out, value);
  }
  // " x=" … " y=" … and, for a spatial point, " z=" … of the point stored at a.
  void Coords(Adr a, bool spatial) {
    Num(" x=", GetExt(a));
    Num(" y=", GetExt(a + ExtSize));
    if (spatial) Num(" z=", GetExt(a + 2 * ExtSize));
  }
  void LayerLine(Adr rec, int indent) {
    const uint8_t layer = RecLayer(rec);
    Begin(indent + IndentStep) += "Layer=";
    if (layer >= 1 && layer <= LayerCount) Out += LayerNames[layer];
    End();
  }

  TKdfOut& Sink;
  std::string& Out;  // Sink.Text
  std::array<std::string, LayerCount + 1> LayerNames;  // Windows-1250
  TOpLinkIndex OpLinks;
};

void TRecordWriter::Records(Adr first, bool all) {
  std::vector<Adr> open;  // the groups whose members are being written, innermost last
  Adr rec = first;
  for (;;) {
    if (rec == 0) {
      if (open.empty()) break;
      const Adr group = open.back();
      open.pop_back();
      Line(KeywordIndent(open.size()), "ENDGROUP");
      rec = RecNext(group);
      continue;
    }
    const int indent = KeywordIndent(open.size());
    if (open.empty() && !all && !RecSelected(rec)) {
      rec = RecNext(rec);
    } else if (RecKind(rec) == KindGroup) {
      Line(indent, "GROUP");
      OpLines(rec, indent);
      open.push_back(rec);
      rec = GroupStart(rec);
    } else {
      Record(rec, indent);
      rec = RecNext(rec);
    }
  }
}

void TRecordWriter::Record(Adr rec, int indent) {
  switch (RecKind(rec)) {
    case KindPoint:
      return Shape(rec, indent, PointForm);
    case KindPline:
      return Shape(rec, indent, PlineForm);
    case KindSpace:
      return Shape(rec, indent, SpaceForm);
    case KindText:
      return Text(rec, indent);
    default:
      return;  // not a record kind of the file
  }
}

// POINT, PLINE and PLINE3D: the start, then a polyline's segments.
void TRecordWriter::Shape(Adr rec, int indent, const TShapeForm& form) {
  Line(indent, form.Keyword);
  OpLines(rec, indent);
  LayerLine(rec, indent);
  Begin(indent + IndentStep) += "Start";
  Coords(rec + form.Start, form.Spatial);
  End();
  for (Adr seg = rec + form.FirstSeg; form.SegSize > 0 && seg + form.SegSize <= rec + RecSize(rec);
       seg += form.SegSize) {
    const Extended alfa = GetExt(seg);
    const bool arc = std::fabs(alfa) >= Eps;
    Begin(indent + IndentStep) += arc ? "ArcTo " : "LineTo";
    Coords(seg + ExtSize, form.Spatial);
    if (arc) Num("  a=", RadToDeg(alfa));
    End();
  }
  Line(indent, form.EndKeyword);
}

// The stored fields of a text; its text and font name are already Windows-1250 bytes.
void TRecordWriter::Text(Adr rec, int indent) {
  const ParText t = StoredText(rec);
  const int data = indent + IndentStep;
  Line(indent, "TEXT");
  LayerLine(rec, indent);
  Begin(data) += "Text=" + t.Text;
  End();
  Begin(data) += "Font=" + t.JmFontu;
  End();
  Begin(data);
  Num("Heigth=", t.Vyska);
  End();
  Begin(data);
  Num("WidthFactor=", t.WidthFactor);
  End();
  Begin(data);
  Num("Rotate=", RadToDeg(t.Rotate));
  End();
  Begin(data);
  // A TrueType text's spacing is a percentage, an SHP text's slant an angle.
  if (t.Justify & JustifyTrueType) {
    Num("Interleave=", t.Zkos);
  } else {
    Num("Angle=", RadToDeg(t.Zkos));
  }
  End();
  Line(data, t.MirrorY ? "MirrorY=TRUE" : "MirrorY=FALSE");
  Begin(data);
  Num("OriginX=", t.Origin.x);
  End();
  Begin(data);
  Num("OriginY=", t.Origin.y);
  End();
  Line(data, "Justify=" + std::to_string(t.Justify));
  Line(indent, "ENDTEXT");
}

void TRecordWriter::OpLines(Adr rec, int indent) {
  OpLinks.ForEach(rec, [&](const TOpLink& link) {
    Line(indent, (link.Child ? "OpChild=" : "OpParrent=") + std::to_string(link.Op));
  });
}

void AppendLine(std::string& out, const std::string& text) {
  out += text;
  out += "\r\n";
}

std::string FileStem(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The file's text into sink, line by line.
void WriteDrawingFile(TKdfOut& sink, bool all, bool pack) {
  std::string& out = sink.Text;
  const TLocalTime now = MainVars.Ports.Clock->Now();
  AppendLine(out, std::string(KdfVersionLine) + "(Quillmark " + QM_BUILD_ID + ")");
  AppendLine(out, "Date=" + DateText(now));
  AppendLine(out, "Time=" + TimeText(now));
  std::vector<std::string> sections;
  WriteKdfSections(pack, sections);
  for (const std::string& line : sections) AppendLine(out, Utf8ToCp1250(line));
  AppendLine(out, "OBJECTS");
  TRecordWriter(sink, true).Records(MainVars.DataStart, all);
  AppendLine(out, "ENDOBJECTS");
  AppendLine(out, "EOF");
}

}  // namespace

std::string DrawingFileText(bool all, bool pack) {
  TKdfOut sink;
  WriteDrawingFile(sink, all, pack);
  return std::move(sink.Text);
}

std::string ClipboardRecordsText(const Osy& base) {
  TKdfOut sink;
  std::string& out = sink.Text;
  out = "BasePoint X=";
  AppendNumText(out, base.x);
  out += " Y=";
  AppendNumText(out, base.y);
  out += "\r\n";
  AppendLine(out, "OBJECTS");
  TRecordWriter(sink, false).Records(MainVars.DataStart, false);
  AppendLine(out, "ENDOBJECTS");
  return Cp1250ToUtf8(out);
}

std::string BackupPath(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : fileName.substr(0, slash + 1);
  if (!Glob.BakFilesDir.empty()) folder = Glob.BakFilesDir + "/";
  return folder + FileStem(fileName) + ".bak";
}

TKdfSaveResult SaveDrawing(const std::string& fileName, bool all, bool pack, TFileFault fault) {
  Log("Sys:Save KDF Start (" + fileName + ")");
  MainVars.KdfFileName = fileName;
  TAtomicWrite how;
  how.Fault = fault;
  if (Glob.SaveBakFiles) how.BackupPath = BackupPath(fileName);
  std::string error;
  TKdfSaveResult result = TKdfSaveResult::Saved;
  const auto fill = [&](const TByteSink& put) {
    TKdfOut sink;
    sink.Text.reserve(PieceBytes + PieceBytes / 4);
    sink.Put = &put;
    WriteDrawingFile(sink, all, pack);
    sink.Flush();
  };
  // The text is made while it is written, so its size is not known beforehand: a full disk shows
  // itself during the write.
  switch (WriteFileAtomicFrom(fileName, 0, fill, how, &error)) {
    case TWriteResult::Ok:
      break;
    case TWriteResult::BackupFailed:
      Log("Err:Save KDF, no backup kept: " + error);
      break;
    case TWriteResult::NoSpace:
      Log("Err:not enough free disk space, exit");
      result = TKdfSaveResult::NoSpace;
      break;
    case TWriteResult::Failed:
      Log("ERR:FAILED Save KDF");
      Log("Err:" + error);
      result = TKdfSaveResult::Failed;
      break;
  }
  Log("Sys:Save KDF End");
  return result;
}

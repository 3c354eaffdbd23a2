// The drawing file reader: the records of a .kdf file into a record list, and LoadDrawing.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "document/kdf_sections.h"
#include "model/geom/geometry.h"
#include "model/records/arena.h"

// A drawing file larger than this is refused unread.
constexpr size_t MaxKdfBytes = size_t(1) << 30;
// Groups nested deeper than this are dissolved into the group that holds them, so that what the
// reader keeps for the open groups stays bounded.
constexpr int MaxKdfGroupDepth = 10000;

// What the record reader met in a file. Anything but Whole() means the drawing in memory is not
// what the file holds: saving it over the file would lose what was not read.
struct TKdfReadReport {
  bool Objects = false;      // the file has an OBJECTS line
  bool EndedEarly = false;   // the file ends inside OBJECTS or TECH
  bool OutOfMemory = false;  // the arena ran out: the rest of the file was not read
  int Problems = 0;          // lines skipped or read otherwise, each logged (the first ones) as "Err:"
  bool Whole() const { return Objects && !EndedEarly && !OutOfMemory && Problems == 0; }
};

// Appends the records of a drawing file's bytes to the list: those between OBJECTS and ENDOBJECTS
// and, after them, those between TECH and ENDTECH. Keywords may be in any case; lines, keys and
// layer names it does not know are passed over; a record without a known layer goes on layer 68.
// Groups take Glob.LayerDraw. min and max grow by the envelope of every record read. With
// keepOpLinks each record's "OpParrent=" / "OpChild=" links go to Glob.OpLinks.
// Whatever the bytes, it returns having read what it could: a block the file does not close ends
// with the file, and every problem (an unreadable number, an arc of 360 degrees or more, an
// operation index outside 0..99, the arena running out ...) is logged as an "Err:" line and
// counted in the report.
TKdfReadReport ReadKdfObjects(std::string_view file, Adr& startAdr, Adr& endAdr, Osy& max, Osy& min, bool keepOpLinks);

// The clipboard's text (UTF-8) as the reader takes it: Windows-1250 through the one codec (a
// character it has not becomes "?"), and a CR alone ending a line as LF does.
std::string ClipboardBytes(std::string_view text);

// What the clipboard's text gave.
struct TClipboardRead {
  bool Objects = false;  // the text is of the format: "BasePoint" in its first line, then OBJECTS
  Osy Base;              // the base point of the first line
  int RefusedLine = 0;   // not 0: the text is refused at this line (from 1), nothing may be pasted
  std::string Refusal;   // why
  std::vector<int> RecordLines;  // the line each top-level record began at, in their order
  bool FontReplaced = false;     // a text's font is not here: it was made in KF01.SHP
};

// Reads the clipboard's record blocks, as the drawing file's reader reads them, into the list: the
// base point from the first line, the blocks between OBJECTS and ENDOBJECTS (or the end). Texts
// start from fixed parameters (KF01.SHP, height 10, width factor 1) rather than the text style. A
// missing X=, Y=, Z= or A= is 0; a value that is not a finite number, an arc of 360 degrees or more,
// a coordinate beyond MaxCoordinate, groups deeper than MaxKdfGroupDepth, more segments than a
// polyline holds or an exhausted arena refuse the text at their line: the caller must then free
// what was read. Glob.InputFiltr and Glob.CurText are as before when it returns.
TClipboardRead ReadClipboardObjects(std::string_view text, Adr& startAdr, Adr& endAdr);

enum class TKdfLoad {
  Read,         // the file was read: Records says whether whole
  Unreadable,   // not a readable regular file (missing, a folder, a pipe ...) or too large
  NotADrawing,  // no OBJECTS section
};

struct TKdfLoadResult {
  TKdfLoad Outcome = TKdfLoad::Unreadable;
  std::string Problem;     // Unreadable: why, as OpenRegularFile says it
  TKdfReadReport Records;  // Read: what the record reader met
};

// Reads a drawing file: the sections flags asks for (through their registered readers), then the
// records, appended to the drawing list. Logs "Sys:Load KDF Start (" + fileName + ")" and
// "Sys:Load KDF End". A file that cannot be read ("Err:FAILED Load KDF, file not exist" or the
// reason), is larger than MaxKdfBytes, or has no OBJECTS section ("Err:FAILED Load KDF, not a
// drawing, no OBJECTS section") is not read at all: the drawing and the settings stay unchanged.
// The caller starts max at (-1000000, -1000000) and min at (1000000, 1000000).
TKdfLoadResult LoadDrawing(const std::string& fileName, const TKdfReadFlags& flags, Osy& max, Osy& min);

// A number of a record line: optional sign, digits with an optional "." and fraction, optional
// exponent, nothing else. False for anything else and for a value beyond the extended range.
bool ParseKdfNumber(std::string_view text, Extended& value);

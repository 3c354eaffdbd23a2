// Reading SVG drawings (plain or gzip-compressed): paths, shapes, groups, nested viewports and
// symbol uses, onto the drawing's layers at the artwork's true size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange/import_report.h"
#include "model/geom/geometry.h"

// Hostile files are refused whole past these sizes: the DOM, the walk and the records grow with them.
constexpr size_t SvgMaxBytes = size_t(256) << 20;  // the file, and its content when compressed
constexpr int SvgMaxNesting = 1000;                 // element levels
constexpr int SvgMaxUseDepth = 64;                  // uses inside used elements
// Elements visited inside uses: a few levels of uses that each use the level below twice would
// otherwise draw more than any memory holds.
constexpr int64_t SvgMaxUsedElements = 1000000;
constexpr size_t SvgMaxPathSegments = 10000000;     // segments of one path

enum class TSvgOutcome { Imported, NotFound, Refused };

// Reads the SVG file and appends what it makes to the end of the drawing list all at once; min..max
// is the envelope of what was made ((1e6, 1e6)..(-1e6, -1e6) when nothing). Millimetres: a user
// unit is sized by the root's width, height, viewBox and preserveAspectRatio (96 px per inch when
// no size is given), y grows upwards and the page's lower-left corner is the file's origin. A
// refused file (the limits above, not XML, no svg root) leaves the drawing as it was, with an
// "Err:" line and a message through the dialog host; an element the reader cannot take (broken
// path data, a non-finite number, a zero-scale transform, a use cycle) is skipped and reported.
TSvgOutcome ImportSvg(const std::string& fileName, Osy& min, Osy& max, TImportReport& report);
// ImportSvg of a file's bytes already read (gzip or not), without its Start and End log lines.
TSvgOutcome ImportSvgBytes(const std::string& bytes, Osy& min, Osy& max, TImportReport& report);

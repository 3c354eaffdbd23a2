// Reading machine files: G-code programs projected onto the XY plane as polylines, and drill files
// as points; a tool number selects the layer of what follows. Both keep the file's origin.
#pragma once
#include <string>
#include <vector>

#include "exchange/import_report.h"
#include "model/geom/geometry.h"

// A polyline under construction grows at most this far before it is finished and a new one begun
// where it ended.
constexpr long NcMaxPlineBytes = 999000;
// Arc radii at the start and the end that differ more than this (mm) are flagged.
constexpr long double NcArcRadiusSlack = 0.01L;
// The error dialog lists at most this many lines; the log keeps every one.
constexpr size_t NcErrorLinesShown = 1000;

// The error dialog's text: the lines, at most NcErrorLinesShown, then "… a dalších " + the rest's
// count.
std::string NcErrorText(const std::vector<std::string>& errors);

// Reads the G-code program and appends its polylines to the end of the drawing list all at once;
// min..max is their envelope. Unsupported G codes pass their line over, arcs whose radii disagree
// are made and flagged; both are listed in the error dialog "Chyby v načtení gkódu", shown at the
// end when it is not empty. False when the file is missing.
bool ImportNc(const std::string& fileName, Osy& min, Osy& max, TImportReport& report);
// ImportNc of bytes already read, without the Start and End log lines and the dialog; errors gets
// the dialog's lines.
void ImportNcBytes(const std::string& bytes, Osy& min, Osy& max, TImportReport& report,
                   std::vector<std::string>& errors);

// Reads the drill file's holes after its header (up to a line "%") as points: coordinates in
// hundredths of a millimetre, T1..T12 to layers 1..12, other tools to layer 16. False when the file
// is missing.
bool ImportDrl(const std::string& fileName, Osy& min, Osy& max, TImportReport& report);
void ImportDrlBytes(const std::string& bytes, Osy& min, Osy& max, TImportReport& report);

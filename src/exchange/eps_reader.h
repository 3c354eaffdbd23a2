// Reading EPS and AI artwork: the path operators drawing programs write one a line (moveto,
// lineto, the three cubic curve forms) with a translation and a scale, into polylines on layer 68.
// PostScript is never executed: a line's numbers are all the state a line has.
#pragma once
#include <string>

#include "exchange/import_report.h"
#include "model/geom/geometry.h"

// A point (mm) above this in x or y is passed over; there is no lower bound.
constexpr long double EpsMaxCoordinate = 20000;

// Reads the file's paths after its "%%EndSetup" line up to "%%EOF" and appends them to the end of
// the drawing list all at once; curves become arcs (toArcs) or straight segments within
// Glob.ErrorConv. min..max is the envelope of what was read, at least Eps wide and high (widened
// to 1 mm). False when the file is missing or the run was cancelled (the drawing as it was).
bool ImportEps(const std::string& fileName, bool toArcs, Osy& min, Osy& max, TImportReport& report);
// ImportEps of bytes already read, without the Start and End log lines.
bool ImportEpsBytes(const std::string& bytes, bool toArcs, Osy& min, Osy& max, TImportReport& report);

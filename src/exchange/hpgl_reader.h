// Reading HPGL plot files: the pen-plotter subset engraving programs write (pen moves absolute and
// relative, arcs, pens as layers 1..8, the input window of IP and SC).
#pragma once
#include <string>

#include "exchange/import_report.h"
#include "model/geom/geometry.h"

// A sweep beyond this many degrees either way is a format error: an arc is cut into pieces of at
// most 180 degrees, and no plotter turns a pen round ten times on purpose.
constexpr long double HpglMaxSweep = 3600;

struct THpglScale {
  Extended StepsX = 80, StepsY = 80;  // plotter units per millimetre, both above 0
};

enum class THpglOutcome { Imported, NotFound, Stopped, Cancelled };

// Reads the file and appends what it draws to the end of the drawing list all at once; min..max is
// the envelope of what was drawn ((1e6, 1e6)..(-1e6, -1e6) when nothing). Stopped: a format error
// ("Špatný HPGL soubor") or an arc under unequal axis scales ended the reading; what was read
// before stays and is appended. Cancelled (the progress port's Storno) leaves the drawing as it was.
THpglOutcome LoadHpgl(const std::string& fileName, const THpglScale& scale, Osy& min, Osy& max,
                      TImportReport& report);
// LoadHpgl of bytes already read, without the Start and End log lines.
THpglOutcome LoadHpglBytes(const std::string& bytes, const THpglScale& scale, Osy& min, Osy& max,
                           TImportReport& report);

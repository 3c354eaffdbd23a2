// The table of IMPORT's readers: by file extension, the dialog shown first, where what was read is
// placed, and the reader.
#pragma once
#include <string>

#include "exchange/import_report.h"
#include "model/geom/geometry.h"

// The dialog IMPORT shows before reading.
enum class TImportDialog {
  None,
  Placement,           // DxfInDg
  PlacementWithTools,  // DxfInDg with ChBoxTools (drawings)
  Hpgl,                // HpInDg: steps per mm and the placement
  Eps,                 // EpsInDg: the lower-left corner's place and the curve conversion
};

// Where the records read go.
enum class TImportPlacement {
  AsChosen,    // as the placement dialog chose: the file's origin or the lower-left corner to Glob.Dest
               // (Glob.DxfInZero, for HPGL Glob.Dialogs.HpInZero)
  LowerLeft,   // the lower-left corner of what was read to Glob.Dest
  FileOrigin,  // the file's origin to (0, 0): Glob.Dest is set to (0, 0)
};

struct TImportRequest {
  std::string Path;
  bool Tools = false;  // a drawing's tool sections are read too
  Extended StepsX = 80, StepsY = 80;  // HPGL: plotter units per millimetre, above 0
  bool CurvesToArcs = true;           // EPS: curves become arcs, else straight segments
};

// Appends what the file holds to the end of the drawing list, leaving the drawing as it was when it
// fails; min..max the envelope of what was made. False when the file was refused (logged and said).
using TImportRead = bool (*)(const TImportRequest& request, Osy& min, Osy& max, TImportReport& report);

struct TImportReader {
  const char* Extension;  // lower case, with the dot
  TImportDialog Dialog;
  TImportPlacement Placement;
  TImportRead Read;
};

// The reader of a lower-cased extension (".dxf"); nullptr when none reads it.
const TImportReader* FindImportReader(const std::string& extension);

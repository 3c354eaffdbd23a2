// SURFACE ("Povrch") and the surface generator as the operation list runs it (new, edited,
// regenerated).
#pragma once
#include <string>
#include <vector>

#include "cam/surface_paths.h"
#include "commands/surface_dialog.h"

// One run of the generator: the dialog's values (new defaults or the operation's record) and what it
// produced. The operation is the list's current one (MainVars.OpList.Index).
struct TSurfaceRun {
  TSurfaceDgValues Values;
  bool Cancelled = false;  // the dialog was cancelled: nothing changes
  bool Recorded = false;   // the values passed: the operation is recorded and its sources taken
  TSurfaceRead Read;
  TSurfaceResult Result;
  std::vector<std::string> Errors;  // the error list "Seznam chyb"
};

// The whole generator over a working list of copies (consumed): the checks (open, self-crossing and
// crossing outlines), the dialog (unless regenerating), the values with their errors, the record,
// the groups appended to the output list as the operation's children, and the "Orig" records moved
// to the end of the drawing. Aborted when it stopped or was cancelled (run.Cancelled).
TGenOutcome GenSurfacePaths(TSurfaceRun& run, Adr& workStart, Adr& workEnd, Adr& outStart, Adr& outEnd);

// The surface generator as the operation list knows it (OpType 5).
void RegisterSurfaceGenerator();

void ComSurface();

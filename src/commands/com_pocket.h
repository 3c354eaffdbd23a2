// MEANDR and the pocket generator as the operation list runs it (new, edited, regenerated).
#pragma once
#include <string>
#include <vector>

#include "cam/pocket_paths.h"
#include "commands/pocket_dialog.h"

// One run of the generator: the dialog's values (new defaults or the operation's record) and what it
// produced. The operation is the list's current one (MainVars.OpList.Index).
struct TPocketRun {
  TFillDgValues Values;
  bool Recorded = false;  // the values passed: the operation is recorded and its sources taken
  TFillRead Read;
  TPocketResult Result;
  std::vector<std::string> Errors;  // the error list "Seznam chyb"
};

// The whole generator over a working list of copies (consumed): the checks (open, self-crossing and
// crossing polylines), the dialog (unless regenerating), the values with their errors, the record
// and its sub-operations "Pocket rough" and "Pocket fin", the groups appended to the output list, the
// error list and the report. Aborted when nothing was recorded; FailedRegions when a region failed.
TGenOutcome GenPocketPaths(TPocketRun& run, Adr& workStart, Adr& workEnd, Adr& outStart, Adr& outEnd);

// The pocket generator as the operation list knows it (OpType 2).
void RegisterPocketGenerator();

void ComMeandr();

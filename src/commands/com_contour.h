// CONTOUR and the contour generator as the operation list runs it (new, edited, regenerated).
#pragma once
#include <vector>

#include "cam/contour_paths.h"
#include "commands/contour_dialog.h"

// One run of the generator: the dialog's values (filled by the caller: new defaults or the
// operation's record) and what it produced. The operation it runs for is the list's current one
// (MainVars.OpList.Index), new, edited or regenerated as Glob.OpNew, OpEdit and OpRegen say.
struct TContourRun {
  TContourDgValues Values;
  // Set once the values passed: the operation is recorded (not while regenerating) and its sources
  // taken before any path is made.
  bool Recorded = false;
  TContourPar Par;
  Extended D = 0;              // the offset distance, tool distance plus allowance
  Extended Depth = 0;          // the layer's final depth after the run
  bool DepthChanged = false;   // the pass table was rebuilt to another final depth
  int Loops = 0;
  int Crossings = 0;
  std::vector<Adr> Paths;  // the records appended to the output list (a group with ContGroup)
};

// The whole generator over a working list of copies (consumed): the crossing question, the division
// at self-crossings, the dialog (unless regenerating), the depth, distance, allowance, 3D angle and
// lead values with their errors, the paths appended to the output list, the closing message. True
// when it completed without loops or crossings; false for an abort (nothing recorded) or a run
// with errors (run.Recorded set, the paths kept).
bool GenContourPaths(TContourRun& run, Adr& workStart, Adr& workEnd, Adr& outStart, Adr& outEnd);

// Copies of the selected points and polylines of the drawing, groups opened at any depth and texts
// exploded into polylines, as the working list of a contour run.
void ContourWorkingCopies(Adr& workStart, Adr& workEnd);

// The contour generator as the operation list knows it (OpType 1): OPEDIT runs CONTOUR on the
// operation's values, regeneration runs it without the dialog.
void RegisterContourGenerator();

void ComContour();

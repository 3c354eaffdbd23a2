// The two state records of the program run.
#include "model/state/state.h"

TGlob Glob;
TMainVars MainVars;

TPorts DefaultPorts() {
  static TUiHost quietUi;
  static TDialogHost quietDialogs;
  static TClock systemClock;
  static TFontService noFaces;
  static TProgress quietProgress;
  return TPorts{&quietUi, &quietDialogs, &systemClock, &noFaces, &quietProgress};
}

TCamOpList* NoCamOps() {
  static TCamOpList empty;
  return &empty;
}

// The two state records of the program run.
#include "model/state/state.h"

TGlob Glob;
TMainVars MainVars;

TPorts DefaultPorts() {
  static TUiHost quietUi;
  static TDialogHost quietDialogs;
  static TClock systemClock;
  static TFontService noFaces;
  return TPorts{&quietUi, &quietDialogs, &systemClock, &noFaces};
}

TCamOpList* NoCamOps() {
  static TCamOpList empty;
  return &empty;
}

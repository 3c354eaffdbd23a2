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
  static TClipboard memoryClipboard;
  return TPorts{&quietUi, &quietDialogs, &systemClock, &noFaces, &quietProgress, &memoryClipboard};
}

TCamOpList* NoCamOps() {
  static TCamOpList empty;
  return &empty;
}

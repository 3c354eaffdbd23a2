// The two state records of the program run.
#include "model/state.h"

TGlob Glob;
TMainVars MainVars;

TPorts DefaultPorts() {
  static TUiHost quietUi;
  static TDialogHost quietDialogs;
  static TClock systemClock;
  return TPorts{&quietUi, &quietDialogs, &systemClock};
}

// The two state records of the program run and a way back to their start-up values.
#pragma once
#include "model/state/glob.h"
#include "model/state/main_vars.h"

extern TGlob Glob;
extern TMainVars MainVars;

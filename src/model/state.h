// The two state records of the program run and a way back to their start-up values.
#pragma once
#include "model/glob.h"
#include "model/main_vars.h"

extern TGlob Glob;
extern TMainVars MainVars;

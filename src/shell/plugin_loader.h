// The plug-in: one checked library from the program folder, loaded at the end of the first show
// and released first at shutdown.
#pragma once
#include <string>

// The marker a load in progress leaves in the program folder (the library's path, size and
// modification time): found at start-up, the last start died or hung while loading that library.
constexpr const char* PlugInMarkerName = "PlugInLoading";

// Looks for the plug-in in Glob.ProgramDir and loads it when it passes every check; each library
// not loaded is logged "Err:" with its path and reason and told in one message. The program runs
// without a plug-in when there is none or it is refused.
void LoadPlugIn();

bool PlugInLoaded();

// Releases the plug-in; nothing when none is loaded.
void ReleasePlugIn();

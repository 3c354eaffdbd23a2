// ComSet.cfg: the user's captions, aliases, repeat flags and shortcuts of the command table.
#pragma once
#include <string>

// Glob.ProgramDir + "/ComSet.cfg".
std::string ComSetPath();

// Applies the file to MainVars.Prikaz and then fixes the menu texts (MainVars.MenuText).
// A missing file logs "Err:FAILED Load ComSet.cfg, file not found", shows
// "Error:Comset.cfg not found" and keeps the defaults; an unreadable or oversized file is logged
// and changes nothing. Lines the reader does not understand are skipped. False when nothing was read.
bool LoadComSet(const std::string& path = ComSetPath());

// Rewrites an existing file from the built-in rows (the file is never created: a missing file is
// logged and reported as on loading). False when nothing was written.
bool SaveComSet(const std::string& path = ComSetPath());

// The program folder: where it is, and filling it from the installed defaults on first use.
#pragma once
#include <string>

// The program folder for this run: homeOption (--home DIR) when given, else $QUILLMARK_HOME, else
// $XDG_DATA_HOME/quillmark, else ~/.local/share/quillmark. Relative folders are made absolute
// against the current folder; the result has no trailing '/'. Empty when no folder can be named
// (no option, no variables and no $HOME).
std::string ChooseProgramFolder(const std::string& homeOption);

// The folder of the installed default files: share/quillmark/resources beside the executable's
// bin folder when installed, else the source tree's resources folder of this build. Empty when
// neither exists.
std::string DefaultResourcesFolder();

// The marker file whose presence at start-up shows the first-run wizard (it is then deleted).
constexpr const char* FirstRunMarker = "firstrun";

// Creates the program folder when missing and copies every default file that it lacks from
// resources (recursively); the user's own files are never overwritten. A folder made here also
// gets the marker FirstRunMarker. Each copied file is logged
// ("Sys:Installed default file ..."). False with a reason when the folder cannot be made; a default
// that cannot be copied is logged as an "Err:" line and does not stop the others.
bool PrepareProgramFolder(const std::string& folder, const std::string& resources, std::string& error);

// The look of the desktop program from the settings: the user-interface font and style.
#pragma once
#include <string>

// Glob.ProgramFont at Glob.ProgramFontSize pixels for every window; a size out of reason keeps the
// current font and logs why.
void ApplyProgramFont();

// Switches the program to a look at once: "Windows" is the platform's own style and palette as the
// program started, "Aqua Graphite", "Auric", "Glossy", "Luna" and "Windows 10" are Qt's Fusion
// style with palettes of ours, and any other name picks the Qt style of that name. False, nothing
// changed, for a name none of these knows.
bool ApplyLook(const std::string& look);
// Glob.GuiStyle through ApplyLook; an unknown name keeps the current look and logs why.
void ApplyGuiStyle();

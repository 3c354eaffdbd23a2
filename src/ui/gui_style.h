// The look of the desktop program from the settings: the user-interface font and style.
#pragma once

// Glob.ProgramFont at Glob.ProgramFontSize pixels for every window; a size out of reason keeps the
// current font and logs why.
void ApplyProgramFont();
// Glob.GuiStyle: "Windows" is the platform's own look; another name picks the Qt style of that
// name, and a name Qt does not know keeps the current style and logs why.
void ApplyGuiStyle();

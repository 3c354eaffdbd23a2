// quillmark-cli --export: the drawing as OPEN left it, written as a program for a machine or as DXF.
#pragma once
#include <cstdio>

#include "shell/program_options.h"

// Writes the drawing in the lists (MainVars.DataStart) to options.Export: G-code for ".nc",
// ".gcode" and ".tap" with the post options.Post of the program folder, Isel NCP for ".ncp" with
// the post "isel", DXF for ".dxf" (every record; groups flattened, texts as outlines). Regenerates
// nothing. 0 with the export report on out; 1 with the "Err:" lines on
// err and nothing written.
int RunExportOption(const TProgramOptions& options, std::FILE* out, std::FILE* err);

// The start-up values of the tool layers, the material list and the milling tool types.
#pragma once
#include "model/state/tool_records.h"

// Glob.Material becomes the one material "Výchozí materiál" (MID 0, TID -1) with the default cutting
// conditions and plunge sets, outputs off. Logs "Sys:Init Materials".
void InitMaterial();
// Glob.MillToolType becomes the nine milling types (every switch on, every value -1) and
// Glob.LatheToolType empty. Logs "Sys:Init Tool types".
void InitToolType();
// Glob.ToolLib becomes the five cylindrical cutters of 2..6 mm ("Fréza válc. " + n + "mm", TID 0..4),
// each with a copy of the first material of Glob.Material. Logs "Sys:Init ToolLib".
void InitToolLib();
// Every tool n of Glob.Tool to its defaults (bottom diameter 0.2 * n, one pass at 0.2, the first
// material's copy as its cutting data) and the general parameters to theirs. With no material the
// tools keep the record's own cutting data and "Err:FAILED init Tools, no materials" is logged.
void InitTool();

// The free-row markers in every pass of tool.
void ClearPasses(TTool& tool);

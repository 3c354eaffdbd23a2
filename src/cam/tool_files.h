// The tool files of their own: parameter files (.set, a TOOLS section alone), the sections read
// from and written to a file of their own, the layer's tool geometry (.geo) and the tool report
// ("Návodka"). Every write replaces its file through the atomic writer.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/state/tool_records.h"

// The TOOLS section of Glob.Tool (or the working copy) in the layout pack asks for, as the whole
// file. Logs "Sys:Save Millset Start (" + file + ")" … "Sys:Save Millset End"; false (with an
// "Err:" line) when the file cannot be written.
bool SaveMillset(const std::string& fileName, bool pack, bool tmpCopy);
// Reads the TOOLS section of the file into Glob.Tool and Glob.SpolParObr (or the working copy).
// A missing file logs "Err:FAILED Load Millset, file not found" and changes nothing.
bool LoadMillset(const std::string& fileName, bool tmpCopy);

// The per-layer TECH, PLUNGES and OUTS sections to a file of their own, appended to what the file
// holds when append is set, else replacing it.
bool SaveToolTech(const std::string& fileName, bool tmpCopy, bool append);
bool SaveToolPlunges(const std::string& fileName, bool tmpCopy, bool append);
bool SaveToolOuts(const std::string& fileName, bool tmpCopy, bool append);
// Reads them; a missing file logs its "Err:FAILED Load ..." line (none for TECH) and changes nothing.
bool LoadToolTech(const std::string& fileName, bool tmpCopy);
bool LoadToolPlunges(const std::string& fileName, bool tmpCopy);
bool LoadToolOuts(const std::string& fileName, bool tmpCopy);

// name with its extension (after the last "." of its file part) replaced by ext (".set"), or ext
// appended when it has none.
std::string WithExtension(const std::string& name, const std::string& ext);

// Layer la's tool geometry of the working copy as a .geo file: name, material, diameters, radius,
// angle, edge length, T and D numbers, type and teeth, one "Key=value" line each.
bool SaveToolGeo(int la, const std::string& fileName);
// Reads those keys (also inside a library export's GEO..ENDGEO) into layer la of the working copy.
// Logs "Sys:Load Tool geo Start (La:" + la + ")"; a missing file logs "Err:FAILED Load tool geo,
// file not found (" + file + ")" and changes nothing.
bool OpenToolGeo(int la, const std::string& fileName);
// The .geo keys of file (Windows-1250 bytes) into t; other lines and numbers that do not read are
// passed over.
void ReadToolGeo(std::string_view file, TTool& t);

// The report of the tools' used passes: the drawing's file name, the stock description, then per
// layer whose first pass is used its name, note and pass table.
std::vector<std::string> ToolReportLines(const std::string& drawingFile, const TToolArr& tools,
                                         const TSpolParObr& par);
bool SaveToolReport(const std::string& fileName, const std::string& drawingFile, const TToolArr& tools,
                    const TSpolParObr& par);

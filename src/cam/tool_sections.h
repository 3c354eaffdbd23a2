// The tool sections of drawing and parameter files: TOOLS (tools and general machining parameters,
// packed or unpacked), TECH (cutting conditions), PLUNGES (plunge sets 0..4) and OUTS (outputs),
// each for the 64 tool layers. Writers give UTF-8 lines without line ends; readers take a whole
// file's Windows-1250 bytes and scan it from the start for their own section.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/state/tool_records.h"

// TOOLS..ENDTOOLS. Packed: one line of 26 values per tool (a "," in its texts written "."), its
// used passes and its A angle; unpacked: one line per field, without T and D numbers, type, teeth
// and A angle. Notes keep their line breaks as "\n" (a backslash as "\\").
std::vector<std::string> MillsetLines(const TToolArr& tools, const TSpolParObr& par, bool pack);
// Reads the TOOLS section of file into tools and par. Every tool's passes are freed and its rapid
// depth and A angle zeroed first; the other fields keep their values unless the file gives them.
// Both layouts and older packed lines of 20 values are read; values out of range, numbers that do
// not read and cut lines leave their fields. MatIndex is taken when that material of
// Glob.Material carries the stock material's name.
void ReadMillset(std::string_view file, TToolArr& tools, TSpolParObr& par);

// TECH..ENDTECH: per layer MaxPwr, MaxN, Method, N, Vc, Fz, Fn, Ae, Ap, AePercent, ApPercent.
std::vector<std::string> ToolTechLines(const TToolArr& tools);
void ReadToolTech(std::string_view file, TToolArr& tools);
// PLUNGES..ENDPLUNGES: per layer the plunge sets 0..4, 20 values each (set 5 is not kept).
std::vector<std::string> ToolPlungesLines(const TToolArr& tools);
void ReadToolPlunges(std::string_view file, TToolArr& tools);
// OUTS..ENDOUTS: per layer LaserUse, LaserTime, CoolantType, CoolantTime, CoolantRapid, OfukUse,
// OfukCount, OfukTime.
std::vector<std::string> ToolOutsLines(const TToolArr& tools);
void ReadToolOuts(std::string_view file, TToolArr& tools);

// The drawing file's hooks (document/kdf_sections.h) for Glob.Tool and Glob.SpolParObr, with their
// log lines naming MainVars.KdfFileName. A drawing's TOOLS section is always packed: the unpacked
// layout would drop the T and D numbers, types, teeth and A angles on every save.
void WriteToolsSection(bool pack, std::vector<std::string>& lines);
void ReadToolsSection(std::string_view file);
void WriteTechSection(bool pack, std::vector<std::string>& lines);
void ReadTechSection(std::string_view file);
void WritePlungesSection(bool pack, std::vector<std::string>& lines);
void ReadPlungesSection(std::string_view file);
void WriteOutsSection(bool pack, std::vector<std::string>& lines);
void ReadOutsSection(std::string_view file);

// A note on one line and back.
std::string EscapeNote(std::string_view note);
std::string UnescapeNote(std::string_view text);

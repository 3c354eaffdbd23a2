// The tool and material library ("ToolLib.klf"), the tool types ("TTypeDef.ktf") and the export
// files of one library tool (.geo, .tech, .plun, .outs, .tool) with their import readers. Writers
// give UTF-8 lines without line ends; the files are Windows-1250 with CR LF, replaced through the
// atomic writer. Readers take a whole file's bytes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/state/tool_records.h"

constexpr const char* ToolLibFileName = "ToolLib.klf";
constexpr const char* ToolTypeFileName = "TTypeDef.ktf";
constexpr const char* ToolLibDamagedText = "Soubor databáze nástrojů je poškozen";
// The largest list length either file may ask for.
constexpr int MaxToolLibCount = 10000;

// ---- ToolLib.klf ----

std::vector<std::string> ToolLibLines(const std::vector<TMaterial>& materials, const std::vector<TToolLib>& lib);
// Reads file into materials and lib (both keep what the file does not replace). False at a structure
// error (an index or count out of range, a block without the indexes it needs): reading stops there
// and what was read stays. An empty material list afterwards gets "Výchozí materiál" back (logged).
bool ReadToolLib(std::string_view file, std::vector<TMaterial>& materials, std::vector<TToolLib>& lib);
// Glob.Material and Glob.ToolLib from the file; a missing file leaves them. A damaged file shows
// ToolLibDamagedText, is copied beside itself as file + ".bak" (logged) and keeps what was read.
// Afterwards, with Glob.DefMatToNewTool, a library tool without materials gets the first one.
// False when the file was damaged.
bool FileToToolLib(const std::string& fileName);
bool ToolLibToFile(const std::string& fileName);

// ---- TTypeDef.ktf ----

std::vector<std::string> ToolTypeLines(const std::vector<TToolType>& mill, const std::vector<TToolType>& lathe);
// Reads the milling types of file into mill (lathe is only sized: its blocks are not read) and the
// last indexes into millLast and latheLast. A count or index out of range logs an "Err:" line and
// that line or block is passed over.
void ReadToolTypes(std::string_view file, std::vector<TToolType>& mill, std::vector<TToolType>& lathe, int& millLast,
                   int& latheLast);
// Glob.MillToolType and Glob.LatheToolType from the file after InitToolType. Logs
// "Sys:Load tool types (" + file + ")"; a missing file logs "Err:FAILED, load tool types, file not
// found (" + file + ")" and keeps the defaults.
bool FileToToolType(const std::string& fileName);
bool ToolTypeToFile(const std::string& fileName);

// ---- Exports of one library tool ----

enum class TToolExport { Geo, Tech, Plun, Outs, Tool };
// The extension (".geo") and the save dialog's title and filter of each export.
const char* ExportExtension(TToolExport kind);
const char* ExportTitle(TToolExport kind);
const char* ExportFilter(TToolExport kind);

// The lines of an export of entry; material -1 writes every material, else that one (tech, plunges,
// outputs). The whole tool ignores material and writes them all.
std::vector<std::string> ToolExportLines(TToolExport kind, const TToolLib& entry, int material);
// Writes the export to fileName, which must end in the kind's extension ("Chybná přípona pro uložení,
// neuloženo." otherwise, nothing written), with its start and end log lines naming libIndex and
// material. False when refused or not written.
bool SaveToolExport(TToolExport kind, const std::string& fileName, const TToolLib& entry, int libIndex, int material);

// Import: a .tool file gives a new library tool (geometry and its materials); .tech, .plun and .outs
// files fill materials of entry: .tech and .outs by name (a missing name is added as a copy of the
// entry's first material, or of the list's first), .plun in the order written (only when the entry
// has that many materials). Unknown lines are passed over.
void ReadToolImport(std::string_view file, TToolExport kind, TToolLib& entry);
// The export kind of fileName by its extension; false for any other.
bool ExportKindOf(const std::string& fileName, TToolExport& kind);

// ---- Library operations ----

// 1 + the largest TID of the library, 0 for an empty one.
int NextToolId(const std::vector<TToolLib>& lib);
// text upper-cased with the letters of Windows-1250 ("hliník" -> "HLINÍK"), as material names compare.
std::string UpperMaterialName(const std::string& text);
// The index of the material named name (compared upper-cased) in list, -1 if none.
int FindMaterialByName(const std::vector<TMaterial>& list, const std::string& name);
// tool becomes library tool entry whole (its TID and pass table too) with its Material replaced by
// the entry's material m.
void CopyLibToolTo(const TToolLib& entry, int m, TTool& tool);

// Library tool entry with its material m into layer la of the working copy (tmpCopy, the tool editor)
// or of Glob.Tool (a generator dialog choosing a tool for its layer): the tool copied as above, its
// pass table rebuilt for the layer's final depth (kept free when the layer had none). On Glob.Tool
// the layer's operations are regenerated when Glob.AutoRegen is on and no operation is being
// defined or edited; the editor's OK does it for the working copy.
void ApplyToolToLay(int la, const TToolLib& entry, int m, bool tmpCopy);

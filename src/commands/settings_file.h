// The settings section (SETUP ... ENDSETUP) of Default.cfg and of every drawing, the "Style" file,
// and the user-interface font.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_files.h"

// The first line of Default.cfg.
constexpr const char* DefaultCfgVersionLine = "Ver=2.5 beta 10";
constexpr const char* DefaultCfgName = "Default.cfg";

// Numbers as the settings file writes them: plain decimals of at most 15 significant digits with
// "." and never an exponent ("0.000001", "300", "-2.5"); the reader takes "," too.
std::string SettingsRealText(long double value);
// A single-precision value as the shortest plain decimal that reads back as the same value ("0.7").
std::string SettingsSingleText(float value);

// The section's lines, "SETUP" to "ENDSETUP", for the settings as they are now; pack writes the
// layers one line each ("  Layer3=T3,1,65280,0") after the line "  PACKED".
std::vector<std::string> SetupSectionLines(bool pack);

// Appends one SETUP section to the file at path (UTF-8 lines written as Windows-1250), creating
// the file when it does not exist. False, with an "Err:" line, when it cannot be written; the
// previous file is then left as it was.
bool GlobalCfgToFile(const std::string& path, bool pack);

// Where the settings come from: Default.cfg and the settings dialog may set every key; a drawing
// cannot set the workshop's own (GCodeEdit, BakFilesDir, CheckUpdates), which it still carries.
enum class TSettingsSource { ProgramFile, Drawing };

// Reads the first SETUP section of text (UTF-8 lines, LF or CR LF) into Glob and the dialog fields
// the section keeps: keys in any order and letter case, an absent key or a value that does not
// read in its key's form (or lies outside its range) leaving its setting as it was; then the
// contour side from ContInside and ContOutside, the text-style fonts held to available ones and
// ClampSettings. name is only for the log line.
void ReadSetupText(std::string_view text, TSettingsSource source, const std::string& name);

// Reads the first SETUP section of the file at path (FileToGlobalCfg). A missing or unreadable file
// logs "Err:FAILED Load CFG, file not found (path)" and changes nothing but the contour direction.
void FileToGlobalCfg(const std::string& path);

// The program folder's Default.cfg.
std::string DefaultCfgPath();
// Replaces Default.cfg with "Ver=2.5 beta 10" and the packed section of the settings as they are,
// through the atomic writer: on failure the previous file stays whole, "Err:" is logged, the
// message "Soubor se nepodarilo zapsat" is shown and false returned. fault is for tests.
bool SaveDefaultCfg(TFileFault fault = TFileFault::None);

// Writes the program folder's "Style" with the one line Glob.GuiStyle (atomically, failures as
// SaveDefaultCfg's).
bool SaveStyle(TFileFault fault = TFileFault::None);

// Logs "Sys:Font:" face " Size:" height, makes them Glob.ProgramFont and Glob.ProgramFontSize and
// gives every window that font.
void ApplyFont(const std::string& face, int height);

// Hands the SETUP section's writer and reader to the drawing file.
void RegisterSetupSection();

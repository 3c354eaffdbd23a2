// The drawing file writer: the drawing as .kdf text, and SaveDrawing.
#pragma once
#include <string>

#include "model/geom/geometry.h"
#include "platform/text_files.h"

// The header's version line starts with this; the build label follows.
constexpr const char* KdfVersionLine = "Ver=2.5 beta 10 ";

// The drawing as a drawing file (Windows-1250, CR LF): "Ver=", "Date=" and "Time=" lines, the
// registered sections in their order (pack asks for their packed form), then OBJECTS with every
// top-level record of the drawing list (all) or only the selected ones (a group whole when the
// group itself is selected), ENDOBJECTS and EOF.
std::string DrawingFileText(bool all, bool pack);

// The selected top-level records as the clipboard carries them (UTF-8, CR LF):
// "BasePoint X=" + x + " Y=" + y, OBJECTS, each record's block as the drawing file writes it but
// without operation links (they name operations of this drawing only), ENDOBJECTS.
std::string ClipboardRecordsText(const Osy& base);

enum class TKdfSaveResult { Saved, NoSpace, Failed };

// Writes the drawing file fileName safely: the previous file stays byte for byte as it was until
// the new content is complete on disk (WriteFileAtomic), and stays so when anything fails. With
// Glob.SaveBakFiles the previous file is kept as BackupPath(fileName). Logs
// "Sys:Save KDF Start (" + fileName + ")", a failure ("Err:not enough free disk space, exit" or
// "ERR:FAILED Save KDF" with the reason), and "Sys:Save KDF End". fault pretends a failure at one
// step of the file write (tests).
TKdfSaveResult SaveDrawing(const std::string& fileName, bool all, bool pack,
                           TFileFault fault = TFileFault::None);

// Where the previous version of fileName is kept: its name with the extension ".bak" instead of
// its own, beside it or in Glob.BakFilesDir when that is set.
std::string BackupPath(const std::string& fileName);

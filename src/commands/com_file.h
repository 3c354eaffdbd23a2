// The drawing and its file: opening one (OPEN, and a drawing named at start-up) and the offer to
// save unsaved changes.
#pragma once
#include <string>

// The filter of the drawing file dialogs.
constexpr const char* KdfFileFilter = "Kestra Data Format (*.kdf)|*.kdf";

// The open and save dialogs start in the current drawing's folder, else in the last folder used
// (Glob.IniDirOpenSave), which is kept in the program folder's "LastDir" for the next start. Sets
// Glob.IniDirOpenSave from "LastDir" when that names an existing folder; otherwise it stays.
void LoadLastFolder();

// Replaces the drawing with the records of the drawing file at path (made absolute, ".kdf" added
// when it has no extension), and the sections the settings let it read; the drawing is then named
// after the file and counts as saved. A file read only in part (lines skipped, cut short, record
// memory exhausted) opens unsaved and without a file, proposed for saving as "<name>-obnoveno.kdf",
// with the message "Výkres nebyl načten celý: <reason>. Původní soubor zůstane beze změny.". When
// the file cannot be read, the message "Vstupní soubor není dostupný !" (or, for a file without
// an OBJECTS section, "Soubor není výkres, chybí v něm oddíl OBJECTS.") is shown and the drawing is
// left empty and without a name; false.
// The drawing opened also becomes the newest entry of the file history.
bool OpenDrawingFile(const std::string& path);

// Replaces the drawing with the records of a recovery file (its settings are not read): the drawing
// is then unsaved, without a file, and named name. False as OpenDrawingFile's.
bool OpenRecoveryFile(const std::string& path, const std::string& name);

// When the drawing has unsaved changes, asks "Uložit soubor ?" with "Ano", "Ne" and "Zpět"; Ano
// runs SAVE (the drawing has a file) or SAVEAS. False when the user cancelled (Zpět, Escape, the
// box's window button; logged "Usr:cancel") or wanted the drawing saved and it was not (the save
// failed, or its file dialog or overwrite question was declined): whoever asked must then keep the
// drawing as it is. A script with no answer queued gives it up ("Usr:No (nothing queued)").
bool OfferToSave();

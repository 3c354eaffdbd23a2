// Auto-save: unsaved work is kept in the program folder's Recovery folder, never in the user's file,
// and offered back at the next start.
#pragma once
#include <string>

// The name a drawing without a file is shown and kept under.
constexpr const char* UnnamedDrawing = "bez názvu";

// Recovery/<name>.kdf in the program folder, name being the drawing's name ("bez názvu" for none).
std::string RecoveryPath(const std::string& name);

// The auto-save timer's work: when the drawing has unsaved changes it is written whole to its
// recovery file through the atomic writer ("Sys:AutoSave" logged). The drawing stays unsaved and
// its own file untouched. False when nothing needed writing or the write failed (logged).
bool AutoSaveDrawing();

// Removes the recovery file this run wrote or reopened (after a successful save, at a clean exit).
void RemoveRecoveryFile();

// For a signal that ends the program: the unsaved drawing goes to its recovery file, which the exit
// that follows then keeps.
void AutoSaveForExit();

// At start-up, for each recovery file in name order: asks "Obnovit neuložený výkres <name>?". Yes
// opens it as an unsaved drawing without a file, named after the original (the first Yes ends the
// round; the others stay for the next start); No deletes it.
void OfferRecovery();

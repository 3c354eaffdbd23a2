// The undo ring: whole-drawing snapshots taken before undoable commands and put back by UNDO.
#pragma once
#include <string>

// The ring lives in MainVars.UndoTab and runs over its first Glob.MaxUndo slots (held to
// 1 .. UndoTabSize). Exactly the UndoCount slots before UndoIndex hold snapshots, the newest right
// before it; every other slot is empty. A snapshot's records are byte-exact copies in a list of
// their own, never in the drawing.

// Copies every record of the drawing, in order and through groups and texts' outline groups, into
// slot UndoIndex for the command jmeno that is about to run, with the drawing's name and file and
// its operation links (turned to the copies), and advances the ring; a full ring gives up its
// oldest snapshot. When the arena cannot hold the copy, older snapshots are dropped,
// oldest first and each with an "Err:" line, until it can. False when it cannot even with the ring
// empty: the drawing is as it was, and the command must not run since it could not be undone.
bool TakeSnapshot(const std::string& jmeno);

// Makes the newest snapshot the drawing, with its name, file and operation links (the current
// drawing is freed), and takes it out of the ring. False, changing nothing, when there is nothing
// to undo.
bool RestoreSnapshot();

// Empties the ring: every snapshot freed, UndoIndex and UndoCount 0.
void ClearUndo();

// Lays the ring out over newMax slots (held to 1 .. UndoTabSize), keeping the newest snapshots
// that fit, in their order. For whatever changes Glob.MaxUndo (the settings dialog, a drawing's
// SETUP section); the ring also follows a changed Glob.MaxUndo by itself at its next use.
void ResizeUndo(int newMax);

// The canonical name of the command the next UNDO reverts; empty when there is nothing to undo.
std::string UndoNextName();

// Debug dump: for each slot that holds a snapshot, from UndoIndex downwards and round the ring,
// "OpUndoIndex=" slot, "UndoStart=" and "UndoEnd=" addresses (then the slot's CAM operations, once
// the operation list exists). Replaces Logs/UndoOpDump.txt under the program folder and shows the
// lines in the debug panel; false, with an "Err:" line, when the file cannot be written.
bool UndoOpDump();

// Steps shared by the selection edits: the selection step, points, the final step and the walk
// over the selected records.
#pragma once
#include <string>
#include <vector>

#include "commands/prompts.h"
#include "model/editor/edit_transforms.h"
#include "model/records/arena.h"

// Step 0: the start line and the selection prompt.
void StartSelection(const std::string& startLine);
// At step 1: true when the input ends the selection (SaveSelection done); false after "P" (the
// selection step runs again, logging prevLog unless it is empty).
bool SelectionEnded(const std::string& prevLog = "Usr:Select previous");
// The final step: the command ends, FileSaved := false, PickPoint := SavePick, the pointer leaves
// its modes; redraw. The drawing is changed only after it.
void FinalEditStep();
// Reads input as a point against ref: logged "Usr:PickPoint ..." on success; else the
// "Err:Wrong pickpoint" line, the command ends and endLine is written.
bool ReadEditPoint(const std::string& input, const Osy& ref, Osy& point, const std::string& endLine);

// The vector from a to b.
inline Osy Rel(const Osy& a, const Osy& b) { return Osy{b.x - a.x, b.y - a.y}; }

// The selected top-level records of the drawing, in list order.
std::vector<Adr> SelectedRecords();

// A copy of rec by its kind (moved by rel, or identical) appended to the list; 0 when none.
Adr CopyRecordTo(Adr rec, bool moved, const Osy& rel, Adr& startAdr, Adr& endAdr);

// The message boxes the edits show.
constexpr const char* MsgUsedByOperation = "Chyba:objekt je použit v obráběcí operaci, funkci nelze použít";
constexpr const char* MsgDoesNotFit = "Neprovedeno, nevejde se:";

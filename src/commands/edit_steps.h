// Steps shared by the selection edits: the selection step, points, the final step and the walk
// over the selected records.
#pragma once
#include <string>
#include <vector>

#include "commands/prompts.h"
#include "model/editor/edit_transforms.h"
#include "model/records/arena.h"
#include "model/state/main_vars.h"

// Step 0: the start line and the selection prompt.
void StartSelection(const std::string& startLine);
// At step 1: true when the input ends the selection (SaveSelection done); false after "P" (the
// selection step runs again, logging prevLog unless it is empty).
bool SelectionEnded(const std::string& prevLog = "Usr:Select previous");
// The final step: the command ends, FileSaved := false, PickPoint := SavePick, the pointer leaves
// its modes; redraw. The drawing is changed only after it.
void FinalEditStep();
// A command of one selection: step 0 the start line and the selection, then its end ("P" asks
// again); true at the final step, after FinalEditStep.
bool SelectionDone(const std::string& startLine);
// Reads input as a point against ref: logged "Usr:PickPoint ..." on success; else the
// "Err:Wrong pickpoint" line, the command ends and endLine is written.
bool ReadEditPoint(const std::string& input, const Osy& ref, Osy& point, const std::string& endLine);

// The steps of MOVE, ROTATE, MIRROR and SCALE before their last: step 0 the selection, step 1 the
// base point's prompt, step 2 the base point read into SavePick (logged; unreadable: the command
// ends with endLine), SelEnvelope and the last prompt with the preview move and the click's down
// mode. True at the last step, after FinalEditStep; false while the earlier steps run.
bool BasePointSteps(const std::string& startLine, TPromptNo basePrompt, TPromptNo lastPrompt, TMouseMove preview,
                    TMouseDown down, const std::string& endLine);

// The vector from a to b.
inline Osy Rel(const Osy& a, const Osy& b) { return Osy{b.x - a.x, b.y - a.y}; }

// The selected top-level records of the drawing, in list order.
std::vector<Adr> SelectedRecords();

// DELETE's removal of top-level records: "Sys:Deleted:" + count + " objects", the records leave
// their operations (RemoveFromOperations) and the drawing, FileSaved := false, layer use counted.
void DeleteRecords(const std::vector<Adr>& doomed);

// A copy of rec by its kind (moved by rel, or identical) appended to the list; 0 when none.
Adr CopyRecordTo(Adr rec, bool moved, const Osy& rel, Adr& startAdr, Adr& endAdr);

// The message boxes the edits show.
constexpr const char* MsgUsedByOperation = "Chyba:objekt je použit v obráběcí operaci, funkci nelze použít";
constexpr const char* MsgDoesNotFit = "Neprovedeno, nevejde se:";

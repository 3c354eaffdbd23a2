// Steps shared by the polyline editing commands: the pick box, the pick prompt and the pick loop.
#pragma once
#include <string>
#include <vector>

#include "commands/prompts.h"
#include "model/geom/geometry.h"
#include "model/records/arena.h"

// The pointer's pick box around p.
void PickBox(const Osy& p, Osy& min, Osy& max);
// Clears the record's selection mark.
void Unmark(Adr rec);
// Whether the pick box min..max hits the polyline (a record of another kind is never hit).
bool PlineHit(Adr rec, const Osy& min, const Osy& max);
// The first polyline of the drawing the box hits, unmarked ones only when unmarkedOnly; 0 when none.
Adr FirstHitPline(const Osy& min, const Osy& max, bool unmarkedOnly);
// A step that picks a polyline: the prompt, pick box, a click types its point, no object snap.
void AskPick(TPromptNo prompt);
// A step that reads a number for later: the prompt only.
void AskValue(TPromptNo prompt);
// A pick of a repeating step: ComCnt -1, FileSaved false, input read as a point against the origin
// into PickPoint and logged. Unreadable: the error line, the marks cleared, redraw and endLine.
bool ReadPick(const std::string& input, const std::string& endLine);
// The pick step runs again: its input goes back to Command[step].
void RepeatPick(int step, TPromptNo prompt);
// At a selection step after the first: "P" brings back the last selection (saved again) and the
// selection is asked once more at Command[step]; true then.
bool SelectPreviousAt(int step, const std::string& prompt);
// Replaces rec in the drawing by repl, linked at its end; the report entry {rec, [repl]}.
void ReplaceAtEnd(Adr rec, Adr repl);
// Every operation that has a reported Orig as its toolpath has its climb sense inverted (the
// toolpath now runs the other way); then the standard form.
void ApplyReversingReport();
// Where records appended to the drawing from now on will follow, rec going away meanwhile: the
// drawing's last record, or the one before it when that is rec.
Adr AppendAnchor(Adr rec);
// The records after anchor (from the drawing's first record when it is 0), in order.
std::vector<Adr> RecordsAfter(Adr anchor);

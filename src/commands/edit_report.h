// The edit report: how the selection edits tell the CAM operation list (MainVars.CamOps) which
// records they moved, replaced or copied, so that no operation is left with stale sources or
// toolpaths.
#pragma once
#include <algorithm>
#include <functional>
#include <vector>

#include "model/records/arena.h"
#include "model/state/state.h"

// Calls f(op, relation) for every operation below CamCnt that relations (OpOfObject's answer)
// names.
template <class F>
void ForEachOp(const std::vector<uint8_t>& relations, F f) {
  const int count = std::min<int>(MainVars.CamOps->CamCnt(), static_cast<int>(relations.size()));
  for (int op = 0; op < count; ++op) {
    if (relations[op] != orNone) f(op, relations[op]);
  }
}

// A command starts collecting: no entry in use.
void StartEditReport();
// Appends the entry {orig, temp, news} with orig's operations as they stand now, and returns its
// index; an entry is made while orig is still there.
int AddEditEntry(Adr orig, Adr temp, std::vector<Adr> news = {});
// Takes the last entry back (its record was not changed after all).
void DropLastEditEntry();
// The entry whose Temp is temp, searched from the entry from on (then from the first); -1 when
// none. Walking a private list whose records got their entries in list order, pass the entry after
// the last one found: each search then takes one step.
int EditEntryOfTemp(Adr temp, int from = 0);

// Appends op to MainVars.OpsToReg unless it is there or is a sub-operation, logging
// "Ops:Adding OpNum:" + op + " to regen".
void PutOnRegen(int op);
// SolveCamOpRegen of MainVars.OpsToReg, which is then emptied, and CamOpsToPanel.
void SolveOpsToReg();

// The standard form: every entry's Orig leaves the operations it belonged to and its New take its
// place; operations whose sources changed go on the regeneration list, those whose toolpaths changed
// get status 4 (unless AutoRegen regenerates them anyway). Then SolveOpsToReg.
void ApplyEditReport();
// The standard form for edits that replace some of the reported records by one result each (JOIN,
// the consented join and closing of the region generators): resultOf gives an entry's result, its
// own Orig when it was left as it was. A replaced entry gets the result as its New; the operations
// an unchanged one is a parent of are regenerated. Returns the results in the report's order.
std::vector<Adr> ApplyReplacementReport(const std::function<Adr(Adr)>& resultOf);
// Records moved in place (MOVE, ALIGN, MOVETOCEN): every operation they are a parent of goes on
// the regeneration list; with childStatus an operation they are a child of gets the status rule of
// the standard form. Then SolveOpsToReg.
void ReportMovedRecords(const std::vector<Adr>& moved, bool childStatus);
// Copies that join their originals' operations (COPY, the arrays, ROTATE, MIRROR): for every entry,
// each New becomes a parent (and the operation goes on the regeneration list) or a child of every
// operation its Orig belongs to; nothing is removed. childStatus applies the status rule to the
// operations that gained children. The regeneration list is not solved here.
void ReportAddedRecords(bool childStatus);

// Records about to leave the drawing (DELETE, a deleted tool layer) leave every operation; an
// operation left without parents or without children is deleted with its sub-operations and its
// toolpaths, from the highest index down.
void RemoveFromOperations(const std::vector<Adr>& doomed);

// The end of every command run (the dispatcher, however it ends): a regeneration list still
// pending is solved and the report is emptied.
void EndEditReport();

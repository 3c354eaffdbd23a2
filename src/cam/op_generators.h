// The toolpath generators as the operation list reaches them, and the protocol by which a generator
// creates, edits and commits its operation.
//
// Registering: at start-up each generator calls RegisterOpGenerator(OpType, {Command, FillDialog,
// Run}) once (1 contour, 2 pocket, 5 surface). OPEDIT fills the dialog through FillDialog and runs
// Command; regeneration calls FillDialog and Run without any dialog.
//
// A generator's command, new operation or edited one (Glob.OpEdit, Index set by the caller):
//   if (!StartOp(records)) return;   // new: refuses when no room (a pocket asks for 3 records)
//   ... dialog ... on Cancel: CancelOp(); return;
//   RecordContourOp(params);         // or RecordPocketOp / RecordSurfaceOp: writes Cam[Index]
//   TakeOpSources();                 // new: the selection becomes the parents;
//                                    // edited: the old toolpaths are deleted, the parents kept
//   outcome = Run();                 // AddChild(MainVars.OpList, path, Index) for every toolpath;
//                                    // a pocket also RecordSubOp(...) + AddChildrenToSubOp(...)
//   FinishOp(outcome);               // commits, or clears the record when generation failed
// Regeneration prepares the operation itself (old toolpaths deleted, parents selected, OpRegen and
// OpEdit set, Index = the operation) and then calls Run() and FinishOp(outcome).
#pragma once
#include <string>

#include "model/state/cam_op_records.h"

// Registers the generator of opType (1..5); a later call replaces it. Other types are ignored.
void RegisterOpGenerator(int opType, const TOpGenerator& generator);
// The generator registered for opType, or null (none yet, or a type without generator: 3, 4).
const TOpGenerator* OpGeneratorOf(int opType);

// Starts an operation. New (Glob.OpEdit clear): needs `records` free records from CamCnt on, else
// logs "Err:" and tells the user, returning false; otherwise clears them, Index := CamCnt, OpNew set.
// Edited: true, nothing changes.
bool StartOp(int records = 1);
// A new operation given up before anything was generated: its records are cleared, Index -1,
// OpNew cleared. Nothing for an edited one.
void CancelOp();

// Writes params' name, layers, depth and options into Cam[Index] (its parents, children and
// status stay), sets OpType, TID (the tool of La1) and MasterOp -1, and logs.
void RecordContourOp(const TCamOp& params);
void RecordPocketOp(const TCamOp& params);
void RecordSurfaceOp(const TCamOp& params);
// A sub-operation (type 3 or 4) of master on layer la in record op: every parameter cleared.
void RecordSubOp(int op, int type, const std::string& name, int master, int la);

// New operation: every selected record of the drawing becomes a parent of Index. Edited: Index's
// toolpaths are deleted; its parents stay.
void TakeOpSources();

// Ends the generation of Index. New: Errors or Aborted leave the toolpaths as plain records and
// clear the record and its sub-operations' (so nothing names them); otherwise CamCnt grows over the
// operation and its sub-operations, Status 0 (2 with FailedRegions), Glob.OpCamOp set. OpNew
// cleared, Index -1. Edited: Status 0, or 2 with errors or failed regions, 3 when aborted;
// Index and OpEdit stay for the caller. The panel is rebuilt.
void FinishOp(TGenOutcome outcome);

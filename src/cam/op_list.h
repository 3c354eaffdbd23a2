// The CAM operation list's own operations: parents and children by stable reference, the index from
// a record to its operations, deleting operations with renumbering, layers and their depths.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/state/cam_op_list.h"
#include "model/state/cam_op_records.h"

// Whether ref still names the record it was given (live, and not freed and handed out again since).
bool OpRefLive(const TOpRef& ref);
TOpRef RefOf(Adr rec);

// The empty list of a new drawing: no operation, Index -1, LastLa 1.
void ResetOpList(TOpList& list);
// Clears record op (its references leave the index); for a record never committed.
void ClearCamOp(TOpList& list, int op);

// Per operation below CamCnt: orChild when obj is one of its children, orParent when one of its
// parents (a parent wins). A dead or unknown obj belongs to none.
std::vector<uint8_t> OpOfObject(const TOpList& list, Adr obj);

// Appends obj unless present (logged, nothing changed); obj must be live. op is any record 0..99,
// so that a generator can fill the record it is creating.
void AddParent(TOpList& list, Adr obj, int op);
void AddChild(TOpList& list, Adr obj, int op);
// Removes obj, closing the gap; an obj the operation does not name changes nothing.
void DeleteParent(TOpList& list, Adr obj, int op);
void DeleteChild(TOpList& list, Adr obj, int op);
// Deletes every live child of op from the drawing, wherever it stands (group members included),
// and empties Childs.
void DeleteAllChildren(TOpList& list, int op);
// Every record of the chain from first (RecNext) becomes a child of the sub-operation op.
void AddChildrenToSubOp(TOpList& list, int op, Adr first);

// Removes committed operation op; later records move down by one and every number naming them
// follows: MasterOp of later records (a sub-operation of op itself gets -1), Index (-1 when it was
// op), MainVars.OpsToReg and the list regen when given (op itself leaves them). With
// Glob.AutoLayNum LastLa and LastTID are recomputed. An op outside 0..CamCnt-1 is refused with an
// "Err:" line.
void DeleteOp(TOpList& list, int op, std::vector<int>* regen = nullptr);

// The references of op that no longer name their record are dropped, each with an "Err:" line.
// Returns which kinds were lost: a lost parent means the operation must be regenerated, a lost child
// gives status 4 (set here).
struct TDeadRefs {
  bool Parent = false, Child = false;
};
TDeadRefs DropDeadRefs(TOpList& list, int op);

bool LayerHasOps(const TOpList& list, int la);
std::vector<int> OpsOfLayer(const TOpList& list, int la);
void SetLayerDepth(TOpList& list, int la, Extended depth);
// LastLa := the highest La1/La2 of the committed operations (at least 1), LastTID its tool's TID.
void RecalcLastLa(TOpList& list);

// The status texts of the panel's hint.
std::string OpStatusText(uint8_t status);

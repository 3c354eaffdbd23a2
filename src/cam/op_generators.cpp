// The generator registry and the creating/committing protocol of operations.
#include "cam/op_generators.h"

#include "cam/op_list.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

TOpList& Ops() { return MainVars.OpList; }

bool Creating() { return Glob.OpNew && Ops().Index >= 0 && Ops().Index < MaxCamOps; }
bool Current() { return Ops().Index >= 0 && Ops().Index < MaxCamOps; }

// The records after op that were filled as its sub-operations.
int SubOpsAfter(int op) {
  int n = 0;
  while (op + 1 + n < MaxCamOps && Ops().Cam[op + 1 + n].MasterOp == op && Ops().Cam[op + 1 + n].OpType != 0) ++n;
  return n;
}

void ClearWithSubOps(int op) {
  const int subs = SubOpsAfter(op);
  for (int k = op + subs; k >= op; --k) ClearCamOp(Ops(), k);
}

void EndCreating() {
  Glob.OpNew = false;
  Ops().Index = -1;
}

// Parameters of the generator's dialog into the current record; references and status stay.
void Record(const TCamOp& params, int type) {
  TCamOp& rec = Ops().Cam[Ops().Index];
  TCamOp filled = params;
  filled.Parents = std::move(rec.Parents);
  filled.Childs = std::move(rec.Childs);
  filled.Status = rec.Status;
  filled.OpType = type;
  filled.MasterOp = -1;
  filled.TID = filled.La1 >= 1 && filled.La1 <= ToolCount ? Glob.Tool[filled.La1].TID : -1;
  rec = std::move(filled);
}

}  // namespace

void RegisterOpGenerator(int opType, const TOpGenerator& generator) {
  if (opType < 1 || opType > OpTypeCount) return;
  MainVars.OpGenerators[opType] = generator;
}

const TOpGenerator* OpGeneratorOf(int opType) {
  if (opType < 1 || opType > OpTypeCount) return nullptr;
  const TOpGenerator& g = MainVars.OpGenerators[opType];
  return g.Run != nullptr ? &g : nullptr;
}

bool StartOp(int records) {
  if (Glob.OpEdit) return true;
  const int free = MaxCamOps - Ops().CamCnt;
  if (free < records) {
    Log("Err:New CamOp FAILED, the operation list is full (OpCount:" + std::to_string(Ops().CamCnt) +
        ", needed:" + std::to_string(records) + ")");
    MainVars.Ports.Dialogs->Message("Seznam operací je plný, další operaci nelze vytvořit.");
    return false;
  }
  for (int k = Ops().CamCnt; k < Ops().CamCnt + records; ++k) ClearCamOp(Ops(), k);
  Ops().Index = Ops().CamCnt;
  Glob.OpNew = true;
  return true;
}

void CancelOp() {
  if (!Creating()) return;
  ClearWithSubOps(Ops().Index);
  EndCreating();
}

void RecordContourOp(const TCamOp& params) {
  if (!Current()) return;
  Record(params, 1);
  const TCamOp& rec = Ops().Cam[Ops().Index];
  Log("CAM:OpContour record (OpName:" + rec.Name + ", OpNum:" + std::to_string(Ops().Index) +
      ", La:" + std::to_string(rec.La1) + ")");
}

void RecordPocketOp(const TCamOp& params) {
  if (!Current()) return;
  Record(params, 2);
  const TCamOp& rec = Ops().Cam[Ops().Index];
  Log("CAM:OpPocket record (OpName:" + rec.Name + ", OpNum:" + std::to_string(Ops().Index) +
      ", La1:" + std::to_string(rec.La1) + ", La2:" + std::to_string(rec.La2) + ")");
}

void RecordSurfaceOp(const TCamOp& params) {
  if (!Current()) return;
  Record(params, 5);
  const TCamOp& rec = Ops().Cam[Ops().Index];
  Log("CAM:OpSurface record  (OpName:" + rec.Name + ", OpNum:" + std::to_string(Ops().Index) +
      ", La:" + std::to_string(rec.La1) + ")");
}

void RecordSubOp(int op, int type, const std::string& name, int master, int la) {
  if (op < 0 || op >= MaxCamOps) return;
  TCamOp& rec = Ops().Cam[op];
  TCamOp sub;
  sub.Parents = std::move(rec.Parents);
  sub.Childs = std::move(rec.Childs);
  sub.Name = name;
  sub.OpType = type;
  sub.MasterOp = master;
  sub.La1 = la;
  sub.TID = la >= 1 && la <= ToolCount ? Glob.Tool[la].TID : -1;
  rec = std::move(sub);
  Log("CAM:SubOp record  (OpName:" + name + ", OpNum:" + std::to_string(op) + ", La:" + std::to_string(la) +
      ", MopId:" + std::to_string(master) + ")");
}

void TakeOpSources() {
  if (!Current()) return;
  const int op = Ops().Index;
  if (Glob.OpEdit) {
    DeleteAllChildren(Ops(), op);
    return;
  }
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    if (RecSelected(rec)) AddParent(Ops(), rec, op);
  }
}

void FinishOp(TGenOutcome outcome) {
  if (!Current()) return;
  const int op = Ops().Index;
  TCamOp& rec = Ops().Cam[op];
  if (Glob.OpEdit) {
    rec.Status = outcome == TGenOutcome::Done ? 0 : outcome == TGenOutcome::Aborted ? 3 : 2;
  } else if (outcome == TGenOutcome::Errors || outcome == TGenOutcome::Aborted) {
    // Not committed: the toolpaths stay as plain records, and no record names them.
    ClearWithSubOps(op);
    EndCreating();
  } else {
    rec.Status = outcome == TGenOutcome::FailedRegions ? 2 : 0;
    Ops().CamCnt = op + 1 + SubOpsAfter(op);
    Glob.OpCamOp = true;
    if (Glob.AutoLayNum) RecalcLastLa(Ops());
    EndCreating();
  }
  MainVars.CamOps->CamOpsToPanel();
}

// Regeneration, the standard edit report and the operations panel's items.
#include "cam/op_regen.h"

#include <algorithm>

#include "cam/op_generators.h"
#include "cam/op_list.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

TOpList& Ops() { return MainVars.OpList; }

// The sub-operations of op (the records whose MasterOp is op), highest first, deleted without
// touching their toolpaths.
void DeleteSubOps(int op, std::vector<int>* regen) {
  for (int k = Ops().CamCnt - 1; k > op; --k) {
    if (Ops().Cam[k].MasterOp != op) continue;
    Log("Sys:Delete SubOp (OpNum:" + std::to_string(k) + ", OpName:" + Ops().Cam[k].Name + ")");
    DeleteOp(Ops(), k, regen);
  }
}

// The parents marked for the generator: a contour's selected, a pocket's or surface's flipped, and
// their marks snapshot as the generator reads them (only the parents' marks change, so a walk of the
// whole drawing would cost the regeneration its size); marks and snapshot come back afterwards.
struct TMarkedParent {
  Adr Rec;
  uint32_t Generation;
  uint8_t Flags, SavedFlags;
};

std::vector<TMarkedParent> MarkParents(int op) {
  std::vector<TMarkedParent> marked;
  const bool flip = Ops().Cam[op].OpType != 1;
  for (const TOpRef& ref : Ops().Cam[op].Parents) {
    const uint8_t flags = RecFlags(ref.Rec);
    marked.push_back({ref.Rec, ref.Generation, flags, RecSavedFlags(ref.Rec)});
    const uint8_t now = flip ? uint8_t(flags ^ FlagSelected) : uint8_t(flags | FlagSelected);
    SetRecFlags(ref.Rec, now);
    SetRecSavedFlags(ref.Rec, now);
  }
  return marked;
}

void RestoreMarks(const std::vector<TMarkedParent>& marked) {
  for (const TMarkedParent& m : marked) {
    if (!OpRefLive(TOpRef{m.Rec, m.Generation})) continue;
    SetRecFlags(m.Rec, m.Flags);
    SetRecSavedFlags(m.Rec, m.SavedFlags);
  }
}

void Regenerate(int op, const std::string& how, std::vector<int>* regen) {
  const TCamOp& rec = Ops().Cam[op];
  Log("Ops:Regenerating Op by " + how + " (OpNum:" + std::to_string(op) + ", OpName:" + rec.Name +
      ", La1:" + std::to_string(rec.La1) + ", La2" + std::to_string(rec.La2) + ", OpType:" +
      std::to_string(rec.OpType) + ")");
  const int type = Ops().Cam[op].OpType;
  // Sub-operations have no parents of their own: their pocket regenerates them.
  if (type != 1 && type != 2 && type != 5) return;
  DropDeadRefs(Ops(), op);
  if (Ops().Cam[op].Parents.empty()) {
    DeleteAllChildren(Ops(), op);
    DeleteSubOps(op, regen);
    Log("Sys:Delete CamOp:" + std::to_string(op));
    DeleteOp(Ops(), op, regen);
    return;
  }
  const TOpGenerator* generator = OpGeneratorOf(type);
  if (generator == nullptr) {
    Log("Err:Regen FAILED, no generator for OpType:" + std::to_string(type) + " (OpNum:" + std::to_string(op) + ")");
    Ops().Cam[op].Status = 1;
    return;
  }
  const std::string word = OpTypeWord(type);
  Log("Ops:Regen " + word + " Start (OpNum:" + std::to_string(op) + ")");
  DeleteAllChildren(Ops(), op);
  const std::vector<TMarkedParent> marked = MarkParents(op);
  if (generator->FillDialog != nullptr) generator->FillDialog(op);
  const int previous = Ops().Index;
  const bool wasEdit = Glob.OpEdit;
  Glob.OpRegen = true;
  Glob.OpEdit = true;
  Ops().Index = op;
  FinishOp(generator->Run());
  Ops().Index = previous;
  Glob.OpRegen = false;
  Glob.OpEdit = wasEdit;
  RestoreMarks(marked);
  Log("Ops:Regen " + word + " End");
}

bool Shown(int type) {
  return (type == 1 && Glob.OpShowContours) || (type == 2 && Glob.OpShowPockets) || (type == 5 && Glob.OpShowSurfaces);
}

// The list behind the editing commands' names.
class TProgramCamOps : public TCamOpList {
 public:
  int CamCnt() const override { return Ops().CamCnt; }
  std::vector<uint8_t> OpOfObject(Adr obj) const override { return ::OpOfObject(Ops(), obj); }
  void AddParent(Adr obj, int op) override { ::AddParent(Ops(), obj, op); }
  void DeleteParent(Adr obj, int op) override { ::DeleteParent(Ops(), obj, op); }
  void AddChild(Adr obj, int op) override { ::AddChild(Ops(), obj, op); }
  void DeleteChild(Adr obj, int op) override { ::DeleteChild(Ops(), obj, op); }
  void DeleteAllChildren(int op) override { ::DeleteAllChildren(Ops(), op); }
  void DeleteOp(int op) override {
    ::DeleteOp(Ops(), op);
    ::CamOpsToPanel();
  }
  void SolveCamOpRegen(const std::vector<int>& opsToReg) override { ::SolveCamOpRegen(opsToReg); }
  void CamOpsToPanel() override { ::CamOpsToPanel(); }
  uint8_t Status(int op) const override { return Valid(op) ? Ops().Cam[op].Status : 0; }
  void SetStatus(int op, uint8_t status) override {
    if (Valid(op)) Ops().Cam[op].Status = status;
  }
  int MasterOp(int op) const override { return Valid(op) ? Ops().Cam[op].MasterOp : -1; }
  int OpType(int op) const override { return Valid(op) ? Ops().Cam[op].OpType : 0; }
  int ParCnt(int op) const override { return Valid(op) ? int(Ops().Cam[op].Parents.size()) : 0; }
  int ChilCnt(int op) const override { return Valid(op) ? int(Ops().Cam[op].Childs.size()) : 0; }
  std::string Name(int op) const override { return Valid(op) ? Ops().Cam[op].Name : std::string(); }
  void InvertSousledne(int op) override {
    if (Valid(op)) Ops().Cam[op].Sousledne = !Ops().Cam[op].Sousledne;
  }

 private:
  static bool Valid(int op) { return op >= 0 && op < MaxCamOps; }
};

}  // namespace

const char* OpTypeWord(int type) {
  switch (type) {
    case 1: return "ContourOp";
    case 2: return "PocketOp";
    default: return "SurfaceOp";
  }
}

void SolveCamOpRegen(const std::vector<int>& opsToReg) {
  if (Glob.OpNew || opsToReg.empty()) return;
  std::vector<int> queue;
  for (int op : opsToReg) {
    if (op >= 0 && op < Ops().CamCnt && std::find(queue.begin(), queue.end(), op) == queue.end()) queue.push_back(op);
  }
  if (!Glob.AutoRegen || Glob.OpRegen) {
    for (int op : queue) {
      if (!(Glob.OpRegen && op == Ops().Index)) Ops().Cam[op].Status = 1;
    }
    return;
  }
  while (!queue.empty()) {
    const int op = queue.front();
    queue.erase(queue.begin());
    Regenerate(op, "Num", &queue);
  }
}

void RegenOpByNum(int op, std::vector<int>* regen) {
  if (op < 0 || op >= Ops().CamCnt) return;
  Regenerate(op, "Num", regen);
}

void RegenOpsByLayer(int la) {
  if (!Glob.AutoRegen || Glob.OpNew || Glob.OpEdit) return;
  std::vector<int> queue = OpsOfLayer(Ops(), la);
  while (!queue.empty()) {
    const int op = queue.front();
    queue.erase(queue.begin());
    Regenerate(op, "La", &queue);
  }
  CamOpsToPanel();
}

void PutOpOnRegen(TCamOpList& ops, int op) {
  const int type = ops.OpType(op);
  if (type == OpTypeRoughSubOp || type == OpTypeFinishSubOp) return;
  std::vector<int>& regen = MainVars.OpsToReg;
  if (std::find(regen.begin(), regen.end(), op) != regen.end()) return;
  regen.push_back(op);
  Log("Ops:Adding OpNum:" + std::to_string(op) + " to regen");
}

void MarkOpToolpathsEdited(TCamOpList& ops, int op) {
  const std::vector<int>& regen = MainVars.OpsToReg;
  const bool regenerated = std::find(regen.begin(), regen.end(), op) != regen.end();
  if (!(regenerated && Glob.AutoRegen)) ops.SetStatus(op, OpStatusToolpathsEdited);
}

void SolveOpsToRegOf(TCamOpList& ops) {
  const std::vector<int> regen = std::move(MainVars.OpsToReg);
  MainVars.OpsToReg.clear();
  ops.SolveCamOpRegen(regen);
  ops.CamOpsToPanel();
}

void ApplyStandardEditReport(TCamOpList& ops) {
  std::vector<int> childEdited;
  for (int e = 0; e < Glob.OpEditAdrCnt; ++e) {
    const TEditAdr& entry = Glob.OpEditAdr[e];
    const int count = std::min<int>(ops.CamCnt(), static_cast<int>(entry.Relations.size()));
    for (int op = 0; op < count; ++op) {
      if (entry.Relations[op] == orParent) {
        ops.DeleteParent(entry.Orig, op);
        for (Adr n : entry.New) ops.AddParent(n, op);
        PutOpOnRegen(ops, op);
      } else if (entry.Relations[op] == orChild) {
        ops.DeleteChild(entry.Orig, op);
        for (Adr n : entry.New) ops.AddChild(n, op);
        childEdited.push_back(op);
      }
    }
  }
  // Once every source has been reported: an operation whose sources changed too is regenerated.
  for (int op : childEdited) MarkOpToolpathsEdited(ops, op);
  SolveOpsToRegOf(ops);
}

std::vector<TOpPanelItem> OpPanelItems(const TOpList& list) {
  std::vector<TOpPanelItem> items;
  for (int op = 0; op < list.CamCnt; ++op) {
    const TCamOp& rec = list.Cam[op];
    if (Shown(rec.OpType)) items.push_back(TOpPanelItem{op, rec.Name, rec.Status});
  }
  return items;
}

uint32_t OpStatusColour(uint8_t status) {
  if (status == 0) return 0x008000;
  if (status == 3) return 0xFF0000;
  return 0xFFA500;
}

void CamOpsToPanel() { MainVars.Ports.Ui->RefreshOpPanel(); }

TCamOpList* ProgramCamOps() {
  static TProgramCamOps list;
  return &list;
}

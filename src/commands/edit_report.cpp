// The edit report and its application to the CAM operation list.
#include "commands/edit_report.h"

#include <algorithm>
#include <string>

#include "cam/op_regen.h"
#include "commands/com_cam_ops.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {

TCamOpList& Ops() { return *MainVars.CamOps; }

void MarkToolpathsEdited(int op) { MarkOpToolpathsEdited(Ops(), op); }

void AppendOnce(std::vector<int>& ops, int op) {
  if (std::find(ops.begin(), ops.end(), op) == ops.end()) ops.push_back(op);
}

// The record leaves every operation; an operation left with no parent or no child is collected.
void LeaveOperations(Adr rec, std::vector<int>& emptied) {
  TCamOpList& ops = *MainVars.CamOps;
  ForEachOp(ops.OpOfObject(rec), [&](int op, uint8_t relation) {
    if (relation == orParent) {
      ops.DeleteParent(rec, op);
      if (ops.ParCnt(op) == 0) AppendOnce(emptied, op);
    } else {
      ops.DeleteChild(rec, op);
      if (ops.ChilCnt(op) == 0) AppendOnce(emptied, op);
    }
  });
}

// From the highest index down, so that every deletion removes the operation collected: first its
// sub-operations (right after it), last to first, then its toolpaths and itself.
void DeleteOperations(std::vector<int> emptied) {
  TCamOpList& ops = *MainVars.CamOps;
  std::sort(emptied.rbegin(), emptied.rend());
  for (int op : emptied) {
    int last = op;
    while (last + 1 < ops.CamCnt() && ops.MasterOp(last + 1) == op) ++last;
    for (int sub = last; sub > op; --sub) {
      Log("Sys:Delete CamOp (OpNum:" + std::to_string(sub) + ", OpName:" + ops.Name(sub) + ")");
      ops.DeleteOp(sub);
    }
    Log("Sys:Delete CamOp:" + std::to_string(op));
    ops.DeleteAllChildren(op);
    ops.DeleteOp(op);
  }
}

}  // namespace

void StartEditReport() {
  Glob.OpEditAdrCnt = 0;
  Glob.OpEditAdr.clear();
}

int AddEditEntry(Adr orig, Adr temp, std::vector<Adr> news) {
  Glob.OpEditAdr.resize(Glob.OpEditAdrCnt);
  std::vector<uint8_t> relations = Ops().CamCnt() > 0 ? Ops().OpOfObject(orig) : std::vector<uint8_t>{};
  Glob.OpEditAdr.push_back(TEditAdr{orig, temp, std::move(news), std::move(relations)});
  return Glob.OpEditAdrCnt++;
}

void DropLastEditEntry() {
  if (Glob.OpEditAdrCnt == 0) return;
  --Glob.OpEditAdrCnt;
  Glob.OpEditAdr.resize(Glob.OpEditAdrCnt);
}

int EditEntryOfTemp(Adr temp, int from) {
  const int count = Glob.OpEditAdrCnt;
  for (int k = 0; k < count; ++k) {
    const int i = (std::max(from, 0) + k) % count;
    if (Glob.OpEditAdr[i].Temp == temp) return i;
  }
  return -1;
}

void PutOnRegen(int op) { PutOpOnRegen(Ops(), op); }

void SolveOpsToReg() { SolveOpsToRegOf(Ops()); }

void RemoveFromOperations(const std::vector<Adr>& doomed) {
  std::vector<int> emptied;
  for (Adr rec : doomed) LeaveOperations(rec, emptied);
  DeleteOperations(emptied);
}

void ApplyEditReport() { ApplyStandardEditReport(Ops()); }

std::vector<Adr> ApplyReplacementReport(const std::function<Adr(Adr)>& resultOf) {
  std::vector<TEditAdr> replaced;
  std::vector<Adr> results;
  for (int e = 0; e < Glob.OpEditAdrCnt; ++e) {
    TEditAdr& entry = Glob.OpEditAdr[e];
    const Adr result = resultOf(entry.Orig);
    results.push_back(result);
    if (result != entry.Orig) {
      entry.New = {result};
      replaced.push_back(entry);
    } else {
      ForEachOp(entry.Relations, [](int op, uint8_t relation) {
        if (relation == orParent) PutOnRegen(op);
      });
    }
  }
  Glob.OpEditAdr = std::move(replaced);
  Glob.OpEditAdrCnt = static_cast<int>(Glob.OpEditAdr.size());
  ApplyEditReport();
  return results;
}

void ReportMovedRecords(const std::vector<Adr>& moved, bool childStatus) {
  if (Ops().CamCnt() > 0) {
    for (Adr rec : moved) {
      ForEachOp(Ops().OpOfObject(rec), [&](int op, uint8_t relation) {
        if (relation == orParent) {
          PutOnRegen(op);
        } else if (childStatus) {
          MarkToolpathsEdited(op);
        }
      });
    }
  }
  SolveOpsToReg();
}

void ReportAddedRecords(bool childStatus) {
  for (int e = 0; e < Glob.OpEditAdrCnt; ++e) {
    const TEditAdr& entry = Glob.OpEditAdr[e];
    ForEachOp(entry.Relations, [&](int op, uint8_t relation) {
      if (relation == orParent) {
        for (Adr n : entry.New) Ops().AddParent(n, op);
        PutOnRegen(op);
      } else {
        for (Adr n : entry.New) Ops().AddChild(n, op);
        if (childStatus) MarkToolpathsEdited(op);
      }
    });
  }
}

void EndEditReport() {
  EndOpEdit();
  if (!MainVars.OpsToReg.empty()) SolveOpsToReg();
  StartEditReport();
}

// A small CAM operation list behind the names the editing commands report to: it records parents,
// children, statuses, regeneration requests and deletions, and keeps record identities with their
// generations, so that a stale address is seen as what it is.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "model/records/arena.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"

struct TTestOp {
  std::string Name;
  int OpType = 1;
  int MasterOp = -1;
  uint8_t Status = 0;
  bool Sousledne = false;
  struct TRef {
    Adr Rec;
    uint32_t Generation;
  };
  std::vector<TRef> Parents, Children;
};

class TTestOpList : public TCamOpList {
 public:
  std::vector<TTestOp> Ops;
  std::vector<std::vector<int>> RegenRequests;  // every SolveCamOpRegen's list (empty ones too)
  std::vector<std::string> Deleted;              // names of deleted operations, in order
  int PanelRebuilds = 0;

  int Add(const std::string& name, int type = 1, int master = -1) {
    Ops.push_back(TTestOp{name, type, master, 0, false, {}, {}});
    return static_cast<int>(Ops.size()) - 1;
  }

  int CamCnt() const override { return static_cast<int>(Ops.size()); }
  std::vector<uint8_t> OpOfObject(Adr obj) const override {
    std::vector<uint8_t> result(Ops.size(), orNone);
    for (size_t i = 0; i < Ops.size(); ++i) {
      if (Holds(Ops[i].Children, obj)) result[i] = orChild;
      if (Holds(Ops[i].Parents, obj)) result[i] = orParent;
    }
    return result;
  }
  void AddParent(Adr obj, int op) override { AddRef(Ops[op].Parents, obj); }
  void DeleteParent(Adr obj, int op) override { Remove(Ops[op].Parents, obj); }
  void AddChild(Adr obj, int op) override { AddRef(Ops[op].Children, obj); }
  void DeleteChild(Adr obj, int op) override { Remove(Ops[op].Children, obj); }
  void DeleteAllChildren(int op) override {
    for (const TTestOp::TRef& ref : Ops[op].Children) {
      if (Live(ref)) DeleteRec(ref.Rec, MainVars.DataStart, MainVars.DataEnd);
    }
    Ops[op].Children.clear();
  }
  void DeleteOp(int op) override {
    Deleted.push_back(Ops[op].Name);
    Ops.erase(Ops.begin() + op);
  }
  void SolveCamOpRegen(const std::vector<int>& opsToReg) override { RegenRequests.push_back(opsToReg); }
  void CamOpsToPanel() override { ++PanelRebuilds; }
  uint8_t Status(int op) const override { return Ops[op].Status; }
  void SetStatus(int op, uint8_t status) override { Ops[op].Status = status; }
  int MasterOp(int op) const override { return Ops[op].MasterOp; }
  int OpType(int op) const override { return Ops[op].OpType; }
  int ParCnt(int op) const override { return static_cast<int>(Ops[op].Parents.size()); }
  int ChilCnt(int op) const override { return static_cast<int>(Ops[op].Children.size()); }
  std::string Name(int op) const override { return Ops[op].Name; }
  void InvertSousledne(int op) override { Ops[op].Sousledne = !Ops[op].Sousledne; }

  // The live records of a list, in order.
  std::vector<Adr> LiveParents(int op) const { return LiveOf(Ops[op].Parents); }
  std::vector<Adr> LiveChildren(int op) const { return LiveOf(Ops[op].Children); }
  // Whether every reference still names the record it was given.
  bool NamesNoDeadRecord() const {
    for (const TTestOp& op : Ops) {
      for (const auto* list : {&op.Parents, &op.Children}) {
        for (const TTestOp::TRef& ref : *list) {
          if (!Live(ref)) return false;
        }
      }
    }
    return true;
  }

 private:
  static bool Live(const TTestOp::TRef& ref) {
    return ArenaIsLive(ref.Rec) && ArenaGeneration(ref.Rec) == ref.Generation;
  }
  static bool Holds(const std::vector<TTestOp::TRef>& list, Adr obj) {
    return std::any_of(list.begin(), list.end(), [&](const TTestOp::TRef& r) { return r.Rec == obj && Live(r); });
  }
  static void AddRef(std::vector<TTestOp::TRef>& list, Adr obj) {
    if (!Holds(list, obj)) list.push_back({obj, ArenaGeneration(obj)});
  }
  static void Remove(std::vector<TTestOp::TRef>& list, Adr obj) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const TTestOp::TRef& r) { return r.Rec == obj; }),
               list.end());
  }
  static std::vector<Adr> LiveOf(const std::vector<TTestOp::TRef>& list) {
    std::vector<Adr> recs;
    for (const TTestOp::TRef& ref : list) {
      if (Live(ref)) recs.push_back(ref.Rec);
    }
    return recs;
  }
};

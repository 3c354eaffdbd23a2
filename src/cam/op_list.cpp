// The CAM operation list: references, the record index, deleting and renumbering.
#include "cam/op_list.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "model/entities/entity_common.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

std::string OpTail(const TOpList& list, int op) {
  return ", OpNum:" + std::to_string(op) + ", OpName:" + list.Cam[op].Name + ")";
}

bool ValidRecord(int op) { return op >= 0 && op < MaxCamOps; }

// The live roles of rec, in the index.
void AddRole(TOpList& list, const TOpRef& ref, int op, bool child) {
  std::vector<TOpRole>& roles = list.Roles[ref.Rec];
  // An address handed out again: the roles of its former record are no longer its.
  std::erase_if(roles, [&](const TOpRole& r) { return r.Generation != ref.Generation; });
  roles.push_back(TOpRole{op, child, ref.Generation});
}

void RemoveRole(TOpList& list, const TOpRef& ref, int op, bool child) {
  const auto at = list.Roles.find(ref.Rec);
  if (at == list.Roles.end()) return;
  std::vector<TOpRole>& roles = at->second;
  const auto role = std::find_if(roles.begin(), roles.end(), [&](const TOpRole& r) {
    return r.Op == op && r.Child == child && r.Generation == ref.Generation;
  });
  if (role != roles.end()) roles.erase(role);
  if (roles.empty()) list.Roles.erase(at);
}

std::vector<TOpRef>& RefsOf(TOpList& list, int op, bool child) {
  return child ? list.Cam[op].Childs : list.Cam[op].Parents;
}

// Whether the index holds the role: the list itself need not be searched.
bool HasRole(const TOpList& list, const TOpRef& ref, int op, bool child) {
  const auto at = list.Roles.find(ref.Rec);
  if (at == list.Roles.end()) return false;
  return std::any_of(at->second.begin(), at->second.end(), [&](const TOpRole& r) {
    return r.Op == op && r.Child == child && r.Generation == ref.Generation;
  });
}

bool AddRef(TOpList& list, Adr obj, int op, bool child) {
  const TOpRef ref = RefOf(obj);
  if (HasRole(list, ref, op, child)) return false;
  std::vector<TOpRef>& refs = RefsOf(list, op, child);
  refs.push_back(ref);
  AddRole(list, ref, op, child);
  return true;
}

// obj may be gone already (an edit report is applied after the command freed its originals): a
// dead reference at its address is taken as its own, and a live one only with obj's generation.
bool RemoveRef(TOpList& list, Adr obj, int op, bool child) {
  const uint32_t generation = ArenaGeneration(obj);
  std::vector<TOpRef>& refs = RefsOf(list, op, child);
  const auto at = std::find_if(refs.begin(), refs.end(), [&](const TOpRef& r) {
    return r.Rec == obj && (r.Generation == generation || !OpRefLive(r));
  });
  if (at == refs.end()) return false;
  const TOpRef ref = *at;
  refs.erase(at);
  RemoveRole(list, ref, op, child);
  return true;
}

void DropRoles(TOpList& list, int op) {
  for (bool child : {false, true}) {
    for (const TOpRef& ref : RefsOf(list, op, child)) RemoveRole(list, ref, op, child);
  }
}

// The groups of the drawing by the first and by the last record of their member lists; made once,
// only when a record to delete does not stand in the drawing's own list.
struct TGroupEnds {
  bool Made = false;
  std::unordered_map<Adr, Adr> ByHead, ByTail;
  void Make() {
    if (Made) return;
    Made = true;
    ForEachDeep(MainVars.DataStart, [&](Adr rec) {
      if (RecKind(rec) == KindGroup && GroupStart(rec) != 0) {
        ByHead[GroupStart(rec)] = rec;
        ByTail[GroupEnd(rec)] = rec;
      }
      return true;
    });
  }
};

// The group whose member list holds rec, 0 for the drawing's list: walks both ways at once to the
// nearer end of the list.
Adr OwnerOf(Adr rec, TGroupEnds& ends) {
  Adr forward = rec, backward = rec;
  for (;;) {
    const Adr next = RecNext(forward);
    if (next == 0) {
      if (forward == MainVars.DataEnd) return 0;
      ends.Make();
      const auto at = ends.ByTail.find(forward);
      return at == ends.ByTail.end() ? 0 : at->second;
    }
    const Adr prev = RecPrev(backward);
    if (prev == 0) {
      if (backward == MainVars.DataStart) return 0;
      ends.Make();
      const auto at = ends.ByHead.find(backward);
      return at == ends.ByHead.end() ? 0 : at->second;
    }
    forward = next;
    backward = prev;
  }
}

// Deletes the records from whatever list holds them. Owners are found first, while every record
// is there: one walk per run of neighbouring records, the run's others taking its answer. A record
// freed meanwhile with its group is passed over.
void DeleteRecordsDeep(const std::vector<TOpRef>& recs) {
  std::unordered_map<Adr, Adr> owner;  // live record to delete -> its group (0: the drawing)
  std::unordered_set<Adr> doomed;
  for (const TOpRef& ref : recs) {
    if (OpRefLive(ref)) doomed.insert(ref.Rec);
  }
  TGroupEnds ends;
  for (Adr rec : doomed) {
    const Adr next = RecNext(rec);
    if (next != 0 && doomed.count(next) != 0) continue;  // not the last of its run
    const Adr group = OwnerOf(rec, ends);
    for (Adr r = rec; r != 0 && doomed.count(r) != 0 && owner.count(r) == 0; r = RecPrev(r)) owner[r] = group;
  }
  for (const TOpRef& ref : recs) {
    if (!OpRefLive(ref) || owner.count(ref.Rec) == 0) continue;
    const Adr group = owner[ref.Rec];
    if (group == 0) {
      DeleteRec(ref.Rec, MainVars.DataStart, MainVars.DataEnd);
      continue;
    }
    Adr start = GroupStart(group), end = GroupEnd(group);
    DeleteRec(ref.Rec, start, end);
    SetGroupStart(group, start);
    SetGroupEnd(group, end);
    SetGroupCount(group, std::max(0, GroupCount(group) - 1));
  }
}

// Renumbers a list of operation numbers after op was removed.
void RenumberAfter(std::vector<int>& numbers, int op) {
  std::erase(numbers, op);
  for (int& n : numbers) {
    if (n > op) --n;
  }
}

}  // namespace

bool OpRefLive(const TOpRef& ref) {
  return ref.Rec != 0 && ArenaIsLive(ref.Rec) && ArenaGeneration(ref.Rec) == ref.Generation;
}

TOpRef RefOf(Adr rec) { return TOpRef{rec, ArenaGeneration(rec)}; }

void ResetOpList(TOpList& list) { list = TOpList{}; }

void ClearCamOp(TOpList& list, int op) {
  if (!ValidRecord(op)) return;
  DropRoles(list, op);
  list.Cam[op] = TCamOp{};
}

std::vector<uint8_t> OpOfObject(const TOpList& list, Adr obj) {
  std::vector<uint8_t> result(list.CamCnt, orNone);
  const auto at = list.Roles.find(obj);
  if (at == list.Roles.end()) return result;
  const uint32_t generation = ArenaGeneration(obj);
  if (generation == 0) return result;
  for (const TOpRole& role : at->second) {
    if (role.Generation != generation || role.Op >= list.CamCnt) continue;
    uint8_t& r = result[role.Op];
    r = role.Child ? (r == orParent ? orParent : orChild) : orParent;
  }
  return result;
}

void AddParent(TOpList& list, Adr obj, int op) {
  if (!ValidRecord(op) || !ArenaIsLive(obj)) return;
  if (!AddRef(list, obj, op, false)) {
    Log("Ops:Parrent Adr:" + std::to_string(obj) + " already exist in OpNum:" + std::to_string(op) + ", exit");
    return;
  }
  Log("Ops:Adding parent (Adr:" + std::to_string(obj) + OpTail(list, op));
}

void AddChild(TOpList& list, Adr obj, int op) {
  if (!ValidRecord(op) || !ArenaIsLive(obj)) return;
  if (!AddRef(list, obj, op, true)) {
    Log("Ops:Child:" + std::to_string(obj) + " already exist in OpNum:" + std::to_string(op) + ", exit");
    return;
  }
  Log("Ops:Adding child (Adr:" + std::to_string(obj) + OpTail(list, op));
}

void DeleteParent(TOpList& list, Adr obj, int op) {
  if (!ValidRecord(op) || !RemoveRef(list, obj, op, false)) return;
  Log("Ops:Deleting parent (Adr:" + std::to_string(obj) + OpTail(list, op));
}

void DeleteChild(TOpList& list, Adr obj, int op) {
  if (!ValidRecord(op) || !RemoveRef(list, obj, op, true)) return;
  Log("Ops:Deleting child (Adr:" + std::to_string(obj) + OpTail(list, op));
}

void DeleteAllChildren(TOpList& list, int op) {
  if (!ValidRecord(op)) return;
  Log("Ops:Deleting all childs (OpNum:" + std::to_string(op) + ", OpName:" + list.Cam[op].Name + ")");
  std::vector<TOpRef> childs = std::move(list.Cam[op].Childs);
  list.Cam[op].Childs.clear();
  for (const TOpRef& ref : childs) {
    RemoveRole(list, ref, op, true);
    Log("Ops:Deleting child (Adr:" + std::to_string(ref.Rec) + ")");
  }
  DeleteRecordsDeep(childs);
}

void AddChildrenToSubOp(TOpList& list, int op, Adr first) {
  if (first == 0) {
    Log("Err:FAILED Add obj to SubOp (Adr:0)");
    return;
  }
  Log("Ops:Adding Child to SubOp (SubOpId:" + std::to_string(op) + ", Adr:" + std::to_string(first) + ")");
  for (Adr rec = first; rec != 0; rec = RecNext(rec)) AddChild(list, rec, op);
}

void DeleteOp(TOpList& list, int op, std::vector<int>* regen) {
  if (op < 0 || op >= list.CamCnt) {
    Log("Err:DeleteOp FAILED, OpNum outside the list (OpNum:" + std::to_string(op) + ", OpCount:" +
        std::to_string(list.CamCnt) + ")");
    return;
  }
  DropRoles(list, op);
  // The roles of the later operations move down with them.
  for (int k = op + 1; k < MaxCamOps; ++k) {
    for (bool child : {false, true}) {
      for (const TOpRef& ref : RefsOf(list, k, child)) {
        const auto at = list.Roles.find(ref.Rec);
        if (at == list.Roles.end()) continue;
        for (TOpRole& role : at->second) {
          if (role.Op == k && role.Child == child) role.Op = k - 1;
        }
      }
    }
  }
  list.Cam.erase(list.Cam.begin() + op);
  list.Cam.emplace_back();
  --list.CamCnt;
  for (TCamOp& rec : list.Cam) {
    if (rec.MasterOp == op) {
      rec.MasterOp = -1;
    } else if (rec.MasterOp > op) {
      --rec.MasterOp;
    }
  }
  if (list.Index == op) {
    list.Index = -1;
  } else if (list.Index > op) {
    --list.Index;
  }
  RenumberAfter(MainVars.OpsToReg, op);
  if (regen != nullptr) RenumberAfter(*regen, op);
  if (Glob.AutoLayNum) RecalcLastLa(list);
}

TDeadRefs DropDeadRefs(TOpList& list, int op) {
  TDeadRefs lost;
  if (!ValidRecord(op)) return lost;
  for (bool child : {false, true}) {
    std::vector<TOpRef>& refs = RefsOf(list, op, child);
    for (size_t i = 0; i < refs.size();) {
      if (OpRefLive(refs[i])) {
        ++i;
        continue;
      }
      Log(std::string(child ? "Err:Dead child" : "Err:Dead parent") + " dropped (Adr:" +
          std::to_string(refs[i].Rec) + OpTail(list, op));
      RemoveRole(list, refs[i], op, child);
      refs.erase(refs.begin() + static_cast<long>(i));
      (child ? lost.Child : lost.Parent) = true;
    }
  }
  if (lost.Child) list.Cam[op].Status = OpStatusToolpathsEdited;
  return lost;
}

bool LayerHasOps(const TOpList& list, int la) { return !OpsOfLayer(list, la).empty(); }

std::vector<int> OpsOfLayer(const TOpList& list, int la) {
  std::vector<int> ops;
  for (int op = 0; op < list.CamCnt; ++op) {
    if (list.Cam[op].La1 == la || list.Cam[op].La2 == la) ops.push_back(op);
  }
  return ops;
}

void SetLayerDepth(TOpList& list, int la, Extended depth) {
  for (int op : OpsOfLayer(list, la)) list.Cam[op].Depth = depth;
}

void RecalcLastLa(TOpList& list) {
  int last = 1;
  for (int op = 0; op < list.CamCnt; ++op) last = std::max({last, list.Cam[op].La1, list.Cam[op].La2});
  list.LastLa = std::min(last, ToolCount);
  list.LastTID = Glob.Tool[list.LastLa].TID;
}

std::string OpStatusText(uint8_t status) {
  switch (status) {
    case 0: return "operace OK";
    case 1: return "Operace není aktuální, objekt(y) editovány";
    case 2: return "Dráhy aktuální, obsahuje chyby";
    case 3: return "Chyba, nebylo možné generovat dráhy";
    default: return "Neaktuální, Dráhy byly editovány";
  }
}

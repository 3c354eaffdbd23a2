// The CAM operation list: references, the record index, deleting and renumbering.
#include "cam/op_list.h"

#include <algorithm>
#include <unordered_map>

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

// The index position of obj in refs (live references only); -1 when none.
int FindRef(const std::vector<TOpRef>& refs, const TOpRef& ref) {
  const auto at = std::find(refs.begin(), refs.end(), ref);
  return at == refs.end() ? -1 : static_cast<int>(at - refs.begin());
}

bool AddRef(TOpList& list, Adr obj, int op, bool child) {
  const TOpRef ref = RefOf(obj);
  std::vector<TOpRef>& refs = RefsOf(list, op, child);
  if (FindRef(refs, ref) >= 0) return false;
  refs.push_back(ref);
  AddRole(list, ref, op, child);
  return true;
}

bool RemoveRef(TOpList& list, Adr obj, int op, bool child) {
  const TOpRef ref = RefOf(obj);
  std::vector<TOpRef>& refs = RefsOf(list, op, child);
  const int at = FindRef(refs, ref);
  if (at < 0) return false;
  refs.erase(refs.begin() + at);
  RemoveRole(list, ref, op, child);
  return true;
}

void DropRoles(TOpList& list, int op) {
  for (bool child : {false, true}) {
    for (const TOpRef& ref : RefsOf(list, op, child)) RemoveRole(list, ref, op, child);
  }
}

// Where a record stands: the drawing list (Group 0) or a group's member list.
struct TOwner {
  Adr Group = 0;
};

// The last record of rec's list, walking forward; memo holds the answer for every record walked
// before, so that a run of records costs one walk.
Adr TailOf(Adr rec, std::unordered_map<Adr, Adr>& memo) {
  std::vector<Adr> walked;
  Adr tail = rec;
  for (;;) {
    const auto known = memo.find(tail);
    if (known != memo.end()) {
      tail = known->second;
      break;
    }
    walked.push_back(tail);
    const Adr next = RecNext(tail);
    if (next == 0) break;
    tail = next;
  }
  for (Adr w : walked) memo[w] = tail;
  return tail;
}

// The group whose member list ends at tail; 0 when none (one walk of the drawing, made once).
Adr GroupOfTail(Adr tail, std::unordered_map<Adr, Adr>& groupsByTail, bool& mapped) {
  if (!mapped) {
    mapped = true;
    ForEachDeep(MainVars.DataStart, [&](Adr rec) {
      if (RecKind(rec) == KindGroup && GroupStart(rec) != 0) groupsByTail[GroupEnd(rec)] = rec;
      return true;
    });
  }
  const auto at = groupsByTail.find(tail);
  return at == groupsByTail.end() ? 0 : at->second;
}

// Deletes the records from whatever list holds them. Owners are found first, while every record
// is there; a record freed meanwhile with its group is passed over.
void DeleteRecordsDeep(const std::vector<TOpRef>& recs) {
  std::unordered_map<Adr, Adr> tails, groupsByTail;
  bool mapped = false;
  std::vector<std::pair<TOpRef, TOwner>> owned;
  owned.reserve(recs.size());
  for (const TOpRef& ref : recs) {
    if (!OpRefLive(ref)) continue;
    const Adr tail = TailOf(ref.Rec, tails);
    const Adr group = tail == MainVars.DataEnd ? 0 : GroupOfTail(tail, groupsByTail, mapped);
    owned.push_back({ref, TOwner{group}});
  }
  for (const auto& [ref, owner] : owned) {
    if (!OpRefLive(ref)) continue;
    if (owner.Group == 0) {
      DeleteRec(ref.Rec, MainVars.DataStart, MainVars.DataEnd);
      continue;
    }
    Adr start = GroupStart(owner.Group), end = GroupEnd(owner.Group);
    DeleteRec(ref.Rec, start, end);
    SetGroupStart(owner.Group, start);
    SetGroupEnd(owner.Group, end);
    SetGroupCount(owner.Group, std::max(0, GroupCount(owner.Group) - 1));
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

void RebuildOpIndex(TOpList& list) {
  list.Roles.clear();
  for (int op = 0; op < MaxCamOps; ++op) {
    for (bool child : {false, true}) {
      for (const TOpRef& ref : RefsOf(list, op, child)) list.Roles[ref.Rec].push_back(TOpRole{op, child, ref.Generation});
    }
  }
}

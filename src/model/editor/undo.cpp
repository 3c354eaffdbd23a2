// The undo ring: snapshots of the drawing list, the ring's layout, UNDO's restore and the debug dump.
#include "model/editor/undo.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/entities/entity_common.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

int RingSizeFor(int maxUndo) {
  return std::clamp(maxUndo, 1, UndoTabSize);
}

// The snapshots the ring holds as far as its layout allows (a ring never laid out holds none).
int HeldCount() {
  if (MainVars.UndoRingSize < 1) return 0;
  return std::clamp(MainVars.UndoCount, 0, MainVars.UndoRingSize);
}

// The slot k places before UndoIndex (k = 1: the newest snapshot); always inside the ring.
int SlotBefore(int k) {
  const int size = MainVars.UndoRingSize;
  return ((MainVars.UndoIndex - k) % size + size) % size;
}

void FreeSlot(UndoRec& slot) {
  FreeList(slot.StartUndo, slot.EndUndo);
  slot = UndoRec{};
}

// The ring follows Glob.MaxUndo even when whoever changed it did not call ResizeUndo.
void FollowMaxUndo() {
  if (MainVars.UndoRingSize != RingSizeFor(Glob.MaxUndo)) ResizeUndo(Glob.MaxUndo);
}

// A copy of rec's bytes without what rec owns: a group's member list and a text's outline group
// stay empty for CopyRecords to fill, so that a copy never owns records of the source.
Adr CloneBare(Adr rec) {
  const Adr copy = CloneRecord(rec);
  if (copy == 0) return 0;
  if (RecKind(copy) == KindGroup) {
    SetGroupStart(copy, 0);
    SetGroupEnd(copy, 0);
  } else if (RecKind(copy) == KindText && RecSize(copy) >= TextRecSize) {
    SetTextAdrGroup(copy, 0);
  }
  return copy;
}

bool OwnsRecords(Adr rec) {
  return (RecKind(rec) == KindGroup && GroupStart(rec) != 0) || TextOwnedGroup(rec) != 0;
}

// A record and its copy.
struct TCopyPair {
  Adr From, To;
};
using TCopyPairs = std::vector<TCopyPair>;

// Appends bare copies of the list from first to (startAdr, endAdr); owners collects those that
// own records, pairs (when given) every record with its copy. False when the arena ran out (what
// was appended stays in the list).
bool CopyLevel(Adr first, Adr& startAdr, Adr& endAdr, TCopyPairs& owners, TCopyPairs* pairs) {
  for (Adr rec = first; rec != 0; rec = RecNext(rec)) {
    const Adr copy = CloneBare(rec);
    if (copy == 0) return false;
    LinkRec(copy, startAdr, endAdr);
    if (OwnsRecords(rec)) owners.push_back({rec, copy});
    if (pairs != nullptr) pairs->push_back({rec, copy});
  }
  return true;
}

// Byte-exact copies of the list from first, at any depth, into the empty list (startAdr, endAdr),
// without recursion; pairs (when given) receives every record with its copy. At every moment the
// partial copy owns only copies, so when the arena runs out it is freed whole and false returned
// with the list empty.
bool CopyRecords(Adr first, Adr& startAdr, Adr& endAdr, TCopyPairs* pairs) {
  TCopyPairs owners;
  bool copied = CopyLevel(first, startAdr, endAdr, owners, pairs);
  while (copied && !owners.empty()) {
    const TCopyPair owner = owners.back();
    owners.pop_back();
    if (RecKind(owner.From) == KindGroup) {
      Adr memberStart = 0, memberEnd = 0;
      copied = CopyLevel(GroupStart(owner.From), memberStart, memberEnd, owners, pairs);
      SetGroupStart(owner.To, memberStart);
      SetGroupEnd(owner.To, memberEnd);
    } else {
      const Adr group = TextOwnedGroup(owner.From);
      const Adr copy = CloneBare(group);
      SetTextAdrGroup(owner.To, copy);
      copied = copy != 0;
      if (copied && OwnsRecords(group)) owners.push_back({group, copy});
      if (copied && pairs != nullptr) pairs->push_back({group, copy});
    }
  }
  if (!copied) {
    FreeList(startAdr, endAdr);
    if (pairs != nullptr) pairs->clear();
  }
  return copied;
}

// The copy of every record an operation names, found in one walk over the pairs: O(records + links).
std::unordered_map<Adr, TOpRef> CopiesOfNamed(const TOpList& list, const TCopyPairs& pairs) {
  std::unordered_map<Adr, TOpRef> copies;
  for (const TCamOp& op : list.Cam) {
    for (const TOpRef& ref : op.Parents) copies.emplace(ref.Rec, TOpRef{});
    for (const TOpRef& ref : op.Childs) copies.emplace(ref.Rec, TOpRef{});
  }
  for (const TCopyPair& pair : pairs) {
    const auto at = copies.find(pair.From);
    if (at != copies.end()) at->second = TOpRef{pair.To, ArenaGeneration(pair.To)};
  }
  return copies;
}

// Turns every reference of refs to its copy; a reference to a record no longer there is dropped
// with an "Err:" line.
void RemapRefs(std::vector<TOpRef>& refs, const std::unordered_map<Adr, TOpRef>& copies, const char* kind, int op,
               int slot) {
  size_t kept = 0;
  for (const TOpRef& ref : refs) {
    const auto at = copies.find(ref.Rec);
    if (!ArenaIsLive(ref.Rec) || ArenaGeneration(ref.Rec) != ref.Generation || at == copies.end() ||
        at->second.Rec == 0) {
      Log(std::string("Err:Undo:") + kind + " Obj=" + std::to_string(ref.Rec) + " in CamOp:" + std::to_string(op) +
          " no longer in the drawing, dropped");
      continue;
    }
    Log(std::string("Undo:") + kind + " Obj=" + std::to_string(ref.Rec) + " in CamOp:" + std::to_string(op) +
        " -> obj:" + std::to_string(at->second.Rec) + " UndoId:" + std::to_string(slot));
    refs[kept++] = at->second;
  }
  refs.resize(kept);
}

// The operation list travels with the snapshot, its parents and children turned to the copies;
// UNDO hands the slot's records themselves to the drawing, so they come back unchanged. The
// per-record "Undo:Obj=" lines are written only in a "debug" run: one line per record at every
// undoable command would push everything else out of the log.
void SnapshotOperations(UndoRec& slot, const TCopyPairs& pairs, int s) {
  const TOpList& live = MainVars.OpList;
  // Every field but the index, which the restore rebuilds for the records it then names.
  TOpList& copy = slot.Ops;
  copy.CamCnt = live.CamCnt;
  copy.CadCnt = live.CadCnt;
  copy.Cam = live.Cam;
  copy.Cad = live.Cad;
  copy.Index = live.Index;
  copy.LastLa = live.LastLa;
  copy.LastTID = live.LastTID;
  copy.LastHintIndex = live.LastHintIndex;
  if (live.Roles.empty()) return;
  if (Glob.DebugRun) {
    for (const TCopyPair& pair : pairs) {
      Log("Undo:Obj=" + std::to_string(pair.From) + " -> obj:" + std::to_string(pair.To));
    }
  }
  const std::unordered_map<Adr, TOpRef> copies = CopiesOfNamed(live, pairs);
  for (int op = 0; op < MaxCamOps; ++op) {
    RemapRefs(slot.Ops.Cam[op].Parents, copies, "Par", op, s);
    RemapRefs(slot.Ops.Cam[op].Childs, copies, "Chil", op, s);
  }
}

// The slot's records are the drawing now, at the addresses its references name.
void RestoreOperations(UndoRec& slot, int s) {
  MainVars.OpList = std::move(slot.Ops);
  TOpList& list = MainVars.OpList;
  for (int op = 0; op < MaxCamOps; ++op) {
    for (const TOpRef& ref : list.Cam[op].Parents) {
      Log("Undo:Par Obj=" + std::to_string(ref.Rec) + " in CamOp:" + std::to_string(op) + " -> obj:" +
          std::to_string(ref.Rec) + " UndoId:" + std::to_string(s));
    }
    for (const TOpRef& ref : list.Cam[op].Childs) {
      Log("Undo:Chil Obj=" + std::to_string(ref.Rec) + " in CamOp:" + std::to_string(op) + " -> obj:" +
          std::to_string(ref.Rec) + " UndoId:" + std::to_string(s));
    }
  }
  RebuildOpIndex(list);
  Glob.OpCamOp = list.CamCnt > 0;
}

// Frees the oldest snapshot to make room; false when the ring holds none.
bool DropOldest() {
  const int count = HeldCount();
  if (count == 0) return false;
  UndoRec& oldest = MainVars.UndoTab[SlotBefore(count)];
  Log("Err:Not enough memory for undo, the oldest snapshot (" + oldest.Jmeno + ") dropped");
  FreeSlot(oldest);
  MainVars.UndoCount = count - 1;
  return true;
}

}  // namespace

bool TakeSnapshot(const std::string& jmeno) {
  FollowMaxUndo();
  const int size = MainVars.UndoRingSize;
  const int s = SlotBefore(0);
  UndoRec& slot = MainVars.UndoTab[s];
  // A full ring's slot s holds its oldest snapshot, which gives way to the new one.
  if (HeldCount() == size) MainVars.UndoCount = size - 1;
  FreeSlot(slot);
  Adr startAdr = 0, endAdr = 0;
  TCopyPairs pairs;
  TCopyPairs* wanted = MainVars.OpList.Roles.empty() ? nullptr : &pairs;
  while (!CopyRecords(MainVars.DataStart, startAdr, endAdr, wanted)) {
    if (!DropOldest()) return false;
  }
  slot.StartUndo = startAdr;
  slot.EndUndo = endAdr;
  slot.Jmeno = jmeno;
  // Undoing NEW or OPEN gives back the drawing's file too: SAVE must not write it over another.
  slot.JmSouboru = Glob.JmSouboru;
  slot.DrawingPath = Glob.DrawingPath;
  SnapshotOperations(slot, pairs, s);
  MainVars.UndoIndex = s + 1 >= size ? 0 : s + 1;
  MainVars.UndoCount = std::min(HeldCount() + 1, size);
  return true;
}

bool RestoreSnapshot() {
  FollowMaxUndo();
  const int count = HeldCount();
  if (count == 0) return false;
  const int s = SlotBefore(1);
  UndoRec& slot = MainVars.UndoTab[s];
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  // The snapshot's records become the drawing: nothing to copy, so restoring cannot run out of
  // memory, and the slot, which the ring no longer counts, is left empty.
  MainVars.DataStart = slot.StartUndo;
  MainVars.DataEnd = slot.EndUndo;
  Glob.JmSouboru = std::move(slot.JmSouboru);
  Glob.DrawingPath = std::move(slot.DrawingPath);
  RestoreOperations(slot, s);
  slot = UndoRec{};
  MainVars.UndoIndex = s;
  MainVars.UndoCount = count - 1;
  return true;
}

void ClearUndo() {
  for (UndoRec& slot : MainVars.UndoTab) FreeSlot(slot);
  MainVars.UndoIndex = 0;
  MainVars.UndoCount = 0;
}

void ResizeUndo(int newMax) {
  const int size = RingSizeFor(newMax);
  const int keep = std::min(HeldCount(), size);
  // The snapshots that stay, oldest first; whatever else any slot holds is freed.
  std::vector<UndoRec> kept;
  for (int k = keep; k >= 1; --k) kept.push_back(std::exchange(MainVars.UndoTab[SlotBefore(k)], UndoRec{}));
  ClearUndo();
  for (int i = 0; i < keep; ++i) MainVars.UndoTab[i] = std::move(kept[i]);
  MainVars.UndoRingSize = size;
  MainVars.UndoCount = keep;
  MainVars.UndoIndex = keep >= size ? 0 : keep;
}

std::string UndoNextName() {
  return HeldCount() > 0 ? MainVars.UndoTab[SlotBefore(1)].Jmeno : std::string();
}

namespace {

// A number in its shortest general form (15 significant digits).
std::string ShortNumText(Extended value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15Lg", value);
  return text;
}

std::string RefsText(const std::vector<TOpRef>& refs) {
  std::string text;
  for (const TOpRef& ref : refs) text += std::to_string(ref.Rec) + ",";
  return text;
}

void AppendOpDump(const TCamOp& op, std::vector<std::string>& lines) {
  lines.push_back("OpName=" + op.Name);
  lines.push_back("OpStatus=" + std::to_string(op.Status));
  lines.push_back("OpDepth=" + ShortNumText(op.Depth));
  lines.push_back("OpType=" + std::to_string(op.OpType));
  lines.push_back("OpLa1=" + std::to_string(op.La1));
  lines.push_back("OpLa2=" + std::to_string(op.La2));
  lines.push_back("OpPars=" + RefsText(op.Parents));
  lines.push_back("OpChils=" + RefsText(op.Childs));
  lines.push_back("--");
}

}  // namespace

bool UndoOpDump() {
  std::vector<std::string> lines;
  for (int k = 0; k < MainVars.UndoRingSize; ++k) {
    const int n = SlotBefore(k);
    const UndoRec& slot = MainVars.UndoTab[n];
    if (slot.Jmeno.empty()) continue;
    lines.push_back("OpUndoIndex=" + std::to_string(n));
    lines.push_back("UndoStart=" + std::to_string(slot.StartUndo));
    lines.push_back("UndoEnd=" + std::to_string(slot.EndUndo));
    for (int op = 0; op < slot.Ops.CamCnt; ++op) AppendOpDump(slot.Ops.Cam[op], lines);
  }
  const std::string folder = Glob.ProgramDir + "/Logs";
  std::string error;
  if (!MakeDirs(folder) || !WriteTextLinesAtomic(folder + "/UndoOpDump.txt", lines, &error)) {
    Log("Err:UndoOpDump not written " + error);
    return false;
  }
  MainVars.Ports.Ui->ShowDebugText(lines);
  return true;
}

// The CAM operation list's records: operations, their references to drawing records, and the
// index from a record to the operations that name it. The operations on them live in cam/op_list.h.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

constexpr int MaxCamOps = 100;

// A record named by an operation: its address and the arena generation it had when it was named, so
// that a freed or reused address is never taken for it (model/records/arena.h).
struct TOpRef {
  Adr Rec = 0;
  uint32_t Generation = 0;
  bool operator==(const TOpRef&) const = default;
};

// One CAM operation. Parents.size() and Childs.size() are the counts in use (ParCnt, ChilCnt); the
// lists grow as needed. Reals are extended like every drawing value.
struct TCamOp {
  std::string Name;
  uint8_t Status = 0;  // 0 OK, 1 sources edited, 2 paths with errors, 3 failed, 4 paths edited
  int MasterOp = -1;   // the operation a sub-operation belongs to; -1 for a main one
  int OpType = 0;      // 1 contour, 2 pocket, 3/4 pocket sub-operations, 5 surface; 0 a free record
  int La1 = 0, La2 = 0;
  int TID = 0;
  std::vector<TOpRef> Parents, Childs;
  bool Inside = false, Outside = false, Revers = false, Sousledne = false, TgIn = false, TgOut = false;
  Extended TgUhel = 0, TgPolomer = 0;
  Extended Pridavek = 0;
  bool Fillet = false, Corner3D = false;
  Extended Corner3DUhel = 0;
  uint8_t FillType = 0, Strategy = 0, EdgeMode = 0;
  Extended ThinError = 0, AllError = 0;
  bool Crossing = false;
  Extended MFillUhel = 0, MFillPresah = 0, MfillPridavek = 0;
  Extended RFillUhel = 0, RFillPresah = 0, RFillPridavek = 0;
  bool OnePassFin = false;
  Extended Depth = 0;
};

// A CAD operation: carried with the list and its undo copies, nothing acts on it yet.
struct TCadOp {
  std::string Name;
  std::vector<TOpRef> Parents, Childs;
  int Index = 0;
};

// What a record is to one operation.
struct TOpRole {
  int Op = 0;
  bool Child = false;
  uint32_t Generation = 0;  // the record's generation when the role was given
};

struct TOpList {
  int CamCnt = 0;
  int CadCnt = 0;
  std::vector<TCamOp> Cam = std::vector<TCamOp>(MaxCamOps);  // always MaxCamOps records
  std::vector<TCadOp> Cad = std::vector<TCadOp>(MaxCamOps);
  int Index = -1;
  int LastLa = 1;
  int LastTID = 0;
  int LastHintIndex = -1;
  // Every record named by Cam[0..99] with its roles; kept by the list's own operations, so that
  // OpOfObject and the edit report need not walk the lists. Undo copies leave it empty and rebuild it.
  std::unordered_map<Adr, std::vector<TOpRole>> Roles;
};

// Rebuilds the index from the lists of every record, dropping nothing; for copies that left it
// empty (undo slots).
inline void RebuildOpIndex(TOpList& list) {
  list.Roles.clear();
  for (int op = 0; op < MaxCamOps; ++op) {
    for (const TOpRef& ref : list.Cam[op].Parents) list.Roles[ref.Rec].push_back(TOpRole{op, false, ref.Generation});
    for (const TOpRef& ref : list.Cam[op].Childs) list.Roles[ref.Rec].push_back(TOpRole{op, true, ref.Generation});
  }
}

// What a generator reports when it has run.
enum class TGenOutcome : uint8_t {
  Done,          // toolpaths generated without errors
  FailedRegions, // a pocket or surface run completed with failed regions
  Errors,        // the generation produced errors (a contour's loops or crossings)
  Aborted        // the user or the generator stopped it
};

// A generator of one OpType, as its issue registers it (cam/op_generators.h).
struct TOpGenerator {
  // The command that runs the generator with its dialog ("CONTOUR", "MEANDR", "SURFACE").
  const char* Command = nullptr;
  // Fills the generator's dialog from the record of operation op (OPEDIT and regeneration).
  void (*FillDialog)(int op) = nullptr;
  // Generates the toolpaths of the current operation (the list's Index) from the selected records
  // and its dialog, without showing it, adding each toolpath as a child.
  TGenOutcome (*Run)() = nullptr;
};
constexpr int OpTypeCount = 5;

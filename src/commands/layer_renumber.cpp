// Tool layer renumbering over the drawing list, the tools and the CAM operation list.
#include "commands/layer_renumber.h"

#include <array>
#include <utility>
#include <vector>

#include "cam/op_list.h"
#include "commands/edit_report.h"
#include "model/editor/layers.h"
#include "model/editor/undo.h"
#include "model/geom/geometry.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {

// The records a deletion of layer's records removes: every record of the layer at any depth, and
// the groups left empty by them (as DeleteLayerRecs decides). Returns whether the list empties.
bool CollectLayerRecs(Adr first, uint8_t layer, std::vector<Adr>& doomed) {
  bool allGo = true;
  for (Adr rec = first; rec != 0; rec = RecNext(rec)) {
    bool goes = RecLayer(rec) == layer;
    if (RecKind(rec) == KindGroup) {
      const Adr members = GroupStart(rec);
      const bool emptied = members != 0 && CollectLayerRecs(members, layer, doomed);
      goes = emptied || (members == 0 && goes);
    }
    if (goes) doomed.push_back(rec);
    allGo = allGo && goes;
  }
  return allGo;
}

// Removes layer's records from the drawing, telling the operation list first; true when any went.
// Without operations there is nobody to tell, and the deletion's one walk is all it takes.
bool RemoveLayerRecs(uint8_t layer) {
  if (MainVars.OpList.CamCnt > 0) {
    std::vector<Adr> doomed;
    CollectLayerRecs(MainVars.DataStart, layer, doomed);
    if (doomed.empty()) return false;
    RemoveFromOperations(doomed);
  }
  const size_t inUse = ArenaBytesInUse();
  DeleteLayerRecs(MainVars.DataStart, MainVars.DataEnd, layer);
  return ArenaBytesInUse() != inUse;
}

using TLayerMap = std::array<uint8_t, 256>;

TLayerMap IdentityMap() {
  TLayerMap map{};
  for (size_t la = 0; la < map.size(); ++la) map[la] = static_cast<uint8_t>(la);
  return map;
}

// Every record at any depth, and the outline of every text, takes the layer the map gives its own:
// one pass for what a run of RelayerAll calls would do.
bool RemapLayers(Adr first, const TLayerMap& map) {
  bool moved = false;
  std::vector<Adr> lists{first};
  while (!lists.empty()) {
    Adr rec = lists.back();
    lists.pop_back();
    for (; rec != 0; rec = RecNext(rec)) {
      if (RecKind(rec) == KindGroup) {
        if (GroupStart(rec) != 0) lists.push_back(GroupStart(rec));
        continue;
      }
      const uint8_t from = RecLayer(rec);
      if (map[from] == from) continue;
      SetRecLayer(rec, map[from]);
      moved = true;
      if (RecKind(rec) == KindText) {
        if (Adr group = TextOwnedGroup(rec)) lists.push_back(group);
      }
    }
  }
  return moved;
}

// La1 and La2 of every operation through the map; an operation naming the layer whose records
// were removed (0: none) gets status 1 first.
bool RemapOperations(const TLayerMap& map, int removed) {
  TOpList& list = MainVars.OpList;
  bool changed = false;
  for (int op = 0; op < list.CamCnt; ++op) {
    TCamOp& rec = list.Cam[static_cast<size_t>(op)];
    if (removed != 0 && (rec.La1 == removed || rec.La2 == removed)) {
      rec.Status = 1;
      changed = true;
    }
    for (int* la : {&rec.La1, &rec.La2}) {
      if (*la < 1 || *la > ToolCount) continue;
      const int to = map[static_cast<size_t>(*la)];
      changed = changed || to != *la;
      *la = to;
    }
  }
  if (changed) RecalcLastLa(list);
  return changed;
}

// What every operation that changed anything ends with.
bool Changed(bool changed) {
  if (!changed) return false;
  MainVars.FileSaved = false;
  ClearUndo();
  MainVars.CamOps->CamOpsToPanel();
  RecalcLayerUse();
  MainVars.Ports.Ui->Redraw();
  return true;
}

}  // namespace

int ToolLayerOfName(const std::string& answer) {
  const std::string upper = UpCaseText(answer);
  int n = 0;
  for (int la = 1; la <= ToolCount; ++la) {
    if (upper == "T" + std::to_string(la)) n = la;
  }
  return n;
}

bool DeleteToolLayer(int n) {
  bool changed = RemoveLayerRecs(static_cast<uint8_t>(n));
  TLayerMap map = IdentityMap();
  for (int k = n; k < ToolCount; ++k) map[static_cast<size_t>(k + 1)] = static_cast<uint8_t>(k);
  changed = RemapLayers(MainVars.DataStart, map) || changed;
  for (int k = n; k < ToolCount; ++k) Glob.Tool[k] = Glob.Tool[k + 1];
  changed = RemapOperations(map, n) || changed || n < ToolCount;
  return Changed(changed);
}

bool InsertToolLayer(int n) {
  bool changed = RemoveLayerRecs(ToolCount);
  TLayerMap map = IdentityMap();
  for (int k = n; k < ToolCount; ++k) map[static_cast<size_t>(k)] = static_cast<uint8_t>(k + 1);
  changed = RemapLayers(MainVars.DataStart, map) || changed;
  for (int k = ToolCount - 1; k >= n; --k) Glob.Tool[k + 1] = Glob.Tool[k];
  changed = RemapOperations(map, ToolCount) || changed || n < ToolCount;
  return Changed(changed);
}

bool ExchangeToolLayers(int a, int b) {
  if (a == b) return false;
  TLayerMap map = IdentityMap();
  map[static_cast<size_t>(a)] = static_cast<uint8_t>(b);
  map[static_cast<size_t>(b)] = static_cast<uint8_t>(a);
  RemapLayers(MainVars.DataStart, map);
  std::swap(Glob.Tool[a], Glob.Tool[b]);
  RemapOperations(map, 0);
  return Changed(true);
}

// The layer table's defaults and the layer procedures over record lists, with the address dump.
#include "model/editor/layers.h"

#include <array>
#include <string>
#include <vector>

#include "model/entities/entity_common.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

// Colours of the tool layers, repeating every eight layers (0x00BBGGRR).
constexpr TColor ToolLayerColors[8] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00,
                                       0xFF0000, 0xFF00FF, 0xFFFFFF, 0xC0C0C0};

// Group records are containers: the layers that count are those of the records they hold.
bool IsContainer(Adr rec) {
  return RecKind(rec) == KindGroup;
}

using TLayerCounts = std::array<int32_t, LayerCount + 1>;

// Counts the layer of every record from first to the end of its list, at any depth.
void CountFrom(Adr first, TLayerCounts& counts) {
  ForEachDeep(first, [&](Adr rec) {
    const uint8_t layer = RecLayer(rec);
    if (!IsContainer(rec) && layer >= 1 && layer <= LayerCount) ++counts[layer];
    return true;
  });
}

// TLayer.Use from the counts, and the panel shows them.
void ShowLayerUse() {
  for (int n = 1; n <= LayerCount; n++) Glob.TabLayer[n].Use = MainVars.LayerRecords[n] > 0 ? 1 : 0;
  MainVars.Ports.Ui->RefreshLayerPanel();
}

// Deletes the records of layer from the list; returns how many records the list keeps.
int32_t DeleteLayerRecsCounting(Adr& startAdr, Adr& endAdr, uint8_t layer) {
  int32_t kept = 0;
  for (Adr rec = startAdr; rec != 0;) {
    Adr next = RecNext(rec);
    bool remove = RecLayer(rec) == layer;
    if (IsContainer(rec)) {
      Adr memberStart = GroupStart(rec), memberEnd = GroupEnd(rec);
      bool hadMembers = memberStart != 0;
      int32_t members = DeleteLayerRecsCounting(memberStart, memberEnd, layer);
      bool emptied = hadMembers && memberStart == 0;
      SetGroupStart(rec, memberStart);
      SetGroupEnd(rec, memberEnd);
      SetGroupCount(rec, members);
      // A group goes when its last member went, or when it is an empty group of that layer.
      remove = members == 0 && (emptied || remove);
    }
    if (remove) {
      DeleteRec(rec, startAdr, endAdr);
    } else {
      kept++;
    }
    rec = next;
  }
  return kept;
}

std::string DumpLine(Adr rec, const char* indent) {
  return indent + ("Adr=" + std::to_string(rec)) + " Typ=" + std::to_string(RecKind(rec)) +
         " La=" + std::to_string(RecLayer(rec));
}

}  // namespace

void SetDefaultLayers(TGlob& glob) {
  glob.TabLayer[0] = TLayer{};
  for (int n = 1; n <= ToolLayerCount; n++) {
    glob.TabLayer[n] = TLayer{"T" + std::to_string(n), true, false, ToolLayerColors[(n - 1) % 8], 0};
  }
  // The settings file gives layers 65..68 their visibility and colours; until one is read they
  // are shown in these colours, so that a first drawing is visible at all.
  const TLayer shared[] = {{"Mat", true, false, 0x808080, 0},
                           {"Upin", true, false, 0x0080FF, 0},
                           {"Koty", true, false, 0xFFFF00, 0},
                           {"Orig", true, false, 0xFFFFFF, 0}};
  for (int n = LayerMat; n <= LayerOrig; n++) glob.TabLayer[n] = shared[n - LayerMat];
}

void RelayerAll(Adr startAdr, Adr /*endAdr*/, uint8_t from, uint8_t to) {
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) {
    if (IsContainer(rec)) {
      RelayerAll(GroupStart(rec), GroupEnd(rec), from, to);
      continue;
    }
    if (RecLayer(rec) != from) continue;
    SetRecLayer(rec, to);
    // A text's outline lies on the text's layer and moves with it.
    if (RecKind(rec) == KindText) {
      if (Adr group = TextOwnedGroup(rec)) RelayerAll(group, group, from, to);
    }
  }
}

bool LayerEmpty(Adr startAdr, Adr /*endAdr*/, uint8_t layer) {
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) {
    if (IsContainer(rec) ? !LayerEmpty(GroupStart(rec), GroupEnd(rec), layer) : RecLayer(rec) == layer) {
      return false;
    }
  }
  return true;
}

void DeleteLayerRecs(Adr& startAdr, Adr& endAdr, uint8_t layer) {
  DeleteLayerRecsCounting(startAdr, endAdr, layer);
}

bool HasKindOnLayer(uint8_t kind, uint8_t layer, Adr startAdr, Adr /*endAdr*/) {
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) {
    if (RecKind(rec) == kind && RecLayer(rec) == layer) return true;
    if (IsContainer(rec) && HasKindOnLayer(kind, layer, GroupStart(rec), GroupEnd(rec))) return true;
  }
  return false;
}

void RecalcLayerUse() {
  MainVars.LayerRecords = {};
  CountFrom(MainVars.DataStart, MainVars.LayerRecords);
  ShowLayerUse();
}

void LayerUseAppended(Adr lastBefore) {
  const Adr first = lastBefore == 0 ? MainVars.DataStart : RecNext(lastBefore);
  if (first != 0) CountFrom(first, MainVars.LayerRecords);
  ShowLayerUse();
}

bool AdrDump() {
  std::vector<std::string> lines;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    lines.push_back(DumpLine(rec, ""));
    if (RecKind(rec) != KindGroup) continue;
    for (Adr member = GroupStart(rec); member != 0; member = RecNext(member)) {
      lines.push_back(DumpLine(member, "  "));
    }
  }
  std::string folder = Glob.ProgramDir + "/Logs";
  std::string error;
  if (!MakeDirs(folder) || !WriteTextLinesAtomic(folder + "/AdrDump.txt", lines, &error)) {
    Log("Err:AdrDump not written " + error);
    return false;
  }
  MainVars.Ports.Ui->ShowDebugText(lines);
  return true;
}

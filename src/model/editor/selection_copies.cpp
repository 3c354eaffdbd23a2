// Store procedures over entity kinds: selection envelope, copies of shown or saved records, FindDirAll.
#include "model/editor/selection.h"

#include <cmath>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"
#include "model/entities/space.h"
#include "model/state/state.h"

namespace {

constexpr Extended NoSelectionExtent = 10000;  // the envelope's corners when nothing is selected

bool LayerShown(uint8_t layer) {
  if (layer == LayerOrig) return true;
  return layer <= LayerCount && Glob.TabLayer[layer].Show;
}

// Copies the qualifying records of a list into the target: polylines always, points when asked,
// texts exploded into polylines when asked; qualifying groups are descended, their members judged
// by memberQualifies. 3D polylines are not copied.
template <class FTop, class FMember>
void CopyQualifying(Adr startAdr, FTop qualifies, FMember memberQualifies, bool points, bool texts,
                    Adr& targetStart, Adr& targetEnd) {
  auto copyOne = [&](Adr rec, bool ok) {
    if (!ok) return false;
    switch (RecKind(rec)) {
      case KindPline:
        EnPline.CopyIdent(rec, targetStart, targetEnd);
        return false;
      case KindPoint:
        if (points) EnPoint.CopyIdent(rec, targetStart, targetEnd);
        return false;
      case KindText:
        if (texts && MainVars.TextHooks.Explode != nullptr) MainVars.TextHooks.Explode(rec, targetStart, targetEnd);
        return false;
      case KindGroup:
        return true;
      default:
        return false;
    }
  };
  // Top-level records and members are judged differently, so the walk starts per top record.
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) {
    if (!copyOne(rec, qualifies(rec))) continue;
    ForEachDeep(GroupStart(rec), [&](Adr member) { return copyOne(member, memberQualifies(member)); });
  }
}

}  // namespace

void SelEnvelopeWhenRead() { MainVars.SelEnvWhenRead = true; }

void ReadySelEnvelope() {
  if (MainVars.SelEnvWhenRead) SelEnvelope();
}

void SelEnvelope() {
  MainVars.SelEnvWhenRead = false;
  Osy min{NoSelectionExtent, NoSelectionExtent}, max{-NoSelectionExtent, -NoSelectionExtent};
  bool any = false;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    Osy recMin, recMax;
    if (!RecSelected(rec) || !EntityEnvelope(rec, recMin, recMax)) continue;
    // The first envelope replaces the start values, so drawings beyond +-10000 are measured too.
    if (!any) {
      min = recMin;
      max = recMax;
      any = true;
    }
    UniteBox(min, max, recMin, recMax);
  }
  MainVars.SelEnv1 = Osy{min.x, min.y};
  MainVars.SelEnv2 = Osy{max.x, min.y};
  MainVars.SelEnv3 = Osy{max.x, max.y};
  MainVars.SelEnv4 = Osy{min.x, max.y};
}

void CopyShown(Adr startAdr, Adr /*endAdr*/, bool all, bool points, Adr& targetStart, Adr& targetEnd,
               bool texts) {
  auto qualifies = [&](Adr rec) {
    return RecSelected(rec) || (all && (LayerShown(RecLayer(rec)) || RecKind(rec) == KindGroup));
  };
  CopyQualifying(startAdr, qualifies, qualifies, points, texts, targetStart, targetEnd);
}

void CopySaved(Adr startAdr, Adr /*endAdr*/, Adr& targetStart, Adr& targetEnd) {
  // Only top-level records carry a saved mark: a saved group gives all its members.
  CopyQualifying(
      startAdr, [](Adr rec) { return (RecSavedFlags(rec) & FlagSelected) != 0; }, [](Adr) { return true; },
      true, true, targetStart, targetEnd);
}

void FindDirAll(Adr startAdr, Adr /*endAdr*/) {
  ForEachDeep(startAdr, [](Adr rec) {
    if (RecKind(rec) == KindPline) EnPline.FindDir(rec);
    if (RecKind(rec) == KindSpace) EnSpace.FindDir(rec);
    return true;
  });
}

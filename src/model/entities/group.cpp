// TEnGroup: member queries, transforms, copies and layer changes over groups of any depth.
#include "model/entities/group.h"

#include <cmath>
#include <utility>
#include <vector>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/entities/point.h"
#include "model/entities/space.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"

const TEnGroup EnGroup;

namespace {

// Visits every member at any depth in list order (backwards: from the last member), a group before
// its members. f(rec, parent) gets the member and the group whose list holds it, and returns the
// record now standing in rec's place (rec itself, or its replacement), or 0 to stop the walk.
template <class F>
void WalkMembers(Adr group, bool backward, F f) {
  auto first = [&](Adr g) { return backward ? GroupEnd(g) : GroupStart(g); };
  auto step = [&](Adr r) { return backward ? RecPrev(r) : RecNext(r); };
  std::vector<Adr> path{group};
  Adr rec = first(group);
  while (true) {
    if (rec == 0) {
      Adr done = path.back();
      path.pop_back();
      if (path.empty()) return;
      rec = step(done);
      continue;
    }
    rec = f(rec, path.back());
    if (rec == 0) return;
    if (RecKind(rec) == KindGroup && first(rec) != 0) {
      path.push_back(rec);
      rec = first(rec);
    } else {
      rec = step(rec);
    }
  }
}

// A text member's transform through the text entity; passed over while it is not there.
bool TransformText(Adr rec, TTextTransform kind, const Osy& a, const Osy& b, Extended value) {
  const auto transform = MainVars.TextHooks.Transform;
  return transform == nullptr || transform(rec, kind, a, b, value, false);
}

// Applies a per-kind transform to every member; groups only lose their marks.
template <class FPoint, class FPline, class FSpace, class FText>
bool TransformEachMember(Adr adresa, FPoint point, FPline pline, FSpace space, FText text) {
  if (adresa == 0) return false;
  bool all = true;
  WalkMembers(adresa, false, [&](Adr rec, Adr) {
    switch (RecKind(rec)) {
      case KindPoint:
        all = point(rec) && all;
        break;
      case KindPline:
        all = pline(rec) && all;
        break;
      case KindSpace:
        all = space(rec) && all;
        break;
      case KindText:
        all = text(rec) && all;
        break;
      case KindGroup:
        ClearSelected(rec);
        break;
      default:
        break;
    }
    return rec;
  });
  ClearSelected(adresa);
  return all;
}

// A copy of a member by its kind, in no list; 0 for what cannot be copied. moved: by rel.
Adr CopyMember(Adr rec, bool moved, const Osy& rel) {
  Adr startAdr = 0, endAdr = 0;
  Adr copy = 0;
  switch (RecKind(rec)) {
    case KindPoint:
      copy = moved ? EnPoint.Copy(rec, rel, startAdr, endAdr) : EnPoint.CopyIdent(rec, startAdr, endAdr);
      break;
    case KindPline:
      copy = moved ? EnPline.Copy(rec, rel, startAdr, endAdr) : EnPline.CopyIdent(rec, startAdr, endAdr);
      break;
    case KindSpace:
      copy = moved ? EnSpace.Copy(rec, rel, startAdr, endAdr) : EnSpace.CopyIdent(rec, startAdr, endAdr);
      break;
    case KindText:
      if (moved && MainVars.TextHooks.Transform == nullptr) break;
      copy = LinkRec(CloneRecord(rec), startAdr, endAdr);
      if (copy != 0 && TextOwnedGroup(rec) != 0) {
        Adr ownStart = 0, ownEnd = 0;
        SetTextAdrGroup(copy, EnGroup.CopyIdent(TextOwnedGroup(rec), ownStart, ownEnd));
        TakeOnly(ownStart, ownEnd);
      }
      if (copy != 0 && moved) {
        SetRecSavedFlags(copy, 0);
        if (!TransformText(copy, ttMove, rel, rel, 0)) {
          FreeList(startAdr, endAdr);
          copy = 0;
        }
      }
      break;
    default:
      break;
  }
  return copy == 0 ? 0 : TakeOnly(startAdr, endAdr);
}

// An empty group record with the header of g (SavedFlags 0 in a moved copy).
Adr EmptyGroupLike(Adr g, bool moved) {
  Adr copy = CloneRecord(g);
  if (copy == 0) return 0;
  SetGroupStart(copy, 0);
  SetGroupEnd(copy, 0);
  SetGroupCount(copy, 0);
  if (moved) SetRecSavedFlags(copy, 0);
  return copy;
}

// The first point of the first point or polyline on the layer, or (last) the last point of the
// last one.
bool EndOnLayer(Adr adresa, uint8_t layer, bool last, Osy& pt) {
  if (adresa == 0) return false;
  bool found = false;
  WalkMembers(adresa, last, [&](Adr rec, Adr) {
    if (RecLayer(rec) != layer) return rec;
    switch (RecKind(rec)) {
      case KindPoint:
        pt = EnPoint.Position(rec);
        break;
      case KindPline:
        pt = last ? EnPline.EndPt(rec) : EnPline.StartPt(rec);
        break;
      case KindSpace: {
        Osy3D p = last ? EnSpace.EndPt(rec) : EnSpace.StartPt(rec);
        pt = Osy{p.x, p.y};
        break;
      }
      case KindText: {
        // A text without strokes has no end: the walk goes on.
        Osy s, e;
        const auto ends = MainVars.TextHooks.StartEndPt;
        if (ends == nullptr || !ends(rec, s, e)) return rec;
        pt = last ? e : s;
        break;
      }
      default:
        return rec;
    }
    found = true;
    return Adr(0);
  });
  return found;
}

Adr CopyGroup(Adr adresa, bool moved, const Osy& rel) {
  if (adresa == 0 || (moved && !IsFinitePt(rel))) return 0;
  if (moved) ClearSelected(adresa);
  Adr top = EmptyGroupLike(adresa, moved);
  if (top == 0) return 0;
  // Each group copied so far, with its copy, to find where a member's copy belongs.
  std::vector<std::pair<Adr, Adr>> copies{{adresa, top}};
  auto copyOf = [&](Adr g) {
    for (auto it = copies.rbegin(); it != copies.rend(); ++it)
      if (it->first == g) return it->second;
    return Adr(0);
  };
  WalkMembers(adresa, false, [&](Adr rec, Adr parent) {
    Adr copy = 0;
    if (RecKind(rec) == KindGroup) {
      if (moved) ClearSelected(rec);
      copy = EmptyGroupLike(rec, moved);
      if (copy != 0) copies.emplace_back(rec, copy);
    } else {
      copy = CopyMember(rec, moved, rel);
    }
    Adr target = copyOf(parent);
    if (copy != 0 && target != 0) AddGroupMember(target, copy);
    return rec;
  });
  return top;
}

// All or nothing, as a refused transform of a single record: the members are tried on a copy
// first, so a member that refuses (a result beyond the finite numbers) leaves the group as it was.
// Without memory for the copy the group is transformed directly, as before the trial existed.
template <class FPoint, class FPline, class FSpace, class FText>
bool TransformMembers(Adr adresa, FPoint point, FPline pline, FSpace space, FText text) {
  if (adresa == 0) return false;
  Adr trialStart = 0, trialEnd = 0;
  const Adr trial = LinkRec(CopyGroup(adresa, false, Osy{}), trialStart, trialEnd);
  const bool fits = trial == 0 || TransformEachMember(trial, point, pline, space, text);
  FreeList(trialStart, trialEnd);
  return fits && TransformEachMember(adresa, point, pline, space, text);
}

}  // namespace

Adr CopyRecordOfKind(Adr rec, bool moved, const Osy& rel) {
  return RecKind(rec) == KindGroup ? CopyGroup(rec, moved, rel) : CopyMember(rec, moved, rel);
}

bool TEnGroup::Contents(uint8_t layer, Adr adresa) const {
  if (adresa == 0) return false;
  bool found = false;
  WalkMembers(adresa, false, [&](Adr rec, Adr) {
    found = RecKind(rec) != KindGroup && RecLayer(rec) == layer;
    return found ? 0 : rec;
  });
  return found;
}

bool TEnGroup::StartPt(Adr adresa, uint8_t layer, Osy& s) const {
  return EndOnLayer(adresa, layer, false, s);
}

bool TEnGroup::EndPt(Adr adresa, uint8_t layer, Osy& e) const {
  return EndOnLayer(adresa, layer, true, e);
}

bool TEnGroup::Envelope(Adr adresa, Osy& min, Osy& max) const {
  if (adresa == 0) return false;
  bool any = false;
  WalkMembers(adresa, false, [&](Adr rec, Adr) {
    Osy recMin, recMax;
    if (RecKind(rec) != KindGroup && EntityEnvelope(rec, recMin, recMax)) {
      if (!any) {
        min = recMin;
        max = recMax;
      }
      UniteBox(min, max, recMin, recMax);
      any = true;
    }
    return rec;
  });
  return any;
}

void TEnGroup::Delete(Adr adresa, Adr& startAdr, Adr& endAdr) const {
  DeleteRec(adresa, startAdr, endAdr);
}

bool TEnGroup::Move(Adr adresa, const Osy& rel) const {
  if (!IsFinitePt(rel)) return false;
  return TransformMembers(
      adresa, [&](Adr r) { return EnPoint.Move(r, rel); }, [&](Adr r) { return EnPline.Move(r, rel); },
      [&](Adr r) { return EnSpace.Move(r, rel); }, [&](Adr r) { return TransformText(r, ttMove, rel, rel, 0); });
}

bool TEnGroup::Rotate(Adr adresa, const Osy& base, Extended angle) const {
  if (!IsFinitePt(base) || !std::isfinite(angle)) return false;
  return TransformMembers(
      adresa, [&](Adr r) { return EnPoint.Rotate(r, base, angle); },
      [&](Adr r) { return EnPline.Rotate(r, base, angle); },
      [&](Adr r) { return EnSpace.Rotate(r, base, angle); },
      [&](Adr r) { return TransformText(r, ttRotate, base, base, angle); });
}

bool TEnGroup::Scale(Adr adresa, const Osy& base, Extended scale) const {
  if (!IsFinitePt(base) || !std::isfinite(scale) || scale == 0) return false;
  return TransformMembers(
      adresa, [&](Adr r) { return EnPoint.Scale(r, base, scale); },
      [&](Adr r) { return EnPline.Scale(r, base, scale); },
      [&](Adr r) { return EnSpace.Scale(r, base, scale); },
      [&](Adr r) { return TransformText(r, ttScale, base, base, scale); });
}

bool TEnGroup::Mirror(Adr adresa, const Osy& p1, const Osy& p2) const {
  if (!IsFinitePt(p1) || !IsFinitePt(p2)) return false;
  return TransformMembers(
      adresa, [&](Adr r) { return EnPoint.Mirror(r, p1, p2); },
      [&](Adr r) { return EnPline.Mirror(r, p1, p2); }, [&](Adr r) { return EnSpace.Mirror(r, p1, p2); },
      [&](Adr r) { return TransformText(r, ttMirror, p1, p2, 0); });
}

bool TEnGroup::NpropScale(Adr adresa, const Osy& base, const Osy& scale) const {
  if (adresa == 0 || !IsFinitePt(base) || !ValidNpropScale(scale)) return false;
  bool all = true;
  WalkMembers(adresa, false, [&](Adr rec, Adr parent) {
    Adr startAdr = GroupStart(parent), endAdr = GroupEnd(parent);
    Adr now = rec;
    switch (RecKind(rec)) {
      case KindPoint:
        all = EnPoint.NpropScale(rec, base, scale) && all;
        break;
      case KindPline:
        all = EnPline.NpropScale(rec, base, scale, startAdr, endAdr, false, now) && all;
        break;
      case KindSpace:
        all = EnSpace.NpropScale(rec, base, scale, startAdr, endAdr, false, now) && all;
        break;
      case KindText:
        // Laid out again in place.
        if (const auto stretch = MainVars.TextHooks.NpropScale) all = stretch(rec, base, scale) && all;
        break;
      case KindGroup:
        ClearSelected(rec);
        break;
      default:
        break;
    }
    SetGroupStart(parent, startAdr);
    SetGroupEnd(parent, endAdr);
    return now;
  });
  ClearSelected(adresa);
  return all;
}

Adr TEnGroup::Copy(Adr adresa, const Osy& rel, Adr& startAdr, Adr& endAdr) const {
  return LinkRec(CopyGroup(adresa, true, rel), startAdr, endAdr);
}

Adr TEnGroup::CopyIdent(Adr adresa, Adr& startAdr, Adr& endAdr) const {
  return LinkRec(CopyGroup(adresa, false, Osy{}), startAdr, endAdr);
}

void TEnGroup::ChangeLayer(Adr adresa, uint8_t layer) const {
  if (adresa == 0) return;
  WalkMembers(adresa, false, [&](Adr rec, Adr) {
    if (RecKind(rec) != KindGroup) SetRecLayer(rec, layer);
    // A text's outline lies on the text's layer.
    if (const Adr owned = TextOwnedGroup(rec)) {
      SetRecLayer(owned, layer);
      for (Adr member = GroupStart(owned); member != 0; member = RecNext(member)) SetRecLayer(member, layer);
    }
    return rec;
  });
}

bool TEnGroup::RawMove(Adr adresa, const Osy& rel) const {
  return Move(adresa, rel);
}

bool TEnGroup::RawRotate(Adr adresa, const Osy& base, Extended angle) const {
  return Rotate(adresa, base, angle);
}

bool TEnGroup::RawScale(Adr adresa, const Osy& base, Extended scale) const {
  return Scale(adresa, base, scale);
}

bool TEnGroup::RawMirror(Adr adresa, const Osy& p1, const Osy& p2) const {
  return Mirror(adresa, p1, p2);
}

bool TEnGroup::RawNpropScale(Adr adresa, const Osy& base, const Osy& scale) const {
  return NpropScale(adresa, base, scale);
}

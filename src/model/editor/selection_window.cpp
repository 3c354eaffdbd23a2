// Each entity kind's Select by a window or a crossing box, and SelectByWindow over the drawing.
#include "model/editor/selection_window.h"

#include <vector>

#include "model/entities/group.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/entities/point.h"
#include "model/entities/space.h"
#include "model/geom/seg_cross.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

bool LayerShown(uint8_t layer) {
  return layer >= 1 && layer <= LayerCount && Glob.TabLayer[layer].Show;
}

bool InBox(const Osy& p, const Osy& min, const Osy& max) {
  return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
}

bool ToggleMark(Adr rec) {
  SetRecFlags(rec, RecFlags(rec) ^ FlagSelected);
  return RecSelected(rec);
}

// An arc meets an edge of the box, edges in the order bottom, right, top, left.
bool ArcMeetsEdges(const TSeg& seg, const Osy& min, const Osy& max) {
  const Osy corners[5] = {min, Osy{max.x, min.y}, max, Osy{min.x, max.y}, min};
  for (int k = 0; k < 4; ++k) {
    Osy p1, p2;
    if (SegCrossAL(corners[k], corners[k + 1], seg.S, seg.E, seg.Alfa, p1, p2) > 0) return true;
  }
  return false;
}

bool SegInside(const TSeg& seg, const Osy& min, const Osy& max) {
  if (!IsArc(seg.Alfa)) return InBox(seg.S, min, max) && InBox(seg.E, min, max);
  Osy lo, hi;
  ArcBox(seg.S, seg.E, seg.Alfa, lo, hi);
  return InBox(lo, min, max) && InBox(hi, min, max);
}

bool SegTouches(const TSeg& seg, const Osy& min, const Osy& max) {
  if (IsArc(seg.Alfa)) return InBox(seg.S, min, max) || ArcMeetsEdges(seg, min, max);
  const TClipResult c = ClipSegment(min, max, seg.S, seg.E);
  return c.InsideA || c.InsideB || c.CrossMinX || c.CrossMaxX || c.CrossMinY || c.CrossMaxY;
}

// A polyline or a 3D polyline (on its xy projection) against the box: in a window every segment
// must lie inside, in a crossing one touching segment is enough. Without segments, its start point.
bool PathHit(Adr rec, const TLayout& layout, const Osy& min, const Osy& max, bool window) {
  const Adr end = rec + RecSize(rec);
  if (rec + layout.FirstSeg >= end) return InBox(GetXY(rec + OffPlineStart), min, max);
  for (Adr a = rec + layout.FirstSeg; a + layout.SegSize <= end; a += layout.SegSize) {
    const TSeg seg = ReadSeg(a, layout);
    if (window && !SegInside(seg, min, max)) return false;
    if (!window && SegTouches(seg, min, max)) return true;
  }
  return window;
}

bool SelectBy(Adr rec, bool hit) {
  return hit ? ToggleMark(rec) : RecSelected(rec);
}

// Whether the members of a list (groups entered) would be hit in a crossing.
bool MembersTouch(Adr start, const Osy& min, const Osy& max);

bool RawHit(Adr rec, const Osy& min, const Osy& max, bool window) {
  if (!LayerShown(RecLayer(rec)) && RecKind(rec) != KindGroup) return false;
  switch (RecKind(rec)) {
    case KindPoint:
      return InBox(EnPoint.Position(rec), min, max);
    case KindPline:
      return PathHit(rec, PlineLayout, min, max, window);
    case KindSpace:
      return PathHit(rec, SpaceLayout, min, max, window);
    case KindGroup:
      return !window && MembersTouch(GroupStart(rec), min, max);
    default:
      return false;
  }
}

// Without recursion: a nesting of any depth is walked.
bool MembersTouch(Adr start, const Osy& min, const Osy& max) {
  std::vector<Adr> resume;
  Adr rec = start;
  while (rec != 0 || !resume.empty()) {
    if (rec == 0) {
      rec = resume.back();
      resume.pop_back();
      continue;
    }
    if (RecKind(rec) == KindGroup) {
      resume.push_back(RecNext(rec));
      rec = GroupStart(rec);
      continue;
    }
    if (RawHit(rec, min, max, false)) return true;
    rec = RecNext(rec);
  }
  return false;
}

// One group being selected: its members are offered in turn, then the group decides.
struct TGroupFrame {
  Adr Group;
  Adr Member;
  bool AllChanged = true, AnyChanged = false;
};

bool SelectLeaf(Adr rec, const Osy& min, const Osy& max, bool window) {
  switch (RecKind(rec)) {
    case KindPoint:
      return EnPoint.Select(rec, min, max, window);
    case KindPline:
      return EnPline.Select(rec, min, max, window);
    case KindSpace:
      return EnSpace.Select(rec, min, max, window);
    case KindText:
      return TextSelect(rec, min, max, window);
    default:
      return RecSelected(rec);
  }
}

// Selects rec (any kind) and tells whether its mark changed.
bool SelectChanged(Adr rec, const Osy& min, const Osy& max, bool window) {
  const bool before = RecSelected(rec);
  const bool after = RecKind(rec) == KindGroup ? EnGroup.Select(rec, min, max, window)
                                               : SelectLeaf(rec, min, max, window);
  return before != after;
}

int CountSelected() {
  int count = 0;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) count += RecSelected(rec) ? 1 : 0;
  return count;
}

}  // namespace

bool TEnPoint::Select(Adr adresa, const Osy& min, const Osy& max, bool window) const {
  if (adresa == 0) return false;
  return SelectBy(adresa, RawHit(adresa, min, max, window));
}

bool TEnPline::RawSelect(Adr adresa, const Osy& min, const Osy& max, bool window) const {
  return adresa != 0 && RawHit(adresa, min, max, window);
}

bool TEnPline::Select(Adr adresa, const Osy& min, const Osy& max, bool window) const {
  if (adresa == 0) return false;
  return SelectBy(adresa, RawHit(adresa, min, max, window));
}

bool TEnSpace::Select(Adr adresa, const Osy& min, const Osy& max, bool window) const {
  if (adresa == 0) return false;
  return SelectBy(adresa, RawHit(adresa, min, max, window));
}

bool TextSelect(Adr adresa, const Osy& min, const Osy& max, bool window) {
  if (adresa == 0 || RecSize(adresa) < TextRecSize) return false;
  if (!LayerShown(RecLayer(adresa))) return RecSelected(adresa);
  const Osy lo = GetOsy(adresa + OffTextWinMin), hi = GetOsy(adresa + OffTextWinMax);
  bool hit = InBox(lo, min, max) && InBox(hi, min, max);
  const bool overlap = lo.x <= max.x && min.x <= hi.x && lo.y <= max.y && min.y <= hi.y;
  if (!hit && overlap && !window) {
    const Adr group = TextOwnedGroup(adresa);
    if (group != 0) {
      hit = MembersTouch(GroupStart(group), min, max);
    } else {
      const auto meet = MainVars.TextHooks.StrokesMeet;
      hit = meet == nullptr || meet(adresa, min, max);
    }
  }
  if (!hit) return RecSelected(adresa);
  if (Adr group = TextOwnedGroup(adresa)) SetRecFlags(group, RecFlags(group) ^ FlagSelected);
  return ToggleMark(adresa);
}

// Post-order over the nesting with an explicit stack of frames.
bool TEnGroup::Select(Adr adresa, const Osy& min, const Osy& max, bool window) const {
  if (adresa == 0) return false;
  std::vector<TGroupFrame> frames{TGroupFrame{adresa, GroupStart(adresa)}};
  bool lastChanged = false;
  while (!frames.empty()) {
    TGroupFrame& top = frames.back();
    if (top.Member == 0) {
      // The group toggles when all (window) or any (crossing) of its members changed.
      const bool hit = top.AnyChanged && (!window || top.AllChanged);
      if (hit) ToggleMark(top.Group);
      lastChanged = hit;
      frames.pop_back();
      if (frames.empty()) break;
      TGroupFrame& parent = frames.back();
      parent.AllChanged = parent.AllChanged && lastChanged;
      parent.AnyChanged = parent.AnyChanged || lastChanged;
      continue;
    }
    const Adr member = top.Member;
    top.Member = RecNext(member);
    if (RecKind(member) == KindGroup) {
      frames.push_back(TGroupFrame{member, GroupStart(member)});
      continue;
    }
    const bool changed = SelectChanged(member, min, max, window);
    top.AllChanged = top.AllChanged && changed;
    top.AnyChanged = top.AnyChanged || changed;
  }
  return RecSelected(adresa);
}

void SelectByWindow(const Osy& min, const Osy& max, int mode) {
  const bool window = mode == SelWindow;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    if (Glob.View == vSort && RecKind(rec) != KindGroup && RecLayer(rec) != Glob.LayerDraw) continue;
    if (SelectChanged(rec, min, max, window) && mode == SelPick) break;
  }
  MainVars.PanelSelect = std::to_string(CountSelected());
  MainVars.Ports.Ui->CommandLineChanged();
  MainVars.Ports.Ui->Redraw();
}

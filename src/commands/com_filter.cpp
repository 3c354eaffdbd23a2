// FILTR: the selected polylines cleaned of duplicates, of segments shorter than a length, and of
// small arcs with their spokes, as FiltrDg chooses.
#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/command_procs.h"
#include "commands/command_steps.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "commands/filter_dialog.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/pline_ops/pline_edits.h"
#include "model/geom/tolerances.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

std::vector<Adr> SelectedPlines() {
  std::vector<Adr> recs;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    if (RecSelected(rec) && RecKind(rec) == KindPline) recs.push_back(rec);
  }
  return recs;
}

// A duplicate leaves every operation it belongs to, and nothing takes its place.
void LeaveOperations(Adr rec) {
  TCamOpList& ops = *MainVars.CamOps;
  ForEachOp(ops.OpOfObject(rec), [&](int op, uint8_t relation) {
    if (relation == orParent) {
      ops.DeleteParent(rec, op);
    } else {
      ops.DeleteChild(rec, op);
    }
  });
}

// The smallest x and y of the polyline's vertices: the same, within Eps, for every polyline
// Duplicity finds equal (a restarted or reversed copy has the same vertices), so only records whose
// keys lie that close need the full comparison.
Osy VertexMin(Adr rec) {
  Osy m = EnPline.StartPt(rec);
  for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize) {
    const Osy p = GetOsy(a + ExtSize);
    m = Osy{std::min(m.x, p.x), std::min(m.y, p.y)};
  }
  return m;
}

constexpr Extended DuplicityKeySlack = 4 * Eps;

// Of the records in order, the indexes of those that duplicate an earlier one still kept, exactly
// as comparing each kept record with every later one in order would find them.
std::vector<bool> FindDuplicates(const std::vector<Adr>& recs) {
  struct TKey {
    int32_t Size;
    bool Open;
    Extended MinX, MinY;
    size_t Index;
  };
  std::vector<TKey> keys;
  keys.reserve(recs.size());
  for (size_t i = 0; i < recs.size(); ++i) {
    const Osy m = VertexMin(recs[i]);
    keys.push_back(TKey{RecSize(recs[i]), EnPline.OpenPline(recs[i]), m.x, m.y, i});
  }
  std::sort(keys.begin(), keys.end(), [](const TKey& a, const TKey& b) {
    if (a.Size != b.Size) return a.Size < b.Size;
    if (a.Open != b.Open) return a.Open < b.Open;
    if (a.MinX != b.MinX) return a.MinX < b.MinX;
    return a.Index < b.Index;
  });
  std::vector<size_t> place(recs.size());
  for (size_t k = 0; k < keys.size(); ++k) place[keys[k].Index] = k;
  std::vector<bool> deleted(recs.size(), false);
  std::vector<size_t> candidates;
  for (size_t i = 0; i < recs.size(); ++i) {
    if (deleted[i]) continue;
    const TKey& p = keys[place[i]];
    candidates.clear();
    for (size_t k = place[i]; k-- > 0;) {
      const TKey& q = keys[k];
      if (q.Size != p.Size || q.Open != p.Open || p.MinX - q.MinX > DuplicityKeySlack) break;
      if (std::fabs(q.MinY - p.MinY) <= DuplicityKeySlack) candidates.push_back(q.Index);
    }
    for (size_t k = place[i] + 1; k < keys.size(); ++k) {
      const TKey& q = keys[k];
      if (q.Size != p.Size || q.Open != p.Open || q.MinX - p.MinX > DuplicityKeySlack) break;
      if (std::fabs(q.MinY - p.MinY) <= DuplicityKeySlack) candidates.push_back(q.Index);
    }
    std::sort(candidates.begin(), candidates.end());
    for (size_t j : candidates) {
      if (j > i && !deleted[j] && EnPline.Duplicity(recs[i], recs[j])) deleted[j] = true;
    }
  }
  return deleted;
}

// The selected polylines of one layer (0: of any) moved to the end of the drawing, duplicates
// deleted; the kept ones reported as themselves.
void DeleteDuplicates(uint8_t layer) {
  std::vector<Adr> recs;
  for (Adr rec : SelectedPlines()) {
    if (layer == 0 || RecLayer(rec) == layer) recs.push_back(rec);
  }
  if (recs.empty()) return;
  const std::vector<bool> deleted = FindDuplicates(recs);
  StartEditReport();
  for (size_t i = 0; i < recs.size(); ++i) {
    UnlinkRec(recs[i], MainVars.DataStart, MainVars.DataEnd);
    if (deleted[i]) {
      LeaveOperations(recs[i]);
      FreeLoose(recs[i]);
    } else {
      AddEditEntry(recs[i], recs[i], {recs[i]});
      LinkRec(recs[i], MainVars.DataStart, MainVars.DataEnd);
    }
  }
  ApplyEditReport();
  StartEditReport();
}

// Every selected polyline rebuilt without its segments that end within t of the last point kept.
void DropSelectedShortSegments(Extended t) {
  Adr start = 0, end = 0;
  StartEditReport();
  for (Adr rec : SelectedPlines()) {
    const Adr rebuilt = DropShortSegments(rec, t, start, end);
    if (rebuilt == 0) continue;
    // The rebuilt polyline stays selected for the arc filter.
    SetRecFlags(rebuilt, RecFlags(rec));
    SetRecSavedFlags(rebuilt, RecSavedFlags(rec));
    AddEditEntry(rec, 0, {rebuilt});
    DeleteRec(rec, MainVars.DataStart, MainVars.DataEnd);
  }
  AppendList(MainVars.DataStart, MainVars.DataEnd, start, end);
  ApplyEditReport();
  StartEditReport();
}

// One-segment arcs deleted together with the lines that run from their centre a radius long; both
// leave their operations as records replaced by nothing.
void DeleteArcsWithSpokes() {
  struct TArc {
    Osy Centre;
    Extended Radius;
  };
  std::vector<TArc> arcs;
  std::vector<Adr> others, doomed;
  StartEditReport();
  for (Adr rec : SelectedPlines()) {
    const TSeg seg = ReadSeg(PlineFirstSeg(rec));
    if (PlineSegCount(rec) == 1 && std::fabs(seg.Alfa) > Eps) {
      TArc arc;
      ArcCentre(seg.S, seg.E, seg.Alfa, arc.Centre, arc.Radius);
      arcs.push_back(arc);
      doomed.push_back(rec);
    } else {
      others.push_back(rec);
    }
  }
  for (Adr rec : others) {
    const Osy s = EnPline.StartPt(rec), e = EnPline.EndPt(rec);
    const bool spoke = std::any_of(arcs.begin(), arcs.end(), [&](const TArc& arc) {
      return (SamePoint(arc.Centre, s) || SamePoint(arc.Centre, e)) && std::fabs(Dist2D(s, e) - arc.Radius) < Eps;
    });
    if (spoke) doomed.push_back(rec);
  }
  for (Adr rec : doomed) AddEditEntry(rec, 0);
  ApplyEditReport();
  StartEditReport();
  for (Adr rec : doomed) DeleteRec(rec, MainVars.DataStart, MainVars.DataEnd);
}

void RunFilters(const TFilterChoice& c) {
  if (c.Duplicity) {
    if (c.AnyLayer) {
      DeleteDuplicates(0);
    } else {
      for (int layer = 1; layer <= LayerCount; ++layer) DeleteDuplicates(static_cast<uint8_t>(layer));
    }
  }
  if (c.Short) {
    Extended t = 0;
    if (!ParseNumberReported(c.ShortLen, t, true) || !std::isfinite(t)) {
      Log("Err:Wrong length (" + c.ShortLen + ")");
      return;
    }
    DropSelectedShortSegments(std::clamp<Extended>(t, Eps, 1));
  }
  if (c.Arcs) DeleteArcsWithSpokes();
}

}  // namespace

void ComFilter() {
  if (MainVars.ComCnt == 0) {
    StartSelection("Sys:ComFilter Start");
    return;
  }
  if (!SelectionEnded()) return;
  FinalEditStep();
  TFilterChoice choice;
  if (RunFilterDialog(choice)) {
    RunFilters(choice);
    DeselectAll(MainVars.DataStart, MainVars.DataEnd);
    SolveOpsToReg();
  }
  MainVars.Mouse.NextMove = mmCross;
  MainVars.Mouse.NextDown = mdNone;
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  RecalcLayerUse();
  MainVars.Ports.Ui->Redraw();
  Log("Sys:ComFilter End");
}

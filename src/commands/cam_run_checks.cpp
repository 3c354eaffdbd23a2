// Steps the region generators share.
#include "commands/cam_run_checks.h"

#include <set>
#include <unordered_map>

#include "cam/contour_paths.h"
#include "cam/op_list.h"
#include "cam/op_regen.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/entities/pline.h"
#include "model/offset/pline_offset.h"
#include "model/pline_ops/pline_edits.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// The consented join: the selected polylines of the drawing glued, and on the second consent each
// one still open closed by a segment from its end to its start, both through the edit report; the
// working list is then copied anew from the result.
void JoinAndClose(Adr& workStart, Adr& workEnd, void (*copies)(Adr&, Adr&)) {
  StartEditReport();
  for (Adr rec : SelectedRecords()) AddEditEntry(rec, 0);
  std::unordered_map<Adr, Adr> into;
  for (const TJoinEnd& end : JoinReporting(0, MainVars.DataStart, MainVars.DataEnd)) into[end.Rec] = end.Into;
  auto finalOf = [&](Adr orig) {
    const auto it = into.find(orig);
    return it != into.end() ? it->second : orig;
  };
  Log("Sys:Close open plines?");
  const bool close = MainVars.Ports.Dialogs->Question("Otevřené objekty, Uzavřít?");
  Log(close ? "Usr:Yes" : "Usr:No");
  std::unordered_map<Adr, Adr> closed;
  for (int e = 0; close && e < Glob.OpEditAdrCnt; ++e) {
    const Adr rec = finalOf(Glob.OpEditAdr[e].Orig);
    if (closed.count(rec) != 0 || RecKind(rec) != KindPline || !EnPline.OpenPline(rec)) continue;
    TOffsChain chain;
    chain.Begin(EnPline.StartPt(rec));
    for (Adr a = rec + OffPlineFirstSeg; a < rec + RecSize(rec); a += PlineSegSize) {
      const TSeg seg = ReadSeg(a);
      chain.Seg(seg.E, seg.Alfa);
    }
    chain.Seg(EnPline.StartPt(rec), 0);
    const Adr made = ChainRecord(chain, RecLayer(rec));
    if (made == 0) continue;
    SetRecFlags(made, FlagSelected);
    EnPline.FindDir(made);
    ReplaceRec(rec, made, MainVars.DataStart, MainVars.DataEnd);
    closed[rec] = made;
  }
  // Only what was glued or closed is replaced; the operations of a selected source are regenerated
  // either way.
  const std::vector<Adr> results = ApplyReplacementReport([&](Adr orig) {
    const Adr result = finalOf(orig);
    const auto it = closed.find(result);
    return it != closed.end() ? it->second : result;
  });
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  for (Adr rec : results) SetRecFlags(rec, RecFlags(rec) | FlagSelected);
  RecalcLayerUse();
  FreeList(workStart, workEnd);
  copies(workStart, workEnd);
}

}  // namespace

void ShowErrorList(const std::string& caption, const std::vector<std::string>& errors) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& e : errors) rows.push_back({e});
  MainVars.Ports.Dialogs->ShowGrids("ErrListDg", "Chyby", {{"LabCaption", {{caption}}}, {"ListErrors", rows}});
}

int CountOpen(Adr workStart) {
  int open = 0;
  for (Adr rec = workStart; rec != 0; rec = RecNext(rec))
    if (EnPline.OpenPline(rec)) ++open;
  return open;
}

bool JoinOpenOutlines(Adr& workStart, Adr& workEnd, void (*copies)(Adr&, Adr&)) {
  const int open = CountOpen(workStart);
  if (open == 0) return true;
  Log("Sys:Join pline?");
  const bool join = MainVars.Ports.Dialogs->Question("Otevřené objekty: " + std::to_string(open) + ", spojit?");
  Log(join ? "Usr:Yes" : "Usr:No");
  if (join) JoinAndClose(workStart, workEnd, copies);
  if (join && CountOpen(workStart) == 0) return true;
  if (join) Log("Err:Open plines selected");
  MainVars.Ports.Dialogs->Message("Jsou vybrány otevřené objekty");
  FreeList(workStart, workEnd);
  return false;
}

void OutlineErrors(Adr workStart, bool perOutline, std::vector<std::string>& errors) {
  int loops = 0;
  for (Adr rec = workStart; rec != 0; rec = RecNext(rec)) {
    Osy p1, p2;
    Adr sect = 0;
    if (EnPline.LoopTest(rec, p1, p2, sect) != 0) ++loops;
  }
  if (loops != 0) errors.push_back("Počet nalezených smyček: " + std::to_string(loops));
  const std::vector<std::pair<int, int>> pairs = CrossingPairs(workStart, false);
  std::set<int> crossing;
  for (const auto& pair : pairs) crossing.insert(pair.first);
  if (const size_t count = perOutline ? crossing.size() : pairs.size(); count != 0)
    errors.push_back("Prusecíku mezi objekty:" + std::to_string(count));
}

void MarkOnlyParents(int op) {
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  for (const TOpRef& ref : MainVars.OpList.Cam[op].Parents)
    if (OpRefLive(ref)) SetRecFlags(ref.Rec, RecFlags(ref.Rec) | FlagSelected);
}

void ParentWorkingCopies(int op, void (*copies)(Adr&, Adr&), Adr& workStart, Adr& workEnd) {
  std::vector<Adr> marked;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec))
    if (RecSelected(rec)) marked.push_back(rec);
  MarkOnlyParents(op);
  copies(workStart, workEnd);
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  for (Adr rec : marked) SetRecFlags(rec, RecFlags(rec) | FlagSelected);
}

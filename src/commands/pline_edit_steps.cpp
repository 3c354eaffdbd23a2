// Steps shared by the polyline editing commands.
#include "commands/pline_edit_steps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/command_steps.h"
#include "commands/edit_report.h"
#include "model/editor/selection.h"
#include "model/entities/pline.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "view/pointer_point.h"

void Unmark(Adr rec) { SetRecFlags(rec, RecFlags(rec) & ~FlagSelected); }

void PickBox(const Osy& p, Osy& min, Osy& max) {
  const Extended h = PickHalf();
  min = Osy{p.x - h, p.y - h};
  max = Osy{p.x + h, p.y + h};
}

namespace {

// Far more than any slack of the exact test.
constexpr Extended HitMargin = 1e-3L;

// Whether some segment of the polyline may come near the box, by a bound without trigonometry:
// a line or an arc of at most a half turn lies within half its chord of the chord's middle; a
// longer arc is always looked at. False only where the exact test cannot hit.
bool MayHit(Adr rec, const Osy& min, const Osy& max) {
  Osy s = GetOsy(rec + OffPlineStart);
  for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize) {
    const Extended alfa = GetExt(a);
    const Osy e = GetOsy(a + ExtSize);
    if (std::fabs(alfa) > 3.15L) return true;
    // Half the sum of the legs: never less than half the chord.
    const Extended half = (std::fabs(e.x - s.x) + std::fabs(e.y - s.y)) / 2 + HitMargin;
    const Extended mx = (s.x + e.x) / 2, my = (s.y + e.y) / 2;
    if (mx + half >= min.x && mx - half <= max.x && my + half >= min.y && my - half <= max.y) return true;
    s = e;
  }
  return false;
}

}  // namespace

bool PlineHit(Adr rec, const Osy& min, const Osy& max) {
  return RecKind(rec) == KindPline && MayHit(rec, min, max) && EnPline.RawSelect(rec, min, max, false);
}

Adr FirstHitPline(const Osy& min, const Osy& max, bool unmarkedOnly) {
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    if (unmarkedOnly && RecSelected(rec)) continue;
    if (PlineHit(rec, min, max)) return rec;
  }
  return 0;
}

void AskPick(TPromptNo prompt) {
  MainVars.Mouse.NextMove = mmSel;
  MainVars.Mouse.NextDown = mdCoord;
  MainVars.Mouse.OsnapAuto.Search = false;
  ShowPrompt(PromptText(prompt));
  MainVars.Ports.Ui->Redraw();
}

void AskValue(TPromptNo prompt) { ShowPrompt(PromptText(prompt)); }

bool ReadPick(const std::string& input, const std::string& endLine) {
  MainVars.ComCnt = -1;
  MainVars.FileSaved = false;
  if (!ParsePointReported(input, Osy{}, MainVars.PickPoint)) {
    WrongPickPoint(input);
    DeselectAll(MainVars.DataStart, MainVars.DataEnd);
    MainVars.Ports.Ui->Redraw();
    Log(endLine);
    return false;
  }
  Log("Usr:PickPoint" + CoordText(MainVars.PickPoint));
  return true;
}

void RepeatPick(int step, TPromptNo prompt) {
  MainVars.ComCnt = step - 1;
  MainVars.Command[step].clear();
  AskPick(prompt);
}

bool SelectPreviousAt(int step, const std::string& prompt) {
  if (MainVars.Command[step] != "P") return false;
  Log("Usr:Select previous");
  ApplySelection();
  SaveSelection();
  MainVars.ComCnt = step - 1;
  AskSelection(prompt);
  return true;
}

void ReplaceAtEnd(Adr rec, Adr repl) {
  AddEditEntry(rec, 0, {repl});
  DeleteRec(rec, MainVars.DataStart, MainVars.DataEnd);
  Unmark(repl);
  LinkRec(repl, MainVars.DataStart, MainVars.DataEnd);
}

void ApplyReversingReport() {
  // Once per operation: two reversed toolpaths of one operation must not cancel out.
  std::vector<int> reversed;
  for (int e = 0; e < Glob.OpEditAdrCnt; ++e) {
    ForEachOp(Glob.OpEditAdr[e].Relations, [&](int op, uint8_t relation) {
      if (relation == orChild && std::find(reversed.begin(), reversed.end(), op) == reversed.end())
        reversed.push_back(op);
    });
  }
  for (int op : reversed) MainVars.CamOps->InvertSousledne(op);
  ApplyEditReport();
}

Adr AppendAnchor(Adr rec) { return MainVars.DataEnd == rec ? RecPrev(rec) : MainVars.DataEnd; }

std::vector<Adr> RecordsAfter(Adr anchor) {
  std::vector<Adr> recs;
  for (Adr rec = anchor == 0 ? MainVars.DataStart : RecNext(anchor); rec != 0; rec = RecNext(rec)) recs.push_back(rec);
  return recs;
}

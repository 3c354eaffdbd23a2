// POINTTOCIR: a point record at the centre of every selected circle, also inside selected groups.
#include <vector>

#include "commands/command_procs.h"
#include "commands/prompts.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// Unmarks the selected records of the list from start and of the groups among them, and adds
// a point at the centre of each circle found; returns how many were added. Groups nest without
// limit, so their member lists wait on a stack instead of a recursion.
int PointsToCentres(Adr start) {
  int added = 0;
  std::vector<Adr> lists{start};
  while (!lists.empty()) {
    Adr rec = lists.back();
    lists.pop_back();
    for (; rec != 0; rec = RecNext(rec)) {
      if (!RecSelected(rec)) continue;
      SetRecFlags(rec, RecFlags(rec) & ~FlagSelected);
      Osy centre;
      Extended r;
      if (RecKind(rec) == KindGroup) {
        lists.push_back(GroupStart(rec));
      } else if (RecKind(rec) == KindPline && EnPline.IsCircle(rec, centre, r) &&
                 EnPoint.Add(centre, Glob.LayerDraw, MainVars.DataStart, MainVars.DataEnd) != 0) {
        added++;
      }
    }
  }
  return added;
}

void Selected() {
  if (SelectPrevious(MainVars.Command[1], SelectPromptText(), "Usr:Select previous.")) return;
  Log("Sys:PointTo" + CoordText(MainVars.PickPoint));
  MainVars.ComCnt = -1;
  SaveSelection();
  MainVars.Mouse.NextMove = mmNone;
  MainVars.Mouse.NextDown = mdNone;
  MainVars.Ports.Ui->Redraw();
  // The new points are appended unmarked, so the walk never takes them for circles.
  const Adr lastBefore = MainVars.DataEnd;
  if (PointsToCentres(MainVars.DataStart) > 0) MainVars.FileSaved = false;
  MainVars.Ports.Ui->Redraw();
  LayerUseAppended(lastBefore);
  Log("Sys:ComPointToCircle End");
}

}  // namespace

void ComPointToCircle() {
  if (MainVars.ComCnt == 0) {
    Log("Sys:ComPointToCircle Start");
    AskSelection(SelectPromptText());
    return;
  }
  Selected();
}

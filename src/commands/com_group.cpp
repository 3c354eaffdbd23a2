// GROUP and UNGROUP: selected records bound into one group record, and groups dissolved into their
// members, with their operations' relations carried over.
#include <algorithm>

#include "commands/command_procs.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "model/editor/layers.h"
#include "model/entities/entity_common.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// The operations the records are parents of, and those they are children of.
struct TGroupRelations {
  std::vector<int> Parents, Children;
};

TGroupRelations RelationsOf(const std::vector<Adr>& recs) {
  TGroupRelations rel;
  for (Adr rec : recs) {
    ForEachOp(MainVars.CamOps->OpOfObject(rec), [&](int op, uint8_t relation) {
      std::vector<int>& list = relation == orParent ? rel.Parents : rel.Children;
      if (std::find(list.begin(), list.end(), op) == list.end()) list.push_back(op);
    });
  }
  return rel;
}

// Every relation of rec to an operation handed over to the records of news.
void HandOverRelations(Adr rec, const std::vector<Adr>& news) {
  TCamOpList& ops = *MainVars.CamOps;
  ForEachOp(ops.OpOfObject(rec), [&](int op, uint8_t relation) {
    if (relation == orParent) {
      ops.DeleteParent(rec, op);
      for (Adr n : news) ops.AddParent(n, op);
    } else {
      ops.DeleteChild(rec, op);
      for (Adr n : news) ops.AddChild(n, op);
    }
  });
}

}  // namespace

void ComGroup() {
  static const std::string endLine = "Sys:ComGRoup End";
  if (MainVars.ComCnt == 0) {
    StartSelection("Sys:ComGroup Start");
    return;
  }
  if (!SelectionEnded()) return;
  FinalEditStep();
  if (MainVars.DataStart == 0) {
    Log("Err:no objects to group");
    Log(endLine);
    return;
  }
  const std::vector<Adr> members = SelectedRecords();
  const TGroupRelations rel = RelationsOf(members);
  // Regenerating the sources of such a group would delete the toolpaths inside it, or one
  // operation's regeneration would delete another's toolpaths.
  if ((!rel.Parents.empty() && !rel.Children.empty()) || rel.Children.size() > 1) {
    Log("Err:Group refused, its objects are sources and toolpaths of operations");
    MainVars.Ports.Dialogs->Message(MsgUsedByOperation);
    Log(endLine);
    return;
  }
  const Adr group = NewRecord(GroupRecSize, KindGroup, Glob.LayerDraw);
  if (group == 0) {
    Log("Err:Group not stored, no memory");
    Log(endLine);
    return;
  }
  SetRecSavedFlags(group, 0);
  LinkRec(group, MainVars.DataStart, MainVars.DataEnd);
  for (Adr rec : members) {
    HandOverRelations(rec, {});
    UnlinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
    AddGroupMember(group, rec);
  }
  for (int op : rel.Parents) {
    MainVars.CamOps->AddParent(group, op);
    PutOnRegen(op);
  }
  for (int op : rel.Children) MainVars.CamOps->AddChild(group, op);
  if (members.empty()) DeleteRec(group, MainVars.DataStart, MainVars.DataEnd);
  MainVars.Ports.Ui->Redraw();
  SolveOpsToReg();
  Log(endLine);
}

void ComUngroup() {
  if (MainVars.ComCnt == 0) {
    StartSelection("Sys:ComUngroup Start");
    return;
  }
  if (!SelectionEnded()) return;
  FinalEditStep();
  Adr rec = MainVars.DataStart;
  while (rec != 0) {
    Adr next = RecNext(rec);
    if (RecSelected(rec)) {
      ClearSelected(rec);
      if (RecKind(rec) == KindGroup) {
        std::vector<Adr> members;
        for (Adr m = GroupStart(rec); m != 0; m = RecNext(m)) members.push_back(m);
        HandOverRelations(rec, members);
        Adr start = GroupStart(rec), end = GroupEnd(rec);
        SetGroupStart(rec, 0);
        SetGroupEnd(rec, 0);
        SetGroupCount(rec, 0);
        UnlinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
        FreeLoose(rec);
        AppendList(MainVars.DataStart, MainVars.DataEnd, start, end);
        // The members now at the end are walked too: inner groups selected among them dissolve.
        if (next == 0 && !members.empty()) next = members.front();
      }
    }
    rec = next;
  }
  MainVars.Ports.Ui->RefreshLayerPanel();
  MainVars.Ports.Ui->Redraw();
  Log("Sys:ComUngroup End");
}

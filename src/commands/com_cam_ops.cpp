// OPEDIT, OPDELETE and the tool editor's effect on the operations.
#include "commands/com_cam_ops.h"

#include <algorithm>

#include "cam/op_generators.h"
#include "cam/op_list.h"
#include "cam/op_regen.h"
#include "cam/tool_geometry.h"
#include "cam/tool_numbers.h"
#include "commands/command_procs.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "model/editor/selection.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

TOpList& Ops() { return MainVars.OpList; }

// The panel's current operation, when it names one of the list.
int PanelOp() {
  const int op = MainVars.Ports.Ui->CurrentPanelOp();
  return op >= 0 && op < Ops().CamCnt ? op : -1;
}

// The main operations the selected records belong to, in list order (a sub-operation's toolpath
// stands for its pocket).
std::vector<int> OpsOfSelection() {
  std::vector<int> ops;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    if (!RecSelected(rec)) continue;
    const std::vector<uint8_t> relations = OpOfObject(Ops(), rec);
    for (int op = 0; op < static_cast<int>(relations.size()); ++op) {
      if (relations[op] == orNone) continue;
      const int main = Ops().Cam[op].MasterOp >= 0 ? Ops().Cam[op].MasterOp : op;
      if (std::find(ops.begin(), ops.end(), main) == ops.end()) ops.push_back(main);
    }
  }
  std::sort(ops.begin(), ops.end());
  return ops;
}

// One operation out of several, by the user's choice; -1 when none is chosen.
int ChooseOp(const std::vector<int>& ops) {
  std::vector<std::string> names;
  for (int op : ops) names.push_back(Ops().Cam[op].Name);
  TDialogForm form = OpChoiceDgForm(names);
  if (!MainVars.Ports.Dialogs->ShowForm(form)) {
    Log("Usr:cancel");
    return -1;
  }
  const int chosen = ChosenOp(form.Fields[0].Value, names);
  return chosen < 0 ? -1 : ops[chosen];
}

void NoOpSelected(const char* line) {
  Log(line);
  MainVars.Ports.Dialogs->Message("Není vybrána žádná operace.");
}

// Selects op's parents, makes it current in edit mode and hands over to its generator's command,
// which runs on as the current command; EndOpEdit closes the edit however that ends.
void EditOp(int op) {
  const TCamOp& rec = Ops().Cam[op];
  Log("Sys:ComCamOpEdit Start (OpNum:" + std::to_string(op) + ", OpName:" + rec.Name + ")");
  const TOpGenerator* generator = OpGeneratorOf(rec.OpType);
  const TComProcRow* row = generator != nullptr ? FindComProc(generator->Command) : nullptr;
  if (row == nullptr || row->Proc == nullptr) {
    Log("Err:CamOpEdit FAILED, no generator for OpType:" + std::to_string(rec.OpType));
    MainVars.Ports.Dialogs->Message("Operace tohoto typu zatím nelze editovat.");
    Log("Sys:ComCamOpEdit End;");
    return;
  }
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  Glob.OpEdit = true;
  Ops().Index = op;
  if (generator->FillDialog != nullptr) generator->FillDialog(op);
  for (const TOpRef& ref : rec.Parents) {
    if (OpRefLive(ref)) SetRecFlags(ref.Rec, RecFlags(ref.Rec) | FlagSelected);
  }
  Log(std::string("Sys:Edit ") + OpTypeWord(rec.OpType));
  MainVars.Command[0] = generator->Command;
  MainVars.ComCnt = 0;
  row->Proc();
}

}  // namespace

TDialogForm OpChoiceDgForm(const std::vector<std::string>& names) {
  return TDialogForm{"OpChoiceDg", {{"EditOps", names.empty() ? "" : names[0]}}};
}

const std::vector<TControlMeaning>& OpChoiceDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"EditOps", "the operation to edit among those of the selected objects: its name, or its position in the "
                  "list from 1; the first one initially"},
  };
  return meanings;
}

int ChosenOp(const std::string& answer, const std::vector<std::string>& names) {
  int position = 0;
  if (ParseIntTruncated(answer, position) && position >= 1 && position <= static_cast<int>(names.size())) {
    return position - 1;
  }
  const auto at = std::find(names.begin(), names.end(), answer);
  return at == names.end() ? -1 : static_cast<int>(at - names.begin());
}

void ComOpEdit() {
  if (MainVars.ComCnt == 0) {
    const int op = PanelOp();
    if (op < 0) {
      StartSelection("Sys:ComCamOpEdit Select");
      return;
    }
    MainVars.ComCnt = -1;
    MainVars.Ports.Ui->ReleasePanelOp();
    EditOp(op);
    return;
  }
  if (!SelectionEnded()) return;
  MainVars.ComCnt = -1;
  const std::vector<int> ops = OpsOfSelection();
  const int op = ops.size() > 1 ? ChooseOp(ops) : ops.empty() ? -1 : ops[0];
  if (op < 0) {
    NoOpSelected("Err:CamOpEdit FAILED, no op selected");
    return;
  }
  EditOp(op);
}

void ComOpDelete() {
  MainVars.ComCnt = -1;
  const int op = PanelOp();
  if (op < 0) {
    NoOpSelected("Err:CamOpDelete FAILED, no op selected");
    return;
  }
  MainVars.Ports.Ui->ReleasePanelOp();
  Ops().Index = op;
  Log("Sys:ComCamOpDelete Start (OpNum:" + std::to_string(op) + ", OpName:" + Ops().Cam[op].Name + ")");
  for (int sub = Ops().CamCnt - 1; sub > op; --sub) {
    if (Ops().Cam[sub].MasterOp != op) continue;
    Log("Sys:Delete SubOp (OpNum:" + std::to_string(sub) + ", OpName:" + Ops().Cam[sub].Name + ")");
    DeleteOp(Ops(), sub);
  }
  DeleteAllChildren(Ops(), op);
  DeleteOp(Ops(), op);
  Ops().Index = -1;
  Glob.OpEdit = false;
  Glob.OpCamOp = Ops().CamCnt > 0;
  MainVars.FileSaved = false;
  CamOpsToPanel();
  MainVars.Ports.Ui->Redraw();
  Log("Sys:ComCamOpDelete End");
}

void EndOpEdit() {
  if (!Glob.OpEdit || Glob.OpRegen) return;
  Ops().Index = -1;
  Glob.OpEdit = false;
  CamOpsToPanel();
  Log("Sys:ComCamOpEdit End;");
}

void OpsAfterLayerDepthChange(int la, int except) {
  for (int op : OpsOfLayer(Ops(), la)) {
    if (op != except) PutOnRegen(op);
  }
  SetLayerDepth(Ops(), la, LastPassDepth(Glob.Tool[la]));
  SolveOpsToReg();
}

void OpsAfterToolChange() {
  for (int la = 1; la <= ToolCount; ++la) {
    if (!MainVars.ToolLayersChanged[la] || !LayerHasOps(Ops(), la)) continue;
    for (int op : OpsOfLayer(Ops(), la)) PutOnRegen(op);
    SetLayerDepth(Ops(), la, LastPassDepth(Glob.Tool[la]));
  }
  SolveOpsToReg();
}

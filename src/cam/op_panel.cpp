// The operations panel's model and the operation dump.
#include "cam/op_panel.h"

#include "cam/op_list.h"
#include "cam/tool_numbers.h"
#include "model/editor/selection.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

TOpList& Ops() { return MainVars.OpList; }

void MarkParents(int op) {
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  for (const TOpRef& ref : Ops().Cam[op].Parents) {
    if (OpRefLive(ref)) SetRecFlags(ref.Rec, RecFlags(ref.Rec) | FlagSelected);
  }
  MainVars.Ports.Ui->Redraw();
}

bool& FilterOf(const std::string& label, bool& found) {
  static bool none = false;
  found = true;
  if (label == "Kontury") return Glob.OpShowContours;
  if (label == "Výplně") return Glob.OpShowPockets;
  if (label == "Přerovnání ploch") return Glob.OpShowSurfaces;
  found = false;
  return none;
}

std::string RefsText(const std::vector<TOpRef>& refs) {
  std::string text;
  for (const TOpRef& ref : refs) text += std::to_string(ref.Rec) + ",";
  return text;
}

}  // namespace

void OpPanelRebuild(TOpPanel& panel) {
  panel.Items = OpPanelItems(Ops());
  bool shown = false;
  for (const TOpPanelItem& item : panel.Items) shown |= item.Op == panel.CurrentOp;
  if (!shown) panel.CurrentOp = -1;
}

bool OpPanelClick(TOpPanel& panel, int item) {
  if (item < 0 || item >= static_cast<int>(panel.Items.size())) return false;
  const int op = panel.Items[item].Op;
  int subOps = 0;
  for (int k = 0; k < Ops().CamCnt; ++k) subOps += Ops().Cam[k].MasterOp == op ? 1 : 0;
  panel.CurrentOp = op;
  Log("Usr:Select Op (OpNum:" + std::to_string(op) + " OpName:" + Ops().Cam[op].Name + ", ItemIndex:" +
      std::to_string(item) + ", SubOpsCnt:" + std::to_string(subOps) + ")");
  MarkParents(op);
  return true;
}

std::string OpPanelHover(TOpPanel& panel, int item) {
  const bool onItem = item >= 0 && item < static_cast<int>(panel.Items.size());
  Ops().LastHintIndex = onItem ? item : -1;
  if (!onItem) return "";
  const int op = panel.Items[item].Op;
  if (MainVars.ComCnt < 0) MarkParents(op);
  return OpStatusText(Ops().Cam[op].Status);
}

bool OpPanelToggle(TOpPanel& panel, const std::string& label) {
  bool found = false;
  bool& filter = FilterOf(label, found);
  if (!found) return false;
  filter = !filter;
  OpPanelRebuild(panel);
  return true;
}

const std::vector<std::string>& OpPanelFilterLabels() {
  static const std::vector<std::string> labels = {"Kontury", "Výplně", "Přerovnání ploch"};
  return labels;
}

bool CamOpDump() {
  std::vector<std::string> lines = {"OpCount=" + std::to_string(Ops().CamCnt), ""};
  for (int k = 0; k < Ops().CamCnt; ++k) {
    const TCamOp& op = Ops().Cam[k];
    lines.push_back("OpName=" + op.Name);
    lines.push_back("OpNum=" + std::to_string(k));
    lines.push_back("OpMaster=" + std::to_string(op.MasterOp));
    lines.push_back("OpStatus=" + std::to_string(op.Status));
    lines.push_back("OpDepth=" + GeneralFileNumText(op.Depth));
    lines.push_back("OpType=" + std::to_string(op.OpType));
    lines.push_back("OpLa1=" + std::to_string(op.La1));
    lines.push_back("OpLa2=" + std::to_string(op.La2));
    lines.push_back(std::string("C3D=") + (op.Corner3D ? "true" : "false"));
    lines.push_back("C3DAngle=" + GeneralFileNumText(op.Corner3DUhel));
    lines.push_back("OpPars=" + RefsText(op.Parents));
    lines.push_back("OpChils=" + RefsText(op.Childs));
    lines.push_back("--");
  }
  const std::string folder = Glob.ProgramDir + "/Logs";
  std::string error;
  if (!MakeDirs(folder) || !WriteTextLinesAtomic(folder + "/CamOpDump.txt", lines, &error)) {
    Log("Err:CamOpDump not written " + error);
    return false;
  }
  MainVars.Ports.Ui->ShowDebugText(lines);
  return true;
}

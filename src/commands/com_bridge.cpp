// BRIDGE: gaps (holding tabs) cut into the toolpaths of the tool layers at the positions given.
#include <string>
#include <vector>

#include "cam/bridge_cut.h"
#include "cam/tool_geometry.h"
#include "commands/command_procs.h"
#include "commands/command_steps.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "commands/pline_edit_steps.h"
#include "model/editor/layers.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

const std::string EndLine = "Sys:ComBridge End";

// A polyline the pick box hits, with the groups that hold it, outermost first.
struct TBridgeHit {
  Adr Rec = 0;
  std::vector<Adr> Groups;
};

// Every polyline of a tool layer that the box hits, at any depth, in list order; walked with an
// explicit stack.
std::vector<TBridgeHit> HitPlines(const Osy& min, const Osy& max) {
  std::vector<TBridgeHit> hits;
  std::vector<Adr> groups, resume;
  for (Adr rec = MainVars.DataStart; rec != 0 || !resume.empty();) {
    if (rec == 0) {
      rec = resume.back();
      resume.pop_back();
      groups.pop_back();
      continue;
    }
    if (RecKind(rec) == KindGroup && GroupStart(rec) != 0) {
      resume.push_back(RecNext(rec));
      groups.push_back(rec);
      rec = GroupStart(rec);
      continue;
    }
    const uint8_t layer = RecLayer(rec);
    if (RecKind(rec) == KindPline && layer >= 1 && layer <= ToolLayerCount && PlineHit(rec, min, max))
      hits.push_back(TBridgeHit{rec, groups});
    rec = RecNext(rec);
  }
  return hits;
}

// The first operation the polyline or a group holding it belongs to; -1 for none.
int FirstOpOf(const TBridgeHit& hit) {
  TCamOpList& ops = *MainVars.CamOps;
  if (ops.CamCnt() == 0) return -1;
  int found = -1;
  auto first = [&](int op, uint8_t) {
    if (found < 0) found = op;
  };
  ForEachOp(ops.OpOfObject(hit.Rec), first);
  for (Adr group : hit.Groups) ForEachOp(ops.OpOfObject(group), first);
  return found;
}

// Removes the operation (a sub-operation's master in its place) with its sub-operations first; its
// sources and toolpaths stay in the drawing as plain objects.
void DeleteOpKeepingObjects(int op) {
  TCamOpList& ops = *MainVars.CamOps;
  for (int sub = ops.CamCnt() - 1; sub > op; --sub) {
    if (ops.MasterOp(sub) == op) ops.DeleteOp(sub);
  }
  ops.DeleteOp(op);
  Glob.OpCamOp = ops.CamCnt() > 0;
  ops.CamOpsToPanel();
}

// Asks about every operation the hit belongs to; false when the user keeps one (the command ends).
bool OpsGiven(const TBridgeHit& hit) {
  for (int op; (op = FirstOpOf(hit)) >= 0;) {
    const int master = MainVars.CamOps->MasterOp(op) >= 0 ? MainVars.CamOps->MasterOp(op) : op;
    Log("Sys:Obj in op, Contnue?");
    if (!MainVars.Ports.Dialogs->Question("Operaci:" + MainVars.CamOps->Name(master) + "\n" +
                                          "nebude možné editovat ani regenerovat.")) {
      Log("Usr:no");
      return false;
    }
    Log("Usr:Yes");
    DeleteOpKeepingObjects(master);
  }
  return true;
}

// The half gap: half the width, and the effective radius of the layer's tool at its final depth.
Extended HalfGap(Extended width, uint8_t layer) {
  Extended toolRadius = 0;
  if (!ToolDistLa(layer, toolRadius, -1, false)) toolRadius = 0;
  return width / 2 + toolRadius;
}

void CutBridge(const TBridgeHit& hit, const Osy& p, Extended width) {
  Osy c;
  TPathPos at;
  if (!NearestOnPline(hit.Rec, p, c, at)) return;
  const Extended r = HalfGap(width, RecLayer(hit.Rec));
  std::vector<Adr> pieces;
  if (hit.Groups.empty()) {
    BridgeCut(hit.Rec, at, c, r, MainVars.DataStart, MainVars.DataEnd, pieces);
    return;
  }
  const Adr group = hit.Groups.back();
  Adr gs = GroupStart(group), ge = GroupEnd(group);
  if (!BridgeCut(hit.Rec, at, c, r, gs, ge, pieces)) return;
  SetGroupStart(group, gs);
  SetGroupEnd(group, ge);
  SetGroupCount(group, GroupCount(group) - 1 + int32_t(pieces.size()));
}

}  // namespace

void ComBridge() {
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComBridge Start");
      AskValue(PrBridgeWidth);
      return;
    case 1: {
      const std::string& input = MainVars.Command[1];
      Extended width = 0;
      if (!ParseNumberReported(input, width, true)) {
        WrongPickPoint(input);
        Log(EndLine);
        return;
      }
      if (width < 0) {
        MainVars.ComCnt = -1;
        Log("Err:Wrong bridge with (" + input + ")");
        Log(EndLine);
        return;
      }
      AskPoint(PromptText(PrBridgePos));
      return;
    }
    default:
      break;
  }
  const std::string input = MainVars.Command[2];
  Extended width = 0;
  ParseNumberReported(MainVars.Command[1], width, false);
  Osy p;
  if (!ParsePointReported(input, Osy{}, p)) {
    WrongPickPoint(input);
    Log(EndLine);
    return;
  }
  MainVars.FileSaved = false;
  Osy min, max;
  PickBox(p, min, max);
  for (const TBridgeHit& hit : HitPlines(min, max)) {
    if (!OpsGiven(hit)) {
      MainVars.ComCnt = -1;
      RecalcLayerUse();
      MainVars.Ports.Ui->Redraw();
      Log(EndLine);
      return;
    }
    CutBridge(hit, p, width);
  }
  RecalcLayerUse();
  Log("Sys:Bridge pos X:" + GeneralNumText(p.x) + " Y:" + GeneralNumText(p.y) + ")");
  // The next position.
  MainVars.ComCnt = 1;
  MainVars.Command[2].clear();
  AskPoint(PromptText(PrBridgePos));
}

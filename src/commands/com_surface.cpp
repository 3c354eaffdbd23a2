// SURFACE ("Povrch"): facing the regions of the selected closed outlines.
#include "commands/com_surface.h"

#include "cam/op_generators.h"
#include "cam/op_list.h"
#include "cam/op_regen.h"
#include "cam/tool_geometry.h"
#include "commands/cam_run_checks.h"
#include "commands/command_steps.h"
#include "commands/prompts.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

TOpList& Ops() {
  return MainVars.OpList;
}

std::string TrueFalse(bool on) {
  return on ? "true" : "false";
}

// The selected polylines of the drawing, groups descended; points and texts have no inside.
void SurfaceWorkingCopies(Adr& workStart, Adr& workEnd) {
  CopyShown(MainVars.DataStart, MainVars.DataEnd, false, false, workStart, workEnd, false);
}

// Records on "Orig" stand after the toolpaths, in their order, whatever the run did.
void OrigToEnd() {
  std::vector<Adr> orig;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec))
    if (RecLayer(rec) == LayerOrig && RecKind(rec) != KindGroup) orig.push_back(rec);
  for (Adr rec : orig) {
    UnlinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
    LinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
  }
}

TSurfacePar SurfaceParOf(const TSurfaceRead& read) {
  TSurfacePar par;
  par.La = read.Op.La1;
  par.EdgeMode = read.Op.EdgeMode;
  par.EdgeDist = read.EdgeDist;
  par.D = read.D;
  par.Step = read.Step;
  par.Sousledne = read.Op.Sousledne;
  par.AlongY = read.Op.MFillUhel != 0;
  return par;
}

}  // namespace

TGenOutcome GenSurfacePaths(TSurfaceRun& run, Adr& workStart, Adr& workEnd, Adr& outStart, Adr& outEnd) {
  Log("CAM:Creating surface toolpath Start");
  const bool regen = Glob.OpRegen;
  const bool isNew = !Glob.OpEdit && !regen;
  Log("CAM:OpNew:" + TrueFalse(isNew) + " OpEdit:" + TrueFalse(Glob.OpEdit) + " OpRegen:" + TrueFalse(regen) +
      ", OpNum:" + std::to_string(isNew ? Ops().CamCnt : Ops().Index) + ", OpCnt:" + std::to_string(Ops().CamCnt) +
      ", OpName" + run.Values.Name);
  run.Errors.clear();
  auto stopped = [&]() {
    FreeList(workStart, workEnd);
    if (!run.Cancelled) OrigToEnd();
    Log("CAM:Creating surface toolpath End");
    return TGenOutcome::Aborted;
  };
  if (!JoinOpenOutlines(workStart, workEnd, &SurfaceWorkingCopies)) return stopped();
  OutlineErrors(workStart, true, run.Errors);
  if (!run.Errors.empty()) {
    ShowErrorList("Chyby", run.Errors);
    return stopped();
  }
  // The consented join above comes first, so that its regenerations are not held up by a new operation.
  if (!StartOp(1)) return stopped();
  const int op = Ops().Index;
  if (!regen && !RunSurfaceDialog(run.Values, op)) {
    run.Cancelled = true;
    return stopped();
  }
  if (!ReadSurfaceDgValues(run.Values, run.Read, run.Errors)) {
    ShowErrorList("Chyby v nastavení parametrů", run.Errors);
    return stopped();
  }
  if (Glob.AutoApplyToolOpen) DepthToTool(run.Read.Op.Depth, run.Read.Op.La1, false);
  run.Recorded = true;
  if (!regen) {
    RecordSurfaceOp(run.Read.Op);
    TakeOpSources();
  }
  run.Result = SurfaceToolpaths(SurfaceParOf(run.Read), workStart, workEnd, outStart, outEnd, MainVars.Ports.Progress);
  for (Adr group : run.Result.Groups) AddChild(Ops(), group, op);
  OrigToEnd();
  Log("CAM:Creating surface toolpath End");
  return TGenOutcome::Done;
}

namespace {

int SurfaceCount() {
  int surfaces = 0;
  for (int k = 0; k < Ops().CamCnt; ++k)
    if (Ops().Cam[k].OpType == 5) ++surfaces;
  return surfaces;
}

void End() {
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  CamOpsToPanel();
  MainVars.Ports.Ui->RefreshLayerPanel();
  MainVars.Ports.Ui->Redraw();
  Log("Sys:ComSurface End");
}

// A text still whole cannot be faced: it is refused before anything else happens.
bool TextSelected() {
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec))
    if (RecSelected(rec) && RecKind(rec) == KindText) return true;
  return false;
}

void Selected() {
  if (!Glob.OpEdit && SelectPrevious(MainVars.Command[1], SelectPromptText(), "Usr:Select previous.")) return;
  SaveSelection();
  MainVars.ComCnt = -1;
  MainVars.Mouse.NextMove = mmNone;
  MainVars.Mouse.NextDown = mdNone;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec))
    if (RecLayer(rec) == LayerUpin || RecLayer(rec) == LayerKoty) ClearSelected(rec);
  if (TextSelected()) {
    MainVars.Ports.Dialogs->Message("Byl vybrán nerozbitý text");
    return End();
  }
  if (Glob.OpEdit) MarkOnlyParents(Ops().Index);
  Adr workStart = 0, workEnd = 0;
  SurfaceWorkingCopies(workStart, workEnd);
  TSurfaceRun run;
  run.Values = Glob.OpEdit ? SurfaceDgValuesOf(Ops().Cam[Ops().Index]) : NewSurfaceDgValues(SurfaceCount());
  const Adr lastBefore = MainVars.DataEnd;
  const TGenOutcome outcome = GenSurfacePaths(run, workStart, workEnd, MainVars.DataStart, MainVars.DataEnd);
  if (run.Cancelled) {
    CancelOp();  // an edited operation given up stays as it was, paths and status
  } else if (run.Recorded || Glob.OpEdit) {
    FinishOp(outcome);  // an edited operation that stopped becomes failed (3)
  } else {
    CancelOp();
  }
  if (!run.Result.Groups.empty()) MainVars.FileSaved = false;
  LayerUseAppended(lastBefore);
  End();
}

// Regeneration: the operation is current, its old paths deleted; no dialog. The marks of the
// drawing come back afterwards.
TGenOutcome RegenerateSurface() {
  const int op = Ops().Index;
  Adr workStart = 0, workEnd = 0;
  ParentWorkingCopies(op, &SurfaceWorkingCopies, workStart, workEnd);
  TSurfaceRun run;
  run.Values = SurfaceDgValuesOf(Ops().Cam[op]);
  const Adr lastBefore = MainVars.DataEnd;
  const TGenOutcome outcome = GenSurfacePaths(run, workStart, workEnd, MainVars.DataStart, MainVars.DataEnd);
  LayerUseAppended(lastBefore);
  return outcome;
}

}  // namespace

void RegisterSurfaceGenerator() {
  RegisterOpGenerator(5, TOpGenerator{"SURFACE", nullptr, &RegenerateSurface});
}

void ComSurface() {
  if (MainVars.ComCnt == 0) {
    Log("Sys:ComSurface Start");
    // An edited operation goes on at once with its parents.
    if (!Glob.OpEdit) return AskSelection(SelectPromptText());
  }
  Selected();
}

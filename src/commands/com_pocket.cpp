// MEANDR ("Výplně"): pocket toolpaths of the selected closed polylines, groups and texts.
#include "commands/com_pocket.h"


#include "cam/contour_paths.h"
#include "cam/op_generators.h"
#include "cam/op_list.h"
#include "cam/op_regen.h"
#include "cam/tool_geometry.h"
#include "commands/cam_run_checks.h"
#include "commands/com_contour.h"
#include "commands/command_steps.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "commands/prompts.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/offset/pline_offset.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

std::string TrueFalse(bool on) {
  return on ? "true" : "false";
}

TOpList& Ops() {
  return MainVars.OpList;
}

// The pocket report: what failed and what was machined.
// Centre lines are only looked for by strategy 1: for the others their rows say "??".
void ShowReport(const TPocketResult& result, bool axes) {
  Log("Sys:PockerRepDg Open");
  auto status = [](bool bad) { return std::string(bad ? "Chyba" : "OK"); };
  const std::vector<std::vector<std::string>> rows = {
      {"Typ", "Status", "Počet"},
      {"Nástroj se nevejde", status(result.Failed != 0), std::to_string(result.Failed)},
      {"Uzavřené oblasti", "OK", std::to_string(result.Closed)},
      {"Otevřené oblasti", "OK", "0"},
      {"Povedené středovky", axes ? "OK" : "??", std::to_string(result.AxisKept)},
      {"Nepovedené středovky", axes ? status(result.AxisFailed != 0) : "??", std::to_string(result.AxisFailed)},
  };
  MainVars.Ports.Dialogs->ShowGrids("MeaRepDg", "Report", {{"GridReport", rows}});
  Log("Sys:PocketRepDg Close");
}

// Copies of the closed and open polylines among the records (groups opened, texts exploded):
// points have no inside.
void PocketWorkingCopies(Adr& workStart, Adr& workEnd) {
  ContourWorkingCopies(workStart, workEnd);
  for (Adr rec = workStart, next; rec != 0; rec = next) {
    next = RecNext(rec);
    if (RecKind(rec) != KindPline) DeleteRec(rec, workStart, workEnd);
  }
}

// Step 1: open polylines are joined and closed on consent, or refuse the run; self-crossing and
// crossing ones go to the error list.
bool ChecksPassed(TPocketRun& run, Adr& workStart, Adr& workEnd) {
  if (!JoinOpenOutlines(workStart, workEnd, &PocketWorkingCopies)) return false;
  OutlineErrors(workStart, false, run.Errors);
  if (run.Errors.empty()) return true;
  ShowErrorList("Chyby ve výsledcích", run.Errors);
  FreeList(workStart, workEnd);
  return false;
}

TPocketPar PocketParOf(const TFillRead& read) {
  TPocketPar par;
  par.La1 = read.Op.La1;
  par.La2 = read.Op.La2;
  par.FillType = read.Op.FillType;
  par.Strategy = read.Op.Strategy;
  par.Crossing = read.Op.Crossing;
  par.Sousledne = read.Op.Sousledne;
  par.AllError = read.Op.AllError;
  par.MFillUhel = read.Op.MFillUhel;
  par.MfillPridavek = read.Op.MfillPridavek;
  par.ThinError = read.Op.ThinError;
  par.D1 = read.D1;
  par.R1 = read.R1;
  par.S1 = read.S1;
  return par;
}

void KeepDialogValues(const TFillDgValues& v) {
  TDialogFields& d = Glob.Dialogs;
  d.MeaAllErr = v.AllError;
  d.MeaThinErr = v.ThinError;
  d.MeaHatAngle = v.AngleMain;
  d.MeaHatOver = v.OverlapMain;
  d.MeaHatAdd = v.AdditionMain;
  d.MeaFinSousl = v.Sousledne;
  d.SmallHatAngle = v.AngleSmall;
  d.SmallHatOver = v.OverlapSmall;
  d.SmallHatAdd = v.AdditionSmall;
}

// The old paths of an edited or regenerated pocket's sub-operations (their groups are the pocket's).
void DeleteSubOpChildren(int op) {
  for (int sub = op + 1; sub <= op + 2 && sub < MaxCamOps; ++sub)
    if (Ops().Cam[sub].MasterOp == op) DeleteAllChildren(Ops(), sub);
}

}  // namespace

TGenOutcome GenPocketPaths(TPocketRun& run, Adr& workStart, Adr& workEnd, Adr& outStart, Adr& outEnd) {
  Log("CAM:Creating pocket toolpath Start");
  const bool regen = Glob.OpRegen;
  run.Errors.clear();
  auto aborted = [&]() {
    FreeList(workStart, workEnd);
    Log("CAM:Creating pocket toolpath End");
    return TGenOutcome::Aborted;
  };
  if (!ChecksPassed(run, workStart, workEnd)) return aborted();
  // A list without room for the pocket and its two sub-operations refuses before the dialog; the
  // consented join above is made first, so that its regenerations are not held up by a new operation.
  if (!StartOp(3)) return aborted();
  const int op = Ops().Index;
  Log("CAM:OpNew:" + TrueFalse(Glob.OpNew) + " OpEdit:" + TrueFalse(Glob.OpEdit) + " OpRegen:" + TrueFalse(regen) +
      ", OpNum:" + std::to_string(op) + ", OpCnt:" + std::to_string(Ops().CamCnt) + ", OpName" + run.Values.Name);
  if (!regen && !RunFillDialog(run.Values)) return aborted();
  if (!ReadFillDgValues(run.Values, run.Read, run.Errors)) {
    ShowErrorList("Chyby v nastavení parametrů", run.Errors);
    return aborted();
  }
  // The rest tool and the 3D corners of pockets are not built yet: refused, never run as something
  // else.
  if (run.Read.Op.Strategy == 2 || run.Read.Op.Corner3D) {
    Log("Err:Pocket option not available (Strategy:" + std::to_string(run.Read.Op.Strategy) +
        ", Corner3D:" + TrueFalse(run.Read.Op.Corner3D) + ")");
    run.Errors.push_back("Tato volba zatím není k dispozici");
    ShowErrorList("Chyby v nastavení parametrů", run.Errors);
    return aborted();
  }
  const TFillDgValues& v = run.Values;
  if (Glob.AutoApplyToolOpen) DepthToTool(run.Read.H, v.La1, false);
  if (!regen) {
    ApplyFillPlunges(v, v.La1);
    KeepDialogValues(v);
  }
  run.Recorded = true;
  DeleteSubOpChildren(op);
  if (!regen) {
    RecordPocketOp(run.Read.Op);
    TakeOpSources();
  }

  const TPocketPar par = PocketParOf(run.Read);
  run.Result = PocketToolpaths(par, workStart, workEnd, outStart, outEnd, MainVars.Ports.Progress);
  RecordSubOp(op + 1, 3, "Pocket rough", op, par.La1);
  RecordSubOp(op + 2, 4, "Pocket fin", op, par.La1);
  for (Adr group : run.Result.Groups) AddChild(Ops(), group, op);
  for (Adr rec : run.Result.Rough) AddChild(Ops(), rec, op + 1);
  for (Adr rec : run.Result.Fin) AddChild(Ops(), rec, op + 2);
  if (run.Result.Failed != 0) {
    run.Errors.push_back("Nástroj se nevejde do " + std::to_string(run.Result.Failed) + " objektů");
    Log("Err:Errors in creating (" + std::to_string(run.Result.Failed) + ")");
    ShowErrorList("Chyby ve výsledcích", run.Errors);
  }
  if (run.Result.Failed != 0 || run.Result.AxisFailed != 0) ShowReport(run.Result, par.Strategy == 1);
  Log("CAM:Creating pocket toolpath End");
  return run.Result.Failed != 0 ? TGenOutcome::FailedRegions : TGenOutcome::Done;
}

namespace {

int PocketCount() {
  int pockets = 0;
  for (int k = 0; k < Ops().CamCnt; ++k)
    if (Ops().Cam[k].OpType == 2) ++pockets;
  return pockets;
}

void Selected() {
  if (SelectPrevious(MainVars.Command[1], SelectPromptText(), "Usr:Select previous.")) return;
  MainVars.ComCnt = -1;
  MainVars.Mouse.NextMove = mmNone;
  MainVars.Mouse.NextDown = mdNone;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec))
    if (RecLayer(rec) == LayerUpin || RecLayer(rec) == LayerKoty) ClearSelected(rec);
  SaveSelection();
  auto end = [] {
    DeselectAll(MainVars.DataStart, MainVars.DataEnd);
    CamOpsToPanel();
    MainVars.Ports.Ui->Redraw();
    Log("Sys:ComPocket End");
  };
  if (Glob.OpEdit) MarkOnlyParents(Ops().Index);
  Adr workStart = 0, workEnd = 0;
  PocketWorkingCopies(workStart, workEnd);
  if (workStart == 0) return end();  // nothing to machine: no dialog, no operation
  TPocketRun run;
  run.Values = Glob.OpEdit ? FillDgValuesOf(Ops().Cam[Ops().Index]) : NewFillDgValues(PocketCount());
  const Adr lastBefore = MainVars.DataEnd;
  const TGenOutcome outcome = GenPocketPaths(run, workStart, workEnd, MainVars.DataStart, MainVars.DataEnd);
  if (run.Recorded) {
    FinishOp(outcome);
  } else {
    CancelOp();  // an edited operation given up stays as it was, paths and status
  }
  if (!run.Result.Groups.empty()) MainVars.FileSaved = false;
  LayerUseAppended(lastBefore);
  end();
}

// Regeneration: the operation is current, its old paths deleted; no dialog. The marks of the
// drawing come back afterwards.
TGenOutcome RegeneratePocket() {
  const int op = Ops().Index;
  Adr workStart = 0, workEnd = 0;
  ParentWorkingCopies(op, &PocketWorkingCopies, workStart, workEnd);
  TPocketRun run;
  run.Values = FillDgValuesOf(Ops().Cam[op]);
  const Adr lastBefore = MainVars.DataEnd;
  const TGenOutcome outcome = GenPocketPaths(run, workStart, workEnd, MainVars.DataStart, MainVars.DataEnd);
  LayerUseAppended(lastBefore);
  return outcome;
}

}  // namespace

void RegisterPocketGenerator() {
  RegisterOpGenerator(2, TOpGenerator{"MEANDR", nullptr, &RegeneratePocket});
}

void ComMeandr() {
  if (MainVars.ComCnt == 0) {
    Log("Sys:ComPocket Start");
    AskSelection(SelectPromptText());
    return;
  }
  Selected();
}

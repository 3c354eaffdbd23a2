// CONTOUR ("Kontura"): contour toolpaths of the selected points, polylines, groups and texts.
#include "commands/com_contour.h"

#include <vector>

#include "cam/op_generators.h"
#include "cam/op_list.h"
#include "cam/op_regen.h"
#include "cam/tool_geometry.h"
#include "commands/com_cam_ops.h"
#include "commands/command_procs.h"
#include "commands/command_steps.h"
#include "commands/prompts.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/entities/entity_common.h"
#include "model/entities/group.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"
#include "model/geom/tolerances.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "text/text_entity.h"

namespace {

std::string TrueFalse(bool on) {
  return on ? "true" : "false";
}

// Step 2: the first pair of crossing objects asks once whether to go on.
bool IntersectionsAccepted(Adr workStart) {
  if (CrossingPairs(workStart, true).empty()) return true;
  Log("CAM:Warning intersections, Continue?");
  if (MainVars.Ports.Dialogs->Question("Průsečíky, pokračovat?")) {
    Log("Usr:Yes");
    return true;
  }
  Log("Usr:no");
  return false;
}

// Step 3: every polyline divided at its self-crossings.
void DivideAll(Adr& workStart, Adr& workEnd) {
  for (Adr rec = workStart; rec != 0;) {
    Adr next = RecNext(rec);
    if (RecKind(rec) == KindPline) EnPline.Divide(rec, workStart, workEnd);
    rec = next;
  }
}

bool Fail(const std::string& log, const std::string& message) {
  Log(log);
  MainVars.Ports.Dialogs->Message(message);
  return false;
}

// With AutoApplyToolOpen the depth rebuilds the layer's passes, the feed given to each of them.
void ApplyDepthToTool(int la, Extended depth, const std::string& feedText) {
  DepthToTool(depth, la, false);
  Extended feed = 0;
  if (!ParseNumber(feedText, feed) || feed <= 0) return;
  for (int i = 1; i <= PassCount; ++i)
    if (Glob.Tool[la].Pruchod[i].Hloubka > -Eps) Glob.Tool[la].Pruchod[i].Posuv = feed;
}

// The contour's options as the operation record and the generator's parameters both hold them.
template <class TFrom, class TTo>
void CopyContourOptions(const TFrom& from, TTo& to) {
  to.Inside = from.Inside;
  to.Outside = from.Outside;
  to.Revers = from.Revers;
  to.Sousledne = from.Sousledne;
  to.TgIn = from.TgIn;
  to.TgOut = from.TgOut;
  to.TgUhel = from.TgUhel;
  to.TgPolomer = from.TgPolomer;
  to.Pridavek = from.Pridavek;
  to.Fillet = from.Fillet;
  to.Corner3D = from.Corner3D;
  to.Corner3DUhel = from.Corner3DUhel;
}

TCamOp ContourOpOf(const TContourRun& run) {
  TCamOp op;
  op.Name = run.Values.Name;
  op.La1 = run.Par.La;
  CopyContourOptions(run.Par, op);
  op.Depth = run.Depth;
  return op;
}

TContourPar ContourParOf(const TCamOp& op) {
  TContourPar par;
  par.La = op.La1;
  CopyContourOptions(op, par);
  return par;
}

}  // namespace

bool GenContourPaths(TContourRun& run, Adr& workStart, Adr& workEnd, Adr& outStart, Adr& outEnd) {
  Log("CAM:Creating contour toolpath Start");
  const bool edit = Glob.OpEdit, regen = Glob.OpRegen;
  Log("CAM:OpNew:" + TrueFalse(Glob.OpNew) + " OpEdit:" + TrueFalse(edit) + " OpRegen:" + TrueFalse(regen) +
      ", OpNum:" + std::to_string(MainVars.OpList.Index) + ", OpCnt:" + std::to_string(MainVars.OpList.CamCnt) +
      ", OpName:" + run.Values.Name);
  auto abort = [&]() {
    FreeList(workStart, workEnd);
    return false;
  };
  if (!IntersectionsAccepted(workStart)) return abort();
  DivideAll(workStart, workEnd);
  if (!edit) run.Values.Corner3D = false;
  Log("CAM:ContourLa:" + run.Values.Tool);
  if (!regen && !RunContourDialog(run.Values)) return abort();

  TContourPar& par = run.Par;
  const TContourDgValues& v = run.Values;
  par.La = ContourDgLayer(v);
  Extended h = 0;
  bool depthOk = ParseNumber(v.Depth, h);
  // Without AutoApplyToolOpen the depth is not the user's: it is the layer's final depth.
  if (Extended last = 0; !Glob.AutoApplyToolOpen && par.La != 0 && MaxDepth(par.La, last, false)) {
    h = last;
    depthOk = true;
  }
  if (par.La == 0 || !depthOk)
    return Fail("Err:Wrong depth (" + v.Depth + ")", "Špatně definovaná hloubka") || abort();
  Extended finalBefore = 0;
  MaxDepth(par.La, finalBefore, false);
  if (Glob.AutoApplyToolOpen) ApplyDepthToTool(par.La, h, v.Feed);
  Extended finalAfter = 0;
  MaxDepth(par.La, finalAfter, false);
  run.DepthChanged = finalAfter != finalBefore;
  run.Depth = finalAfter;

  Extended dist = 0;
  Extended a = 0;
  const bool distOk = ToolDistLa(par.La, dist, h, false);
  const bool additionOk = ParseNumber(v.Addition, a);
  // A distance of nothing or less cannot be offset: it counts as a tool giving no distance.
  if (!distOk || (additionOk && dist + a <= Eps))
    return Fail("Err:Wrong depth/offset dist.", "Chyba:Špatne definovaný nástroj nebo hloubka řezu") || abort();
  if (!additionOk) return Fail("Err:Wrong stock (" + v.Addition + ")", "Chyba:Špatne definovaný přídavek") || abort();
  run.D = dist + a;
  par.Pridavek = a;
  par.Inside = v.Inside;
  par.Outside = v.Outside;
  par.Revers = v.Revers;
  par.Sousledne = v.Sousledne;
  par.Fillet = v.Fillet;
  par.Corner3D = v.Corner3D;
  par.TgIn = v.TgIn;
  par.TgOut = v.TgOut;
  Extended number = 0;
  if (par.Corner3D) {
    if (!ParseNumber(v.Corner3DUhel, number))
      return Fail("Err:Wrong 3D angle (" + v.Corner3DUhel + ")", "Chyba:Špatne definovaný limit úhel vytažení rohu") ||
             abort();
    par.Corner3DUhel = number * Pi / 180;
  }
  par.TgPolomer = 1;
  par.TgUhel = Pi / 4;
  if (par.TgIn || par.TgOut) {
    if (!ParseNumber(v.TgPolomer, number) || number < Eps)
      return Fail("Err:Wrong tang. radius (" + v.TgPolomer + ")", "Chyba:Špatne definovaný poloměr tangenty") ||
             abort();
    par.TgPolomer = number;
    if (!ParseNumber(v.TgUhel, number) || number <= 0 || number >= 360)
      return Fail("Err:Wrong tang. angle (" + v.TgUhel + ")", "Chyba:Špatne definovaný úhel tangenty") || abort();
    par.TgUhel = number * Pi / 180;
  }
  if (!regen) {
    ApplyContourPlunge(v, par.La);
    Glob.Dialogs.ContSide = v.Inside && v.Outside ? TContSide::Both : v.Inside ? TContSide::Inside
                                                                              : TContSide::Outside;
    Glob.Dialogs.ContSousl = v.Sousledne;
    Glob.Dialogs.ContAdd = v.Addition;
    if (Glob.AutoApplyToolOpen) Glob.Dialogs.ContDepth = v.Depth;
  }
  run.Recorded = true;
  if (!regen) {
    RecordContourOp(ContourOpOf(run));
    TakeOpSources();
  }

  Adr pathsStart = 0, pathsEnd = 0;
  const TContourCount count =
      ContourToolpaths(par, run.D, workStart, workEnd, pathsStart, pathsEnd, MainVars.Ports.Progress);
  run.Loops = count.Loops;
  run.Crossings = count.Crossings;
  if (Glob.ContGroup && pathsStart != 0) {
    Log("CAM:Grouping toolpath");
    Adr group = GroupList(false, pathsStart, pathsEnd);
    if (group != 0) LinkRec(group, pathsStart, pathsEnd);
  }
  for (Adr rec = pathsStart; rec != 0; rec = RecNext(rec)) run.Paths.push_back(rec);
  AppendList(outStart, outEnd, pathsStart, pathsEnd);
  if (const int op = MainVars.OpList.Index; op >= 0 && op < MaxCamOps) {
    for (Adr path : run.Paths) AddChild(MainVars.OpList, path, op);
  }
  Log("CAM:Creating contour toolpath End");
  if (run.Loops != 0 || run.Crossings != 0) {
    MainVars.Ports.Dialogs->Message("Neprovedeno, smycky:" + std::to_string(run.Loops) +
                                    "\nPrusecíku mezi objekty:" + std::to_string(run.Crossings) +
                                    "\nProhlédněte si důkladně výsledek");
    return false;
  }
  return true;
}

void ContourWorkingCopies(Adr& workStart, Adr& workEnd) {
  // Member lists of selected groups wait on a stack: groups nest without limit.
  std::vector<Adr> groups;
  auto copy = [&](Adr rec) {
    switch (RecKind(rec)) {
      case KindPoint:
        EnPoint.CopyIdent(rec, workStart, workEnd);
        break;
      case KindPline:
        EnPline.CopyIdent(rec, workStart, workEnd);
        break;
      case KindGroup:
        groups.push_back(GroupStart(rec));
        break;
      case KindText:
        EnText.Explode(rec, false, workStart, workEnd);
        break;
      default:
        break;
    }
  };
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec))
    if (RecSelected(rec)) copy(rec);
  while (!groups.empty()) {
    Adr member = groups.back();
    groups.pop_back();
    for (; member != 0; member = RecNext(member)) copy(member);
  }
  for (Adr rec = workStart; rec != 0; rec = RecNext(rec)) SetRecFlags(rec, FlagNew);
}

namespace {

TContourDgValues ContourValuesOfOp(int op) {
  const TCamOp& rec = MainVars.OpList.Cam[op];
  return ContourDgValuesOf(ContourParOf(rec), rec.Name, rec.Depth);
}

// Commits or marks the operation; when the run rebuilt the layer's pass table to another final
// depth, the layer's other operations no longer fit it and are regenerated.
void FinishRun(const TContourRun& run, bool done) {
  const int op = MainVars.OpList.Index;
  FinishOp(done ? TGenOutcome::Done : TGenOutcome::Errors);
  if (run.DepthChanged) OpsAfterLayerDepthChange(run.Par.La, op);
}

void Selected() {
  if (SelectPrevious(MainVars.Command[1], SelectPromptText(), "Usr:Select previous.")) return;
  MainVars.ComCnt = -1;
  MainVars.Mouse.NextMove = mmNone;
  MainVars.Mouse.NextDown = mdNone;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec))
    if (RecLayer(rec) == LayerUpin || RecLayer(rec) == LayerKoty) ClearSelected(rec);
  SaveSelection();
  Adr workStart = 0, workEnd = 0;
  ContourWorkingCopies(workStart, workEnd);
  if (workStart == 0) {  // nothing to machine: no dialog, no operation
    MainVars.Ports.Ui->Redraw();
    Log("Sys:ComContour End");
    return;
  }

  // A full list refuses before the dialog.
  if (!StartOp(1)) {
    FreeList(workStart, workEnd);
    DeselectAll(MainVars.DataStart, MainVars.DataEnd);
    MainVars.Ports.Ui->Redraw();
    Log("Sys:ComContour End");
    return;
  }
  TOpList& list = MainVars.OpList;
  TContourRun run;
  int contours = 0;
  for (int op = 0; op < list.CamCnt; ++op)
    if (list.Cam[op].OpType == 1) ++contours;
  run.Values = Glob.OpEdit ? ContourValuesOfOp(list.Index) : NewContourDgValues(contours);
  const Adr lastBefore = MainVars.DataEnd;
  const bool done = GenContourPaths(run, workStart, workEnd, MainVars.DataStart, MainVars.DataEnd);
  if (run.Recorded) {
    FinishRun(run, done);
  } else {
    CancelOp();  // an edited operation given up stays as it was, paths and status
  }
  if (!run.Paths.empty()) MainVars.FileSaved = false;
  LayerUseAppended(lastBefore);
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  CamOpsToPanel();
  MainVars.Ports.Ui->Redraw();
  Log("Sys:ComContour End");
}

// Regeneration: the operation's parents are selected and it is current; no dialog.
TGenOutcome RegenerateContour() {
  TOpList& list = MainVars.OpList;
  Adr workStart = 0, workEnd = 0;
  ContourWorkingCopies(workStart, workEnd);
  TContourRun run;
  run.Values = ContourValuesOfOp(list.Index);
  const Adr lastBefore = MainVars.DataEnd;
  const bool done = GenContourPaths(run, workStart, workEnd, MainVars.DataStart, MainVars.DataEnd);
  LayerUseAppended(lastBefore);
  if (!run.Recorded) return TGenOutcome::Aborted;
  if (run.DepthChanged) list.Cam[list.Index].Depth = run.Depth;
  return done ? TGenOutcome::Done : TGenOutcome::Errors;
}

}  // namespace

void RegisterContourGenerator() {
  RegisterOpGenerator(1, TOpGenerator{"CONTOUR", nullptr, &RegenerateContour});
}

void ComContour() {
  if (MainVars.ComCnt == 0) {
    Log("Sys:ComContour Start");
    AskSelection(SelectPromptText());
    return;
  }
  Selected();
}

// ROTATE, MIRROR, SCALE and SIZE: the selection turned, mirrored (or copies of it), and scaled by
// factors or to a size.
#include <cmath>

#include "commands/command_procs.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/entities/entity_common.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// ROTATE and MIRROR: every selected record, or with keep a copy of it, gets t. Entries: with
// CopyCamOps in copy mode {original, [copy]}; always {record, [record]} for the transformed one.
// A copy whose transform is refused is dropped again.
void TransformOrCopies(const TEditTransform& t, bool keep) {
  StartEditReport();
  const Adr lastBefore = MainVars.DataEnd;
  for (Adr rec : SelectedRecords()) {
    ClearSelected(rec);
    Adr target = rec;
    if (keep) {
      target = CopyRecordTo(rec, false, Osy{}, MainVars.DataStart, MainVars.DataEnd);
      if (target == 0) continue;
    }
    const Adr now = TransformRecord(target, t, false, MainVars.DataStart, MainVars.DataEnd);
    if (now == 0) {
      if (keep) DeleteRec(target, MainVars.DataStart, MainVars.DataEnd);
      continue;
    }
    if (keep && Glob.CopyCamOps) AddEditEntry(rec, 0, {now});
    AddEditEntry(now, 0, {now});
  }
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  ReportAddedRecords(true);
  SolveOpsToReg();
  if (keep) LayerUseAppended(lastBefore);
  MainVars.Ports.Ui->Redraw();
}

// The rotation angle of ROTATE's input: degrees, or with a blank the direction from the centre to a
// point. False when neither reads.
bool RotationAngle(const std::string& input, Extended& angle) {
  if (input.find(' ') == std::string::npos) {
    if (!ParseNumberReported(input, angle, true)) return false;
    angle = angle * Pi / 180;
    return std::isfinite(angle);
  }
  Osy p;
  if (!ParsePointReported(input, MainVars.SavePick, p)) return false;
  angle = DirAngle(MainVars.SavePick, p);
  return true;
}

}  // namespace

void ComRotate() {
  static const std::string endLine = "Sys:ComRotate End;";
  if (!BasePointSteps("Sys:ComRotate Start", PrBasePoint, PrRotAngle, mmRotEnv, mdCoord, endLine)) return;
  const std::string& input = MainVars.Command[3];
  Extended angle = 0;
  if (!RotationAngle(input, angle)) {
    Log("Err:Wrong angle (" + input + ")");
    Log(endLine);
    return;
  }
  Log("Usr:Angle:" + GeneralNumText(angle));
  TransformOrCopies(TEditTransform{TEditOp::Rotate, MainVars.SavePick, {}, angle}, Glob.Dialogs.RotateLeave);
  Log(endLine);
}

void ComMirror() {
  static const std::string endLine = "Sys:ComMirror End";
  if (!BasePointSteps("Sys:ComMirror Start", PrMirrorFirst, PrMirrorSecond, mmMirEnv, mdCoord, endLine)) return;
  if (!ReadEditPoint(MainVars.Command[3], MainVars.SavePick, MainVars.PickPoint, endLine)) return;
  TransformOrCopies(TEditTransform{TEditOp::Mirror, MainVars.SavePick, MainVars.PickPoint, 0},
                    Glob.Dialogs.MirrorLeave);
  Log(endLine);
}

namespace {

constexpr const char* ScaleEndLine = "Sys:ComScale End";

// A selection without width or height has no factor and no size.
bool EnvelopeHasArea() {
  ReadySelEnvelope();
  return std::fabs(MainVars.SelEnv3.x - MainVars.SelEnv1.x) >= Eps &&
         std::fabs(MainVars.SelEnv3.y - MainVars.SelEnv1.y) >= Eps;
}

// Whether the selection envelope scaled about base by f stays within the drawable coordinates.
bool ScaledEnvelopeInRange(const Osy& base, const Osy& f) {
  ReadySelEnvelope();
  for (const Osy& c : {MainVars.SelEnv1, MainVars.SelEnv3}) {
    if (!CoordinateInRange(Osy{base.x + (c.x - base.x) * f.x, base.y + (c.y - base.y) * f.y})) return false;
  }
  return true;
}

// Every selected record transformed by t, each an entry {old, [now]}; then the standard report.
void TransformReported(const TEditTransform& t) {
  StartEditReport();
  for (Adr rec : SelectedRecords()) {
    const int entry = AddEditEntry(rec, 0);
    const Adr now = TransformRecord(rec, t, false, MainVars.DataStart, MainVars.DataEnd);
    if (now != 0) {
      Glob.OpEditAdr[entry].New = {now};
    } else {
      DropLastEditEntry();
    }
  }
  ApplyEditReport();
}

// SIZE's target w x h from its input; false with the error logged.
bool TargetSize(const std::string& input, Extended W, Extended H, Extended& w, Extended& h) {
  const size_t blank = input.find(' ');
  if (blank == std::string::npos) {
    Log("Err:wrong size");
    return false;
  }
  const std::string xText = input.substr(0, blank), yText = input.substr(blank + 1);
  if (xText == "?") {
    if (!ParseNumberReported(yText, h, true)) {
      Log("Err:Wrong size Y (" + input + ")");
      return false;
    }
    w = W * h / H;
  } else if (yText == "?") {
    if (!ParseNumberReported(xText, w, true)) {
      Log("Err:Wrong size X (" + input + ")");
      return false;
    }
    h = H * w / W;
  } else {
    Osy size;
    if (!ParsePointReported(input, Osy{}, size)) {
      Log("Err:Wrong size (" + input + ")");
      return false;
    }
    w = size.x;
    h = size.y;
  }
  return true;
}

}  // namespace

void ComScale() {
  if (!BasePointSteps("Sys:ComScale Start", PrBasePoint, PrScale, mmScalEnv, mdScale, ScaleEndLine)) return;
  const std::string& input = MainVars.Command[3];
  const Osy& base = MainVars.SavePick;
  Osy f;
  Extended s = 0;
  if (!EnvelopeHasArea()) {
    Log("Err:Wrong mirror axis");
  } else if (ParsePointReported(input, Osy{}, f)) {
    if (NpropFactorsValid(f) && ScaledEnvelopeInRange(base, f)) {
      TransformReported(TEditTransform{TEditOp::NpropScale, base, f, 0});
    } else {
      Log("Err:Wrong scale (" + input + ")");
    }
  } else if (ParseNumberReported(input, s, true) && s != 0 && ScaledEnvelopeInRange(base, Osy{s, s})) {
    Log("Usr:Scale:" + GeneralNumText(s));
    TransformReported(TEditTransform{TEditOp::Scale, base, {}, s});
  } else {
    Log("Err:Wrong scale (" + input + ")");
  }
  Log(ScaleEndLine);
}

void ComSize() {
  switch (MainVars.ComCnt) {
    case 0:
      StartSelection("Sys:ComScale Start");
      return;
    case 1:
      if (!SelectionEnded()) return;
      SelEnvelope();
      MainVars.PickPoint = MainVars.SavePick =
          Osy{(MainVars.SelEnv1.x + MainVars.SelEnv3.x) / 2, (MainVars.SelEnv1.y + MainVars.SelEnv3.y) / 2};
      AskPoint(PromptText(PrSize), mmSizeEnv);
      MainVars.Mouse.NextDown = mdSize;
      MainVars.Ports.Ui->Redraw();
      return;
    default:
      break;
  }
  FinalEditStep();
  const std::string& input = MainVars.Command[2];
  const Osy base = MainVars.SavePick;
  const Extended W = MainVars.SelEnv3.x - MainVars.SelEnv1.x, H = MainVars.SelEnv3.y - MainVars.SelEnv1.y;
  Extended w = 0, h = 0;
  if (!EnvelopeHasArea()) {
    Log("Err:Wrong mirror axis");
  } else if (TargetSize(input, W, H, w, h)) {
    const Osy f{w / W, h / H};
    if (NpropFactorsValid(f) && ScaledEnvelopeInRange(base, f)) {
      Log("Usr:Size X:" + GeneralNumText(f.x) + " Y:" + GeneralNumText(f.y));
      TransformReported(TEditTransform{TEditOp::NpropScale, base, f, 0});
      MainVars.Ports.Ui->Redraw();
    } else {
      Log("Err:Wrong size (" + input + ")");
    }
  }
  Log(ScaleEndLine);
}

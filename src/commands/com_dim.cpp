// The dimension commands: DIMSTYLE, DIMHOR, DIMVERT and DIMROT (one procedure), DIMANGLE and
// DIMLEADER. The measured value is offered in the input line after "Text>", ready to be confirmed
// or edited; the text is taken as typed.
#include <algorithm>
#include <cmath>

#include "commands/command_procs.h"
#include "commands/dimensions.h"
#include "commands/prompts.h"
#include "commands/text_dialog.h"
#include "model/editor/layers.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"
#include "model/geom/tolerances.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

// The measured value in the dimensions' number format ("0.0": one decimal).
std::string DimValueText(Extended value) {
  const size_t dot = Glob.DimDecForm.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(Glob.DimDecForm.size() - dot - 1);
  return FixedNumText(value, std::clamp(decimals, 0, 18));
}

// A picked point shown as a marker until the command ends.
void MarkPoint(const Osy& p) {
  EnPoint.Add(p, LayerOrig, MainVars.ViewStart, MainVars.ViewEnd);
}

// The confirmed input as the dimension's text: Glob.CurText from the dimension style, the input
// exactly as typed in the single-byte code page, at most 255 characters.
void TakeDimText() {
  Glob.CurText = Glob.DimTextStyle;
  const std::string text = Utf8ToCp1250(MainVars.OrigText);
  Glob.CurText.Text = text.substr(0, std::min<size_t>(text.size(), MaxTextLength));
}

// What every dimension command does once its text is in: the drawing changed, pointer modes
// cleared, the markers gone.
void FinishDim(const char* endLine) {
  MainVars.ComCnt = -1;
  MainVars.FileSaved = false;
  MainVars.Mouse.NextMove = mmNone;
  MainVars.Mouse.NextDown = mdNone;
  MainVars.Mouse.OsnapAuto.Search = false;
  FreeList(MainVars.ViewStart, MainVars.ViewEnd);
  RecalcLayerUse();
  MainVars.Ports.Ui->Redraw();
  Log(endLine);
}

// A point input of a dimension command; on an unreadable one the command ends with its lines.
bool DimPoint(int step, const Osy& ref, Osy& p, const char* endLine) {
  if (ParsePointReported(MainVars.Command[step], ref, p)) {
    MarkPoint(p);
    return true;
  }
  WrongPickPoint(MainVars.Command[step]);
  FreeList(MainVars.ViewStart, MainVars.ViewEnd);
  MainVars.Ports.Ui->Redraw();
  Log(endLine);
  return false;
}

constexpr const char* DimLinearEnd = "Sys:ComDimLinear End";

Extended LinearMeasure(const Osy& p1, const Osy& p2) {
  switch (MainVars.DimLinearMode) {
    case TDimLinMode::Horizontal:
      return std::fabs(p1.x - p2.x);
    case TDimLinMode::Vertical:
      return std::fabs(p1.y - p2.y);
    case TDimLinMode::Rotated:
      break;
  }
  return Dist2D(p1, p2);
}

void LinearText() {
  Log("Usr:Param text:" + Cp1250ToUtf8(Glob.CurText.Text));
  TakeDimText();
  const Osy &p1 = MainVars.SelEnv1, &p2 = MainVars.SelEnv2, &loc = MainVars.SelEnv3;
  switch (MainVars.DimLinearMode) {
    case TDimLinMode::Horizontal:
      DimHor(p1, p2, loc);
      break;
    case TDimLinMode::Vertical:
      DimVert(p1, p2, loc);
      break;
    case TDimLinMode::Rotated:
      DimRot(p1, p2, loc);
      break;
  }
  FinishDim(DimLinearEnd);
}

}  // namespace

// DIMSTYLE: the text dialog on the style of dimension texts.
void ComDimStyle() {
  Log("Sys:ComDimStyle Start");
  MainVars.ComCnt = -1;
  Glob.CurText = Glob.DimTextStyle;
  if (RunTextDialog()) Glob.DimTextStyle = Glob.CurText;
  Log("Sys:ComDimStyle End");
}

// DIMHOR, DIMVERT and DIMROT, told apart by MainVars.DimLinearMode.
void ComDimLinear() {
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComDimLinear Start");
      AskPoint(PromptText(PrFirstPoint));
      return;
    case 1:
      if (!DimPoint(1, Osy{}, MainVars.SelEnv1, DimLinearEnd)) return;
      MainVars.PickPoint = MainVars.SavePick = MainVars.SelEnv1;
      AskPoint(PromptText(PrSecondPoint), mmLine);
      return;
    case 2:
      if (!DimPoint(2, MainVars.SelEnv1, MainVars.SelEnv2, DimLinearEnd)) return;
      MainVars.PickPoint = MainVars.SavePick = MainVars.SelEnv2;
      AskPoint(PromptText(PrDimLine));
      return;
    case 3:
      if (!DimPoint(3, MainVars.SelEnv2, MainVars.SelEnv3, DimLinearEnd)) return;
      AskTyped(PromptText(PrText) + DimValueText(LinearMeasure(MainVars.SelEnv1, MainVars.SelEnv2)));
      return;
    default:
      LinearText();
      return;
  }
}

namespace {

constexpr const char* DimAngleEnd = "Sys:ComDimAngle End";

// A ray point at the vertex gives the ray no direction.
bool RayPoint(int step, Osy& p) {
  if (!DimPoint(step, MainVars.SelEnv1, p, DimAngleEnd)) return false;
  if (Dist2D(p, MainVars.SelEnv1) > Eps) return true;
  WrongPickPoint(MainVars.Command[step]);
  FreeList(MainVars.ViewStart, MainVars.ViewEnd);
  MainVars.Ports.Ui->Redraw();
  Log(DimAngleEnd);
  return false;
}

// The dimension arc's point: an unreadable one ends the command without an error line; one at the
// vertex would give an arc of radius 0.
void AngleArcPoint() {
  const std::string& input = MainVars.Command[4];
  Osy& loc = MainVars.SelEnv4;
  if (!ParsePoint(input, MainVars.SelEnv1, loc) || Dist2D(loc, MainVars.SelEnv1) <= Eps) {
    if (ParsePoint(input, MainVars.SelEnv1, loc)) {
      WrongPickPoint(input);
    } else {
      MainVars.ComCnt = -1;
    }
    FreeList(MainVars.ViewStart, MainVars.ViewEnd);
    MainVars.Mouse.OsnapAuto.Search = false;
    MainVars.Ports.Ui->Redraw();
    Log(DimAngleEnd);
    return;
  }
  MarkPoint(loc);
  Extended start = 0, sweep = 0;
  DimAngleSweep(MainVars.SelEnv1, MainVars.SelEnv2, MainVars.SelEnv3, loc, start, sweep);
  const std::string value = DimValueText(sweep * 180 / Pi);
  Log("Usr:Dim angle:" + value);
  AskTyped(PromptText(PrText) + value + "°");
}

constexpr const char* DimLeaderEnd = "Sys:ComDimLeader End";

// Each point adds a leg from the last one; anything else moves on to the text.
void LeaderPoint() {
  const std::string& input = MainVars.Command[2];
  Osy p;
  if (!ParsePointReported(input, MainVars.SavePick, p)) {
    Log("Err:Wrong pickpoint (" + input + ")");
    AskTyped(PromptText(PrText));
    return;
  }
  EnPline.LineAdd(MainVars.SavePick, p, DimLayer(), MainVars.ViewStart, MainVars.ViewEnd);
  MainVars.ComCnt = 1;
  MainVars.Command[1] = input;
  MainVars.Command[2].clear();
  MainVars.SavePick = MainVars.PickPoint = p;
  AskPoint(PromptText(PrTo), mmLine);
}

}  // namespace

void ComDimAngle() {
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComDimAngle Start");
      AskPoint(PromptText(PrAngleVertex));
      return;
    case 1:
      if (!DimPoint(1, Osy{}, MainVars.SelEnv1, DimAngleEnd)) return;
      MainVars.PickPoint = MainVars.SavePick = MainVars.SelEnv1;
      AskPoint(PromptText(PrAngleFirst), mmLine);
      return;
    case 2:
      if (!RayPoint(2, MainVars.SelEnv2)) return;
      AskPoint(PromptText(PrAngleSecond), mmLine);
      return;
    case 3:
      if (!RayPoint(3, MainVars.SelEnv3)) return;
      AskPoint(PromptText(PrDimLine));
      return;
    case 4:
      AngleArcPoint();
      return;
    default:
      TakeDimText();
      DimAngle(MainVars.SelEnv1, MainVars.SelEnv2, MainVars.SelEnv4, MainVars.SelEnv3);
      FinishDim(DimAngleEnd);
      return;
  }
}

void ComDimLeader() {
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComDimLeader Start");
      FreeList(MainVars.ViewStart, MainVars.ViewEnd);
      AskPoint(PromptText(PrFrom));
      return;
    case 1:
      if (!ParsePointReported(MainVars.Command[1], Osy{}, MainVars.PickPoint)) {
        WrongPickPoint(MainVars.Command[1]);
        Log(DimLeaderEnd);
        return;
      }
      MainVars.SavePick = MainVars.PickPoint;
      AskPoint(PromptText(PrTo), mmLine);
      return;
    case 2:
      LeaderPoint();
      return;
    default:
      TakeDimText();
      Log("Usr:Param Text:" + Cp1250ToUtf8(Glob.CurText.Text));
      DimLeader(MainVars.ViewStart, MainVars.ViewEnd);
      FinishDim(DimLeaderEnd);
      return;
  }
}

// POLYLINE: one polyline that grows by a straight, arc, tangent-arc or tangent-line segment per step.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "commands/command_procs.h"
#include "commands/drawing_steps.h"
#include "commands/prompts.h"
#include "model/editor/layers.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"
#include "model/geom/angles.h"
#include "model/geom/ext_trig.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// The record being grown, when it is still the drawing's last one and a point or a polyline;
// 0 otherwise (the chain cannot go on).
Adr GrowingRecord() {
  const Adr rec = MainVars.PlineGrow;
  if (rec == 0 || rec != MainVars.DataEnd || !ArenaIsLive(rec)) return 0;
  const uint8_t kind = RecKind(rec);
  return kind == KindPoint || kind == KindPline ? rec : 0;
}

// Makes room for one more segment entry: a full record moves to a block twice its size at its
// place in the list, so a long chain is not copied at every segment. 0 when the arena cannot give it.
Adr RoomForSegment(Adr rec) {
  const int64_t size = RecSize(rec), needed = size + PlineSegSize;
  if (needed <= ArenaCapacity(rec)) return rec;
  constexpr int64_t largest = std::numeric_limits<int32_t>::max();
  if (needed > largest) return 0;
  Adr bigger = ArenaAlloc(int32_t(std::min(2 * needed, largest)));
  if (bigger == 0) bigger = ArenaAlloc(int32_t(needed));
  if (bigger == 0) return 0;
  ArenaWrite(bigger, AdrPtr(rec), size_t(size));
  ReplaceRec(rec, bigger, MainVars.DataStart, MainVars.DataEnd);
  return bigger;
}

// Appends the segment to the growing record in place (a point record becomes a polyline).
bool AppendSegment(const Osy& end, Extended alfa) {
  if (!std::isfinite(end.x) || !std::isfinite(end.y) || !std::isfinite(alfa)) return false;
  Adr rec = GrowingRecord();
  if (rec == 0) {
    Log("Err:Polyline under construction is no longer the last record");
    return false;
  }
  rec = RoomForSegment(rec);
  if (rec == 0) {
    Log("Err:Segment not stored, no memory for records");
    return false;
  }
  const int32_t size = RecSize(rec);
  PutSeg(rec + size, end, alfa);
  SetRecSize(rec, size + PlineSegSize);
  SetRecKind(rec, KindPline);
  EnPline.FindDir(rec);
  MainVars.PlineGrow = rec;
  return true;
}

TMouseMove ModeMove() {
  if (MainVars.UseTangArc) return mmArcTg;
  return MainVars.UseTangLine ? mmLineTg : mmLine;
}

void SetMode(bool tangArc, bool tangLine) {
  MainVars.UseTangArc = tangArc;
  MainVars.UseTangLine = tangLine;
}

// The chain continues from the last point: the consumed input moves to Command[1].
void NextSegmentPrompt() {
  MainVars.ComCnt = 1;
  MainVars.Command[1] = MainVars.Command[2];
  MainVars.Command[2].clear();
  MainVars.Command[3].clear();
  AskPoint(PromptText(PrToTnlu), ModeMove());
}

void FirstPoint() {
  if (!ParsePointReported(MainVars.Command[1], Osy{}, MainVars.PickPoint)) {
    WrongPickPoint(MainVars.Command[1]);
    Log("Sys:ComPolyLine End");
    return;
  }
  Log("Usr:PickPoint" + CoordText(MainVars.PickPoint));
  const Adr lastBefore = MainVars.DataEnd;
  MainVars.PlineGrow = EnPoint.Add(MainVars.PickPoint, Glob.LayerDraw, MainVars.DataStart, MainVars.DataEnd);
  if (MainVars.PlineGrow == 0) {
    Log("Err:Point not stored, no memory for records");
    MainVars.ComCnt = -1;
    MainVars.Mouse.OsnapAuto.Search = false;
    Log("Sys:ComPolyLine End");
    return;
  }
  MainVars.FileSaved = false;
  LayerUseAppended(lastBefore);
  MainVars.ArcStart = MainVars.SavePick = MainVars.PickPoint;
  MainVars.Tangent = 0;
  AskPoint(PromptText(PrTo), mmLine);
}

// "U": the last segment goes; the first one always stays.
void UndoSegment() {
  const Adr rec = GrowingRecord();
  if (rec == 0 || RecKind(rec) != KindPline || PlineSegCount(rec) < 2) return;
  SetRecSize(rec, RecSize(rec) - PlineSegSize);
  EnPline.FindDir(rec);
  Extended tangent = EnPline.TanEnd(rec);
  NormAngle(tangent);
  MainVars.Tangent = tangent;
  MainVars.ArcStart = MainVars.SavePick = MainVars.PickPoint = EnPline.EndPt(rec);
  SetMode(false, false);
  MainVars.Ports.Ui->Redraw();
}

// A mode letter or "U": true when the input was one (it is consumed).
bool ModeLetter(const std::string& input) {
  switch (input.empty() ? '\0' : input[0]) {
    case 'N':
      Log("Usr:PolyMode:normal");
      SetMode(false, false);
      break;
    case 'T':
      Log("Usr:PolyMode:tangent");
      SetMode(true, false);
      break;
    case 'L':
      Log("Usr:PolyMode:line");
      SetMode(false, true);
      break;
    case 'U':
      UndoSegment();
      break;
    default:
      return false;
  }
  NextSegmentPrompt();
  return true;
}

// The end point input parsed again against the segment's start, as the tangent modes read it.
bool TangentEnd(Osy& p) {
  if (!ParsePointReported(MainVars.Command[2], MainVars.ArcStart, p)) {
    WrongPickPoint(MainVars.Command[2]);
    return false;
  }
  Log("Usr:PickPoint" + CoordText(p));
  return true;
}

// The normal mode's bulge input: a point gives the direction leaving the start, a number the
// radius; anything else (an empty Enter) a straight segment. The point is only tried, so that a
// number it cannot read is marked " = INVALID" only when the input is no radius either.
Extended NormalAlfa(const std::string& bulge) {
  const Osy& s = MainVars.ArcStart;
  Osy p;
  if (ParsePoint(bulge, s, p)) {
    Log("Usr:PickPoint" + CoordText(p));
    const Extended h = DirAngle(s, p) - DirAngle(s, MainVars.ArcEnd);
    Log("Sys:Poly angle:" + GeneralNumText(h));
    return -2 * LimitedTurn(h);
  }
  Extended r;
  if (ParseNumber(bulge, r)) {
    const Extended c = Dist2D(MainVars.ArcEnd, s);
    Log("Sys:Poly radius:" + GeneralNumText(r) + " Length:" + GeneralNumText(c));
    return AlfaFromRadius(r, c);
  }
  ParsePointReported(bulge, s, p);  // neither: a point that did not read is marked, as elsewhere
  return 0;
}

// The segment's angle by the mode; false (the chain ends) when the input cannot make one.
bool SegmentAlfa(Extended& alfa) {
  const Osy& s = MainVars.ArcStart;
  alfa = 0;
  Osy p;
  if (MainVars.UseTangArc) {
    if (!TangentEnd(p)) return false;
    const Extended h = DirAngle(s, MainVars.ArcEnd) - MainVars.Tangent;
    Log("Sys:Poly angle:" + GeneralNumText(h));
    alfa = 2 * LimitedTurn(h);
  } else if (MainVars.UseTangLine) {
    if (!TangentEnd(p)) return false;
    // Only the length of the input counts: the line goes on in the direction the polyline had.
    const Extended l = Dist2D(s, p);
    MainVars.ArcEnd = Osy{s.x + l * CosExt(MainVars.Tangent), s.y + l * SinExt(MainVars.Tangent)};
    if (SamePoint(MainVars.ArcEnd, s)) {
      WrongPickPoint(MainVars.Command[2]);
      return false;
    }
  } else {
    alfa = NormalAlfa(MainVars.Command[3]);
  }
  return true;
}

// The command ends for this input; with the segment stored the chain goes on from its end.
void AddSegment() {
  EndDrawingStep();
  Extended alfa = 0;
  if (!SegmentAlfa(alfa)) {
    Log("Sys:ComPolyLine End");
    return;
  }
  const Osy s = MainVars.ArcStart, e = MainVars.ArcEnd;
  if (!AppendSegment(e, alfa)) {
    Log("Sys:ComPolyLine End");
    return;
  }
  MainVars.FileSaved = false;
  MainVars.Ports.Ui->Redraw();
  Extended tangent = DirAngle(s, e) + alfa / 2;
  NormAngle(tangent);
  MainVars.Tangent = tangent;
  MainVars.ArcStart = MainVars.SavePick = MainVars.PickPoint = e;
  // After a tangent line the natural next piece is the arc leaving it.
  if (MainVars.UseTangLine) SetMode(true, false);
  NextSegmentPrompt();
  MainVars.Ports.Ui->RefreshLayerPanel();  // the growing record keeps its layer: nothing to count
  Log("Sys:ComPolyLine End");
}

void SegmentEnd() {
  const std::string& input = MainVars.Command[2];
  if (ModeLetter(input)) return;
  Osy end;
  if (!ParsePointReported(input, MainVars.SavePick, end) || SamePoint(end, MainVars.SavePick)) {
    WrongPickPoint(input);
    Log("Sys:ComPolyLine End");
    return;
  }
  Log("Usr:PickPoint" + CoordText(end));
  MainVars.ArcEnd = end;
  if (MainVars.UseTangArc || MainVars.UseTangLine) {
    AddSegment();
  } else {
    AskPoint(PromptText(PrRadius), mmArc);
  }
}

}  // namespace

void ComPolyline() {
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComPolyline Start");
      SetMode(false, false);
      MainVars.PlineGrow = 0;
      AskPoint(PromptText(PrStart));
      break;
    case 1:
      FirstPoint();
      break;
    case 2:
      SegmentEnd();
      break;
    default:
      AddSegment();
      break;
  }
}

// HATCH (the selected closed outlines with their islands) and INTELIHATCH (the areas around picked
// points among the outlines on "Orig").
#include "commands/command_procs.h"
#include "commands/prompts.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"
#include "model/geom/tolerances.h"
#include "model/pline_ops/hatch.h"
#include "model/pline_ops/nest_islands.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

constexpr const char* TooManyLinesMessage = "Neprovedeno, příliš mnoho šraf";

// The spacing and the angle in degrees as typed; a spacing below Eps is as unreadable as a word:
// it would ask for endless lines.
bool ReadHatchValues(const std::string& distText, const std::string& angleText, Extended& dist,
                     Extended& angle) {
  if (ParseNumber(distText, dist) && ParseNumber(angleText, angle) && dist >= Eps) {
    angle = angle * Pi / 180;
    return true;
  }
  Log("Err:Wrong dist or angle (" + distText + "/" + angleText + ")");
  return false;
}

// Hatch on every area group of the list; the message once when some area asked for too many lines.
void HatchAreas(Adr areaStart, Extended angle, Extended dist) {
  bool tooMany = false, made = false;
  for (Adr g = areaStart; g != 0; g = RecNext(g)) {
    if (RecKind(g) != KindGroup) continue;
    const THatchResult r = Hatch(g, angle, dist);
    tooMany = tooMany || r == THatchResult::TooMany;
    made = made || r == THatchResult::Made;
  }
  if (made) MainVars.FileSaved = false;
  if (tooMany) MainVars.Ports.Dialogs->Message(TooManyLinesMessage);
}

void EndHatchCommand(const char* endLine) {
  MainVars.ComCnt = -1;
  MainVars.Mouse.NextMove = mmNone;
  MainVars.Mouse.NextDown = mdNone;
  MainVars.Mouse.OsnapAuto.Search = false;
  FreeList(MainVars.SaveStart, MainVars.SaveEnd);
  FreeList(MainVars.AreaStart, MainVars.AreaEnd);
  FreeList(MainVars.ViewStart, MainVars.ViewEnd);
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  CountSelection();
  RecalcLayerUse();
  MainVars.Ports.Ui->Redraw();
  Log(endLine);
}

constexpr const char* HatchEnd = "Sys:ComHatch End";

bool EnvelopesMeet(Adr a, Adr b) {
  Osy amin, amax, bmin, bmax;
  EnPline.Envelope(a, amin, amax);
  EnPline.Envelope(b, bmin, bmax);
  return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y;
}

// The message that refuses the copies as outlines of areas; empty when they will do.
std::string OutlineRefusal(Adr start) {
  int loops = 0;
  for (Adr rec = start; rec != 0; rec = RecNext(rec)) {
    if (EnPline.OpenPline(rec)) return "Jsou vybrány otevřené objekty";
  }
  for (Adr rec = start; rec != 0; rec = RecNext(rec)) {
    Osy p1, p2;
    Adr sect = 0;
    if (EnPline.LoopTest(rec, p1, p2, sect) > 0) ++loops;
  }
  if (loops > 0) return "Počet nalezených smyček: " + std::to_string(loops);
  for (Adr a = start; a != 0; a = RecNext(a)) {
    for (Adr b = RecNext(a); b != 0; b = RecNext(b)) {
      Osy cross;
      if (EnvelopesMeet(a, b) && EnPline.CrossTest(a, b, cross)) return "Objekty se navzájem protínají";
    }
  }
  return "";
}

// The end of the selection: copies of the selected polylines, refused with a message when they
// cannot bound areas.
void HatchSelected() {
  SaveSelection();
  FreeList(MainVars.SaveStart, MainVars.SaveEnd);
  CopyShown(MainVars.DataStart, MainVars.DataEnd, false, false, MainVars.SaveStart, MainVars.SaveEnd, false);
  const std::string refusal = OutlineRefusal(MainVars.SaveStart);
  if (!refusal.empty()) {
    MainVars.Ports.Dialogs->Message(refusal);
    EndHatchCommand(HatchEnd);
    return;
  }
  AskTyped(PromptText(PrHatchDist));
}

void HatchRun() {
  Extended dist = 0, angle = 0;
  if (ReadHatchValues(MainVars.Command[2], MainVars.Command[3], dist, angle)) {
    NestIslands(MainVars.SaveStart, MainVars.SaveEnd, Glob.LayerDraw);
    HatchAreas(MainVars.SaveStart, angle, dist);
  }
  EndHatchCommand(HatchEnd);
}

constexpr const char* InteliHatchEnd = "Sys:ComInteliHatch End";

// The outlines on "Orig" as a network of borders in the scratch list.
void InteliHatchBorders() {
  FreeList(MainVars.SaveStart, MainVars.SaveEnd);
  CopyShown(MainVars.DataStart, MainVars.DataEnd, true, false, MainVars.SaveStart, MainVars.SaveEnd, false);
  for (Adr rec = MainVars.SaveStart; rec != 0;) {
    const Adr next = RecNext(rec);
    if (RecKind(rec) != KindPline || RecLayer(rec) != LayerOrig)
      DeleteRec(rec, MainVars.SaveStart, MainVars.SaveEnd);
    rec = next;
  }
  EnPline.SelectBorder(MainVars.SaveStart, MainVars.SaveEnd);
  FreeList(MainVars.AreaStart, MainVars.AreaEnd);
  FreeList(MainVars.ViewStart, MainVars.ViewEnd);
  AskPoint(PromptText(PrHatchArea));
}

int ListLength(Adr start) {
  int n = 0;
  for (Adr rec = start; rec != 0; rec = RecNext(rec)) ++n;
  return n;
}

// A point inside an area: its marker shown, the area found kept; any other input hatches them.
void InteliHatchPoint() {
  const std::string& input = MainVars.Command[3];
  Osy p;
  if (ParsePointReported(input, Osy{}, p)) {
    Log("Usr:PickPoint" + CoordText(p));
    EnPoint.Add(p, LayerOrig, MainVars.ViewStart, MainVars.ViewEnd);
    LinkRec(EnPline.SelectArea(p, MainVars.SaveStart, MainVars.SaveEnd), MainVars.AreaStart,
            MainVars.AreaEnd);
    MainVars.ComCnt = 2;
    MainVars.Command[3].clear();
    AskPoint(PromptText(PrHatchArea));
    return;
  }
  WrongPickPoint(input);
  FreeList(MainVars.SaveStart, MainVars.SaveEnd);
  if (ListLength(MainVars.AreaStart) < ListLength(MainVars.ViewStart)) {
    MainVars.Ports.Dialogs->Message("Nepodařilo se vytvořit všechny oblasti pro výplně.");
  }
  FreeList(MainVars.ViewStart, MainVars.ViewEnd);
  EnPline.AreaJoin(MainVars.AreaStart, MainVars.AreaEnd);
  Extended dist = 0, angle = 0;
  ParseNumber(MainVars.Command[1], dist);
  ParseNumber(MainVars.Command[2], angle);
  HatchAreas(MainVars.AreaStart, angle * Pi / 180, dist);
  EndHatchCommand(InteliHatchEnd);
}

}  // namespace

void ComHatch() {
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComHatch Start");
      AskSelection(SelectPromptText());
      return;
    case 1:
      if (SelectPrevious(MainVars.Command[1], SelectPromptText())) return;
      HatchSelected();
      return;
    case 2:
      AskTyped(PromptText(PrHatchAngle));
      return;
    default:
      HatchRun();
      return;
  }
}

void ComInteliHatch() {
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComInteliHatch Start");
      AskTyped(PromptText(PrHatchDist));
      return;
    case 1:
      AskTyped(PromptText(PrHatchAngle));
      return;
    case 2: {
      Extended dist = 0, angle = 0;
      if (!ReadHatchValues(MainVars.Command[1], MainVars.Command[2], dist, angle)) {
        EndHatchCommand(InteliHatchEnd);
        return;
      }
      InteliHatchBorders();
      return;
    }
    default:
      InteliHatchPoint();
      return;
  }
}

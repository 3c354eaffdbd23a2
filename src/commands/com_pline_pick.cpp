// The polyline edits by picks that repeat until an unreadable input: BREAK, TRIM, EXTEND,
// FILLETONE / CHAMFERONE and CHANGESTART.
#include <algorithm>

#include "commands/command_procs.h"
#include "commands/command_steps.h"
#include "commands/edit_report.h"
#include "commands/edit_steps.h"
#include "commands/pline_edit_steps.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/entities/pline.h"
#include "model/pline_ops/pline_edits.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// BREAK's second point: every marked polyline broken there, reported by its pieces.
void BreakMarked() {
  StartEditReport();
  for (Adr rec : SelectedRecords()) {
    if (RecKind(rec) != KindPline) continue;
    const int entry = AddEditEntry(rec, 0);
    const Adr anchor = AppendAnchor(rec);
    if (BreakPlineNear(rec, MainVars.PickPoint, MainVars.DataStart, MainVars.DataEnd) == TPlineEdit::Changed) {
      Glob.OpEditAdr[entry].New = RecordsAfter(anchor);
    } else {
      DropLastEditEntry();
    }
  }
  ApplyEditReport();
  MainVars.Ports.Ui->Redraw();
}

}  // namespace

void ComBreak() {
  static const std::string endLine = "Sys:ComBreak End";
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComBreak Start");
      AskPick(PrBreakObject);
      return;
    case 1: {
      const std::string& input = MainVars.Command[1];
      if (input == "P") {
        Log("Usr:Select previous");
        ApplySelection();
        MainVars.ComCnt = 0;
        AskPick(PrBreakObject);
        return;
      }
      SaveSelection();
      if (!ReadEditPoint(input, Osy{}, MainVars.PickPoint, endLine)) return;
      Osy min, max;
      PickBox(MainVars.PickPoint, min, max);
      const Adr hit = FirstHitPline(min, max, false);
      if (hit == 0) {
        MainVars.ComCnt = -1;
        Log(endLine);
        return;
      }
      SetRecFlags(hit, RecFlags(hit) | FlagSelected);
      AskPoint(PromptText(PrBreakWhere));
      return;
    }
    default:
      break;
  }
  MainVars.ComCnt = -1;
  MainVars.FileSaved = false;
  if (!ReadEditPoint(MainVars.Command[2], Osy{}, MainVars.PickPoint, endLine)) return;
  BreakMarked();
  RecalcLayerUse();
  MainVars.ComCnt = 0;
  AskPick(PrBreakObject);
  Log(endLine);
}

namespace {

// TRIM and EXTEND at the end of their selection: copies of the chosen edges (of every shown
// polyline when none is chosen) in the scratch list.
void CopyEdges() {
  SaveSelection();
  CopyShown(MainVars.DataStart, MainVars.DataEnd, false, false, MainVars.SaveStart, MainVars.SaveEnd, false);
  if (MainVars.SaveStart == 0)
    CopyShown(MainVars.DataStart, MainVars.DataEnd, true, false, MainVars.SaveStart, MainVars.SaveEnd, false);
}

// The cutting polylines of the scratch list and their envelopes, in list order: the trim takes
// only polylines as edges.
void MeasureTrimEdges() {
  MainVars.TrimEdges.clear();
  for (Adr edge = MainVars.SaveStart; edge != 0; edge = RecNext(edge)) {
    if (RecKind(edge) != KindPline) continue;
    TMainVars::TEdgeBox box{edge, {}, {}};
    EnPline.Envelope(edge, box.Min, box.Max);
    MainVars.TrimEdges.push_back(box);
  }
}

// Far more than the crossing primitives' slack: an edge whose envelope stays this far from the
// polyline's cannot cut it.
constexpr Extended EdgeMargin = 1e-3L;

bool Apart(const Osy& aMin, const Osy& aMax, const Osy& bMin, const Osy& bMax) {
  return aMin.x > bMax.x + EdgeMargin || bMin.x > aMax.x + EdgeMargin || aMin.y > bMax.y + EdgeMargin ||
         bMin.y > aMax.y + EdgeMargin;
}

// Copies of the cutting edges that may meet rec, in their order: the trim finds the same cuts
// among them as among all edges.
void NearEdges(Adr rec, Adr& start, Adr& end) {
  Osy min, max;
  EnPline.Envelope(rec, min, max);
  for (const TMainVars::TEdgeBox& box : MainVars.TrimEdges) {
    if (!Apart(min, max, box.Min, box.Max)) EnPline.CopyIdent(box.Edge, start, end);
  }
}

// Trims rec at the pick box; its report entry names what is left of it.
void TrimOne(Adr rec, const Osy& min, const Osy& max) {
  const int entry = AddEditEntry(rec, 0);
  Log("triming " + std::to_string(rec));
  Adr piece1 = 0, piece2 = 0;
  Adr edges = 0, edgesEnd = 0;
  NearEdges(rec, edges, edgesEnd);
  const TPlineEdit edit = TrimPline(rec, min, max, edges, MainVars.DataStart, MainVars.DataEnd, piece1, piece2);
  FreeList(edges, edgesEnd);
  if (edit != TPlineEdit::Changed) {
    DropLastEditEntry();
    return;
  }
  std::vector<Adr> news;
  if (piece1 != 0 && piece2 != 0) {
    // The two pieces of a closed polyline meet where it started, and are glued there again. They
    // are the last records of the drawing and the only marked ones: glued on their own, they come
    // back in the same place without the whole drawing being looked at again.
    Adr start = 0, end = 0;
    for (Adr piece : {piece1, piece2}) {
      UnlinkRec(piece, MainVars.DataStart, MainVars.DataEnd);
      LinkRec(piece, start, end);
      SetRecFlags(piece, RecFlags(piece) | FlagSelected);
    }
    for (const TJoinEnd& joined : JoinReporting(0, start, end)) {
      if (std::find(news.begin(), news.end(), joined.Into) == news.end()) news.push_back(joined.Into);
    }
    AppendList(MainVars.DataStart, MainVars.DataEnd, start, end);
    for (Adr piece : news) Unmark(piece);
  } else {
    for (Adr piece : {piece1, piece2}) {
      if (piece != 0) news.push_back(piece);
    }
  }
  Glob.OpEditAdr[entry].New = std::move(news);
}

// The pick step of TRIM and EXTEND: the report applied, then the next pick.
void NextEdgePick(TPromptNo prompt, const std::string& endLine) {
  ApplyEditReport();
  StartEditReport();
  RepeatPick(2, prompt);
  MainVars.Ports.Ui->Redraw();
  RecalcLayerUse();
  Log(endLine);
}

}  // namespace

namespace {

// The steps of TRIM and EXTEND before their work: the edges chosen (TRIM measures them and clears
// the marks; EXTEND's boundaries keep theirs, so that they are never extended), then each pick read
// into the pick box. True at a readable pick.
bool EdgeSteps(const char* name, TPromptNo pickPrompt, const std::string& endLine, Osy& min, Osy& max) {
  const bool trim = pickPrompt == PrTrimObject;
  switch (MainVars.ComCnt) {
    case 0:
      Log(std::string("Sys:") + name + " Start");
      AskSelection(PromptText(PrBoundaries));
      return false;
    case 1:
      if (SelectPrevious(MainVars.Command[1], PromptText(PrBoundaries))) return false;
      CopyEdges();
      if (trim) {
        MeasureTrimEdges();
        DeselectAll(MainVars.DataStart, MainVars.DataEnd);
      }
      AskPick(pickPrompt);
      return false;
    default:
      break;
  }
  StartEditReport();
  if (!ReadPick(MainVars.Command[2], endLine)) return false;
  PickBox(MainVars.PickPoint, min, max);
  return true;
}

}  // namespace

void ComTrim() {
  static const std::string endLine = "Sys:ComTrim End";
  Osy min, max;
  if (!EdgeSteps("ComTrim", PrTrimObject, endLine, min, max)) return;
  // The polylines hit when the pick was made: the pieces a trim appends are not trimmed again.
  std::vector<Adr> hits;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    if (!RecSelected(rec) && PlineHit(rec, min, max)) hits.push_back(rec);
  }
  for (Adr rec : hits) TrimOne(rec, min, max);
  NextEdgePick(PrTrimObject, endLine);
}

void ComExtend() {
  static const std::string endLine = "Sys:ComExtend End;";
  Osy min, max;
  if (!EdgeSteps("ComExtend", PrExtendObject, endLine, min, max)) return;
  const Adr rec = FirstHitPline(min, max, true);
  if (rec != 0) {
    const int entry = AddEditEntry(rec, 0);
    if (ExtendPline(rec, min, max, MainVars.SaveStart, MainVars.DataStart, MainVars.DataEnd) == TPlineEdit::Changed) {
      Glob.OpEditAdr[entry].New = {MainVars.DataEnd};
    } else {
      DropLastEditEntry();
    }
  }
  NextEdgePick(PrExtendObject, endLine);
}

namespace {

void FilletOneSteps(bool chamfer) {
  const std::string name = chamfer ? "Sys:ComChamferOne" : "Sys:ComFillerOne";
  const std::string endLine = name + " End";
  switch (MainVars.ComCnt) {
    case 0:
      Log(name + " Start");
      AskValue(chamfer ? PrDistance : PrRadius);
      return;
    case 1:
      AskPick(PrPlineCorner);
      return;
    default:
      break;
  }
  MainVars.ComCnt = -1;
  MainVars.FileSaved = false;
  const std::string& text = MainVars.Command[1];
  Extended value = 0;
  if (!ParseNumberReported(text, value, true)) {
    Log("Err: Wrong value (" + text + ")");
    Log(endLine);
    return;
  }
  Log("Usr:Value:" + GeneralNumText(value));
  StartEditReport();
  if (!ReadPick(MainVars.Command[2], endLine)) return;
  Osy min, max;
  PickBox(MainVars.PickPoint, min, max);
  const Adr rec = FirstHitPline(min, max, false);
  if (rec != 0) {
    const Adr rounded = EnPline.FilletOne(rec, value, MainVars.PickPoint, chamfer);
    if (rounded != 0) ReplaceAtEnd(rec, rounded);
  }
  ApplyEditReport();
  StartEditReport();
  RepeatPick(2, PrPlineCorner);
  RecalcLayerUse();
  Log(endLine);
}

}  // namespace

void ComFilletOne() { FilletOneSteps(false); }
void ComChamferOne() { FilletOneSteps(true); }

void ComChangeStart() {
  static const std::string endLine = "Sys:ComChangeStart End";
  if (MainVars.ComCnt == 0) {
    Log("Sys:ComChangeStart Start");
    AskPick(PrPlineStart);
    return;
  }
  StartEditReport();
  if (!ReadPick(MainVars.Command[1], endLine)) return;
  Osy min, max;
  PickBox(MainVars.PickPoint, min, max);
  const Adr rec = FirstHitPline(min, max, false);
  if (rec != 0) {
    const Adr moved = EnPline.ChangeStart(rec, MainVars.PickPoint, min, max);
    if (moved != 0) ReplaceAtEnd(rec, moved);
  }
  ApplyEditReport();
  StartEditReport();
  RepeatPick(1, PrPlineStart);
  RecalcLayerUse();
  Log(endLine);
}

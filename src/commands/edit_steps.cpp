// Steps shared by the selection edits.
#include "commands/edit_steps.h"

#include "commands/command_steps.h"
#include "commands/drawing_steps.h"
#include "model/editor/selection.h"
#include "model/entities/group.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

void StartSelection(const std::string& startLine) {
  Log(startLine);
  AskSelection(SelectPromptText());
}

bool SelectionEnded(const std::string& prevLog) {
  if (SelectPrevious(MainVars.Command[MainVars.ComCnt], SelectPromptText(), prevLog)) return false;
  SaveSelection();
  return true;
}

void FinalEditStep() {
  EndDrawingStep();
  MainVars.FileSaved = false;
}

bool SelectionDone(const std::string& startLine) {
  if (MainVars.ComCnt == 0) {
    StartSelection(startLine);
    return false;
  }
  if (!SelectionEnded()) return false;
  FinalEditStep();
  return true;
}

bool ReadEditPoint(const std::string& input, const Osy& ref, Osy& point, const std::string& endLine) {
  if (!ParsePointReported(input, ref, point)) {
    WrongPickPoint(input);
    Log(endLine);
    return false;
  }
  Log("Usr:PickPoint" + CoordText(point));
  return true;
}

bool BasePointSteps(const std::string& startLine, TPromptNo basePrompt, TPromptNo lastPrompt, TMouseMove preview,
                    TMouseDown down, const std::string& endLine) {
  switch (MainVars.ComCnt) {
    case 0:
      StartSelection(startLine);
      return false;
    case 1:
      if (SelectionEnded()) AskPoint(PromptText(basePrompt));
      return false;
    case 2:
      if (!ReadEditPoint(MainVars.Command[2], Osy{}, MainVars.SavePick, endLine)) return false;
      SelEnvelopeWhenRead();
      AskPoint(PromptText(lastPrompt), preview);
      if (down != mdCoord) {
        MainVars.Mouse.NextDown = down;
        MainVars.Ports.Ui->Redraw();
      }
      return false;
    default:
      FinalEditStep();
      return true;
  }
}

std::vector<Adr> SelectedRecords() {
  std::vector<Adr> recs;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    if (RecSelected(rec)) recs.push_back(rec);
  }
  return recs;
}

Adr CopyRecordTo(Adr rec, bool moved, const Osy& rel, Adr& startAdr, Adr& endAdr) {
  return LinkRec(CopyRecordOfKind(rec, moved, rel), startAdr, endAdr);
}

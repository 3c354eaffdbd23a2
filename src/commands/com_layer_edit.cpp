// CHANGELAYER (the selection onto a layer named by the user), ORIGTOFRONT (the "Orig" geometry to
// the end of the drawing list) and INFO (counts and extent of the selection).
#include "commands/command_procs.h"
#include "commands/edit_dialogs.h"
#include "commands/edit_steps.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/entities/entity_common.h"
#include "model/entities/group.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "text/text_entity.h"

namespace {

// The highest layer whose name is the input, ignoring ASCII case; 0 for none.
uint8_t LayerNamed(const std::string& input) {
  const std::string wanted = UpCaseText(input);
  // Scanning downward makes the highest-numbered layer win when names repeat; "orig" finds a layer
  // named "Orig".
  for (int layer = LayerCount; layer >= 1; --layer) {
    if (UpCaseText(Glob.TabLayer[layer].Name) == wanted) return uint8_t(layer);
  }
  return 0;
}

}  // namespace

void ComChangeLayer() {
  static const std::string endLine = "Sys:ComChangeLayer End";
  switch (MainVars.ComCnt) {
    case 0:
      StartSelection("Sys:ComChangeLayer Start");
      return;
    case 1:
      // Step 1 asks for the name through the point prompt with clicks and snapping switched off.
      // The typed answer is read afterwards from OrigText.
      if (!SelectionEnded()) return;
      AskPoint(PromptText(PrNewLayerName));
      MainVars.Mouse.NextDown = mdNone;
      MainVars.Mouse.OsnapAuto.Search = false;
      MainVars.Ports.Ui->Redraw();
      return;
    default:
      break;
  }
  FinalEditStep();
  const uint8_t layer = LayerNamed(MainVars.OrigText);
  // An unknown name ends the command with the selection still marked and nothing changed.
  if (layer == 0) {
    Log("Err:Wrong layer (0)");
    Log(endLine);
    return;
  }
  Log("Usr:Change layer to:" + std::to_string(layer));
  // Groups and texts go through their entity's own ChangeLayer. Every other kind only has its
  // layer field set.
  for (Adr rec : SelectedRecords()) {
    ClearSelected(rec);
    switch (RecKind(rec)) {
      case KindGroup:
        EnGroup.ChangeLayer(rec, layer);
        break;
      case KindText:
        EnText.ChangeLayer(rec, layer);
        break;
      default:
        SetRecLayer(rec, layer);
        break;
    }
  }
  // Layer use is recounted once, after all records have changed.
  RecalcLayerUse();
  MainVars.Ports.Ui->Redraw();
  Log(endLine);
}

void ComOrigToFront() {
  Log("Sys:ComOrigToFront Start");
  MainVars.ComCnt = -1;
  MainVars.Mouse.OsnapAuto.Search = false;
  // Orig records collect in this scratch list and are appended after everything else, so they end
  // up last in the drawing list.
  Adr start = 0, end = 0;
  Adr rec = MainVars.DataStart;
  while (rec != 0) {
    // The successor is read before unlinking, because moving rec into the scratch list changes its
    // link.
    const Adr next = RecNext(rec);
    // Groups stay in place even on Orig. Records inside groups are never visited, since only the
    // top-level list is walked.
    if (RecLayer(rec) == LayerOrig && RecKind(rec) != KindGroup) {
      UnlinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
      LinkRec(rec, start, end);
    }
    rec = next;
  }
  AppendList(MainVars.DataStart, MainVars.DataEnd, start, end);
  MainVars.Ports.Ui->Redraw();
  Log("Sys:ComOrigToFront End");
}

void ComInfo() {
  if (MainVars.ComCnt == 0) {
    StartSelection("Sys:ComInfo Start");
    return;
  }
  if (!SelectionEnded()) return;
  MainVars.ComCnt = -1;
  MainVars.Mouse.NextMove = mmNone;
  MainVars.Mouse.NextDown = mdNone;
  MainVars.Mouse.OsnapAuto.Search = false;
  MainVars.Ports.Ui->Redraw();
  // The selection's envelope is computed before the dialog opens.
  SelEnvelope();
  Log("Sys:InfoDg Open");
  MainVars.Ports.Dialogs->ShowGrids("InfoDg", "Info", InfoDgGrids());
  // The selection is cleared only after the dialog has closed.
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  MainVars.Ports.Ui->Redraw();
  Log("Sys:ComInfo End");
}

// UNDO: the drawing as it was before the last undoable command.
#include "cam/op_regen.h"
#include "commands/command_procs.h"
#include "model/editor/selection.h"
#include "model/editor/layers.h"
#include "model/editor/undo.h"
#include "model/state/state.h"

void ComUndo() {
  Log("Sys:ComUndo Start");
  MainVars.ComCnt = -1;
  const std::string undone = UndoNextName();
  if (RestoreSnapshot()) {
    MainVars.ComResult = "Zpět: " + undone;
    // Only a restored drawing is a change: UNDO with nothing to undo leaves a saved drawing saved.
    MainVars.FileSaved = false;
    MainVars.Ports.Ui->SetTitle(Glob.JmSouboru);
    RecalcLayerUse();
    DeselectAll(MainVars.DataStart, MainVars.DataEnd);
    CamOpsToPanel();
  } else {
    Log("Err:nothing to undo");
  }
  Log("Sys:ComUndo End");
}

// UNDO: the drawing as it was before the last undoable command.
#include "commands/command_procs.h"
#include "model/entity_store.h"
#include "model/state.h"
#include "model/undo.h"

void ComUndo() {
  Log("Sys:ComUndo Start");
  MainVars.ComCnt = -1;
  if (RestoreSnapshot()) {
    // Only a restored drawing is a change: UNDO with nothing to undo leaves a saved drawing saved.
    MainVars.FileSaved = false;
    MainVars.Ports.Ui->SetTitle(Glob.DrawingPath.empty() ? "Quillmark" : Glob.JmSouboru);
    RecalcLayerUse();
  } else {
    Log("Err:nothing to undo");
  }
  Log("Sys:ComUndo End");
}

// SORT: the dialog "Automatické třídění", one undo step however many times "Start" is pressed.
#include "commands/command_procs.h"
#include "commands/sort_dialog.h"
#include "model/state/state.h"

void ComSort() {
  MainVars.ComCnt = -1;
  Log("Sys:ComSort Start");
  TDialogForm form = SortDgForm(TSortChoice{});
  form.Press = PressSortDg;
  // OK, Cancel and "Konec" alike only close it: each "Start" has done its work.
  MainVars.Ports.Dialogs->ShowForm(form);
  Log("Sys:ComSort End");
}

// The new-drawing wizard ("Nový soubor", NewFileDg): the job type or a recent drawing to open, the
// material, and the stock whose outline is drawn on layer 65.
#pragma once
#include <string>
#include <vector>

#include "commands/text_dialog.h"
#include "platform/ports.h"

// The wizard while it is open. Page 0 "Nový soubor", 1 "Materiál", 2 "Polotovar".
struct TNewFileWizard {
  int Page = 0;
  int JobType = 0;
  int History = -1;  // the chosen entry of the history list (newest first), -1 none
  bool FullPath = false;
  int Material = -1;  // index in Glob.Material, -1 before the page was shown
  int Shape = 0;
  int Origin = 1;
  std::string X = "100", Y = "50", Z = "10";
  bool Closed = false;  // finished (or a drawing chosen): the wizard is to close
  std::string OpenPath;  // the recent drawing to open once the wizard has closed
};

// The material page's memo: the names of the library tools carrying material index m, or
// "( Žádné nástroje )".
std::vector<std::string> NewFileToolsOf(int m);

// The controls with the wizard's values: RBtnJob0..4, EditHistory (the chosen entry's text),
// ChBoxFullPath, EditMaterial (the material's name), MemoTools, RBtnShape0..3, EditX, EditY, EditZ,
// RBtnOrigin1..9, PageIndex (0..2, read only) and the buttons BtnBack, BtnNext, BtnOpenHistory
// ("FALSE"; TRUE presses one).
TDialogForm NewFileDgForm(const TNewFileWizard& wizard);
// Takes the controls of form that differ from the wizard (answered: those named, in order; empty: all
// of them), logging each choice, and presses a button given TRUE.
void ApplyNewFileDg(const TDialogForm& form, const std::vector<std::string>& answered, TNewFileWizard& wizard);
// "Další" / "Ok": the next page, or on the last page (or the first with job type 4) the wizard's
// end: a recent drawing chosen (RunNewFileDialog opens it once closed), or the stock stored and drawn. A wrong stock size keeps the wizard
// on its page with the message.
void PressNewFileNext(TNewFileWizard& wizard);
void PressNewFileBack(TNewFileWizard& wizard);

const std::vector<TControlMeaning>& NewFileDgMeanings();

// Shows the wizard ("Sys:NewFileDg Open" ... "Sys:NewFileDg Close"). A scripted answer runs "Další"
// through to the end; a refused stock page is shown again. True when it finished.
bool RunNewFileDialog();

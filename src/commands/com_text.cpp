// The text commands: TEXT, TEXTTOPLINE, STYLE and EDITTEXT.
#include <algorithm>
#include <vector>

#include "commands/command_procs.h"
#include "commands/prompts.h"
#include "commands/text_dialog.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/geom/ext_trig.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "platform/text_files.h"
#include "text/text_entity.h"

namespace {

// One line below the style's last insertion point: MeziRadky across the baseline, downwards as the
// characters stand (upwards in the drawing when they are mirrored).
Osy NextLine(const ParText& style) {
  const Extended down = style.Rotate + 3 * Pi / 2 + (style.MirrorY ? Pi : 0);
  return Osy{style.Origin.x + style.MeziRadky * CosExt(down), style.Origin.y + style.MeziRadky * SinExt(down)};
}

void EndPointerSteps() {
  MainVars.Mouse.NextMove = mmNone;
  MainVars.Mouse.NextDown = mdNone;
  MainVars.Mouse.OsnapAuto.Search = false;
}

// The selection step of TEXTTOPLINE and EDITTEXT: asks for texts at step 0 and again after "P";
// false while the selection goes on. When it ends, every selected record but the texts is
// deselected (the texts too unless keepTexts), and texts holds the selected texts.
bool TextsSelected(const char* startLine, bool keepTexts, std::vector<Adr>& texts) {
  if (MainVars.ComCnt == 0) {
    Log(startLine);
    AskSelection(PromptText(PrSelectTexts));
    return false;
  }
  if (SelectPrevious(MainVars.Command[MainVars.ComCnt], PromptText(PrSelectTexts), "Usr:Select previous")) {
    return false;
  }
  MainVars.ComCnt = -1;
  SaveSelection();
  EndPointerSteps();
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    if (!RecSelected(rec)) continue;
    const bool text = RecKind(rec) == KindText;
    if (text) texts.push_back(rec);
    if (!text || !keepTexts) SetRecFlags(rec, RecFlags(rec) & ~FlagSelected);
  }
  return true;
}

}  // namespace

void ComNewText() {
  switch (MainVars.ComCnt) {
    case 0:
      Log("Sys:ComNewText Start");
      AskPoint(PromptText(PrInsertPoint));
      return;
    case 1: {
      Glob.CurText = Glob.TextStyle;
      Osy origin = NextLine(Glob.CurText);
      Osy picked;
      if (ParsePoint(MainVars.Command[1], origin, picked)) {
        origin = picked;
        Log("Usr:PickPoint" + CoordText(picked));
      }
      Glob.CurText.Origin = origin;
      EndPointerSteps();
      ShowPrompt(PromptText(PrText));
      MainVars.Ports.Ui->Redraw();
      return;
    }
    default:
      break;
  }
  MainVars.ComCnt = -1;
  // As typed: the dispatcher's upper-cased copy would lose the case.
  std::string text = Utf8ToCp1250(MainVars.OrigText);
  Glob.CurText.Text = text.substr(0, std::min<size_t>(text.size(), MaxTextLength));
  Glob.TextStyle = Glob.CurText;  // the next TEXT goes on one line below
  if (EnText.Add(Glob.LayerDraw, MainVars.DataStart, MainVars.DataEnd, true) != 0) {
    MainVars.FileSaved = false;
    RecalcLayerUse();
  }
  Log("Sys:ComNewText End");
}

void ComTextToPline() {
  std::vector<Adr> texts;
  if (!TextsSelected("Sys:ComTextToPline Start", false, texts)) return;
  for (const Adr text : texts) EnText.Explode(text, true, MainVars.DataStart, MainVars.DataEnd);
  if (!texts.empty()) MainVars.FileSaved = false;
  MainVars.Ports.Ui->Redraw();
  RecalcLayerUse();
  Log("Sys:ComTextToPline End");
}

// STYLE ("Styl nových textů"): the dialog on the style of new texts.
void ComStyle() {
  Log("Sys:ComStyle Start");
  MainVars.ComCnt = -1;
  Glob.CurText = Glob.TextStyle;
  if (RunTextDialog()) Glob.TextStyle = Glob.CurText;
  Log("Sys:ComStyle End");
}

namespace {

// A text that would not be made is deleted; the others are laid out anew from Glob.CurText.
void ApplyEdit(Adr text) {
  const std::string& s = Glob.CurText.Text;
  if (s.empty() || (s.front() == ' ' && s.back() == ' ')) {
    Log("Sys:Empty string, deleting text");
    DeleteRec(text, MainVars.DataStart, MainVars.DataEnd);
    return;
  }
  EnText.EditTextParam(text);
}

void EditTexts(const std::vector<Adr>& texts) {
  const Extended meziRadky = Glob.TextStyle.MeziRadky;
  Glob.CurText.MeziRadky = meziRadky;
  EnText.ReadParamText(texts.front(), Glob.CurText);
  if (texts.size() == 1) {
    if (RunTextDialog()) ApplyEdit(texts.front());
    return;
  }
  // Several: each keeps its own insertion point, and its own text unless the dialog's was changed.
  Glob.CurText.Text = Utf8ToCp1250(SeveralTexts);
  if (!RunTextDialog()) return;
  const ParText common = Glob.CurText;
  const bool textChanged = common.Text != Utf8ToCp1250(SeveralTexts);
  for (const Adr text : texts) {
    ParText own = common;
    ParText stored = own;
    EnText.ReadParamText(text, stored);
    own.Origin = stored.Origin;
    if (!textChanged) own.Text = stored.Text;
    Glob.CurText = own;
    ApplyEdit(text);
  }
}

}  // namespace

// EDITTEXT ("Editovat text"): the dialog on the selected texts.
void ComEditText() {
  std::vector<Adr> texts;
  if (!TextsSelected("Sys:ComEditText Start", true, texts)) return;
  if (texts.empty()) {
    Log("Err:no text to edit");
  } else {
    EditTexts(texts);
    MainVars.FileSaved = false;
    RecalcLayerUse();
  }
  MainVars.Ports.Ui->Redraw();
  Log("Sys:ComEditText End");
}

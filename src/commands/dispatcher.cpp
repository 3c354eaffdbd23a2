// The dispatcher: the command line's keys, menu items, icon buttons and mouse buttons, all ending in
// the one Enter handling that starts commands and feeds them their inputs.
#include "commands/dispatcher.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "commands/command_procs.h"
#include "commands/command_table.h"
#include "commands/edit_report.h"
#include "commands/history.h"
#include "commands/menu_layout.h"
#include "commands/pointer_buttons.h"
#include "model/editor/layers.h"
#include "model/editor/object_snap.h"
#include "model/editor/selection.h"
#include "model/editor/undo.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"
#include "view/view_transform.h"

namespace {

constexpr const char* IdleLine = "?>";

void LineChanged() {
  MainVars.Ports.Ui->CommandLineChanged();
}

bool CommandRuns() {
  return MainVars.ComCnt >= 0;
}

// Where the typed part of the input line starts: after its first ">" (prompts end in one).
size_t InputStart(const std::string& line) {
  const size_t gt = line.find('>');
  return gt == std::string::npos ? 0 : gt + 1;
}

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The undo ring takes its snapshot of the drawing here, before an Undo-flagged command starts.
// False when it could not: the command must not run, since nothing it did could be undone.
bool BeforeUndoableCommand() {
  const std::string& name = MainVars.Command[0];
  if (TakeSnapshot(name)) return true;
  Log("Err:Not enough memory for an undo snapshot, " + name + " not run");
  MainVars.Ports.Dialogs->Message("Neprovedeno, pro krok Zpět chybí paměť.");
  return false;
}

// Plug-in commands run through the loaded plug-in; without one the command has nothing to do.
void RunUserCommand() {
  if (MainVars.UserCmd == nullptr) {
    Log("Err:No plug-in loaded for " + MainVars.Command[0]);
    MainVars.ComCnt = -1;
    return;
  }
  // Whatever the plug-in did to the records is unknown here: the drawing counts as changed.
  try {
    MainVars.UserCmd();
  } catch (const std::exception& e) {
    Log("Err:Plug-in command " + MainVars.Command[0] + " failed: " + e.what());
    MainVars.ComCnt = -1;
  } catch (...) {
    Log("Err:Plug-in command " + MainVars.Command[0] + " failed");
    MainVars.ComCnt = -1;
  }
  MainVars.FileSaved = false;
  RecalcLayerUse();
}

// Step 7 of Enter: the procedure of Command[0] for the current step.
void RunProcedure() {
  const std::string& name = MainVars.Command[0];
  if (IsUserCom(name)) {
    RunUserCommand();
    return;
  }
  const TComProcRow* row = FindComProc(name);
  if (row == nullptr || row->Proc == nullptr) {
    MainVars.ComCnt = -1;  // its subsystem is not built yet
    return;
  }
  if (row->DirectLog != nullptr) MainVars.ComCnt = -1;  // one step, done before it runs
  row->Proc();
}

// Step 8 of Enter: the command has finished.
void FinishCommand() {
  MainVars.ComCnt = -1;
  EndEditReport();
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  MainVars.PanelSelect = "0";
  FreeList(MainVars.SaveStart, MainVars.SaveEnd);
  MainVars.TrimEdges.clear();
  MainVars.Ports.Ui->RefreshStatusBar();
  MainVars.Mouse.NextMove = mmCross;
  MainVars.Mouse.NextDown = mdNone;
  MainVars.Ports.Ui->Redraw();
  MainVars.ComLine2 = IdleLine;
  MainVars.Command[0].clear();
  MainVars.LabelParam.clear();
  MainVars.ComLine1 = MainVars.ComLine2;
}

// A finished command's result stays readable in the echo line and follows its input in the history.
void ShowComResult() {
  if (MainVars.ComResult.empty()) return;
  MainVars.ComLine1 = MainVars.ComResult;
  AddHistory(MainVars.ComResult);
  MainVars.ComResult.clear();
}

void RunStep() {
  RunProcedure();
  if (!CommandRuns()) FinishCommand();
}

// Escape, and an icon button before it acts; keepSearch leaves object snap searching as it was.
void CancelCommand(bool keepSearch) {
  // A COPY chain ended this way still hands its copies' operations over for regeneration.
  EndEditReport();
  SaveSelection();
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  MainVars.PanelSelect = "0";
  FreeList(MainVars.SaveStart, MainVars.SaveEnd);
  MainVars.TrimEdges.clear();
  FreeList(MainVars.AreaStart, MainVars.AreaEnd);
  FreeList(MainVars.ViewStart, MainVars.ViewEnd);
  MainVars.Mouse.NextMove = mmCross;
  MainVars.Mouse.NextDown = mdNone;
  MainVars.ComLine2 += " CANCEL";
  MainVars.ComLine1 = MainVars.ComLine2;
  MainVars.ComLine1Error = false;
  AddHistory(MainVars.ComLine1);
  MainVars.ComLine2 = IdleLine;
  MainVars.Command[0].clear();
  MainVars.ComCnt = -1;
  if (!keepSearch) MainVars.Mouse.OsnapAuto.Search = false;
  MainVars.Ports.Ui->RefreshLayerPanel();  // the marks are current: nothing to count
  MainVars.LabelParam.clear();
  MainVars.Ports.Ui->Redraw();
}

// Passes every dialog on to the host and counts the message boxes, so that Enter can tell whether a
// step showed its error itself.
class TMessageWatch : public TDialogHost {
 public:
  explicit TMessageWatch(TDialogHost& host) : Host(host) {}
  void Message(const std::string& text) override {
    ++Shown;
    Host.Message(text);
  }
  bool Question(const std::string& text) override { return Host.Question(text); }
  TSaveAnswer SaveQuestion(const std::string& text) override { return Host.SaveQuestion(text); }
  bool OpenFile(const std::string& title, const std::string& filter, std::string& path) override {
    return Host.OpenFile(title, filter, path);
  }
  bool SaveFile(const std::string& title, const std::string& filter, std::string& path) override {
    return Host.SaveFile(title, filter, path);
  }
  bool OpenFileFiltered(const std::string& title, const std::string& filter, std::string& path,
                        int& filterIndex) override {
    return Host.OpenFileFiltered(title, filter, path, filterIndex);
  }
  void ShowText(const std::string& title, const std::string& text) override { Host.ShowText(title, text); }
  bool InputText(const std::string& title, const std::string& prompt, std::string& text) override {
    return Host.InputText(title, prompt, text);
  }
  bool ShowForm(TDialogForm& form) override { return Host.ShowForm(form); }
  void ShowGrids(const std::string& name, const std::string& title, const std::vector<TDialogGrid>& grids) override {
    Host.ShowGrids(name, title, grids);
  }
  bool ShowGridsModal(const std::string& name, const std::string& title,
                      const std::vector<TDialogGrid>& grids) override {
    return Host.ShowGridsModal(name, title, grids);
  }
  std::vector<std::string> AnsweredControls() const override { return Host.AnsweredControls(); }
  bool FormUnanswered() const override { return Host.FormUnanswered(); }

  TDialogHost& Host;
  int Shown = 0;
};

// The text of the first "Err:" entry written to the log since the ring's write index was at since,
// without the prefix; empty when there is none.
std::string FirstErrorSince(int since) {
  const TLogRing& ring = Glob.LogRing;
  const int size = static_cast<int>(ring.Entries.size());
  if (size == 0 || since >= size) return "";
  for (int i = since; i != ring.WriteIndex; i = (i + 1) % size) {
    const std::string& entry = ring.Entries[i];
    const size_t text = entry.find("] ");
    if (text != std::string::npos && entry.compare(text + 2, 4, "Err:") == 0) return entry.substr(text + 6);
  }
  return "";
}

// A step that ended in an error without a message box of its own: the echo line shows the input
// and the error ("Kam> ABC — Wrong pickpoint (ABC)") until the next input.
void EchoError(const std::string& processed, const std::string& error) {
  const std::string prompt = processed.substr(0, InputStart(processed));
  const std::string input = UpCaseText(Trim(processed.substr(prompt.size())));
  MainVars.ComLine1 = prompt + (input.empty() ? "" : " " + input) + " — " + error;
  MainVars.ComLine1Error = true;
}

// Step 2 of Enter: what an empty line repeats is the alias, the name the user types.
void LastComToAlias() {
  if (MainVars.LastCom.empty()) return;
  const int no = FindComByOrig(MainVars.LastCom);
  if (no != 0) MainVars.LastCom = MainVars.Prikaz[no].User;
}

// DIMHOR, DIMVERT and DIMROT run one procedure that reads which of them started it.
void SetDimLinearMode(const std::string& orig) {
  if (orig == "DIMHOR") MainVars.DimLinearMode = TDimLinMode::Horizontal;
  if (orig == "DIMVERT") MainVars.DimLinearMode = TDimLinMode::Vertical;
  if (orig == "DIMROT") MainVars.DimLinearMode = TDimLinMode::Rotated;
}

// Step 4 of Enter with no command running: false when the input names no command.
bool StartCommand(const std::string& input) {
  const int no = FindComByInput(input);
  if (no == 0) return false;
  const TPrikaz& p = MainVars.Prikaz[no];
  Log("Usr:" + p.Orig);
  MainVars.ComCnt = 0;
  MainVars.Command[0] = p.Orig;
  SetDimLinearMode(p.Orig);
  if (p.RBtnRep) MainVars.LastCom = p.Orig;
  // The echo shows the alias; a command without one shows its name.
  MainVars.ComLine2 = IdleLine + (p.User.empty() ? p.Orig : p.User);
  return true;
}

bool StartedUndoable() {
  if (MainVars.ComCnt != 0) return false;
  const int no = FindComByOrig(MainVars.Command[0]);
  return no != 0 && MainVars.Prikaz[no].Undo;
}

// The non-command menu items.
void RunFixedItem(TMenuItemKind kind) {
  switch (kind) {
    case TMenuItemKind::Osnap:
      Log("Usr:Osnap");
      MainVars.Mouse.OsnapAuto.Enabled = !MainVars.Mouse.OsnapAuto.Enabled;
      MainVars.Ports.Ui->Redraw();
      MainVars.Ports.Ui->RefreshStatusBar();
      break;
    case TMenuItemKind::ASnap:
      Log("Usr:ASnap");
      Glob.ASnapOnMnu = !Glob.ASnapOnMnu;
      MainVars.Ports.Ui->Redraw();
      MainVars.Ports.Ui->RefreshStatusBar();
      break;
    case TMenuItemKind::ASnapUp:
      Log("Usr:ASnapUp");
      AngleStepUp();
      break;
    case TMenuItemKind::ASnapDown:
      Log("Usr:ASnapDown");
      AngleStepDown();
      break;
    case TMenuItemKind::ToolLibrary:
      Log("Usr:ToolLibrary");
      break;
    case TMenuItemKind::Help:
      Log("Usr:Help");
      MainVars.Ports.Dialogs->ShowText("Help", MenuHelpText());
      break;
    case TMenuItemKind::Command:
    case TMenuItemKind::Separator:
      break;
  }
}

void RunCommandItem(int no) {
  const std::string orig = MainVars.Prikaz[no].Orig;
  const TComProcRow* row = FindComProc(orig);
  if (row != nullptr && row->DirectLog != nullptr) {
    Log(row->DirectLog);
    if (row->Proc != nullptr) row->Proc();
    return;
  }
  if (no == ComZoomW) {
    Log("Usr:" + orig);
    MainVars.ComCnt = 0;
    MainVars.Command[0] = orig;
    MainVars.LastCom = orig;
    RunStep();
    return;
  }
  MainVars.ComLine2 = IdleLine + orig;
  EnterKey();
}

// Decimals of the user's number format "0.000".
int DecNumDecimals() {
  const size_t dot = Glob.DecNum.find('.');
  if (dot == std::string::npos) return 0;
  return static_cast<int>(std::min<size_t>(Glob.DecNum.size() - dot - 1, 18));
}

// Factors and sizes given by a click: six decimals, the user's format while grid snap is on.
int FactorDecimals() {
  return Glob.SnapOnMnu ? DecNumDecimals() : 6;
}

// A click that types two numbers into the input line and sends it; readBack receives the numbers
// as typed (the click's point is what the command will read, not the unrounded pointer).
void TypeNumbers(Extended a, Extended b, Osy* readBack, int decimals) {
  const std::string x = FixedNumText(a, decimals);
  const std::string y = FixedNumText(b, decimals);
  if (readBack != nullptr) {
    ParseNumber(x, readBack->x);
    ParseNumber(y, readBack->y);
  }
  MainVars.ComLine2 = MainVars.ComLine2.substr(0, InputStart(MainVars.ComLine2)) + x + " " + y;
  EnterKey();
}

void LeftButton(const Osy& p) {
  const Osy& base = MainVars.SavePick;
  switch (MainVars.Mouse.Down) {
    case mdCoord:
      // A clicked point echoes alike whether object snap moved it or not.
      TypeNumbers(p.x, p.y, &MainVars.PickPoint, DecNumDecimals());
      break;
    case mdSel:
      MainVars.PickPoint = p;
      MainVars.Mouse.NextMove = mmWin;
      MainVars.Ports.Ui->Redraw();
      break;
    case mdScale: {
      // A selection without width or height has no factor to give.
      ReadySelEnvelope();
      const Extended w = MainVars.SelEnv3.x - MainVars.SelEnv1.x, h = MainVars.SelEnv3.y - MainVars.SelEnv1.y;
      if (w > Eps && h > Eps)
        TypeNumbers(std::abs(p.x - base.x) / w, std::abs(p.y - base.y) / h, nullptr, FactorDecimals());
      break;
    }
    case mdSize:
      TypeNumbers(2 * std::abs(p.x - base.x), 2 * std::abs(p.y - base.y), nullptr, FactorDecimals());
      break;
    case mdNone:
      break;
  }
}

// Bytes of the UTF-8 sequence that starts with lead; 0 for a byte that cannot start one.
int Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool WellFormedSequence(const std::string& text, size_t at, int length) {
  if (length == 0 || at + length > text.size()) return false;
  for (int k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return false;
  }
  return true;
}

}  // namespace

void ResetCommandState() {
  for (std::string& c : MainVars.Command) c.clear();
  for (std::string& line : MainVars.ArrList) line.clear();
  MainVars.ComCnt = -1;
  MainVars.LastCom.clear();
  MainVars.OrigText.clear();
  MainVars.IndexList = 1;
  MainVars.Mouse = TMouseMode{};
  MainVars.PickPoint = MainVars.SavePick = Osy{};
  MainVars.PosMouse = MainVars.SavedPosMouse = Osy{};
  MainVars.ComLine1.clear();
  MainVars.ComLine1Error = false;
  MainVars.ComLine2 = IdleLine;
  MainVars.PanelSelect = "0";
  MainVars.LabelParam.clear();
  LineChanged();
}

void TypeText(const std::string& text) {
  bool tooLong = false;
  for (size_t at = 0; at < text.size();) {
    const int length = Utf8SequenceLength(static_cast<unsigned char>(text[at]));
    if (!WellFormedSequence(text, at, length)) {
      ++at;  // a stray byte is not a character
      continue;
    }
    const unsigned char c = text[at];
    if (length == 1 && (c < 0x20 || c == 0x7F)) {
      ++at;
      continue;
    }
    if (MainVars.ComLine2.size() + length > MaxInputLine) {
      tooLong = true;
      break;
    }
    MainVars.ComLine2.append(text, at, length);
    at += length;
  }
  if (tooLong) MainVars.OverlongInput = MainVars.ComLine2;
  LineChanged();
}

void Backspace() {
  std::string& line = MainVars.ComLine2;
  const size_t start = InputStart(line);
  if (line.size() <= start) return;
  size_t cut = line.size() - 1;
  while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  line.erase(cut);
  LineChanged();
}

void EnterKey() {
  if (!MainVars.OverlongInput.empty() && MainVars.OverlongInput == MainVars.ComLine2) {
    // What was typed did not fit: nothing of it runs, the command waits for its input again.
    MainVars.OverlongInput.clear();
    Log("Err:Input line longer than " + std::to_string(MaxInputLine) + " bytes, refused");
    MainVars.ComLine2.erase(InputStart(MainVars.ComLine2));
    LineChanged();
    return;
  }
  MainVars.OverlongInput.clear();
  MainVars.OrigText = Trim(MainVars.ComLine2.substr(InputStart(MainVars.ComLine2)));
  std::string input = UpCaseText(MainVars.OrigText);
  LastComToAlias();
  if (input.empty() && !CommandRuns() && MainVars.LastCom != MainVars.Prikaz[ComPrint].User) {
    input = MainVars.LastCom;
  }
  bool tooMany = false;
  if (CommandRuns()) {
    tooMany = MainVars.ComCnt >= MaxComInputs;
    if (!tooMany) MainVars.Command[++MainVars.ComCnt] = input;
  } else if (!StartCommand(input)) {
    MainVars.ComLine2 = IdleLine;  // an unknown name is dropped without a message
    LineChanged();
    return;
  }
  MainVars.ComLine1 = MainVars.ComLine2;
  MainVars.ComLine1Error = false;
  const std::string processed = MainVars.ComLine1;
  TDialogHost* host = MainVars.Ports.Dialogs;
  TMessageWatch watch(*host);
  MainVars.Ports.Dialogs = &watch;
  const int logFrom = Glob.LogRing.WriteIndex;
  if (tooMany) {
    // Command[1..10] is all there is: a command that asks for more ends here.
    Log("Err:" + MainVars.Command[0] + " ended, more than " + std::to_string(MaxComInputs) + " inputs");
    FinishCommand();
  } else if (StartedUndoable() && !BeforeUndoableCommand()) {
    FinishCommand();
  } else {
    RunStep();
  }
  if (MainVars.Ports.Dialogs == &watch) MainVars.Ports.Dialogs = host;
  // The processed line, not the idle prompt a finished command leaves behind.
  AddHistory(processed);
  ShowComResult();
  const std::string error = FirstErrorSince(logFrom);
  if (!error.empty() && watch.Shown == 0) EchoError(processed, error);
  LineChanged();
}

void EscapeKey() {
  CancelCommand(false);
  LineChanged();
}

bool MenuItem(const std::string& name) {
  TMenuEntry entry;
  if (FindMenuEntry(name, entry) && entry.Kind != TMenuItemKind::Command) {
    RunFixedItem(entry.Kind);
  } else {
    const int no = FindComByOrig(UpCaseText(name));
    if (no == 0) return false;
    RunCommandItem(no);
  }
  LineChanged();
  return true;
}

bool IconButton(int page, int position) {
  const std::vector<TIconButtonEntry> buttons = IconPage(page);
  if (position < 0 || position >= static_cast<int>(buttons.size())) return false;
  const TIconButtonEntry& button = buttons[position];
  if (button.Cancels && CommandRuns()) CancelCommand(true);
  return MenuItem(button.Item.Name);
}

bool ShortcutKey(const std::string& keyText) {
  std::string key;
  if (!CanonicalShortcut(keyText, key)) return false;
  for (int menu = 0; menu < MenuCount; ++menu) {
    for (const TMenuEntry& e : MenuEntries(menu)) {
      if (!e.Shortcut.empty() && e.Shortcut == key) return MenuItem(e.Name);
    }
  }
  return false;
}

void MouseButton(TMouseButton button, const Osy& point) {
  switch (button) {
    case TMouseButton::Right:
      EnterKey();
      break;
    case TMouseButton::Middle:
      // A pan follows the hand: the press point unsnapped, as the release point is taken.
      MainVars.SavedPosMouse = PixelToWorld(MainVars.NewPosPix);
      break;
    case TMouseButton::Left:
      LeftButton(point);
      break;
  }
}

// The script lines that drive the editor: quillmark-cli reads them from a file or standard input,
// the desktop program from --script once its main window is shown.
#pragma once
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "cam/op_panel.h"
#include "commands/dispatcher.h"
#include "platform/ports.h"

// Script lines:
//   text            typed into the command line, then Enter; an empty line is Enter alone
//   :esc            Escape
//   :key NAME       Enter, Esc, Backspace, an arrow key or a shortcut ("F2", "Ctrl+Z", "PgUp")
//   :click X Y [left|right|middle]   a click at drawing coordinates; :move X Y a pointer move
//   :view W H       the drawing area's size in pixels
//   :snapshot FILE.png              the drawing area as a picture
//   :yes :no :ok :cancel            the answer to the next message box or question
//   :file PATH      the answer to the next file dialog
//   :clipboard FILE  the file's text on the clipboard; :clipboard-save FILE the clipboard's text
//                   into the file
//   :dialog NAME CONTROL=VALUE ... [cancel]   the answer to the next dialog NAME (values with
//                   blanks in double quotes, "" for a quote inside them); the other controls keep
//                   their defaults; a button that acts inside the dialog is pressed where it is
//                   named (BtnSave=TRUE)
//   # ...           a comment

enum class TScriptAnswer { Yes, No, Ok, Cancel };

// Every queued answer remembers the script line that queued it, for the report of unused ones.
struct TQueuedAnswer {
  TScriptAnswer Answer;
  int Line;
};
struct TQueuedFile {
  std::string Path;
  int Line;
  int Filter = 1;  // the filter entry the answer chose (":filter N" before it)
};
struct TQueuedDialog {
  std::string Name;
  std::vector<TFormField> Values;
  bool Cancel = false;
  int Line = 0;
};

// Answers message boxes, questions, file dialogs and form dialogs from the script's queues. With
// nothing queued a box is acknowledged, a question answered No, a file or form dialog cancelled,
// and each such default answer is logged ("Sys:... answered by default ..."); a question about
// losing work answers NotAnswered and its caller logs it. On such a question :cancel is Zpět.
class TScriptDialogHost : public TDialogHost {
 public:
  void Message(const std::string& text) override;
  bool Question(const std::string& text) override;
  TSaveAnswer SaveQuestion(const std::string& text) override;
  bool OpenFile(const std::string& title, const std::string& filter, std::string& path) override;
  bool SaveFile(const std::string& title, const std::string& filter, std::string& path) override;
  bool OpenFileFiltered(const std::string& title, const std::string& filter, std::string& path,
                        int& filterIndex) override;
  bool ShowForm(TDialogForm& form) override;
  // Each grid logged: its control name, then every row with its cells joined by tabs; then the
  // window is closed by its OK.
  void ShowGrids(const std::string& name, const std::string& title, const std::vector<TDialogGrid>& grids) override;
  bool InputText(const std::string& title, const std::string& prompt, std::string& text) override;
  bool ShowGridsModal(const std::string& name, const std::string& title,
                      const std::vector<TDialogGrid>& grids) override;
  std::vector<std::string> AnsweredControls() const override { return LastAnswered; }
  bool FormUnanswered() const override { return LastUnanswered; }

  std::deque<TQueuedAnswer> Answers;  // the next message box or question takes the front one
  std::deque<TQueuedFile> Files;      // the next file dialog takes the front one
  int NextFilter = 1;                 // ":filter N": the filter of the next ":file" answer
  std::deque<TQueuedDialog> Dialogs;  // the next dialog NAME takes the first one for NAME
  // Script mistakes found while answering (a control the dialog does not have).
  std::vector<std::string> Problems;

 private:
  bool NextFile(const std::string& title, std::string& path, int* filterIndex = nullptr);
  std::vector<std::string> LastAnswered;  // of the last ShowForm
  bool LastUnanswered = false;
};

// What the script needs of the drawing area: pointer input that passes through grid snap, ortho
// and object snap like a real one, the area's size, its picture, and the arrow keys that pan it.
// This base moves and clicks the pointer at the pixel of the current view that shows the point, through
// the pipeline a real pointer takes, and pans the view at the arrow keys; it refuses the other requests
// with a reason, and hosts that have a drawing area (the desktop program, the snapshot canvas)
// override what they can do. Drag presses the left button at one point and releases it at another.
class TScriptView {
 public:
  virtual ~TScriptView() = default;
  virtual bool Click(const Osy& point, TMouseButton button, std::string& error);
  virtual bool Move(const Osy& point, std::string& error);
  virtual bool Drag(const Osy& from, const Osy& to, std::string& error);
  virtual bool Resize(int width, int height, std::string& error);
  virtual bool Snapshot(const std::string& pngPath, std::string& error);
  virtual bool ArrowKey(const std::string& key, std::string& error);
};

// The headless program's window: a drawing area of AreaWidth x AreaHeight pixels (":view W H") that
// is never shown, and a note that EXIT closed it. A redraw request runs the pointer's part of the
// redraw, as the desktop program's does, so that both see the same pointer.
// Its operations panel is the model the desktop program's panel shows.
class TScriptUi : public TUiHost {
 public:
  void Redraw() override;
  void DrawingAreaSize(int& width, int& height) const override;
  void CloseMainWindow() override { Closed = true; }
  void RefreshOpPanel() override { OpPanelRebuild(Panel); }
  int CurrentPanelOp() const override { return Panel.CurrentOp; }
  void ReleasePanelOp() override { Panel.CurrentOp = -1; }
  bool Closed = false;
  int AreaWidth = 1000, AreaHeight = 700;
  TOpPanel Panel;
};

struct TScriptSession {
  TScriptDialogHost& Dialogs;
  TScriptView& View;
  TScriptUi* Ui = nullptr;  // the window whose operations panel ":oppanel" works; none: refused
};

// Runs one script line (without its line end). False with a reason when the line cannot be
// understood or what it asks for cannot be done; the editor state is then as the line left it.
bool RunScriptLine(TScriptSession& session, int number, const std::string& line, std::string& error);

// The queued answers no dialog took and the problems met while answering, one message each
// ("line 4: :yes was not used ...").
std::vector<std::string> ScriptLeftovers(const TScriptDialogHost& dialogs);

// The end of a script acts as EXIT: unless EXIT closed the program already, the save question is
// asked (and answered from the queue, "Usr:No (nothing queued)" when nothing is). The program then
// ends whatever the answer, since no input can follow.
void EndOfScript(const TScriptUi& ui);

constexpr size_t MaxScriptLine = 65536;

// How far a script has been read: the count of lines read and, when the reading stopped before a
// line it did not run, that line.
struct TScriptLines {
  int Read = 0;
  bool HasPending = false;
  std::string Pending;
};

// Before start-up: queues the answer lines (":yes", ":no", ":ok", ":cancel", ":file", ":dialog")
// at the top of the script, comments among them passed over, so that the script can answer what
// the start-up asks (the first-run wizard, a recovery file). The first other line stays pending in
// lines for RunScript. Returns 1 after a reported problem, else 0.
int QueueScriptTop(std::FILE* in, TScriptSession& session, TScriptLines& lines, std::FILE* err);

// Runs the script read from in, going on after lines (QueueScriptTop's), until its end, a failing
// line, a line longer than MaxScriptLine (reported without reading its rest), or the main window
// being closed (ui.Closed). A UTF-8 byte-order mark before the first line is dropped. Each problem
// is written to err as "line N: TEXT: reason". Returns 0 when every line ran, 1 otherwise. The
// caller then shuts down and adds ScriptLeftovers.
int RunScript(std::FILE* in, TScriptSession& session, const TScriptUi& ui, std::FILE* err,
              TScriptLines lines = {});

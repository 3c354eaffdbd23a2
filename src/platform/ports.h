// The ports through which the core reaches the outside world; the UI implements them with Qt,
// the headless runner with scripted or recording versions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the main window does for the core: redraws, panel refreshes, modal boxes.
// Every method has a quiet default so that a core without a window (tests) needs no host.
class TUiHost {
 public:
  virtual ~TUiHost() = default;
  // The drawing area should be redrawn.
  virtual void Redraw() {}
  // Only what lies over the drawing changed (the pointer moved): the drawing itself need not be
  // painted again.
  virtual void RedrawPointer() {}
  // The drawing area's size in device-independent pixels; a minimised window answers less than 1.
  virtual void DrawingAreaSize(int& width, int& height) const {
    width = 1000;
    height = 700;
  }
  // Moves the pointer to a pixel of the drawing area.
  virtual void MovePointer(int /*x*/, int /*y*/) {}
  // ComLine1, ComLine2, PanelSelect or LabelParam changed.
  virtual void CommandLineChanged() {}
  // Which layers hold records changed (TLayer.Use).
  virtual void RefreshLayerPanel() {}
  // The CAM operation list changed: the operations panel is built again (cam/op_regen.h).
  virtual void RefreshOpPanel() {}
  // The operation the user picked in the operations panel (its current item), -1 when none; OPEDIT
  // and OPDELETE take it, then let it go.
  virtual int CurrentPanelOp() const { return -1; }
  virtual void ReleasePanelOp() {}
  virtual void RefreshStatusBar() {}
  // The window title shows the drawing's name (empty for a drawing without a file).
  virtual void SetTitle(const std::string& /*title*/) {}
  // "Konec" / EXIT, after its save question: close the main window without asking again (which runs
  // the program's shutdown).
  virtual void CloseMainWindow() {}
  // Glob.ProgramFont or Glob.ProgramFontSize changed: every window takes that font.
  virtual void ApplyFont() {}
  // Glob.GuiStyle changed: the program takes that look at once.
  virtual void ApplyStyle() {}
  // Glob.ViewPanelOps, ViewPanelLays, ViewPanelIcons and ViewPanelMenu changed: 0 hides that
  // panel, 1 and 2 show it.
  virtual void ApplyPanels() {}
  // The auto-save timer fires every minutes minutes from now (the desktop program only).
  virtual void SetAutoSaveInterval(int /*minutes*/) {}
  // A debug dump's lines for the debug panel (shown only when started with "debug").
  virtual void ShowDebugText(const std::vector<std::string>& /*lines*/) {}
};

// A form dialog as the host shows it: the dialog's name (its section in the language file) and its
// fields by control name, holding the defaults on entry and the user's texts after OK. Check boxes
// and radio groups hold "TRUE"/"FALSE" and the chosen item's caption; what the texts mean, and
// whether they are valid, is the dialog's form model's business.
struct TFormField {
  std::string Control;
  std::string Value;
};
struct TDialogForm {
  std::string Name;
  std::vector<TFormField> Fields;
  // A button that acts inside the dialog (its field holds "FALSE"): the host calls Press with the
  // button's control name and the fields as they stand when it is pressed. Press may change the
  // fields; it returns true when the dialog is then to close without OK. Empty: no such buttons.
  std::function<bool(const std::string& button, TDialogForm& form)> Press = nullptr;
};

// A read-only grid of a dialog: its control name and its cells, row by row.
struct TDialogGrid {
  std::string Control;
  std::vector<std::vector<std::string>> Rows;
};

// The answer to a question about losing work. NotAnswered: a script had no answer queued (callers
// take it as No and say so in the log).
enum class TSaveAnswer { Yes, No, Cancel, NotAnswered };

// Message boxes, questions, file dialogs and form dialogs.
// Headless, answers come from the script's queue; with none queued, Cancel / No.
class TDialogHost {
 public:
  virtual ~TDialogHost() = default;
  // A message box with one OK button.
  virtual void Message(const std::string& /*text*/) {}
  // A yes/no question; true for Yes.
  virtual bool Question(const std::string& /*text*/) { return false; }
  // A question about losing work, with the buttons "Ano", "Ne" and "Zpět". Escape and the box's
  // window button answer Zpět (Cancel): what was asked is abandoned and the work stays.
  virtual TSaveAnswer SaveQuestion(const std::string& /*text*/) { return TSaveAnswer::NotAnswered; }
  // File dialogs: true with the chosen path, false on Cancel. filter as "Name (*.ext)|*.ext".
  virtual bool OpenFile(const std::string& /*title*/, const std::string& /*filter*/, std::string& /*path*/) {
    return false;
  }
  virtual bool SaveFile(const std::string& /*title*/, const std::string& /*filter*/, std::string& /*path*/) {
    return false;
  }
  // An input box: true with the text typed, false on Cancel.
  virtual bool InputText(const std::string& /*title*/, const std::string& /*prompt*/, std::string& /*text*/) {
    return false;
  }
  // An open dialog that also says which of the filter's entries was chosen, 1 for the first;
  // by default the plain one with the first entry.
  virtual bool OpenFileFiltered(const std::string& title, const std::string& filter, std::string& path,
                                int& filterIndex) {
    filterIndex = 1;
    return OpenFile(title, filter, path);
  }
  // A modal window showing read-only text (the HISTORY window), caret at the end.
  virtual void ShowText(const std::string& /*title*/, const std::string& /*text*/) {}
  // A modal form dialog: true for OK with the fields as the user left them, false for Cancel.
  virtual bool ShowForm(TDialogForm& /*form*/) { return false; }
  // A window of read-only grids shown without blocking the editor (INFO); headless the grids go
  // to the log as tab-separated rows.
  virtual void ShowGrids(const std::string& /*name*/, const std::string& /*title*/,
                         const std::vector<TDialogGrid>& /*grids*/) {}
  // The same grids in a modal window (the statistics); true when it closed by its OK. Headless the
  // grids go to the log and the window closes by OK at once.
  virtual bool ShowGridsModal(const std::string& /*name*/, const std::string& /*title*/,
                              const std::vector<TDialogGrid>& /*grids*/) {
    return false;
  }
  // After ShowForm: the controls a scripted answer set, in its order (a dialog whose buttons act,
  // or that edits one page of many, applies exactly these); none from an interactive host, whose
  // every field holds the user's value.
  virtual std::vector<std::string> AnsweredControls() const { return {}; }
  // After ShowForm: true when nobody answered the form (it ended as Cancel unseen), so that a dialog
  // that asks again after Cancel stops. This quiet host never shows one; a window host says false.
  virtual bool FormUnanswered() const { return true; }
};

// The system clipboard's text, UTF-8. This base keeps the text in memory (the headless program and
// the tests copy and paste within themselves); the desktop program's is the desktop's clipboard.
// The most of a clipboard's text that is taken.
constexpr size_t MaxClipboardBytes = size_t(1) << 30;
class TClipboard {
 public:
  virtual ~TClipboard() = default;
  virtual std::string Text() const { return Held; }
  virtual void SetText(const std::string& text) { Held = text; }

 private:
  std::string Held;
};

// Local wall-clock time for the log's time stamps.
struct TLocalTime {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};
class TClock {
 public:
  virtual ~TClock() = default;
  virtual TLocalTime Now() const;  // system local time
};

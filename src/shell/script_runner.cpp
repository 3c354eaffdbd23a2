// The script runner: script lines turned into typed input, keys, pointer input and dialog answers.
#include "shell/script_runner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "commands/com_file.h"
#include "commands/pointer_buttons.h"
#include "model/editor/object_snap.h"
#include "model/geom/geometry.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/text_files.h"
#include "view/overlay.h"
#include "view/view_transform.h"
#include "view/zoom.h"

namespace {

// How much of a failing line the report repeats.
constexpr size_t MaxQuotedLine = 200;

const char* AnswerText(TScriptAnswer answer) {
  switch (answer) {
    case TScriptAnswer::Yes:
      return ":yes";
    case TScriptAnswer::No:
      return ":no";
    case TScriptAnswer::Ok:
      return ":ok";
    case TScriptAnswer::Cancel:
      return ":cancel";
  }
  return "";
}

// Log entries are single lines.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

bool SameName(const std::string& a, const std::string& b) {
  return UpCaseText(a) == UpCaseText(b);
}

std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Words separated by blanks; double quotes keep blanks inside a word and are removed, and inside
// them a doubled quote stands for one ("5"" pipe" is 5" pipe).
bool SplitWords(const std::string& text, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::string word;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' && quoted && i + 1 < text.size() && text[i + 1] == '"') {
      word += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) {
    error = "a double quote is not closed";
    return false;
  }
  if (inWord) words.push_back(word);
  return true;
}

// Everything after the script command's name, blanks around it removed (paths may hold blanks).
std::string RestOfLine(const std::string& line) {
  const size_t blank = line.find_first_of(" \t");
  return blank == std::string::npos ? "" : Trimmed(line.substr(blank));
}

bool ReadCoordinate(const std::string& text, Extended& value) {
  return ParseNumber(text, value) && std::isfinite(value);
}

bool ReadPoint(const std::vector<std::string>& words, Osy& point, std::string& error) {
  if (!ReadCoordinate(words[1], point.x) || !ReadCoordinate(words[2], point.y)) {
    error = "X and Y must be numbers";
    return false;
  }
  return true;
}

bool ReadButton(const std::string& word, TMouseButton& button) {
  const std::string name = UpCaseText(word);
  if (name == "LEFT") {
    button = TMouseButton::Left;
  } else if (name == "RIGHT") {
    button = TMouseButton::Right;
  } else if (name == "MIDDLE") {
    button = TMouseButton::Middle;
  } else {
    return false;
  }
  return true;
}

// The drawing area is at most this many pixels each way.
constexpr long MaxViewPixels = 20000;

bool ReadPixels(const std::string& text, int& pixels) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long value = std::stol(text);
  if (value < 1 || value > MaxViewPixels) return false;
  pixels = static_cast<int>(value);
  return true;
}

bool RunKey(TScriptSession& session, const std::string& key, std::string& error) {
  const std::string name = UpCaseText(key);
  if (name == "ENTER" || name == "RETURN") {
    EnterKey();
  } else if (name == "ESC" || name == "ESCAPE") {
    EscapeKey();
  } else if (name == "BACKSPACE") {
    Backspace();
  } else if (name == "LEFT" || name == "RIGHT" || name == "UP" || name == "DOWN") {
    return session.View.ArrowKey(key, error);
  } else if (!ShortcutKey(key)) {
    error = "no menu item or switch answers the key " + key;
    return false;
  }
  return true;
}

bool QueueDialog(TScriptSession& session, int number, const std::vector<std::string>& words,
                 std::string& error) {
  if (words.size() < 2) {
    error = "expected :dialog NAME CONTROL=VALUE ... [cancel]";
    return false;
  }
  TQueuedDialog answer;
  answer.Name = words[1];
  answer.Line = number;
  for (size_t i = 2; i < words.size(); ++i) {
    const std::string& word = words[i];
    const size_t eq = word.find('=');
    if (i + 1 == words.size() && eq == std::string::npos && SameName(word, "cancel")) {
      answer.Cancel = true;
    } else if (eq == std::string::npos || eq == 0) {
      error = "\"" + word + "\" is not CONTROL=VALUE";
      return false;
    } else {
      answer.Values.push_back(TFormField{word.substr(0, eq), word.substr(eq + 1)});
    }
  }
  session.Dialogs.Dialogs.push_back(std::move(answer));
  return true;
}

bool WantWords(const std::vector<std::string>& words, size_t least, size_t most, const char* form,
               std::string& error) {
  if (words.size() - 1 >= least && words.size() - 1 <= most) return true;
  error = std::string("expected ") + form;
  return false;
}

// :osnap [end] [mid] [int] [cen] [per] [tan]: the six snap-kind buttons, the named ones pressed and
// the others released.
bool SetSnapKinds(const std::vector<std::string>& words, std::string& error) {
  static const struct {
    const char* Name;
    TOsnapKind Kind;
  } kinds[] = {{"END", OsnapEnd}, {"MID", OsnapMid}, {"INT", OsnapInt},
               {"CEN", OsnapCentre}, {"PER", OsnapPerp}, {"TAN", OsnapTan}};
  bool on[7] = {};
  for (size_t w = 1; w < words.size(); ++w) {
    const std::string name = UpCaseText(words[w]);
    bool known = false;
    for (const auto& k : kinds) {
      if (name != k.Name) continue;
      on[k.Kind] = true;
      known = true;
    }
    if (!known) {
      error = "the snap kinds are end, mid, int, cen, per and tan";
      return false;
    }
  }
  for (const auto& k : kinds) SetOsnapKind(k.Kind, on[k.Kind]);
  Log("Usr:Osnap kinds");
  MainVars.Ports.Ui->Redraw();
  return true;
}

// :file and :snapshot take the rest of the line as a path, blanks and quotes included.
bool RunPathCommand(TScriptSession& session, int number, const std::string& command, const std::string& body,
                    std::string& error) {
  const std::string path = RestOfLine(body);
  if (command == "FILE") {
    if (path.empty()) {
      error = "expected :file PATH";
      return false;
    }
    session.Dialogs.Files.push_back(TQueuedFile{path, number, session.Dialogs.NextFilter});
    session.Dialogs.NextFilter = 1;
    return true;
  }
  if (path.size() < 5 || !SameName(path.substr(path.size() - 4), ".png")) {
    error = "expected :snapshot FILE.png";
    return false;
  }
  return session.View.Snapshot(path, error);
}

// ":clipboard FILE" puts the file's bytes on the clipboard as they are (a test may well want text
// that is not UTF-8); ":clipboard-save FILE" writes the clipboard's text to FILE.
bool RunClipboardCommand(const std::string& command, const std::string& body, std::string& error) {
  const std::string path = RestOfLine(body);
  if (path.empty()) {
    error = command == "CLIPBOARD" ? "expected :clipboard FILE" : "expected :clipboard-save FILE";
    return false;
  }
  if (command == "CLIPBOARD") {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, MaxClipboardBytes, &error)) return false;
    MainVars.Ports.Clipboard->SetText(bytes);
    return true;
  }
  if (WriteFileAtomic(path, MainVars.Ports.Clipboard->Text(), {}, &error) == TWriteResult::Ok) return true;
  if (error.empty()) error = "cannot write " + path;
  return false;
}

bool QueueAnswer(TScriptSession& session, int number, const std::vector<std::string>& words,
                 TScriptAnswer answer, std::string& error) {
  if (!WantWords(words, 0, 0, AnswerText(answer), error)) return false;
  session.Dialogs.Answers.push_back(TQueuedAnswer{answer, number});
  return true;
}

// ":oppanel N" clicks the N-th item shown (from 1), ":oppanel hover N" moves the mouse over it, and
// ":oppanel LABEL" clicks a filter's check image ("Kontury", "Výplně", "Přerovnání ploch").
bool RunOpPanel(TScriptSession& session, const std::string& rest, std::string& error) {
  if (session.Ui == nullptr) {
    error = "no operations panel in this window";
    return false;
  }
  TOpPanel& panel = session.Ui->Panel;
  const bool hover = rest.rfind("hover ", 0) == 0;
  const std::string text = hover ? Trimmed(rest.substr(6)) : rest;
  int item = 0;
  if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
      text.size() < 6) {
    item = std::stoi(text);
  } else if (!hover && OpPanelToggle(panel, text)) {
    session.Ui->RefreshOpPanel();
    return true;
  } else {
    error = ":oppanel N, :oppanel hover N or :oppanel Kontury|Výplně|Přerovnání ploch";
    return false;
  }
  const int shown = static_cast<int>(panel.Items.size());
  if (item < 1 || item > shown) {
    error = "the panel shows " + std::to_string(shown) + " operations, no item " + text;
    return false;
  }
  if (hover) {
    OpPanelHover(panel, item - 1);
  } else {
    OpPanelClick(panel, item - 1);
  }
  session.Ui->RefreshOpPanel();
  return true;
}

bool RunScriptCommand(TScriptSession& session, int number, const std::string& line, std::string& error) {
  const std::string body = Trimmed(line.substr(1));
  if (body.empty()) {
    error = "no script command after \":\"";
    return false;
  }
  const std::string command = UpCaseText(body.substr(0, body.find_first_of(" \t")));
  if (command == "FILE" || command == "SNAPSHOT")
    return RunPathCommand(session, number, command, body, error);
  if (command == "CLIPBOARD" || command == "CLIPBOARD-SAVE") return RunClipboardCommand(command, body, error);
  if (command == "OPPANEL") return RunOpPanel(session, Trimmed(body.substr(command.size())), error);
  std::vector<std::string> words;
  if (!SplitWords(body, words, error)) return false;
  if (command == "ESC") {
    if (!WantWords(words, 0, 0, ":esc", error)) return false;
    EscapeKey();
    return true;
  }
  if (command == "KEY") {
    return WantWords(words, 1, 1, ":key NAME", error) && RunKey(session, words[1], error);
  }
  if (command == "MENU") {
    // A menu item by its name, also the items that are not commands (TOOLLIB, OSNAP, HELP ...).
    if (!WantWords(words, 1, 1, ":menu NAME", error)) return false;
    if (MenuItem(words[1])) return true;
    error = "no menu item " + words[1];
    return false;
  }
  if (command == "CLICK") {
    TMouseButton button = TMouseButton::Left;
    Osy point;
    if (!WantWords(words, 2, 3, ":click X Y [left|right|middle]", error)) return false;
    if (words.size() == 4 && !ReadButton(words[3], button)) {
      error = "the button is left, right or middle";
      return false;
    }
    return ReadPoint(words, point, error) && session.View.Click(point, button, error);
  }
  if (command == "MOVE") {
    Osy point;
    return WantWords(words, 2, 2, ":move X Y", error) && ReadPoint(words, point, error) &&
           session.View.Move(point, error);
  }
  if (command == "OSNAP") return SetSnapKinds(words, error);
  if (command == "DRAG") {
    Osy from, to;
    if (!WantWords(words, 4, 4, ":drag X1 Y1 X2 Y2", error)) return false;
    const std::vector<std::string> second{words[0], words[3], words[4]};
    return ReadPoint(words, from, error) && ReadPoint(second, to, error) && session.View.Drag(from, to, error);
  }
  if (command == "VIEW") {
    int width = 0, height = 0;
    if (!WantWords(words, 2, 2, ":view W H", error)) return false;
    if (!ReadPixels(words[1], width) || !ReadPixels(words[2], height)) {
      error = "W and H are whole numbers of pixels, 1 to " + std::to_string(MaxViewPixels);
      return false;
    }
    return session.View.Resize(width, height, error);
  }
  if (command == "YES") return QueueAnswer(session, number, words, TScriptAnswer::Yes, error);
  if (command == "NO") return QueueAnswer(session, number, words, TScriptAnswer::No, error);
  if (command == "OK") return QueueAnswer(session, number, words, TScriptAnswer::Ok, error);
  if (command == "CANCEL") return QueueAnswer(session, number, words, TScriptAnswer::Cancel, error);
  if (command == "DIALOG") return QueueDialog(session, number, words, error);
  if (command == "FILTER") {
    int filter = 0;
    if (!WantWords(words, 1, 1, ":filter N", error)) return false;
    if (!ReadPixels(words[1], filter)) {
      error = "N is the number of a file dialog's filter entry, from 1";
      return false;
    }
    session.Dialogs.NextFilter = filter;
    return true;
  }
  error = "unknown script command :" + words[0];
  return false;
}

// One line of at most MaxScriptLine bytes. A longer one is flagged as soon as the limit is passed,
// without reading on: an input that never ends its line (a device, an endless stream) cannot
// keep the runner reading.
bool ReadScriptLine(std::FILE* in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  int c = std::getc(in);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::getc(in)) {
    if (line.size() == MaxScriptLine) {
      tooLong = true;
      return true;
    }
    line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// A script saved by an editor that marks UTF-8 files begins with the byte-order mark; it is not
// part of the first line.
void DropByteOrderMark(std::string& line) {
  if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
}

void Report(std::FILE* err, int number, const std::string& line, const std::string& reason) {
  const std::string shown = line.size() > MaxQuotedLine ? line.substr(0, MaxQuotedLine) + "..." : line;
  std::fprintf(err, "line %d: %s: %s\n", number, PrintableText(shown).c_str(), PrintableText(reason).c_str());
}

}  // namespace

void TScriptDialogHost::Message(const std::string& text) {
  if (!Answers.empty()) {
    Answers.pop_front();
    return;
  }
  Log("Sys:Message answered by default (OK): " + OneLine(text));
}

bool TScriptDialogHost::Question(const std::string& text) {
  if (!Answers.empty()) {
    const TScriptAnswer answer = Answers.front().Answer;
    Answers.pop_front();
    return answer == TScriptAnswer::Yes || answer == TScriptAnswer::Ok;
  }
  Log("Sys:Question answered by default (No): " + OneLine(text));
  return false;
}

TSaveAnswer TScriptDialogHost::SaveQuestion(const std::string& /*text*/) {
  if (Answers.empty()) return TSaveAnswer::NotAnswered;
  const TScriptAnswer answer = Answers.front().Answer;
  Answers.pop_front();
  switch (answer) {
    case TScriptAnswer::Yes:
    case TScriptAnswer::Ok:
      return TSaveAnswer::Yes;
    case TScriptAnswer::No:
      return TSaveAnswer::No;
    case TScriptAnswer::Cancel:
      return TSaveAnswer::Cancel;
  }
  return TSaveAnswer::NotAnswered;
}

bool TScriptDialogHost::NextFile(const std::string& title, std::string& path, int* filterIndex) {
  if (Files.empty()) {
    Log("Sys:File dialog answered by default (Cancel): " + OneLine(title));
    return false;
  }
  path = Files.front().Path;
  if (filterIndex != nullptr) *filterIndex = Files.front().Filter;
  Files.pop_front();
  return true;
}

bool TScriptDialogHost::OpenFile(const std::string& title, const std::string& /*filter*/, std::string& path) {
  return NextFile(title, path);
}

bool TScriptDialogHost::SaveFile(const std::string& title, const std::string& /*filter*/, std::string& path) {
  return NextFile(title, path);
}

bool TScriptDialogHost::OpenFileFiltered(const std::string& title, const std::string& /*filter*/, std::string& path,
                                         int& filterIndex) {
  return NextFile(title, path, &filterIndex);
}

// "BtnSave=TRUE" or "BitBtnStart=TRUE": a button pressed, not a field set; a button that asks for
// input is pressed with that input as its value ("BtnDelete=T3", even empty).
static bool IsPressedButton(const TFormField& value) {
  const std::string name = UpCaseText(value.Control);
  const bool button = (name.size() > 3 && name.rfind("BTN", 0) == 0) || (name.size() > 6 && name.rfind("BITBTN", 0) == 0);
  return button && UpCaseText(value.Value) != "FALSE";
}

bool TScriptDialogHost::ShowForm(TDialogForm& form) {
  LastAnswered.clear();
  LastUnanswered = false;
  const auto queued = std::find_if(Dialogs.begin(), Dialogs.end(),
                                   [&](const TQueuedDialog& d) { return SameName(d.Name, form.Name); });
  if (queued == Dialogs.end()) {
    Log("Sys:Dialog " + form.Name + " answered by default (Cancel)");
    LastUnanswered = true;
    return false;
  }
  const TQueuedDialog answer = *queued;
  Dialogs.erase(queued);
  // Fill a copy, so that a misnamed control cancels the dialog without touching its fields.
  TDialogForm filled = form;
  for (const TFormField& value : answer.Values) {
    const auto field = std::find_if(filled.Fields.begin(), filled.Fields.end(),
                                    [&](const TFormField& f) { return SameName(f.Control, value.Control); });
    if (field == filled.Fields.end()) {
      Problems.push_back("line " + std::to_string(answer.Line) + ": dialog " + form.Name +
                         " has no control " + value.Control);
      Log("Sys:Dialog " + form.Name + " cancelled, no control " + value.Control);
      LastAnswered.clear();
      return false;
    }
    field->Value = value.Value;
    // A copy: Press may rebuild the fields the name lives in.
    const std::string control = field->Control;
    LastAnswered.push_back(control);
    // A button that acts inside the dialog is pressed where the answer names it.
    if (IsPressedButton(value) && filled.Press && filled.Press(control, filled)) {
      form = std::move(filled);
      return false;
    }
  }
  if (answer.Cancel) {
    LastAnswered.clear();
    return false;
  }
  form = std::move(filled);
  return true;
}

// A script answers an input box through the value of the button that asks it.
bool TScriptDialogHost::InputText(const std::string& title, const std::string& /*prompt*/, std::string& /*text*/) {
  Log("Sys:Input box answered by default (Cancel): " + OneLine(title));
  return false;
}

// Each grid to the log as its name, then its rows with the cells separated by tabs.
static void LogGrids(const std::string& name, const std::vector<TDialogGrid>& grids) {
  for (const TDialogGrid& grid : grids) {
    Log(name + " " + grid.Control);
    for (const std::vector<std::string>& row : grid.Rows) {
      std::string line;
      for (size_t c = 0; c < row.size(); ++c) line += (c == 0 ? "" : "\t") + row[c];
      Log(line);
    }
  }
}

void TScriptDialogHost::ShowGrids(const std::string& name, const std::string& /*title*/,
                                  const std::vector<TDialogGrid>& grids) {
  LogGrids(name, grids);
  // Nothing waits for a script to read it: the window is closed by its OK at once.
  Log("Usr:ok");
  Log("Sys:" + name + " Close");
}

bool TScriptDialogHost::ShowGridsModal(const std::string& name, const std::string& /*title*/,
                                       const std::vector<TDialogGrid>& grids) {
  LogGrids(name, grids);
  return true;
}

// The pointer at the pixel that shows the point now, as a real pointer would stand there.
static bool MovePointerTo(const Osy& point, std::string& error) {
  TPixelPt pixel;
  if (!ViewUsable() || !WorldToPixel(point, pixel)) {
    error = "the point has no pixel in the current view";
    return false;
  }
  PointerMoved(pixel);
  return true;
}

bool TScriptView::Click(const Osy& point, TMouseButton button, std::string& error) {
  if (!MovePointerTo(point, error)) return false;
  PointerPress(button);
  PointerRelease(button);
  return true;
}

bool TScriptView::Move(const Osy& point, std::string& error) {
  return MovePointerTo(point, error);
}

bool TScriptView::Drag(const Osy& from, const Osy& to, std::string& error) {
  if (!MovePointerTo(from, error)) return false;
  PointerPress(TMouseButton::Left);
  if (!MovePointerTo(to, error)) {
    PointerRelease(TMouseButton::Left);
    return false;
  }
  PointerRelease(TMouseButton::Left);
  return true;
}

bool TScriptView::Resize(int /*width*/, int /*height*/, std::string& error) {
  error = "setting the view size needs the drawing area, which this program does not have yet";
  return false;
}

bool TScriptView::Snapshot(const std::string& /*pngPath*/, std::string& error) {
  error = "snapshots need the drawing canvas, which this program does not have yet";
  return false;
}

bool TScriptView::ArrowKey(const std::string& key, std::string& error) {
  TPanKey pan;
  if (!PanKeyByName(key, pan)) {
    error = key + " is not an arrow key";
    return false;
  }
  ArrowPan(pan);
  return true;
}

void TScriptUi::Redraw() {
  PointerUpdate();
}

void TScriptUi::DrawingAreaSize(int& width, int& height) const {
  width = AreaWidth;
  height = AreaHeight;
}

bool RunScriptLine(TScriptSession& session, int number, const std::string& line, std::string& error) {
  if (!IsValidUtf8(line)) {
    error = "the line is not UTF-8 text";
    return false;
  }
  if (!line.empty() && line[0] == '#') return true;
  if (!line.empty() && line[0] == ':') return RunScriptCommand(session, number, line, error);
  TypeText(line);
  EnterKey();
  return true;
}

std::vector<std::string> ScriptLeftovers(const TScriptDialogHost& dialogs) {
  std::vector<std::pair<int, std::string>> found;
  for (const TQueuedAnswer& a : dialogs.Answers) {
    found.emplace_back(a.Line,
                       std::string(AnswerText(a.Answer)) + " was not used: no message box or question came");
  }
  for (const TQueuedFile& f : dialogs.Files) {
    found.emplace_back(f.Line, ":file " + f.Path + " was not used: no file dialog came");
  }
  for (const TQueuedDialog& d : dialogs.Dialogs) {
    found.emplace_back(d.Line, ":dialog " + d.Name + " was not used: no dialog " + d.Name + " came");
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> messages;
  for (const auto& [line, text] : found) messages.push_back("line " + std::to_string(line) + ": " + text);
  messages.insert(messages.end(), dialogs.Problems.begin(), dialogs.Problems.end());
  return messages;
}

void EndOfScript(const TScriptUi& ui) {
  if (!ui.Closed) OfferToSave();
}

namespace {

// Lines that only queue an answer for a later dialog.
bool IsAnswerLine(const std::string& line) {
  const std::string word = line.substr(0, line.find(' '));
  return word == ":yes" || word == ":no" || word == ":ok" || word == ":cancel" || word == ":file" ||
         word == ":filter" || word == ":dialog";
}

// One script line read; false at the end of the script, and, with a report, for a line too long.
bool NextScriptLine(std::FILE* in, TScriptLines& lines, std::string& line, std::FILE* err, bool& failed) {
  bool tooLong = false;
  if (!ReadScriptLine(in, line, tooLong)) return false;
  if (++lines.Read == 1) DropByteOrderMark(line);
  if (tooLong) {
    Report(err, lines.Read, line, "the line is longer than " + std::to_string(MaxScriptLine) + " bytes");
    failed = true;
    return false;
  }
  return true;
}

}  // namespace

int QueueScriptTop(std::FILE* in, TScriptSession& session, TScriptLines& lines, std::FILE* err) {
  std::string line;
  bool failed = false;
  while (NextScriptLine(in, lines, line, err, failed)) {
    if (!line.empty() && line[0] == '#') continue;
    if (!IsAnswerLine(line)) {
      lines.Pending = line;
      lines.HasPending = true;
      return 0;
    }
    std::string error;
    if (!RunScriptLine(session, lines.Read, line, error)) {
      Report(err, lines.Read, line, error);
      return 1;
    }
  }
  return failed ? 1 : 0;
}

int RunScript(std::FILE* in, TScriptSession& session, const TScriptUi& ui, std::FILE* err, TScriptLines lines) {
  std::string line;
  bool failed = false;
  while (true) {
    int number = lines.Read;
    if (lines.HasPending) {
      line = std::move(lines.Pending);
      lines.HasPending = false;
    } else if (NextScriptLine(in, lines, line, err, failed)) {
      number = lines.Read;
    } else {
      return failed ? 1 : 0;
    }
    if (ui.Closed) {
      if (Trimmed(line).empty() || line[0] == '#') continue;
      Report(err, number, line, "the program was closed by EXIT before this line");
      return 1;
    }
    std::string error;
    if (!RunScriptLine(session, number, line, error)) {
      Report(err, number, line, error);
      return 1;
    }
  }
}

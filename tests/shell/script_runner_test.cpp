// Tests of the script lines, the scripted dialog answers and the script loop.
#include "shell/script_runner.h"

#include <cstdio>

#include "platform/text_files.h"
#include "shell/startup.h"
#include "shell_fixture.h"

namespace {

// Records what the script asks of the drawing area.
class RecordingView : public TScriptView {
 public:
  // Each override appends one line of text describing the call and returns true with no error, so
  // tests compare Calls with expected strings.
  bool Click(const Osy& point, TMouseButton button, std::string&) override {
    Calls.push_back("click " + Num(point.x) + " " + Num(point.y) + " " +
                    std::to_string(static_cast<int>(button)));
    return true;
  }
  bool Move(const Osy& point, std::string&) override {
    Calls.push_back("move " + Num(point.x) + " " + Num(point.y));
    return true;
  }
  bool Drag(const Osy& from, const Osy& to, std::string&) override {
    Calls.push_back("drag " + Num(from.x) + " " + Num(from.y) + " " + Num(to.x) + " " + Num(to.y));
    return true;
  }
  bool Resize(int width, int height, std::string&) override {
    Calls.push_back("view " + std::to_string(width) + " " + std::to_string(height));
    return true;
  }
  bool Snapshot(const std::string& pngPath, std::string&) override {
    Calls.push_back("snapshot " + pngPath);
    return true;
  }
  bool ArrowKey(const std::string& key, std::string&) override {
    Calls.push_back("key " + key);
    return true;
  }
  std::vector<std::string> Calls;

 private:
  // std::to_string prints a double with six decimals, so 1.5 becomes "1.500000".
  static std::string Num(Extended v) { return std::to_string(static_cast<double>(v)); }
};

class ScriptTest : public TempHomeTest {
 protected:
  void SetUp() override {
    // The Ui and Dialogs ports are attached before StartUp and FirstShow, so the startup sees the
    // scripted ones.
    TempHomeTest::SetUp();
    MainVars.Ports.Ui = &Ui;
    MainVars.Ports.Dialogs = &Dialogs;
    std::string error;
    ASSERT_TRUE(StartUp(Home, error)) << error;
    FirstShow("");
  }
  void TearDown() override {
    ShutDown();
    TempHomeTest::TearDown();
  }

  bool Run(const std::string& line, std::string& error) {
    return RunScriptLine(Session, ++Number, line, error);
  }
  void Run(const std::string& line) {
    std::string error;
    EXPECT_TRUE(Run(line, error)) << line << ": " << error;
  }

  // Runs a whole script; returns the exit status and what went to the error stream.
  int RunText(const std::string& text, std::string& errors) {
    // fmemopen lets RunScript read the text as a file. open_memstream collects what RunScript
    // writes to err, but buffer and size are only settled once err is closed, so the copy comes
    // after fclose. The buffer is released with free.
    std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* err = open_memstream(&buffer, &size);
    const int status = RunScript(in, Session, Ui, err);
    std::fclose(in);
    std::fclose(err);
    errors.assign(buffer, size);
    free(buffer);
    return status;
  }

  TScriptDialogHost Dialogs;
  RecordingView View;
  TScriptUi Ui;
  // Members are built in declaration order, so Dialogs and View already exist when Session is
  // built from them.
  TScriptSession Session{Dialogs, View};
  int Number = 0;
};

}  // namespace

TEST_F(ScriptTest, LinesThatAreNotUnderstood) {
  const struct {
    const char* line;
    const char* reason;
  } cases[] = {
      {":foo", "unknown script command :foo"},
      {":", "no script command"},
      {":esc now", "expected :esc"},
      {":key", "expected :key NAME"},
      {":key Ctrl+Shift+Q", "no menu item or switch answers the key Ctrl+Shift+Q"},
      {":click 1", "expected :click X Y"},
      {":click a 2", "X and Y must be numbers"},
      {":click 1 2 top", "left, right or middle"},
      {":move 1 2 3", "expected :move X Y"},
      {":drag 1 2 3", "expected :drag X1 Y1 X2 Y2"},
      {":drag 1 2 3 x", "X and Y must be numbers"},
      {":osnap end far", "the snap kinds are"},
      {":view 0 700", "W and H are whole numbers"},
      {":view 800 1e3", "W and H are whole numbers"},
      {":snapshot out.jpg", "expected :snapshot FILE.png"},
      {":yes please", "expected :yes"},
      {":file", "expected :file PATH"},
      {":dialog", "expected :dialog NAME"},
      {":dialog TextDg Vyska", "\"Vyska\" is not CONTROL=VALUE"},
      {":dialog TextDg cancel Vyska=5", "\"cancel\" is not CONTROL=VALUE"},
      {":dialog TextDg Text=\"a b", "double quote is not closed"},
      {"LINE \xE8", "not UTF-8"},
  };
  for (const auto& c : cases) {
    std::string error;
    // Every line must fail, and its error must contain the reason fragment.
    EXPECT_FALSE(Run(c.line, error)) << c.line;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " gave: " << error;
  }
  // Failed lines must leave no answer, file or dialog queued.
  EXPECT_TRUE(Dialogs.Answers.empty() && Dialogs.Files.empty() && Dialogs.Dialogs.empty());
}

TEST_F(ScriptTest, DrawingAreaRequestsReachTheView) {
  // A decimal comma ("1,5") and a fraction ("10/4") both give numbers, 1.5 and 2.5. Script
  // commands are matched without regard to case. "right" is recorded as button 1 and the default
  // as 0. Snapshot names keep inner spaces and quotes, with the outer spaces trimmed, and ".PNG"
  // is accepted.
  Run(":click 1,5 -2 right");
  Run(":CLICK 3 4");
  Run(":move 10/4 0");
  Run(":drag 1 2 3 4");
  Run(":view 800 600");
  Run(":snapshot out dir/pic.PNG");
  Run(": snapshot  \"quoted\" name.png ");
  Run(":key Left");
  EXPECT_EQ(View.Calls,
            (std::vector<std::string>{"click 1.500000 -2.000000 1", "click 3.000000 4.000000 0",
                                      "move 2.500000 0.000000",
                                      "drag 1.000000 2.000000 3.000000 4.000000", "view 800 600", "snapshot out dir/pic.PNG",
                                      "snapshot \"quoted\" name.png", "key Left"}));
}

TEST_F(ScriptTest, WithoutADrawingAreaTheRequestsFailClearly) {
  // A plain TScriptView stands in for a missing drawing area: :view and :snapshot must fail,
  // saying the program "does not have yet" one.
  TScriptView none;
  TScriptSession session{Dialogs, none};
  for (const char* line : {":view 800 600", ":snapshot a.png"}) {
    std::string error;
    EXPECT_FALSE(RunScriptLine(session, 1, line, error)) << line;
    EXPECT_NE(error.find("does not have yet"), std::string::npos) << line << ": " << error;
  }
}

// Pointer requests need no picture: the point goes to its pixel and through the pointer's pipeline.
TEST_F(ScriptTest, PointerRequestsGoThroughThePixelOfThePoint) {
  TScriptView none;
  TScriptSession session{Dialogs, none};
  Glob.ZoomMin = Osy{0, 0};
  Glob.BoduNaMm = 10;
  Glob.SnapOnMnu = true;
  std::string error;
  // The typed point comes back as 14, 26, the position of the pixel it falls on rather than the
  // exact values typed. 1e300 has no pixel, so that click fails.
  ASSERT_TRUE(RunScriptLine(session, 1, ":move 14.04 25.97", error)) << error;
  EXPECT_EQ(MainVars.PosMouse.x, 14);
  EXPECT_EQ(MainVars.PosMouse.y, 26);
  EXPECT_FALSE(RunScriptLine(session, 2, ":click 1e300 2", error));
  EXPECT_NE(error.find("no pixel"), std::string::npos) << error;
}

// The arrow keys pan the view by PanRatio of the window, with or without a drawing area to show it.
TEST_F(ScriptTest, ArrowKeysPanTheView) {
  TScriptView none;
  TScriptSession session{Dialogs, none};
  // The window spans 100 by 70 and PanRatio is 0.1. Up moves the view by 7 in y (0.1 × 70), and
  // "right" (lower case accepted) moves it by 10 in x, so ZoomMin becomes 10, 7 and ZoomMax.x
  // becomes 110.
  Glob.ZoomMin = Osy{0, 0};
  Glob.ZoomMax = Osy{100, 70};
  Glob.BoduNaMm = 10;
  Glob.PanRatio = 0.1L;
  std::string error;
  ASSERT_TRUE(RunScriptLine(session, 1, ":key Up", error)) << error;
  ASSERT_TRUE(RunScriptLine(session, 2, ":key right", error)) << error;
  EXPECT_EQ(Glob.ZoomMin.x, 10);
  EXPECT_EQ(Glob.ZoomMin.y, 7);
  EXPECT_EQ(Glob.ZoomMax.x, 110);
}

TEST_F(ScriptTest, TypedLinesAndKeysDriveTheCommandLine) {
  // A line starting with # is neither typed nor logged. "line" in lower case starts LINE, and "@10
  // 0" gives the second point. After Escape, ComCnt is back at -1.
  Run("# a comment is not typed");
  Run("line");
  Run("0 0");
  Run("@10 0");
  Run(":key Escape");
  EXPECT_TRUE(
      InOrder(LogTexts(), {"Usr:LINE", "Sys:ComLine Start", "Sys:LineTo La:68 X:10 Y:0", "Sys:ComLine End"}));
  EXPECT_EQ(MainVars.ComCnt, -1);
  for (const std::string& line : LogTexts()) EXPECT_EQ(line.find("comment"), std::string::npos);
}

TEST_F(ScriptTest, AnswersAreTakenInOrderAndDefaultsAreLogged) {
  // Answers are queued and then used in order. When the queue is empty, Question returns false and
  // Message goes ahead, and each of these is logged as a default answer. The newline in the
  // question is logged as a space.
  Run(":yes");
  Run(":ok");
  Run(":no");
  EXPECT_TRUE(Dialogs.Question("Uložit změny?"));  // :yes
  Dialogs.Message("Hotovo");                       // :ok
  EXPECT_FALSE(Dialogs.Question("Přepsat?"));      // :no
  EXPECT_FALSE(Dialogs.Question("Smazat\nvše?"));  // nothing queued
  Dialogs.Message("Chyba");

  // The file answer keeps the space inside the path. OpenFile uses it up, so SaveFile finds
  // nothing and cancels.
  Run(":file /tmp/a b.kdf");
  std::string path;
  EXPECT_TRUE(Dialogs.OpenFile("Otevřít", "Kestra (*.kdf)|*.kdf", path));
  EXPECT_EQ(path, "/tmp/a b.kdf");
  EXPECT_FALSE(Dialogs.SaveFile("Uložit", "", path));

  EXPECT_TRUE(InOrder(LogTexts(), {"Sys:Question answered by default (No): Smazat vše?",
                                   "Sys:Message answered by default (OK): Chyba",
                                   "Sys:File dialog answered by default (Cancel): Uložit"}));
  // Everything queued was used, so nothing is left over.
  EXPECT_TRUE(ScriptLeftovers(Dialogs).empty());
}

TEST_F(ScriptTest, DialogAnswersFillTheNamedControls) {
  const TDialogForm designed{"TextDg", {{"EditText", ""}, {"EditVyska", "5"}, {"CheckMirror", "FALSE"}}};
  // Four queued answers: one for another dialog, one naming TextDg and EditText in lower case with
  // doubled quotes inside a quoted value, one cancel, and one naming a control TextDg lacks.
  Run(":dialog OtherDg A=1");
  Run(":dialog textdg edittext=\"Nový \"\"5\"\" text\" EditVyska=7,5");
  Run(":dialog TextDg EditVyska=9 cancel");
  Run(":dialog TextDg Missing=1");

  TDialogForm form = designed;
  EXPECT_TRUE(Dialogs.ShowForm(form));  // the first answer for TextDg, not the one for OtherDg
  EXPECT_EQ(form.Fields[0].Value, "Nový \"5\" text");
  EXPECT_EQ(form.Fields[1].Value, "7,5");
  EXPECT_EQ(form.Fields[2].Value, "FALSE");  // not named: keeps its default

  form = designed;
  EXPECT_FALSE(Dialogs.ShowForm(form));  // cancel
  EXPECT_EQ(form.Fields[1].Value, "5");

  form = designed;
  EXPECT_FALSE(Dialogs.ShowForm(form));  // a control the dialog lacks cancels it untouched
  EXPECT_EQ(form.Fields[1].Value, "5");

  form = designed;
  EXPECT_FALSE(Dialogs.ShowForm(form));  // nothing left for TextDg
  EXPECT_TRUE(InOrder(LogTexts(), {"Sys:Dialog TextDg cancelled, no control Missing",
                                   "Sys:Dialog TextDg answered by default (Cancel)"}));
  EXPECT_EQ(ScriptLeftovers(Dialogs),
            (std::vector<std::string>{"line 1: :dialog OtherDg was not used: no dialog OtherDg came",
                                      "line 4: dialog TextDg has no control Missing"}));
}

TEST_F(ScriptTest, UnusedAnswersAreListedByLine) {
  // Neither answer is used, so each is listed with its line number and the kind of dialog that
  // never came.
  Run(":file x.kdf");
  Run(":cancel");
  EXPECT_EQ(ScriptLeftovers(Dialogs),
            (std::vector<std::string>{"line 1: :file x.kdf was not used: no file dialog came",
                                      "line 2: :cancel was not used: no message box or question came"}));
}

TEST_F(ScriptTest, TheScriptStopsAtTheFirstFailingLine) {
  std::string errors;
  EXPECT_EQ(RunText("POINT\r\n1 1\n:nope\nPOINT\n", errors), 1);
  EXPECT_EQ(errors, "line 3: :nope: unknown script command :nope\n");
  EXPECT_TRUE(InOrder(LogTexts(), {"Sys:PointTo La:68 X:1 Y:1"}));
  EXPECT_EQ(MainVars.ComCnt, -1);  // the last POINT was never typed
}

TEST_F(ScriptTest, NothingRunsAfterExit) {
  std::string errors;
  // EXIT gives status 0 and closes the Ui, and the blank and comment lines after it are fine. A
  // second RunText on the same closed Ui fails at its first line.
  EXPECT_EQ(RunText("EXIT\n\n# done\n", errors), 0) << errors;
  EXPECT_TRUE(Ui.Closed);
  EXPECT_EQ(RunText("POINT\n", errors), 1);
  EXPECT_EQ(errors, "line 1: POINT: the program was closed by EXIT before this line\n");
}

TEST_F(ScriptTest, OverlongLinesAreRefused) {
  std::string errors;
  EXPECT_EQ(RunText(std::string(MaxScriptLine + 10, 'x') + "\nPOINT\n", errors), 1);
  EXPECT_NE(errors.find("line 1: xxx"), std::string::npos);
  EXPECT_NE(errors.find("longer than 65536 bytes"), std::string::npos) << errors;
}

// :cancel answers the question about unsaved work as Zpět: NEW and EXIT are abandoned and the drawing
// stays, unsaved; :no gives it up. The end of the script asks like EXIT.
TEST_F(ScriptTest, CancelKeepsTheDrawingThatNoGivesUp) {
  // Drawing a line leaves unsaved work. The :cancel queued before NEW answers NEW's question, so
  // the drawing stays (DataStart is not 0) and stays unsaved.
  for (const std::string line : {"LINE", "0 0", "10 10", ":esc", ":cancel", "NEW"}) Run(line);
  EXPECT_NE(MainVars.DataStart, 0);
  EXPECT_FALSE(MainVars.FileSaved);
  Run(":cancel");
  Run("EXIT");
  EXPECT_FALSE(Ui.Closed);
  EXPECT_NE(MainVars.DataStart, 0);
  EXPECT_TRUE(InOrder(LogTexts(), {"Usr:NEW", "Usr:cancel", "Usr:EXIT", "Usr:cancel"}));

  // :no gives the work up: NEW empties the drawing (DataStart 0), and FileSaved is true.
  Run(":no");
  Run("NEW");
  EXPECT_EQ(MainVars.DataStart, 0);
  EXPECT_TRUE(MainVars.FileSaved);
  EXPECT_TRUE(ScriptLeftovers(Dialogs).empty());

  for (const std::string line : {"POINT", "1 1"}) Run(line);
  // EndOfScript asks the unsaved-work question like EXIT does. With nothing queued, it is logged
  // as answered No.
  EndOfScript(Ui);
  EXPECT_TRUE(InOrder(LogTexts(), {"Sys:PointTo La:68 X:1 Y:1", "Usr:No (nothing queued)"}));
}

// An error without a message of its own shows in the echo line until the next input; UNDO says what
// it undid.
TEST_F(ScriptTest, ErrorsAndUndoShowInTheEchoLine) {
  Run("LINE");
  // "abc" is not a point. The echo line shows the input upper-cased with the error and sets the
  // error flag, and the next input clears the flag.
  Run("abc");
  EXPECT_NE(MainVars.ComLine1.find("ABC"), std::string::npos) << MainVars.ComLine1;
  EXPECT_NE(MainVars.ComLine1.find("Wrong pickpoint"), std::string::npos) << MainVars.ComLine1;
  EXPECT_TRUE(MainVars.ComLine1Error);
  Run("LINE");
  EXPECT_FALSE(MainVars.ComLine1Error);
  Run("0 0");
  Run("10 10");
  Run(":esc");
  Run("UNDO");
  EXPECT_EQ(MainVars.ComLine1, "Zpět: LINE");
  EXPECT_FALSE(MainVars.ComLine1Error);
  Run("UNDO");  // the first LINE, ended by the error, took its snapshot too
  // The three UNDOs undo the second LINE, then the first LINE, and then find nothing left to undo.
  Run("UNDO");
  EXPECT_EQ(MainVars.ComLine1, "?> U — nothing to undo");  // U: UNDO's alias
  EXPECT_TRUE(MainVars.ComLine1Error);
}

// The open and save dialogs start in the drawing's folder, else in the last folder used, which the
// next start remembers.
TEST_F(ScriptTest, TheLastFolderIsRememberedAcrossStarts) {
  const std::string folder = Home + "/plans";
  ASSERT_TRUE(MakeDirs(folder));
  // SAVEAS takes the queued file in plans, so IniDirOpenSave becomes that folder. After ShutDown,
  // the value is cleared in memory, so only what the next StartUp reads back can bring it back.
  for (const std::string& line :
       std::vector<std::string>{"POINT", "1 1", ":file " + folder + "/a.kdf", "SAVEAS", "NEW"})
    Run(line);
  EXPECT_EQ(Glob.IniDirOpenSave, folder);
  ShutDown();
  Glob.IniDirOpenSave.clear();
  std::string error;
  ASSERT_TRUE(StartUp(Home, error)) << error;
  EXPECT_EQ(Glob.IniDirOpenSave, folder);
}

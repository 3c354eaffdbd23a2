// NEW, OPEN, SAVE and SAVEAS typed on the command line, with the dialogs answered from a queue.
#include "commands/com_file.h"

#include <algorithm>
#include <deque>
#include <filesystem>

#include "command_fixture.h"
#include "platform/text_files.h"
#include "text/font_table.h"
#include "text/text_entity.h"

namespace {

using Lines = std::vector<std::string>;

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Answers questions and file dialogs from queues (a question with nothing queued: No; a file dialog:
// Cancel) and notes what was shown.
struct TQueuedDialogs : TDialogHost {
  std::deque<bool> Answers;
  std::deque<std::string> Files;  // "" cancels
  Lines Shown;                    // messages, questions and file dialogs in order

  void Message(const std::string& text) override { Shown.push_back("message " + text); }
  bool Question(const std::string& text) override {
    Shown.push_back("question " + text);
    if (Answers.empty()) return false;
    const bool yes = Answers.front();
    Answers.pop_front();
    return yes;
  }
  // The question about losing work takes the same queue (true Yes, false No); Cancels answers Zpět
  // that many times first.
  TSaveAnswer SaveQuestion(const std::string& text) override {
    if (Cancels > 0) {
      Cancels--;
      Shown.push_back("question " + text);
      return TSaveAnswer::Cancel;
    }
    if (Answers.empty()) {
      Shown.push_back("question " + text);
      return TSaveAnswer::NotAnswered;
    }
    return Question(text) ? TSaveAnswer::Yes : TSaveAnswer::No;
  }
  int Cancels = 0;
  bool OpenFile(const std::string& title, const std::string& filter, std::string& path) override {
    return File("open", title, filter, path);
  }
  bool SaveFile(const std::string& title, const std::string& filter, std::string& path) override {
    return File("save", title, filter, path);
  }
  bool File(const std::string& kind, const std::string& title, const std::string& filter, std::string& path) {
    Shown.push_back(kind + " " + title + " " + filter + " " + path);
    if (Files.empty() || Files.front().empty()) {
      if (!Files.empty()) Files.pop_front();
      return false;
    }
    path = Files.front();
    Files.pop_front();
    return true;
  }
};

struct TTitleUi : TUiHost {
  std::string Title = "(none)";
  void SetTitle(const std::string& title) override { Title = title; }
};

class FileCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    MainVars.Ports.Dialogs = &Queued;
    MainVars.Ports.Ui = &TitleUi;
    Glob.IniDirOpenSave = Home.string();
  }

  // One line (0,0)-(10,10) drawn with LINE.
  static void DrawLine() { TypeAll({"LINE", "0 0", "10 10", ":esc"}); }

  std::string In(const std::string& name) const { return (Home / name).string(); }

  // A saved drawing from its OBJECTS line on (the header holds the time of the save).
  static std::string Objects(const std::string& path) {
    const std::string file = ReadBytes(path);
    const size_t at = file.find("OBJECTS\r\n");
    return at == std::string::npos ? "(no OBJECTS in " + path + ")" : file.substr(at);
  }

  static std::string OneLineObjects() {
    return "OBJECTS\r\n  PLINE\r\n    Layer=Orig\r\n    Start x=0.0 y=0.0\r\n    LineTo x=10.0 y=10.0\r\n"
           "  ENDPLINE\r\nENDOBJECTS\r\nEOF\r\n";
  }

  bool LoggedWith(const std::string& line) const {
    return std::find(Logged.begin(), Logged.end(), line) != Logged.end();
  }

  // Every one of wanted was logged, in this order (other lines may come between).
  bool InOrderLog(const Lines& wanted) const {
    size_t next = 0;
    for (const std::string& line : Logged) {
      if (next < wanted.size() && line == wanted[next]) ++next;
    }
    return next == wanted.size();
  }

  TQueuedDialogs Queued;
  TTitleUi TitleUi;
};

}  // namespace

TEST_F(FileCommandTest, SaveAsWritesTheDrawingAndNamesIt) {
  DrawLine();
  Logged.clear();
  Queued.Files = {In("part")};  // no extension: ".kdf" is added
  Type("SAVEAS");

  EXPECT_EQ(Objects(In("part.kdf")), OneLineObjects());
  EXPECT_TRUE(MainVars.FileSaved);
  EXPECT_EQ(Glob.JmSouboru, "part");
  EXPECT_EQ(Glob.DrawingPath, In("part.kdf"));
  EXPECT_EQ(TitleUi.Title, "part");
  EXPECT_EQ(Queued.Shown, Lines{"save Uložit jako Kestra Data Format (*.kdf)|*.kdf " + Home.string() + "/"});
  EXPECT_EQ(Logged, (Lines{"Usr:SAVEAS", "Sys:ComSaveAs Start", "Sys:Save KDF Start (" + In("part.kdf") + ")",
                           "Sys:Save KDF End", "Sys:ComSaveAs End"}));

  // SAVE then writes to the same file without asking, and SAVEAS proposes its name.
  TypeAll({"LINE", "0 0", "5 0", ":esc", "SAVE"});
  EXPECT_EQ(Queued.Shown.size(), 1u);
  EXPECT_NE(Objects(In("part.kdf")).find("LineTo x=5.0 y=0.0"), std::string::npos);
  EXPECT_EQ(ReadBytes(In("part.bak")).find("x=5.0"), std::string::npos);  // the previous version
  Type("SAVEAS");
  EXPECT_EQ(Queued.Shown.back(), "save Uložit jako Kestra Data Format (*.kdf)|*.kdf " + In("part.kdf"));
}

// Each refusal leaves the file as it was and the drawing unsaved.
TEST_F(FileCommandTest, SaveAsRefusesWrongExtensionsDeclinedOverwritesAndCancel) {
  WriteBytes(In("old.kdf"), "old");
  const struct {
    std::string file;
    std::deque<bool> answers;
    Lines shown;
    std::string logged;
  } cases[] = {
      {In("a.txt"), {}, {"message Chybná přípona pro uložení, neuloženo."}, "Err:Wrong extension (.txt)"},
      {In("old.kdf"), {false}, {"question Přepsat soubor ?"}, "Usr:No"},
      {"", {}, {}, "Usr:cancel"},
  };
  DrawLine();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    Queued.Shown.clear();
    Queued.Files = {c.file};
    Queued.Answers = c.answers;
    Logged.clear();
    Type("SAVEAS");
    Queued.Shown.erase(Queued.Shown.begin());  // the file dialog
    EXPECT_EQ(Queued.Shown, c.shown);
    EXPECT_EQ(Logged, (Lines{"Usr:SAVEAS", "Sys:ComSaveAs Start", c.logged, "Sys:ComSaveAs End"}));
    EXPECT_FALSE(MainVars.FileSaved);
    EXPECT_TRUE(Glob.JmSouboru.empty());
  }
  EXPECT_EQ(ReadBytes(In("old.kdf")), "old");
  EXPECT_FALSE(FileExists(In("a.txt")));

  Queued.Files = {In("OLD.KDF")};  // an upper-case extension is a drawing's too
  Type("SAVEAS");
  EXPECT_TRUE(MainVars.FileSaved);
  Queued.Files = {In("old.kdf")};
  Queued.Answers = {true};
  Type("SAVEAS");
  EXPECT_EQ(Objects(In("old.kdf")), OneLineObjects());
  EXPECT_TRUE(LoggedWith("Usr:Yes"));
}

// A save that fails leaves the drawing unsaved, so that NEW asks again, and keeps the drawing when
// the save asked for there fails too.
TEST_F(FileCommandTest, AFailedSaveLeavesTheDrawingUnsavedAndNewKeepsIt) {
  DrawLine();
  Glob.DrawingPath = In("gone/part.kdf");  // its folder has been removed
  Glob.JmSouboru = "part";
  Type("SAVE");
  EXPECT_EQ(Queued.Shown, Lines{"message Soubor se nepodarilo zapsat"});
  EXPECT_FALSE(MainVars.FileSaved);

  Queued.Shown.clear();
  Queued.Answers = {true};
  Logged.clear();
  Type("NEW");
  EXPECT_EQ(Queued.Shown, (Lines{"question Uložit soubor ?", "message Soubor se nepodarilo zapsat"}));
  EXPECT_EQ(Drawing().size(), 1u);
  EXPECT_FALSE(MainVars.FileSaved);
  EXPECT_TRUE(InOrderLog({"Sys:ComNew Start", "Usr:Yes", "Sys:ComSave Start", "ERR:FAILED Save KDF",
                          "Sys:ComSave End", "Err:Drawing not saved, it stays open", "Sys:ComNew End"}));

  Queued.Answers = {false};
  Type("NEW");
  EXPECT_TRUE(Drawing().empty());
  EXPECT_TRUE(MainVars.FileSaved);
  EXPECT_TRUE(Glob.JmSouboru.empty());
  EXPECT_TRUE(Glob.DrawingPath.empty());
  EXPECT_EQ(TitleUi.Title, "");
}

// Zpět (Escape, the box's window button) on the question about unsaved work abandons NEW and OPEN:
// the drawing stays as it is, unsaved, and OPEN shows no file dialog.
TEST_F(FileCommandTest, CancelOnTheSaveQuestionKeepsTheDrawing) {
  for (const std::string command : {"NEW", "OPEN"}) {
    SCOPED_TRACE(command);
    DrawLine();
    const size_t records = Drawing().size();
    Queued.Shown.clear();
    Queued.Cancels = 1;
    Logged.clear();
    Type(command);
    EXPECT_EQ(Queued.Shown, Lines{"question Uložit soubor ?"});
    EXPECT_EQ(Drawing().size(), records);
    EXPECT_FALSE(MainVars.FileSaved);
    EXPECT_TRUE(LoggedWith("Usr:cancel"));
  }
  // With nothing queued the drawing is given up, and the log says why.
  Type("NEW");
  EXPECT_TRUE(Drawing().empty());
  EXPECT_TRUE(LoggedWith("Usr:No (nothing queued)"));
}

TEST_F(FileCommandTest, OpenBringsASavedDrawingBack) {
  DrawLine();
  Queued.Files = {In("a.kdf")};
  Type("SAVEAS");
  Type("NEW");  // saved: nothing to ask
  EXPECT_TRUE(Drawing().empty());
  DrawLine();  // an unsaved change, given up
  Queued.Shown.clear();
  Queued.Answers = {false};
  Queued.Files = {In("a.kdf")};
  Logged.clear();
  Type("OPEN");

  EXPECT_EQ(Queued.Shown, (Lines{"question Uložit soubor ?",
                                 "open Otevřít Kestra Data Format (*.kdf)|*.kdf " + Home.string() + "/"}));
  EXPECT_EQ(Logged,
            (Lines{"Usr:OPEN", "Sys:ComOpen Start", "Usr:No", "Sys:Load KDF Start (" + In("a.kdf") + ")",
                   "Sys:Load KDF End", "Sys:ComOpen End"}));
  ASSERT_EQ(Drawing().size(), 1u);
  EXPECT_EQ(RecKind(Drawing()[0]), KindPline);
  EXPECT_TRUE(MainVars.FileSaved);
  EXPECT_EQ(Glob.JmSouboru, "a");
  EXPECT_EQ(TitleUi.Title, "a");
  EXPECT_EQ(Glob.TabLayer[LayerOrig].Use, 1);
  // The view shows the drawing, not the 300 x 200 limits.
  EXPECT_LE(double(Glob.ZoomMin.x), 0.0);
  EXPECT_GE(double(Glob.ZoomMax.y), 10.0);
  EXPECT_LT(double(Glob.ZoomMax.y - Glob.ZoomMin.y), 20.0);
}

// A failed open leaves an empty drawing without a name.
TEST_F(FileCommandTest, OpenOfAWrongOrMissingFileLeavesAnEmptyDrawing) {
  WriteBytes(In("drawing.dxf"), "0\r\nSECTION\r\n");
  const struct {
    std::string file;
    Lines shown;
    std::string logged;
  } cases[] = {
      {In("drawing.dxf"), {}, "Err:Wrong extension (.dxf)"},
      {In("missing"), {"message Vstupní soubor není dostupný !"}, "Err:FAILED Load KDF, file not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    DrawLine();
    MainVars.FileSaved = true;  // as if saved to a.kdf
    Glob.JmSouboru = "a";
    Glob.DrawingPath = In("a.kdf");
    Queued.Shown.clear();
    Queued.Files = {c.file};
    Type("OPEN");
    Queued.Shown.erase(Queued.Shown.begin());  // the file dialog
    EXPECT_EQ(Queued.Shown, c.shown);
    EXPECT_TRUE(LoggedWith(c.logged));
    EXPECT_TRUE(Drawing().empty());
    EXPECT_TRUE(Glob.JmSouboru.empty());
    EXPECT_TRUE(MainVars.FileSaved);
  }
  // Cancelling the dialog changes nothing.
  DrawLine();
  Queued.Answers = {false};
  Queued.Files = {""};
  Type("OPEN");
  EXPECT_EQ(Drawing().size(), 1u);
  EXPECT_FALSE(MainVars.FileSaved);
}

// A drawing that was not read whole never replaces its file or that file's backup: it opens
// unsaved and without a file, SAVE asks for a name (proposing "<name>-obnoveno.kdf"), and with the
// dialog cancelled both files stay byte for byte as they were. Files without an OBJECTS section
// are not opened at all.
TEST_F(FileCommandTest, ADrawingNotReadWholeNeverOverwritesItsFileOrItsBackup) {
  // The flood's texts are laid out in the built-in font, as after start-up.
  FontFreeMem();
  ASSERT_TRUE(LoadInternalFont());
  InstallTextHooks();
  std::string flood = "OBJECTS\r\n";
  for (int i = 0; i < 4000; ++i) flood += "TEXT\r\nText=a\r\nENDTEXT\r\n";
  flood += "ENDOBJECTS\r\n";
  const std::string pline = "OBJECTS\r\nPLINE\r\nStart x=0 y=0\r\nLineTo x=1 y=1\r\n";
  const std::string notWhole = "Výkres nebyl načten celý: ";
  const std::string kept = ". Původní soubor zůstane beze změny.";
  const std::string notADrawing = "Soubor není výkres, chybí v něm oddíl OBJECTS.";
  const struct {
    std::string name, bytes, message;
    size_t arenaRoom;  // > 0: the record memory left for the file
  } cases[] = {
      {"bad_line", pline + "LineTo x=2 y=2q\r\nENDPLINE\r\nENDOBJECTS\r\n",
       notWhole + "chybné řádky: 1 (podrobnosti v logu)" + kept, 0},
      {"truncated", pline, notWhole + "soubor končí dřív, než se uzavře oddíl záznamů" + kept, 0},
      {"flood", flood, notWhole + "došla paměť pro záznamy, zbytek souboru nebyl přečten" + kept, 32768},
      {"bad_objects", "OBJECTZ\r\nPOINT\r\nStart x=1 y=2\r\nENDPOINT\r\nENDOBJECTS\r\n", notADrawing, 0},
      {"junk", std::string("\x7F" "ELF\0\x01\xFF\xFE junk\r\n", 14), notADrawing, 0},
      {"empty", "", notADrawing, 0},
  };
  Glob.SaveBakFiles = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = In(c.name + ".kdf"), backup = In(c.name + ".bak");
    WriteBytes(file, c.bytes);
    WriteBytes(backup, "the backup");
    if (c.arenaRoom > 0) {
      const Adr top = ArenaAlloc(8);
      ArenaFree(top);
      ArenaCapForTests(size_t(top) + c.arenaRoom);
    }
    Queued.Shown.clear();
    Queued.Files = {file};
    Type("OPEN");
    ArenaCapForTests(0);
    EXPECT_EQ(Queued.Shown.back(), "message " + c.message);
    const bool opened = c.message != notADrawing;
    EXPECT_EQ(Drawing().empty(), !opened);
    EXPECT_EQ(MainVars.FileSaved, !opened);
    EXPECT_TRUE(Glob.DrawingPath.empty());

    DrawLine();
    Queued.Shown.clear();
    TypeAll({"SAVE", "SAVE"});  // each asks for a name; cancelled
    const std::string proposed = opened ? In(c.name + "-obnoveno.kdf") : Home.string() + "/";
    EXPECT_EQ(Queued.Shown, Lines(2, "save Uložit jako Kestra Data Format (*.kdf)|*.kdf " + proposed));
    EXPECT_EQ(ReadBytes(file), c.bytes);
    EXPECT_EQ(ReadBytes(backup), "the backup");
    if (opened) {
      EXPECT_EQ(TitleUi.Title, c.name + "-obnoveno");
    }
  }
  // Saved under the proposed name, the recovered drawing belongs to that new file.
  Queued.Files = {In("bad_line.kdf"), In("bad_line-obnoveno.kdf")};
  TypeAll({"OPEN", "SAVE"});
  EXPECT_TRUE(MainVars.FileSaved);
  EXPECT_EQ(Glob.DrawingPath, In("bad_line-obnoveno.kdf"));
  EXPECT_NE(Objects(In("bad_line-obnoveno.kdf")).find("LineTo x=1.0 y=1.0"), std::string::npos);
  EXPECT_EQ(ReadBytes(In("bad_line.kdf")), cases[0].bytes);
  FontFreeMem();
}

// SAVE of a drawing opened through a symbolic link writes the file the link points to (the link
// stays), and a name of 250 bytes saves like any other.
TEST_F(FileCommandTest, SaveFollowsSymbolicLinksAndTakesLongNames) {
  Glob.SaveBakFiles = true;
  std::filesystem::create_directories(Home / "real");
  DrawLine();
  Queued.Files = {In("real/target.kdf")};
  Type("SAVEAS");
  const std::string first = ReadBytes(In("real/target.kdf"));
  std::filesystem::create_symlink("real/target.kdf", Home / "link.kdf");
  Queued.Files = {In("link.kdf")};
  TypeAll({"NEW", "OPEN", "LINE", "0 0", "5 0", ":esc", "SAVE"});
  EXPECT_EQ(Glob.DrawingPath, In("link.kdf"));
  EXPECT_TRUE(std::filesystem::is_symlink(Home / "link.kdf"));
  EXPECT_NE(Objects(In("real/target.kdf")).find("LineTo x=5.0 y=0.0"), std::string::npos);
  EXPECT_EQ(ReadBytes(In("link.bak")), first);
  EXPECT_FALSE(std::filesystem::is_symlink(Home / "link.bak"));

  const std::string longName = std::string(246, 'n') + ".kdf";
  Queued.Files = {In(longName)};
  Type("SAVEAS");
  EXPECT_TRUE(MainVars.FileSaved);
  EXPECT_EQ(Objects(In(longName)), Objects(In("real/target.kdf")));
}

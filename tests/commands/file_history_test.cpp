// The file history (its file, its order, the list it shows) and auto-save to the Recovery folder.
#include "commands/file_history.h"

#include <deque>
#include <filesystem>

#include "command_fixture.h"
#include "commands/auto_save.h"
#include "commands/com_file.h"
#include "platform/text_files.h"

namespace {

using Lines = std::vector<std::string>;

struct TAnswers : TDialogHost {
  std::deque<bool> Yes;
  std::deque<std::string> Files;
  Lines Questions;
  bool Question(const std::string& text) override {
    Questions.push_back(text);
    const bool yes = !Yes.empty() && Yes.front();
    if (!Yes.empty()) Yes.pop_front();
    return yes;
  }
  bool SaveFile(const std::string&, const std::string&, std::string& path) override { return Next(path); }
  bool OpenFile(const std::string&, const std::string&, std::string& path) override { return Next(path); }
  bool Next(std::string& path) {
    if (Files.empty()) return false;
    path = Files.front();
    Files.pop_front();
    return true;
  }
};

class FileHistoryTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    MainVars.Ports.Dialogs = &Answers;
  }
  std::string In(const std::string& name) const { return (Home / name).string(); }
  void WriteLines(const std::string& path, const Lines& lines) { ASSERT_TRUE(WriteTextLinesAtomic(path, lines)); }

  TAnswers Answers;
};

Lines Numbered(int count) {
  Lines lines;
  for (int n = 1; n <= count; ++n) lines.push_back("/drawings/d" + std::to_string(n) + ".kdf");
  return lines;
}

}  // namespace

TEST_F(FileHistoryTest, KeepsTheLastLinesAndListsTheNewestFirst) {
  const Lines twelve = Numbered(12);
  WriteLines(FileHistPath(), twelve);
  FileToFileHist(FileHistPath());
  EXPECT_EQ(Glob.FileHist, Lines(twelve.begin() + 2, twelve.end()));
  const Lines items = FileHistToEdit(false);
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items.front(), "( CHYBA ) d12.kdf");  // the files do not exist
  EXPECT_EQ(items.back(), "( CHYBA ) d3.kdf");
  EXPECT_EQ(Glob.FileHist[FileHistEntry(0)], "/drawings/d12.kdf");
  EXPECT_EQ(FileHistEntry(10), -1);
}

TEST_F(FileHistoryTest, ShortHistoryReversedWithFullPathsAndExistingFiles) {
  WriteLines(In("b.kdf"), {"x"});
  WriteLines(FileHistPath(), {In("a.kdf"), "", In("b.kdf"), In("c.kdf")});
  FileToFileHist(FileHistPath());
  EXPECT_EQ(FileHistToEdit(true), (Lines{"( CHYBA ) " + In("c.kdf"), In("b.kdf"), "( CHYBA ) " + In("a.kdf")}));
  EXPECT_EQ(Glob.FileHist[FileHistEntry(0)], In("c.kdf"));
  EXPECT_EQ(Logged, (Lines{"Sys:Load file history Start", "Sys:Load file history End"}));
}

TEST_F(FileHistoryTest, MissingFileLeavesTheHistoryEmpty) {
  FileToFileHist(FileHistPath());
  EXPECT_TRUE(Glob.FileHist.empty());
  EXPECT_EQ(Logged[1], "Err:Load file history FAILED, file not found");
}

TEST_F(FileHistoryTest, AListedPathMovesToTheNewestPlace) {
  Glob.MaxFileHist = 3;
  for (const char* path : {"/a", "/b", "/c", "/a", "/d"}) AddToFileHist(path);
  EXPECT_EQ(Glob.FileHist, (Lines{"/c", "/a", "/d"}));
}

TEST_F(FileHistoryTest, SaveOpenAndSaveAsGrowTheHistory) {
  TypeAll({"LINE", "0 0", "10 10", ":esc"});
  Answers.Files = {In("one.kdf"), In("two.kdf"), In("one.kdf")};
  TypeAll({"SAVEAS", "SAVEAS"});
  Type("OPEN");  // nothing unsaved: OPEN asks nothing
  EXPECT_EQ(Glob.FileHist, (Lines{In("two.kdf"), In("one.kdf")}));
  ASSERT_TRUE(SaveFileHist(true));
  Lines saved;
  ASSERT_TRUE(ReadTextLines(FileHistPath(), saved));
  EXPECT_EQ(saved, Glob.FileHist);
}

// A run started with a drawing did not read the history: its entries go after the file's own.
TEST_F(FileHistoryTest, ARunThatDidNotReadTheHistoryKeepsTheFilesEntries) {
  WriteLines(FileHistPath(), {"/old1", "/old2"});
  AddToFileHist("/old1");
  AddToFileHist("/new");
  ASSERT_TRUE(SaveFileHist(false));
  Lines saved;
  ASSERT_TRUE(ReadTextLines(FileHistPath(), saved));
  EXPECT_EQ(saved, (Lines{"/old2", "/old1", "/new"}));
}

TEST_F(FileHistoryTest, AutoSaveKeepsUnsavedWorkBesideTheUsersFile) {
  TypeAll({"LINE", "0 0", "10 10", ":esc"});
  Answers.Files = {In("part.kdf")};
  Type("SAVEAS");
  const std::string saved = ReadBytes(In("part.kdf"));
  EXPECT_FALSE(AutoSaveDrawing());  // nothing unsaved
  EXPECT_FALSE(FileExists(RecoveryPath("part")));

  TypeAll({"LINE", "0 0", "5 0", ":esc"});
  ASSERT_TRUE(AutoSaveDrawing());
  EXPECT_EQ(Logged.back(), "Sys:AutoSave (" + RecoveryPath("part") + ")");
  EXPECT_EQ(RecoveryPath("part"), In("Recovery/part.kdf"));
  EXPECT_NE(ReadBytes(RecoveryPath("part")).find("LineTo x=5.0 y=0.0"), std::string::npos);
  EXPECT_EQ(ReadBytes(In("part.kdf")), saved);
  EXPECT_FALSE(MainVars.FileSaved);

  Type("SAVE");  // a successful save removes it
  EXPECT_FALSE(FileExists(RecoveryPath("part")));
}

TEST_F(FileHistoryTest, RecoveryOfferedAtStartYesOpensNoDeletes) {
  TypeAll({"LINE", "0 0", "10 10", ":esc"});
  ASSERT_TRUE(AutoSaveDrawing());
  AutoSaveForExit();  // a signal: the exit keeps the file
  RemoveRecoveryFile();
  ASSERT_TRUE(FileExists(RecoveryPath("")));
  Glob.JmSouboru = "other";
  ASSERT_TRUE(AutoSaveDrawing());
  AutoSaveForExit();

  Type("NEW");
  Answers.Yes = {false, true};  // "bez názvu" first: deleted; then "other" opened
  OfferRecovery();
  EXPECT_EQ(Answers.Questions,
            (Lines{"Obnovit neuložený výkres bez názvu?", "Obnovit neuložený výkres other?"}));
  EXPECT_FALSE(FileExists(RecoveryPath("")));
  EXPECT_EQ(Drawing().size(), 1u);
  EXPECT_EQ(Glob.JmSouboru, "other");
  EXPECT_TRUE(Glob.DrawingPath.empty());
  EXPECT_FALSE(MainVars.FileSaved);
  // Reopened, it is this run's recovery file: a clean exit removes it.
  RemoveRecoveryFile();
  EXPECT_FALSE(FileExists(RecoveryPath("other")));
}

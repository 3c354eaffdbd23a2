// Tests of the Windows-1250 codec, text-file reading and the safe file replacement.
#include "platform/text_files.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

int CountEntries(const std::string& folder) {
  int count = 0;
  DIR* dir = opendir(folder.c_str());
  while (dirent* e = readdir(dir)) {
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ++count;
  }
  closedir(dir);
  return count;
}

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/qm_text_files_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string dir_;
};

}  // namespace

TEST(Cp1250, EveryDefinedByteSurvivesTheRoundTrip) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = Cp1250ToUtf8(byte);
    bool lossless = true;
    const bool undefined = b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98;
    if (undefined) {
      EXPECT_EQ(utf8, "\xEF\xBF\xBD") << b;
    } else {
      EXPECT_EQ(Utf8ToCp1250(utf8, &lossless), byte) << b;
      EXPECT_TRUE(lossless) << b;
    }
  }
}

TEST(Cp1250, CzechLettersAndSymbols) {
  EXPECT_EQ(Cp1250ToUtf8("\xDA\x73\x65\xE8\x6B\x61"), "Úsečka");
  EXPECT_EQ(Cp1250ToUtf8("\x80\x8A\x9E\xF8\xB9"), "€Šžřą");
  EXPECT_EQ(Utf8ToCp1250("Kóta úhlu"), "K\xF3ta \xFAhlu");
}

TEST(Cp1250, MissingCharactersAndBrokenUtf8BecomeQuestionMarks) {
  bool lossless = true;
  EXPECT_EQ(Utf8ToCp1250("a\xE6\xBC\xA2"
                         "b",
                         &lossless),
            "a?b");  // U+6F22 is not in the code page
  EXPECT_FALSE(lossless);
  EXPECT_EQ(Utf8ToCp1250("\xC3"), "?");  // truncated
  EXPECT_EQ(Utf8ToCp1250("\xC0\xAF"
                         "x"),
            "??x");  // overlong '/'
  EXPECT_EQ(Utf8ToCp1250(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Utf8, Validity) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("Příliš žluťoučký kůň \xEF\xBF\xBD \xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsValidUtf8("\xE8"));              // a Windows-1250 'č' on its own
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));          // truncated
}

TEST_F(TempFolder, ReadsEveryLineEndingAndDropsLoneCr) {
  const std::string path = dir_ + "/a.txt";
  WriteBytes(path, "one\r\ntwo\nth\rree\r\n\r\nlast \xE8");
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextLines(path, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "last č"}));

  WriteBytes(path, "");
  lines = {"stale"};
  ASSERT_TRUE(ReadTextLines(path, lines));
  EXPECT_TRUE(lines.empty());
}

TEST_F(TempFolder, RefusesMissingFoldersAndOversizedFiles) {
  std::vector<std::string> lines = {"kept"};
  EXPECT_FALSE(ReadTextLines(dir_ + "/missing", lines));
  EXPECT_FALSE(ReadTextLines(dir_, lines));
  WriteBytes(dir_ + "/big", std::string(200000, 'x'));
  EXPECT_FALSE(ReadTextLines(dir_ + "/big", lines, 100000));
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});
  EXPECT_TRUE(ReadTextLines(dir_ + "/big", lines, 200000));
}

// Reading never waits on a pipe or runs on a device, and each refusal says what the path is.
TEST_F(TempFolder, OnlyRegularFilesAreReadAndRefusalsSayWhy) {
  WriteBytes(dir_ + "/plain", "x");
  ASSERT_EQ(mkfifo((dir_ + "/pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("loop", (dir_ + "/loop").c_str()), 0);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir_ + "/missing", "file not exist"},
      {dir_, "it is a folder"},
      {dir_ + "/loop", "a symbolic-link loop"},
      {dir_ + "/plain/inner", "a part of the path is a file, not a folder"},
      {dir_ + "/pipe", "not a regular file (a pipe, a device or a socket)"},
      {"/dev/zero", "not a regular file (a pipe, a device or a socket)"},
  };
  for (const auto& c : cases) {
    std::string bytes = "kept", error;
    EXPECT_FALSE(ReadFileBytes(c.path, bytes, 100, &error)) << c.path;
    EXPECT_EQ(error, c.reason) << c.path;
    EXPECT_EQ(bytes, "kept");
    EXPECT_EQ(OpenRegularFile(c.path), -1) << c.path;
  }
  std::string error;
  WriteBytes(dir_ + "/big", std::string(200, 'x'));
  std::string bytes;
  EXPECT_FALSE(ReadFileBytes(dir_ + "/big", bytes, 100, &error));
  EXPECT_EQ(error, "larger than 100 bytes");
}

// Saving through a link replaces the file it points to, beside that file; the link stays a link.
TEST_F(TempFolder, WritingThroughASymbolicLinkReplacesItsTarget) {
  ASSERT_TRUE(MakeDirs(dir_ + "/real"));
  WriteBytes(dir_ + "/real/target.kdf", "old");
  ASSERT_EQ(symlink("real/target.kdf", (dir_ + "/link.kdf").c_str()), 0);
  ASSERT_EQ(symlink("link.kdf", (dir_ + "/link2.kdf").c_str()), 0);  // a chain of two
  TAtomicWrite how;
  how.BackupPath = dir_ + "/link.bak";
  ASSERT_EQ(WriteFileAtomic(dir_ + "/link2.kdf", "new", how), TWriteResult::Ok);
  EXPECT_EQ(ReadBytes(dir_ + "/real/target.kdf"), "new");
  EXPECT_EQ(ReadBytes(dir_ + "/link.bak"), "old");
  struct stat st {};
  ASSERT_EQ(lstat((dir_ + "/link.kdf").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(lstat((dir_ + "/link.bak").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));  // the backup is the old content, not a second link
  EXPECT_EQ(CountEntries(dir_ + "/real"), 1);  // no scratch file left beside the target

  ASSERT_EQ(symlink("ring", (dir_ + "/ring").c_str()), 0);
  std::string error;
  EXPECT_EQ(WriteFileAtomic(dir_ + "/ring", "x", {}, &error), TWriteResult::Failed);
  EXPECT_NE(error.find("symbolic-link loop"), std::string::npos) << error;
}

// A name of 250 bytes, near the file system's limit of 255, is written like any other.
TEST_F(TempFolder, LongFileNamesAreWritten) {
  const std::string path = dir_ + "/" + std::string(246, 'n') + ".kdf";
  TAtomicWrite how;
  how.BackupPath = dir_ + "/" + std::string(246, 'n') + ".bak";
  ASSERT_EQ(WriteFileAtomic(path, "one", how), TWriteResult::Ok);
  ASSERT_EQ(WriteFileAtomic(path, "two", how), TWriteResult::Ok);
  EXPECT_EQ(ReadBytes(path), "two");
  EXPECT_EQ(ReadBytes(how.BackupPath), "one");
  EXPECT_EQ(CountEntries(dir_), 2);
}

TEST_F(TempFolder, WritesWindows1250WithCrLfAndReplacesTheFile) {
  const std::string path = dir_ + "/ComSet.cfg";
  WriteBytes(path, "old content that is longer than the new one\r\n");
  chmod(path.c_str(), 0640);
  std::string error;
  ASSERT_TRUE(WriteTextLinesAtomic(path, {"STARTCOM", "LINE=Úsečka=L=TRUE"}, &error)) << error;
  EXPECT_EQ(ReadBytes(path), "STARTCOM\r\nLINE=\xDAse\xE8ka=L=TRUE\r\n");
  struct stat st {};
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(CountEntries(dir_), 1);  // no scratch file left behind
}

TEST_F(TempFolder, FailureLeavesThePreviousStateAndSaysWhy) {
  std::string error;
  EXPECT_FALSE(WriteTextLinesAtomic(dir_ + "/no/such/folder/f.txt", {"x"}, &error));
  EXPECT_NE(error.find("scratch"), std::string::npos) << error;

  const std::string target = dir_ + "/occupied";  // a folder where the file should go
  ASSERT_TRUE(MakeDirs(target));
  error.clear();
  EXPECT_FALSE(WriteTextLinesAtomic(target, {"x"}, &error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  EXPECT_TRUE(DirExists(target));
  EXPECT_EQ(CountEntries(dir_), 1);
}

TEST_F(TempFolder, MakeDirsAndExistence) {
  const std::string nested = dir_ + "/a/b/c";
  EXPECT_TRUE(MakeDirs(nested));
  EXPECT_TRUE(MakeDirs(nested + "/"));
  EXPECT_TRUE(DirExists(nested));
  EXPECT_FALSE(FileExists(nested));
  WriteBytes(nested + "/f", "x");
  EXPECT_TRUE(FileExists(nested + "/f"));
  EXPECT_FALSE(DirExists(nested + "/f"));
  EXPECT_FALSE(MakeDirs(nested + "/f/g"));
  EXPECT_FALSE(MakeDirs(""));
}

TEST(ProgramFilePath, WindowsStylePathsLieUnderTheProgramFolder) {
  const struct {
    const char* system;
    const char* expected;
  } cases[] = {
      {"\\Logs\\AdrDump.txt", "/home/u/qm/Logs/AdrDump.txt"},
      {"Language\\Language.ini", "/home/u/qm/Language/Language.ini"},
      {"/Style", "/home/u/qm/Style"},
      {"\\", "/home/u/qm"},
      {"", "/home/u/qm"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramFilePath("/home/u/qm", c.system), c.expected) << c.system;
}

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

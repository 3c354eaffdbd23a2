// Tests of the log ring, its entries and the log file.
#include "model/state/log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

// A clock that ticks one millisecond per reading from 09:05:03.007 on 2026-03-04.
class TickingClock : public TClock {
 public:
  // Reading n returns the fixed time plus n-1 milliseconds. ticks_ is mutable because Now is
  // const.
  TLocalTime Now() const override {
    TLocalTime t{2026, 3, 4, 9, 5, 3, 7};
    t.Millisecond += ticks_++;
    return t;
  }

 private:
  mutable int ticks_ = 0;
};

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the name must be a writable array.
    char name[] = "/tmp/qm_log_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    home_ = name;
    Glob.ProgramDir = home_;
    // The ring is global state, so each test starts and ends with an empty one.
    Glob.LogRing = TLogRing{};
    // TearDown restores the default ports before clock_ is destroyed, so the pointer set here does
    // not outlive the clock.
    MainVars.Ports.Clock = &clock_;
  }
  void TearDown() override {
    Glob.LogRing = TLogRing{};
    Glob.ProgramDir.clear();
    MainVars.Ports = DefaultPorts();
    std::system(("rm -rf '" + home_ + "'").c_str());
  }

  // Reads back whatever the log file holds on disk right now.
  std::vector<std::string> SavedLines() {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadTextLines(LogFilePath(), lines));
    return lines;
  }

  TickingClock clock_;
  std::string home_;
};

}  // namespace

// The first entry's text is replaced by a date line. The second entry takes the clock's next
// reading, .008.
TEST_F(LogTest, EntriesCarryTheTimeAndTheDateLine) {
  std::vector<std::string> echoed;
  Glob.LogRing.Echo = [&](const std::string& entry) { echoed.push_back(entry); };
  Log("FirstEntry");
  Log("Sys:ComLine Start");
  EXPECT_EQ(echoed, (std::vector<std::string>{"[09:05:03.007] -----[2026-03-04]-----",
                                              "[09:05:03.008] Sys:ComLine Start"}));
  EXPECT_EQ(Glob.LogRing.LastLogLine, "Sys:ComLine Start");
  // The ring returns its entries oldest first, the same order they were echoed in.
  EXPECT_EQ(LogEntriesInOrder(), echoed);
}

// While flush mode is on, each entry is written to disk as it is logged. "Sys:System init End"
// turns flush mode off before that entry is written, so the file still holds 2 lines.
TEST_F(LogTest, StartUpIsFlushedUntilInitEnds) {
  Log("FirstEntry");
  EXPECT_TRUE(Glob.LogRing.FlushMode);
  Log("Sys:Init Params");
  EXPECT_EQ(SavedLines().size(), 2u);  // a crash now would still leave both lines on disk
  Log("Sys:System init End");
  EXPECT_FALSE(Glob.LogRing.FlushMode);
  Log("Usr:LINE");
  EXPECT_EQ(SavedLines().size(), 2u);
  EXPECT_TRUE(SaveLog());
  // SaveLog writes the whole ring: the date line, Init Params, init End and LINE.
  EXPECT_EQ(SavedLines().size(), 4u);
  EXPECT_NE(LogFilePath().find(home_ + "/Logs/Quillmark-"), std::string::npos);
}

// The default size keeps 9999 entries. After 10000 entries the first is dropped, so saved line i
// holds entry i+2.
TEST_F(LogTest, TenThousandEntriesKeepTheLast9999InOrder) {
  SetLogSize(DefaultLogSize);
  for (int i = 1; i <= 10000; ++i) Log("Sys:entry " + std::to_string(i));
  ASSERT_TRUE(SaveLog());
  const std::vector<std::string> lines = SavedLines();
  ASSERT_EQ(lines.size(), 9999u);
  EXPECT_NE(lines.front().find("] Sys:entry 2"), std::string::npos) << lines.front();
  EXPECT_NE(lines.back().find("] Sys:entry 10000"), std::string::npos) << lines.back();
  for (size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(lines[i].substr(lines[i].find(']')), "] Sys:entry " + std::to_string(i + 2));
  }
}

TEST_F(LogTest, SavedFileIsWindows1250WithCrLf) {
  // The UTF-8 text is saved as single-byte Windows-1250 characters, and the line ends with CR LF
  // rather than LF.
  Log("Usr:Úsečka");
  ASSERT_TRUE(SaveLog());
  std::ifstream in(LogFilePath(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "[09:05:03.007] Usr:\xDAse\xE8ka\r\n");
}

TEST_F(LogTest, ResizingKeepsTheNewestEntriesInOrder) {
  SetLogSize(5);
  for (int i = 1; i <= 7; ++i) Log("Sys:" + std::to_string(i));
  // Shrinking the size from 5 to 3 keeps the three newest entries, 5 to 7, in order. The next
  // entry then pushes out 5.
  SetLogSize(3);
  std::vector<std::string> texts;
  for (const std::string& entry : LogEntriesInOrder()) texts.push_back(entry.substr(entry.find(']') + 2));
  EXPECT_EQ(texts, (std::vector<std::string>{"Sys:5", "Sys:6", "Sys:7"}));
  Log("Sys:8");
  EXPECT_EQ(LogEntriesInOrder().size(), 3u);
  EXPECT_NE(LogEntriesInOrder().front().find("Sys:6"), std::string::npos);
}

TEST_F(LogTest, SaveFailuresAreReportedNotFatal) {
  Glob.ProgramDir.clear();
  EXPECT_FALSE(SaveLog());  // no program folder yet: nothing to write to, nothing logged

  Glob.ProgramDir = home_ + "/file";
  // A file sits where the folder should be, so the save fails. The failure is logged as an "Err:"
  // entry instead of stopping the program.
  std::ofstream(Glob.ProgramDir) << "x";  // the program folder is a file
  EXPECT_FALSE(SaveLog());
  EXPECT_EQ(Glob.LogRing.LastLogLine.rfind("Err:Save log FAILED (", 0), 0u) << Glob.LogRing.LastLogLine;
}

// Control characters become "\xNN"; tabs (the columns of logged grids) and other text stay.
TEST(PrintableText, ShowsControlCharactersAsHex) {
  // The NUL case passes an explicit length of 7, so the byte survives. The two-byte UTF-8 C1
  // control is shown as one \x9B, while a non-breaking space, also two bytes, stays as it is.
  const struct {
    std::string text, shown;
  } cases[] = {
      {"plain čeština", "plain čeština"},
      {"a\x1B[2Jb", "a\\x1B[2Jb"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"cr\r\nlf", "cr\\x0D\\x0Alf"},
      {"del\x7F", "del\\x7F"},
      {"c1\xC2\x9B" "31m", "c1\\x9B31m"},
      {"col1\tcol2", "col1\tcol2"},
      {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableText(c.text), c.shown) << c.shown;
}

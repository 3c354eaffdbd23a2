// Tests of the start-up and shutdown order and of what they leave in the program folder.
#include "shell/startup.h"

#include <fstream>

#include "shell_fixture.h"

namespace {

// A fresh folder per test; TearDown shuts the run down before the base class deletes the folder,
// so whatever ShutDown writes still has somewhere to go. Tests that call ShutDown themselves get a
// second call here.
class StartUpTest : public TempHomeTest {
 protected:
  void TearDown() override {
    ShutDown();
    TempHomeTest::TearDown();
  }
};

}  // namespace

TEST_F(StartUpTest, RunsItsStepsInOrder) {
  std::string error;
  ASSERT_TRUE(StartUp(Home, error)) << error;
  FirstShow("");
  // InOrder lets other entries come between these, so a new log line in start-up does not break
  // the test; only a change in the order of these steps does.
  EXPECT_TRUE(InOrder(LogTexts(), {"-----[", "Quillmark " + ProgramVersion() + " START",
                                   "Sys:Os version=", "Sys:Load Comset.cfg", "Sys:Init Params",
                                   "Sys:Init Layer panel", "Sys:Init CamOps", "Sys:Load CFG (" + Home + "/Default.cfg)",
                                   "Sys:Font:Tahoma Size:15", "Sys:Load file history Start",
                                   "Sys:Load file history End", "Sys:System init End"}));
  // InOrder alone would accept lines before the banner, so the very first entry must begin with
  // "-----[".
  EXPECT_EQ(LogTexts().front().rfind("-----[", 0), 0u);
  // Start-up flushes each entry at once (see StartUpIsOnDiskBeforeItEnds); after FirstShow the
  // ring must have left that mode.
  EXPECT_FALSE(Glob.LogRing.FlushMode);
  EXPECT_EQ(Glob.ProgramDir, Home);
  EXPECT_TRUE(FileExists(Home + "/ComSet.cfg"));
  EXPECT_EQ(MainVars.Prikaz[25].User, "L");  // the shipped command table was read
  EXPECT_EQ(MainVars.ComCnt, -1);
  EXPECT_NE(MainVars.AdrBasePline, 0);
  EXPECT_EQ(Glob.LayerDraw, LayerOrig);
  // Each line that holds "Err:" fails the test on its own and is printed.
  for (const std::string& line : LogTexts()) EXPECT_EQ(line.find("Err:"), std::string::npos) << line;
}

// FirstShow is never called, so the file can only hold what StartUp wrote and flushed by itself.
TEST_F(StartUpTest, StartUpIsOnDiskBeforeItEnds) {
  std::string error;
  ASSERT_TRUE(StartUp(Home, error)) << error;
  std::vector<std::string> saved;
  ASSERT_TRUE(ReadTextLines(LogFilePath(), saved));  // flushed after every entry
  EXPECT_TRUE(InOrder(saved, {"START", "Sys:Init Layer panel"}));
}

TEST_F(StartUpTest, ShutDownSavesTheLogEndingWithEnd) {
  std::string error;
  ASSERT_TRUE(StartUp(Home, error)) << error;
  FirstShow("");
  Log("Usr:LINE");
  ASSERT_TRUE(ShutDown());
  std::vector<std::string> saved;
  ASSERT_TRUE(ReadTextLines(LogFilePath(), saved));
  EXPECT_TRUE(InOrder(saved, {"System init End", "Usr:LINE", "Quillmark END"}));
  // The last line, not just some line, must be the END entry; the "] " ties it to the end of a
  // time stamp.
  EXPECT_NE(saved.back().find("] Quillmark END"), std::string::npos);
  // StartUp left this non-zero (RunsItsStepsInOrder); ShutDown must set it back to 0.
  EXPECT_EQ(MainVars.AdrBasePline, 0);
}

// Only the first line counts ("Luna" over "ignored"), blanks around it are trimmed while inner
// ones stay ("Windows 10"), and an empty file keeps "Windows".
TEST_F(StartUpTest, StyleFileNamesTheLook) {
  const struct {
    const char* content;
    const char* style;
  } cases[] = {
      {"Luna\r\nignored\r\n", "Luna"},
      {"  Windows 10  \n", "Windows 10"},
      {"", "Windows"},  // no name: the default stays
  };
  // The Style file is rewritten and StartUp run again for each case, so each look comes from its
  // own file.
  for (const auto& c : cases) {
    std::ofstream(Home + "/Style") << c.content;
    std::string error;
    ASSERT_TRUE(StartUp(Home, error)) << error;
    EXPECT_EQ(Glob.GuiStyle, c.style) << c.content;
  }
}

// The drawing is written after StartUp, so only FirstShow can have read it.
TEST_F(StartUpTest, ADrawingParameterIsOpened) {
  std::string error;
  ASSERT_TRUE(StartUp(Home, error)) << error;
  std::ofstream(Home + "/part.KDF") << "OBJECTS\r\n  POINT\r\n    Start x=1.0 y=2.0\r\n  ENDPOINT\r\n"
                                        "ENDOBJECTS\r\n";
  FirstShow(Home + "/part.KDF");
  EXPECT_TRUE(InOrder(LogTexts(), {"Sys:Load KDF Start (" + Home + "/part.KDF)", "Sys:Load KDF End",
                                   "Sys:System init End"}));
  EXPECT_NE(MainVars.DataStart, 0);
  // The file name without folder and extension: "part.KDF" gives "part".
  EXPECT_EQ(Glob.JmSouboru, "part");
}

// A regular file given as the program folder: StartUp returns false, names the path in error, and
// the banner is still logged before the failure.
TEST_F(StartUpTest, AnUnusableProgramFolderStopsTheStart) {
  std::ofstream(Home + "/occupied") << "x";
  std::string error;
  EXPECT_FALSE(StartUp(Home + "/occupied", error));
  EXPECT_NE(error.find(Home + "/occupied"), std::string::npos) << error;
  EXPECT_TRUE(InOrder(LogTexts(), {"-----[", "Err:Program folder FAILED"}));
}

// Default.cfg is read first, so that a drawing named at start-up wins with its own section; a
// drawing or "debug" as the parameter skips the file history, other parameters read it.
TEST_F(StartUpTest, TheParameterDecidesWhatTheFirstShowReads) {
  // "" reads the history and Default.cfg (11); "debug" skips the history; "xdebug" merely contains
  // it and still reads the history; "part.kdf" skips the history and its own SETUP (13) wins over
  // Default.cfg.
  const struct {
    std::string Parameter;
    bool History;
    int SelectSize;
  } cases[] = {{"", true, 11}, {"debug", false, 11}, {"xdebug", true, 11}, {"part.kdf", false, 13}};
  for (const auto& c : cases) {
    std::string error;
    ASSERT_TRUE(StartUp(Home, error)) << error;
    std::ofstream(Home + "/Default.cfg") << "Ver=2.5 beta 10\r\nSETUP\r\n  SelectSize=11\r\nENDSETUP\r\n";
    std::ofstream(Home + "/part.kdf") << "SETUP\r\n  SelectSize=13\r\nENDSETUP\r\nOBJECTS\r\nENDOBJECTS\r\n";
    // Only a drawing gets the folder put in front; "" and the debug words are passed bare.
    FirstShow(c.Parameter.empty() || c.Parameter.find("debug") != std::string::npos ? c.Parameter
                                                                                      : Home + "/" + c.Parameter);
    EXPECT_EQ(InOrder(LogTexts(), {"Sys:Load file history Start"}), c.History) << c.Parameter;
    EXPECT_EQ(Glob.SelectSize, c.SelectSize) << c.Parameter;
    // Each case ends its run so the next StartUp begins fresh; TearDown shuts down once more after
    // the last case.
    ShutDown();
  }
}

// The folder does not exist yet: StartUp creates it with a firstrun marker, FirstShow opens the
// wizard and deletes the marker, and a second run shows no wizard.
TEST_F(StartUpTest, ANewFolderShowsTheWizardOnce) {
  const std::string fresh = Home + "/new";
  std::string error;
  ASSERT_TRUE(StartUp(fresh, error)) << error;
  EXPECT_TRUE(FileExists(fresh + "/firstrun"));
  FirstShow("");
  EXPECT_TRUE(InOrder(LogTexts(), {"Sys:Load file history End", "Sys:FirstRunDg Open", "Sys:FirstRunDg Close",
                                   "Sys:System init End"}));
  EXPECT_FALSE(FileExists(fresh + "/firstrun"));
  ShutDown();
  ASSERT_TRUE(StartUp(fresh, error)) << error;
  FirstShow("");
  EXPECT_FALSE(InOrder(LogTexts(), {"Sys:FirstRunDg Open"}));
}

// A run started with a drawing never read the history; what it opened goes after the file's
// entries instead of replacing them.
TEST_F(StartUpTest, ShutDownWritesTheHistoryWithoutLosingIt) {
  std::string error;
  ASSERT_TRUE(StartUp(Home, error)) << error;
  std::ofstream(Home + "/FileHist") << "/old/a.kdf\r\n/old/b.kdf\r\n";
  std::ofstream(Home + "/part.kdf") << "OBJECTS\r\nENDOBJECTS\r\n";
  FirstShow(Home + "/part.kdf");
  ASSERT_TRUE(ShutDown());
  std::vector<std::string> saved;
  ASSERT_TRUE(ReadTextLines(Home + "/FileHist", saved));
  // The two old entries keep their order and the opened drawing is appended after them.
  EXPECT_EQ(saved, (std::vector<std::string>{"/old/a.kdf", "/old/b.kdf", Home + "/part.kdf"}));
}

TEST_F(StartUpTest, VersionNewsAreShownOnceThenRemoved) {
  // Records each ShowText call as "title|text" so the check below can read the whole text.
  struct TTextDialogs : TDialogHost {
    std::vector<std::string> Shown;
    void ShowText(const std::string& title, const std::string& text) override { Shown.push_back(title + "|" + text); }
  } dialogs;
  std::string error;
  ASSERT_TRUE(StartUp(Home, error)) << error;
  MainVars.Ports.Dialogs = &dialogs;
  // Written with \r\n ends and a single byte for í; the check expects \n ends and í in UTF-8.
  std::ofstream(Home + "/vernews.txt") << "Novinky\r\n- nastaven\xED\r\n";
  ShowVersionNews();
  ShowVersionNews();
  // The second call finds the file gone and shows nothing.
  ASSERT_EQ(dialogs.Shown.size(), 1u);
  EXPECT_NE(dialogs.Shown[0].find("|Novinky\n- nastavení\n"), std::string::npos) << dialogs.Shown[0];
  EXPECT_FALSE(FileExists(Home + "/vernews.txt"));
}

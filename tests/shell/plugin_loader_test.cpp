// Tests of the plug-in loader: which library is loaded, every refusal, crashes while loading.
#include "shell/plugin_loader.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "commands/dispatcher.h"
#include "shell/shell_fixture.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

namespace {

// Records each Message text instead of showing it, so tests can count what the user would be told
// and read it.
struct TMessages : TDialogHost {
  std::vector<std::string> Shown;
  void Message(const std::string& text) override { Shown.push_back(text); }
};

class PlugInLoaderTest : public TempHomeTest {
 protected:
  void SetUp() override {
    // StartUp must succeed in the temporary Home before any test runs. Marks lies beside Home
    // (Home + ".marks"), not inside it. QM_PLANT_MARKS tells the planted libraries where to append
    // their marks.
    TempHomeTest::SetUp();
    std::string error;
    ASSERT_TRUE(StartUp(Home, error)) << error;
    MainVars.Ports.Dialogs = &Dialogs;
    Marks = Home + ".marks";
    setenv("QM_PLANT_MARKS", Marks.c_str(), 1);
  }
  void TearDown() override {
    // ShutDown comes first, so a loaded plug-in is released before its marks file and environment
    // variable disappear.
    ShutDown();
    unsetenv("QM_PLANT_MARKS");
    fs::remove(Marks);
    TempHomeTest::TearDown();
  }

  // A copy of the library at path, mode rw-r--r-- unless changed afterwards.
  static void Plant(const std::string& library, const std::string& path) {
    // Parent folders are created, so plants under sub/, lib/ or Home.lib work. Overwriting lets a
    // later case plant the same path again.
    fs::create_directories(fs::path(path).parent_path());
    fs::copy_file(library, path, fs::copy_options::overwrite_existing);
    // 0644 is writable only by the owner, so a plant passes the writability checks. A case that
    // wants that refusal must change the mode afterwards.
    fs::permissions(path, fs::perms(0644));
  }

  // The marks the planted libraries left, one per line.
  std::string MarksLeft() const {
    std::ifstream in(Marks);
    // An absent marks file gives an empty string, and that empty string is how "nothing ran" is
    // checked.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  bool Logged(const std::string& text) const {
    for (const std::string& line : LogTexts()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  TMessages Dialogs;
  std::string Marks;
};

// Each copy sits where the loader must not look: the working directory, a folder on
// LD_LIBRARY_PATH, a subfolder of Home, and Home itself under names that are not plug-in names.
TEST_F(PlugInLoaderTest, LibrariesOutsideTheProgramFolderOrNotNamedAsPlugInsAreNeverLookedAt) {
  const std::string outside = Home + ".outside";
  Plant(QM_LIB_planted_mark, outside + "/libuser.so");  // the working directory
  Plant(QM_LIB_planted_mark, outside + "/lib/libuser_path.so");
  Plant(QM_LIB_planted_mark, Home + "/sub/libuser.so");
  Plant(QM_LIB_planted_mark, Home + "/libplugin.so");
  Plant(QM_LIB_planted_mark, Home + "/libuser.so.1");
  Plant(QM_LIB_planted_mark, Home + "/USER");
  const fs::path before = fs::current_path();
  // The working directory and LD_LIBRARY_PATH are changed only around LoadPlugIn and are put back
  // straight after it, before anything is checked.
  fs::current_path(outside);
  setenv("LD_LIBRARY_PATH", (outside + "/lib").c_str(), 1);
  LoadPlugIn();
  fs::current_path(before);
  unsetenv("LD_LIBRARY_PATH");
  fs::remove_all(outside);
  // Empty marks mean no copy's constructor ran, so nothing was loaded. Nothing may be logged as an
  // error or shown either: ignoring these files must be silent.
  EXPECT_EQ(MarksLeft(), "");
  EXPECT_FALSE(PlugInLoaded());
  EXPECT_FALSE(Logged("Err:"));
  EXPECT_TRUE(Dialogs.Shown.empty());
}

// Each case: the planted library must not run, and the refusal names it and why.
TEST_F(PlugInLoaderTest, EveryRefusalIsLoggedAndToldWithoutRunningTheLibrary) {
  // Plant prepares one refusal in the given Home and returns the path that the log and the message
  // must name. Reason is the text expected after that path in the log line.
  struct TCase {
    const char* What;
    std::function<std::string(const std::string& home)> Plant;  // returns the refused path
    const char* Reason;
  };
  const std::vector<TCase> cases = {
      {"group-writable", [](const std::string& home) {
         Plant(QM_LIB_planted_mark, home + "/libuser.so");
         fs::permissions(home + "/libuser.so", fs::perms(0664));
         return home + "/libuser.so";
       }, "writable by group or others"},
      {"world-writable", [](const std::string& home) {
         Plant(QM_LIB_planted_mark, home + "/libuser.so");
         fs::permissions(home + "/libuser.so", fs::perms(0646));
         return home + "/libuser.so";
       }, "writable by group or others"},
      {"group-writable program folder", [](const std::string& home) {
         Plant(QM_LIB_planted_mark, home + "/libuser.so");
         // The library itself is sound here. It is the folder, made 0770 so its group can write
         // into it, that must cause the refusal.
         fs::permissions(home, fs::perms(0770));
         return home + "/libuser.so";
       }, "the program folder"},
      {"FIFO", [](const std::string& home) {
         // The FIFO and folder cases use names containing USER, so the cleanup loop at the top of
         // each case removes them.
         mkfifo((home + "/USERx.so").c_str(), 0600);
         return home + "/USERx.so";
       }, "not a regular file"},
      {"folder", [](const std::string& home) {
         fs::create_directory(home + "/USERdir.so");
         return home + "/USERdir.so";
       }, "not a regular file"},
      {"symbolic link", [](const std::string& home) {
         // The real library lies outside Home, in Home.lib. Only the link to it is inside the
         // program folder.
         Plant(QM_LIB_planted_mark, home + ".lib/real.so");
         fs::create_symlink(home + ".lib/real.so", home + "/libuser.so");
         return home + "/libuser.so";
       }, "a symbolic link"},
      {"no interface version", [](const std::string& home) {
         Plant(QM_LIB_planted_no_version, home + "/libuser.so");
         return home + "/libuser.so";
       }, "no interface version"},
      {"another interface version", [](const std::string& home) {
         Plant(QM_LIB_planted_other_version, home + "/libuser.so");
         return home + "/libuser.so";
       }, "built for another interface version"},
      {"LoadFunctionAdr throws", [](const std::string& home) {
         // This variant passes every check and has LoadFunctionAdr called, which throws. The
         // exception's text becomes part of the logged reason.
         Plant(QM_LIB_planted_throws, home + "/libuser.so");
         return home + "/libuser.so";
       }, "LoadFunctionAdr failed: planted failure"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case starts clean. Home.lib and any entry with USER in its name or named libuser.so are
    // removed, Home goes back to 0700, and the marks and shown messages are cleared.
    fs::remove_all(Home + ".lib");
    for (const auto& entry : fs::directory_iterator(Home)) {
      if (entry.path().filename().string().find("USER") != std::string::npos ||
          entry.path().filename() == "libuser.so")
        fs::remove_all(entry.path());
    }
    fs::permissions(Home, fs::perms(0700));
    fs::remove(Marks);
    Dialogs.Shown.clear();
    const std::string path = c.Plant(Home);
    LoadPlugIn();
    // Home's mode is reset again straight after loading, because the program-folder case changes
    // Home itself.
    fs::permissions(Home, fs::perms(0700));
    EXPECT_FALSE(PlugInLoaded());
    EXPECT_EQ(MainVars.UserCmd, nullptr);
    // A library refused after loading ran its constructor at most, never an export.
    EXPECT_EQ(MarksLeft().find("constructor"), std::string::npos);
    // The LoadFunctionAdr mark must appear in the throwing case and in no other, since only that
    // library reaches the export call.
    EXPECT_EQ(MarksLeft().find("LoadFunctionAdr") != std::string::npos, std::string(c.What) == "LoadFunctionAdr throws");
    // Each refusal is logged as "Err:Plug-in not loaded (<path>): <reason>" and told in exactly
    // one message that names the path.
    EXPECT_TRUE(Logged("Err:Plug-in not loaded (" + path + "): " + c.Reason));
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_NE(Dialogs.Shown[0].find(path), std::string::npos);
  }
  fs::remove_all(Home + ".lib");
}

TEST_F(PlugInLoaderTest, ALibraryOwnedByAnotherUserIsRefused) {
  // Only root can hand a file to another owner, so without root the test is skipped. The copy is
  // given uid and gid 65534.
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  Plant(QM_LIB_planted_mark, Home + "/libuser.so");
  ASSERT_EQ(chown((Home + "/libuser.so").c_str(), 65534, 65534), 0);
  LoadPlugIn();
  // Empty marks: the library was refused before its constructor ran.
  EXPECT_EQ(MarksLeft(), "");
  EXPECT_TRUE(Logged("Err:Plug-in not loaded (" + Home + "/libuser.so): owned by another user"));
}

// Only the first name in byte order is the plug-in; it is loaded at the first show and released
// first at shutdown, and its commands run.
TEST_F(PlugInLoaderTest, TheFirstCandidateIsLoadedAtTheFirstShowAndTheOthersAreNot) {
  // In byte order the upper-case 'U' (0x55) sorts before 'l' (0x6c), so USER_a.so is the first
  // candidate. The minimal library is loaded, and the mark library is refused as a second plug-in.
  Plant(QM_LIB_planted_minimal, Home + "/USER_a.so");
  Plant(QM_LIB_planted_mark, Home + "/libuser_b.so");
  FirstShow("");
  EXPECT_TRUE(PlugInLoaded());
  // The load, the refusal of the other candidate and the end of system init must be logged in this
  // order.
  EXPECT_TRUE(InOrder(LogTexts(), {"Sys:Plug-in loaded " + Home + "/USER_a.so (QmPlugInVersion UserCmd)",
                                   "Err:Plug-in not loaded (" + Home + "/libuser_b.so): only one plug-in is loaded",
                                   "Sys:System init End"}));
  // No marks yet: the minimal build has no constructor mark, and the mark library was never
  // loaded.
  EXPECT_EQ(MarksLeft(), "");
  // The marker file, which the crash test shows is left behind by a load that dies, is absent once
  // loading has finished.
  EXPECT_FALSE(FileExists(Home + "/" + PlugInMarkerName));
  TypeText("USER7");
  EnterKey();
  // Typing USER7 and pressing Enter ran the plug-in's UserCmd export, the only thing that left a
  // mark.
  EXPECT_EQ(MarksLeft(), "UserCmd\n");
  EXPECT_FALSE(MainVars.FileSaved);
  EscapeKey();  // without the records it cannot end its command itself
  ShutDown();
  // ShutDown releases the plug-in, and that release is logged before the program's end line.
  EXPECT_FALSE(PlugInLoaded());
  EXPECT_TRUE(InOrder(LogTexts(), {"Sys:Plug-in released", "Quillmark END"}));
}

// A library that kills the program while it loads: the next start names it and runs without it
// until the file changes.
TEST_F(PlugInLoaderTest, ACrashWhileLoadingIsReportedAtTheNextStartUntilTheFileChanges) {
  // The three crash variants abort in the constructor, in LoadFunctionAdr and in LoadVarAdr. Each
  // one is planted at the same path in turn.
  for (const char* library : {QM_LIB_planted_crash_ctor, QM_LIB_planted_crash_functions, QM_LIB_planted_crash_vars}) {
    SCOPED_TRACE(library);
    const std::string path = Home + "/libuser.so";
    Plant(library, path);
    fs::remove(Home + "/" + PlugInMarkerName);
    // EXPECT_EXIT runs LoadPlugIn in a child process that must die by SIGABRT. The marker the
    // child wrote before dying stays in the folder for this process to find.
    EXPECT_EXIT(LoadPlugIn(), ::testing::KilledBySignal(SIGABRT), "");
    ASSERT_TRUE(FileExists(Home + "/" + PlugInMarkerName));
    Dialogs.Shown.clear();
    // This second try runs in the test process. The marker makes the loader refuse without
    // loading, log the reason and show one message.
    LoadPlugIn();
    EXPECT_FALSE(PlugInLoaded());
    EXPECT_TRUE(Logged("Err:Plug-in not loaded (" + path + "): the last start ended while loading it"));
    EXPECT_EQ(Dialogs.Shown.size(), 1u);
    std::ofstream(path, std::ios::app) << '\n';  // a changed file is tried again
    // Once the file has changed, it is loaded again and crashes again. So the refusal holds only
    // while the file stays the same.
    EXPECT_EXIT(LoadPlugIn(), ::testing::KilledBySignal(SIGABRT), "");
  }
}

}  // namespace

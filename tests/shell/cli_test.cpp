// End-to-end tests of quillmark-cli: scripted sessions against their expected logs, exit statuses,
// the --log echo and the log file.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/golden.h"
#include "shell_fixture.h"

namespace {

const std::string Cli = QM_CLI_PATH;
const std::string ScriptsDir = QM_SCRIPTS_DIR;

struct CliRun {
  int Status = -1;
  std::vector<std::string> Out;  // standard output, one entry per line
  std::string Err;
};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "[hh:nn:ss.zzz] text" -> "text"
std::string WithoutTime(const std::string& entry) {
  return entry.size() > 15 && entry[0] == '[' && entry[13] == ']' ? entry.substr(15) : entry;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class CliTest : public TempHomeTest {
 protected:
  // Runs quillmark-cli in the program folder with the given arguments and standard input.
  // Whatever happens, the run is stopped after 20 s (status 124), so that a hang fails the test.
  // The program sees the tests' fixed font folder only.
  CliRun RunCli(const std::string& args, const std::string& input = "", const std::string& stdinPath = ".stdin") {
    std::ofstream(Home + "/.stdin") << input;
    const std::string command = "cd '" + Home + "' && FONTCONFIG_FILE='" QM_TEST_FONTS_CONF "' timeout 20 '" + Cli +
                                "' " + args + " < " + stdinPath + " > .stdout 2> .stderr";
    const int raw = std::system(command.c_str());
    CliRun run;
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.Out = SplitLines(ReadBytes(Home + "/.stdout"));
    run.Err = ReadBytes(Home + "/.stderr");
    return run;
  }

  std::string HomeArg() const { return "--home '" + Home + "'"; }

  // The saved log file's entries without time stamps.
  std::vector<std::string> SavedLog() {
    const std::vector<std::string> files = FilesIn(Home + "/Logs");
    EXPECT_EQ(files.size(), 1u);
    std::vector<std::string> lines;
    if (files.size() == 1) {
      EXPECT_TRUE(ReadTextLines(Home + "/Logs/" + files[0], lines));
    }
    for (std::string& line : lines) line = WithoutTime(line);
    return lines;
  }
};

}  // namespace

TEST_F(CliTest, LogEchoesTheLineCommandInOrder) {
  const CliRun run = RunCli("--log " + HomeArg(), "LINE\n0 0\n10 10\n:esc\n");
  EXPECT_EQ(run.Status, 0) << run.Err;
  std::vector<std::string> echoed;
  for (const std::string& line : run.Out) echoed.push_back(WithoutTime(line));
  EXPECT_TRUE(InOrder(echoed, {"Usr:LINE", "Sys:ComLine Start", "Sys:LineTo La:68 X:10 Y:10",
                               "Sys:ComLine End", "Quillmark END"}));
  EXPECT_EQ(echoed.front().rfind("-----[", 0), 0u);
  EXPECT_EQ(echoed, SavedLog());  // the echo and the file hold the same entries
}

TEST_F(CliTest, WithoutLogNothingIsPrintedButTheFileIsWritten) {
  const CliRun run = RunCli(HomeArg(), "POINT\n2 3\n");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(run.Out.empty());
  EXPECT_EQ(FilesIn(Home + "/Logs").size(), 1u);
  EXPECT_EQ(FilesIn(Home + "/Logs")[0].rfind("Quillmark-", 0), 0u);
  EXPECT_TRUE(InOrder(SavedLog(), {"Sys:PointTo La:68 X:2 Y:3", "Quillmark END"}));
}

// Inputs that once blocked the runner, spun forever or were silently passed over (pipes, devices,
// folders, a parameter that is not a drawing) end at once with their status and a reason too.
TEST_F(CliTest, ExitStatuses) {
  ASSERT_EQ(mkfifo((Home + "/pipe.qms").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((Home + "/pipe.kdf").c_str(), 0600), 0);
  ASSERT_TRUE(MakeDirs(Home + "/folder.qms"));
  ASSERT_TRUE(MakeDirs(Home + "/folder.kdf"));
  std::ofstream(Home + "/notes.txt") << "x";
  const struct {
    const char* args;
    const char* input;
    int status;
    const char* err;
  } cases[] = {
      {"", "# nothing to do\n", 0, ""},
      {"", ":yes\n", 1, "line 1: :yes was not used"},
      {"", "POINT\n:dialog TextDg a=1\n", 1, "line 2: :dialog TextDg was not used"},
      {"", ":foo\n", 1, "line 1: :foo: unknown script command :foo"},
      {"", "LINE\n:click 1e300 2\n", 1, "line 2: :click 1e300 2: the point has no pixel in the current view"},
      {"", ":snapshot /nonexistent/a.png\n", 1, "line 1: :snapshot /nonexistent/a.png: cannot write"},
      {"", "EXIT\nPOINT\n", 1, "line 2: POINT: the program was closed by EXIT"},
      {"--bogus", "", 2, "unknown option --bogus"},
      {"--script", "", 2, "--script needs a value"},
      {"--script /nonexistent/s.qms", "", 2, "cannot read the script /nonexistent/s.qms: file not exist"},
      {"a.kdf b.kdf", "", 2, "more than one drawing"},
      {"--script pipe.qms", "", 2, "cannot read the script pipe.qms: not a regular file"},
      {"--script /dev/zero", "", 2, "cannot read the script /dev/zero: not a regular file"},
      {"--script folder.qms", "", 2, "cannot read the script folder.qms: it is a folder"},
      {"notes.txt", "", 2, "notes.txt is not a .kdf drawing"},
      {"pipe.kdf", "", 2, "cannot open the drawing pipe.kdf: not a regular file"},
      {"folder.kdf", "", 2, "cannot open the drawing folder.kdf: it is a folder"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(HomeArg() + " " + c.args, c.input);
    EXPECT_EQ(run.Status, c.status) << c.args << " / " << c.input << run.Err;
    EXPECT_NE(run.Err.find(c.err), std::string::npos) << c.args << " / " << c.input << " gave: " << run.Err;
  }
  // Standard input that never ends its line stops at the line limit; the line is quoted printable.
  const CliRun endless = RunCli(HomeArg(), "", "/dev/zero");
  EXPECT_EQ(endless.Status, 1);
  EXPECT_NE(endless.Err.find("line 1: \\x00\\x00"), std::string::npos) << endless.Err.substr(0, 100);
  EXPECT_NE(endless.Err.find("the line is longer than 65536 bytes"), std::string::npos);
}

TEST_F(CliTest, AByteOrderMarkBeforeTheFirstLineIsNotPartOfIt) {
  std::ofstream(Home + "/bom.qms") << "\xEF\xBB\xBFPOINT\n1 2\n";
  const CliRun run = RunCli(HomeArg() + " --script bom.qms");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(InOrder(SavedLog(), {"Usr:POINT", "Sys:PointTo La:68 X:1 Y:2"}));
}

// Text quoted from a file reaches the terminal and the log file with its control characters shown,
// never as an escape sequence.
TEST_F(CliTest, ControlCharactersFromAFileAreLoggedAsHex) {
  std::ofstream(Home + "/esc.kdf", std::ios::binary) << "OBJECTS\r\nPOINT\r\nStart x=\x1B[2J y=0\r\nENDPOINT\r\nENDOBJECTS\r\n";
  const CliRun run = RunCli("--log " + HomeArg() + " esc.kdf");
  EXPECT_EQ(run.Status, 0) << run.Err;
  std::string out;
  for (const std::string& line : run.Out) out += line + "\n";
  EXPECT_EQ(out.find('\x1B'), std::string::npos);
  EXPECT_NE(out.find("(Start x=\\x1B[2J y=0)"), std::string::npos) << out;
  EXPECT_TRUE(InOrder(SavedLog(), {"(Start x=\\x1B[2J y=0)"}));
}

TEST_F(CliTest, ALogFileThatCannotBeWrittenFailsTheRun) {
  std::ofstream(Home + "/Logs") << "a file where the log folder should be";
  const CliRun run = RunCli(HomeArg(), "POINT\n1 1\n");
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("Err:Save log FAILED"), std::string::npos) << run.Err;
}

// EXIT, and the end of the script acting as EXIT, ask the save question: a queued :yes saves the
// drawing (here through SAVEAS's file dialog), with nothing queued it is given up and logged so.
TEST_F(CliTest, ExitAndTheScriptsEndAskToSave) {
  const struct {
    const char* input;
    const char* file;  // written when not empty
    const char* logged;
  } cases[] = {
      {"LINE\n0 0\n10 10\n:esc\n:yes\n:file exit.kdf\nEXIT\n", "exit.kdf", "Usr:Yes"},
      {"LINE\n0 0\n10 10\n:esc\n:yes\n:file end.kdf\n", "end.kdf", "Usr:Yes"},
      {"LINE\n0 0\n10 10\n:esc\n", "", "Usr:No (nothing queued)"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(HomeArg(), c.input);
    EXPECT_EQ(run.Status, 0) << c.input << run.Err;
    if (*c.file != 0) {
      EXPECT_TRUE(FileExists(Home + "/" + c.file)) << c.input;
    }
    const std::vector<std::string> log = SavedLog();
    EXPECT_NE(std::find(log.begin(), log.end(), c.logged), log.end()) << c.input;
    std::filesystem::remove_all(Home + "/Logs");
  }
}

TEST_F(CliTest, AnUnusableHomeIsBadUsage) {
  std::ofstream(Home + "/file") << "x";
  const CliRun run = RunCli("--home '" + Home + "/file/qm'", "");
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Err.find("cannot create the program folder"), std::string::npos) << run.Err;
}

TEST_F(CliTest, HomeFromTheEnvironmentAndDefaultsInstalledOnce) {
  std::ofstream(Home + "/.script") << "POINT\n1 1\n";
  const std::string command =
      "cd '" + Home + "' && QUILLMARK_HOME='" + Home + "/qm' '" + Cli + "' --script .script > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(FileExists(Home + "/qm/ComSet.cfg"));
  std::ofstream(Home + "/qm/ComSet.cfg") << "STARTCOM\r\nLINE=Line==TRUE\r\n";  // the user's own table
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadBytes(Home + "/qm/ComSet.cfg"), "STARTCOM\r\nLINE=Line==TRUE\r\n");
}

// Every tests/scripts/NAME.qms runs in a fresh program folder; the log entries after start-up (time
// stamps removed, the folder shown as <home>) must equal NAME.log.expected, and each drawing FILE.kdf
// the script saved must equal NAME.FILE.kdf.expected (build, date and time of the save masked), and
// each exported file (".nc", ".ncp", ".dxf", ".plt") or text (".txt", the clipboard saved) NAME.FILE.expected
// byte for byte, so a session is judged by what it made and not only by what it logged. A golden
// file the session did not write fails too.
// A file NAME.input.FILE beside the script is copied into the folder as FILE first (the files a
// session imports); a script named plugin_* runs with the sample plug-in in the folder.
class ScriptGoldenTest : public CliTest, public ::testing::WithParamInterface<std::string> {};

namespace {

std::vector<std::string> ScriptNames() {
  std::vector<std::string> names;
  for (const std::string& file : FilesIn(ScriptsDir)) {
    if (file.size() > 4 && file.substr(file.size() - 4) == ".qms")
      names.push_back(file.substr(0, file.size() - 4));
  }
  return names;
}

std::vector<std::string> SessionPart(const std::vector<std::string>& log, const std::string& home) {
  std::vector<std::string> session;
  bool started = false;
  for (std::string line : log) {
    if (started) {
      for (size_t at = line.find(home); at != std::string::npos; at = line.find(home, at))
        line.replace(at, home.size(), "<home>");
      session.push_back(line);
    }
    started = started || line.find("System init End") != std::string::npos;
  }
  return session;
}

// A saved drawing with the build label, date and time of its header masked.
std::string WithHeaderMasked(const std::string& file) {
  std::string masked;
  std::istringstream in(file);
  bool header = true;
  for (std::string line; std::getline(in, line, '\n');) {
    header = header && line.rfind("OBJECTS", 0) != 0;
    if (header && line.rfind("Ver=", 0) == 0) line = "Ver=<build>\r";
    if (header && line.rfind("Date=", 0) == 0) line = "Date=<date>\r";
    if (header && line.rfind("Time=", 0) == 0) line = "Time=<time>\r";
    masked += line + "\n";
  }
  return masked;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The files a session makes that are compared with goldens: drawings and exports.
bool IsMadeFile(const std::string& file) {
  for (const char* ext : {".kdf", ".nc", ".ncp", ".dxf", ".plt", ".txt"})
    if (EndsWith(file, ext)) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

TEST_P(ScriptGoldenTest, SessionLogMatches) {
  const std::string base = ScriptsDir + "/" + GetParam();
  const std::string inputPrefix = GetParam() + ".input.";
  std::vector<std::string> inputs;
  for (const std::string& file : FilesIn(ScriptsDir)) {
    if (file.rfind(inputPrefix, 0) != 0) continue;
    inputs.push_back(file.substr(inputPrefix.size()));
    std::ofstream(Home + "/" + inputs.back(), std::ios::binary) << ReadBytes(ScriptsDir + "/" + file);
  }
  if (GetParam().rfind("plugin_", 0) == 0) {
    std::filesystem::copy_file(QM_LIB_libuser_sample, Home + "/libuser_sample.so");
  }
  const CliRun run = RunCli(HomeArg() + " --script '" + base + ".qms'");
  EXPECT_EQ(run.Status, 0) << run.Err;
  const std::string actual = Joined(SessionPart(SavedLog(), Home));
  ExpectGoldenBytes(base + ".log.expected", actual);

  std::vector<std::string> saved;
  for (const std::string& file : FilesIn(Home)) {
    if (!IsMadeFile(file) || std::find(inputs.begin(), inputs.end(), file) != inputs.end()) continue;
    saved.push_back(file);
    const std::string bytes = ReadBytes(Home + "/" + file);
    ExpectGoldenBytes(base + "." + file + ".expected", EndsWith(file, ".kdf") ? WithHeaderMasked(bytes) : bytes);
  }
  const std::string prefix = GetParam() + ".";
  for (const std::string& golden : FilesIn(ScriptsDir)) {
    if (golden.rfind(prefix, 0) != 0 || !EndsWith(golden, ".expected") || EndsWith(golden, ".log.expected")) continue;
    const std::string file = golden.substr(prefix.size(), golden.size() - prefix.size() - 9);  // ".expected"
    EXPECT_NE(std::find(saved.begin(), saved.end(), file), saved.end())
        << GetParam() << " did not save " << file << " (golden " << golden << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptGoldenTest, ::testing::ValuesIn(ScriptNames()),
                         [](const auto& info) { return info.param; });

// The settings a workshop set in Default.cfg reach every drawing it saves.
TEST_F(CliTest, DefaultCfgReachesASavedDrawing) {
  std::ofstream(Home + "/Default.cfg")
      << "Ver=2.5 beta 10\r\nSETUP\r\n  PACKED\r\n  SelectSize=11\r\n  GridDistX=2,5\r\n  GCodeEdit=/usr/bin/ed\r\n"
         "  Layer65=Mat,0,255,1\r\nENDSETUP\r\n";
  const CliRun run = RunCli(HomeArg(), ":file a.kdf\nSAVEAS\n");
  EXPECT_EQ(run.Status, 0) << run.Err;
  const std::string saved = ReadBytes(Home + "/a.kdf");
  for (const char* line : {"  SelectSize=11\r\n", "  GridDistX=2.5\r\n", "  GCodeEdit=/usr/bin/ed\r\n",
                           "  Layer65Show=FALSE\r\n  Layer65Color=255\r\n  Layer65Apply=TRUE\r\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line;
  }
}

// A customer's drawing may carry the settings it was made with, but not the workshop's editor,
// backup folder or update checks.
TEST_F(CliTest, ADrawingCannotSetTheWorkshopsProgramsAndFolders) {
  std::ofstream(Home + "/b.kdf") << "SETUP\r\n  SelectSize=13\r\n  GCodeEdit=/tmp/evil\r\n  BakFilesDir=/tmp\r\n"
                                    "  CheckUpdates=FALSE\r\nENDSETUP\r\nOBJECTS\r\nENDOBJECTS\r\n";
  const CliRun run = RunCli(HomeArg(), ":file b.kdf\nOPEN\nSAVE\n");
  EXPECT_EQ(run.Status, 0) << run.Err;
  const std::string saved = ReadBytes(Home + "/b.kdf");
  for (const char* line : {"  SelectSize=13\r\n", "  GCodeEdit=\r\n", "  BakFilesDir=\r\n", "  CheckUpdates=TRUE\r\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line;
  }
}

TEST_F(CliTest, SetSavesDefaultCfgWholeEachTime) {
  const CliRun run = RunCli(HomeArg(), ":dialog SetDg EditMaxUndo=7 TabSet=TRUE BtnSave=TRUE\nSET\n"
                                       ":dialog SetDg EditDecimalNum=5 BtnSave=TRUE cancel\nSET\n");
  EXPECT_EQ(run.Status, 0) << run.Err;
  std::vector<std::string> cfg;
  ASSERT_TRUE(ReadTextLines(Home + "/Default.cfg", cfg));
  EXPECT_EQ(cfg.front(), "Ver=2.5 beta 10");
  EXPECT_EQ(std::count(cfg.begin(), cfg.end(), "SETUP"), 1);
  EXPECT_NE(std::find(cfg.begin(), cfg.end(), "  MaxUndo=7"), cfg.end());
  EXPECT_NE(std::find(cfg.begin(), cfg.end(), "  DecNum=5"), cfg.end());  // the button saves, even before Cancel
  EXPECT_TRUE(InOrder(SavedLog(), {"Sys:ComSet Start", "Sys:ConfigDg Open", "Usr:Save CFG", "Sys:Save CFG Start",
                                   "Sys:Save CFG End", "Usr:ok", "Sys:ConfigDg close", "Sys:ComSet End",
                                   "Usr:Save CFG", "Usr:cancel", "Sys:ConfigDg close"}));
}

// Tried as a new user would: a new folder, the wizard answered at the top of the script, SET, a
// restart: the settings are back.
TEST_F(CliTest, ANewUsersSettingsSurviveARestart) {
  const std::string home = "--home '" + Home + "/new'";
  CliRun run = RunCli(home, ":dialog FirstRunDg RBtnGridType2=TRUE RBtnGuiStyle3=TRUE\n"
                            ":dialog SetDg EditMaxUndo=9 EditDistGridX=4 BtnSave=TRUE\nSET\n");
  EXPECT_EQ(run.Status, 0) << run.Err;
  std::vector<std::string> style;
  ASSERT_TRUE(ReadTextLines(Home + "/new/Style", style));
  EXPECT_EQ(style, std::vector<std::string>{"Luna"});
  EXPECT_FALSE(FileExists(Home + "/new/firstrun"));

  run = RunCli(home + " --log", ":file a.kdf\nSAVEAS\n");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_FALSE(InOrder(run.Out, {"Sys:FirstRunDg Open"}));
  const std::string saved = ReadBytes(Home + "/a.kdf");
  for (const char* line : {"  GridType=2\r\n", "  MaxUndo=9\r\n", "  GridDistX=4\r\n", "  CursorType=1\r\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line;
  }
}

// A drawing with a contour and a pocket (its rough and finishing sub-operations after it), driven
// through the operations panel: deleting the contour before the pocket must leave the sub-operations
// naming the pocket; deleting the pocket removes three records and its toolpaths; UNDO brings them
// back; a tool change on the pocket's layer puts the pocket (never a sub-operation) on the
// regeneration list.
class OpScriptTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    WriteTextBytes(Home + "/ops.kdf", ReadBytes(std::string(QM_TEST_DATA_DIR) + "/kdf/ops_pocket.kdf"));
  }
  static void WriteTextBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Saved(const std::string& name) { return ReadBytes(Home + "/" + name); }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(OpScriptTest, DeletingThroughThePanelRenumbersAndUndoBringsTheOperationBack) {
  const CliRun run = RunCli(HomeArg() + " ops.kdf",
                            ":oppanel 1\nOPDELETE\n:file first.kdf\nSAVEAS\n"
                            ":oppanel 1\nOPDELETE\n:file second.kdf\nSAVEAS\n"
                            "UNDO\n:file undone.kdf\nSAVEAS\n");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string first = Saved("first.kdf");
  EXPECT_TRUE(Has(first, "CAMOPLIST\r\n  OpName=Kapsa\r\n  OpStatus=0\r\n  OpMID=-1\r\n"));
  EXPECT_TRUE(Has(first, "  OpName=Pocket rough\r\n  OpStatus=0\r\n  OpMID=0\r\n"));
  EXPECT_TRUE(Has(first, "  OpName=Pocket fin\r\n  OpStatus=0\r\n  OpMID=0\r\n"));
  EXPECT_FALSE(Has(first, "x=-1.0 y=-1.0")) << "the contour's toolpath went with it";
  EXPECT_TRUE(Has(first, "  OpChild=0\r\n    Layer=T2")) << "the pocket's links follow its number";
  EXPECT_TRUE(Has(first, "  GROUP\r\n  OpChild=1\r\n"));
  const std::string second = Saved("second.kdf");
  EXPECT_FALSE(Has(second, "CAMOPLIST"));
  EXPECT_FALSE(Has(second, "x=5.0 y=5.0")) << "the pocket's toolpath went with it";
  EXPECT_EQ(Saved("undone.kdf").substr(Saved("undone.kdf").find("CAMOPLIST")), first.substr(first.find("CAMOPLIST")));
  const std::vector<std::string> log = SavedLog();
  EXPECT_TRUE(InOrder(log, {"Usr:Select Op (OpNum:0 OpName:Kontura, ItemIndex:0, SubOpsCnt:0)",
                            "Sys:ComCamOpDelete Start (OpNum:0, OpName:Kontura)", "Sys:ComCamOpDelete End",
                            "Usr:Select Op (OpNum:0 OpName:Kapsa, ItemIndex:0, SubOpsCnt:2)",
                            "Sys:ComCamOpDelete Start (OpNum:0, OpName:Kapsa)",
                            "Sys:Delete SubOp (OpNum:2, OpName:Pocket fin)",
                            "Sys:Delete SubOp (OpNum:1, OpName:Pocket rough)", "Sys:ComCamOpDelete End"}));
}

TEST_F(OpScriptTest, WithoutAnOperationChosenDeleteRefuses) {
  const CliRun run = RunCli(HomeArg() + " ops.kdf", ":ok\nOPDELETE\n:oppanel 3\n");
  EXPECT_EQ(run.Status, 1);
  EXPECT_TRUE(Has(run.Err, "the panel shows 2 operations, no item 3")) << run.Err;
  EXPECT_TRUE(InOrder(SavedLog(), {"Err:CamOpDelete FAILED, no op selected"}));
}

TEST_F(OpScriptTest, AToolChangeMarksTheLayersOperationsButNotSubOperations) {
  const CliRun run = RunCli(HomeArg() + " ops.kdf",
                            ":dialog ToolDg TabT2=TRUE CellA1=1.5 CellB1=? CellC1=5 CellD1=10000\nTOOL\n"
                            ":file tool.kdf\nSAVEAS\n");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::vector<std::string> log = SavedLog();
  EXPECT_TRUE(InOrder(log, {"Ops:Adding OpNum:1 to regen"}));
  EXPECT_FALSE(InOrder(log, {"Ops:Adding OpNum:2 to regen"}));
  EXPECT_FALSE(InOrder(log, {"Ops:Adding OpNum:0 to regen"}));
  const std::string saved = Saved("tool.kdf");
  EXPECT_TRUE(Has(saved, "  OpName=Kapsa\r\n  OpStatus=1\r\n")) << saved.substr(0, 900);
  EXPECT_TRUE(Has(saved, ";1.5;2\r\n  OpName=Pocket rough")) << saved.substr(0, 900);
}

// Tool layers deleted, inserted and exchanged from the layers dialog on a drawing with records on
// T1..T5 (a T5 and a T3 record inside a group), T63, T64 and Mat and the default tools (tool n is
// 0.2·n mm wide): the saved drawing's records and tools must have moved together.
class LayerOpsTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    std::ofstream(Home + "/layers.kdf", std::ios::binary)
        << ReadBytes(std::string(QM_TEST_DATA_DIR) + "/kdf/layer_ops.kdf");
  }
  // The records in file order as layer:x, a group's members in parentheses.
  static std::string Records(const std::string& file) {
    std::string summary, layer;
    std::istringstream in(file);
    bool objects = false;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::string word = line.substr(std::min(line.find_first_not_of(' '), line.size()));
      objects = (objects || word == "OBJECTS") && word != "ENDOBJECTS";
      if (!objects) continue;
      if (word == "GROUP") summary += "( ";
      if (word == "ENDGROUP") summary += ") ";
      if (word.rfind("Layer=", 0) == 0) layer = word.substr(6);
      if (word.rfind("Start x=", 0) == 0) summary += layer + ":" + word.substr(8, word.find(".0 ") - 8) + " ";
    }
    return summary;
  }
  // The widths of tools 1..5, 63 and 64 from the TOOLS section.
  static std::string Tools(const std::string& file) {
    std::string summary;
    for (int n : {1, 2, 3, 4, 5, 63, 64}) {
      const std::string key = "\n  T" + std::to_string(n) + "=";
      const size_t at = file.find(key, file.find("\nTOOLS"));
      if (at == std::string::npos) return summary + "no T" + std::to_string(n);
      std::istringstream fields(file.substr(at + key.size(), file.find('\r', at) - at - key.size()));
      std::string name, material, width;
      std::getline(fields, name, ',');
      std::getline(fields, material, ',');
      std::getline(fields, width, ',');
      summary += std::to_string(n) + ":" + width + " ";
    }
    return summary;
  }
};

TEST_F(LayerOpsTest, RecordsAndToolsMoveTogether) {
  const std::string asIs = "T1:1 T2:2 T3:3 T4:4 ( T5:5 T3:3 ) T63:63 T64:64 Mat:65 ";
  const std::string toolsAsIs = "1:0.2 2:0.4 3:0.6 4:0.8 5:1.0 63:12.6 64:12.8 ";
  const struct {
    const char* Answer;  // the dialog's answer and the queued answers before LAYER
    std::string Records, Tools;
    const char* Logged;  // a line the run logs
  } cases[] = {
      {"BtnDelete=T3\n:yes", "T1:1 T2:2 T3:4 ( T4:5 ) T62:63 T63:64 Mat:65 ",
       "1:0.2 2:0.4 3:0.8 4:1.0 5:1.2 63:12.8 64:12.8 ", "Usr:delete layer"},
      {"BtnDelete=T3\n:no", asIs, toolsAsIs, "Usr:delete layer"},
      {"BtnDelete=t5\n:yes", "T1:1 T2:2 T3:3 T4:4 ( T3:3 ) T62:63 T63:64 Mat:65 ",
       "1:0.2 2:0.4 3:0.6 4:0.8 5:1.2 63:12.8 64:12.8 ", "Usr:delete layer"},
      {"BtnInsert=T63\n:yes", "T1:1 T2:2 T3:3 T4:4 ( T5:5 T3:3 ) T64:63 Mat:65 ",
       "1:0.2 2:0.4 3:0.6 4:0.8 5:1.0 63:12.6 64:12.6 ", "Usr:insert layer"},
      {"BtnInsert=T1\n:yes", "T2:1 T3:2 T4:3 T5:4 ( T6:5 T4:3 ) T64:63 Mat:65 ",
       "1:0.2 2:0.2 3:0.4 4:0.6 5:0.8 63:12.4 64:12.6 ", "Usr:insert layer"},
      {"BtnInsert=T64\n:no", asIs, toolsAsIs, "Usr:insert layer"},
      {"\"BtnChange=T1 T2\"", "T2:1 T1:2 T3:3 T4:4 ( T5:5 T3:3 ) T63:63 T64:64 Mat:65 ",
       "1:0.4 2:0.2 3:0.6 4:0.8 5:1.0 63:12.6 64:12.8 ", "Usr:Change layer"},
      {"\"BtnChange=T3 T3\"", asIs, toolsAsIs, "Usr:Change layer"},
      {"BtnDelete=T65", asIs, toolsAsIs, "Err:Invalid layer, T0"},
      {"BtnDelete=Mat", asIs, toolsAsIs, "Err:Invalid layer, T0"},
      {"BtnDelete=", asIs, toolsAsIs, "Err:Invalid layer, T0"},
      {"\"BtnChange=T1 T65\"", asIs, toolsAsIs, "Err:Invalid layer2, T0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Answer);
    std::filesystem::remove_all(Home + "/Logs");
    std::filesystem::remove(Home + "/out.kdf");
    const CliRun run = RunCli(HomeArg() + " layers.kdf",
                              std::string(":dialog ViewDg ") + c.Answer + "\nLAYER\n:file out.kdf\nSAVEAS\n");
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string saved = ReadBytes(Home + "/out.kdf");
    EXPECT_EQ(Records(saved), c.Records);
    EXPECT_EQ(Tools(saved), c.Tools);
    EXPECT_TRUE(InOrder(SavedLog(), {"Sys:ViewDg Open", c.Logged, "Usr:ok", "Sys:ViewDg close"}));
  }
  // An invalid first layer ends the exchange before the second is asked.
  std::filesystem::remove_all(Home + "/Logs");
  ASSERT_EQ(RunCli(HomeArg() + " layers.kdf", ":dialog ViewDg \"BtnChange=T0 T65\"\nLAYER\n").Status, 0);
  const std::vector<std::string> log = SavedLog();
  EXPECT_TRUE(InOrder(log, {"Err:Invalid layer, T0", "Sys:ViewDg close"}));
  EXPECT_EQ(std::find(log.begin(), log.end(), "Err:Invalid layer2, T0"), log.end());
}

// The operation list follows: deleting T1, below the pocket's layers, deletes the contour (its
// toolpath was on T1) and keeps the pocket and its sub-operations on their tools, one layer lower;
// deleting T2, the pocket's own, deletes it with its sub-operations; deleting T3, which the pocket
// names as its second layer, leaves it with status 1. The drawing counts as changed (NEW asks) and
// UNDO has nothing to bring back.
TEST_F(OpScriptTest, LayerOperationsTellTheOperationList) {
  for (const char* layer : {"T1", "T2", "T3"}) {
    const std::string name = std::string(layer) + ".kdf";
    const CliRun run = RunCli(HomeArg() + " ops.kdf", ":dialog ViewDg BtnDelete=" + std::string(layer) +
                                                          "\n:yes\nLAYER\nUNDO\n:cancel\nNEW\n:file " + name + "\nSAVEAS\n");
    ASSERT_EQ(run.Status, 0) << run.Err;
  }
  const std::string one = Saved("T1.kdf");
  EXPECT_TRUE(Has(one, "CAMOPLIST\r\n  OpName=Kapsa\r\n  OpStatus=0\r\n  OpMID=-1\r\n  OpType=2\r\n  OpLa1=1\r\n"
                       "  OpLa2=2\r\n"));
  EXPECT_TRUE(Has(one, "  OpName=Pocket rough\r\n  OpStatus=0\r\n  OpMID=0\r\n  OpType=3\r\n  OpLa1=1\r\n"));
  EXPECT_TRUE(Has(one, "  OpName=Pocket fin\r\n  OpStatus=0\r\n  OpMID=0\r\n  OpType=4\r\n  OpLa1=2\r\n"));
  EXPECT_FALSE(Has(one, "Kontura"));
  EXPECT_FALSE(Has(one, "x=-1.0 y=-1.0")) << "the contour's toolpath went with its layer";
  EXPECT_TRUE(Has(one, "  OpChild=0\r\n    Layer=T1\r\n    Start x=5.0 y=5.0")) << "the pocket's path stays on its tool";
  EXPECT_TRUE(Has(one, "  PLINE\r\n  OpParrent=0\r\n    Layer=Orig"));
  const std::string two = Saved("T2.kdf");
  EXPECT_TRUE(Has(two, "CAMOPLIST\r\n  OpName=Kontura\r\n  OpStatus=0\r\n  OpMID=-1\r\n  OpType=1\r\n  OpLa1=1\r\n"));
  EXPECT_FALSE(Has(two, "Kapsa"));
  EXPECT_FALSE(Has(two, "OpName=Pocket"));
  EXPECT_FALSE(Has(two, "x=5.0 y=5.0"));
  EXPECT_TRUE(Has(two, "      Layer=T2\r\n      Start x=4.0 y=4.0")) << "T3's records moved down";
  const std::string three = Saved("T3.kdf");
  EXPECT_TRUE(Has(three, "  OpName=Kapsa\r\n  OpStatus=1\r\n  OpMID=-1\r\n  OpType=2\r\n  OpLa1=2\r\n  OpLa2=3\r\n"));
  EXPECT_FALSE(Has(three, "Pocket fin"));
  EXPECT_TRUE(InOrder(SavedLog(), {"Usr:delete layer", "Usr:UNDO", "Err:nothing to undo", "Usr:NEW"}));
}

// The tool library and the tool types come back whole at every start: an empty program folder
// gets the default files at EXIT, which read back unchanged; types the workshop added stay; a
// damaged library is kept aside before the partial one is written over it.
TEST_F(CliTest, ToolLibraryFilesSurviveEveryStart) {
  const std::string data = std::string(QM_TEST_DATA_DIR) + "/tool_library/";
  ASSERT_EQ(RunCli(HomeArg(), "EXIT\n").Status, 0);
  const std::string library = ReadBytes(Home + "/ToolLib.klf");
  ExpectGoldenBytes(data + "ToolLib.klf", library);
  ExpectGoldenBytes(data + "TTypeDef.ktf", ReadBytes(Home + "/TTypeDef.ktf"));
  ASSERT_EQ(RunCli(HomeArg(), "EXIT\n").Status, 0);
  EXPECT_EQ(ReadBytes(Home + "/ToolLib.klf"), library);

  std::ofstream(Home + "/TTypeDef.ktf", std::ios::binary)
      << "MillTypesCount=10\r\n[MillTypesDef]\r\n[MTType]=10\r\n  TypeName=Rytec\r\n[EndMTType]\r\n";
  const std::string damaged = library.substr(0, library.find("[LibRecord]=2")) + "[LibRecord]=9\r\n";
  std::ofstream(Home + "/ToolLib.klf", std::ios::binary) << damaged;
  const CliRun run = RunCli("--log " + HomeArg(), "EXIT\n");
  ASSERT_EQ(run.Status, 0);
  const std::string types = ReadBytes(Home + "/TTypeDef.ktf");
  EXPECT_NE(types.find("MillTypesCount=10\r\n"), std::string::npos);
  EXPECT_NE(types.find("[MTType]=10\r\n  TypeName=Rytec\r\n"), std::string::npos);
  EXPECT_EQ(ReadBytes(Home + "/ToolLib.klf.bak"), damaged);
  const std::string rewritten = ReadBytes(Home + "/ToolLib.klf");
  EXPECT_NE(rewritten.find("[ToolLib]=5\r\n"), std::string::npos);
  EXPECT_NE(rewritten.find(Utf8ToCp1250("    ToolName=Fréza válc. 3mm\r\n")), std::string::npos);
  const std::string log = Joined(SavedLog());
  EXPECT_NE(log.find("Soubor databáze nástrojů je poškozen"), std::string::npos);
}

// End-to-end tests of quillmark-cli: scripted sessions against their expected logs, exit statuses,
// the --log echo and the log file.
#include <dirent.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "shell_fixture.h"

namespace {

const std::string Cli = QM_CLI_PATH;
const std::string ScriptsDir = QM_SCRIPTS_DIR;

struct CliRun {
  int Status = -1;
  std::vector<std::string> Out;  // standard output, one entry per line
  std::string Err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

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
  // The program sees the tests' fixed font folder only.
  CliRun RunCli(const std::string& args, const std::string& input = "") {
    std::ofstream(Home + "/.stdin") << input;
    const std::string command =
        "cd '" + Home + "' && FONTCONFIG_FILE='" QM_TEST_FONTS_CONF "' '" + Cli + "' " + args +
        " < .stdin > .stdout 2> .stderr";
    const int raw = std::system(command.c_str());
    CliRun run;
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.Out = SplitLines(ReadFile(Home + "/.stdout"));
    run.Err = ReadFile(Home + "/.stderr");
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

TEST_F(CliTest, ExitStatuses) {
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
      {"--script /nonexistent/s.qms", "", 2, "cannot read the script /nonexistent/s.qms"},
      {"a.kdf b.kdf", "", 2, "more than one drawing"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(HomeArg() + " " + c.args, c.input);
    EXPECT_EQ(run.Status, c.status) << c.args << " / " << c.input << run.Err;
    EXPECT_NE(run.Err.find(c.err), std::string::npos) << c.args << " / " << c.input << " gave: " << run.Err;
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
  EXPECT_EQ(ReadFile(Home + "/qm/ComSet.cfg"), "STARTCOM\r\nLINE=Line==TRUE\r\n");
}

// Every tests/scripts/NAME.qms runs in a fresh program folder; the log entries after start-up (time
// stamps removed, the folder shown as <home>) must equal NAME.log.expected. On a difference
// NAME.log.actual is written beside it; QM_UPDATE_GOLDEN=1 rewrites the expected files instead.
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

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

TEST_P(ScriptGoldenTest, SessionLogMatches) {
  const std::string base = ScriptsDir + "/" + GetParam();
  const CliRun run = RunCli(HomeArg() + " --script '" + base + ".qms'");
  EXPECT_EQ(run.Status, 0) << run.Err;
  const std::string actual = Joined(SessionPart(SavedLog(), Home));
  const std::string expectedPath = base + ".log.expected";
  const char* update = std::getenv("QM_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(expectedPath, std::ios::binary) << actual;
    return;
  }
  const std::string expected = ReadFile(expectedPath);
  if (actual != expected) {
    std::ofstream(base + ".log.actual", std::ios::binary) << actual;
    ADD_FAILURE() << GetParam() << ": the session log differs from " << expectedPath << " (see " << base
                  << ".log.actual)\nexpected:\n"
                  << expected << "actual:\n"
                  << actual;
  } else {
    std::remove((base + ".log.actual").c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptGoldenTest, ::testing::ValuesIn(ScriptNames()),
                         [](const auto& info) { return info.param; });

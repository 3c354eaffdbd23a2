// Tests of choosing the program folder and filling it with the default files.
#include "shell/program_folder.h"

#include <fstream>
#include <optional>

#include "shell_fixture.h"

namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class Environment {
 public:
  explicit Environment(std::vector<std::pair<const char*, const char*>> values) {
    // Each name's previous value is saved first, with nullopt standing for "was not set". A null
    // value in the list unsets the variable instead of setting it.
    for (const auto& [name, value] : values) {
      const char* old = getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      value ? setenv(name, value, 1) : unsetenv(name);
    }
  }
  ~Environment() {
    // Puts every saved variable back, and unsets the ones that were not set before.
    for (const auto& [name, value] : saved_) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Returns only the first line, or "" when the file has no lines or cannot be read. The tests write
// one-line files.
std::string ReadAll(const std::string& path) {
  std::vector<std::string> lines;
  ReadTextLines(path, lines);
  return lines.empty() ? "" : lines.front();
}

}  // namespace

// The cases trace the order of choice. The option wins and loses its trailing slash. An empty
// option falls to QUILLMARK_HOME. An unset or empty QUILLMARK_HOME falls to XDG_DATA_HOME plus
// "/quillmark". A relative XDG_DATA_HOME is skipped for HOME plus "/.local/share/quillmark". With
// nothing set the result is "".
TEST(ChooseProgramFolder, OptionThenQuillmarkHomeThenXdgThenHome) {
  const struct {
    const char* option;
    const char* quillmarkHome;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/opt/qm/", "/env/qm", "/xdg", "/home/u", "/opt/qm"},
      {"", "/env/qm", "/xdg", "/home/u", "/env/qm"},
      {"", nullptr, "/xdg/", "/home/u", "/xdg/quillmark"},
      {"", "", "relative/xdg", "/home/u", "/home/u/.local/share/quillmark"},
      {"", nullptr, nullptr, "/home/u", "/home/u/.local/share/quillmark"},
      {"", nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    Environment env(
        {{"QUILLMARK_HOME", c.quillmarkHome}, {"XDG_DATA_HOME", c.xdgDataHome}, {"HOME", c.home}});
    EXPECT_EQ(ChooseProgramFolder(c.option), c.expected)
        << c.option << " " << (c.quillmarkHome ? c.quillmarkHome : "-");
  }
}

TEST(ChooseProgramFolder, RelativeOptionIsMadeAbsolute) {
  // The relative option is resolved to an absolute path. Only the leading '/' and the last 11
  // characters, "/some/where" without the trailing slash, are checked, because the prefix depends
  // on the working directory.
  const std::string folder = ChooseProgramFolder("some/where/");
  EXPECT_EQ(folder.front(), '/');
  EXPECT_EQ(folder.substr(folder.size() - 11), "/some/where");
}

TEST(DefaultResourcesFolder, FindsTheShippedCommandTable) {
  EXPECT_TRUE(FileExists(DefaultResourcesFolder() + "/ComSet.cfg")) << DefaultResourcesFolder();
}

TEST_F(TempHomeTest, FillsMissingDefaultsAndKeepsTheUsersFiles) {
  const std::string resources = Home + "/resources";
  const std::string folder = Home + "/program/folder";
  ASSERT_TRUE(MakeDirs(resources + "/FONT"));
  // The resources hold a command table, a font and an icon. The target already has its own
  // ComSet.cfg, which must survive.
  std::ofstream(resources + "/ComSet.cfg") << "default\n";
  std::ofstream(resources + "/FONT/KF02.SHP") << "font\n";
  ASSERT_TRUE(MakeDirs(resources + "/icons"));
  std::ofstream(resources + "/icons/quillmark.svg") << "<svg/>\n";
  ASSERT_TRUE(MakeDirs(folder));
  std::ofstream(folder + "/ComSet.cfg") << "mine\n";

  std::string error;
  ASSERT_TRUE(PrepareProgramFolder(folder, resources, error)) << error;
  // The user's file is kept, the missing font is copied and logged as installed, and the icon is
  // never copied.
  EXPECT_EQ(ReadAll(folder + "/ComSet.cfg"), "mine");
  EXPECT_EQ(ReadAll(folder + "/FONT/KF02.SHP"), "font");
  EXPECT_FALSE(FileExists(folder + "/icons/quillmark.svg"));  // built into the program instead
  EXPECT_TRUE(InOrder(LogTexts(), {"Sys:Installed default file (" + folder + "/FONT/KF02.SHP)"}));
}

TEST_F(TempHomeTest, AFolderThatCannotBeMadeIsRefused) {
  std::ofstream(Home + "/file") << "x";
  std::string error;
  // Home/file is a regular file, so Home/file/qm cannot be made, and the error must name that
  // path. An empty folder is refused with an error that mentions the --home option.
  EXPECT_FALSE(PrepareProgramFolder(Home + "/file/qm", "", error));
  EXPECT_NE(error.find(Home + "/file/qm"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(PrepareProgramFolder("", "", error));
  EXPECT_NE(error.find("--home"), std::string::npos) << error;
}

// The shipped ComSet.cfg: read through the command-table reader, it must describe every built-in
// command with its built-in caption and shortcut, and aliases that cannot be confused.
#include <set>

#include "commands/command_table.h"
#include "commands/comset_file.h"
#include "shell_fixture.h"

namespace {

// Built from QM_RESOURCES_DIR, so every test reads the resources file itself rather than a copy of
// it.
const std::string ShippedComSet = std::string(QM_RESOURCES_DIR) + "/ComSet.cfg";

class ShippedComSetTest : public TempHomeTest {
 protected:
  void SetUp() override {
    // The log ring is emptied before loading, so ReadsWithoutComplaint sees only lines from this
    // one load. SetComTableDefaults runs first, so the built-in table is in place when the file is
    // read. The ASSERT ends the test at once if the file cannot be read.
    TempHomeTest::SetUp();
    Glob.LogRing = TLogRing{};
    SetComTableDefaults();
    ASSERT_TRUE(LoadComSet(ShippedComSet));
  }
};

}  // namespace

TEST_F(ShippedComSetTest, ReadsWithoutComplaint) {
  // Any log line holding "Err:" anywhere fails the test, and that line is printed to show which
  // one.
  for (const std::string& line : LogTexts()) EXPECT_EQ(line.find("Err:"), std::string::npos) << line;
}

TEST_F(ShippedComSetTest, EveryBuiltInCommandHasItsLineInTableOrder) {
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextLines(ShippedComSet, lines));
  // lines[0] is the STARTCOM header and lines[no] belongs to command no, so the commands are
  // numbered from 1 and there is one line more than BuiltInComCount.
  ASSERT_EQ(lines.size(), static_cast<size_t>(BuiltInComCount + 1));
  EXPECT_EQ(lines[0], "STARTCOM");
  for (int no = 1; no <= BuiltInComCount; ++no) {
    // rfind with position 0 can only match at the start, so this is a starts-with test: line no
    // must begin with that command's Name followed by '='.
    EXPECT_EQ(lines[no].rfind(std::string(BuiltInCom[no].Name) + "=", 0), 0u) << lines[no];
  }
}

TEST_F(ShippedComSetTest, CaptionsAndShortcutsAreTheBuiltInOnes) {
  for (int no = 1; no <= BuiltInComCount; ++no) {
    const TPrikaz& p = MainVars.Prikaz[no];
    EXPECT_EQ(p.MenuName, BuiltInCom[no].Caption) << p.Orig;
    EXPECT_EQ(p.Short, BuiltInCom[no].Shortcut) << p.Orig;
    // Every built-in command, as read from the file, must have RBtnRep set.
    EXPECT_TRUE(p.RBtnRep) << p.Orig;
  }
  EXPECT_EQ(MainVars.Prikaz[58].Short, "Ctrl+F");  // FILTR keeps Ctrl+F; RELOADFONTS has none
  EXPECT_EQ(MainVars.Prikaz[98].Short, "");
}

TEST_F(ShippedComSetTest, AliasesAreUniqueAndNameNoOtherCommand) {
  std::set<std::string> aliases;
  for (int no = 1; no <= BuiltInComCount; ++no) {
    const std::string& alias = MainVars.Prikaz[no].User;
    if (alias.empty()) continue;
    EXPECT_EQ(alias, UpCaseText(alias)) << "typed input is upper-cased, so a lower-case alias never matches";
    // insert returns false in .second when the alias is already in the set, so a second copy of an
    // alias is caught here.
    EXPECT_TRUE(aliases.insert(alias).second) << alias << " is given twice";
    // FindComByOrig must return 0 (no match): no command may have the alias as its own name.
    // FindComByInput must then resolve the alias back to the very command that declared it.
    EXPECT_EQ(FindComByOrig(alias), 0) << alias << " is a command name";
    EXPECT_EQ(FindComByInput(alias), no) << alias;
  }
  // Fixed alias-to-command pairs. Each alias is resolved to an index, and the Orig stored at that
  // index is compared with the expected command name.
  const std::pair<const char*, const char*> expected[] = {
      {"L", "LINE"},   {"C", "CIRCLE"}, {"A", "ARC"},     {"PL", "POLYLINE"}, {"REC", "RECTANGLE"},
      {"M", "MOVE"},   {"CO", "COPY"},  {"RO", "ROTATE"}, {"MI", "MIRROR"},   {"SC", "SCALE"},
      {"O", "OFFSET"}, {"TR", "TRIM"},  {"EX", "EXTEND"}, {"J", "JOIN"},      {"X", "EXPLODE"},
      {"E", "DELETE"}, {"PO", "POINT"}, {"DI", "DIST"}};
  for (const auto& [alias, command] : expected) {
    EXPECT_EQ(MainVars.Prikaz[FindComByInput(alias)].Orig, command) << alias;
  }
}

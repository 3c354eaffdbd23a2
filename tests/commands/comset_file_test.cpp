// ComSet.cfg: the entry-line rules, the Windows-1250 round trip, missing and hostile files.
#include "commands/comset_file.h"

#include <algorithm>
#include <random>

#include "command_fixture.h"
#include "platform/text_files.h"

namespace {

using Lines = std::vector<std::string>;
// Row of LINE in the default command table, so Prikaz and MenuText entries of LINE are read at
// this index.
constexpr int Line = 25;

// One entry line (Windows-1250 bytes) and what it leaves in the LINE row.
struct TEntryCase {
  // Suffix of the generated test name; the other fields are the UTF-8 texts and flag expected in
  // the row after loading Entry.
  const char* Name;
  const char* Entry;
  const char* MenuName;
  const char* User;
  const char* Short;
  bool RBtnRep;
};

// Runs each entry case with the full CommandTest setup, so every case starts from the default
// table in its own folder.
class ComSetEntryTest : public CommandTest, public testing::WithParamInterface<TEntryCase> {};

// The entry follows a lone STARTCOM line, and Undo stays true in every case, so no entry field
// reaches it.
TEST_P(ComSetEntryTest, FillsTheRow) {
  const TEntryCase& c = GetParam();
  LoadComSetBytes({"STARTCOM", c.Entry});
  const TPrikaz& p = MainVars.Prikaz[Line];
  EXPECT_EQ(p.Orig, "LINE");
  EXPECT_EQ(p.MenuName, c.MenuName);
  EXPECT_EQ(p.User, c.User);
  EXPECT_EQ(p.Short, c.Short);
  EXPECT_EQ(p.RBtnRep, c.RBtnRep);
  EXPECT_TRUE(p.Undo);
}

// Entries are Windows-1250 bytes while expectations are UTF-8, which checks the conversion. The
// ignored cases expect LINE's row at its defaults: empty caption, alias and shortcut, and RBtnRep
// true.
INSTANTIATE_TEST_SUITE_P(
    EntryLines, ComSetEntryTest,
    testing::Values(
        TEntryCase{"UnderscoreIsSpace", "LINE=\xDAse\xE8ka_nov\xE1=L=FALSE", "Úsečka nová", "L", "", false},
        TEntryCase{"FourFieldsKeepAliasCase", "LINE=\xDAse\xE8ka=l=TRUE", "Úsečka", "l", "", true},
        TEntryCase{"ThreeFieldsUpperCaseAlias", "LINE=\xDAse\xE8ka=l", "Úsečka", "L", "", true},
        TEntryCase{"TwoFieldsNoAlias", "LINE=Cara", "Cara", "", "", true},
        TEntryCase{"FiveFieldsShortcut", "LINE=Cara=L=TRUE=Ctrl+K", "Cara", "L", "Ctrl+K", true},
        TEntryCase{"FifthFieldKeepsEquals", "LINE=Cara=L=TRUE=Ctrl+=", "Cara", "L", "Ctrl+=", true},
        TEntryCase{"KeyAnyCaseOtherFlagKeeps", "line=Cara=L=yes", "Cara", "L", "", true},
        TEntryCase{"FalseAnyCase", "LINE=Cara=L=false", "Cara", "L", "", false},
        TEntryCase{"CutAtFirstSpace", "LINE=Cara=L=FALSE=Ctrl+K and more", "Cara", "L", "Ctrl+K", false},
        TEntryCase{"LeadingBlanks", "  \tLINE=Cara", "Cara", "", "", true},
        TEntryCase{"EmptyCaption", "LINE==L=TRUE", "", "L", "", true},
        TEntryCase{"NothingAfterEqualsIgnored", "LINE=", "", "", "", true},
        TEntryCase{"NoEqualsIgnored", "LINE", "", "", "", true},
        TEntryCase{"UnknownKeyIgnored", "LINEX=Cara=L", "", "", "", true}),
    [](const testing::TestParamInfo<TEntryCase>& info) { return std::string(info.param.Name); });

// "LINE=Before" comes before STARTCOM and is not applied. STARTCOM is still recognised in lower
// case, after a leading blank and with words after it.
TEST_F(CommandTest, ComSetOnlyAfterStartcomAndPluginRows) {
  LoadComSetBytes({"LINE=Before=B", "; a comment", " startcom trailing words", "LINE=After=A",
                   "USER3=Plugin=U3=FALSE", "LINE=Last=Z=TRUE"});
  EXPECT_EQ(MainVars.Prikaz[Line].MenuName, "Last");  // a later line for the same key wins
  EXPECT_EQ(MainVars.Prikaz[Line].User, "Z");
  EXPECT_EQ(MainVars.Prikaz[FirstUserCom + 3].User, "U3");
  EXPECT_FALSE(MainVars.Prikaz[FirstUserCom + 3].RBtnRep);
  EXPECT_TRUE(MainVars.Prikaz[FirstUserCom + 3].Undo);

  // Without a STARTCOM line no entry applies, so LINE's alias stays at its empty default after the
  // table is reset.
  SetComTableDefaults();
  LoadComSetBytes({"LINE=Cara=L"});
  EXPECT_EQ(MainVars.Prikaz[Line].User, "");
}

TEST_F(CommandTest, ComSetRoundTripInWindows1250) {
  LoadComSetBytes({"STARTCOM", "LINE=\xDAse\xE8ka_nov\xE1=L=FALSE", "SAVE=Ulo\x9Eit=S=TRUE=ctrl+shift+s"});
  EXPECT_EQ(MainVars.MenuText[Line].Caption, "Úsečka nová");
  EXPECT_EQ(MainVars.MenuText[4].Caption, "Uložit");
  // The menu shortcut is shown as "Ctrl+Shift+S", while the saved line below keeps the case as
  // typed.
  EXPECT_EQ(MainVars.MenuText[4].Shortcut, "Ctrl+Shift+S");
  EXPECT_EQ(MainVars.MenuText[2].Caption, "Otevřít");  // untouched rows keep the built-in texts
  EXPECT_EQ(MainVars.MenuText[2].Shortcut, "Ctrl+O");

  ASSERT_TRUE(SaveComSet());
  EXPECT_EQ(Logged, Lines{"Sys:Save Comset.cfg"});
  const std::string bytes = ReadBytes(ComSetPath());
  // 22 bytes are the STARTCOM header (10) and the NEW row with empty caption and alias (12).
  EXPECT_EQ(bytes.substr(0, 22), "STARTCOM\r\nNEW===TRUE\r\n");
  EXPECT_NE(bytes.find("\r\nLINE=\xDAse\xE8ka_nov\xE1=L=FALSE\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\r\nSAVE=Ulo\x9Eit=S=TRUE=ctrl+shift+s\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("USER"), std::string::npos);  // plug-in rows are not written
  // One line for the header plus one per built-in command, so plug-in rows add none.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1 + BuiltInComCount);

  // Reloading into a reset table must rebuild every row, plug-in rows included, from the saved
  // file.
  const auto saved = MainVars.Prikaz;
  SetComTableDefaults();
  ASSERT_TRUE(LoadComSet());
  for (int no = 1; no <= ComTableSize; ++no) {
    const TPrikaz &a = saved[no], &b = MainVars.Prikaz[no];
    EXPECT_TRUE(a.Orig == b.Orig && a.User == b.User && a.MenuName == b.MenuName && a.Short == b.Short &&
                a.RBtnRep == b.RBtnRep && a.Undo == b.Undo)
        << "row " << no;
  }
}

// Both load and save fail, and save does not create the file; the built-in caption stays.
TEST_F(CommandTest, MissingComSetKeepsDefaultsAndIsNeverCreated) {
  EXPECT_FALSE(LoadComSet());
  EXPECT_FALSE(SaveComSet());
  EXPECT_EQ(Logged, (Lines{"Sys:Load Comset.cfg", "Err:FAILED Load ComSet.cfg, file not found",
                           "Sys:Save Comset.cfg", "Err:FAILED Save ComSet.cfg, file not found"}));
  EXPECT_EQ(Dialogs.Messages, (Lines{"Error:Comset.cfg not found", "Error:Comset.cfg not found"}));
  EXPECT_FALSE(FileExists(ComSetPath()));
  EXPECT_EQ(MainVars.MenuText[Line].Caption, "Úsečka");
}

// LAYER, earlier in table order, claims Ctrl+L first, so LINE loses it. A bare letter and an
// unknown key are dropped, and "alt+r" is normalised to "Alt+R".
TEST_F(CommandTest, ComSetShortcutsThatCannotServeAreDropped) {
  LoadComSetBytes({"STARTCOM", "LINE=Cara=L=TRUE=Ctrl+L", "ARC=Oblouk=A=TRUE=A",
                   "CIRCLE=Kruh=C=TRUE=Ctrl+Foo", "RECTANGLE=Obdelnik=R=TRUE=alt+r"});
  EXPECT_EQ(MainVars.MenuText[18].Shortcut, "Ctrl+L");  // LAYER comes first in table order
  EXPECT_EQ(MainVars.MenuText[Line].Shortcut, "");
  EXPECT_EQ(MainVars.MenuText[26].Shortcut, "");  // a plain letter would steal typing
  EXPECT_EQ(MainVars.MenuText[27].Shortcut, "");
  EXPECT_EQ(MainVars.MenuText[28].Shortcut, "Alt+R");
}

// The file is written directly because LoadComSetBytes clears the log this test reads.
TEST_F(CommandTest, ComSetShortcutErrorsAreLogged) {
  std::ofstream(ComSetPath(), std::ios::binary)
      << "STARTCOM\r\nLINE=Cara=L=TRUE=Ctrl+L\r\nARC=O=A=TRUE=Foo\r\n";
  ASSERT_TRUE(LoadComSet());
  EXPECT_EQ(Logged, (Lines{"Sys:Load Comset.cfg", "Err:Shortcut Ctrl+L of LINE is already used",
                           "Err:Wrong shortcut (Foo) of ARC"}));
}

// Seed 7 makes the 300000 junk bytes the same on every run. After them come a 200000-character
// line of '=' and a LINE entry ended by a bare LF, which must still be applied.
TEST_F(CommandTest, HostileComSetNeverHarms) {
  std::mt19937 random(7);
  std::string junk;
  for (int i = 0; i < 300000; ++i) junk += static_cast<char>(random() % 256);
  std::ofstream(ComSetPath(), std::ios::binary) << "STARTCOM\r\n"
                                                << junk << "\r\n"
                                                << std::string(200000, '=') << "\nLINE=Cara=L\n";
  EXPECT_TRUE(LoadComSet());
  EXPECT_EQ(MainVars.Prikaz[Line].User, "L");
  EXPECT_EQ(Logged.back().rfind("Err:ComSet.cfg: ", 0), 0u);

  // 2 << 20 is 2097152 bytes, over the 1048576-byte limit, so the whole load is refused and LINE
  // keeps its default alias.
  std::ofstream(ComSetPath(), std::ios::binary) << "STARTCOM\r\n" << std::string(2 << 20, 'L');
  SetComTableDefaults();
  Logged.clear();
  EXPECT_FALSE(LoadComSet());
  EXPECT_EQ(Logged.back(), "Err:FAILED Load ComSet.cfg, larger than 1048576 bytes");
  EXPECT_EQ(MainVars.Prikaz[Line].User, "");
}

}  // namespace

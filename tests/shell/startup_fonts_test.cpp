// Tests of the fonts through a program run: loaded at start-up, reloaded by RELOADFONTS, freed at
// shutdown.
#include <fstream>

#include "commands/dispatcher.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "text/font_table.h"

namespace {

struct TCountingUi : TUiHost {
  int Redraws = 0;
  void Redraw() override { Redraws++; }
};

class FontRunTest : public TempHomeTest {
 protected:
  void TearDown() override {
    ShutDown();
    TempHomeTest::TearDown();
  }

  void WriteFont(const std::string& name, const std::string& text) {
    MakeDirs(Home + "/FONT");
    std::ofstream(Home + "/FONT/" + name, std::ios::binary) << text;
  }
};

TEST_F(FontRunTest, StartUpLoadsTheBuiltInFontThenTheFontFolder) {
  WriteFont("Mine.shp", "*0,2\r\n20,5\r\n*65,3\r\n1,0x10,0\r\n");
  std::string error;
  ASSERT_TRUE(StartUp(Home, error)) << error;
  EXPECT_EQ(FindFont("KF01.SHP"), &Glob.FontTable[0]);
  EXPECT_NE(FindFont("MINE.SHP"), nullptr);
  EXPECT_TRUE(FileExists(Home + "/FONT/KF01.SHP"));  // the default copy, read over the built-in one
  EXPECT_TRUE(InOrder(LogTexts(), {"Sys:Init Params", "Sys:Load SHP font (", "Sys:Init Layer panel"}));
  EXPECT_EQ(Glob.TextStyle.JmFontu, "KF01.SHP");
  EXPECT_EQ(Glob.DimTextStyle.JmFontu, "KF01.SHP");

  ASSERT_TRUE(ShutDown());
  for (const TFontSlot& slot : Glob.FontTable) EXPECT_TRUE(slot.Name.empty());
}

TEST_F(FontRunTest, ReloadFontsReadsTheFolderAgainAndRedraws) {
  std::string error;
  ASSERT_TRUE(StartUp(Home, error)) << error;
  FirstShow("");
  TCountingUi ui;
  MainVars.Ports.Ui = &ui;
  EXPECT_EQ(FindFont("NEW.SHP"), nullptr);
  WriteFont("new.shp", "*0,1\r\n10\r\n");
  ASSERT_TRUE(MenuItem("RELOADFONTS"));
  EXPECT_NE(FindFont("NEW.SHP"), nullptr);
  EXPECT_EQ(FindFont("KF01.SHP"), &Glob.FontTable[0]);
  EXPECT_EQ(ui.Redraws, 1);
  EXPECT_TRUE(InOrder(LogTexts(), {"Usr:RELOADFONTS", "Sys:Load SHP font (new.shp)"}));

  // Typed, it does the same; a font file taken away is gone afterwards.
  std::remove((Home + "/FONT/new.shp").c_str());
  TypeText("RELOADFONTS");
  EnterKey();
  EXPECT_EQ(FindFont("NEW.SHP"), nullptr);
}

}  // namespace

// The settings section: lines in, settings out; every key written and read back alike; Default.cfg
// replaced whole or not at all, and the shipped one the writer's own output for the defaults.
#include "commands/settings_file.h"

#include <cmath>
#include <functional>
#include <random>

#include "command_fixture.h"
#include "common/golden.h"
#include "text/font_table.h"

namespace {

class SettingsFileTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    FontFreeMem();
    ASSERT_TRUE(LoadInternalFont());
  }

  static std::string Section(const std::vector<std::string>& lines) {
    std::string text = "SETUP\n";
    for (const std::string& line : lines) text += line + "\n";
    return text + "ENDSETUP\n";
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }
};

struct TSectionCase {
  const char* Name;
  std::vector<std::string> Lines;  // between SETUP and ENDSETUP
  std::function<void()> Check;
};

constexpr long double Tol = 1e-12L;

const std::vector<TSectionCase>& SectionCases() {
  static const std::vector<TSectionCase> cases = {
      {"DecNumHeldToOneAndSix", {"  DecNum=0", "  DimDecNum=6"},
       [] {
         EXPECT_EQ(Glob.DecNum, "0.0");
         EXPECT_EQ(Glob.DimDecForm, "0.0000");
       }},
      {"DecNumAboveSix", {"  DecNum=9"}, [] { EXPECT_EQ(Glob.DecNum, "0.000000"); }},
      {"LimitsWidenedToTen", {"  MinLimX=0", "  MaxLimX=5"}, [] { EXPECT_EQ(Glob.MaxLim.x, 10); }},
      {"LimitsSwapped", {"  MinLimX=50", "  MaxLimX=20"},
       [] {
         EXPECT_EQ(Glob.MinLim.x, 20);
         EXPECT_EQ(Glob.MaxLim.x, 50);
       }},
      {"LimitsSwappedNotNeeded", {"  MinLimX=50", "  MaxLimX=55"}, [] { EXPECT_EQ(Glob.MaxLim.x, 60); }},
      {"PickSizesOddAndHeld", {"  SelectSize=8", "  OsnapSize=2"},
       [] {
         EXPECT_EQ(Glob.SelectSize, 9);
         EXPECT_EQ(Glob.OsnapSize, 5);
       }},
      {"PickSizeAboveRange", {"  SelectSize=40"}, [] { EXPECT_EQ(Glob.SelectSize, 31); }},
      {"KeysIgnoreLetterCase", {"  selectsize=9"}, [] { EXPECT_EQ(Glob.SelectSize, 9); }},
      {"LoneCarriageReturnsDropped", {"  ProgramFont=Ta\rhoma\r\r"}, [] { EXPECT_EQ(Glob.ProgramFont, "Tahoma"); }},
      {"BlankBeforeEqualsIsPartOfTheKey", {"  SelectSize =9"}, [] { EXPECT_EQ(Glob.SelectSize, 7); }},
      {"RealCutAtItsFirstBlank", {"  Heigth=7 mm"}, [] { EXPECT_EQ(Glob.TextStyle.Vyska, 7); }},
      {"WholeNumberMustUseUpTheValue", {"  SelectSize=9 ", "  ProgramFontSize=1.5"},
       [] {
         EXPECT_EQ(Glob.SelectSize, 7);
         EXPECT_EQ(Glob.ProgramFontSize, 15);
       }},
      {"OnlyTrueIsTrue", {"  Arrow=1", "  ZoomCenter=true", "  SortCisla=YES"},
       [] {
         EXPECT_FALSE(Glob.Arrow);
         EXPECT_TRUE(Glob.ZoomCenter);
         EXPECT_FALSE(Glob.Sort.Cisla);
       }},
      {"MinOffsArcHeldToThirtyDegrees", {"  MinOffsArc=45"}, [] { EXPECT_NEAR(Glob.MinOffsArc, Pi / 6, Tol); }},
      {"MinOffsArcNotBelowZero", {"  MinOffsArc=-5"}, [] { EXPECT_EQ(Glob.MinOffsArc, 0); }},
      {"SnapStepsHeld", {"  SnapDistX=0", "  ASnapDist=360"},
       [] {
         EXPECT_NEAR(Glob.SnapDist.x, 0.001L, Tol);
         EXPECT_EQ(Glob.ASnapDist, 180);
       }},
      {"DecimalCommaAndTinyNumbers", {"  StockSizeX=0,5", "  StockSizeY=0.000001", "  WheelRatio=1E-6"},
       [] {
         EXPECT_NEAR(Glob.StockSize.x, 0.5L, Tol);
         EXPECT_NEAR(Glob.StockSize.y, 0.000001L, 1e-20L);
         EXPECT_NEAR(Glob.WheelRatio, 1.5L, Tol);  // "1E-6" is not a number here
       }},
      {"UnreadableValuesKeepTheirSetting", {"  GridDistX=abc", "  BackColor=red", "  AutoSave=", "  SelObjOpac=x"},
       [] {
         EXPECT_EQ(Glob.GridDist.x, 10);
         EXPECT_EQ(Glob.BackColor, 0u);
         EXPECT_EQ(Glob.AutoSave, 5);
         EXPECT_FLOAT_EQ(Glob.SelObjOpac, 0.5f);
       }},
      {"IndexesOutOfRangeIgnored",
       {"  LayerDraw=0", "  GridType=3", "  CursorType=3", "  ToolLocation=-1", "  ViewPanelOps=7", "  Justify=9",
        "  JobType=256", "  SelObjOpac=1e999"},
       [] {
         EXPECT_EQ(Glob.LayerDraw, LayerOrig);
         EXPECT_EQ(Glob.GridType, 0);
         EXPECT_EQ(Glob.CursorType, 0);
         EXPECT_EQ(Glob.ToolLoc, 0);
         EXPECT_EQ(Glob.ViewPanelOps, 0);
         EXPECT_EQ(Glob.TextStyle.Justify, 0);
         EXPECT_EQ(Glob.JobType, 0);
       }},
      {"IndexesInRangeTaken", {"  LayerDraw=1", "  GridType=2", "  ToolLocation=2", "  Justify=8", "  JobType=255"},
       [] {
         EXPECT_EQ(Glob.LayerDraw, 1);
         EXPECT_EQ(Glob.GridType, 2);
         EXPECT_EQ(Glob.ToolLoc, 2);
         EXPECT_EQ(Glob.TextStyle.Justify, 8);
         EXPECT_EQ(Glob.JobType, 255);
       }},
      {"PackedLayerWithoutPackedIgnored", {"  Layer65=Mat,1,8421504,0"},
       [] { EXPECT_EQ(Glob.TabLayer[LayerMat].Color, 0x808080u); }},
      {"PackedLayerRead", {"  PACKED", "  Layer65=Name,0,255,1", "  Layer7=Other,0,65280"},
       [] {
         EXPECT_FALSE(Glob.TabLayer[LayerMat].Show);
         EXPECT_EQ(Glob.TabLayer[LayerMat].Color, 255u);
         EXPECT_TRUE(Glob.TabLayer[LayerMat].Apply);
         EXPECT_EQ(Glob.TabLayer[LayerMat].Name, "Mat");  // names are not read back
         EXPECT_FALSE(Glob.TabLayer[7].Show);
         EXPECT_EQ(Glob.TabLayer[7].Color, 65280u);
         EXPECT_FALSE(Glob.TabLayer[7].Apply);  // no fourth field: unchanged
       }},
      {"UnpackedLayerLines", {"  Layer3Show=FALSE", "  Layer3Color=12", "  Layer3Apply=TRUE", "  Layer69Show=FALSE",
                              "  Layer03Show=FALSE"},
       [] {
         EXPECT_FALSE(Glob.TabLayer[3].Show);
         EXPECT_EQ(Glob.TabLayer[3].Color, 12u);
         EXPECT_TRUE(Glob.TabLayer[3].Apply);
       }},
      {"NoContourSideKeysGiveBoth", {}, [] {
         EXPECT_EQ(Glob.Dialogs.ContSide, TContSide::Both);
         EXPECT_FALSE(Glob.Dialogs.ContSousl);  // a section without ContSousl reads "Nesousledně"
       }},
      {"ContourSideInsideOnly", {"  ContInside=TRUE", "  ContOutside=FALSE", "  ContSousl=TRUE"},
       [] {
         EXPECT_EQ(Glob.Dialogs.ContSide, TContSide::Inside);
         EXPECT_TRUE(Glob.Dialogs.ContSousl);
       }},
      {"NumberFieldsTakeTheNumber", {"  MeaAllErr=0,05", "  ContAdd=x"},
       [] {
         EXPECT_EQ(Glob.Dialogs.MeaAllErr, "0.05");
         EXPECT_EQ(Glob.Dialogs.ContAdd, "0");
       }},
      {"TextStyleDegreesAndFonts", {"  Rotate=90", "  DimAngle=10", "  Font=NoSuchFont", "  DimJustify=130"},
       [] {
         EXPECT_NEAR(Glob.TextStyle.Rotate, Pi / 2, Tol);
         EXPECT_NEAR(Glob.DimTextStyle.Zkos, Pi / 18, Tol);
         EXPECT_EQ(Glob.TextStyle.JmFontu, BuiltInFontName);
         EXPECT_EQ(Glob.DimTextStyle.Justify, 2);  // a stroke font drops the face bit
       }},
      {"WorkshopKeysTaken", {"  GCodeEdit=/usr/bin/ed", "  BakFilesDir=/tmp/bak", "  CheckUpdates=FALSE"},
       [] {
         EXPECT_EQ(Glob.GCodeEd, "/usr/bin/ed");
         EXPECT_EQ(Glob.BakFilesDir, "/tmp/bak");
         EXPECT_FALSE(Glob.CheckUpdates);
       }},
  };
  return cases;
}

class SectionTableTest : public SettingsFileTest, public ::testing::WithParamInterface<size_t> {};

}  // namespace

TEST_P(SectionTableTest, LinesInSettingsOut) {
  const TSectionCase& c = SectionCases()[GetParam()];
  ReadSetupText(Section(c.Lines), TSettingsSource::ProgramFile, "test");
  c.Check();
}

INSTANTIATE_TEST_SUITE_P(Cases, SectionTableTest, ::testing::Range<size_t>(0, SectionCases().size()),
                         [](const auto& info) { return std::string(SectionCases()[info.param].Name); });

TEST_F(SettingsFileTest, OnlyTheFirstSectionIsRead) {
  ReadSetupText("Ver=2.5 beta 10\nSETUP\n  SelectSize=9\nENDSETUP\nSETUP\n  SelectSize=11\n  OsnapSize=9\nENDSETUP\n",
                TSettingsSource::ProgramFile, "test");
  EXPECT_EQ(Glob.SelectSize, 9);
  EXPECT_EQ(Glob.OsnapSize, 17);
}

TEST_F(SettingsFileTest, WithoutASectionSettingsAreStillHeldAndSideIsBoth) {
  Glob.SelectSize = 40;
  ReadSetupText("nothing here\n", TSettingsSource::ProgramFile, "test");
  EXPECT_EQ(Glob.SelectSize, 31);
  EXPECT_EQ(Glob.Dialogs.ContSide, TContSide::Both);
}

TEST_F(SettingsFileTest, ADrawingCannotSetTheWorkshopKeys) {
  Glob.GCodeEd = "/usr/bin/vi";
  ReadSetupText(Section({"  GCodeEdit=/tmp/evil", "  BakFilesDir=/tmp", "  CheckUpdates=FALSE", "  SelectSize=11"}),
                TSettingsSource::Drawing, "drawing");
  EXPECT_EQ(Glob.GCodeEd, "/usr/bin/vi");
  EXPECT_EQ(Glob.BakFilesDir, "");
  EXPECT_TRUE(Glob.CheckUpdates);
  EXPECT_EQ(Glob.SelectSize, 11);
  // It still carries them.
  const std::string written = Joined(SetupSectionLines(false));
  EXPECT_NE(written.find("  GCodeEdit=/usr/bin/vi\n"), std::string::npos);
}

TEST_F(SettingsFileTest, NumbersAreWrittenPlain) {
  const std::pair<long double, const char*> reals[] = {
      {0, "0"},           {300, "300"},    {0.000001L, "0.000001"},     {-2.5L, "-2.5"},
      {1e20L, "100000000000000000000"}, {0.1L + 0.2L, "0.3"}, {1.0L / 3, "0.333333333333333"}};
  for (const auto& [value, text] : reals) EXPECT_EQ(SettingsRealText(value), text);
  EXPECT_EQ(SettingsSingleText(0.7f), "0.7");
  EXPECT_EQ(SettingsSingleText(0.4f), "0.4");
  EXPECT_EQ(SettingsSingleText(1.0f), "1");
}

TEST_F(SettingsFileTest, PackedAndUnpackedLayerLines) {
  const std::string packed = Joined(SetupSectionLines(true));
  EXPECT_EQ(packed.rfind("SETUP\n  PACKED\n  ProgramFont=Tahoma\n", 0), 0u);
  EXPECT_NE(packed.find("  TextEnv=TRUE\n  Layer1=T1,1,"), std::string::npos);
  EXPECT_NE(packed.find("  Layer65=Mat,1,8421504,0\n"), std::string::npos);
  EXPECT_NE(packed.find("  Layer68=Orig,1,16777215,0\n  LayerDraw=68\n"), std::string::npos);
  const std::string unpacked = Joined(SetupSectionLines(false));
  EXPECT_EQ(unpacked.find("PACKED"), std::string::npos);
  EXPECT_NE(unpacked.find("  Layer65Name=Mat\n  Layer65Show=TRUE\n  Layer65Color=8421504\n  Layer65Apply=FALSE\n"),
            std::string::npos);
  EXPECT_NE(unpacked.find("  Heigth=5.0\n  DimHeigth=5.0\n"), std::string::npos);
  EXPECT_NE(unpacked.find("  MeaAllErr=0.03\n"), std::string::npos);  // numbers always with "."
  EXPECT_EQ(unpacked.substr(unpacked.size() - 9), "ENDSETUP\n");
}

// Random values in every key's form, read, written, read again and written: the second writing
// equals the first, and no number is ever in exponent form.
TEST_F(SettingsFileTest, RandomSettingsRoundTripWithoutExponents) {
  std::mt19937 random(17);
  const std::vector<std::string> defaults = SetupSectionLines(false);
  for (int round = 0; round < 20; ++round) {
    std::vector<std::string> lines;
    for (const std::string& line : defaults) {
      const size_t eq = line.find('=');
      if (eq == std::string::npos || line.find("Name=") != std::string::npos) continue;
      const std::string key = line.substr(0, eq + 1);
      const std::string value = line.substr(eq + 1);
      if (value == "TRUE" || value == "FALSE") {
        lines.push_back(key + (random() % 2 ? "TRUE" : "FALSE"));
      } else if (value.find_first_not_of("0123456789") == std::string::npos) {
        lines.push_back(key + std::to_string(1 + random() % 2));
      } else if (value.find_first_not_of("0123456789.,-") == std::string::npos) {
        const double magnitude = std::pow(10.0, static_cast<int>(random() % 17) - 8);
        lines.push_back(key + SettingsRealText(std::uniform_real_distribution<double>(-1, 1)(random) * magnitude));
      }
    }
    SetGlobDefaults(Glob);
    ReadSetupText(Section(lines), TSettingsSource::ProgramFile, "random");
    const std::vector<std::string> first = SetupSectionLines(round % 2 == 0);
    SetGlobDefaults(Glob);
    ReadSetupText(Joined(first), TSettingsSource::ProgramFile, "again");
    const std::vector<std::string> second = SetupSectionLines(round % 2 == 0);
    EXPECT_EQ(Joined(first), Joined(second)) << "round " << round;
    for (const std::string& line : first) {
      const std::string value = line.substr(line.find('=') + 1);
      if (value.find_first_of("0123456789") == std::string::npos) continue;
      EXPECT_EQ(value.find_first_of("eE"), std::string::npos) << line;
    }
  }
}

TEST_F(SettingsFileTest, DefaultCfgIsReplacedNotAppended) {
  ASSERT_TRUE(SaveDefaultCfg());
  Glob.SelectSize = 11;
  ASSERT_TRUE(SaveDefaultCfg());
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextLines(DefaultCfgPath(), lines));
  EXPECT_EQ(lines.front(), DefaultCfgVersionLine);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "SETUP"), 1);
  EXPECT_EQ(lines[2], "  PACKED");
  SetGlobDefaults(Glob);
  FileToGlobalCfg(DefaultCfgPath());
  EXPECT_EQ(Glob.SelectSize, 11);
}

TEST_F(SettingsFileTest, AFailedSaveLeavesTheOldFileWhole) {
  ASSERT_TRUE(SaveDefaultCfg());
  ASSERT_TRUE(SaveStyle());
  const std::string cfgBefore = ReadBytes(DefaultCfgPath());
  const std::string styleBefore = ReadBytes(Home / "Style");
  Glob.SelectSize = 11;
  Glob.GuiStyle = "Luna";
  for (TFileFault fault : {TFileFault::CreateScratch, TFileFault::Write, TFileFault::Sync, TFileFault::Rename}) {
    Dialogs.Messages.clear();
    EXPECT_FALSE(SaveDefaultCfg(fault));
    EXPECT_FALSE(SaveStyle(fault));
    EXPECT_EQ(ReadBytes(DefaultCfgPath()), cfgBefore);
    EXPECT_EQ(ReadBytes(Home / "Style"), styleBefore);
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>(2, "Soubor se nepodarilo zapsat"));
  }
  EXPECT_NE(Logged.back().find("Err:Save Style FAILED"), std::string::npos);
}

TEST_F(SettingsFileTest, MissingFileChangesNothingButTheDirection) {
  Glob.SelectSize = 11;
  FileToGlobalCfg((Home / "none.cfg").string());
  EXPECT_EQ(Glob.SelectSize, 11);
  EXPECT_FALSE(Glob.Dialogs.ContSousl);
  EXPECT_EQ(Logged.back(), "Err:FAILED Load CFG, file not found (" + (Home / "none.cfg").string() + ")");
}

// The shipped Default.cfg is what the writer makes of the defaults (QM_UPDATE_GOLDEN=1 rewrites it).
TEST_F(SettingsFileTest, ShippedDefaultCfgIsTheWritersOwnOutput) {
  SetGlobDefaults(Glob);
  ASSERT_TRUE(SaveDefaultCfg());
  ExpectGoldenBytes(std::string(QM_RESOURCES_DIR) + "/Default.cfg", ReadBytes(DefaultCfgPath()));
}

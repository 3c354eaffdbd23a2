// The TOOLS, TECH, PLUNGES and OUTS sections, .set and .geo files and the tool report: golden
// lines, round trips in both layouts and what damaged or older lines leave.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cam/tool_files.h"
#include "cam/tool_geometry.h"
#include "cam/tool_sections.h"
#include "document/kdf_reader.h"
#include "document/kdf_sections.h"
#include "document/kdf_writer.h"
#include "platform/text_files.h"
#include "tool_fixture.h"

namespace {

// Passes each line through Utf8ToCp1250 and ends it with CR LF, as a saved section is laid out on
// disk.
std::string FileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Utf8ToCp1250(line) + "\r\n";
  return bytes;
}

// A tool with every stored field away from its default.
TTool Customised() {
  // The names and the note carry commas, and the note also has a newline and a backslash. This
  // shows what each layout does with characters that take part in its own syntax.
  TTool t;
  t.JmNastroje = "Fréza, 3 mm";
  t.MatNastroje = "HSS,Co";
  t.Tnum = 12;
  t.Dnum = 3;
  t.ToolType = 4;
  t.SpodniPrumer = 3;
  t.Radius = 0.25L;
  t.UhelSpicky = 60;
  t.VyskaKuzele = 9;
  t.HorniPrumer = 6;
  t.DelkaBritu = 12;
  t.PocetBritu = 4;
  t.Poznamka = "first, line\nsecond \\ line";
  t.VretTime = 3.5L;
  t.LaserTime = 0.1L;
  t.LaserTime2 = 0.2L;
  t.ChlazTime = 1.5L;
  t.OfukTime = 0.75L;
  t.OfukCount = 3;
  t.Chlaz = Mlha;
  t.ChlazPrejezd = true;
  t.UseLaser = true;
  t.UseOfuk = true;
  t.VyjezdZapichem = CyklG63;
  t.BezVyjezdu = true;
  t.Obrob = CelyObjekt;
  t.HloubkaRychloposuvem = 0.3L;
  t.Pruchod[1] = {0.5L, -1, 5, 12000};
  t.Pruchod[2] = {1, 2, 4.5L, 11000};
  t.AngleA = 90;
  return t;
}

// The tests share the global tool table. Each one checks either the lines a write gives or what a
// read leaves after a reset.
class ToolSectionsTest : public ToolTest {
 protected:
  // Writes the TOOLS section of Glob.Tool, resets the tools to the defaults and reads it back.
  void RoundTrip(bool pack) {
    // InitTool runs between the write and the read, so a value that survives must have come from
    // the file.
    const std::string file = FileOf(MillsetLines(Glob.Tool, Glob.SpolParObr, pack));
    InitTool();
    ReadMillset(file, Glob.Tool, Glob.SpolParObr);
  }
  // A TOOLS section of the default tools with extra lines after the header.
  std::string ToolsWith(const std::vector<std::string>& extra) {
    // The last line, ENDTOOLS, is dropped and added back after the extra lines. The extra lines
    // are therefore read last and override the default lines before them.
    std::vector<std::string> lines = MillsetLines(Glob.Tool, Glob.SpolParObr, true);
    lines.pop_back();
    lines.insert(lines.end(), extra.begin(), extra.end());
    lines.push_back("ENDTOOLS");
    return FileOf(lines);
  }
};

TEST_F(ToolSectionsTest, DefaultToolsWriteTheirGoldenLines) {
  const std::vector<std::string> lines = MillsetLines(Glob.Tool, Glob.SpolParObr, true);
  // The packed header holds the shared machining values. Empty values are still written as "key=".
  const std::vector<std::string> head(lines.begin(), lines.begin() + 12);
  EXPECT_EQ(head, (std::vector<std::string>{"TOOLS", "  PACKED", "  VelUnit=mm/s", "  Rychloposuv=50",
                                             "  PrejezdNadMat=1", "  VyskaZapichRez=0.5", "  PrejezdNadUpin=10",
                                             "  PocatekXY=", "  RozmerPolot=", "  MatIndex=0", "  MatPolot=",
                                             "  Poznamka="}));
  // A packed layer is a single comma line of 26 values. An empty field, the eighth here, is kept
  // as an empty slot.
  EXPECT_EQ(lines[12], "  T1=???,Slinutý karbid,0.2,0.0,45.0,3.0,1.0,,2.0,0.0,0.0,0.0,1,0,0,0,0,1,0,0.0,0.0,0,0,0,0,1");
  EXPECT_EQ(lines[13], "    T1Pruchod1=0.2,-1.0,5.0,10000.0");
  EXPECT_EQ(lines[14], "    T1Angle=0.0");
  EXPECT_EQ(lines.back(), "ENDTOOLS");
  EXPECT_EQ(ToolTechLines(Glob.Tool)[1], "  T1=1000,8000,0,8000,100.0,0.01,0.01,25.0,10.0,1,1");
  // The PLUNGES section has a column legend after its header line. Each later line starts with the
  // plunge set number.
  const std::vector<std::string> plunges = ToolPlungesLines(Glob.Tool);
  EXPECT_EQ(plunges[1], "obj,typ,Ftim,Fpct,FPB,RA,RL,RPB,SP,SR,SRPB,SDS,SL,TA,TR,TIN,TOU,TCN,TRPB");
  EXPECT_EQ(plunges[2], "  T1=0,0,1.0,20.0,1,5.0,5.0,0,1.0,5.0,30.0,1,0,0,45.0,5.0,0,0,0,1");
  // That is the header and legend, 64 layers × 5 sets = 320 lines, and the end line.
  EXPECT_EQ(plunges.size(), 2u + 64 * 5 + 1);
  // The OUTS section lists layers 1 to 64 after its header, so index 64 holds the last layer.
  EXPECT_EQ(ToolOutsLines(Glob.Tool)[64], "  T64=0,0.0,0,0.0,0,0,0,0.0");
}

TEST_F(ToolSectionsTest, PackedRoundTripKeepsEveryStoredField) {
  Glob.Tool[7] = Customised();
  // The shared values are changed too, to check that they come back from the packed header.
  Glob.SpolParObr.VelUnit = MmPerMin;
  Glob.SpolParObr.Rychloposuv = 12.5L;
  Glob.SpolParObr.PocatekXY = "Levý spodní roh";
  Glob.SpolParObr.Poznamka = "a\nb";
  RoundTrip(true);
  const TTool& t = Glob.Tool[7];
  const TTool want = Customised();
  EXPECT_EQ(t.JmNastroje, "Fréza. 3 mm");  // a comma would split the packed line
  EXPECT_EQ(t.MatNastroje, "HSS.Co");
  // The comma in the note also becomes a period, while the newline and backslash survive the
  // packed write.
  EXPECT_EQ(t.Poznamka, "first. line\nsecond \\ line");
  EXPECT_TRUE(t.Tnum == 12 && t.Dnum == 3 && t.ToolType == 4 && t.PocetBritu == 4);
  EXPECT_EQ(t.SpodniPrumer, want.SpodniPrumer);
  EXPECT_EQ(t.Radius, want.Radius);
  EXPECT_EQ(t.LaserTime2, want.LaserTime2);
  EXPECT_EQ(t.OfukCount, 3);
  EXPECT_EQ(t.Chlaz, Mlha);
  EXPECT_EQ(t.VyjezdZapichem, CyklG63);
  EXPECT_EQ(t.Obrob, CelyObjekt);
  EXPECT_TRUE(t.ChlazPrejezd && t.UseLaser && t.UseOfuk && t.BezVyjezdu);
  EXPECT_EQ(t.HloubkaRychloposuvem, want.HloubkaRychloposuvem);
  EXPECT_EQ(t.Pruchod[2].Otacky, 11000);
  EXPECT_EQ(t.Pruchod[2].Posuv, 4.5L);
  EXPECT_EQ(t.Pruchod[3].Hloubka, FreeDepth);
  EXPECT_EQ(t.AngleA, 90);
  EXPECT_EQ(t.VyskaKuzele, 4);  // never stored
  EXPECT_EQ(Glob.SpolParObr.VelUnit, MmPerMin);
  EXPECT_EQ(Glob.SpolParObr.Rychloposuv, 12.5L);
  EXPECT_EQ(Glob.SpolParObr.PocatekXY, "Levý spodní roh");
  EXPECT_EQ(Glob.SpolParObr.Poznamka, "a\nb");
}

TEST_F(ToolSectionsTest, UnpackedRoundTripDropsWhatItDoesNotCarry) {
  Glob.Tool[7] = Customised();
  // In the unpacked layout each field is its own key, so commas in the names and the note are
  // kept.
  RoundTrip(false);
  const TTool& t = Glob.Tool[7];
  EXPECT_EQ(t.JmNastroje, "Fréza, 3 mm");
  EXPECT_EQ(t.Poznamka, Customised().Poznamka);
  EXPECT_TRUE(t.BezVyjezdu && t.UseOfuk && t.ChlazPrejezd);
  EXPECT_EQ(t.VyjezdZapichem, CyklG63);
  EXPECT_EQ(t.Pruchod[1].Otacky, 12000);
  // T and D numbers, type, teeth and A angle keep what the table held (the defaults here).
  EXPECT_TRUE(t.Tnum == 0 && t.Dnum == 0 && t.ToolType == 0 && t.PocetBritu == 1);
  EXPECT_EQ(t.AngleA, 0);
}

TEST_F(ToolSectionsTest, OlderTwentyValueLinesAndCutLines) {
  // These values are set beforehand, so the checks show whether an older line overwrote them or
  // left them.
  Glob.Tool[2].LaserTime2 = 7;
  Glob.Tool[3].Tnum = 5;
  const std::string file = ToolsWith({
      "  T2=Old,HSS,1.0,0.0,45.0,3.0,1.0,,2.0,0.0,0.0,0.0,1,0,0,0,0,1,0,0.7",
      // After an older line every later tool line is read the same way: its 20th value is the rest.
      "  T3=Later,HSS,1.0,0.0,45.0,3.0,1.0,,2.0,0.0,0.0,0.0,1,0,0,0,0,1,0,0.4,9,1,9,9,9,9",
  });
  ReadMillset(file, Glob.Tool, Glob.SpolParObr);
  EXPECT_EQ(Glob.Tool[2].HloubkaRychloposuvem, 0.7L);
  // An older 20-value line has no LaserTime2, so tool 2 keeps the 7 set above, and its 20th value
  // goes to HloubkaRychloposuvem.
  EXPECT_EQ(Glob.Tool[2].LaserTime2, 7);
  EXPECT_EQ(Glob.Tool[3].JmNastroje, "Later");
  EXPECT_EQ(Glob.Tool[3].Tnum, 5);
  EXPECT_EQ(Glob.Tool[3].LaserTime2, 0);

  InitTool();
  // A packed line cut after five values and a pass line with only depth and plunge. Whatever each
  // line lacks keeps its reset value.
  ReadMillset(ToolsWith({"  T4=Cut,HSS,2.5,0.1,30", "    T4Pruchod2=1.5,-1"}),
              Glob.Tool, Glob.SpolParObr);
  EXPECT_EQ(Glob.Tool[4].JmNastroje, "Cut");
  EXPECT_EQ(Glob.Tool[4].Radius, 0.1L);
  EXPECT_EQ(Glob.Tool[4].UhelSpicky, 45);  // the value without its "," is not taken
  EXPECT_EQ(Glob.Tool[4].Pruchod[2].Hloubka, 1.5L);
  EXPECT_EQ(Glob.Tool[4].Pruchod[2].Posuv, UnsetFeed);  // missing values keep the markers
}

// Name becomes the test-name suffix through the lambda at INSTANTIATE_TEST_SUITE_P.
struct TBadLine {
  const char* Name;
  const char* Line;
};

// Each line breaks one rule: layers outside 1 to 64, a layer number with a leading zero, passes
// outside 1 to 255, or a key that is not a field.
const TBadLine BadLines[] = {
    {"LayerZero", "  T0=X,HSS,9,0,45,3,1,,2,0,0,0,1,0,0,0,0,1,0,0,0,0,0,0,0,1"},
    {"LayerAbove64", "  T65=X,HSS,9,0,45,3,1,,2,0,0,0,1,0,0,0,0,1,0,0,0,0,0,0,0,1"},
    {"LeadingZero", "  T01=X,HSS,9,0,45,3,1,,2,0,0,0,1,0,0,0,0,1,0,0,0,0,0,0,0,1"},
    {"PassAbove255", "    T1Pruchod256=9,-1,5,10000"},
    {"PassZero", "    T1Pruchod0=9,-1,5,10000"},
    {"UnknownField", "  T1Nonsense=9"},
};

class ToolsBadLineTest : public ToolSectionsTest, public ::testing::WithParamInterface<TBadLine> {};

TEST_P(ToolsBadLineTest, LeavesTheTableAsTheResetMadeIt) {
  // The baseline is read through the same path as the bad line, so the two writes differ only by
  // what that line changed.
  ReadMillset(ToolsWith({}), Glob.Tool, Glob.SpolParObr);
  const std::string before = FileOf(MillsetLines(Glob.Tool, Glob.SpolParObr, true));
  ReadMillset(ToolsWith({GetParam().Line}), Glob.Tool, Glob.SpolParObr);
  EXPECT_EQ(FileOf(MillsetLines(Glob.Tool, Glob.SpolParObr, true)), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, ToolsBadLineTest, ::testing::ValuesIn(BadLines),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ToolSectionsTest, ValuesOutOfRangeLeaveTheirFields) {
  // Tool 6 packs values that are too large, outside an enum, or not numbers. Tool 7 gives unpacked
  // fields with a bad coolant, a non-numeric exit kind and a valid work mode.
  ReadMillset(ToolsWith({"  T6=X,HSS,9,0,45,3,1,,2,0,0,0,99999999999,7,1,1,4,2,1,0,0,0,abc,0,0,1",
                         "  T7JmNastroje=Unpacked", "  T7Chlaz=5", "  T7VyjezdZapichem=TRUE", "  T7Obrob=0"}),
              Glob.Tool, Glob.SpolParObr);
  const TTool& t6 = Glob.Tool[6];
  EXPECT_EQ(t6.SpodniPrumer, 9);
  EXPECT_EQ(t6.OfukCount, 1);               // does not fit an int
  EXPECT_EQ(t6.Chlaz, Zadne);                // 7 is no coolant kind
  EXPECT_EQ(t6.VyjezdZapichem, Rychloposuv);  // 4 is past CyklG63
  EXPECT_EQ(t6.Obrob, CelyPruchod);          // 2 is past CelyPruchod
  EXPECT_TRUE(t6.UseLaser && t6.UseOfuk);
  EXPECT_EQ(t6.Tnum, 0);
  EXPECT_EQ(Glob.Tool[7].JmNastroje, "Unpacked");
  // An unpacked coolant of 5 is refused too, and "TRUE" is not a number, so neither field takes
  // its value.
  EXPECT_EQ(Glob.Tool[7].Chlaz, Zadne);
  EXPECT_EQ(Glob.Tool[7].VyjezdZapichem, Zapich);
  EXPECT_EQ(Glob.Tool[7].Obrob, CelyObjekt);
}

TEST_F(ToolSectionsTest, MatIndexIsTakenWhenItNamesTheStockMaterial) {
  // Material 1 is added so that MatIndex 1 has an entry to point at.
  TMaterial dural;
  dural.Jmeno = "Dural";
  dural.MID = 1;
  Glob.Material.push_back(dural);
  Glob.SpolParObr.MatIndex = 1;
  Glob.SpolParObr.MatPolot = "Dural";
  const std::string file = FileOf(MillsetLines(Glob.Tool, Glob.SpolParObr, true));
  Glob.SpolParObr = TSpolParObr{};
  ReadMillset(file, Glob.Tool, Glob.SpolParObr);
  // MatIndex is taken because the material at that index is named the same as MatPolot.
  EXPECT_EQ(Glob.SpolParObr.MatIndex, 1);
  // After the rename, the name no longer matches, so the same file leaves MatIndex at the 0 set
  // just before.
  Glob.Material[1].Jmeno = "Ocel";
  Glob.SpolParObr.MatIndex = 0;
  ReadMillset(file, Glob.Tool, Glob.SpolParObr);
  EXPECT_EQ(Glob.SpolParObr.MatIndex, 0);
}

TEST_F(ToolSectionsTest, TechPlungesAndOutsRoundTrip) {
  TMaterial& m = Glob.Tool[9].Material;
  // The tech values are chosen so each field differs from its default, with both percent flags
  // off.
  m.Tech = TToolTech{12000, 18000, 800, 150.5L, 1, 0.02L, 0.04L, 3, 0.5L, 2, 1, false, false};
  m.Zapich[3].Method = 3;
  m.Zapich[3].SpiralAngle = 7;
  m.Zapich[3].SpiralRad = 40;
  m.Zapich[3].TangRadPercent = false;
  m.Zapich[3].SpiralLeft = true;
  m.Zapich[5].Method = 2;  // surfaces: not stored
  m.Vystup = TToolOutputs{true, 0.5L, Proud, 2, true, true, 4, 1.25L};
  // The three sections are joined in one text. Each reader finds its own section and passes over
  // the others.
  const std::string file =
      FileOf(ToolTechLines(Glob.Tool)) + FileOf(ToolPlungesLines(Glob.Tool)) + FileOf(ToolOutsLines(Glob.Tool));
  TToolArr read;
  // This is set before reading to show that plunge set 5 is not written and so is left alone by
  // the read.
  read[9].Material.Zapich[5].RampAngle = 33;
  ReadToolTech(file, read);
  ReadToolPlunges(file, read);
  ReadToolOuts(file, read);
  const TMaterial& r = read[9].Material;
  EXPECT_EQ(r.Tech.N, 12000);
  EXPECT_EQ(r.Tech.Method, 2);
  EXPECT_EQ(r.Tech.Ap, 0.5L);
  EXPECT_FALSE(r.Tech.ApPercent || r.Tech.AePercent);
  EXPECT_EQ(r.Tech.Vf, 100);  // not stored
  EXPECT_EQ(r.Zapich[3].Method, 3);
  EXPECT_EQ(r.Zapich[3].SpiralAngle, 7);
  EXPECT_EQ(r.Zapich[3].SpiralRad, 40);
  EXPECT_TRUE(r.Zapich[3].SpiralLeft);
  EXPECT_FALSE(r.Zapich[3].TangRadPercent);
  EXPECT_EQ(r.Zapich[5].Method, 0);
  EXPECT_EQ(r.Zapich[5].RampAngle, 33);  // set 5 keeps its previous values
  EXPECT_TRUE(r.Vystup.LaserUse && r.Vystup.CoolantRapid && r.Vystup.OfukUse);
  EXPECT_EQ(r.Vystup.CoolantType, Proud);
  EXPECT_EQ(r.Vystup.OfukCount, 4);
  EXPECT_EQ(r.Vystup.OfukTime, 1.25L);
}

TEST_F(ToolSectionsTest, PerLayerLinesOutOfRangeOrCutAreLeft) {
  TToolArr read;
  // Layer 1's first line names set 6 and is refused. "5,3,9" sets method 3 on set 5. Layer 2 gives
  // method 7, which is not taken, and layer 3's set -1 is refused.
  ReadToolPlunges(FileOf({"PLUNGES", "  T1=6,3,9,9,0,9,9,1,9,9,9,0,1,1,9,9,1,1,1,0", "  T1=5,3,9", "  T2=1,7,2.5",
                          "  T3=-1,1,9", "ENDPLUNGES"}),
                  read);
  EXPECT_EQ(read[1].Material.Zapich[5].Method, 3);      // set 5 is accepted when a file gives it
  EXPECT_EQ(read[1].Material.Zapich[5].FeedTime, 1);     // the value without its "," is not taken
  EXPECT_EQ(read[2].Material.Zapich[1].Method, 0);       // method 7 is not one
  // The last value, 2.5, has no comma after it and is not taken, so FeedTime keeps 1.
  EXPECT_EQ(read[2].Material.Zapich[1].FeedTime, 1);
  ReadToolTech(FileOf({"TECH", "  T1=5,6,9,7000,1,2", "ENDTECH"}), read);
  EXPECT_EQ(read[1].Material.Tech.MaxPwr, 5);
  EXPECT_EQ(read[1].Material.Tech.Method, 0);  // 9 is no milling direction
  EXPECT_EQ(read[1].Material.Tech.Vc, 1);
  // The trailing "2" has no comma after it, so Fz keeps its default of 0.01.
  EXPECT_EQ(read[1].Material.Tech.Fz, 0.01L);
}

// Adds a per-test directory, made and removed as in the library fixture, for tests that write
// files.
class ToolFilesTest : public ToolSectionsTest {
 protected:
  void SetUp() override {
    ToolSectionsTest::SetUp();
    Dir = std::filesystem::path(testing::TempDir()) /
          ("qm_cam_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(Dir);
    ToolSectionsTest::TearDown();
  }
  std::string Path(const std::string& name) const { return (Dir / name).string(); }
  std::filesystem::path Dir;
};

TEST_F(ToolFilesTest, SetFilesAreReplacedAndReadIntoTheWorkingCopy) {
  MainVars.ToolCopy = Glob.Tool;
  MainVars.ToolCopy[2] = Customised();
  const std::string path = Path("mill.set");
  // Two saves to the same path show that the second one replaces the TOOLS section rather than
  // adding another.
  ASSERT_TRUE(SaveMillset(path, true, true));
  ASSERT_TRUE(SaveMillset(path, true, true));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  // Each LF has a CR, so every line ends in CR LF.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
  EXPECT_EQ(bytes.find("TOOLS"), 0u);
  EXPECT_EQ(bytes.find("\r\nTOOLS"), std::string::npos);  // replaced, not appended
  // The working copy is emptied, so Tnum 12 can only come from the file.
  MainVars.ToolCopy = TToolArr{};
  ASSERT_TRUE(LoadMillset(path, true));
  EXPECT_EQ(MainVars.ToolCopy[2].Tnum, 12);
  EXPECT_TRUE(LoggedLine("Sys:Load Millset Start (" + path + ")"));

  EXPECT_FALSE(LoadMillset(Path("missing.set"), true));
  EXPECT_TRUE(LoggedLine("Err:FAILED Load Millset, file not found"));
  EXPECT_FALSE(LoadToolPlunges(Path("missing.kdf"), false));
  EXPECT_TRUE(LoggedLine("Err:FAILED Load tool plunges, file not found"));
  EXPECT_FALSE(LoadToolOuts(Path("missing.kdf"), false));
  EXPECT_TRUE(LoggedLine("Err:FAILED Load tool outs, file not found"));
  Logged.clear();
  // A missing tech file still returns false, but unlike the other loads it logs no "Err:" line.
  EXPECT_FALSE(LoadToolTech(Path("missing.kdf"), false));
  EXPECT_EQ(std::count_if(Logged.begin(), Logged.end(), [](const std::string& l) { return l.rfind("Err:", 0) == 0; }),
            0);
  // Only the file name's extension is replaced. A dot in a directory name is left alone, and a
  // path without an extension gets one added.
  EXPECT_EQ(WithExtension("/a.b/c", ".set"), "/a.b/c.set");
  EXPECT_EQ(WithExtension("/a/c.txt", ".set"), "/a/c.set");
}

TEST_F(ToolFilesTest, GeoFilesCarryTheGeometry) {
  MainVars.ToolCopy[3] = Customised();
  const std::string path = Path("t.geo");
  ASSERT_TRUE(SaveToolGeo(3, path));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  // The geo file writes the keys without indent, commas kept, and carries no VyskaKuzele.
  EXPECT_EQ(Cp1250ToUtf8(bytes),
            "JmNastroje=Fréza, 3 mm\r\nMatNastroje=HSS,Co\r\nSpodniPrumer=3\r\nRadius=0.25\r\nUhelSpicky=60\r\n"
            "HorniPrumer=6\r\nDelkaBritu=12\r\nCisloPozice=12\r\nCisloKorekce=3\r\nTypNastroje=4\r\nPocetBritu=4\r\n");
  ASSERT_TRUE(OpenToolGeo(5, path));
  // The loaded tool equals the customised one except VyskaKuzele, which the geo file does not
  // carry and which reads as 4.
  EXPECT_TRUE(CompareTool(MainVars.ToolCopy[5], [] {
    TTool t = Customised();
    t.VyskaKuzele = 4;
    return t;
  }()));
  // A library export: the same keys indented inside GEO..ENDGEO; a wrong number is passed over.
  std::ofstream(Path("lib.geo"), std::ios::binary) << "GEO\n  JmNastroje=Lib\n  SpodniPrumer=x\n  Radius=0,5\nENDGEO\n";
  ASSERT_TRUE(OpenToolGeo(5, Path("lib.geo")));
  EXPECT_EQ(MainVars.ToolCopy[5].JmNastroje, "Lib");
  EXPECT_EQ(MainVars.ToolCopy[5].SpodniPrumer, 3);
  EXPECT_EQ(MainVars.ToolCopy[5].Radius, 0.5L);
  EXPECT_FALSE(OpenToolGeo(5, Path("none.geo")));
  EXPECT_TRUE(LoggedLine("Err:FAILED Load tool geo, file not found (" + Path("none.geo") + ")"));
}

TEST_F(ToolSectionsTest, ReportListsTheLayersWithPasses) {
  // Freeing pass 1 of layers 2 to 64 leaves only layer 1 with passes, so only T1 is listed.
  for (int n = 2; n <= ToolCount; ++n) Glob.Tool[n].Pruchod[1].Hloubka = FreeDepth;
  Glob.Tool[1].Pruchod[2] = {1.25L, 2, 7.5L, 9000};
  Glob.SpolParObr.RozmerPolot = "200x150x3";
  // The report lists the path and the shared values, then a table per listed layer with three
  // decimals for lengths and whole spindle speeds.
  EXPECT_EQ(ToolReportLines("/d/a.kdf", Glob.Tool, Glob.SpolParObr),
            (std::vector<std::string>{"Jméno souboru: /d/a.kdf", "  PocatekXY:   ", "  RozmerPolot: 200x150x3",
                                      "  MatPolot:    ", "  Poznamka:    ", "", "T1: ??? ",
                                      "Pruchod  Hloubka   Zapich    Posuv   Otacky",
                                      "    1      0.200   -1.000    5.000    10000",
                                      "    2      1.250    2.000    7.500     9000", ""}));
}

TEST_F(ToolFilesTest, ADrawingKeepsItsToolsPackedWhateverThePackFlag) {
  // Binds the four tool sections to the drawing writer and reader, so SaveDrawing and LoadDrawing
  // handle them.
  RegisterKdfSection(TKdfSection::Tools, WriteToolsSection, ReadToolsSection);
  RegisterKdfSection(TKdfSection::Tech, WriteTechSection, ReadTechSection);
  RegisterKdfSection(TKdfSection::Plunges, WritePlungesSection, ReadPlungesSection);
  RegisterKdfSection(TKdfSection::Outs, WriteOutsSection, ReadOutsSection);
  Glob.Tool[8] = Customised();
  Glob.Tool[8].Material.Zapich[2].TangAngle = 30;
  const std::string path = Path("d.kdf");
  // The drawing is saved with its last flag false. Tnum and AngleA still come back, and the
  // unpacked layout drops those, so the tools were written packed.
  ASSERT_EQ(SaveDrawing(path, true, false), TKdfSaveResult::Saved);
  EXPECT_TRUE(LoggedLine("Sys:Save Millset Start (" + path + ")"));
  EXPECT_TRUE(LoggedLine("Sys:Save Tool tech Start (" + path + ", Tnum:-1, Mnum:-1)"));
  InitTool();
  TKdfReadFlags flags;
  flags.Tools = flags.Tech = flags.Plunges = flags.Outs = true;
  Osy max, min;
  ASSERT_EQ(LoadDrawing(path, flags, max, min).Outcome, TKdfLoad::Read);
  EXPECT_EQ(Glob.Tool[8].Tnum, 12);
  EXPECT_EQ(Glob.Tool[8].AngleA, 90);
  EXPECT_EQ(Glob.Tool[8].Material.Zapich[2].TangAngle, 30);
  EXPECT_TRUE(LoggedLine("Sys:Load Tool plunges Start (" + path + ")"));
  EXPECT_TRUE(LoggedLine("Sys:Load Tool outs End"));
}

}  // namespace

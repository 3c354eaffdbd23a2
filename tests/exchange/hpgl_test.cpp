// HPGL: reading a table of tiny plot texts against the records they give, hostile texts by their
// outcome, and writing: the pen table, chords, atomic replacement, and a seeded round trip.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/hpgl_reader.h"
#include "exchange/hpgl_writer.h"
#include "model/entities/point.h"
#include "model/entity_fixture.h"
#include "model/records/pline_builder.h"

namespace {

struct TMessages : TDialogHost {
  std::vector<std::string> Shown;
  void Message(const std::string& text) override { Shown.push_back(text); }
};

std::string Num(Extended v) {
  char buf[64];
  const double r = std::round(double(v) * 1e4) / 1e4;
  std::snprintf(buf, sizeof buf, "%.6g", r == 0 ? 0.0 : r);
  return buf;
}

// The records from first as "layer: x y; x y alfa; ..." joined by " | ".
std::string Described(Adr first) {
  std::string out;
  for (Adr r = first; r != 0; r = RecNext(r)) {
    if (!out.empty()) out += " | ";
    out += std::to_string(RecLayer(r)) + ":";
    if (RecKind(r) == KindPoint) {
      const Osy p = EnPoint.Position(r);
      out += " point " + Num(p.x) + " " + Num(p.y);
      continue;
    }
    const std::vector<Osy> v = Vertices(r);
    const std::vector<Extended> a = Alfas(r);
    for (size_t i = 0; i < v.size(); ++i)
      out += (i > 0 ? "; " : " ") + Num(v[i].x) + " " + Num(v[i].y) + (i > 0 ? " " + Num(a[i - 1]) : "");
  }
  return out;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HpglTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    ASSERT_TRUE(InitPlineBuilder());
    MainVars.Ports.Dialogs = &Dialogs;
    Glob.InputFiltr = 0.001L;
    for (int n = 1; n <= LayerCount; ++n) Glob.TabLayer[n].Show = true;
    Dir = std::filesystem::path(testing::TempDir()) /
          ("qm_hpgl_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(Dir);
    Kept = EnPoint.Add(Osy{7, 7}, 3, MainVars.DataStart, MainVars.DataEnd);
  }
  void TearDown() override {
    std::filesystem::remove_all(Dir);
    EntityTest::TearDown();
  }

  THpglOutcome Read(const std::string& text, Extended stepsX = 1, Extended stepsY = 1) {
    Report = TImportReport{};
    return LoadHpglBytes(text, THpglScale{stepsX, stepsY}, Min, Max, Report);
  }
  std::string Imported() const {
    EXPECT_EQ(MainVars.DataStart, Kept);
    return Described(RecNext(Kept));
  }
  std::string Path(const std::string& name) const { return (Dir / name).string(); }

  TMessages Dialogs;
  std::filesystem::path Dir;
  TImportReport Report;
  Osy Min, Max;
  Adr Kept = 0;
};

struct THpglCase {
  const char* Name;
  const char* Text;
  Extended Steps;
  const char* Expected;
};

class HpglReadTable : public HpglTest, public testing::WithParamInterface<THpglCase> {};

TEST_P(HpglReadTable, GivesItsRecords) {
  const THpglCase& c = GetParam();
  EXPECT_EQ(Read(c.Text, c.Steps, c.Steps), THpglOutcome::Imported);
  EXPECT_EQ(Imported(), c.Expected);
  EXPECT_TRUE(Dialogs.Shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HpglReadTable,
    testing::Values(
        THpglCase{"PenOneAtFortySteps", "IN;SP1;PA0,0;PD100,0,100,100;PU;", 40, "1: 0 0; 2.5 0 0; 2.5 2.5 0"},
        THpglCase{"PdWithoutNumbersOnlyLowers", "IN;PA10,0;PD;PA20,0;PU;", 10, "68: 1 0; 2 0 0"},
        THpglCase{"Relative", "IN;PA1,1;PD;PR2,0,0,2;PU;", 1, "68: 1 1; 3 1 0; 3 3 0"},
        THpglCase{"LowerCaseSkipped", "IN;PA0,0;PD4,0;pd;PU;sp;", 1, "68: 0 0; 4 0 0"},
        THpglCase{"PenBeyondEightIsLayer68", "SP9;PD1,0;PU;SP2;SP;PD1,1;PU;", 1, "68: 0 0; 1 0 0 | 2: 1 0; 1 1 0"},
        THpglCase{"OpenAtTheEndIsFinished", "PD3,0", 1, "68: 0 0; 3 0 0"},
        THpglCase{"UnknownCommandsIgnored", "IN;VS10;PA0,0;PD;XX1,2,3;PA5,0;PU;", 1, "68: 0 0; 5 0 0"},
        THpglCase{"PenDotIsAPoint", "PA2,2;PD;PU;", 1, "68: point 2 2"},
        // Clockwise 270 degrees about (0, 0) from (10, 0): two halves of 135, ending at (0, 10).
        THpglCase{"ArcBeyondHalfTurnInHalves", "PA10,0;PD;AA0,0,-270;PU;", 1,
                  "68: 10 0; -7.0711 -7.0711 -2.3562; 0 10 -2.3562"},
        THpglCase{"ArcRelativeCentre", "PA10,0;PD;AR-10,0,90;PU;", 1, "68: 10 0; 0 10 1.5708"},
        // Two full turns: pieces of at most 180 degrees, never a full-turn segment.
        THpglCase{"TwoTurnsInHalfTurns", "PA1,0;PD;AA0,0,720;PU;", 1,
                  "68: 1 0; -1 0 3.1416; 1 0 3.1416; -1 0 3.1416; 1 0 3.1416"},
        THpglCase{"ArcWithPenUpOnlyMoves", "PA1,0;AA0,0,90;PD0,2;PU;", 1, "68: 0 1; 0 2 0"},
        // P1..P2 = 0..1000 units for 0..100 user units at 10 units per mm: one user unit is 1 mm.
        THpglCase{"InputWindowScaling", "IP0,0,1000,1000;SC0,100,0,100;PA10,20;PD30,20;PU;", 10,
                  "68: 10 20; 30 20 0"},
        THpglCase{"ScalingWithoutIpChangesNothing", "SC0,100,0,100;PA10,20;PD30,20;PU;", 10, "68: 1 2; 3 2 0"},
        THpglCase{"EmptyScaleRangeInitialises", "IP0,0,1000,1000;SC5,5,0,1;PA10,20;PD30,20;PU;", 10,
                  "68: 1 2; 3 2 0"}),
    [](const testing::TestParamInfo<THpglCase>& info) { return std::string(info.param.Name); });

// A format error or an arc under unequal scales stops the reading; what was read stays.
TEST_F(HpglTest, StopsAtAFormatErrorKeepingWhatWasRead) {
  const struct {
    std::string Text;
    Extended StepsY;
    const char* Message;
  } cases[] = {
      {"PD10,0;PU;PD5;PU;", 1, "Špatný HPGL soubor"},
      {"PD10,0;PU;PA1-2,0;", 1, "Špatný HPGL soubor"},
      {"PD10,0;PU;PD;AA0,0,1" + std::string(300, '0') + ";", 1, "Špatný HPGL soubor"},
      {"PD10,0;PU;PD;AA0,0,3601;", 1, "Špatný HPGL soubor"},
      {"PD10,0;PU;PA2000000000000000000,0;", 1, "Špatný HPGL soubor"},
      {"PD10,0;PU;PD;AA0,0,90;", 2, "Oblouky při rozdílném poměru os nelze načíst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text.substr(0, 40));
    Dialogs.Shown.clear();
    EXPECT_EQ(Read(c.Text, 1, c.StepsY), THpglOutcome::Stopped);
    EXPECT_EQ(Dialogs.Shown, std::vector<std::string>{c.Message});
    ASSERT_NE(RecNext(Kept), 0);
    EXPECT_EQ(Described(RecNext(Kept)).substr(0, 15), "68: 0 0; 10 0 0");
    EXPECT_FALSE(Report.Dropped.empty());
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    Kept = EnPoint.Add(Osy{7, 7}, 3, MainVars.DataStart, MainVars.DataEnd);
  }
}

TEST_F(HpglTest, ReportsCommandsAndUnknownOnes) {
  Read("IN;SP1;PA0,0;PD1,0;PU;ZZ;ZZ1;PD1,1;PU;");
  const std::vector<std::string> lines = ImportReportLines(Report);
  const auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("PD read 2, made 2")) << testing::PrintToString(lines);
  EXPECT_EQ(Report.PassedOver.size(), 1u);
  EXPECT_EQ(Report.PassedOver[0].Name, "HPGL ZZ");
  EXPECT_EQ(Report.PassedOver[0].Count, 2);
}

// Hostile texts end quickly and leave the drawing's own record as it was.
TEST_F(HpglTest, HostileTextsEndQuickly) {
  std::mt19937 random(29);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = char(random());
  const std::vector<std::string> texts = {
      "", noise, "PD" + std::string(10 << 20, '7') + ",0;", "PD1." + std::string(1000000, '9') + ",0;PU;",
      "PD" + std::string(5 << 20, ',') + "1,1;PU;", std::string(4 << 20, 'P'),
  };
  for (const std::string& text : texts) {
    const auto start = std::chrono::steady_clock::now();
    Read(text);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(MainVars.DataStart, Kept);
    EXPECT_EQ(EnPoint.Position(Kept).x, 7);
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    Kept = EnPoint.Add(Osy{7, 7}, 3, MainVars.DataStart, MainVars.DataEnd);
  }
}

class HpglWriteTest : public HpglTest {
 protected:
  THpglOptions Options() const {
    THpglOptions o;
    o.Pens = Glob.Dialogs.HpOutPens;
    return o;
  }
  bool Save(const std::string& name, const THpglOptions& o, const TAtomicWrite& how = {}) {
    Result = TExportResult{};
    return SaveHpgl(MainVars.DataStart, Path(name), o, Result, how);
  }
  TExportResult Result;
};

TEST_F(HpglWriteTest, OnlyLayerThreeWritesOneFileSelectingPenThree) {
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  MakePline({0, 0}, {{0, {1, 0}}, {Pi / 2, {0, 1}}}, MainVars.DataStart, MainVars.DataEnd, 0, 3);
  ASSERT_TRUE(Save("plate.plt", Options()));
  EXPECT_EQ(Result.Files, std::vector<std::string>{Path("plate.plt")});
  EXPECT_EQ(ReadAll(Path("plate.plt")), "PU;\r\nSP3;\r\nPU;\r\nPA0,0;\r\nPD;\r\nPA80,0;\r\nAA0,0,90.0;\r\nPU;\r\n");
}

TEST_F(HpglWriteTest, StepInformationChordsAndLetters) {
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  MakePline({1, 0}, {{Pi, {-1, 0}}}, MainVars.DataStart, MainVars.DataEnd, 0, 9);
  THpglOptions o = Options();
  o.StepsY = "40";  // unequal steps: chords whatever the box says
  o.StepInfo = true;
  o.OneFile = false;
  o.Pens[8] = "t9";  // File_B, pen 1
  ASSERT_TRUE(Save("plate.plt", o));
  EXPECT_EQ(Result.Files, std::vector<std::string>{Path("plateB.plt")});
  const std::string text = ReadAll(Path("plateB.plt"));
  EXPECT_EQ(text.substr(0, 50), "NX0;\r\nNY0;\r\nKX80;\r\nKY40;\r\nES0.00883883476483184;\r\n");
  EXPECT_EQ(text.find("AA"), std::string::npos);
  EXPECT_NE(text.find("PA-80,0;\r\nPU;\r\n"), std::string::npos);  // the last chord ends on the arc's end
}

// EXPORTSEL: only the selected top-level records, a group with its members; hidden layers never.
TEST_F(HpglWriteTest, SelectedOnlyAndShownLayersOnly) {
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  MakePline({0, 0}, {{0, {1, 0}}}, MainVars.DataStart, MainVars.DataEnd, 0, 1);
  const Adr chosen = MakePline({0, 1}, {{0, {1, 1}}}, MainVars.DataStart, MainVars.DataEnd, 0, 1);
  MakePline({0, 2}, {{0, {1, 2}}}, MainVars.DataStart, MainVars.DataEnd, 0, 2);
  SetRecFlags(chosen, RecFlags(chosen) | FlagSelected);
  THpglOptions o = Options();
  o.SelectedOnly = true;
  ASSERT_TRUE(Save("sel.plt", o));
  EXPECT_EQ(ReadAll(Path("sel.plt")), "PU;\r\nSP1;\r\nPU;\r\nPA0,80;\r\nPD;\r\nPA80,80;\r\nPU;\r\n");
  Glob.TabLayer[1].Show = false;
  ASSERT_TRUE(Save("shown.plt", Options()));
  EXPECT_EQ(ReadAll(Path("shown.plt")), "PU;\r\nSP2;\r\nPU;\r\nPA0,160;\r\nPD;\r\nPA80,160;\r\nPU;\r\n");
}

// Whatever ends the export, the earlier plot file stays byte for byte.
TEST_F(HpglWriteTest, FailuresLeaveTheEarlierFile) {
  std::ofstream(Path("old.plt"), std::ios::binary) << "earlier";
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  MakePline({0, 0}, {{0, {1, 0}}}, MainVars.DataStart, MainVars.DataEnd, 0, 1);
  for (TFileFault fault : {TFileFault::NoSpace, TFileFault::CreateScratch, TFileFault::Write, TFileFault::Sync,
                           TFileFault::Rename}) {
    TAtomicWrite how;
    how.Fault = fault;
    EXPECT_FALSE(Save("old.plt", Options(), how));
    EXPECT_EQ(Result.Message, fault == TFileFault::NoSpace ? "Na cílovém disku není dost místa, neuloženo"
                                                           : "Soubor se nepodarilo zapsat");
    EXPECT_EQ(ReadAll(Path("old.plt")), "earlier");
  }
  THpglOptions bad = Options();
  bad.StepsX = "0";
  EXPECT_FALSE(Save("old.plt", bad));
  EXPECT_EQ(Result.Message, "Špatné číslo - neuloženo");
  MakePline({0, 0}, {{0, {3e7L, 0}}}, MainVars.DataStart, MainVars.DataEnd, 0, 2);  // 2.4e9 steps
  EXPECT_FALSE(Save("old.plt", Options()));
  EXPECT_EQ(Result.Message, "Souřadnice mimo rozsah plotru, neuloženo");
  EXPECT_EQ(ReadAll(Path("old.plt")), "earlier");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), {}), 1);
}

// Lines and arcs up to a half turn on T1..T8, written and read back: the same vertices within two
// plotter steps, on the same layers.
TEST_F(HpglWriteTest, RoundTripKeepsVerticesAndLayers) {
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  std::mt19937 random(2929);
  std::uniform_real_distribution<double> at(0, 500), turn(-Pi, Pi);
  for (int layer = 1; layer <= 8; ++layer)
    for (int n = 0; n < 5; ++n) {
      std::vector<TSegIn> segs;
      for (int k = 0; k < 4; ++k) segs.push_back({k % 2 == 0 ? 0 : Extended(turn(random)), {at(random), at(random)}});
      MakePline({at(random), at(random)}, segs, MainVars.DataStart, MainVars.DataEnd, 0, uint8_t(layer));
    }
  std::vector<std::pair<int, std::vector<Osy>>> written;
  for (int layer = 1; layer <= 8; ++layer)
    for (Adr r = MainVars.DataStart; r != 0; r = RecNext(r))
      if (RecLayer(r) == layer) written.push_back({layer, Vertices(r)});
  ASSERT_TRUE(Save("trip.plt", Options()));
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  Kept = 0;
  ASSERT_EQ(LoadHpgl(Path("trip.plt"), THpglScale{80, 80}, Min, Max, Report), THpglOutcome::Imported);
  size_t i = 0;
  for (Adr r = MainVars.DataStart; r != 0; r = RecNext(r), ++i) {
    ASSERT_LT(i, written.size());
    EXPECT_EQ(RecLayer(r), written[i].first);
    const std::vector<Osy> v = Vertices(r);
    ASSERT_EQ(v.size(), written[i].second.size());
    for (size_t k = 0; k < v.size(); ++k) EXPECT_LE(Dist2D(v[k], written[i].second[k]), 2.0L / 80);
  }
  EXPECT_EQ(i, written.size());
}

TEST(HpglPenLayer, ReadsCellTexts) {
  EXPECT_EQ(HpglPenLayer("T1"), 1);
  EXPECT_EQ(HpglPenLayer(" t64 "), 64);
  EXPECT_EQ(HpglPenLayer("T65"), 0);
  EXPECT_EQ(HpglPenLayer("T0"), 0);
  EXPECT_EQ(HpglPenLayer(""), 0);
  EXPECT_EQ(HpglPenLayer("X3"), 0);
}

}  // namespace

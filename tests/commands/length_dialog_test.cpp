// The statistics grid: lengths and time estimates of every layer against values worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "cam/tool_defaults.h"
#include "commands/length_dialog.h"
#include "document/kdf_reader.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "text/font_table.h"

namespace {

using TRow = std::vector<std::string>;

// The drawing of the hand-worked table. T3 and T4 hold the same two lines, T4's second inside a
// group; the text "I" of the built-in font at height 10 is one stroke x 1.9 from y 0 to y 10.
constexpr const char* Drawing =
    "OBJECTS\r\n"
    "  POINT\r\n    Layer=T1\r\n    Start x=10 y=0\r\n  ENDPOINT\r\n"
    "  POINT\r\n    Layer=T2\r\n    Start x=10 y=0\r\n  ENDPOINT\r\n"
    "  PLINE\r\n    Layer=T3\r\n    Start x=10 y=0\r\n    LineTo x=40 y=0\r\n  ENDPLINE\r\n"
    "  PLINE\r\n    Layer=T3\r\n    Start x=40 y=40\r\n    LineTo x=10 y=40\r\n  ENDPLINE\r\n"
    "  PLINE\r\n    Layer=T4\r\n    Start x=10 y=0\r\n    LineTo x=40 y=0\r\n  ENDPLINE\r\n"
    "  GROUP\r\n"
    "    PLINE\r\n      Layer=T4\r\n      Start x=40 y=40\r\n      LineTo x=10 y=40\r\n    ENDPLINE\r\n"
    "  ENDGROUP\r\n"
    "  PLINE\r\n    Layer=T5\r\n    Start x=0 y=10\r\n    LineTo x=0 y=30\r\n  ENDPLINE\r\n"
    "  PLINE\r\n    Layer=T6\r\n    Start x=0 y=5\r\n    LineTo x=0 y=15\r\n  ENDPLINE\r\n"
    "  TEXT\r\n    Layer=T7\r\n    Text=I\r\n    Font=KF01.SHP\r\n    Heigth=10\r\n    WidthFactor=1\r\n"
    "    Rotate=0\r\n    Angle=0\r\n    OriginX=0\r\n    OriginY=0\r\n    Justify=0\r\n  ENDTEXT\r\n"
    "  PLINE3D\r\n    Layer=T8\r\n    Start x=0 y=10 z=0\r\n    LineTo x=0 y=10 z=-2\r\n"
    "    LineTo x=20 y=10 z=-2\r\n  ENDPLINE3D\r\n"
    "  PLINE\r\n    Layer=Koty\r\n    Start x=0 y=0\r\n    LineTo x=7 y=0\r\n  ENDPLINE\r\n"
    "ENDOBJECTS\r\n";

class LengthGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArenaReset();
    SetGlobDefaults(Glob);
    MainVars = TMainVars{};
    ASSERT_TRUE(InitPlineBuilder());
    FontFreeMem();
    ASSERT_TRUE(LoadInternalFont());
    InitMaterial();
    InitToolType();
    InitTool();
    Glob.SpolParObr.Rychloposuv = 50;
    Glob.SpolParObr.PrejezdNadMat = 1;
    for (int la = 1; la <= ToolCount; ++la) {
      TTool& t = Glob.Tool[la];
      for (TPruchod& pass : t.Pruchod) pass = TPruchod{};
      t.Obrob = CelyPruchod;
      t.VretTime = t.LaserTime = t.ChlazTime = t.OfukTime = 0;
    }
  }
  void TearDown() override {
    MainVars = TMainVars{};
    FontFreeMem();
    ArenaReset();
  }
  static void Passes(int la, std::vector<TPruchod> passes) {
    for (size_t i = 0; i < passes.size(); ++i) Glob.Tool[la].Pruchod[i + 1] = passes[i];
  }
  void ReadDrawing(const std::string& text) {
    Osy max{-1e6, -1e6}, min{1e6, 1e6};
    ReadKdfObjects(text, MainVars.DataStart, MainVars.DataEnd, max, min, false);
  }
};

TEST_F(LengthGridTest, AnEmptyDrawingShowsOnlyCaptionsAndZeroTotals) {
  const std::vector<TRow> rows = LenDgRows();
  ASSERT_EQ(rows.size(), 72u);
  EXPECT_EQ(rows[0], (TRow{"", "Délky", "", "Zápichy", "Posuvy", "Rychloposuvy", "Prodlevy", "", "Součet"}));
  EXPECT_EQ(rows[1], (TRow{"Hladina", " [mm]", "", " [min]", " [min]", " [min]", " [min]", "", " [min]"}));
  EXPECT_EQ(rows[2], (TRow{"T1", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(rows[69], (TRow{"Orig", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(rows[70], TRow(9));
  EXPECT_EQ(rows[71], (TRow{"Součet", "0.000", "", "0.00", "0.00", "0.00", "0.00", "", "0.00"}));
}

// R = 50 mm/s and H = 1 mm throughout; times in seconds, shown in minutes (÷ 60).
TEST_F(LengthGridTest, RowsMatchTheHandWorkedTable) {
  ReadDrawing(Drawing);
  Passes(1, {{1, 0.5L, 5, 10000}});
  Passes(2, {{1, 0.5L, 5, 10000}});
  Glob.Tool[2].VretTime = 2;
  Passes(3, {{1, 1, 10, 10000}, {2, 1, 10, 10000}});
  Glob.Tool[3].OfukTime = 0.5L;
  Glob.Tool[4] = Glob.Tool[3];
  Glob.Tool[4].Obrob = CelyObjekt;
  Passes(5, {{1, NoPlungeFeed, 4, 10000}, {3, 0.5L, 4, 10000}});
  Passes(6, {{FreeDepth, 1, 5, 10000}, {2, 1, 5, 10000}});
  Passes(7, {{1, 1, 2, 10000}});
  Passes(8, {{1, 1, 11, 10000}});
  Glob.Tool[8].Obrob = CelyObjekt;
  const std::vector<TRow> rows = LenDgRows();
  const std::vector<TRow> expected = {
      // N 1, S 0, D 10 + 10 = 20. Zp 1 × 1 / 0.5 = 2 s; Ra ((2 + 1 + 0) × 1 + 20) / 50 = 0.46 s;
      // sum 2.46 s = 0.041 min.
      {"T1", "", "", "0.03", "", "0.01", "", "", "0.04"},
      // As T1 with VretTime 2: Pr 4 × 2 = 8 s = 0.133 min; sum 10.46 s = 0.174 min.
      {"T2", "", "", "0.03", "", "0.01", "0.13", "", "0.17"},
      // N 2, S 60, D 10 + 40 + √1700 (41.231) = 91.231, B 60; passes 1 and 2 mm deep.
      // Zp 1 × 2 / 1 + 1 × 2 / 1 = 4 s; Fe 60 / 10 × 2 = 12 s; pass by pass Ra (6 + 91.231) / 50 +
      // (10 + 91.231) / 50 = 3.969 s = 0.0662 min; Pr 0.5 × 2 × 2 = 2 s; sum 21.969 s = 0.366 min.
      {"T3", "60.000", "", "0.07", "0.20", "0.07", "0.03", "", "0.37"},
      // The same object by object: Ra 91.231 / 50 + (6 + 60) / 50 + (10 + 60) / 50 = 4.545 s
      // = 0.0757 min; sum 22.545 s = 0.376 min.
      {"T4", "60.000", "", "0.07", "0.20", "0.08", "0.03", "", "0.38"},
      // N 1, S 20, D 10 + 30 = 40; the first pass plunges at "?": Zp (3 - 0) × 1 / 0.5 = 6 s;
      // Fe 20 / 4 × 2 = 10 s = 0.167 min; Ra (3 + 40) / 50 + (2 + 3 + 1 + 40) / 50 = 1.78 s
      // = 0.0297 min; sum 17.78 s = 0.296 min.
      {"T5", "20.000", "", "0.10", "0.17", "0.03", "", "", "0.30"},
      // A free first pass: no rapid time; Zp 2 × 1 / 1 = 2 s, Fe 10 / 5 = 2 s; sum 4 s = 0.067 min.
      {"T6", "10.000", "", "0.03", "0.03", "", "", "", "0.07"},
      // The text and its one stroke: N 2, S 10, D 1.9 + √(1.9² + 10²) (10.179) = 12.079. Zp 1 × 2 / 1
      // = 2 s; Fe 10 / 2 = 5 s = 0.083 min; Ra (3 × 2 + 12.079) / 50 = 0.362 s; sum 7.362 s = 0.123 min.
      {"T7", "10.000", "", "0.03", "0.08", "0.01", "", "", "0.12"},
      // 3D: a 2 mm plunge then 20 level: S 22, D 10 + √500 (22.361) = 32.361, B 20 (planar start to
      // end). Object by object: Zp 1 s, Fe 22 / 11 = 2 s, Ra 32.361 / 50 + (3 + 20) / 50 = 1.107 s
      // = 0.0185 min; sum 4.107 s = 0.0685 min.
      {"T8", "22.000", "", "0.02", "0.03", "0.02", "", "", "0.07"},
  };
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[i + 2], expected[i]) << "row " << i + 2;
  EXPECT_EQ(rows[10], (TRow{"T9", "", "", "", "", "", "", "", ""}));
  // Layers 65..68 show lengths only.
  EXPECT_EQ(rows[68], (TRow{"Koty", "7.000", "", "", "", "", "", "", ""}));
  // Length 60 + 60 + 20 + 10 + 10 + 22 + 7 = 189; Zp 2+2+4+4+6+2+2+1 = 23 s = 0.383 min;
  // Fe 12+12+10+2+5+2 = 43 s = 0.717 min; Ra 0.46+0.46+3.969+4.545+1.78+0.362+1.107 = 12.683 s
  // = 0.211 min; Pr 8+2+2 = 12 s; sum 90.683 s = 1.511 min.
  EXPECT_EQ(rows[71], (TRow{"Součet", "189.000", "", "0.38", "0.72", "0.21", "0.20", "", "1.51"}));

  // No rapid speed, no rapid time: T1 keeps its 2 s of plunging.
  Glob.SpolParObr.Rychloposuv = 0;
  EXPECT_EQ(LenDgRows()[2], (TRow{"T1", "", "", "0.03", "", "", "", "", "0.03"}));
}

// Whatever the order of a layer's objects, only its rapid travel (and so its sum) changes.
TEST_F(LengthGridTest, ReorderingALayerChangesOnlyItsRapids) {
  std::mt19937 random(31);
  std::uniform_real_distribution<double> coordinate(-200, 200);
  std::string objects = "OBJECTS\r\n";
  for (int i = 0; i < 12; ++i) {
    const int layer = i % 3 == 0 ? 2 : 1;
    objects += "  PLINE\r\n    Layer=T" + std::to_string(layer) + "\r\n    Start x=" + std::to_string(coordinate(random)) +
               " y=" + std::to_string(coordinate(random)) + "\r\n    LineTo x=" + std::to_string(coordinate(random)) +
               " y=" + std::to_string(coordinate(random)) + "\r\n  ENDPLINE\r\n";
  }
  ReadDrawing(objects + "ENDOBJECTS\r\n");
  Passes(1, {{1, 1, 3, 10000}, {2.5L, 0.7L, 3, 10000}});
  Passes(2, {{1, 1, 3, 10000}});
  Glob.Tool[1].VretTime = 1;
  const std::vector<TRow> before = LenDgRows();
  // T1's records change places among themselves; T2's stay where they were.
  std::vector<Adr> records, ofT1;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    records.push_back(rec);
    if (RecLayer(rec) == 1) ofT1.push_back(rec);
  }
  std::shuffle(ofT1.begin(), ofT1.end(), random);
  for (Adr rec : records) UnlinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
  auto next = ofT1.begin();
  for (Adr rec : records) LinkRec(RecLayer(rec) == 1 ? *next++ : rec, MainVars.DataStart, MainVars.DataEnd);
  const std::vector<TRow> after = LenDgRows();
  EXPECT_NE(before[2][5], after[2][5]);
  for (int column : {0, 1, 3, 4, 6}) EXPECT_EQ(before[2][column], after[2][column]) << "column " << column;
  EXPECT_EQ(before[3], after[3]);
}

}  // namespace

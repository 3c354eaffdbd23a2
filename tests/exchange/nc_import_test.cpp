// G-code and drill-file import: tables of tiny programs against the records and error lines they
// give, and hostile files by their outcome, each leaving the drawing's own record intact.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "exchange/nc_import.h"
#include "model/entities/point.h"
#include "model/entity_fixture.h"
#include "model/records/pline_builder.h"

namespace {

std::string Num(Extended v) {
  char buf[64];
  const double r = std::round(double(v) * 1e4) / 1e4;
  std::snprintf(buf, sizeof buf, "%.6g", r == 0 ? 0.0 : r);
  return buf;
}

// The records from first as "layer: x y; x y alfa; ..." (points "layer: point x y") joined by " | ".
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

class NcImportTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    ASSERT_TRUE(InitPlineBuilder());
    Kept = EnPoint.Add(Osy{7, 7}, 3, MainVars.DataStart, MainVars.DataEnd);
  }
  void Reset() {
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    Kept = EnPoint.Add(Osy{7, 7}, 3, MainVars.DataStart, MainVars.DataEnd);
    Report = TImportReport{};
    Errors.clear();
  }
  std::string Nc(const std::string& text) {
    Reset();
    ImportNcBytes(text, Min, Max, Report, Errors);
    EXPECT_EQ(MainVars.DataStart, Kept);
    EXPECT_EQ(MainVars.AdrPline, MainVars.AdrBasePline);
    return Described(RecNext(Kept));
  }
  std::string Drl(const std::string& text) {
    Reset();
    ImportDrlBytes(text, Min, Max, Report);
    EXPECT_EQ(MainVars.DataStart, Kept);
    return Described(RecNext(Kept));
  }
  std::vector<std::string> Errors;
  TImportReport Report;
  Osy Min, Max;
  Adr Kept = 0;
};

struct TCase {
  const char* Name;
  const char* Text;
  const char* Expected;
  const char* Error;  // the error dialog's lines joined by "|", "" for none
};

class NcTable : public NcImportTest, public testing::WithParamInterface<TCase> {};

TEST_P(NcTable, GivesItsRecordsAndErrors) {
  const TCase& c = GetParam();
  EXPECT_EQ(Nc(c.Text), c.Expected);
  std::string errors;
  for (const std::string& e : Errors) errors += (errors.empty() ? "" : "|") + e;
  EXPECT_EQ(errors, c.Error);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, NcTable,
    testing::Values(
        TCase{"RapidEndsThePath", "G0 X0 Y0\nG1 X10\nG1 Y10\nG0 Z5\n", "68: 0 0; 10 0 0; 10 10 0", ""},
        // I and J are offsets from the start: the centre is (5, 0).
        TCase{"ClockwiseHalfCircle", "G2 X10 Y0 I5 J0", "68: 0 0; 10 0 -3.1416", ""},
        TCase{"FullCircleInTwoHalves", "G3 X0 Y0 I5 J0", "68: 0 0; 10 0 3.1416; 0 0 3.1416", ""},
        TCase{"AbsoluteCentreAfterG901", "G90.1\nG0 X10 Y0\nG3 X0 Y10 I0 J0",
              "68: 10 0; 0 10 1.5708", ""},
        TCase{"IncrementalCentreIsAnOffset", "G91\nG0 X10\nG3 X-10 Y10 I-10 J0", "68: 10 0; 0 10 1.5708", ""},
        TCase{"IncrementalMoves", "G91\nG1 X5 Y5\nG1 X5 Y5", "68: 0 0; 5 5 0; 10 10 0", ""},
        // A G0 without coordinates only sets the mode: the path goes on.
        TCase{"ToolsSelectLayers", "T3 G1 X1\nG0 X0\nT0\nG1 X2\nG0\nT99 G1 X3",
              "3: 0 0; 1 0 0 | 68: 0 0; 2 0 0; 3 0 0", ""},
        TCase{"G17IsAcceptedAndRapid", "G17 G0 X5 Y5\nG1 X6", "68: 5 5; 6 5 0", ""},
        TCase{"UnsupportedCodePassesOver", "G1 X1\nG41 X5\ng1 x2 ; cut", "68: 0 0; 1 0 0; 2 0 0",
              "Nepodporovaný Gkód: G41 X5"},
        TCase{"CommentsRemoved", "G1 X1 (G41 X9)\nG1 (unclosed X9", "68: 0 0; 1 0 0", ""},
        TCase{"LargestMotionWins", "G1 G0 X4", "68: 0 0; 4 0 0", ""},
        TCase{"RadiiDifferFlagged", "G2 X10 Y0 I4 J0", "68: 0 0; 10 0 -3.1416",
              "Nesouhlasí poloměr oblouku: G2 X10 Y0 I4 J0"},
        TCase{"NoCentreIsAStraightMove", "G2 X10 R5", "68: 0 0; 10 0 0", "Nesouhlasí poloměr oblouku: G2 X10 R5"},
        TCase{"BadWordsAreAbsent", "G1 X1-2 Y2\nG1 X- Y3\nG1 X2000000000000000 Y4", "68: 0 0; 0 2 0; 0 3 0; 0 4 0",
              ""},
        TCase{"DecimalComma", "G1 X1,5", "68: 0 0; 1.5 0 0", ""}),
    [](const testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

class DrlTable : public NcImportTest, public testing::WithParamInterface<TCase> {};

TEST_P(DrlTable, GivesItsPoints) { EXPECT_EQ(Drl(GetParam().Text), GetParam().Expected); }

INSTANTIATE_TEST_SUITE_P(
    Files, DrlTable,
    testing::Values(TCase{"ToolAndHoles", "T1C0.8\r\n%\r\nT1\r\nX1250Y-300\r\nY500\r\n",
                          "1: point 12.5 -3 | 1: point 12.5 5", ""},
                    TCase{"DecimalPointDividedToo", "%\nX12.5Y3\n", "68: point 0.125 0.03", ""},
                    TCase{"ToolDefinitionAndBigToolToLayer16", "%\nT1C0.8\nX100\nT999999\nX200\n",
                          "16: point 1 0 | 16: point 2 0", ""},
                    TCase{"NoHeaderEndNothing", "T1\nX100Y100\n", "", ""},
                    TCase{"LineWithoutCoordinateNothing", "%\nM30\nX-\n", "", ""}),
    [](const testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

TEST(NcErrorText, ListsAThousandThenCounts) {
  std::vector<std::string> errors(1003, "e");
  const std::string text = NcErrorText(errors);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1001);
  EXPECT_TRUE(text.ends_with("e\n… a dalších 3\n"));
}

TEST_F(NcImportTest, LongPathsAreSplit) {
  std::string program;
  for (int i = 1; i <= 40000; ++i) program += "G1 X" + std::to_string(i % 2) + " Y" + std::to_string(i) + "\n";
  Nc(program);
  int n = 0;
  for (Adr r = RecNext(Kept); r != 0; r = RecNext(r), ++n) EXPECT_LE(RecSize(r), NcMaxPlineBytes + 100);
  EXPECT_GT(n, 1);
  EXPECT_EQ(Max.y, 40000);
}

TEST_F(NcImportTest, HostileFilesEndQuickly) {
  std::mt19937 random(7);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = char(random());
  for (const std::string& text : {std::string(), noise, "G1 X" + std::string(10 << 20, '9'),
                                  "G1 X1." + std::string(1000000, '5'), "(" + std::string(1 << 20, 'G'),
                                  "%\nT999999\nX" + std::string(1 << 20, '1')}) {
    const auto start = std::chrono::steady_clock::now();
    Nc(text);
    Drl(text);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(EnPoint.Position(Kept).x, 7);
  }
}

}  // namespace

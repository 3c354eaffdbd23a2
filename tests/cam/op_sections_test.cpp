// CAMOPLIST and the records' operation links: fixtures read and written back byte for byte, bounds.
#include "cam/op_sections.h"

#include <gtest/gtest.h>

#include "common/golden.h"
#include "document/kdf_reader.h"
#include "document/kdf_sections.h"
#include "document/kdf_writer.h"
#include "op_list_fixture.h"

namespace {

struct TFixedClock : TClock {
  TLocalTime Now() const override { return TLocalTime{2024, 12, 24, 15, 30, 45, 0}; }
};

class OpSectionsTest : public OpListTest {
 protected:
  void SetUp() override {
    OpListTest::SetUp();
    MainVars.Ports.Clock = &Clock;
    RegisterKdfSection(TKdfSection::CamOpList, WriteCamOpListSection, ReadCamOpListSection);
  }
  // Reads the file as OPEN does: the sections, the records, then the links adopted.
  static void Open(const std::string& bytes) {
    TKdfReadFlags flags;
    flags.Ops = true;
    ReadKdfSections(bytes, flags);
    Osy max{-1000000, -1000000}, min{1000000, 1000000};
    ReadKdfObjects(bytes, MainVars.DataStart, MainVars.DataEnd, max, min, true);
    AdoptOpLinks();
  }
  // The file from its first section on: what does not depend on the build or the clock.
  static std::string Body(const std::string& file) { return file.substr(file.find("\r\nCAMOPLIST") + 2); }
  static std::string Fixture(const std::string& name) {
    return ReadBytes(std::string(QM_TEST_DATA_DIR) + "/kdf/" + name);
  }
  TFixedClock Clock;
};

class OpFixtureRoundTrip : public OpSectionsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OpFixtureRoundTrip, OpenThenSaveGivesTheSameSectionsAndLinks) {
  const std::string file = Fixture(GetParam());
  Open(file);
  ASSERT_GT(List().CamCnt, 0);
  EXPECT_TRUE(Glob.OpLinks.empty());
  EXPECT_EQ(Body(DrawingFileText(true, false)), Body(file));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OpFixtureRoundTrip,
                         ::testing::Values("ops_contours_surface.kdf", "ops_pocket.kdf"));

TEST_F(OpSectionsTest, APocketReadsWithItsSubOperationsAndToolpathsInGroups) {
  Open(Fixture("ops_pocket.kdf"));
  ASSERT_EQ(List().CamCnt, 4);
  const TCamOp& pocket = List().Cam[1];
  EXPECT_EQ(pocket.Name, "Kapsa");
  EXPECT_EQ(pocket.La2, 3);
  EXPECT_TRUE(pocket.Crossing);
  EXPECT_EQ(pocket.MFillPresah, 50);
  EXPECT_EQ(pocket.RFillUhel, 90);
  EXPECT_EQ(pocket.Depth, -3);
  EXPECT_EQ(pocket.EdgeMode, 2);
  EXPECT_EQ(List().Cam[2].MasterOp, 1);
  EXPECT_EQ(List().Cam[3].OpType, 4);
  ASSERT_EQ(List().Cam[3].Childs.size(), 1u);
  const Adr member = List().Cam[3].Childs[0].Rec;
  bool topLevel = false;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) topLevel |= rec == member;
  EXPECT_FALSE(topLevel);  // a group member
  EXPECT_EQ(OpOfObject(List(), MainVars.DataStart), (std::vector<uint8_t>{orParent, orParent, orNone, orNone}));
  EXPECT_TRUE(LoggedLine("Sys:Load Ops End"));
}

// The last record's OpPar line is cut short: it is not taken, and the links to it are dropped.
TEST_F(OpSectionsTest, ACutShortRecordEndsTheSection) {
  Open(Fixture("ops_cut_short.kdf"));
  EXPECT_EQ(List().CamCnt, 2);
  EXPECT_TRUE(List().Cam[2].Name.empty());
  EXPECT_EQ(List().Cam[0].Parents.size(), 1u);
  EXPECT_TRUE(LoggedLine("Err:Load Ops, operation 2 not read (OpPar cut short), the rest not read"));
  EXPECT_TRUE(LoggedLine("Err:Load Ops, 1 OpParrent links to operations not read dropped"));
  EXPECT_TRUE(LoggedLine("Err:Load Ops, 1 OpChild links to operations not read dropped"));
}

struct TBoundsCase {
  const char* Name;
  const char* Lines;  // the second record's lines before its OpPar
  int Read;
};

class OpBoundsTable : public OpSectionsTest, public ::testing::WithParamInterface<TBoundsCase> {};

TEST_P(OpBoundsTable, ARecordOutOfBoundsEndsTheSection) {
  const std::string par = "  OpPar=TRUE;FALSE;FALSE;FALSE;FALSE;FALSE;0;0;0;FALSE;FALSE;0;0;0;0;0;FALSE;0;0;0;0;0;0;0;0\r\n";
  const std::string first = "  OpName=A\r\n  OpType=2\r\n  OpLa1=1\r\n  OpLa2=0\r\n  OpMID=-1\r\n" + par;
  const std::string file = "CAMOPLIST\r\n" + first + GetParam().Lines + par + first + "ENDCAMOPLIST\r\nOBJECTS\r\nENDOBJECTS\r\n";
  ReadCamOpListSection(file);
  EXPECT_EQ(List().CamCnt, GetParam().Read);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpBoundsTable,
    ::testing::Values(TBoundsCase{"Fine", "  opname=B\r\n  optype=3\r\n  opla1=64\r\n  opmid=0\r\n", 3},
                      TBoundsCase{"TypeZero", "  OpType=0\r\n  OpLa1=1\r\n", 1},
                      TBoundsCase{"TypeSix", "  OpType=6\r\n  OpLa1=1\r\n", 1},
                      TBoundsCase{"La1Zero", "  OpType=1\r\n  OpLa1=0\r\n", 1},
                      TBoundsCase{"La1Beyond", "  OpType=1\r\n  OpLa1=65\r\n", 1},
                      TBoundsCase{"La2Beyond", "  OpType=1\r\n  OpLa1=1\r\n  OpLa2=65\r\n", 1},
                      TBoundsCase{"La2Negative", "  OpType=1\r\n  OpLa1=1\r\n  OpLa2=-1\r\n", 1},
                      TBoundsCase{"MasterItself", "  OpType=3\r\n  OpLa1=1\r\n  OpMID=1\r\n", 1},
                      TBoundsCase{"MasterBelowMinusOne", "  OpType=3\r\n  OpLa1=1\r\n  OpMID=-2\r\n", 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(OpSectionsTest, AtMostAHundredOperationsAreRead) {
  std::string file = "CAMOPLIST\r\n";
  for (int i = 0; i < 120; ++i) {
    file += "  OpName=A\r\n  OpType=1\r\n  OpLa1=1\r\n  OpLa2=0\r\n  OpMID=-1\r\n"
            "  OpPar=TRUE;FALSE;FALSE;FALSE;FALSE;FALSE;0;0;0;FALSE;FALSE;0;0;0;0;0;FALSE;0;0;0;0;0;0;0;0\r\n";
  }
  ReadCamOpListSection(file + "ENDCAMOPLIST\r\n");
  EXPECT_EQ(List().CamCnt, MaxCamOps);
  EXPECT_TRUE(LoggedLine("Err:Load Ops, more than 100 operations, the rest not read"));
}

}  // namespace

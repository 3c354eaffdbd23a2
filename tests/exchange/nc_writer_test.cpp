// NC programs: golden programs for small drawings in every shipped dialect, the refusals, and the
// export's all-or-nothing write.
#include <filesystem>
#include <fstream>
#include <functional>

#include "cam/op_list.h"
#include "common/golden.h"
#include "exchange/nc_export.h"
#include "nc_fixture.h"

namespace {

constexpr Extended HalfTurn = Pi;

// A 30 x 20 outline closed by a half circle over its top edge, counter-clockwise.
void Contour(NcTest& t, uint8_t layer) {
  t.Pline({0, 0}, {{0, {30, 0}}, {0, {30, 20}}, {HalfTurn, {0, 20}}, {0, {0, 0}}}, layer);
}

void Square(NcTest& t, uint8_t layer) { t.Pline({40, 0}, {{0, {50, 0}}, {0, {50, 10}}, {0, {40, 10}}, {0, {40, 0}}}, layer); }

struct TGoldenCase {
  const char* Name;
  const char* Post;
  std::function<void(NcTest&)> Build;
};

const TGoldenCase GoldenCases[] = {
    {"contour_two_passes_grbl", "grbl",
     [](NcTest& t) {
       t.SetPasses(1, {{0.5, 0.5, 10, 12000}, {1, 0.5, 8, 12000}});
       Contour(t, 1);
     }},
    {"contour_isel", "isel", [](NcTest& t) { Contour(t, 1); }},
    {"points_vertical_object_by_object_iso", "iso",
     [](NcTest& t) {
       t.SetPasses(1, {{1.5, 0.5, 10, 9000}, {3, 0.5, 10, 9000}});
       Glob.Tool[1].Obrob = CelyObjekt;
       Glob.Tool[1].Tnum = 5;
       Glob.Tool[1].Dnum = 15;
       Glob.Tool[1].VyjezdZapichem = Zapich;
       for (int i = 0; i < 3; ++i) t.Point({10.0L * i, 5}, 1);
     }},
    {"ramp_open_path_linuxcnc", "linuxcnc",
     [](NcTest& t) {
       TToolPlunge& open = Glob.Tool[1].Material.Zapich[1];
       open.Method = 2;
       open.RampAngle = 10;
       open.RampLength = 4;
       t.Pline({0, 0}, {{0, {3, 0}}, {HalfTurn / 2, {6, 3}}, {0, {6, 10}}}, 1);
     }},
    {"helix_square_coolant_sinumerik", "sinumerik",
     [](NcTest& t) {
       TTool& tool = Glob.Tool[1];
       tool.SpodniPrumer = 6;
       tool.Chlaz = Proud;
       tool.ChlazPrejezd = true;
       TToolPlunge& closed = tool.Material.Zapich[2];
       closed.Method = 3;
       closed.SpiralRad = 50;
       closed.SpiralPitch = 0.5L;
       closed.SpiralLeft = true;
       Square(t, 1);
     }},
    {"two_layers_tool_change_linuxcnc", "linuxcnc",
     [](NcTest& t) {
       Glob.Tool[2].AngleA = 90;
       Glob.Tool[2].UseOfuk = true;
       Glob.Tool[2].OfukCount = 2;
       Glob.Tool[2].OfukTime = 0.5L;
       Square(t, 2);
       t.Pline({0, 0}, {{0, {10, 0}}}, 1);
       t.Point({99, 99}, 65);  // not a tool layer: never machined
     }},
    {"two_layers_no_changer_grbl", "grbl",
     [](NcTest& t) {
       Square(t, 2);
       t.Pline({0, 0}, {{0, {10, 0}}}, 1);
     }},
    {"space_path_z_down_plus_grbl", "grbl",
     [](NcTest& t) {
       Glob.SpolParObr.OsaZdoluPlus = true;
       t.Space({{0, 0, 0}, {5, 0, -1}, {10, 0, -1}, {10, 5, -0.5L}}, 1);
     }},
};

void PrintTo(const TGoldenCase& c, std::ostream* os) { *os << c.Name; }

class NcGoldenTest : public NcTest, public ::testing::WithParamInterface<TGoldenCase> {};

TEST_P(NcGoldenTest, WritesTheGoldenProgram) {
  GetParam().Build(*this);
  ExpectGoldenBytes(std::string(QM_TEST_DATA_DIR) + "/nc/" + GetParam().Name + ".nc", Programs(GetParam().Post));
}

INSTANTIATE_TEST_SUITE_P(Drawings, NcGoldenTest, ::testing::ValuesIn(GoldenCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TRefusalCase {
  const char* Name;
  const char* Post;
  std::function<void(NcTest&)> Build;
  const char* Error;
};

const TRefusalCase RefusalCases[] = {
    {"no_used_pass", "grbl", [](NcTest& t) { t.SetPasses(2, {}); }, "layer T2: the tool has no used pass"},
    {"no_diameter", "grbl",
     [](NcTest&) {
       Glob.Tool[2].SpodniPrumer = 0;
       Glob.Tool[2].HorniPrumer = 0;
     },
     "layer T2: the tool has no diameter"},
    {"a_axis_missing", "grbl", [](NcTest&) { Glob.Tool[2].AngleA = 45; }, "layer T2: the post grbl has no A axis"},
    {"tapping_not_in_post", "linuxcnc", [](NcTest& t) {
       Glob.Tool[3].VyjezdZapichem = CyklG63;
       t.Point({1, 1}, 3);
     }, "layer T3: the post linuxcnc has no tapping cycle"},
    {"tapping_of_a_polyline", "sinumerik", [](NcTest&) { Glob.Tool[2].VyjezdZapichem = CyklG63; },
     "závitování - hladina T2 neobsahuje jenom body"},
    {"beyond_any_machine", "grbl", [](NcTest& t) { t.Point({2e9L, 0}, 1); }, "a record lies beyond the reach"},
};

void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << c.Name; }

class NcRefusalTest : public NcTest, public ::testing::WithParamInterface<TRefusalCase> {};

// A layer that cannot be machined refuses the whole export, even with good layers beside it.
TEST_P(NcRefusalTest, RefusesTheWholeExport) {
  Square(*this, 2);
  Pline({0, 0}, {{0, {10, 0}}}, 1);
  GetParam().Build(*this);
  std::vector<std::string> errors;
  EXPECT_EQ(Programs(GetParam().Post, &errors), "");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Err:", 0), 0u);
  EXPECT_NE(errors[0].find(GetParam().Error), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Layers, NcRefusalTest, ::testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(NcTest, NothingOnAToolLayerIsRefused) {
  Point({1, 1}, 65);
  std::vector<std::string> errors;
  EXPECT_EQ(Programs("grbl", &errors), "");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("nothing to machine"), std::string::npos);
}

// EXPORTSEL machines the selected records and the members of a selected group only.
TEST_F(NcTest, SelectionMachinesSelectedRecordsAndGroupMembers) {
  Adr loose = Point({1, 1}, 1);
  Adr ms = 0, me = 0;
  Adr member = NewRecord(PointRecSize, KindPoint, 1);
  PutOsy(member + OffPointPos, Osy{7, 7});
  LinkRec(member, ms, me);
  Adr group = AddGroup(ms, me, S, E);
  Point({3, 3}, 1);
  SetRecFlags(loose, FlagSelected);
  SetRecFlags(group, FlagSelected);
  const std::vector<std::vector<Adr>> recs = MachinedRecords(S, true);
  EXPECT_EQ(recs[1], (std::vector<Adr>{loose, member}));
  EXPECT_EQ(MachinedRecords(S, false)[1].size(), 3u);
}

// A failed write leaves the earlier program byte for byte; a refused export writes nothing.
TEST_F(NcTest, FailedOrRefusedExportLeavesTheEarlierFile) {
  const std::string dir = ::testing::TempDir() + "nc_export_test";
  std::filesystem::create_directories(dir);
  const std::string file = dir + "/part.nc";
  std::ofstream(file, std::ios::binary) << "earlier";
  Square(*this, 1);
  const TPost post = ShippedPost("grbl");
  TExportResult result;
  TAtomicWrite how;
  how.Fault = TFileFault::NoSpace;
  EXPECT_FALSE(ExportNc(Job(post, file), result, how));
  EXPECT_EQ(result.Message, "Na cílovém disku není dost místa, neuloženo");
  EXPECT_EQ(ReadBytes(file), "earlier");

  SetPasses(1, {});
  EXPECT_FALSE(ExportNc(Job(post, file), result));
  EXPECT_TRUE(result.Files.empty());
  EXPECT_EQ(ReadBytes(file), "earlier");

  SetPasses(1, {{1, 0.5, 10, 12000}});
  ASSERT_TRUE(ExportNc(Job(post, file), result));
  EXPECT_EQ(result.Files, (std::vector<std::string>{file}));
  EXPECT_EQ(ReadBytes(file).rfind("G21", 0), 0u);
  ASSERT_EQ(result.Report.size(), 2u);
  EXPECT_EQ(result.Report[1], "  T1 ???: průchodů 1, dráha 40.000 mm, rychloposuvy 80.000 mm, čas 0.26 min");
}

}  // namespace

namespace {

// A toolpath of a pocket's roughing enters by the pocket roughing set, not by the closed-contour
// set its shape would choose; a free path of the same shape keeps the contour set.
TEST_F(NcTest, PocketToolpathsEnterByTheirOperationsPlungeSet) {
  TTool& tool = Glob.Tool[1];
  TToolPlunge helix;
  helix.Method = 3;
  helix.SpiralRad = 50;
  helix.SpiralPitch = 0.5L;
  tool.Material.Zapich[3] = helix;
  Square(*this, 1);
  const std::string free = Programs("linuxcnc");

  TOpList& list = MainVars.OpList;
  ResetOpList(list);
  list.CamCnt = 2;
  list.Cam[0].OpType = 2;
  list.Cam[1].OpType = 3;
  list.Cam[1].MasterOp = 0;
  AddChild(list, S, 1);
  const std::string rough = Programs("linuxcnc");
  EXPECT_NE(rough, free);

  ResetOpList(list);
  tool.Material.Zapich[2] = helix;
  EXPECT_EQ(Programs("linuxcnc"), rough);
}

}  // namespace

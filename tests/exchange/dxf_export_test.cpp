// DXF export: a small drawing of every record kind against its golden file, read back by the DXF
// import, the switches for groups, and the refusals that leave the earlier file.
#include <filesystem>
#include <fstream>

#include "common/golden.h"
#include "exchange/dxf_export.h"
#include "exchange/dxf_reader.h"
#include "model/entities/point.h"
#include "nc_fixture.h"

namespace {

class DxfExportTest : public NcTest {
 protected:
  // A line, an open polyline with an arc each way, a closed square, a point, a 3D polyline with a
  // ramp, a group of a point and a line, on layers of their own, one of them hidden.
  void SmallDrawing() {
    Glob.TabLayer[1].Name = "T1";
    Glob.TabLayer[1].Color = 0x0000FF;  // red
    Glob.TabLayer[2].Name = "T2";
    Glob.TabLayer[2].Color = 0xFFFF00;  // aqua
    Glob.TabLayer[2].Show = false;
    Glob.TabLayer[LayerOrig].Name = "Orig";
    Glob.TabLayer[LayerOrig].Color = 0;
    Pline({0, 0}, {{0, {10, 0}}}, LayerOrig);
    Pline({0, 10}, {{0, {10, 10}}, {Pi / 2, {15, 15}}, {-Pi / 2, {20, 20}}}, 1);
    MakePline({30, 0}, {{0, {40, 0}}, {0, {40, 10}}, {0, {30, 10}}, {0, {30, 0}}}, S, E, ExtraClosed, 2);
    Point({5, 5}, 1);
    Pline3DBegin({0, 30, -1});
    Pline3DSeg({10, 30, -1}, 0, 0);
    Pline3DSeg({10, 30, -2}, 0, 0);
    Pline3DEnd(1, S, E);
    Adr ms = 0, me = 0;
    Adr member = NewRecord(PointRecSize, KindPoint, 2);
    PutOsy(member + OffPointPos, Osy{50, 50});
    LinkRec(member, ms, me);
    MakePline({50, 50}, {{0, {60, 50}}}, ms, me, 0, LayerOrig);
    AddGroup(ms, me, S, E);
  }
  static constexpr Extended Pi = 3.14159265358979323846264338327950288L;
};

TEST_F(DxfExportTest, SmallDrawingMatchesItsGolden) {
  SmallDrawing();
  std::string flat, blocks;
  EXPECT_EQ(FormatDxf(S, {}, flat), 6);
  ExpectGoldenBytes(std::string(QM_TEST_DATA_DIR) + "/dxf/small.dxf", flat);
  TDxfOptions withBlocks;
  withBlocks.Blocks = true;
  EXPECT_EQ(FormatDxf(S, withBlocks, blocks), 6);
  ExpectGoldenBytes(std::string(QM_TEST_DATA_DIR) + "/dxf/small_blocks.dxf", blocks);
}

// Arcs of 3D polylines become chords that stay within the tolerance of the circle.
TEST_F(DxfExportTest, LevelArcsOfSpacePolylinesAreChordsOnTheCircle) {
  Pline3DBegin({0, 0, -1});
  Pline3DSeg({100, 0, -1}, 3.14159265358979323846L, 0);
  Pline3DEnd(1, S, E);
  std::string out;
  FormatDxf(S, {}, out);
  std::istringstream in(out);
  std::vector<double> xs, ys;
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
    if (code == " 10\r") xs.push_back(std::stod(value));
    if (code == " 20\r") ys.push_back(std::stod(value));
  }
  ASSERT_GT(xs.size(), 20u);
  for (size_t i = 1; i + 1 < xs.size(); ++i) {  // the first is the polyline's own 0,0,0
    EXPECT_NEAR(std::hypot(xs[i] - 50, ys[i]), 50, 1e-9);
    const double mx = (xs[i] + xs[i + 1]) / 2, my = (ys[i] + ys[i + 1]) / 2;
    EXPECT_GE(std::hypot(mx - 50, my), 50 - static_cast<double>(DxfChordTolerance) - 1e-9);
  }
}

TEST_F(DxfExportTest, RefusedOrFailedExportLeavesTheEarlierFile) {
  const std::string dir = ::testing::TempDir() + "dxf_export_test";
  std::filesystem::create_directories(dir);
  const std::string file = dir + "/part.dxf";
  std::ofstream(file, std::ios::binary) << "earlier";
  TExportResult result;
  EXPECT_FALSE(ExportDxf(S, {}, file, result));  // an empty drawing
  EXPECT_EQ(ReadBytes(file), "earlier");
  Point({1, 1}, 1);
  TDxfOptions selected;
  selected.SelectedOnly = true;
  EXPECT_FALSE(ExportDxf(S, selected, file, result));  // nothing selected
  EXPECT_EQ(ReadBytes(file), "earlier");
  TAtomicWrite how;
  how.Fault = TFileFault::Rename;
  EXPECT_FALSE(ExportDxf(S, {}, file, result, how));
  EXPECT_EQ(result.Message, "Soubor se nepodarilo zapsat");
  EXPECT_EQ(ReadBytes(file), "earlier");
  ASSERT_TRUE(ExportDxf(S, {}, file, result));
  EXPECT_EQ(result.Files, (std::vector<std::string>{file}));
  EXPECT_EQ(ReadBytes(file).substr(ReadBytes(file).size() - 10), "  0\r\nEOF\r\n");
}

// The planar geometry of records in list order, groups entered, each as its kind, layer, vertices
// and arc angles; a 3D polyline as its projection without its plunges, which is what a planar
// reader makes of it.
struct TFlat {
  uint8_t Kind = 0;
  int Layer = 0;
  std::vector<Osy> Pts;
  std::vector<Extended> Alfas;
};

void Flatten(Adr first, std::vector<TFlat>& out) {
  for (Adr r = first; r != 0; r = RecNext(r)) {
    TFlat f{RecKind(r), RecLayer(r), {}, {}};
    if (f.Kind == KindGroup) {
      Flatten(GroupStart(r), out);
      continue;
    }
    if (f.Kind == KindPoint) f.Pts.push_back(EnPoint.Position(r));
    if (f.Kind == KindPline) {
      f.Pts.push_back(GetXY(r + OffPlineStart));
      for (int32_t i = 0; i < PlineSegCount(r); ++i) {
        const TSeg seg = ReadSeg(PlineSegAdr(r, i));
        f.Alfas.push_back(seg.Alfa);
        f.Pts.push_back(seg.E);
      }
    }
    if (f.Kind == KindSpace) {
      f.Kind = KindPline;
      const Osy3D s = GetOsy3D(r + OffSpaceStart);
      f.Pts.push_back(Osy{s.x, s.y});
      for (int32_t i = 0; i < SpaceSegCount(r); ++i) {
        Extended alfa = 0;
        Osy3D e;
        GetSeg3D(r + OffSpaceFirstSeg + i * SpaceSegSize, alfa, e);
        if (e.x == f.Pts.back().x && e.y == f.Pts.back().y) continue;  // a plunge projects to nothing
        f.Alfas.push_back(alfa);
        f.Pts.push_back(Osy{e.x, e.y});
      }
    }
    out.push_back(f);
  }
}

// The project's own DXF import reads both forms of the export back to the same geometry on the same
// layers: groups flattened, or as blocks whose insertions bring the members back.
TEST_F(DxfExportTest, ImportReadsTheExportBackToTheSameGeometry) {
  ASSERT_TRUE(InitPlineBuilder());
  SmallDrawing();
  Pline3DBegin({0, 40, -1});
  Pline3DSeg({10, 40, -1}, 0, 0);  // 3D arcs become chords: only straight ones come back exactly
  Pline3DEnd(1, S, E);
  std::vector<TFlat> written;
  Flatten(S, written);
  for (const bool blocks : {false, true}) {
    SCOPED_TRACE(blocks ? "blocks" : "flattened");
    const std::string file = ::testing::TempDir() + "dxf_round_trip.dxf";
    TDxfOptions options;
    options.Blocks = blocks;
    TExportResult result;
    ASSERT_TRUE(ExportDxf(S, options, file, result));
    MainVars.DataStart = MainVars.DataEnd = 0;
    Osy min, max;
    TImportReport report;
    ASSERT_EQ(ImportDxf(file, min, max, report), TDxfOutcome::Imported);
    std::vector<TFlat> read;
    Flatten(MainVars.DataStart, read);
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(read[i].Kind, written[i].Kind);
      EXPECT_EQ(read[i].Layer, written[i].Layer);
      ASSERT_EQ(read[i].Pts.size(), written[i].Pts.size());
      for (size_t k = 0; k < read[i].Pts.size(); ++k) {
        EXPECT_NEAR(static_cast<double>(read[i].Pts[k].x), static_cast<double>(written[i].Pts[k].x), 1e-9);
        EXPECT_NEAR(static_cast<double>(read[i].Pts[k].y), static_cast<double>(written[i].Pts[k].y), 1e-9);
      }
      for (size_t k = 0; k < read[i].Alfas.size(); ++k)
        EXPECT_NEAR(static_cast<double>(read[i].Alfas[k]), static_cast<double>(written[i].Alfas[k]), 1e-8);
    }
    FreeList(MainVars.DataStart, MainVars.DataEnd);
  }
}

}  // namespace

// SVG import: a table of tiny files against the records they must give, the curve approximation by
// its properties, and hostile or broken files by their outcome, each leaving the drawing intact.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/svg_reader.h"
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
  std::snprintf(buf, sizeof buf, "%.4g", r == 0 ? 0.0 : r);
  return buf;
}

// The records after the first, as "layer: x y; x y alfa; ..." joined by " | ", to four decimals.
std::string Described(Adr first) {
  std::string out;
  for (Adr r = first; r != 0; r = RecNext(r)) {
    if (!out.empty()) out += " | ";
    out += std::to_string(RecLayer(r)) + ":";
    const std::vector<Osy> v = Vertices(r);
    const std::vector<Extended> a = Alfas(r);
    for (size_t i = 0; i < v.size(); ++i)
      out += (i > 0 ? "; " : " ") + Num(v[i].x) + " " + Num(v[i].y) + (i > 0 ? " " + Num(a[i - 1]) : "");
  }
  return out;
}

std::string DataPath(const std::string& name) { return std::string(QM_TEST_DATA_DIR) + "/svg/" + name; }

class SvgTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    ASSERT_TRUE(InitPlineBuilder());
    MainVars.Ports.Dialogs = &Dialogs;
    Glob.LogRing.Echo = [this](const std::string& e) { Logged.push_back(e.substr(e.find("] ") + 2)); };
    Dir = std::filesystem::path(testing::TempDir()) /
          ("qm_svg_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(Dir);
    // What the drawing held before must stay.
    Kept = EnPoint.Add(Osy{7, 7}, 3, MainVars.DataStart, MainVars.DataEnd);
  }
  void TearDown() override {
    Glob.LogRing.Echo = nullptr;
    std::filesystem::remove_all(Dir);
    EntityTest::TearDown();
  }

  TSvgOutcome Import(const std::string& path) {
    Report = TImportReport{};
    return ImportSvg(path, Min, Max, Report);
  }
  std::string Write(const std::string& bytes, const std::string& name = "in.svg") {
    const std::string path = (Dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The imported records, in words.
  std::string Imported() const {
    EXPECT_EQ(MainVars.DataStart, Kept);
    return Described(RecNext(Kept));
  }
  int ImportedCount() const {
    int n = 0;
    for (Adr r = RecNext(Kept); r != 0; r = RecNext(r)) ++n;
    return n;
  }
  bool Reports(const std::string& line) const {
    for (const std::string& l : ImportReportLines(Report))
      if (l == line) return true;
    return false;
  }
  bool Logs(const std::string& line) const {
    return std::find(Logged.begin(), Logged.end(), line) != Logged.end();
  }
  void Clear() {
    Adr next = RecNext(Kept), end = MainVars.DataEnd;
    if (next == 0) return;
    SetRecNext(Kept, 0);
    MainVars.DataEnd = Kept;
    FreeList(next, end);
  }

  TMessages Dialogs;
  std::vector<std::string> Logged;
  std::filesystem::path Dir;
  TImportReport Report;
  Osy Min, Max;
  Adr Kept = 0;
};

// A file and the records it must give; "=other.svg" when it must give what that file gives.
struct TSvgCase {
  const char* File;
  const char* Expected;
};

class SvgTable : public SvgTest, public testing::WithParamInterface<TSvgCase> {};

TEST_P(SvgTable, GivesItsRecords) {
  const TSvgCase& c = GetParam();
  std::string expected = c.Expected;
  if (expected.rfind("=", 0) == 0) {
    ASSERT_EQ(Import(DataPath(expected.substr(1))), TSvgOutcome::Imported);
    expected = Imported();
    ASSERT_FALSE(expected.empty());
    Clear();
  }
  ASSERT_EQ(Import(DataPath(c.File)), TSvgOutcome::Imported);
  EXPECT_EQ(Imported(), expected);
}

// Pages are 100 x 100 mm of 100 user units: (x, y) in the file lands at (x, 100 - y).
INSTANTIATE_TEST_SUITE_P(
    Files, SvgTable,
    testing::Values(
        TSvgCase{"line_abs.svg", "68: 10 90; 20 90 0; 20 80 0"},
        TSvgCase{"line_rel.svg", "=line_abs.svg"},
        TSvgCase{"implicit.svg", "=line_abs.svg"},
        TSvgCase{"hv_close.svg", "68: 10 90; 20 90 0; 20 80 0; 10 80 0; 10 90 0"},
        // "5.5.5" is 5.5 and .5; exponents.
        TSvgCase{"numbers.svg", "68: 10 90; 15.5 89.5 0; 10 80 0"},
        // After a close the current point is the subpath's start.
        TSvgCase{"subpaths.svg", "68: 10 90; 20 90 0; 10 90 0 | 68: 10 90; 20 80 0 | 68: 30 70; 40 70 0"},
        // The sweep flag turns clockwise on the page, which is clockwise on the drawing too.
        TSvgCase{"arc_abs.svg", "68: 10 50; 30 50 -3.142"},
        TSvgCase{"arc_rel.svg", "=arc_abs.svg"},
        TSvgCase{"arc_flags.svg", "68: 10 50; 30 50 3.142"},
        TSvgCase{"arc_rotated.svg", "68: 15.36 70; 32.68 60 -3.142"},
        TSvgCase{"arc_made_circular.svg", "68: 10 50; 50 50 -3.142"},
        TSvgCase{"cubic_rel.svg", "=cubic_abs.svg"},
        TSvgCase{"smooth_abs.svg", "=smooth_as_cubic.svg"},
        TSvgCase{"smooth_rel.svg", "=smooth_as_cubic.svg"},
        TSvgCase{"quad_abs.svg", "=quad_as_cubic.svg"},
        TSvgCase{"quad_rel.svg", "=quad_as_cubic.svg"},
        TSvgCase{"tquad_abs.svg", "=tquad_as_quad.svg"},
        TSvgCase{"tquad_rel.svg", "=tquad_as_quad.svg"},
        TSvgCase{"rect.svg", "68: 10 90; 30 90 0; 30 80 0; 10 80 0; 10 90 0"},
        TSvgCase{"rect_round.svg",
                 "68: 12 90; 28 90 0; 30 88 -1.571; 30 82 0; 28 80 -1.571; 12 80 0; 10 82 -1.571; 10 88 0; 12 90 -1.571"},
        // A circle and a circular ellipse: full circles.
        TSvgCase{"circle.svg", "68: 60 50; 50 60 1.571; 40 50 1.571; 50 40 1.571; 60 50 1.571 | "
                               "68: 60 50; 50 60 1.571; 40 50 1.571; 50 40 1.571; 60 50 1.571"},
        TSvgCase{"line.svg", "68: 10 90; 20 80 0"},
        TSvgCase{"polyline.svg", "68: 10 90; 20 90 0; 20 80 0 | 68: 10 90; 20 90 0; 20 80 0; 10 90 0"},
        TSvgCase{"transform_list.svg", "68: 10 80; 20 80 0 | 68: 15 90; 25 90 0 | 68: 10 90; 10 80 0"},
        TSvgCase{"nested_viewbox.svg", "68: 10 90; 30 70 0"},
        // 96 px are an inch; the page is 20 mm high.
        TSvgCase{"units_mm.svg", "68: 0 20; 25.4 20 0"},
        TSvgCase{"units_in.svg", "68: 0 25.4; 25.4 0 0"},
        TSvgCase{"no_size.svg", "68: 0 25.4; 25.4 25.4 0"},
        // A square box met in a wide page: scaled by half and centred.
        TSvgCase{"aspect.svg", "68: 25 50; 75 0 0"},
        TSvgCase{"use_chain.svg", "68: 5 90; 15 90 0"},
        TSvgCase{"symbol.svg", "68: 10 90; 30 90 0"},
        // Layers by name as DXF layers; an inner layer of an unknown name goes to Orig.
        TSvgCase{"layers.svg", "7: 0 100; 10 100 0 | 68: 0 90; 10 90 0 | 68: 0 80; 10 80 0"},
        TSvgCase{"hidden.svg", "68: 0 95; 10 95 0"}),
    [](const testing::TestParamInfo<TSvgCase>& info) {
      std::string n = info.param.File;
      return n.substr(0, n.find('.'));
    });

// Every vertex within the conversion tolerance of the circle.
void ExpectOnCircle(Adr rec, const Osy& c, Extended r) {
  for (const Osy& v : Vertices(rec)) EXPECT_NEAR(double(hypotl(v.x - c.x, v.y - c.y)), double(r), double(Glob.ErrorConv));
}

TEST_F(SvgTest, CurvesBecomeArcsWithinTheTolerance) {
  // A quarter circle of radius 25 written as a cubic: arcs, every vertex on the circle, the turn kept.
  ASSERT_EQ(Import(DataPath("cubic_abs.svg")), TSvgOutcome::Imported);
  ASSERT_EQ(ImportedCount(), 1);
  const Adr rec = RecNext(Kept);
  ExpectOnCircle(rec, {35, 50}, 25);
  for (Extended a : Alfas(rec)) EXPECT_LT(a, 0);  // clockwise arcs
  EXPECT_TRUE(Reports("curves approximated 1"));
  // An arc stretched into an ellipse: cubic pieces through the ends, between the two radii.
  Clear();
  ASSERT_EQ(Import(DataPath("arc_stretched.svg")), TSvgOutcome::Imported);
  const std::vector<Osy> v = Vertices(RecNext(Kept));
  EXPECT_EQ(Num(v.front().x) + " " + Num(v.back().x), "20 60");
  for (const Osy& p : v) {
    const Extended e = hypotl((p.x - 40) / 20, (p.y - 50) / 10);
    EXPECT_NEAR(double(e), 1, 0.002);
  }
  EXPECT_TRUE(Reports("curves approximated 2"));
  // A stretched ellipse: closed, four cubic pieces.
  Clear();
  ASSERT_EQ(Import(DataPath("ellipse.svg")), TSvgOutcome::Imported);
  const std::vector<Osy> e = Vertices(RecNext(Kept));
  EXPECT_EQ(Num(e.front().x) + " " + Num(e.front().y) + " " + Num(e.back().x) + " " + Num(e.back().y), "70 50 70 50");
  EXPECT_TRUE(Reports("curves approximated 4"));
}

TEST_F(SvgTest, ReportsScaleColoursAndWhatWasNotConverted) {
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg'>"
      "<path d='M0 0 L96 0' stroke='#ff0000' fill='none'/><rect width='10' height='10'/>"
      "<text x='0' y='0'>Ahoj</text><text>B</text><image href='a.png' width='1' height='1'/><foo/></svg>";
  ASSERT_EQ(Import(Write(svg)), TSvgOutcome::Imported);
  EXPECT_EQ(ImportedCount(), 2);
  EXPECT_TRUE(Reports("path read 1, made 1"));
  EXPECT_TRUE(Reports("dropped text: not converted, convert texts to paths in the editor (2)"));
  EXPECT_TRUE(Reports("dropped image: raster images are not imported (1)"));
  EXPECT_TRUE(Reports("passed over: foo 1"));
  EXPECT_TRUE(Reports("colours: stroke #ff0000 1, fill black 1"));
  EXPECT_TRUE(Reports("no size given: 96 px per inch"));
  EXPECT_TRUE(Reports("scale 0.264583333333333333 mm per user unit"));
  // The drawing's origin is the page's top-left corner moved down: no height, so y just turns.
  EXPECT_EQ(Num(Max.y), "0");
  EXPECT_EQ(Num(Max.x), "25.4");
}

TEST_F(SvgTest, CompressedFilesAreRead) {
  ASSERT_EQ(Import(DataPath("line_abs.svgz")), TSvgOutcome::Imported);
  EXPECT_EQ(Imported(), "68: 10 90; 20 90 0; 20 80 0");
}

// A hostile or broken file: what the import must end with, how many records it makes, and the
// report or log line that says why.
struct TRefusalCase {
  const char* Name;
  std::string Svg;
  TSvgOutcome Outcome;
  int Records;
  const char* Said;  // a report line, or a log line when it starts with "Err:"
};

std::string Nested(const char* open, const char* close, int depth, const std::string& inner) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// depth uses, each of the one before, the last drawn.
std::string UseChain(int depth) {
  std::string s = "<defs><path id='u0' d='M0 0 L10 0'/>";
  const int uses = depth - 1;
  for (int i = 1; i <= uses; ++i) s += "<use id='u" + std::to_string(i) + "' href='#u" + std::to_string(i - 1) + "'/>";
  return s + "</defs><use href='#u" + std::to_string(uses) + "'/>";
}

// Each level a group using the level below twice: 2^depth groups drawn.
std::string UseFanOut(int depth) {
  std::string s = "<defs><g id='u0'/>";
  for (int i = 1; i <= depth; ++i) {
    const std::string below = "<use href='#u" + std::to_string(i - 1) + "'/>";
    s += "<g id='u" + std::to_string(i) + "'>" + below + below + "</g>";
  }
  return s + "</defs><use href='#u" + std::to_string(depth) + "'/>";
}

const std::string Svg = "<svg xmlns='http://www.w3.org/2000/svg'>";
const std::string Good = "<path d='M0 0 L10 10'/>";

class SvgRefusals : public SvgTest, public testing::WithParamInterface<TRefusalCase> {};

TEST_P(SvgRefusals, EndAsTheySay) {
  const TRefusalCase& c = GetParam();
  // The external entity would bring in path data if it were ever read.
  Write("M0 0 L50 50", "secret.txt");
  EXPECT_EQ(Import(Write(c.Svg)), c.Outcome);
  EXPECT_EQ(ImportedCount(), c.Records);
  if (std::string(c.Said).rfind("Err:", 0) == 0) {
    EXPECT_TRUE(Logs(c.Said)) << testing::PrintToString(Logged);
  } else {
    EXPECT_TRUE(Reports(c.Said)) << c.Said;
  }
  if (c.Outcome == TSvgOutcome::Refused) EXPECT_EQ(Dialogs.Shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SvgRefusals,
    testing::Values(
        TRefusalCase{"EntityBomb",
                     "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'>"
                     "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'><!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>"
                     "<!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'><!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'>]>" +
                         Svg + "<text>&e;&e;&e;&e;&e;&e;&e;&e;</text>" + Good + "</svg>",
                     TSvgOutcome::Imported, 1, "path read 1, made 1"},
        TRefusalCase{"ExternalEntity",
                     "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY ext SYSTEM 'secret.txt'>]>" + Svg +
                         "<path d='&ext;'/>" + Good + "</svg>",
                     TSvgOutcome::Imported, 1, "dropped path: broken path data (1)"},
        TRefusalCase{"UseCycle",
                     Svg + "<g id='a'><use href='#a'/></g><use id='p' href='#q'/><use id='q' href='#p'/>" + Good + "</svg>",
                     TSvgOutcome::Imported, 1, "Err:SVG use cycle through #a"},
        TRefusalCase{"BrokenPath", Svg + "<path d='M0 0 L10 X'/>" + Good + "</svg>", TSvgOutcome::Imported, 1,
                     "dropped path: broken path data (1)"},
        TRefusalCase{"NonFiniteNumber", Svg + "<path d='M0 0 L1e999 0'/>" + Good + "</svg>", TSvgOutcome::Imported, 1,
                     "dropped path: non-finite number (1)"},
        TRefusalCase{"ZeroScale", Svg + "<path transform='scale(0)' d='M0 0 L1 0'/>" + Good + "</svg>",
                     TSvgOutcome::Imported, 1, "dropped path: zero-scale or non-finite transform (1)"},
        TRefusalCase{"OutOfRange", Svg + "<path transform='scale(1e300)' d='M0 0 L1e10 0'/>" + Good + "</svg>",
                     TSvgOutcome::Imported, 1, "dropped path: coordinates out of range (1)"},
        TRefusalCase{"HugeCurve", Svg + "<path d='M0 0 C0 1e9 1e9 1e9 1e9 0'/>" + Good + "</svg>",
                     TSvgOutcome::Imported, 1, "dropped path: curve larger than 1 km (1)"},
        TRefusalCase{"NestingAtTheLimit", Svg + Nested("<g>", "</g>", 998, Good) + "</svg>", TSvgOutcome::Imported, 1,
                     "path read 1, made 1"},
        TRefusalCase{"NestingOverTheLimit", Svg + Nested("<g>", "</g>", 1000, Good) + "</svg>", TSvgOutcome::Refused,
                     0, "Err:FAILED Load SVG, nesting over 1000 levels"},
        TRefusalCase{"NestingVeryDeep", Svg + Nested("<g>", "</g>", 200000, Good) + "</svg>", TSvgOutcome::Refused,
                     0, "Err:FAILED Load SVG, nesting over 1000 levels"},
        TRefusalCase{"UseDepthAtTheLimit", Svg + UseChain(64) + "</svg>", TSvgOutcome::Imported, 1, "path read 1, made 1"},
        TRefusalCase{"UseDepthOverTheLimit", Svg + UseChain(65) + "</svg>", TSvgOutcome::Refused, 0,
                     "Err:FAILED Load SVG, use depth over 64"},
        TRefusalCase{"UseFanOut", Svg + UseFanOut(40) + "</svg>", TSvgOutcome::Refused, 0,
                     "Err:FAILED Load SVG, uses draw over 1000000 elements"},
        TRefusalCase{"NotXml", Svg + "<path", TSvgOutcome::Refused, 0, "Err:FAILED Load SVG, not XML (Error parsing start element tag at byte 44)"},
        TRefusalCase{"NoSvgRoot", "<html/>", TSvgOutcome::Refused, 0, "Err:FAILED Load SVG, no svg element"},
        TRefusalCase{"BrokenGzip", "\x1f\x8b\x08garbage", TSvgOutcome::Refused, 0,
                     "Err:FAILED Load SVG, compressed data broken"}),
    [](const testing::TestParamInfo<TRefusalCase>& info) { return std::string(info.param.Name); });

TEST_F(SvgTest, MissingFileSaysSo) {
  EXPECT_EQ(Import((Dir / "none.svg").string()), TSvgOutcome::NotFound);
  EXPECT_TRUE(Logs("Err:FAILED Load SVG, file not found"));
  EXPECT_EQ(Dialogs.Shown, std::vector<std::string>{"Vstupní soubor není dostupný !"});
  EXPECT_EQ(ImportedCount(), 0);
}

}  // namespace

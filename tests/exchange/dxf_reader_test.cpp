// DXF import: every entity kind from a fixture, the reading rules as a table of cases, and hostile
// files by their outcome, each leaving what the drawing held before intact.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "exchange/dxf_reader.h"
#include "model/entities/group.h"
#include "model/entities/point.h"
#include "model/entity_fixture.h"
#include "model/records/pline_builder.h"
#include "platform/text_files.h"
#include "text/font_table.h"
#include "text/text_entity.h"

namespace {

struct TMessages : TDialogHost {
  std::vector<std::string> Shown;
  void Message(const std::string& text) override { Shown.push_back(text); }
};

// Says "Storno" at its first question.
struct TCancellingProgress : TProgress {
  bool Asked = false;
  bool Cancelled() override { return Asked = true; }
};

using TPairs = std::vector<std::pair<int, std::string>>;

std::string PairText(const TPairs& pairs) {
  std::string out;
  for (const auto& [code, value] : pairs) out += std::to_string(code) + "\n" + value + "\n";
  return out;
}

// The pairs as the ENTITIES section of an otherwise empty file.
std::string Entities(const TPairs& pairs) {
  return PairText({{0, "SECTION"}, {2, "ENTITIES"}}) + PairText(pairs) + PairText({{0, "ENDSEC"}, {0, "EOF"}});
}

TPairs Line(const std::string& layer, const std::string& x1, const std::string& x2) {
  return {{0, "LINE"}, {8, layer}, {10, x1}, {20, "0"}, {11, x2}, {21, "0"}};
}

TPairs operator+(TPairs a, const TPairs& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TPairs Block(const std::string& name, const TPairs& body) {
  return TPairs{{0, "BLOCK"}, {2, name}, {10, "0"}, {20, "0"}} + body + TPairs{{0, "ENDBLK"}};
}

TPairs Insert(const std::string& name, const std::string& x = "0") {
  return {{0, "INSERT"}, {8, "0"}, {2, name}, {10, x}, {20, "0"}};
}

// A file with blocks and entities.
std::string WithBlocks(const TPairs& blocks, const TPairs& entities) {
  return PairText(TPairs{{0, "SECTION"}, {2, "BLOCKS"}} + blocks + TPairs{{0, "ENDSEC"}}) + Entities(entities);
}

// A record and what it holds, in words, at any depth, for comparing imports.
void Describe(Adr first, std::string& out, int depth = 0) {
  for (Adr r = first; r != 0; r = RecNext(r)) {
    out += std::string(size_t(depth) * 2, ' ') + "kind " + std::to_string(RecKind(r)) + " layer " +
           std::to_string(RecLayer(r));
    if (RecKind(r) == KindPline)
      for (size_t i = 0; const Osy& v : Vertices(r)) {
        out += " (" + NumText(v.x) + " " + NumText(v.y) + (i > 0 ? " " + NumText(Alfas(r)[i - 1]) : "") + ")";
        ++i;
      }
    if (RecKind(r) == KindPoint) out += " " + NumText(EnPoint.Position(r).x) + " " + NumText(EnPoint.Position(r).y);
    out += "\n";
    if (RecKind(r) == KindGroup) Describe(GroupStart(r), out, depth + 1);
  }
}

// One record in words.
std::string Said(Adr rec) {
  std::string out;
  Adr next = RecNext(rec);
  SetRecNext(rec, 0);
  Describe(rec, out);
  SetRecNext(rec, next);
  return out;
}

std::vector<Adr> TopRecords() {
  std::vector<Adr> out;
  for (Adr r = MainVars.DataStart; r != 0; r = RecNext(r)) out.push_back(r);
  return out;
}

class DxfTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    ASSERT_TRUE(InitPlineBuilder());
    FontFreeMem();
    ASSERT_TRUE(LoadInternalFont());
    InstallTextHooks();
    MainVars.Ports.Dialogs = &Dialogs;
    Glob.LogRing.Echo = [this](const std::string& e) { Logged.push_back(e.substr(e.find("] ") + 2)); };
    Dir = std::filesystem::path(testing::TempDir()) /
          ("qm_dxf_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override {
    Glob.LogRing.Echo = nullptr;
    FontFreeMem();
    std::filesystem::remove_all(Dir);
    EntityTest::TearDown();
  }

  std::string Write(const std::string& bytes, const std::string& name = "in.dxf") {
    std::string path = (Dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  TDxfOutcome Import(const std::string& path) {
    Report = TImportReport{};
    return ImportDxf(path, Min, Max, Report);
  }

  TDxfOutcome ImportText(const std::string& bytes) { return Import(Write(bytes)); }

  bool Logs(const std::string& line) const {
    return std::find(Logged.begin(), Logged.end(), line) != Logged.end();
  }
  bool Reports(const std::string& line) const {
    for (const std::string& l : ImportReportLines(Report))
      if (l == line) return true;
    return false;
  }

  TMessages Dialogs;
  std::vector<std::string> Logged;
  std::filesystem::path Dir;
  TImportReport Report;
  Osy Min, Max;
};

std::string FixturePath(const std::string& name) { return std::string(QM_TEST_DATA_DIR) + "/dxf/" + name; }

TEST_F(DxfTest, FixtureOfEveryKindLandsOnItsLayersAndPlaces) {
  ASSERT_EQ(Import(FixturePath("entities.dxf")), TDxfOutcome::Imported);
  std::vector<Adr> r = TopRecords();
  ASSERT_EQ(r.size(), 10u);
  // POINT on T1.
  EXPECT_EQ(RecKind(r[0]), KindPoint);
  EXPECT_EQ(RecLayer(r[0]), 1);
  // LINE on T07 -> 7, "0,5" read as 0.5, "1.0E+1" as 10.
  EXPECT_EQ(RecLayer(r[1]), 7);
  EXPECT_EQ(Said(r[1]), "kind 2 layer 7 (0.5 0.0) (10.0 0.0 0.0)\n");
  // CIRCLE on "koty" -> the layer of that name.
  Osy c;
  Extended radius = 0;
  EXPECT_EQ(RecLayer(r[2]), LayerKoty);
  EXPECT_TRUE(EnPline.IsCircle(r[2], c, radius));
  EXPECT_EQ(radius, 5);
  // ARC 10 -> 350 on T99 -> Orig: a 340 degree arc as two arcs of 170.
  EXPECT_EQ(RecLayer(r[3]), LayerOrig);
  ASSERT_EQ(Alfas(r[3]).size(), 2u);
  EXPECT_NEAR(double(Alfas(r[3])[0]), 170 * M_PI / 180, 1e-12);
  // POLYLINE, closed: a straight side, a half circle (bulge 1) and the straight way back.
  EXPECT_EQ(Said(r[4]), "kind 2 layer 8 (0.0 0.0) (10.0 0.0 0.0) (10.0 10.0 3.14159265358979324) (0.0 0.0 0.0)\n");
  // LWPOLYLINE, open: the second segment takes the second vertex's bulge.
  EXPECT_EQ(Vertices(r[5]).size(), 3u);
  EXPECT_NEAR(double(Alfas(r[5])[1]), -4 * std::atan(0.5), 1e-15);
  // TEXT with 72=2 73=3: top right (code 8) at the alignment point.
  ParText t;
  EnText.ReadParamText(r[6], t);
  EXPECT_EQ(RecLayer(r[6]), 10);
  EXPECT_EQ(t.Justify, 8);
  EXPECT_EQ(t.Origin.x, 50);
  EXPECT_EQ(t.Text, "Ahoj");
  // MTEXT attachment 5 -> 4, its font missing -> KF01.SHP; codes kept as characters.
  EnText.ReadParamText(r[7], t);
  EXPECT_EQ(t.Justify, 4);
  EXPECT_EQ(t.JmFontu, "KF01.SHP");
  EXPECT_EQ(t.Text, "Dva\\Pradky");
  // INSERT of a named block: a group on the INSERT's layer, members on their own layers, the block
  // it uses (defined after it) nested in at its place.
  EXPECT_EQ(Said(r[8]) + Said(r[9]),
            "kind 3 layer 12\n"
            "  kind 2 layer 2 (105.0 5.0) (115.0 5.0 0.0)\n"
            "  kind 2 layer 4 (111.0 10.0) (110.0 11.0 1.57079632679489662) (109.0 10.0 1.57079632679489662) "
            "(110.0 9.0 1.57079632679489662) (111.0 10.0 1.57079632679489662)\n"
            // An anonymous block's members take the INSERT's layer.
            "kind 3 layer 13\n"
            "  kind 1 layer 13 1.0 102.0\n");
  EXPECT_EQ(Report.PassedOver.size(), 2u);
  EXPECT_TRUE(Reports("passed over: SPLINE 2, HATCH 1"));
  EXPECT_TRUE(Reports("font replaced ROMANS -> KF01.SHP (1)"));
  EXPECT_TRUE(Reports("layer T07 -> 7"));
  EXPECT_TRUE(Logs("Err:missing font, using KF01.shp"));
  EXPECT_EQ(Dialogs.Shown, (std::vector<std::string>{"Všechny fonty, které nejsou k dispozici\n    byly nahrazeny fontem KF01.SHP"}));
  EXPECT_LE(Min.x, -10);  // the arc reaches x = -10
  EXPECT_GE(Max.x, 115);
}

TEST_F(DxfTest, CrLfAndLfLineEndsImportAlike) {
  std::ifstream in(FixturePath("entities.dxf"), std::ios::binary);
  std::string lf((std::istreambuf_iterator<char>(in)), {}), crlf;
  for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  ASSERT_EQ(ImportText(lf), TDxfOutcome::Imported);
  std::string a, b;
  Describe(MainVars.DataStart, a);
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  ASSERT_EQ(ImportText(crlf), TDxfOutcome::Imported);
  Describe(MainVars.DataStart, b);
  EXPECT_EQ(a, b);
  EXPECT_GT(a.size(), 200u);
}

// The rules of reading, one file each: what the drawing holds afterwards, in words.
struct TRuleCase {
  const char* Name;
  std::string File;
  std::string Expected;  // Describe of the drawing
  std::string ReportLine = "";
};

TEST_F(DxfTest, ReadingRules) {
  const Extended quarter = std::tan(Pi / 8);
  const std::string tanQuarter = NumText(quarter);
  const std::vector<TRuleCase> cases = {
      {"arc 350 to 10 is 20 degrees",
       Entities({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "350"}, {51, "10"}}),
       "kind 2 layer 68 (0.984807753012208059 -0.173648177666930349) "
       "(0.984807753012208059 0.173648177666930349 0.349065850398865915)\n"},
      {"start -350 end 350 sweeps 340 in two",
       Entities({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "-350"}, {51, "350"}}),
       "kind 2 layer 68 (0.984807753012208059 0.173648177666930349) (-1.0 0.0 2.96705972839036028) "
       "(0.984807753012208059 -0.173648177666930349 2.96705972839036028)\n"},
      {"an angle above 360 makes nothing",
       Entities({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "361"}, {51, "10"}}), "",
       "dropped ARC: angle above 360 (1)"},
      {"four bulges 1 make four half circles",
       Entities({{0, "LWPOLYLINE"}, {70, "1"}, {10, "1"}, {20, "0"}, {42, "1"}, {10, "0"}, {20, "1"}, {42, "1"},
                 {10, "-1"}, {20, "0"}, {42, "1"}, {10, "0"}, {20, "-1"}, {42, "1"}}),
       "kind 2 layer 68 (1.0 0.0) (0.0 1.0 3.14159265358979324) (-1.0 0.0 3.14159265358979324) "
       "(0.0 -1.0 3.14159265358979324) (1.0 0.0 3.14159265358979324)\n"},
      {"four bulges tan 22.5 make a circle",
       Entities({{0, "LWPOLYLINE"}, {70, "1"}, {10, "1"}, {20, "0"}, {42, tanQuarter}, {10, "0"}, {20, "1"},
                 {42, tanQuarter}, {10, "-1"}, {20, "0"}, {42, tanQuarter}, {10, "0"}, {20, "-1"}, {42, tanQuarter}}),
       "kind 2 layer 68 (1.0 0.0) (0.0 1.0 1.57079632679489662) (-1.0 0.0 1.57079632679489662) "
       "(0.0 -1.0 1.57079632679489662) (1.0 0.0 1.57079632679489662)\n"},
      {"a bulge of a whole turn is straight",
       Entities({{0, "LWPOLYLINE"}, {10, "0"}, {20, "0"}, {42, "1e15"}, {10, "1"}, {20, "0"}}),
       "kind 2 layer 68 (0.0 0.0) (1.0 0.0 0.0)\n", "dropped LWPOLYLINE: bulge of a whole turn made straight (1)"},
      {"extrusion 0 0 -1 mirrors in x",
       Entities(Line("0", "1", "2") + TPairs{{210, "0"}, {220, "0"}, {230, "-1"}}),
       "kind 2 layer 68 (-1.0 0.0) (-2.0 0.0 0.0)\n"},
      {"other extrusions are read flat",
       Entities(Line("0", "1", "2") + TPairs{{210, "1"}, {220, "0"}, {230, "0"}}),
       "kind 2 layer 68 (1.0 0.0) (2.0 0.0 0.0)\n", "dropped LINE: extrusion read flat (1)"},
      {"a mesh is passed over",
       Entities({{0, "POLYLINE"}, {70, "16"}, {0, "VERTEX"}, {10, "1"}, {20, "1"}, {0, "VERTEX"}, {10, "2"},
                 {20, "1"}, {0, "SEQEND"}}),
       "", "dropped POLYLINE: mesh passed over (1)"},
      {"a one-vertex polyline is a point",
       Entities({{0, "POLYLINE"}, {8, "mat"}, {0, "VERTEX"}, {10, "3"}, {20, "4"}, {0, "SEQEND"}}),
       "kind 1 layer 65 3.0 4.0\n"},
      {"vertices within the input filter merge",
       Entities({{0, "LWPOLYLINE"}, {10, "0"}, {20, "0"}, {10, "0.05"}, {20, "0"}, {10, "5"}, {20, "0"}}),
       "kind 2 layer 68 (0.0 0.0) (5.0 0.0 0.0)\n", "vertices merged by the input filter 1"},
      {"a malformed number ends its entity only",
       Entities(Line("0", "1x", "2") + Line("0", "3", "4")), "kind 2 layer 68 (3.0 0.0) (4.0 0.0 0.0)\n",
       "dropped LINE: malformed number (1)"},
      {"an unknown block makes nothing", Entities(Insert("NONE")), "", "dropped INSERT: unknown block (1)"},
      {"an empty block makes no group", WithBlocks(Block("E", {}), Insert("E")), "",
       "dropped INSERT: empty block (1)"},
  };
  for (const TRuleCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    EXPECT_EQ(ImportText(c.File), TDxfOutcome::Imported);
    std::string got;
    Describe(MainVars.DataStart, got);
    EXPECT_EQ(got, c.Expected);
    if (!c.ReportLine.empty()) {
      EXPECT_TRUE(Reports(c.ReportLine)) << testing::PrintToString(ImportReportLines(Report));
    }
  }
}

TEST_F(DxfTest, TextJustificationAndStyles) {
  // fit (72=5) takes the middle of both points; the backwards bit flips and turns the text.
  TPairs fit = {{0, "TEXT"}, {1, "ab"}, {40, "2"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "4"}, {72, "5"}, {71, "2"}};
  TPairs styled = {{0, "TEXT"}, {1, "cd"}, {7, "wide"}, {10, "0"}, {20, "0"}};
  std::string file = PairText({{0, "SECTION"}, {2, "TABLES"}, {0, "STYLE"}, {2, "WIDE"}, {3, "kf01.shx"},
                               {40, "7"}, {41, "0.05"}, {50, "10"}, {0, "ENDSEC"}}) +
                     Entities(fit + styled + TPairs{{0, "TEXT"}, {1, "x"}, {7, "NOSUCH"}});
  ASSERT_EQ(ImportText(file), TDxfOutcome::Imported);
  std::vector<Adr> r = TopRecords();
  ASSERT_EQ(r.size(), 2u);
  ParText t;
  EnText.ReadParamText(r[0], t);
  EXPECT_EQ(t.Justify, 1);
  EXPECT_EQ(t.Origin.x, 5);
  EXPECT_EQ(t.Origin.y, 2);
  EXPECT_TRUE(t.MirrorY);
  EXPECT_NEAR(double(t.Rotate), M_PI, 1e-15);
  EnText.ReadParamText(r[1], t);
  EXPECT_EQ(t.JmFontu, "KF01.SHP");  // the file's own font, loaded
  EXPECT_EQ(t.Vyska, 7);
  EXPECT_EQ(t.WidthFactor, 1);  // below 0.1 counts as 1
  EXPECT_NEAR(double(t.Zkos), 10 * M_PI / 180, 1e-15);
  EXPECT_TRUE(Reports("dropped TEXT: unknown style (1)"));
  EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(DxfTest, NewerFilesAreUtf8AndTextsAreCut) {
  std::string file = PairText({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1027"}, {0, "ENDSEC"}}) +
                     Entities({{0, "TEXT"}, {8, "Vrstva č"}, {1, "Žluťoučký kůň ☺"}, {40, "2"}, {10, "0"}, {20, "0"},
                               {0, "TEXT"}, {1, std::string(300, 'a')}, {40, "2"}, {10, "0"}, {20, "0"}});
  ASSERT_EQ(ImportText(file), TDxfOutcome::Imported);
  std::vector<Adr> r = TopRecords();
  ASSERT_EQ(r.size(), 2u);
  ParText t;
  EnText.ReadParamText(r[0], t);
  EXPECT_EQ(t.Text, Utf8ToCp1250("Žluťoučký kůň ?"));
  EnText.ReadParamText(r[1], t);
  EXPECT_EQ(t.Text.size(), 255u);
  EXPECT_TRUE(Reports("layer VRSTVA č -> 68"));
  EXPECT_TRUE(Reports("dropped TEXT: text cut to 255 characters (1)"));
}

// Hostile files by outcome; each is imported into a drawing holding one point, which must stay.
struct THostileCase {
  const char* Name;
  std::function<std::string()> File;
  TDxfOutcome Outcome;
  size_t Records;             // top-level records made
  std::string Line = "";      // a log line or, when it does not start with a category, a report line
};

TEST_F(DxfTest, HostileFiles) {
  auto deepDoubling = [] {
    TPairs blocks = Block("B0", Line("0", "0", "1"));
    for (int i = 1; i < 60; ++i)
      blocks = blocks + Block("B" + std::to_string(i), Insert("B" + std::to_string(i - 1)) + Insert("B" + std::to_string(i - 1)));
    return WithBlocks(blocks, Insert("B59") + Insert("B3"));
  };
  auto manyVertices = [] {
    std::string s = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n1000000\n";
    for (int i = 0; i < 1000000; ++i) s += "10\n" + std::to_string(i) + "\n20\n" + std::to_string(i & 1) + "\n";
    return s + "0\nENDSEC\n0\nEOF\n";
  };
  auto manyTables = [] {
    TPairs styles, blocks;
    for (int i = 0; i < 300; ++i) {
      styles = styles + TPairs{{0, "STYLE"}, {2, "S" + std::to_string(i)}, {3, "x"}};
      blocks = blocks + Block("K" + std::to_string(i), Line("0", "0", "1"));
    }
    return PairText(TPairs{{0, "SECTION"}, {2, "TABLES"}} + styles + TPairs{{0, "ENDSEC"}}) +
           WithBlocks(blocks, Insert("K0") + Insert("K299"));
  };
  const std::vector<THostileCase> cases = {
      {"empty", [] { return std::string(); }, TDxfOutcome::Imported, 0, "nothing read"},
      {"binary", [] { return std::string("AutoCAD Binary DXF\r\n\x1a\0\x00\x01", 24); }, TDxfOutcome::Binary, 0,
       "Err:FAILED Load DXF, binary DXF not supported"},
      {"NUL bytes", [] { return Entities(TPairs{{0, std::string("LI\0NE", 5)}} + Line("0", std::string("1\0", 2), "2") + Line("0", "3", "4")); },
       TDxfOutcome::Imported, 1},
      {"a 10 MB line", [] { return Entities(TPairs{{999, std::string(10 << 20, 'x')}} + Line("0", "1", "2")); },
       TDxfOutcome::Imported, 1},
      {"nan, inf and 1e400",
       [] { return Entities(Line("0", "nan", "1") + Line("0", "inf", "1") + Line("0", "1e400", "1") + Line("0", "1e16", "1") + Line("0", "1.0E-10", "1")); },
       TDxfOutcome::Imported, 1, "dropped LINE: malformed number (4)"},
      {"a self-inserting block", [] { return WithBlocks(Block("S", Insert("S") + Line("0", "0", "1")), Insert("S") + Line("0", "0", "1")); },
       TDxfOutcome::Imported, 1, "Err:DXF block inserts itself (S)"},
      {"A inserts B inserts A", [] { return WithBlocks(Block("A", Insert("B")) + Block("B", Insert("A")) + Block("C", Insert("A")), Insert("C")); },
       TDxfOutcome::Imported, 0, "Err:DXF block inserts itself (A)"},
      {"60 blocks each inserting the previous twice", deepDoubling, TDxfOutcome::Imported, 1,
       "Err:DXF block too large to insert (B59, over 10000000 records)"},
      {"1,000,000 vertices and group 90 stay one record", manyVertices, TDxfOutcome::Imported, 1},
      {"group 90 of 2^31-1", [] { return Entities({{0, "LWPOLYLINE"}, {90, "2147483647"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}}); },
       TDxfOutcome::Imported, 1},
      {"no SEQEND", [] { return Entities(TPairs{{0, "POLYLINE"}, {0, "VERTEX"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {10, "1"}, {20, "0"}} + Line("0", "5", "6")); },
       TDxfOutcome::Imported, 2},
      {"300 styles and blocks", manyTables, TDxfOutcome::Imported, 1, "Err:DXF more than 256 blocks, the rest ignored"},
      {"layers named LINE and BLOCK", [] { return WithBlocks(Block("Q", Line("BLOCK", "0", "1")), Line("LINE", "0", "1") + Insert("Q")); },
       TDxfOutcome::Imported, 2},
  };
  for (const THostileCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    Logged.clear();
    Adr kept = EnPoint.Add(Osy{7, 7}, 3, MainVars.DataStart, MainVars.DataEnd);
    EXPECT_EQ(ImportText(c.File()), c.Outcome);
    std::vector<Adr> r = TopRecords();
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0], kept);
    EXPECT_EQ(EnPoint.Position(kept).x, 7);
    EXPECT_EQ(r.size() - 1, c.Records);
    if (c.Line.empty()) continue;
    if (c.Line.find(':') == 3) EXPECT_TRUE(Logs(c.Line)) << testing::PrintToString(Logged);
    else EXPECT_TRUE(Reports(c.Line)) << testing::PrintToString(ImportReportLines(Report));
  }
}

TEST_F(DxfTest, ManyVerticesMakeOnePolyline) {
  std::string s = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n";
  for (int i = 0; i < 1000; ++i) s += "10\n" + std::to_string(i) + "\n20\n" + std::to_string(i & 1) + "\n";
  ASSERT_EQ(ImportText(s), TDxfOutcome::Imported);
  ASSERT_EQ(TopRecords().size(), 1u);
  EXPECT_EQ(Vertices(MainVars.DataStart).size(), 1000u);
}

TEST_F(DxfTest, MissingFileAndCancelLeaveTheDrawing) {
  EXPECT_EQ(Import((Dir / "none.dxf").string()), TDxfOutcome::NotFound);
  EXPECT_TRUE(Logs("Err:FAILED Load DXF, file not found"));
  EXPECT_EQ(Dialogs.Shown.back(), "Vstupní soubor není dostupný !");
  Adr kept = EnPoint.Add(Osy{7, 7}, 3, MainVars.DataStart, MainVars.DataEnd);
  TCancellingProgress progress;
  MainVars.Ports.Progress = &progress;
  std::string lines = PairText({{0, "SECTION"}, {2, "ENTITIES"}});
  for (int i = 0; i < 40000; ++i) lines += PairText(Line("0", "0", "1"));
  EXPECT_EQ(ImportText(lines), TDxfOutcome::Cancelled);
  EXPECT_TRUE(progress.Asked);
  EXPECT_EQ(MainVars.DataStart, kept);
  EXPECT_EQ(MainVars.DataEnd, kept);
  EXPECT_TRUE(Logs("Usr:cancel"));
}

TEST(DxfNumbers, DecimalConversionWithExponents) {
  struct {
    const char* Text;
    bool Ok;
    Extended Value;
  } rows[] = {{"1.5", true, 1.5L},   {"1,5", true, 1.5L},     {"1.0E-10", true, 1e-10L}, {"-2.5e+3", true, -2500},
              {".5", true, 0.5L},    {"0.1", true, 0.1L},     {"1e15", true, 1e15L},     {"1e16", false, 0},
              {"nan", false, 0},     {"inf", false, 0},       {"1e400", false, 0},       {"", false, 0},
              {"1.2.3", false, 0},   {"12345678901234567890123", false, 0}, {"0.333333333333333333333", true, 0.333333333333333333333L}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Text);
    Extended v = 0;
    std::string text = r.Text;
    ASSERT_EQ(DxfNumber(text, v), r.Ok);
    Extended expected = 0;
    if (r.Ok) {
      std::string dotted = text;
      if (size_t c = dotted.find(','); c != std::string::npos) dotted[c] = '.';
      ASSERT_TRUE(TextToExt(dotted, expected));  // the long way gives the same value
      EXPECT_EQ(v, expected);
      EXPECT_EQ(v, r.Value);
    }
  }
}

}  // namespace

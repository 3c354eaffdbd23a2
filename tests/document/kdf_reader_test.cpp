// Tests of the drawing file reader: the tolerant forms it accepts (golden files), what it makes of
// broken and hostile files, the TECH records, operation links, sections and number conversion.
#include <charconv>
#include <random>

#include "document/kdf_sections.h"
#include "document/kdf_text.h"
#include "kdf_fixture.h"
#include "model/entities/entity_common.h"
#include "model/entities/point.h"

namespace {

// Concatenates count copies of line; a count of zero or less gives an empty string. Used to build
// thousands of nested groups or repeated bad lines without writing them out.
std::string Repeated(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// Counts records at every depth by handing each one ForEachDeep visits to a callback that adds one
// and returns true, so nested group members count as well as top-level records.
int CountDeep(Adr first) {
  int count = 0;
  ForEachDeep(first, [&](Adr) {
    ++count;
    return true;
  });
  return count;
}

}  // namespace

// Each file reads as the Part's tolerant reader reads it, shown by what the drawing then saves as.
TEST_F(KdfTest, TolerantFormsReadAsTheirNormalForm) {
  // Each input is a golden file in a tolerant form; expected is the golden file it must save as
  // after being read. Two different inputs both map to one_line.kdf.
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"read_lf_only.kdf", "one_line.kdf"},
      {"read_lower_case.kdf", "one_line.kdf"},
      {"read_unknown_layer.kdf", "read_unknown_layer.expected.kdf"},  // unknown names change nothing
      {"read_point_only_pline.kdf", "read_point_only_pline.expected.kdf"},
      {"read_nested_groups.kdf", "read_nested_groups.expected.kdf"},
  };
  // Resaved frees the drawing and clears the operation links before reading, so each case starts
  // empty and nothing carries over from the previous one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    ExpectGolden(c.expected, Resaved(GoldenFile(c.input)));
  }
}

TEST_F(KdfTest, NestedGroupsKeepTheirNestingTakeTheDrawingLayerAndTheirLinks) {
  Glob.LayerDraw = 9;
  Read(GoldenFile("read_nested_groups.kdf"));
  const std::vector<Adr> top = Drawing();
  ASSERT_EQ(top.size(), 2u);
  const Adr outer = top[0];
  ASSERT_EQ(RecKind(outer), KindGroup);
  EXPECT_EQ(GroupCount(outer), 2);
  // The inner group is the record after the first member of outer, and innermost is the last
  // member of inner. That makes 7 records in all: outer, its first member, inner, inner's first
  // member, innermost, its one member, and the second top-level record.
  const Adr inner = RecNext(GroupStart(outer));
  ASSERT_EQ(RecKind(inner), KindGroup);
  EXPECT_EQ(GroupCount(inner), 2);
  const Adr innermost = GroupEnd(inner);
  ASSERT_EQ(RecKind(innermost), KindGroup);
  EXPECT_EQ(GroupCount(innermost), 1);
  for (Adr group : {outer, inner, innermost}) EXPECT_EQ(RecLayer(group), 9);
  EXPECT_EQ(RecLayer(GroupStart(innermost)), 4);
  EXPECT_EQ(CountDeep(MainVars.DataStart), 7);
  // Links are recorded as each group is finished, so the inner group's link (Child, operation 5)
  // comes before the outer group's (parent, operation 4).
  ASSERT_EQ(Glob.OpLinks.size(), 2u);
  EXPECT_EQ(Glob.OpLinks[0].Rec, inner);  // an inner group is finished first
  EXPECT_TRUE(Glob.OpLinks[0].Child);
  EXPECT_EQ(Glob.OpLinks[0].Op, 5);
  EXPECT_EQ(Glob.OpLinks[1].Rec, outer);
  EXPECT_FALSE(Glob.OpLinks[1].Child);
  EXPECT_EQ(Glob.OpLinks[1].Op, 4);
}

// max starts very low and min very high so that the first record read pulls both in. The points of
// this file span 0..9 on both axes. The last argument false asks the reader not to keep links.
TEST_F(KdfTest, TheEnvelopeOfTheRecordsReadIsReturned) {
  Osy max{-1000000, -1000000}, min{1000000, 1000000};
  ReadKdfObjects(GoldenFile("read_nested_groups.kdf"), MainVars.DataStart, MainVars.DataEnd, max, min, false);
  EXPECT_EQ(double(min.x), 0.0);
  EXPECT_EQ(double(min.y), 0.0);
  EXPECT_EQ(double(max.x), 9.0);
  EXPECT_EQ(double(max.y), 9.0);
  EXPECT_TRUE(Glob.OpLinks.empty());  // not asked to keep them
}

// After ENDOBJECTS, records inside TECH ... ENDTECH are read, but the point after ENDTECH is not.
// The tool line "T1 Feed=5" makes no record. That gives 2 records, the second at x=2.
TEST_F(KdfTest, RecordsBetweenTechAndEndTechAfterTheObjectsAreReadToo) {
  const std::string file =
      KdfFile({"  POINT", "    Start x=1.0 y=1.0", "  ENDPOINT"}) +
      "TECH\r\n  T1 Feed=5\r\n  POINT\r\n    Start x=2.0 y=2.0\r\n  ENDPOINT\r\nENDTECH\r\n"
      "  POINT\r\n    Start x=3.0 y=3.0\r\n  ENDPOINT\r\n";
  Read(file);
  ASSERT_EQ(Drawing().size(), 2u);
  EXPECT_EQ(double(GetOsy(Drawing()[1] + OffPointPos).x), 2.0);
}

// Whatever the bytes, the reader loads what it can, says what it skipped, and leaves the builder
// and the arena usable.
TEST_F(KdfTest, BrokenAndHostileFilesLoadWhatTheyCanAndSaySo) {
  const struct {
    const char* name;
    std::string file;
    size_t topLevel;  // top-level records made
    int deep;         // records at any depth
    const char* logged;
  } cases[] = {
      {"binary garbage", std::string("\x00\x01\xFF\r\n\x7FOBJECT\n", 12), 0, 0, "no OBJECTS section"},
      {"cut inside a polyline", "OBJECTS\r\n  PLINE\r\n    Start x=0 y=0\r\n    LineTo x=1 y=0\r\n    Lin", 1,
       1, "the file ends before ENDOBJECTS"},
      {"a block left open",
       KdfFile({"PLINE", "Start x=0 y=0", "LineTo x=1 y=0", "POINT", "Start x=5 y=5", "ENDPOINT"}), 2, 2,
       "a PLINE block is not closed"},
      {"an arc of 720 degrees", KdfFile({"PLINE", "Start x=0 y=0", "ArcTo  x=1 y=0  a=720.0", "ENDPLINE"}), 1,
       1, "an arc of 360 degrees or more"},
      {"unreadable numbers", KdfFile({"PLINE", "Start x=5 y=5", "LineTo x=abc y=", "ENDPLINE"}), 1, 1,
       "a missing or unreadable X= number"},
      {"a number beyond the range", KdfFile({"POINT", "Start x=1e5000 y=1", "ENDPOINT"}), 1, 1,
       "unreadable X="},
      // Nothing beyond 1e15 mm can be drawn, offset or machined: such points are not read.
      {"a point beyond 1e15 mm", KdfFile({"POINT", "Start x=1e16 y=1", "ENDPOINT"}), 0, 0,
       "a coordinate beyond 1e15 mm, the record skipped"},
      {"a polyline starting beyond 1e15 mm",
       KdfFile({"PLINE", "Start x=0 y=-2000000000000000", "LineTo x=1 y=1", "ENDPLINE"}), 0, 0,
       "a coordinate beyond 1e15 mm, the record skipped"},
      {"a segment beyond 1e15 mm",
       KdfFile({"PLINE", "Start x=0 y=0", "LineTo x=1e300 y=0", "LineTo x=1 y=1", "ENDPLINE"}), 1, 1,
       "a coordinate beyond 1e15 mm, the segment skipped"},
      {"operation indexes outside 0..99",
       KdfFile({"POINT", "OpParrent=100", "OpChild=-1", "OpParrent=1e30", "OpChild=x", "Start x=0 y=0",
                "ENDPOINT"}),
       1, 1, "an operation index outside 0..99"},
      {"an empty text and an empty group", KdfFile({"TEXT", "Layer=T1", "ENDTEXT", "GROUP", "ENDGROUP"}), 0,
       0, "a group without members"},
      {"a segment before Start", KdfFile({"PLINE", "LineTo x=1 y=1", "Start x=0 y=0", "ENDPLINE"}), 1, 1,
       "a segment before the Start line"},
      {"stray end keywords", KdfFile({"ENDGROUP", "ENDPLINE", "POINT", "Start x=0 y=0", "ENDPOINT"}), 1, 1,
       ""},
      {"groups 100000 deep",
       KdfFile({Repeated("GROUP\n", 100000) + "POINT\nStart x=1 y=1\nENDPOINT\n" +
                Repeated("ENDGROUP\n", 100000)}),
       1, MaxKdfGroupDepth + 1, "groups nested deeper than 10000"},
      {"groups never closed", "OBJECTS\n" + Repeated("GROUP\nPOINT\nStart x=1 y=1\nENDPOINT\n", 50), 1, 100,
       "the file ends before ENDOBJECTS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Freeing the drawing and clearing the log make the counts and LoggedWith refer to this case
    // alone.
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    Logged.clear();
    Read(c.file);
    EXPECT_EQ(Drawing().size(), c.topLevel);
    EXPECT_EQ(CountDeep(MainVars.DataStart), c.deep);
    if (*c.logged) {
      EXPECT_TRUE(LoggedWith(c.logged)) << "no log line with \"" << c.logged << "\"";
    }
    // Read keeps links, yet none of these files may leave one, even the case whose operation
    // indexes are all outside 0..99.
    EXPECT_TRUE(Glob.OpLinks.empty());
    // The builder is free for the next polyline.
    EXPECT_EQ(MainVars.AdrPline, MainVars.AdrBasePline);
  }
}

TEST_F(KdfTest, OnlyTheFirstProblemsAreLoggedOneByOne) {
  Read(KdfFile({"POINT", Repeated("OpParrent=500\r\n", 1000) + "Start x=0 y=0", "ENDPOINT"}));
  int errors = 0;
  // rfind with position 0 tests for the prefix; the bool adds 0 or 1.
  for (const std::string& line : Logged) errors += line.rfind("Err:", 0) == 0;
  EXPECT_EQ(errors, 21);
  EXPECT_TRUE(LoggedWith("Err:Load KDF, 980 further problems not listed"));
  EXPECT_TRUE(LoggedWith("Err:Load KDF line 6: an operation index outside 0..99, skipped (OpParrent=500)"));
}

// Keys are written in mixed case (layer, font, heigth), the height uses a decimal comma, and the
// layer is written t5. The text value holds an '=', bytes above 127 and trailing blanks. Rotate
// and Angle are in degrees and are stored in radians: 90 becomes Pi/2 and 15 becomes Pi/12.
TEST_F(KdfTest, TextFieldsAreReadWithTheirCaseBytesAndAngles) {
  Read(KdfFile({"  TEXT", "    layer=t5", "    TEXT=Mixed Case=\xE8\x9A  ", "    font=kf01.shp",
                "    heigth=2,5", "    Rotate=90.0", "    Angle=15.0", "    MirrorY=true", "    OriginX=1.5",
                "    OriginY=-2.0", "    Justify=7", "    Unknown=1", "  ENDTEXT"}));
  ASSERT_EQ(Drawing().size(), 1u);
  const Adr text = MainVars.DataStart;
  EXPECT_EQ(RecLayer(text), 5);
  const ParText t = StoredText(text);
  EXPECT_EQ(t.Text, "Mixed Case=\xE8\x9A  ");  // trailing blanks kept
  EXPECT_EQ(t.JmFontu, "kf01.shp");  // available, so kept as written
  EXPECT_EQ(double(t.Vyska), 2.5);
  EXPECT_NEAR(double(t.Rotate), double(Pi / 2), 1e-18);
  EXPECT_NEAR(double(t.Zkos), double(Pi / 12), 1e-18);
  EXPECT_TRUE(t.MirrorY);
  EXPECT_EQ(double(t.Origin.x), 1.5);
  EXPECT_EQ(double(t.Origin.y), -2.0);
  EXPECT_EQ(t.Justify, 7);
}

// calls is static so the lambdas without captures can reach it; it is cleared because a static
// keeps its contents across repeated runs.
TEST_F(KdfTest, LoadDrawingReadsTheAskedSectionsAndAppendsTheRecords) {
  static std::vector<std::string> calls;
  calls.clear();
  // The Tools reader gets the whole file text, checked by its size. Setup is registered too, but
  // flags asks only for Tools, so "setup" must not appear.
  RegisterKdfSection(TKdfSection::Tools, nullptr,
                     [](std::string_view file) { calls.push_back("tools " + std::to_string(file.size())); });
  RegisterKdfSection(TKdfSection::Setup, nullptr, [](std::string_view) { calls.push_back("setup"); });
  const std::string path = Dir + "/a.kdf";
  const std::string file = KdfFile({"POINT", "Start x=1 y=1", "ENDPOINT"});
  WriteBytes(path, file);
  // A point already in the drawing shows the loaded record being appended: 2 top-level records
  // afterwards, not 1.
  EnPoint.Add(Osy{0, 0}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);

  TKdfReadFlags flags;
  flags.Tools = true;
  Osy max{-1000000, -1000000}, min{1000000, 1000000};
  EXPECT_TRUE(LoadDrawing(path, flags, max, min).Records.Whole());
  EXPECT_EQ(calls, std::vector<std::string>{"tools " + std::to_string(file.size())});
  EXPECT_EQ(Drawing().size(), 2u);
  // The first and last log lines bracket the load.
  EXPECT_EQ(Logged.front(), "Sys:Load KDF Start (" + path + ")");
  EXPECT_EQ(Logged.back(), "Sys:Load KDF End");
}

TEST_F(KdfTest, AMissingOrUnreadableFileLeavesTheDrawingAsItWas) {
  EnPoint.Add(Osy{0, 0}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
  Osy max{-1000000, -1000000}, min{1000000, 1000000};
  WriteBytes(Dir + "/settings.kdf", "SETUP\r\nENDSETUP\r\n");
  const struct {
    std::string path;
    TKdfLoad outcome;
    std::string logged;
  } cases[] = {
      {Dir + "/missing.kdf", TKdfLoad::Unreadable, "Err:FAILED Load KDF, file not exist"},
      {Dir, TKdfLoad::Unreadable, "Err:FAILED Load KDF, it is a folder"},
      {Dir + "/settings.kdf", TKdfLoad::NotADrawing, "Err:FAILED Load KDF, not a drawing, no OBJECTS section"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadDrawing(c.path, TKdfReadFlags{}, max, min).Outcome, c.outcome) << c.path;
    EXPECT_TRUE(LoggedWith(c.logged)) << c.logged;
  }
  EXPECT_EQ(Drawing().size(), 1u);
}

// The fast conversion of plain numbers gives exactly what the library's conversion gives.
TEST(ParseKdfNumber, PlainNumbersConvertExactlyAsTheLibraryDoes) {
  // The fixed seed makes the 20000 values the same on every run. scale runs from -12 to 17, so the
  // binary exponent runs from -36 to 51, applied to a signed 64-bit mantissa divided by 2^63. Each
  // value is also tried times 1e12 and divided by -1e9.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    const int scale = int(rng() % 30) - 12;
    const Extended value = std::ldexp(Extended(int64_t(rng())) / Extended(1ULL << 63), scale * 3);
    for (const std::string& text : {NumText(value), NumText(value * 1e12L), NumText(-value / 1e9L)}) {
      Extended parsed = 0, library = 0;
      ASSERT_TRUE(ParseKdfNumber(text, parsed)) << text;
      // The library conversion is the reference; the parsed value must equal it exactly, not just
      // nearly.
      std::from_chars(text.data(), text.data() + text.size(), library);
      ASSERT_EQ(parsed, library) << text;
    }
  }
}

// Refusals cover empty text, a bare sign or dot, an unfinished exponent, doubled signs and dots,
// inf and nan, hex, inner blanks and an exponent that overflows. The last case has more digits
// than 64 bits hold and is still accepted.
TEST(ParseKdfNumber, GeneralFormsAndRefusals) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"10.0", true, 10},
      {"-2.5", true, -2.5},
      {"+5", true, 5},
      {".5", true, 0.5},
      {"5.", true, 5},
      {"1e3", true, 1000},
      {"1.5E-2", true, 0.015},
      {"00012", true, 12},
      {"", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"abc", false, 0},
      {"1e", false, 0},
      {"--1", false, 0},
      {"1.2.3", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"0x10", false, 0},
      {"1 2", false, 0},
      {"1e99999", false, 0},
      {"12345678901234567890123.5", true, 12345678901234567890123.5},
  };
  for (const auto& c : cases) {
    // value starts at 42, so a success that never writes it shows up as a wrong value.
    Extended value = 42;
    EXPECT_EQ(ParseKdfNumber(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(double(value), c.value) << c.text;
    }
  }
}

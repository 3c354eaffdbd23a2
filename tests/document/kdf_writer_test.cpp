// Tests of the drawing file writer: the layout of every record kind against golden files, the
// byte-exact round trip of drawings of every kind and nesting, selections and operation links.
#include <cmath>
#include <random>

#include "document/kdf_text.h"
#include "kdf_fixture.h"
#include "random_drawing.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"

namespace {

// A polyline from (x0, y0) through the given (Alfa, end) segments.
Adr AddPline(const Osy& start, const std::vector<std::pair<Extended, Osy>>& segs, uint8_t layer, Adr& s,
             Adr& e) {
  PlineBegin(start);
  for (const auto& [alfa, end] : segs) PlineSeg(end, alfa, Eps);
  return PlineEnd(layer, s, e);
}

}  // namespace

TEST_F(KdfTest, OneLineSavesAsTheExampleLayout) {
  EnPline.LineAdd(Osy{0, 0}, Osy{10, 10}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
  ExpectGolden("one_line.kdf", DrawingFileText(true, false));
}

TEST_F(KdfTest, AQuarterArcIsWrittenInDegreesAndReadBackInRadians) {
  AddPline(Osy{0, 0}, {{Pi / 2, Osy{10, 0}}}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
  const std::string file = Saved();
  EXPECT_NE(file.find("\r\n    ArcTo  x=10.0 y=0.0  a=90.0\r\n"), std::string::npos) << file;
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  Read(file);
  ASSERT_EQ(Drawing().size(), 1u);
  Extended alfa;
  Osy end;
  GetSeg(PlineFirstSeg(MainVars.DataStart), alfa, end);
  EXPECT_NEAR(double(alfa - Pi / 2), 0.0, 1e-18);  // a few units in the last place of 90 * Pi / 180
}

// Every record kind with its operation links, groups two deep, texts of both kinds with bytes of the
// code page: the layout is the golden file's, and reading it gives back the same file.
TEST_F(KdfTest, EveryKindSavesAsTheGoldenFileAndReadsBack) {
  Glob.TabLayer[3].Name = "Řez";  // converted to Windows-1250 when written
  Adr& s = MainVars.DataStart;
  Adr& e = MainVars.DataEnd;
  const Adr point = EnPoint.Add(Osy{-1.5L, 2.25L}, 1, s, e);
  AddLink(point, 7, false);
  AddLink(point, 3, false);
  AddLink(point, 99, true);
  AddPline(Osy{0, 0}, {{0, Osy{10, 0}}, {Pi / 2, Osy{10, 10}}, {-Pi / 3, Osy{0, 10}}, {0, Osy{0, 0}}}, 3, s,
           e);
  Pline3DBegin(Osy3D{1, 2, 3});
  Pline3DSeg(Osy3D{4, 2, 3}, 0, Eps);
  Pline3DSeg(Osy3D{4, 6, -0.5L}, Pi, Eps);
  Pline3DEnd(64, s, e);
  AddStoredText(SampleText("P\xF8\xEDli\x9A \xBEluou\xE8k\xFD k\xF9\xF2=1 ", 4), 65, s, e);
  ParText face = SampleText("TrueType", JustifyTrueType | JustifyBold | 2);
  face.JmFontu = "DejaVu Sans";
  AddStoredText(face, LayerKoty, s, e);
  Adr innerS = 0, innerE = 0, outerS = 0, outerE = 0;
  EnPoint.Add(Osy{5, 5}, LayerUpin, innerS, innerE);
  const Adr inner = GroupList(false, innerS, innerE);
  AddLink(inner, 0, true);
  LinkRec(inner, outerS, outerE);
  AddPline(Osy{1, 1}, {{0, Osy{2, 2}}}, LayerMat, outerS, outerE);
  const Adr outer = LinkRec(GroupList(false, outerS, outerE), s, e);
  AddLink(outer, 12, false);

  const std::string file = Saved();
  ExpectGolden("every_kind.kdf", file);
  EXPECT_TRUE(SameFile(Resaved(file), file));
}

namespace {

// Two record lists alike field by field: kinds, layers (but of groups), every coordinate and angle (within the
// file's 18 significant digits, angles through degrees), text fields, groups member by member.
void ExpectSameDrawing(Adr a, Adr b, const std::string& where) {
  const auto near = [&](Extended x, Extended y, const std::string& what) {
    EXPECT_NEAR(double(x), double(y), double(1e-15L * std::fmax(1, std::fabs(x)))) << where << what;
  };
  const auto nearPt = [&](Adr p, Adr q, const std::string& what) {
    near(GetExt(p), GetExt(q), what + ".x");
    near(GetExt(p + 10), GetExt(q + 10), what + ".y");
  };
  int n = 0;
  for (; a != 0 && b != 0; a = RecNext(a), b = RecNext(b), ++n) {
    const std::string at = " record " + std::to_string(n);
    ASSERT_EQ(RecKind(a), RecKind(b)) << where << at;
    if (RecKind(a) != KindGroup) {
      EXPECT_EQ(RecLayer(a), RecLayer(b)) << where << at;  // a group has no layer line
    }
    switch (RecKind(a)) {
      case KindPoint:
        nearPt(a + OffPointPos, b + OffPointPos, at);
        break;
      case KindPline:
        ASSERT_EQ(PlineSegCount(a), PlineSegCount(b)) << where << at;
        nearPt(a + OffPlineStart, b + OffPlineStart, at + " start");
        for (int32_t i = 0; i < PlineSegCount(a); ++i) {
          const Adr sa = PlineSegAdr(a, i), sb = PlineSegAdr(b, i);
          near(GetExt(sa), GetExt(sb), at + " alfa " + std::to_string(i));
          nearPt(sa + 10, sb + 10, at + " end " + std::to_string(i));
        }
        break;
      case KindSpace:
        ASSERT_EQ(SpaceSegCount(a), SpaceSegCount(b)) << where << at;
        for (int32_t i = -1; i < SpaceSegCount(a); ++i) {  // -1: the start point
          const Adr pa = i < 0 ? a + OffSpaceStart : a + OffSpaceFirstSeg + i * SpaceSegSize + 10;
          const Adr pb = i < 0 ? b + OffSpaceStart : b + OffSpaceFirstSeg + i * SpaceSegSize + 10;
          if (i >= 0) near(GetExt(pa - 10), GetExt(pb - 10), at + " alfa " + std::to_string(i));
          nearPt(pa, pb, at + " point " + std::to_string(i));
          near(GetExt(pa + 20), GetExt(pb + 20), at + " z " + std::to_string(i));
        }
        break;
      case KindText:
        for (int off : {OffTextVyska, OffTextWidthFactor, OffTextRotate, OffTextZkos})
          near(GetExt(a + off), GetExt(b + off), at + " field at " + std::to_string(off));
        nearPt(a + OffTextOrigin, b + OffTextOrigin, at + " origin");
        EXPECT_EQ(GetByte(a + OffTextMirrorY) != 0, GetByte(b + OffTextMirrorY) != 0) << where << at;
        EXPECT_EQ(GetByte(a + OffTextJustify), GetByte(b + OffTextJustify)) << where << at;
        for (int off : {OffTextFont, OffTextText}) {
          const std::string ta(reinterpret_cast<const char*>(AdrPtr(a + off + 1)), GetByte(a + off));
          const std::string tb(reinterpret_cast<const char*>(AdrPtr(b + off + 1)), GetByte(b + off));
          EXPECT_EQ(ta, tb) << where << at;
        }
        break;
      case KindGroup:
        ExpectSameDrawing(GroupStart(a), GroupStart(b), where + at + " >");
        break;
    }
  }
  EXPECT_EQ(a, 0) << where << ": records missing after reading";
  EXPECT_EQ(b, 0) << where << ": records made up by reading";
}

}  // namespace

// The records read back are the records written, compared in memory: a writer and reader that
// agreed on a wrong file (a swapped coordinate, an angle left in degrees) would pass the byte test.
TEST_F(KdfTest, RandomDrawingsReadBackAsTheRecordsThatWereWritten) {
  for (unsigned seed = 1; seed <= 25; ++seed) {
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    Glob.OpLinks.clear();
    TRandomDrawing(seed).Build(40, 6);
    const std::string file = Saved();
    Adr original = MainVars.DataStart, originalEnd = MainVars.DataEnd;
    MainVars.DataStart = MainVars.DataEnd = 0;
    Read(file);
    ExpectSameDrawing(original, MainVars.DataStart, "seed " + std::to_string(seed));
    FreeList(original, originalEnd);
  }
}

TEST_F(KdfTest, RandomDrawingsOfEveryKindAndNestingSurviveTheRoundTripByteForByte) {
  for (unsigned seed = 1; seed <= 25; ++seed) {
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    Glob.OpLinks.clear();
    TRandomDrawing(seed).Build(40, 6);
    const std::string first = Saved();
    const std::string second = Resaved(first);
    ASSERT_TRUE(SameFile(second, first)) << "seed " << seed;
    EXPECT_TRUE(SameFile(Resaved(second), first)) << "seed " << seed;
  }
}

TEST_F(KdfTest, WithoutAllOnlySelectedTopLevelRecordsAreWrittenGroupsWhole) {
  Adr& s = MainVars.DataStart;
  Adr& e = MainVars.DataEnd;
  const Adr kept = EnPoint.Add(Osy{1, 1}, LayerOrig, s, e);
  EnPoint.Add(Osy{2, 2}, LayerOrig, s, e);
  Adr ms = 0, me = 0;
  EnPoint.Add(Osy{3, 3}, LayerOrig, ms, me);  // not selected itself
  const Adr group = LinkRec(GroupList(false, ms, me), s, e);
  SetRecFlags(kept, FlagSelected);
  SetRecFlags(group, FlagSelected);

  const std::string file = DrawingFileText(false, false);
  EXPECT_NE(file.find("Start x=1.0 y=1.0"), std::string::npos);
  EXPECT_EQ(file.find("Start x=2.0 y=2.0"), std::string::npos);
  EXPECT_NE(
      file.find("  GROUP\r\n    POINT\r\n      Layer=Orig\r\n      Start x=3.0 y=3.0\r\n    ENDPOINT\r\n"
                "  ENDGROUP\r\n"),
      std::string::npos)
      << file;
}

// A link kept for a record that has since been deleted must not reach the record that reuses its
// address.
TEST_F(KdfTest, LinksOfDeletedRecordsAreNotWrittenForTheirSuccessors) {
  Adr& s = MainVars.DataStart;
  Adr& e = MainVars.DataEnd;
  const Adr old = EnPoint.Add(Osy{1, 1}, LayerOrig, s, e);
  AddLink(old, 5, false);
  DeleteRec(old, s, e);
  const Adr reused = EnPoint.Add(Osy{2, 2}, LayerOrig, s, e);
  ASSERT_EQ(reused, old) << "the arena did not reuse the address; the test needs it";
  EXPECT_EQ(Saved().find("OpParrent"), std::string::npos);
}

TEST_F(KdfTest, RegisteredSectionsAreWrittenInTheirOrderBeforeTheRecords) {
  RegisterKdfSection(
      TKdfSection::Outs, [](bool, std::vector<std::string>& lines) { lines.push_back("OUTS"); }, nullptr);
  RegisterKdfSection(
      TKdfSection::Setup,
      [](bool pack, std::vector<std::string>& lines) {
        lines.insert(lines.end(), {"SETUP", pack ? "Packed" : "Výška", "ENDSETUP"});
      },
      nullptr);
  EXPECT_NE(DrawingFileText(true, false)
                .find("Time=15:30:45\r\nSETUP\r\nV\xFD\x9Aka\r\nENDSETUP\r\nOUTS\r\nOBJECTS\r\n"),
            std::string::npos);
  EXPECT_NE(DrawingFileText(true, true).find("SETUP\r\nPacked\r\n"), std::string::npos);
}

// Nesting beyond a hundred levels keeps the indentation of the hundredth, and reads back whole.
TEST_F(KdfTest, DeepNestingIsIndentedAsAHundredLevelsAndReadsBackWhole) {
  Adr s = 0, e = 0;
  EnPoint.Add(Osy{1, 1}, LayerOrig, s, e);
  for (int level = 0; level < 150; ++level) {
    const Adr group = GroupList(false, s, e);
    LinkRec(group, s, e);
  }
  MainVars.DataStart = s;
  MainVars.DataEnd = e;
  const std::string file = Saved();
  EXPECT_NE(file.find("\r\n" + std::string(202, ' ') + "POINT\r\n"), std::string::npos);
  EXPECT_EQ(file.find(std::string(203, ' ')), file.find(std::string(204, ' ') + "Layer=Orig"));
  EXPECT_TRUE(SameFile(Resaved(file), file));
  int depth = 0;
  for (Adr rec = MainVars.DataStart; RecKind(rec) == KindGroup; rec = GroupStart(rec)) ++depth;
  EXPECT_EQ(depth, 150);
}

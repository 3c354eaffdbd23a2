// Tests of CLIPCOPY, CLIPCUT and CLIPPASTE: what the reader tolerates and what refuses a paste, the
// font check of pasted texts, and the round trip of random drawings through cut, paste and UNDO.
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "commands/dispatcher.h"
#include "document/kdf_text.h"
#include "kdf_fixture.h"
#include "model/editor/selection.h"
#include "model/entities/pline.h"
#include "random_drawing.h"
#include "text/text_entity.h"

namespace {

class ClipboardTest : public KdfTest {
 protected:
  void SetUp() override {
    KdfTest::SetUp();
    SetComTableDefaults();
    ResetCommandState();
    InstallTextHooks();
  }

  static void Type(const std::string& line) {
    TypeText(line);
    EnterKey();
  }

  static void Paste(const std::string& text, const std::string& at) {
    MainVars.Ports.Clipboard->SetText(text);
    Type("CLIPPASTE");
    Type(at);
  }

  // Every top-level record selected, copied or cut with base point base.
  static void CopyAll(const std::string& command, const std::string& base) {
    SelectAll(MainVars.DataStart, MainVars.DataEnd);
    Type(command);
    Type("");
    Type(base);
  }
};

// The lines between OBJECTS and ENDOBJECTS of a drawing file or clipboard text.
std::string ObjectsOf(const std::string& file) {
  const size_t from = file.find("OBJECTS\r\n");
  const size_t to = file.find("ENDOBJECTS\r\n");
  if (from == std::string::npos || to == std::string::npos) return "";
  return file.substr(from + 9, to - from - 9);
}

std::string Lines(const std::vector<std::string>& lines, const std::string& eol = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + eol;
  return text;
}

std::string ClipText(const std::vector<std::string>& objectLines, const std::string& eol = "\r\n") {
  return "BasePoint X=10 Y=10" + eol + "OBJECTS" + eol + Lines(objectLines, eol) + "ENDOBJECTS" + eol;
}

}  // namespace

// What the format tolerates is pasted as it says; each case's blocks as the drawing file then holds
// them (pasted at (0, 0), so moved by (-10, -10)).
TEST_F(ClipboardTest, TolerantTextsPasteAsTheFormatReadsThem) {
  const struct {
    const char* Name;
    std::string Text;
    std::vector<std::string> Saved;
  } cases[] = {
      {"a missing value is 0, unknown keys and lines are skipped, layer names in any case",
       ClipText({"PLINE", "layer=t2", "junk", "START Y=10", "LINETO X=20 W=3", "ENDPLINE"}),
       {"  PLINE", "    Layer=T2", "    Start x=-10.0 y=0.0", "    LineTo x=10.0 y=-10.0", "  ENDPLINE"}},
      {"line ends CR alone; an unknown layer is 68; START alone gives a point",
       ClipText({"PLINE", "LAYER=nowhere", "START X=11 Y=12", "ENDPLINE"}, "\r"),
       {"  POINT", "    Layer=Orig", "    Start x=1.0 y=2.0", "  ENDPOINT"}},
      {"LF line ends; a POINT block gives a point per START; a PLINE without START gives nothing",
       ClipText({"POINT", "LAYER=T1", "START X=10 Y=10", "START X=11 Y=10", "ENDPOINT", "PLINE", "LINETO X=1 Y=1",
                 "ENDPLINE"},
                "\n"),
       {"  POINT", "    Layer=T1", "    Start x=0.0 y=0.0", "  ENDPOINT", "  POINT", "    Layer=T1",
        "    Start x=1.0 y=0.0", "  ENDPOINT"}},
      {"a block and the objects end with the text",
       "BasePoint X=10 Y=10\nOBJECTS\nPLINE3D\nSTART X=10 Y=10 Z=-1\nARCTO X=12 Y=10 Z=-2 A=-90",
       {"  PLINE3D", "    Layer=Orig", "    Start x=0.0 y=0.0 z=-1.0", "    ArcTo  x=2.0 y=0.0 z=-2.0  a=-90.0",
        "  ENDPLINE3D"}},
  };
  for (const auto& c : cases) {
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    Paste(c.Text, "0 0");
    EXPECT_EQ(ObjectsOf(Saved()), Lines(c.Saved)) << c.Name;
  }
}

// A text's keys, its reset values, the value's trailing blank, and the font check: a font that is not
// here gives KF01.SHP and the justification code alone; Bit 7 follows the font's kind.
TEST_F(ClipboardTest, TextBlocksTakeEveryKeyAndAFontThatIsHere) {
  const struct {
    std::vector<std::string> Keys;
    std::string Font, Text;
    uint8_t Justify;
  } cases[] = {
      {{"FONT=unknown.shp", "JUSTIFY=132", "TEXT=A"}, "KF01.SHP", "A", 4},
      {{"FONT=dejavu sans", "JUSTIFY=2", "TEXT=Ab"}, "dejavu sans", "Ab", 0x82},
      {{"FONT=kf01.shp", "JUSTIFY=226", "TEXT=A"}, "kf01.shp", "A", 2},
      {{"FONT=KF01.SHP", "JUSTIFY=2.5", "TEXT=right "}, "KF01.SHP", "right ", 0},
      {{"TEXT=\xC5\x99\xE2\x82\xAC\xE4\xB8\xAD"}, "KF01.SHP", "\xF8\x80?", 0},  // ř € and one it has not
  };
  for (const auto& c : cases) {
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    std::vector<std::string> block = {"TEXT", "LAYER=t3", "HEIGTH=abc"};
    block.insert(block.end(), c.Keys.begin(), c.Keys.end());
    block.push_back("ENDTEXT");
    Paste(ClipText(block), "10 10");
    ASSERT_EQ(Drawing().size(), 1u) << c.Keys[0];
    const ParText t = StoredText(MainVars.DataStart);
    EXPECT_EQ(t.JmFontu, c.Font);
    EXPECT_EQ(t.Text, c.Text);
    EXPECT_EQ(int(t.Justify), int(c.Justify)) << c.Keys[0];
    EXPECT_EQ(t.Vyska, 10);  // the reset value, not the text style's
    EXPECT_EQ(t.WidthFactor, 1);
    EXPECT_EQ(RecLayer(MainVars.DataStart), 3);
  }
  const std::string keys = ClipText({"TEXT", "Text=x", "Heigth=2.5", "WidthFactor=0.5", "Rotate=90", "Angle=30",
                                     "MirrorY=true", "OriginX=11", "OriginY=12", "ENDTEXT", "TEXT", "Text=y",
                                     "Font=DejaVu Sans", "Interleave=12.5", "Justify=128", "ENDTEXT"});
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  Paste(keys, "10 10");
  ASSERT_EQ(Drawing().size(), 2u);
  const ParText shp = StoredText(MainVars.DataStart), face = StoredText(MainVars.DataEnd);
  EXPECT_EQ(shp.Vyska, 2.5L);
  EXPECT_EQ(shp.WidthFactor, 0.5L);
  EXPECT_NEAR(double(shp.Rotate), double(Pi / 2), 1e-15);
  EXPECT_NEAR(double(shp.Zkos), double(Pi / 6), 1e-15);
  EXPECT_TRUE(shp.MirrorY);
  EXPECT_EQ(shp.Origin.x, 11);
  EXPECT_EQ(shp.Origin.y, 12);
  EXPECT_EQ(face.Zkos, 12.5L);  // a face's spacing in percent, not an angle
}

// Bad text changes nothing: the drawing saves byte for byte as before and stays saved, and an "Err:"
// line says why (for a refusal, at which line).
TEST_F(ClipboardTest, BadTextsChangeNothing) {
  std::string deep = "BasePoint X=0 Y=0\r\nOBJECTS\r\n";
  for (int i = 0; i < 100000; ++i) deep += "GROUP\r\n";
  deep += "POINT\r\nSTART X=1 Y=1\r\nENDPOINT\r\n";
  const std::string longNumber = ClipText({"PLINE", "START X=" + std::string(10 << 20, '1'), "ENDPLINE"});
  const struct {
    const char* Name;
    std::string Text;
    std::string Err;
  } cases[] = {
      {"empty", "", "Err:The clipboard holds no drawing objects"},
      {"plain words", "hello\r\nworld", "Err:The clipboard holds no drawing objects"},
      {"BasePoint in another case", "basepoint X=0 Y=0\r\nOBJECTS\r\nPOINT\r\nSTART\r\nENDPOINT",
       "Err:The clipboard holds no drawing objects"},
      {"no OBJECTS", "BasePoint X=0 Y=0\r\nPOINT\r\nSTART\r\nENDPOINT", "Err:The clipboard holds no drawing objects"},
      {"invalid UTF-8", "\xFF\xFE\xC3", "Err:The clipboard holds no drawing objects"},
      {"X=abc", ClipText({"PLINE", "START X=0 Y=0", "LINETO X=abc Y=1", "ENDPLINE"}),
       "Err:Clipboard line 5: an unreadable X value, nothing pasted"},
      {"Y=1e999", ClipText({"POINT", "START X=0 Y=1e999", "ENDPOINT"}),
       "Err:Clipboard line 4: a coordinate beyond 1e15 mm, nothing pasted"},
      {"Y=1e9999", ClipText({"POINT", "START X=0 Y=1e9999", "ENDPOINT"}),
       "Err:Clipboard line 4: an unreadable Y value, nothing pasted"},
      {"base point X=abc", "BasePoint X=abc Y=0\r\nOBJECTS\r\nPOINT\r\nSTART\r\nENDPOINT",
       "Err:Clipboard line 1: an unreadable X value, nothing pasted"},
      {"a NUL byte in a number", ClipText({"POINT", std::string("START X=1\0 Y=1", 14), "ENDPOINT"}),
       "Err:Clipboard line 4: an unreadable X value, nothing pasted"},
      {"an arc of 360 degrees", ClipText({"PLINE", "START X=0 Y=0", "LINETO X=1", "ARCTO X=0 A=-360", "ENDPLINE"}),
       "Err:Clipboard line 6: an arc of 360 degrees or more, nothing pasted"},
      {"100,000 nested groups", deep, "Err:Clipboard line 10003: groups nested deeper than 10000, nothing pasted"},
      {"a 10 MB line", longNumber, "Err:Clipboard line 4: an unreadable X value, nothing pasted"},
      {"moved beyond the range",
       ClipText({"POINT", "START X=0 Y=0", "ENDPOINT", "GROUP", "PLINE", "START X=9e14 Y=0", "ENDPLINE", "ENDGROUP"}),
       "Err:Clipboard line 6: the objects would move beyond 1e15 mm, nothing pasted"},
  };
  EnPline.LineAdd(Osy{0, 0}, Osy{10, 10}, 5, MainVars.DataStart, MainVars.DataEnd);
  const std::string before = Saved();
  for (const auto& c : cases) {
    MainVars.FileSaved = true;
    Logged.clear();
    Paste(c.Text, "5e14 0");
    EXPECT_EQ(Saved(), before) << c.Name;
    EXPECT_TRUE(MainVars.FileSaved) << c.Name;
    EXPECT_TRUE(LoggedWith(c.Err)) << c.Name << "\n" << ::testing::PrintToString(Logged);
    EXPECT_TRUE(LoggedWith("Sys:ComClipPaste End")) << c.Name;
  }
}

// Copying writes the Part's layout: the base point, each selected top-level record as the drawing
// file writes it but without operation links, lines ending CR LF; the drawing stays as it was.
TEST_F(ClipboardTest, CopyWritesTheSelectedRecordsWithoutOperationLinks) {
  EnPline.LineAdd(Osy{0, 0}, Osy{10, 10}, 1, MainVars.DataStart, MainVars.DataEnd);
  const Adr line = MainVars.DataEnd;
  EnPline.LineAdd(Osy{5, 0}, Osy{5, 10}, 2, MainVars.DataStart, MainVars.DataEnd);
  AddLink(line, 3, false);
  const std::string before = Saved();
  MainVars.FileSaved = true;
  SetRecFlags(line, RecFlags(line) | FlagSelected);
  Type("CLIPCOPY");
  Type("");
  Type("2.5 -1");
  EXPECT_EQ(MainVars.Ports.Clipboard->Text(), "BasePoint X=2.5 Y=-1.0\r\nOBJECTS\r\n  PLINE\r\n    Layer=T1\r\n"
                                              "    Start x=0.0 y=0.0\r\n    LineTo x=10.0 y=10.0\r\n  ENDPLINE\r\n"
                                              "ENDOBJECTS\r\n");
  EXPECT_TRUE(LoggedWith("Sys:Copied:1 objects"));
  EXPECT_EQ(Saved(), before);
  EXPECT_TRUE(MainVars.FileSaved);
  EXPECT_FALSE(RecSelected(line));
}

// An empty selection or a base point that is not a point leaves clipboard and drawing alone.
TEST_F(ClipboardTest, NothingSelectedOrNoBasePointCopiesNothing) {
  EnPline.LineAdd(Osy{0, 0}, Osy{10, 10}, 1, MainVars.DataStart, MainVars.DataEnd);
  const Adr line = MainVars.DataEnd;
  const std::string before = Saved();
  MainVars.Ports.Clipboard->SetText("kept");
  Type("CLIPCUT");
  Type("");
  EXPECT_TRUE(LoggedWith("Err:Nothing selected, the clipboard unchanged"));
  SetRecFlags(line, RecFlags(line) | FlagSelected);
  Type("CLIPCUT");
  Type("");
  Type("nowhere");
  EXPECT_TRUE(LoggedWith("Err:Wrong pickpoint (NOWHERE)"));
  EXPECT_EQ(MainVars.Ports.Clipboard->Text(), "kept");
  EXPECT_EQ(Saved(), before);
}

// Every record kind of random drawings survives CLIPCUT and CLIPPASTE at the same base point byte for
// byte, and UNDO gives back the drawing after the cut and then the one before it.
TEST_F(ClipboardTest, RandomDrawingsSurviveCutAndPasteAndUndoGivesThemBack) {
  Glob.MaxUndo = 4;
  for (unsigned seed = 1; seed <= 10; ++seed) {
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    Glob.OpLinks.clear();
    TRandomDrawing(seed, true).Build(30, 5);
    Glob.OpLinks.clear();  // links name operations of this drawing, which the clipboard does not carry
    const std::string original = Saved();
    CopyAll("CLIPCUT", "123.25 -45.5");
    ASSERT_EQ(MainVars.DataStart, 0) << "seed " << seed;
    const std::string cut = Saved();
    Paste(MainVars.Ports.Clipboard->Text(), "123.25 -45.5");
    ASSERT_TRUE(SameFile(ObjectsOf(Saved()), ObjectsOf(original))) << "seed " << seed;
    Type("UNDO");
    EXPECT_EQ(Saved(), cut) << "seed " << seed;
    Type("UNDO");
    EXPECT_TRUE(SameFile(Saved(), original)) << "seed " << seed;
  }
}

// Pasted elsewhere, the records move by the insertion point minus the base point, and join the
// drawing unselected on their layers; a group takes the current layer.
TEST_F(ClipboardTest, PastedRecordsMoveByTheInsertionPointMinusTheBasePoint) {
  Glob.LayerDraw = 7;
  Paste(ClipText({"GROUP", "POINT", "LAYER=T2", "START X=10 Y=10", "ENDPOINT", "PLINE", "START X=0 Y=10",
                  "ARCTO X=20 Y=10 A=180", "ENDPLINE", "ENDGROUP"}),
        "100 50");
  ASSERT_EQ(Drawing().size(), 1u);
  const Adr group = MainVars.DataStart;
  EXPECT_EQ(RecKind(group), KindGroup);
  EXPECT_EQ(RecLayer(group), 7);
  EXPECT_EQ(GroupCount(group), 2);
  EXPECT_FALSE(MainVars.FileSaved);
  EXPECT_EQ(ObjectsOf(Saved()),
            Lines({"  GROUP", "    POINT", "      Layer=T2", "      Start x=100.0 y=50.0", "    ENDPOINT", "    PLINE",
                   "      Layer=Orig", "      Start x=90.0 y=50.0", "      ArcTo  x=110.0 y=50.0  a=180.0",
                   "    ENDPLINE", "  ENDGROUP"}));
}

// Tests of reading SHP font files: the header and data grammar, hostile files, slots and folders.
#include "text/shp_loader.h"

#include <sys/stat.h>
#include <unistd.h>

#include "text_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The declared bytes of a parsed shape (the buffer beyond them is the loader's slack).
Bytes Declared(const TFontSlot& font, int number) {
  // std::min keeps the copy inside the buffer when Len is larger than Data, so an empty shape
  // gives no bytes.
  const std::vector<uint8_t>& data = font.Data[number];
  return Bytes(data.begin(), data.begin() + std::min<size_t>(font.Len[number], data.size()));
}

// The font is named "X.SHP" here, which is the name the error lines below are logged under.
TFontSlot Parse(const std::string& text) {
  TFontSlot shapes;
  ParseShpText(text, "X.SHP", shapes);
  return shapes;
}

struct THeaderCase {
  const char* Name;
  const char* Header;
  int Stored;  // -1: no shape stored anywhere
};

class ShpHeaderTest : public TextTest, public ::testing::WithParamInterface<THeaderCase> {};

// Each header is followed by the single data byte 7. Exactly the stored number must hold {7} and
// every other number must stay empty, so a refused header stores nothing anywhere.
TEST_P(ShpHeaderTest, StoresTheShapeUnderItsNumber) {
  TFontSlot shapes = Parse(std::string(GetParam().Header) + "\r\n7\r\n");
  for (int n = 0; n < ShapeCount; n++) {
    if (n == GetParam().Stored) {
      EXPECT_EQ(Declared(shapes, n), Bytes{7}) << n;
    } else {
      EXPECT_TRUE(shapes.Data[n].empty()) << n;
    }
  }
}

// A leading 0 makes the number hexadecimal ("*041" is 65, "*0A" is 10). Numbers above 255 are
// mapped to a slot (269 and 0x10D both give 232, 8709 gives 164) or dropped (300). Bad counts,
// such as missing, negative or 65536, drop the shape.
INSTANTIATE_TEST_SUITE_P(
    Headers, ShpHeaderTest,
    ::testing::Values(THeaderCase{"Decimal", "*65,1,uca", 65}, THeaderCase{"Hex", "*041,1", 65},
                      THeaderCase{"HexZero", "*0,1", 0}, THeaderCase{"HexA", "*0A,1,lf", 10},
                      THeaderCase{"UnicodeCcaron", "*269,1,ccaron", 232},
                      THeaderCase{"UnicodeHex", "*0E8,1", 232},
                      THeaderCase{"UnicodeUnifontHex", "*0010D,1", 232},
                      THeaderCase{"Diameter", "*8709,1", 164}, THeaderCase{"UnknownUnicode", "*300,1", -1},
                      THeaderCase{"Negative", "*-5,1", -1}, THeaderCase{"NotANumber", "*UNIFONT,1", -1},
                      THeaderCase{"CountTooLarge", "*65,65536", -1}, THeaderCase{"CountMissing", "*65", -1},
                      THeaderCase{"CountNegative", "*65,-1", -1},
                      THeaderCase{"HugeNumber", "*99999999999999999999,1", -1},
                      THeaderCase{"LeadingBlanks", "  *66,1", 66}),
    [](const auto& info) { return std::string(info.param.Name); });

// Parentheses and blanks are skipped. "012" is 0x12 = 18, and "-0A" is -10, stored as 246. 300
// gives 44 and -300 gives 212.
TEST_F(TextTest, DataLinesFollowTheTokenGrammar) {
  struct TCase {
    const char* Line;
    Bytes Expected;
  };
  const TCase cases[] = {
      {"2,14,8,(-2,-6),", {2, 14, 8, 254, 250}},          // a trailing comma adds nothing
      {"1,,2", {1, 2}},                                   // neither does an empty token
      {"0A,012,-0A,-5", {10, 18, 246, 251}},              // "0" starts a hexadecimal value
      {"300,-300,99999999999999999999", {44, 212, 255}},  // kept modulo 256
      {" ( 8 , -1 ) ", {8, 255}},
      {"x,1,0G,-,2", {1, 2}},  // tokens that are no numbers are dropped
  };
  for (const TCase& c : cases) {
    // The header's count is taken from the expected size, so no data is cut off as going beyond
    // it.
    TFontSlot shapes = Parse(std::string("*65,") + std::to_string(c.Expected.size()) + "\n" + c.Line + "\n");
    EXPECT_EQ(Declared(shapes, 65), c.Expected) << c.Line;
  }
  EXPECT_TRUE(LoggedLine("Err:Font X.SHP shape 65: \"x\" is not a number"));
}

// The preamble before the first header and empty lines inside a shape are ignored. Shape 300 has
// no slot, so its "5,5" is neither stored nor appended to shape 66.
TEST_F(TextTest, ShapesSpanLinesUntilTheNextHeader) {
  TFontSlot shapes = Parse(
      "a preamble line, 1, 2\r\n\r\n*65,4\r\n1,2,\r\n\r\n3,4\r\n*66,1\r\n9\r\n*300,2\r\n5,5\r\n*67,1\r\n8");
  EXPECT_EQ(Declared(shapes, 65), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(Declared(shapes, 66), Bytes{9});
  EXPECT_EQ(Declared(shapes, 67), Bytes{8});  // the skipped shape's data went nowhere
  EXPECT_EQ(shapes.Data[65].size(), size_t(4 + ShapeSlack));
}

// Forty bytes follow each header, yet each buffer stays at its count plus ShapeSlack: 2 + slack
// for shape 65 and just the slack for shape 66.
TEST_F(TextTest, DataBeyondTheCountAndSlackAreDroppedAndLogged) {
  std::string data;
  for (int i = 0; i < 40; i++) data += "1,";
  TFontSlot shapes = Parse("*65,2\n" + data + "\n*66,0\n" + data + "\n");
  EXPECT_EQ(shapes.Data[65].size(), size_t(2 + ShapeSlack));
  EXPECT_EQ(shapes.Data[66].size(), size_t(ShapeSlack));
  EXPECT_TRUE(LoggedLine("Err:Font X.SHP shape 65: data beyond its byte count dropped"));
  EXPECT_TRUE(LoggedLine("Err:Font X.SHP shape 66: data beyond its byte count dropped"));
}

// A thousand bad headers produce fewer than 30 log lines, ending with the notice that the rest are
// suppressed.
TEST_F(TextTest, AHostileFileLogsOnlyItsFirstErrors) {
  std::string text;
  for (int i = 0; i < 1000; i++) text += "*-1,1\n";
  Parse(text);
  EXPECT_LT(Logged.size(), size_t(30));
  EXPECT_TRUE(LoggedLine("further errors not logged"));
}

// NOHEAD.SHP has no shape 0, ZERO.SHP has a shape 0 whose first byte is 0, and MISSING.SHP does
// not exist; none of them gets a slot.
TEST_F(TextTest, LoadFontNeedsAUsableHeader) {
  WriteFile(Dir / "NOHEAD.SHP", "*65,1\n7\n");
  WriteFile(Dir / "ZERO.SHP", "*0,2\n0,34\n*65,1\n7\n");
  WriteFile(Dir / "good.shp", "*0,2\n20,5\n*65,1\n7\n");
  EXPECT_FALSE(LoadFont(Dir.string(), "NOHEAD.SHP"));
  EXPECT_FALSE(LoadFont(Dir.string(), "ZERO.SHP"));
  EXPECT_FALSE(LoadFont(Dir.string(), "MISSING.SHP"));
  EXPECT_EQ(FindFont("NOHEAD.SHP"), nullptr);
  EXPECT_EQ(FindFont("ZERO.SHP"), nullptr);
  EXPECT_TRUE(LoggedLine("Err:Font NOHEAD.SHP not loaded"));
  EXPECT_TRUE(LoggedLine("Err:Load SHP font FAILED"));
  // A named pipe in the font folder is refused unread: reading it would wait for a writer.
  ASSERT_EQ(mkfifo((Dir / "PIPE.SHP").c_str(), 0600), 0);
  EXPECT_FALSE(LoadFont(Dir.string(), "PIPE.SHP"));
  EXPECT_TRUE(LoggedLine("Err:Load SHP font FAILED, " + (Dir / "PIPE.SHP").string() +
                         ": not a regular file (a pipe, a device or a socket)"));

  // The lookup ignores case: "Good.Shp" finds the slot stored as "GOOD.SHP". FontAbove returns
  // shape 0's first byte, 20.
  ASSERT_TRUE(LoadFont(Dir.string(), "good.shp"));
  const TFontSlot* font = FindFont("Good.Shp");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Name, "GOOD.SHP");
  EXPECT_EQ(FontAbove(*font), 20);
  EXPECT_EQ(Declared(*font, 65), Bytes{7});
}

// A file whose slot name matches the built-in font merges into slot 0: shape A is replaced, B
// keeps its built-in bytes, and no second slot is used.
TEST_F(TextTest, AFontOfTheSameNameReplacesOnlyTheShapesItDefines) {
  ASSERT_TRUE(LoadInternalFont());
  const Bytes builtInB = Declared(*FindFont("KF01.SHP"), 'B');
  WriteFile(Dir / "kf01.shp", "*0,2\n100,34\n*65,3\n2,14,0\n");
  ASSERT_TRUE(LoadFont(Dir.string(), "kf01.shp"));
  EXPECT_EQ(&Glob.FontTable[0], FindFont("KF01.SHP"));
  EXPECT_TRUE(Glob.FontTable[1].Name.empty());
  EXPECT_EQ(Declared(Glob.FontTable[0], 'A'), (Bytes{2, 14, 0}));
  EXPECT_EQ(Declared(Glob.FontTable[0], 'B'), builtInB);
}

// Fills all FontSlotCount slots, each load succeeding, before the next font is tried.
TEST_F(TextTest, The65thFontIsIgnored) {
  for (int i = 0; i < FontSlotCount; i++) {
    WriteFile(Dir / ("F" + std::to_string(i) + ".SHP"), "*0,1\n10\n");
    ASSERT_TRUE(LoadFont(Dir.string(), "F" + std::to_string(i) + ".SHP"));
  }
  WriteFile(Dir / "LAST.SHP", "*0,1\n10\n");
  EXPECT_FALSE(LoadFont(Dir.string(), "LAST.SHP"));
  EXPECT_EQ(FindFont("LAST.SHP"), nullptr);
  // Even a font already in the table is not read again when the table is full.
  WriteFile(Dir / "F3.SHP", "*0,1\n10\n*65,1\n7\n");
  // F3.SHP now defines shape 65, but with the table full it is not read again, so its slot keeps
  // no shape 65.
  EXPECT_FALSE(LoadFont(Dir.string(), "F3.SHP"));
  EXPECT_TRUE(FindFont("F3.SHP")->Data[65].empty());
  EXPECT_TRUE(LoggedLine("Err:Font table full, LAST.SHP not loaded"));
}

TEST_F(TextTest, SlotNamesAreUpperCasedWindows1250CutTo37Bytes) {
  // The UTF-8 í becomes the single byte 0xED; the other letters are upper-cased.
  EXPECT_EQ(FontSlotName("p\xC3\xADsmo.shp"), "P\xEDSMO.SHP");  // í stays a small letter
  // Fifty 'a' plus ".shp" keeps the first 37 bytes, so the extension is lost.
  EXPECT_EQ(FontSlotName(std::string(50, 'a') + ".shp"), std::string(37, 'A'));
}

// Only ONE, two (its mixed-case ".Shp" accepted, then upper-cased) and THREE from sub/deeper load.
// The .hidden folder, .FIVE.SHP, readme.txt and the .bak are skipped, and the loop link back to
// FONT loads nothing twice.
TEST_F(TextTest, LoadFontDirWalksSubfoldersAndSkipsDotNamesAndLinkLoops) {
  const std::string font = "*0,1\n10\n";
  WriteFile(Dir / "FONT" / "ONE.SHP", font);
  WriteFile(Dir / "FONT" / "two.Shp", font);
  WriteFile(Dir / "FONT" / "sub" / "deeper" / "THREE.shp", font);
  WriteFile(Dir / "FONT" / ".hidden" / "FOUR.SHP", font);
  WriteFile(Dir / "FONT" / ".FIVE.SHP", font);
  WriteFile(Dir / "FONT" / "readme.txt", font);
  WriteFile(Dir / "FONT" / "SIX.SHP.bak", font);
  ASSERT_EQ(symlink((Dir / "FONT").c_str(), (Dir / "FONT" / "sub" / "loop").c_str()), 0);

  LoadFontDir((Dir / "FONT").string());
  std::vector<std::string> names;
  for (const TFontSlot& slot : Glob.FontTable) {
    if (!slot.Name.empty()) names.push_back(slot.Name);
  }
  // Sorted because the test does not depend on the order in which the walk visits the files.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ONE.SHP", "THREE.SHP", "TWO.SHP"}));
  EXPECT_TRUE(LoggedLine("Sys:Load SHP font (ONE.SHP)"));

  // A folder that does not exist only logs an error.
  LoadFontDir((Dir / "NOFONTS").string());
  EXPECT_TRUE(LoggedLine("Err:Font folder not found"));
}

}  // namespace

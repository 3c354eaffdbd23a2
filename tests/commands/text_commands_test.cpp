// TEXT and TEXTTOPLINE through the command line.
#include "command_fixture.h"
#include "commands/text_dialog.h"
#include "platform/text_files.h"
#include "model/entities/text_record.h"
#include "model/records/records.h"
#include "text/font_table.h"
#include "text/text_entity.h"

namespace {

class TextCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    FontFreeMem();
    ASSERT_TRUE(LoadInternalFont());
    InstallTextHooks();
    Glob.LayerDraw = 1;
  }
  void TearDown() override {
    FontFreeMem();
    CommandTest::TearDown();
  }

  static std::vector<Adr> Texts() {
    std::vector<Adr> texts;
    for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
      if (RecKind(rec) == KindText) texts.push_back(rec);
    }
    return texts;
  }
};

// The style puts the first text at (0, 0), each next one MeziRadky below; the text keeps its case.
TEST_F(TextCommandTest, TextGoesOnLineBelowLineAsTyped) {
  TypeAll({"TEXT", "", "abc", "TEXT", "", "Dva", "TEXT", "", "tři"});
  const std::vector<Adr> texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  const char* expected[] = {"abc", "Dva", "t\xF8i"};
  for (int i = 0; i < 3; ++i) {
    const ParText t = ReadTextRecord(texts[size_t(i)]);
    EXPECT_EQ(t.Text, expected[i]);
    EXPECT_NEAR(double(t.Origin.x), 0, 1e-12);
    EXPECT_NEAR(double(t.Origin.y), -10.0 * i, 1e-12);
    EXPECT_EQ(RecLayer(texts[size_t(i)]), 1);
  }
  EXPECT_NEAR(double(Glob.TextStyle.Origin.y), -20, 1e-12);
  EXPECT_FALSE(MainVars.FileSaved);
}

TEST_F(TextCommandTest, APickedPointPlacesTheText) {
  TypeAll({"TEXT", "5 7", "A"});
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(double(ReadTextRecord(Texts()[0]).Origin.x), 5);
  EXPECT_EQ(double(ReadTextRecord(Texts()[0]).Origin.y), 7);
  EXPECT_TRUE(std::find(Logged.begin(), Logged.end(), "Usr:PickPoint La:1 X:5 Y:7") != Logged.end());
  // A text blank at both ends is not made, but the next still goes one line below.
  TypeAll({"TEXT", "", " "});
  EXPECT_EQ(Texts().size(), 1u);
  EXPECT_EQ(double(Glob.TextStyle.Origin.y), -3);
}

TEST_F(TextCommandTest, TextToPlineExplodesTheSelectedTextsOnly) {
  TypeAll({"TEXT", "0 0", "AB", "TEXT", "0 -20", "C"});
  const std::vector<Adr> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  SetRecFlags(texts[0], RecFlags(texts[0]) | FlagSelected);
  TypeAll({"TEXTTOPLINE", ""});
  EXPECT_EQ(Texts().size(), 1u);
  int plines = 0;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    plines += RecKind(rec) == KindPline;
    EXPECT_FALSE(RecSelected(rec));
  }
  EXPECT_GE(plines, 2);
  EXPECT_TRUE(std::find(Logged.begin(), Logged.end(), "Sys:ComTextToPline End") != Logged.end());
}

}  // namespace

namespace {

// Answers TextDg with the given controls changed (or Cancel), keeping what it was shown.
struct TTextDialogs : TDialogHost {
  std::vector<TFormField> Answer;
  bool Ok = true;
  std::vector<TDialogForm> Shown;
  bool ShowForm(TDialogForm& form) override {
    Shown.push_back(form);
    for (const TFormField& change : Answer) {
      for (TFormField& field : form.Fields) {
        if (field.Control == change.Control) field.Value = change.Value;
      }
    }
    return Ok;
  }
};

std::string Field(const TDialogForm& form, const std::string& control) {
  for (const TFormField& f : form.Fields) {
    if (f.Control == control) return f.Value;
  }
  return "(none)";
}

TEST_F(TextCommandTest, StyleSetsTheStyleOnOkOnly) {
  TTextDialogs dialogs;
  MainVars.Ports.Dialogs = &dialogs;
  dialogs.Answer = {{"EditHeight", "7,5"}, {"EditWidthFactor", "0"}, {"EditAngle", "89"}, {"RBtnJustify4", "TRUE"},
                    {"RBtnJustify0", "FALSE"}, {"ChBoxBold", "TRUE"}};
  Type("STYLE");
  ASSERT_EQ(dialogs.Shown.size(), 1u);
  EXPECT_EQ(dialogs.Shown[0].Name, "TextDg");
  EXPECT_EQ(Field(dialogs.Shown[0], "EditFont"), "KF01.SHP");
  EXPECT_EQ(Field(dialogs.Shown[0], "EditInsertPointY"), "10");
  EXPECT_EQ(double(Glob.TextStyle.Vyska), 7.5);
  EXPECT_EQ(double(Glob.TextStyle.WidthFactor), 1);  // 0 is kept out
  EXPECT_EQ(double(Glob.TextStyle.Zkos), 0);         // so is a slant of 89 degrees
  EXPECT_EQ(Glob.TextStyle.Justify, 4);              // no bold for a stroke font
  dialogs.Ok = false;
  dialogs.Answer = {{"EditHeight", "3"}};
  Type("STYLE");
  EXPECT_EQ(double(Glob.TextStyle.Vyska), 7.5);
  EXPECT_EQ(Logged.back(), "Sys:ComStyle End");
  EXPECT_TRUE(std::find(Logged.begin(), Logged.end(), "Usr:cancel") != Logged.end());
}

TEST_F(TextCommandTest, EditTextChangesOneTextOrSeveralKeepingTheirOwnTextsAndPoints) {
  TypeAll({"TEXT", "0 0", "one", "TEXT", "0 -20", "two", "TEXT", "0 -40", "three"});
  std::vector<Adr> texts = Texts();
  TTextDialogs dialogs;
  MainVars.Ports.Dialogs = &dialogs;
  dialogs.Answer = {{"EditHeight", "8"}};
  for (Adr t : texts) SetRecFlags(t, RecFlags(t) | FlagSelected);
  TypeAll({"EDITTEXT", ""});
  ASSERT_EQ(dialogs.Shown.size(), 1u);
  EXPECT_EQ(Field(dialogs.Shown[0], "EditText"), "? ruzny ?");
  texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  const char* own[] = {"one", "two", "three"};
  for (int i = 0; i < 3; ++i) {
    const ParText t = ReadTextRecord(texts[size_t(i)]);
    EXPECT_EQ(t.Text, own[i]);
    EXPECT_EQ(double(t.Vyska), 8);
    EXPECT_NEAR(double(t.Origin.y), -20.0 * i, 1e-12);
  }
  // One text emptied is deleted.
  SetRecFlags(texts[1], RecFlags(texts[1]) | FlagSelected);
  dialogs.Answer = {{"EditText", ""}};
  TypeAll({"EDITTEXT", ""});
  EXPECT_EQ(Texts().size(), 2u);
  EXPECT_TRUE(std::find(Logged.begin(), Logged.end(), "Sys:Empty string, deleting text") != Logged.end());
  // Nothing selected.
  TypeAll({"EDITTEXT", ""});
  EXPECT_TRUE(std::find(Logged.begin(), Logged.end(), "Err:no text to edit") != Logged.end());
}

// A system with the given families installed.
struct TFamilies : TFontService {
  std::vector<std::string> List;
  const std::vector<std::string>& Families() override { return List; }
};

// The list holds the loaded stroke fonts (shown without ".SHP") and the faces that can be stored and
// found again, sorted by what is shown ignoring case.
TEST_F(TextCommandTest, FontListOffersOnlyStorableFacesSorted) {
  TFamilies fonts;
  const std::string fits(MaxFaceFamilyBytes, 'x'), tooLong(MaxFaceFamilyBytes + 1, 'y');
  const std::string czech36 = "Š" + std::string(MaxFaceFamilyBytes - 1, 'z');  // 37 bytes of UTF-8, 36 stored
  fonts.List = {"Zeta", "DejaVu Sans", "abc", "Noto Sans 中文", tooLong, fits, czech36, ""};
  MainVars.Ports.Fonts = &fonts;
  std::vector<std::string> names, shown;
  std::vector<bool> shp;
  for (const TTextDgFont& f : TextDgFonts()) {
    names.push_back(f.Name);
    shown.push_back(f.Shown);
    shp.push_back(f.Shp);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"abc", "DejaVu Sans", "KF01.SHP", fits, "Zeta", czech36}));
  EXPECT_EQ(shown[2], "KF01");
  EXPECT_EQ(shp, (std::vector<bool>{false, false, true, false, false, false}));
}

// The stroke preview writes "Text" for nothing, and plain letters when the font has no accents.
TEST_F(TextCommandTest, StrokePreviewTextFallsBackToPlainLetters) {
  auto install = [](const std::string& name, bool accents) {
    TFontSlot shapes;
    shapes.Data.resize(ShapeCount);
    shapes.Data[0] = {10, 0};
    shapes.Data['c'] = {1, 0x10, 0};                                  // one stroke
    if (accents) shapes.Data[0xE8] = {1, 0x10, 2, 0x14, 1, 0x10, 0};  // "č": two
    for (int i = 0; i < ShapeCount; ++i) shapes.Len[size_t(i)] = uint16_t(shapes.Data[size_t(i)].size());
    StoreShapes(*ChooseFontSlot(name), name, shapes);
  };
  install("ACC.SHP", true);
  install("PLAIN.SHP", false);
  ParText text = DefaultTextStyle("ACC.SHP");
  text.Text = Utf8ToCp1250("Čeština ůž");
  EXPECT_EQ(Cp1250ToUtf8(StrokePreviewText(text)), "Čeština ůž");
  text.JmFontu = "PLAIN.SHP";
  EXPECT_EQ(StrokePreviewText(text), "Cestina uz");
  text.Text.clear();
  EXPECT_EQ(StrokePreviewText(text), "Text");
}

}  // namespace

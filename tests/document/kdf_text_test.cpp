// TEXT blocks: laid out as they are read, fonts that are not here replaced, saved back unchanged.
#include "kdf_fixture.h"
#include "model/entities/text_record.h"
#include "text/text_entity.h"

namespace {

// Collects each dialog message instead of showing it, so the test can count the messages.
struct TRecordingDialogs : TDialogHost {
  std::vector<std::string> Messages;
  void Message(const std::string& text) override { Messages.push_back(text); }
};

// A TEXT block with fixed fields; only the font and Justify vary. Any extra lines go after Rotate.
// The text holds a byte above 127.
std::string TextBlock(const std::string& font, const std::string& justify, const std::string& extra = "") {
  return "  TEXT\r\n    Layer=T1\r\n    Text=Ab \xE8\r\n    Font=" + font +
         "\r\n    Heigth=5.0\r\n    WidthFactor=0.75\r\n    Rotate=30.0\r\n" + extra +
         "    MirrorY=TRUE\r\n    OriginX=12.5\r\n    OriginY=-3.0\r\n    Justify=" + justify + "\r\n  ENDTEXT\r\n";
}

// The stroke-font text stays a top-level record with no owned group. The face text sits inside a
// GROUP; its Justify=68 reads back as the TrueType and bold flags with 4, and it owns a group.
// Saving, reading and saving again must give the same file.
TEST_F(KdfTest, TextsOfBothKindsAreLaidOutAndSavedBackUnchanged) {
  const std::string file = "OBJECTS\r\n" + TextBlock("KF01.SHP", "4", "    Angle=15.0\r\n") +
                           "  GROUP\r\n" + TextBlock("DejaVu Sans", "68", "    Interleave=10.0\r\n") +
                           "  ENDGROUP\r\nENDOBJECTS\r\n";
  const std::string first = Resaved(file);
  const std::vector<Adr> recs = Drawing();
  ASSERT_EQ(recs.size(), 2u);
  const ParText stroke = ReadTextRecord(recs[0]);
  EXPECT_EQ(stroke.Justify, 4);
  EXPECT_EQ(TextOwnedGroup(recs[0]), 0);
  EXPECT_LT(stroke.WinMin.x, stroke.WinMax.x);  // laid out by its strokes
  const Adr faceText = GroupStart(recs[1]);
  EXPECT_EQ(ReadTextRecord(faceText).Justify, JustifyTrueType | JustifyBold | 4);
  EXPECT_NE(TextOwnedGroup(faceText), 0);
  EXPECT_TRUE(SameFile(Resaved(first), first));
  EXPECT_FALSE(LoggedWith("Err:"));
}

// Two texts name fonts that are not installed (a face and a .shp); both become KF01.SHP. The third
// names an installed face in another case. Despite two replacements, the log line and the dialog
// message each appear once.
TEST_F(KdfTest, FontsThatAreNotHereAreReplacedOncePerFile) {
  TRecordingDialogs dialogs;
  MainVars.Ports.Dialogs = &dialogs;
  Read("OBJECTS\r\n" + TextBlock("Gone Face", "230") + TextBlock("gone.shp", "2") + TextBlock("dejavu sans", "1") +
       "ENDOBJECTS\r\n");
  const std::vector<Adr> recs = Drawing();
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(ReadTextRecord(recs[0]).JmFontu, "KF01.SHP");
  EXPECT_EQ(ReadTextRecord(recs[0]).Justify, 6);
  EXPECT_EQ(ReadTextRecord(recs[1]).JmFontu, "KF01.SHP");
  EXPECT_EQ(ReadTextRecord(recs[1]).Justify, 2);
  // An installed face named in another case is that face, its kind bit set.
  EXPECT_EQ(ReadTextRecord(recs[2]).JmFontu, "dejavu sans");
  EXPECT_EQ(ReadTextRecord(recs[2]).Justify, JustifyTrueType | 1);
  EXPECT_EQ(std::count(Logged.begin(), Logged.end(), "Err:Missing font, using KF01.shp"), 1);
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0], "Všechny fonty, které nejsou k dispozici\n    byly nahrazeny fontem KF01.SHP");
}

// True only when every point field and the height, width factor and rotation are finite.
bool FiniteText(const ParText& t) {
  for (const Osy& p : {t.Base, t.Origin, t.WinMin, t.WinMax, t.EnvP1, t.EnvP2, t.EnvP3, t.EnvP4}) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  return std::isfinite(t.Vyska) && std::isfinite(t.WidthFactor) && std::isfinite(t.Rotate);
}

// The height and width factor parse as numbers near the top of the long double range.
TEST_F(KdfTest, NoTextIsKeptWithANumberThatIsNotFinite) {
  const std::string huge = "    Heigth=1e4931\r\n    WidthFactor=1e4931\r\n";
  Read("OBJECTS\r\n" + TextBlock("KF01.SHP", "8", huge) + TextBlock("DejaVu Sans", "0", huge) + "ENDOBJECTS\r\n");
  // The loop also passes if the texts are dropped. Any text that is kept must have finite fields
  // and own no group.
  for (Adr rec : Drawing()) {
    EXPECT_TRUE(FiniteText(ReadTextRecord(rec)));
    EXPECT_EQ(TextOwnedGroup(rec), 0);
  }
  EXPECT_TRUE(LoggedWith("Err:Text layout not finite, skipped"));
}

}  // namespace

// Tests of the built-in font KF01.SHP: its shapes, its rows, its FONT-folder copy and its glyphs.
#include <set>

#include "model/records/record_lists.h"
#include "text/shp_loader.h"
#include "text/stroke_sinks.h"
#include "text_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Declared(const TFontSlot& font, int number) {
  const std::vector<uint8_t>& data = font.Data[number];
  return Bytes(data.begin(), data.begin() + std::min<size_t>(font.Len[number], data.size()));
}

std::set<int> ExpectedShapes() {
  std::set<int> codes = {0, 10};
  for (int c = 32; c <= 122; c++) {
    if (c != 36 && c != 39 && c != 59 && c != 64 && !(c >= 91 && c <= 96)) codes.insert(c);
  }
  for (int c : {138, 141, 142, 154, 157, 158, 164, 176, 177, 193, 200, 201, 204, 205, 207, 210, 211,
                216, 217, 218, 221, 225, 232, 233, 236, 237, 239, 242, 243, 248, 249, 250, 253})
    codes.insert(c);
  return codes;
}

// The drawn glyphs: every shape but the header, the line feed and the spacing controls.
std::vector<int> Glyphs() {
  std::vector<int> out;
  for (int c : ExpectedShapes()) {
    if (c != 0 && c != 10 && c != 32 && c != '<' && c != '>') out.push_back(c);
  }
  return out;
}

class BuiltInFontTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    ASSERT_TRUE(LoadInternalFont());
    Font = FindFont("kf01.shp");
    ASSERT_NE(Font, nullptr);
  }
  const TFontSlot* Font = nullptr;
};

TEST_F(BuiltInFontTest, CoversExactlyItsShapesWithTheTellingRowsAsGiven) {
  EXPECT_EQ(Font, &Glob.FontTable[0]);
  EXPECT_EQ(Font->Name, "KF01.SHP");
  std::set<int> present;
  for (int c = 0; c < ShapeCount; c++) {
    if (!Font->Data[c].empty()) present.insert(c);
  }
  EXPECT_EQ(present, ExpectedShapes());
  EXPECT_EQ(present.size(), size_t(116));
  EXPECT_EQ(Declared(*Font, 0), (Bytes{100, 34, 0, 0}));
  EXPECT_EQ(Declared(*Font, 10), (Bytes{2, 8, 0, 156, 8, 0, 166, 0}));
  EXPECT_EQ(Declared(*Font, 32), (Bytes{2, 8, 80, 0, 0}));
  EXPECT_EQ(Declared(*Font, '<'), (Bytes{2, 168, 0}));
  EXPECT_EQ(Declared(*Font, '>'), (Bytes{2, 160, 0}));
  for (int c : present) EXPECT_EQ(Font->Data[c].size(), Font->Len[c]) << c;  // exactly count bytes
}

TEST_F(BuiltInFontTest, TheFontFolderCopyHoldsTheSameShapes) {
  std::vector<Bytes> builtIn;
  for (int c = 0; c < ShapeCount; c++) builtIn.push_back(Declared(*Font, c));
  FontFreeMem();
  ASSERT_TRUE(LoadFont(std::string(QM_RESOURCES_DIR) + "/FONT", "KF01.SHP"));
  const TFontSlot* file = FindFont("KF01.SHP");
  for (int c = 0; c < ShapeCount; c++) EXPECT_EQ(Declared(*file, c), builtIn[c]) << c;
  EXPECT_TRUE(std::filesystem::exists(std::string(QM_RESOURCES_DIR) + "/FONT/HERSHEY-LICENSE.txt"));
}

// Each glyph sets the vector scale back to 1 and ends on the baseline at its advance: a marker
// shape after it (pen down, a vector of length 1) must start there and measure exactly 1. Its
// strokes stay between its start and its advance, from the descender up to the accents.
TEST_F(BuiltInFontTest, EveryGlyphEndsOnTheBaselineWithTheScaleRestoredAndStaysInItsBox) {
  Glob.FontTable[0].Data[1] = {1, 0x14, 0};
  for (int c : Glyphs()) {
    SCOPED_TRACE(c);
    ParText text = Text(std::string{char(c), '\x01'}, "KF01.SHP");
    text.Vyska = 100;  // one font unit is one drawing unit
    TRecordingSink sink;
    StrokeText(text, sink);
    const TStrokeEvent marker = sink.Of(TStrokeEvent::Line).back();
    const Extended advance = marker.A.x;
    EXPECT_GT(advance, 20);
    EXPECT_EQ(marker.A.y, 0);
    EXPECT_EQ(marker.B.y - marker.A.y, 1);

    text.Text.pop_back();
    TEnvelopeSink envelope;
    StrokeText(text, envelope);
    ASSERT_FALSE(envelope.Empty());
    EXPECT_GE(envelope.Min.x, 0);
    EXPECT_LE(envelope.Max.x, advance);
    EXPECT_GE(envelope.Min.y, -Extended(Font->Data[0][1]));  // below = 34
    EXPECT_LE(envelope.Max.y, 135);
  }
}

// The property of the whole font: what is drawn is what is built, for every glyph, turned and
// mirrored.
TEST_F(BuiltInFontTest, DrawnAndBuiltStrokesAgreeForEveryGlyph) {
  for (int c : Glyphs()) {
    SCOPED_TRACE(c);
    ParText text = Text(std::string(1, char(c)), "KF01.SHP");
    text.Vyska = 50;
    text.Rotate = 2.1L;
    text.MirrorY = true;
    // Drawn: lines and chords joined into paths; built: polylines with their arcs.
    TRecordingSink drawn(true);
    StrokeText(text, drawn);
    Adr start = 0, end = 0;
    TBuildSink build(1, start, end);
    StrokeText(text, build);
    std::vector<Osy> drawnEnds, builtEnds;
    for (const TStrokeEvent& e : drawn.Events) {
      if (e.Kind == TStrokeEvent::Line || e.Kind == TStrokeEvent::Arc) drawnEnds.push_back(e.B);
    }
    for (Adr rec = start; rec != 0; rec = RecNext(rec)) {
      if (RecKind(rec) != KindPline) continue;
      for (Adr seg = rec + OffPlineFirstSeg; seg < rec + RecSize(rec); seg += PlineSegSize) {
        builtEnds.push_back(GetOsy(seg + ExtSize));
      }
    }
    FreeList(start, end);
    ASSERT_EQ(drawnEnds.size(), builtEnds.size());
    for (size_t i = 0; i < drawnEnds.size(); i++) ExpectNear(drawnEnds[i], builtEnds[i], 1e-9);
  }
}

}  // namespace

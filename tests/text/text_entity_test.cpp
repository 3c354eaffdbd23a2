// TEnText: layout in stroke fonts and faces, transforms against their exploded polylines, the
// outline oracle.
#include "text/text_entity.h"

#include <array>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>

#include "model/editor/selection.h"
#include "model/editor/selection_window.h"
#include "model/entities/group.h"
#include "model/entities/pline.h"
#include "model/entities/text_record.h"
#include "model/geom/ext_trig.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "platform/font_service.h"
#include "platform/recording_canvas.h"
#include "text/font_table.h"
#include "text/stroke_sinks.h"
#include "text_fixture.h"
#include "view/render.h"
#include "view/view_transform.h"

namespace {

// Infinite coordinate used below to make Move and Rotate fail on a non-finite offset or centre.
constexpr Extended Inf = std::numeric_limits<Extended>::infinity();

// Signed area of a closed polyline of straight and arc segments (counter-clockwise positive).
Extended PlineArea(Adr rec) {
  // Walks the record from its start point, reading each segment as an included angle followed by
  // its end point. Each chord adds its shoelace term; each arc adds the circular segment between
  // chord and arc.
  Osy p = GetOsy(rec + OffPlineStart);
  Extended area = 0;
  // Only segments that fit wholly inside RecSize are read, so a partial tail is never taken as a
  // segment.
  for (Adr seg = rec + OffPlineFirstSeg; seg + PlineSegSize <= rec + RecSize(rec); seg += PlineSegSize) {
    const Extended alfa = GetExt(seg);
    const Osy q = GetOsy(seg + ExtSize);
    area += (p.x * q.y - q.x * p.y) / 2;
    // Straight segments (|alfa| within Eps) add only the chord term, which also keeps the division
    // below away from a near-zero sine.
    if (std::fabs(alfa) > Eps) {
      // r carries the sign of alfa, but only r squared is used, so the sign of the arc term comes
      // from (alfa - sin alfa). Example: chord 2 with alfa = pi gives r = 1 and adds pi/2; with
      // alfa = -pi it subtracts pi/2.
      const Extended r = Dist2D(p, q) / (2 * std::sin(alfa / 2));
      area += r * r / 2 * (alfa - std::sin(alfa));
    }
    p = q;
  }
  return area;
}

struct TLoopFacts {
  // Loops counted by orientation; a loop of exactly zero area lands in Cw because only a > 0
  // counts as Ccw.
  int Ccw = 0, Cw = 0;
  Extended Area = 0;  // of the absolute values
};

// Classifies every record from start to the list's end, with no check that each record is a
// polyline.
TLoopFacts FactsOf(Adr start) {
  TLoopFacts f;
  for (Adr rec = start; rec != 0; rec = RecNext(rec)) {
    const Extended a = PlineArea(rec);
    (a > 0 ? f.Ccw : f.Cw)++;
    f.Area += std::fabs(a);
  }
  return f;
}

// The loops of a shared benchmark file: vertex, bulge per line after "loop 1 N dir".
TLoopFacts OracleFacts(const std::string& path) {
  // Stays all zero if the file cannot be opened, because getline then fails at once; the count
  // assertion in the oracle test catches that.
  TLoopFacts f;
  std::ifstream in(path);
  std::string line;
  std::vector<std::array<double, 3>> v;
  // Closes the current loop: the modulo wraps the last vertex back to the first, and the bulge is
  // turned into an included angle by 4 atan(bulge), so bulge 1 is a half circle (pi). An empty
  // loop adds nothing, so the first "loop" line counts no loop.
  auto finish = [&] {
    if (v.empty()) return;
    Extended a = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      const auto& p = v[i];
      const auto& q = v[(i + 1) % v.size()];
      a += (p[0] * q[1] - q[0] * p[1]) / 2;
      const Extended alfa = 4 * std::atan(Extended(p[2]));
      if (std::fabs(alfa) > Eps) {
        const Extended r = std::hypot(q[0] - p[0], q[1] - p[1]) / (2 * std::sin(alfa / 2));
        a += r * r / 2 * (alfa - std::sin(alfa));
      }
    }
    (a > 0 ? f.Ccw : f.Cw)++;
    f.Area += std::fabs(a);
    v.clear();
  };
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // A "loop" header ends the loop before it; its own numbers are not read as a vertex.
    if (line.rfind("loop", 0) == 0) {
      finish();
      continue;
    }
    std::istringstream words(line);
    std::array<double, 3> p{};
    // Lines that do not parse as three numbers are dropped silently.
    if (words >> p[0] >> p[1] >> p[2]) v.push_back(p);
  }
  // The last loop has no header after it and is closed here.
  finish();
  return f;
}

class TextEntityTest : public TextTest {
 protected:
  // The font service must be installed in MainVars.Ports.Fonts before any face text is laid out;
  // the stroke font T.SHP is installed after the internal font.
  void SetUp() override {
    TextTest::SetUp();
    Fonts = NewFreeTypeFontService(QM_TEST_FONTS_CONF);
    MainVars.Ports.Fonts = Fonts.get();
    LoadInternalFont();
    // "I": a stroke from x 1 to x 31 along the baseline; the blank moves on by 5.
    InstallFont("T.SHP", {{'I', {2, 8, 1, 0, 1, 8, 30, 0, 2, 0}}, {' ', {2, 8, 5, 0, 0}}});
  }
  void TearDown() override {
    // The port holds a raw pointer to the object owned by Fonts, so it is cleared before the
    // fixture and its service go away.
    MainVars.Ports.Fonts = nullptr;
    TextTest::TearDown();
  }

  // Add reads its parameters from Glob.CurText and links the record into the main data list; 0
  // means the text was refused.
  Adr AddText(const ParText& t, uint8_t layer = 1) {
    Glob.CurText = t;
    return EnText.Add(layer, MainVars.DataStart, MainVars.DataEnd, false);
  }

  // Adds JustifyTrueType to the caller's justify bits, which makes the text lay out with a face.
  static ParText Face(const std::string& text, uint8_t justify = 0, const std::string& family = "DejaVu Sans") {
    ParText t = Text(text, family);
    t.Justify = uint8_t(justify | JustifyTrueType);
    return t;
  }

  std::unique_ptr<TFontService> Fonts;
};

TEST_F(TextEntityTest, FontKindFollowsTheNameAndSetsJustify) {
  EXPECT_TRUE(IsShpFontName("KF01.SHP"));
  EXPECT_TRUE(IsShpFontName("a.shp"));
  EXPECT_FALSE(IsShpFontName("DejaVu Sans"));
  EXPECT_FALSE(IsShpFontName("SHP"));
  // A stroke font keeps only the low justify bits (0xE4 gives 4); a face gets the extra high bit
  // (0x64 gives 0xE4).
  EXPECT_EQ(JustifyForFont("KF01.SHP", 0xE4), 4);
  EXPECT_EQ(JustifyForFont("DejaVu Sans", 0x64), 0xE4);
  EXPECT_TRUE(FontAvailable("kf01.shp"));
  EXPECT_TRUE(FontAvailable("dejavu sans"));
  // Names are matched case-insensitively but whole: a family prefix is not enough.
  EXPECT_FALSE(FontAvailable("DejaVu"));
  EXPECT_FALSE(FontAvailable("X.SHP"));
}

// The edge cases of making texts, one table.
struct TAddCase {
  const char* Name;
  const char* Text;
  bool Made;
};

TEST_F(TextEntityTest, MakesTextsUnlessEmptyOrBlankAtBothEnds) {
  const TAddCase cases[] = {{"Empty", "", false}, {"BlankBothEnds", " I ", false}, {"BlankAtEnd", "I ", true},
                            {"OnlyBlank", " ", false}, {"Plain", "I", true}};
  for (const TAddCase& c : cases) {
    // Each case is checked in both layouts, so a trailing blank alone is accepted while blanks at
    // both ends are refused.
    EXPECT_EQ(AddText(Text(c.Text)) != 0, c.Made) << c.Name << " stroke";
    EXPECT_EQ(AddText(Face(c.Text)) != 0, c.Made) << c.Name << " face";
  }
}

// Strokes from x 1 to 31, Vyska 10, Justify 4: dx 16, dy 5; Origin (100, 100) gives Base (84, 95).
TEST_F(TextEntityTest, JustifiesAStrokeTextByItsStrokes) {
  ParText t = Text("I");
  t.Justify = 4;
  t.Origin = Osy{100, 100};
  const Adr rec = AddText(t);
  ASSERT_NE(rec, 0);
  const ParText laid = ReadTextRecord(rec);
  ExpectNear(laid.Base, Osy{84, 95});
  ExpectNear(laid.EnvP1, Osy{85, 95});
  ExpectNear(laid.EnvP3, Osy{115, 105});
  ExpectNear(laid.WinMin, Osy{85, 95});
  // The window is the strokes' own box, flat at y 95 because "I" lies on the baseline, while the
  // envelope spans the full height of 10.
  ExpectNear(laid.WinMax, Osy{115, 95});
  // A stroke text owns no outline group.
  EXPECT_EQ(laid.AdrGroup, 0);
}

// The envelope of a laid-out stroke text is exactly that of its strokes as they stand, turned or
// not, slanted, stretched, far from the origin.
TEST_F(TextEntityTest, AStrokeTextsEnvelopeIsThatOfItsStrokes) {
  struct TCase {
    Extended Rotate, Zkos, WidthFactor;
    bool Mirror;
    Osy Origin;
  };
  // Cases cover a slant with a narrow width, a far origin with a fraction, a mirror, a turn and a
  // full turn of 2 pi.
  const TCase cases[] = {{0, 0, 1, false, Osy{0, 0}},
                         {0, 0.3L, 0.7L, false, Osy{1e6L + 0.1L, -3.3L}},
                         {0, 0, 1, true, Osy{5, 5}},
                         {Pi / 6, 0, 1, false, Osy{-7.7L, 2}},
                         {2 * Pi, -0.2L, 1.3L, false, Osy{}}};
  for (const TCase& c : cases) {
    for (uint8_t justify : {0, 4, 8}) {
      ParText t = Text("Sg&0 wQ", BuiltInFontName);
      t.Rotate = c.Rotate;
      t.Zkos = c.Zkos;
      t.WidthFactor = c.WidthFactor;
      t.MirrorY = c.Mirror;
      t.Origin = c.Origin;
      t.Justify = justify;
      const Adr rec = AddText(t);
      ASSERT_NE(rec, 0);
      const ParText laid = ReadTextRecord(rec);
      TEnvelopeSink strokes;
      StrokeText(laid, strokes);
      // Exact equality: the stored window must match, bit for bit, what stroking the stored record
      // gives.
      EXPECT_EQ(laid.WinMin.x, strokes.Min.x) << double(c.Rotate) << " " << int(justify);
      EXPECT_EQ(laid.WinMin.y, strokes.Min.y) << double(c.Rotate) << " " << int(justify);
      EXPECT_EQ(laid.WinMax.x, strokes.Max.x) << double(c.Rotate) << " " << int(justify);
      EXPECT_EQ(laid.WinMax.y, strokes.Max.y) << double(c.Rotate) << " " << int(justify);
    }
  }
}

TEST_F(TextEntityTest, LaysAFaceTextOutAtTheHeightOfItsE) {
  ParText t = Face("E", 0);
  t.Origin = Osy{10, 20};
  const Adr rec = AddText(t);
  ASSERT_NE(rec, 0);
  const ParText laid = ReadTextRecord(rec);
  EXPECT_EQ(laid.Justify, JustifyTrueType);
  // A face text leaves Base at zero; the window is placed from the origin, from y 20 up to 20 +
  // Vyska.
  ExpectNear(laid.Base, Osy{});
  EXPECT_NEAR(double(laid.WinMin.y), 20, 1e-9);
  EXPECT_NEAR(double(laid.WinMax.y), 30, 1e-9);
  EXPECT_NEAR(double(laid.WinMin.x), 10, 1e-9);  // left justified on the outline
  // The outline group is made on the text's own layer.
  ASSERT_NE(TextOwnedGroup(rec), 0);
  EXPECT_EQ(RecLayer(GroupStart(TextOwnedGroup(rec))), 1);
  // Centred in the middle, then rotated and mirrored: the insertion point stays the middle.
  t.Justify = uint8_t(JustifyTrueType | 4);
  t.Rotate = Pi / 2;
  t.MirrorY = true;
  // Justify 4 centres the window on the origin, so the middle must stay at (10, 20) after the
  // quarter turn and the mirror.
  const ParText turned = ReadTextRecord(AddText(t));
  ExpectNear(Osy{(turned.WinMin.x + turned.WinMax.x) / 2, (turned.WinMin.y + turned.WinMax.y) / 2}, Osy{10, 20},
             1e-6L);
}

// Two faces: "Flat", whose "E" has no height, and "Sparse", which has only an "E".
class TFakeFonts : public TFontService {
 public:
  TFaceId Face(const std::string& family, bool, bool) override {
    // "Flat" is face 0, "Sparse" is face 1, and any other family has no face.
    return family == "Flat" ? 0 : family == "Sparse" ? 1 : NoFace;
  }
  bool Glyph(TFaceId face, char32_t ch, TGlyphOutline& glyph) override {
    if (ch != U'E') return false;
    // Both faces draw "E" as a box 500 wide, of height 0 for "Flat" and 700 for "Sparse".
    const double top = face == 0 ? 0 : 700;
    glyph.Pieces = {{TOutlineOp::Move, {{0, 0}}}, {TOutlineOp::Line, {{500, 0}}}, {TOutlineOp::Line, {{500, top}}},
                    {TOutlineOp::Line, {{0, top}}}, {TOutlineOp::Line, {{0, 0}}}};
    glyph.Advance = 600;
    return true;
  }
};

TEST_F(TextEntityTest, RefusesAMissingFaceOrAFlatEAndPassesOverCharactersWithoutGlyphs) {
  EXPECT_EQ(AddText(Face("E", 0, "No Such Face")), 0);
  EXPECT_TRUE(LoggedLine("Err:Text face not installed (No Such Face)"));
  TFakeFonts fake;
  MainVars.Ports.Fonts = &fake;
  EXPECT_EQ(AddText(Face("E", 0, "Flat")), 0);
  EXPECT_TRUE(LoggedLine("Err:Text face without an outline E (Flat)"));
  // The refused texts left nothing in the data list.
  EXPECT_EQ(MainVars.DataStart, 0);
  // No glyph, no outline and no advance: "AEA" is the "E" alone, at the insertion point.
  ParText t = Face("AEA", 0, "Sparse");
  t.Origin = Osy{5, 0};
  Adr rec = AddText(t);
  ASSERT_NE(rec, 0);
  EXPECT_NEAR(double(ReadTextRecord(rec).WinMin.x), 5, 1e-12);
  // The E's height of 700 units is scaled to Vyska 10, one unit being 1/70 mm, so the 500-unit box
  // is 500/70 (about 7.14) wide and starts at x 5 because the "A"s advance nothing.
  EXPECT_NEAR(double(ReadTextRecord(rec).WinMax.x), 5 + 500.0 / 70, 1e-12);
  rec = AddText(Face("A", 0, "Sparse"));
  ASSERT_NE(rec, 0);
  // A text whose only character has no glyph is still made, but it has no outline group, no ends
  // and zero length.
  EXPECT_EQ(TextOwnedGroup(rec), 0);
  Osy s, e;
  EXPECT_FALSE(EnText.StartEndPt(rec, s, e));
  EXPECT_EQ(EnText.Length(rec), 0);
}

TEST_F(TextEntityTest, RefusesANonFiniteLayout) {
  ParText t = Text("I");
  // The largest height makes the layout overflow, so both the stroke text and the face text are
  // refused and nothing is added.
  t.Vyska = std::numeric_limits<Extended>::max();
  EXPECT_EQ(AddText(t), 0);
  t = Face("E");
  t.Vyska = std::numeric_limits<Extended>::max();
  EXPECT_EQ(AddText(t), 0);
  EXPECT_EQ(MainVars.DataStart, 0);
}

// A text's transform and the same transform of its exploded polylines give the same polylines.
struct TTransformCase {
  const char* Name;
  std::function<bool(Adr)> OnText;
  std::function<void(Adr)> OnPline;
};

void ExpectSamePlines(Adr a, Adr b, const char* name) {
  // Walks both lists in step; equal record sizes mean equal segment counts.
  for (; a != 0 && b != 0; a = RecNext(a), b = RecNext(b)) {
    ASSERT_EQ(RecSize(a), RecSize(b)) << name;
    ExpectNear(EnPline.StartPt(a), EnPline.StartPt(b), 1e-6L);
    ExpectNear(EnPline.EndPt(a), EnPline.EndPt(b), 1e-6L);
    EXPECT_NEAR(double(EnPline.Length(a)), double(EnPline.Length(b)), 1e-6) << name;
  }
  // The loop stops when either list ends, so a and b are equal only if both ended together.
  EXPECT_EQ(a, b) << name << ": as many polylines";
}

TEST_F(TextEntityTest, TransformsATextAsItsPolylines) {
  const Osy base{3, -7};
  const TTransformCase cases[] = {
      {"Move", [&](Adr t) { return EnText.Move(t, Osy{5, 6}); }, [&](Adr p) { EnPline.Move(p, Osy{5, 6}); }},
      {"Rotate", [&](Adr t) { return EnText.Rotate(t, base, 0.7L); }, [&](Adr p) { EnPline.Rotate(p, base, 0.7L); }},
      {"Scale", [&](Adr t) { return EnText.Scale(t, base, 2.5L); }, [&](Adr p) { EnPline.Scale(p, base, 2.5L); }},
      {"Mirror", [&](Adr t) { return EnText.Mirror(t, base, Osy{10, 2}); },
       [&](Adr p) { EnPline.Mirror(p, base, Osy{10, 2}); }},
  };
  for (const bool face : {false, true}) {
    for (const TTransformCase& c : cases) {
      // Each case starts from an empty drawing, so only this case's text is in the list.
      MainVars.DataStart = MainVars.DataEnd = 0;
      ParText t = face ? Face("Ab", 4) : Text("ABO", "KF01.SHP");
      t.Origin = Osy{12, 4};
      t.Rotate = 0.3L;
      const Adr rec = AddText(t);
      ASSERT_NE(rec, 0) << c.Name;
      Adr before = 0, beforeEnd = 0;
      // The polylines exploded before the change are transformed as polylines, then compared with
      // a fresh explosion of the transformed text.
      EnText.Explode(rec, false, before, beforeEnd);
      for (Adr p = before; p != 0; p = RecNext(p)) c.OnPline(p);
      ASSERT_TRUE(c.OnText(rec)) << c.Name;
      Adr after = 0, afterEnd = 0;
      EnText.Explode(rec, false, after, afterEnd);
      ASSERT_NE(after, 0) << c.Name;
      ExpectSamePlines(before, after, c.Name);
      FreeList(before, beforeEnd);
      FreeList(after, afterEnd);
    }
  }
}

TEST_F(TextEntityTest, RotatesAndMirrorsTheDirection) {
  ParText t = Text("I");
  t.Origin = Osy{4, 5};
  Adr rec = AddText(t);
  ASSERT_TRUE(EnText.Rotate(rec, Osy{4, 5}, Pi / 2));
  ASSERT_TRUE(EnText.Rotate(rec, Osy{4, 5}, Pi / 2));
  // Two quarter turns about the insertion point add up to pi and leave the origin where it was.
  EXPECT_NEAR(double(ReadTextRecord(rec).Rotate), double(Pi), 1e-15);
  ExpectNear(ReadTextRecord(rec).Origin, Osy{4, 5});
  t.Rotate = Pi / 6;
  rec = AddText(t);
  ASSERT_TRUE(EnText.Mirror(rec, Osy{0, 0}, Osy{1, 0}));
  // Mirroring in the x axis turns a rotation of pi/6 into -pi/6, kept as 11 pi/6, and sets
  // MirrorY.
  EXPECT_NEAR(double(ReadTextRecord(rec).Rotate), double(11 * Pi / 6), 1e-15);
  EXPECT_TRUE(ReadTextRecord(rec).MirrorY);
}

TEST_F(TextEntityTest, ARefusedTransformLeavesTheRecordAsItWas) {
  const Adr rec = AddText(Face("Ab"));
  // Snapshot of the record's bytes before the refused calls.
  std::vector<uint8_t> bytes(AdrPtr(rec), AdrPtr(rec) + TextRecSize);
  EXPECT_FALSE(EnText.Move(rec, Osy{Inf, 0}));
  EXPECT_FALSE(EnText.Scale(rec, Osy{}, 0));
  // Scale 0 and a scale that overflows are both refused, like the infinite offset and centre.
  EXPECT_FALSE(EnText.Scale(rec, Osy{}, std::numeric_limits<Extended>::max()));
  EXPECT_FALSE(EnText.Rotate(rec, Osy{Inf, 0}, 1));
  EXPECT_EQ(std::vector<uint8_t>(AdrPtr(rec), AdrPtr(rec) + TextRecSize), bytes);
}

TEST_F(TextEntityTest, StretchesByHeightAndWidthFactor) {
  for (const bool face : {false, true}) {
    ParText t = face ? Face("E") : Text("I");
    t.Origin = Osy{2, 2};
    const Adr rec = AddText(t);
    Adr same = 0;
    // A stretch of (3, 2) is edited into the same record: the height takes the y factor (10 to 20)
    // and the width factor takes 3/2; the origin (2, 2) goes to (6, 4).
    ASSERT_TRUE(EnText.NpropScale(rec, Osy{}, Osy{3, 2}, same));
    EXPECT_EQ(same, rec);
    const ParText s = ReadTextRecord(rec);
    EXPECT_NEAR(double(s.Vyska), 20, 1e-12);
    EXPECT_NEAR(double(s.WidthFactor), 1.5, 1e-12);
    ExpectNear(s.Origin, Osy{6, 4});
  }
}

TEST_F(TextEntityTest, EditsInPlaceHandingTheNewOutlineToTheRecord) {
  const Adr first = AddText(Text("I"));
  const Adr rec = AddText(Face("Ab"));
  const Adr last = AddText(Text("I"));
  Glob.CurText = ReadTextRecord(rec);
  Glob.CurText.Text = "Cd";
  ASSERT_TRUE(EnText.EditTextParam(rec));
  // The edited record keeps its place between its neighbours.
  EXPECT_EQ(RecPrev(rec), first);
  EXPECT_EQ(RecNext(rec), last);
  EXPECT_EQ(ReadTextRecord(rec).Text, "Cd");
  EXPECT_NE(TextOwnedGroup(rec), 0);
  Glob.CurText.Text = "";
  // An empty text is refused and the old text stays.
  EXPECT_FALSE(EnText.EditTextParam(rec));
  EXPECT_EQ(ReadTextRecord(rec).Text, "Cd");
}

TEST_F(TextEntityTest, CopiesCarryTheirOwnOutlineGroups) {
  const Adr rec = AddText(Face("Ab"));
  Adr s = 0, e = 0;
  const Adr copy = EnText.Copy(rec, Osy{10, 0}, s, e);
  ASSERT_NE(copy, 0);
  // The copy gets a new outline group of its own, moved by the same 10 as its window.
  EXPECT_NE(TextOwnedGroup(copy), TextOwnedGroup(rec));
  EXPECT_NEAR(double(ReadTextRecord(copy).WinMin.x - ReadTextRecord(rec).WinMin.x), 10, 1e-12);
  EXPECT_NEAR(double(EnText.Length(copy)), double(EnText.Length(rec)), 1e-9);
  FreeList(s, e);
}

TEST_F(TextEntityTest, ExplodingBlanksAndGapMovesGivesNothing) {
  ParText t = Text("<  >", "KF01.SHP");
  t.Text = "< >";
  const Adr rec = AddText(t);
  ASSERT_NE(rec, 0);
  Adr s = 0, e = 0;
  EnText.Explode(rec, false, s, e);
  EXPECT_EQ(s, 0);
  // With true, the text record leaves the drawing list, which held only it, though nothing
  // replaces it.
  EnText.Explode(rec, true, s, e);
  EXPECT_EQ(MainVars.DataStart, 0);
}

// "CAD/CAM Pocket 2.5D" in DejaVu Sans Bold at an em of 20 mm against the shared outlines.
TEST_F(TextEntityTest, OutlineOracle) {
  ParText t = Face("CAD/CAM Pocket 2.5D", JustifyBold);
  t.Vyska = 20.0L * 1493 / 2048;  // the capital height of DejaVu Sans Bold at that em
  const Adr rec = AddText(t);
  ASSERT_NE(rec, 0);
  Adr s = 0, e = 0;
  EnText.Explode(rec, false, s, e);
  const TLoopFacts ours = FactsOf(s);
  // The oracle file lies outside the test data directory, three levels up, under shared/bench.
  const TLoopFacts oracle = OracleFacts(std::string(QM_TEST_DATA_DIR) + "/../../../shared/bench/pocket_text.txt");
  ASSERT_EQ(oracle.Ccw + oracle.Cw, 24);
  EXPECT_EQ(ours.Ccw + ours.Cw, 24);
  // max and min make the 17/7 split hold whichever orientation the outer loops take.
  EXPECT_EQ(std::max(ours.Ccw, ours.Cw), 17);
  EXPECT_EQ(std::min(ours.Ccw, ours.Cw), 7);
  // Total loop area within half a percent of the oracle's.
  EXPECT_NEAR(double(ours.Area / oracle.Area), 1, 0.005);
  for (Adr p = s; p != 0; p = RecNext(p)) {
    // Each exploded loop is closed and has no segment shorter than Eps.
    ExpectNear(EnPline.StartPt(p), EnPline.EndPt(p), 1e-9L);
    Osy from = GetOsy(p + OffPlineStart);
    for (Adr seg = p + OffPlineFirstSeg; seg + PlineSegSize <= p + RecSize(p); seg += PlineSegSize) {
      const Osy to = GetOsy(seg + ExtSize);
      EXPECT_GT(double(Dist2D(from, to)), double(Eps));
      from = to;
    }
    Adr os = 0, oe = 0;
    // Each loop must give a non-empty offset at 0.4.
    EnPline.GenOffsetClose(p, 0.4L, true, true, os, oe, 1);
    EXPECT_NE(os, 0);
    FreeList(os, oe);
  }
  FreeList(s, e);
}

// Groups hand their text members to the text entity: transforms, copies, ends and layers.
TEST_F(TextEntityTest, GroupsReachTheirTexts) {
  // The hooks let group operations reach the text members.
  InstallTextHooks();
  ParText blank = Text("< >", "KF01.SHP");
  blank.Origin = Osy{};
  AddText(blank);
  ParText stroke = Text("I");
  stroke.Origin = Osy{};
  const Adr strokeText = AddText(stroke);
  ParText face = Face("Ab");
  face.Origin = Osy{50, 0};
  const Adr faceText = AddText(face);
  // The whole list becomes one group, which is then linked back into the data list.
  const Adr group = GroupList(false, MainVars.DataStart, MainVars.DataEnd);
  LinkRec(group, MainVars.DataStart, MainVars.DataEnd);
  Osy s, e;
  // The blank text has no strokes: the first end is the stroke text's.
  ASSERT_TRUE(EnGroup.StartPt(group, 1, s));
  ExpectNear(s, Osy{0, 0});  // left justified: the stroke starts at the insertion point
  ASSERT_TRUE(EnGroup.EndPt(group, 1, e));
  Osy faceStart, faceEnd;
  ASSERT_TRUE(EnText.StartEndPt(faceText, faceStart, faceEnd));
  ExpectNear(e, faceEnd);
  ASSERT_TRUE(EnGroup.Move(group, Osy{0, 7}));
  ExpectNear(ReadTextRecord(strokeText).Origin, Osy{0, 7});
  ExpectNear(ReadTextRecord(faceText).Origin, Osy{50, 7});
  Adr cs = 0, ce = 0;
  const Adr copy = EnGroup.Copy(group, Osy{100, 0}, cs, ce);
  ASSERT_NE(copy, 0);
  // All three members are copied, the blank text among them.
  EXPECT_EQ(GroupCount(copy), 3);
  // The face text was added last, so it is the copy's last member.
  const Adr copiedFace = GroupEnd(copy);
  ExpectNear(ReadTextRecord(copiedFace).Origin, Osy{150, 7});
  EXPECT_NE(TextOwnedGroup(copiedFace), TextOwnedGroup(faceText));
  EXPECT_NEAR(double(ReadTextRecord(copiedFace).WinMin.x - ReadTextRecord(faceText).WinMin.x), 100, 1e-9);
  FreeList(cs, ce);
  EnGroup.ChangeLayer(group, 7);
  EXPECT_EQ(RecLayer(faceText), 7);
  // The layer change reaches the face text's outline group as well.
  EXPECT_EQ(RecLayer(GroupStart(TextOwnedGroup(faceText))), 7);
  ASSERT_TRUE(EnGroup.NpropScale(group, Osy{}, Osy{2, 3}));
  // The stretch of (2, 3) gives the stroke text a height of 10 times 3.
  EXPECT_NEAR(double(ReadTextRecord(strokeText).Vyska), 30, 1e-12);
}

TEST_F(TextEntityTest, CopiesOfShownAndSavedRecordsHoldTextsAsPolylines) {
  InstallTextHooks();
  const Adr stroke = AddText(Text("I"));
  const Adr face = AddText(Face("Ab"));
  SetRecFlags(stroke, RecFlags(stroke) | FlagSelected);
  SetRecFlags(face, RecFlags(face) | FlagSelected);
  auto count = [](Adr start) {
    int n = 0;
    for (Adr rec = start; rec != 0; rec = RecNext(rec)) n += RecKind(rec) == KindPline ? 1 : 0;
    return n;
  };
  Adr s = 0, e = 0, explodedStart = 0, explodedEnd = 0;
  EnText.Explode(stroke, false, explodedStart, explodedEnd);
  // Both explosions append to one list, so it holds the polylines of both texts.
  EnText.Explode(face, false, explodedStart, explodedEnd);
  CopyShown(MainVars.DataStart, MainVars.DataEnd, false, false, s, e, true);
  EXPECT_EQ(count(s), count(explodedStart));
  FreeList(s, e);
  // With the last argument false, the selected texts give no polylines.
  CopyShown(MainVars.DataStart, MainVars.DataEnd, false, false, s, e, false);
  EXPECT_EQ(s, 0);
  SaveSelection();
  CopySaved(MainVars.DataStart, MainVars.DataEnd, s, e);
  EXPECT_EQ(count(s), count(explodedStart));
  FreeList(s, e);
  FreeList(explodedStart, explodedEnd);
}

// Drawing and selecting texts: a stroke text "I" (x 1..31 on the baseline, Vyska 10) at the
// origin and a face text beside it, in a view of 800 x 600 pixels at 10 pixels a millimetre.
class TextViewTest : public TextEntityTest {
 protected:
  void SetUp() override {
    TextEntityTest::SetUp();
    InstallTextHooks();
    RecalcOkno();
    Glob.ZoomMin = Osy{-10, -10};
    Glob.BoduNaMm = 10;
    // The view spans 80 by 60 mm from (-10, -10) at 10 pixels a millimetre.
    Glob.ZoomMax = Osy{-10 + Glob.Okno.x / 10, -10 + Glob.Okno.y / 10};
    Glob.TabLayer[1].Show = true;
    Glob.TabLayer[1].Color = 0x0000FF;
    ParText stroke = Text("I");
    stroke.Origin = Osy{};
    Stroke = AddText(stroke);
    ParText face = Face("Ab");
    face.Origin = Osy{40, 0};
    Outline = AddText(face);
  }

  // The colours of the pens of the lines and polylines drawn.
  std::vector<uint32_t> StrokeColors() {
    // Only line and polyline pens count; frames and direction marks are drawn as strokes too.
    TRecordingCanvas canvas;
    RenderStatic(canvas);
    std::vector<uint32_t> colors;
    for (const TCanvasOp& op : canvas.Ops) {
      if (op.Kind == TCanvasOpKind::Line || op.Kind == TCanvasOpKind::Polyline) colors.push_back(op.Color);
    }
    return colors;
  }
  static int Count(const std::vector<uint32_t>& colors, uint32_t color) {
    return int(std::count(colors.begin(), colors.end(), color));
  }

  Adr Stroke = 0, Outline = 0;
};

TEST_F(TextViewTest, DrawsTextsWithTheirFramesInTheirColours) {
  Glob.TextEnv = true;
  std::vector<uint32_t> colors = StrokeColors();
  EXPECT_GE(Count(colors, 0x0000FF), 3);  // the stroke and the outline loops of "Ab"
  EXPECT_GE(Count(colors, 0xC0C0C0), 2);  // both frames
  Glob.TextEnv = false;
  EXPECT_EQ(Count(StrokeColors(), 0xC0C0C0), 0);
  // Direction view: the stroke text in the "Texty" colour.
  Glob.View = vDir;
  Glob.Direct[5].Show = true;
  Glob.Direct[5].Color = 0x123456;
  EXPECT_GE(Count(StrokeColors(), 0x123456), 1);  // the stroke and its direction mark
  // Selected: the selection colour; on a hidden layer: nothing.
  Glob.View = vLayer;
  SetRecFlags(Stroke, RecFlags(Stroke) | FlagSelected);
  // Only the selected stroke text takes the selection colour; the face text is left in its layer
  // colour.
  EXPECT_EQ(Count(StrokeColors(), Glob.SelObjColor), 1);
  Glob.TabLayer[1].Show = false;
  EXPECT_TRUE(StrokeColors().empty());
}

TEST_F(TextViewTest, CrossingSelectsAStrokeTextOnlyWhereItsStrokesAre) {
  // Inside the frame but above the stroke: the envelope of "I" is the baseline itself.
  EXPECT_FALSE(TextSelect(Stroke, Osy{10, -1}, Osy{12, 5}, true));
  // A box from y 1 misses the baseline, where all of the "I" lies.
  EXPECT_FALSE(TextSelect(Stroke, Osy{10, 1}, Osy{12, 5}, false));
  EXPECT_TRUE(TextSelect(Stroke, Osy{10, -1}, Osy{12, 5}, false));
  EXPECT_FALSE(TextSelect(Stroke, Osy{0, -1}, Osy{40, 1}, true));  // toggled back by a window around it
  // A face text by its outlines: a box in the gap between "A" and "b" misses it.
  const ParText face = ReadTextRecord(Outline);
  // A box across the left edge of the face's window reaches the outline of "A", and selecting the
  // text also selects its outline group.
  EXPECT_TRUE(TextSelect(Outline, Osy{face.WinMin.x - 1, -1}, Osy{face.WinMin.x + 1, 1}, false));
  EXPECT_TRUE(RecSelected(TextOwnedGroup(Outline)));
}

}  // namespace

// Tests of the geometry primitives, the number text and the typed number and point parsers.
#include "model/geom/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "model/geom/angles.h"
#include "model/geom/ext_trig.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

struct TNumberCase {
  const char* text;
  bool ok;
  Extended value;
};

// The grammar's accepted and rejected forms, including its deliberate quirks.
const TNumberCase NumberCases[] = {
    {"5", true, 5},
    {"-5", true, -5},
    {"--5", false, 0},    // the second "-" leaves an empty operand
    {"+5", false, 0},     // empty first operand
    {"2+3*4", true, 20},  // strictly left to right
    {"1-2-3", true, -4},
    {"8/2/2", true, 2},
    {"-2*3", true, -6},
    {"0-3", true, -3},
    {"2*-3", false, 0},  // an operand cannot carry a sign
    {"1e5", true, 1e5L},
    {"1E5", true, 1e5L},
    {"1e-5", false, 0},  // the exponent's sign is an operator
    {"12,5", true, 12.5L},
    {".5", true, 0.5L},
    {"5.", true, 5},
    {"10/0.5", true, 20},
    {"10/0.0000001", false, 0},  // divisor below Eps
    {"10/0", false, 0},
    {"1 2", true, 1},  // the first space ends the number
    {" 5", false, 0},  // ... even when it leads
    {"", false, 0},
    {"5-", false, 0},
    {"1.2.3", false, 0},
    {"1,2,3", false, 0},
    {"1e", false, 0},
    {"e5", false, 0},
    {".", false, 0},
    {"abc", false, 0},
    {"inf", false, 0},
    {"nan", false, 0},
    {"0x10", false, 0},
    {"5\t", false, 0},
    {"1e5000", false, 0},         // beyond the extended range
    {"1e4000*1e4000", false, 0},  // overflow while evaluating
};

TEST(ParseTest, NumberGrammar) {
  for (const TNumberCase& c : NumberCases) {
    SCOPED_TRACE(c.text);
    Extended value = 777;
    EXPECT_EQ(ParseNumber(c.text, value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : 777);  // a failure leaves the result alone
  }
}

struct TPointCase {
  const char* text;
  Osy ref;
  bool ok;
  Osy point;
};

const Osy R{10, 10};
const Extended Deg10 = 10 * Pi / 180;

const TPointCase PointCases[] = {
    {"5 5", R, true, {5, 5}},
    {"@5 -2,5", R, true, {15, 7.5L}},
    {"<10 90", R, true, {10, 20}},
    {"3+2 4*2", R, true, {5, 8}},
    {"12,5 7", R, true, {12.5L, 7}},
    {"12.5 7", R, true, {12.5L, 7}},
    {"10/0.5 1", R, true, {20, 1}},
    {"-3 -4", R, true, {-3, -4}},
    {"0-3 0-4", R, true, {-3, -4}},
    {"@0 0", R, true, R},
    {"10 20 30", R, true, {10, 20}},  // after a second space the rest is ignored
    {" \t5 6\r\n", R, true, {5, 6}},  // blanks and control characters trimmed
    {"<5 0", {1, 1}, true, {6, 1}},
    {"<5 180", {1, 1}, true, {-4, 1}},
    // "@<" adds the reference to both distance and angle, then measures from it.
    {"@<5 0", R, true, {10 + 15 * std::cos(Deg10), 10 + 15 * std::sin(Deg10)}},
    {"5", R, false, {}},
    {"5  5", R, false, {}},  // two spaces: the y part is cut to nothing
    {"", R, false, {}},
    {"@", R, false, {}},
    {"<@5 5", R, false, {}},
    {"10/0.0000001 1", R, false, {}},
    {"1 x", R, false, {}},
    {"@1e4932 1", {1e4932L, 0}, false, {}},  // the sum leaves the extended range
};

TEST(ParseTest, PointForms) {
  for (const TPointCase& c : PointCases) {
    SCOPED_TRACE(c.text);
    Osy p{-1, -1};
    ASSERT_EQ(ParsePoint(c.text, c.ref, p), c.ok);
    if (c.ok) {
      EXPECT_NEAR(p.x, c.point.x, 1e-15L);
      EXPECT_NEAR(p.y, c.point.y, 1e-15L);
    } else {
      EXPECT_EQ(p.x, -1);  // a failure writes no point
      EXPECT_EQ(p.y, -1);
    }
  }
}

// The form alone: where ParsePoint fails on it, a number was wrong.
TEST(ParseTest, PointForm) {
  for (const char* text : {"5 a", "@<1 x", " 5 6 ", "5  5"}) EXPECT_TRUE(IsPointForm(text)) << text;
  for (const char* text : {"5", "", "@", "<5", "  5  ", "@ 1"}) EXPECT_FALSE(IsPointForm(text)) << text;
}

TEST(NumText, Forms) {
  const std::pair<Extended, const char*> cases[] = {
      {10, "10.0"},
      {0.1L, "0.1"},
      {-2.5L, "-2.5"},
      {1.0L / 3, "0.333333333333333333"},
      {2.0L / 3, "0.666666666666666667"},
      {0, "0.0"},
      {-0.0L, "0.0"},
      {-1e-20L, "0.0"},  // 18 decimals at most
      {100, "100.0"},
      {-0.25L, "-0.25"},
      {123.456L, "123.456"},  // 18 significant digits hide the binary noise
      {100.0L / 3, "33.3333333333333333"},
      {12345678901234567.89L, "12345678901234567.9"},
      {123456789012345678.0L, "123456789012345678.0"},
      {1e25L, "10000000000000000000000000.0"},
      {9.9999999999999999999L, "10.0"},  // rounding carries into a new digit
      {0.9999999999999999999999L, "1.0"},
      {-999999999999999999.9L, "-1000000000000000000.0"},
      {-1e25L, "-10000000000000000000000000.0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(NumText(value), text);
}

// Written numbers read back to within one unit of their last written digit.
TEST(ParseTest, NumTextReadsBack) {
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-25, 30);
  for (int i = 0; i < 2000; ++i) {
    Extended v = mantissa(rng) * std::pow(10.0L, exponent(rng)) / 3;
    std::string text = NumText(v);
    Extended back = 0;
    ASSERT_TRUE(ParseNumber(text, back)) << text;
    Extended unit = std::fabs(v) < 1 ? 1e-18L : std::pow(10.0L, std::floor(std::log10(std::fabs(v))) - 17);
    EXPECT_LE(std::fabs(back - v), unit) << text;
  }
}

TEST(TextHelpers, FindOperUpCaseBool) {
  EXPECT_EQ(FindOper("12*3+4"), 3);
  EXPECT_EQ(FindOper("12/3-4"), 3);
  EXPECT_EQ(FindOper("-1"), 1);
  EXPECT_EQ(FindOper("12.5"), 0);
  EXPECT_EQ(UpCaseText("abc\xc5\xbex"), "ABC\xc5\xbeX");  // accented letters stay
  EXPECT_EQ(BoolText(true), "true");
  EXPECT_EQ(BoolText(false), "false");
}

TEST(Angles, DirAngle) {
  const struct {
    Osy b;
    Extended angle;
  } cases[] = {
      {{1, 0}, 0},
      {{0, 1}, HalfPi},
      {{-1, 0}, Pi},
      {{0, -1}, ThreeHalfPi},
      {{1, 1}, Pi / 4},
      {{-1, -1}, 5 * Pi / 4},
      {{2, -1}, TwoPi - std::atan(0.5L)},
      {{1e-7L, 0}, 0},    // coincident within Eps
      {{1, -1e-30L}, 0},  // a hair below +x is +x
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.b.x << " " << c.b.y);
    Extended a = DirAngle(Osy{0, 0}, c.b);
    EXPECT_NEAR(a, c.angle, 1e-18L);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, TwoPi);
  }
  // Axis directions are exactly the constants that NormAngle snaps to.
  EXPECT_EQ(DirAngle(Osy{0, 0}, Osy{0, -1}), ThreeHalfPi);
  EXPECT_EQ(DirAngle(Osy{0, 0}, Osy{0, 1}), HalfPi);
}

TEST(Angles, NormAngle) {
  const std::pair<Extended, Extended> cases[] = {
      {TwoPi + 1e-16L, 0},
      {-HalfPi, ThreeHalfPi},
      {Pi + 1e-16L, Pi},
      {HalfPi - 1e-16L, HalfPi},
      {TwoPi - 1e-16L, 0},
      {-1e-16L, 0},
      {TwoPi, 0},
      {7, 7 - TwoPi},
      {-0.1L, TwoPi - 0.1L},
      {1, 1},
      {Pi + 1e-14L, Pi + 1e-14L},  // outside the snap tolerance
  };
  for (const auto& [in, out] : cases) {
    Extended a = in;
    NormAngle(a);
    EXPECT_EQ(a, out) << static_cast<double>(in);
  }
}

TEST(Geometry, DistancesAndSums) {
  EXPECT_EQ(Dist2D(Osy{1, 1}, Osy{4, 5}), 5);
  EXPECT_EQ(Dist3D(Osy3D{0, 0, 0}, Osy3D{2, 3, 6}), 7);
  EXPECT_TRUE(SamePoint(Osy{1, 1}, Osy{1 + 0.9e-6L, 1 - 0.9e-6L}));
  EXPECT_FALSE(SamePoint(Osy{1, 1}, Osy{1, 1 + 2e-6L}));
  Osy s = AddPoint(Osy{1, 2}, Osy{-3, 0.5L});
  EXPECT_EQ(s.x, -2);
  EXPECT_EQ(s.y, 2.5L);
}

TEST(Arcs, SemicircleMidPointsAndBoxes) {
  const Osy s{1, 0}, e{-1, 0};
  Osy m = ArcMidPoint(s, e, Pi);
  EXPECT_NEAR(m.x, 0, 1e-18L);
  EXPECT_NEAR(m.y, 1, 1e-18L);
  m = ArcMidPoint(s, e, -Pi);
  EXPECT_NEAR(m.x, 0, 1e-18L);
  EXPECT_NEAR(m.y, -1, 1e-18L);
  m = ArcMidPoint(s, e, 1e-7L);  // straight: the chord's midpoint
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, 0);

  Osy min, max;
  ArcBox(s, e, Pi, min, max);
  EXPECT_NEAR(min.x, -1, 1e-18L);
  EXPECT_NEAR(min.y, 0, 1e-18L);
  EXPECT_NEAR(max.x, 1, 1e-18L);
  EXPECT_NEAR(max.y, 1, 1e-18L);
  ArcBox(s, e, -Pi, min, max);
  EXPECT_NEAR(min.y, -1, 1e-18L);
  EXPECT_NEAR(max.y, 0, 1e-18L);
  ArcBox(Osy{3, 4}, Osy{-1, 2}, 0, min, max);  // a line keeps its endpoint box
  EXPECT_EQ(min.x, -1);
  EXPECT_EQ(min.y, 2);
  EXPECT_EQ(max.x, 3);
  EXPECT_EQ(max.y, 4);
}

// The extended sine, cosine, arctangent and arccosine agree with the library's within a few units
// in the last place: on quadrant angles and beside them, over the range drawings use and past its
// end (where the library answers itself), near 0 and 1 for the arctangent and near +-1 for the
// arccosine; what is not a number stays not a number.
TEST(Trig, AgreesWithTheLibrary) {
  constexpr Extended Unit = 1.0842021724855044340e-19L;  // 2^-63
  std::vector<Extended> angles = {0,          -0.0L,      1e-30L,       HalfPi / 2, HalfPi,   Pi,
                                  ThreeHalfPi, TwoPi,      -Pi,          -HalfPi,    Pi + 1e-18L, 710,
                                  999999.5L,  -999999.5L, 1000000.5L,   1e30L,      -1e300L};
  std::mt19937 rng(5150);
  std::uniform_real_distribution<double> wide(-2000, 2000), near(-1e-3, 1e-3), unit(0, 1);
  for (int i = 0; i < 20000; i++) angles.push_back(i % 2 ? Extended(wide(rng)) : (i % 16) * HalfPi / 2 + near(rng));
  for (Extended x : angles) {
    SCOPED_TRACE(static_cast<double>(x));
    Extended s, c;
    SinCosExt(x, s, c);
    EXPECT_LE(fabsl(s - sinl(x)), 4 * Unit);  // compared in extended: EXPECT_NEAR would round to double
    EXPECT_LE(fabsl(c - cosl(x)), 4 * Unit);
    EXPECT_EQ(SinExt(x), s);
    EXPECT_EQ(CosExt(x), c);
  }
  std::vector<Extended> ratios = {0, 1e-30L, 1.0L / 128, 1.0L / 64, 0.5L, 1, 1 + 1e-18L, 64, 1e30L};
  for (int i = 0; i < 20000; i++) ratios.push_back(i % 3 ? Extended(unit(rng)) : 1 / Extended(unit(rng) + 1e-9));
  for (Extended t : ratios)
    for (Extended x : {t, -t}) {
      SCOPED_TRACE(static_cast<double>(x));
      EXPECT_LE(fabsl(AtanExt(x) - atanl(x)), 3 * Unit * fabsl(atanl(x)) + 1e-4900L);
    }
  std::vector<Extended> cosines = {-1, -1 + 1e-18L, -0.5L, 0, 1e-30L, 0.5L, 1 - 1e-18L, 1};
  for (int i = 0; i < 20000; i++) cosines.push_back(2 * Extended(unit(rng)) - 1);
  for (Extended c : cosines) {
    SCOPED_TRACE(static_cast<double>(c));
    EXPECT_LE(fabsl(AcosExt(c) - acosl(c)), 4 * Unit * (1 + acosl(c)));
  }
  for (Extended bad : {Extended(NAN), Extended(INFINITY), -Extended(INFINITY)}) {
    Extended s, c;
    SinCosExt(bad, s, c);
    EXPECT_TRUE(std::isnan(s) && std::isnan(c) && std::isnan(SinExt(bad)) && std::isnan(CosExt(bad)));
  }
  EXPECT_TRUE(std::isnan(AtanExt(NAN)) && std::isnan(AcosExt(NAN)) && std::isnan(AcosExt(1.5L)));
  EXPECT_EQ(AtanExt(INFINITY), HalfPi);
}

// Smallest angle between two directions.
Extended AngleGap(Extended a, Extended b) {
  Extended d = std::fmod(std::fabs(a - b), TwoPi);
  return std::min(d, TwoPi - d);
}

// Arcs built from a known circle, every start quadrant, both senses, minor to nearly full turns:
// centre, radius, end angles and midpoint come back, and the box is the sampled arc's box.
TEST(Arcs, AgreeWithTheirCircle) {
  const Osy c{3, -2};
  const Extended radii[] = {0.5L, 7};
  const Extended sweeps[] = {0.1L, HalfPi, 2, Pi, 4, ThreeHalfPi, 1.9L * Pi, 1.999L * Pi};
  constexpr int Samples = 4000;
  for (Extended r : radii) {
    for (int k = 0; k < 24; ++k) {
      Extended from = k * Pi / 12 + (k % 3 == 1 ? 1e-3L : 0);  // on and next to quadrant angles
      for (Extended sweep : sweeps) {
        for (int sign : {1, -1}) {
          Extended alfa = sign * sweep;
          SCOPED_TRACE(testing::Message() << "r=" << static_cast<double>(r) << " k=" << k
                                          << " alfa=" << static_cast<double>(alfa));
          Osy s{c.x + r * std::cos(from), c.y + r * std::sin(from)};
          Osy e{c.x + r * std::cos(from + alfa), c.y + r * std::sin(from + alfa)};
          Osy centre;
          Extended radius;
          ArcCentre(s, e, alfa, centre, radius);
          EXPECT_NEAR(centre.x, c.x, 1e-12L);
          EXPECT_NEAR(centre.y, c.y, 1e-12L);
          EXPECT_NEAR(radius, r, 1e-12L);
          EXPECT_LT(AngleGap(ArcStartAngle(s, e, alfa), from), 1e-12L);
          EXPECT_LT(AngleGap(ArcEndAngle(s, e, alfa), from + alfa), 1e-12L);
          Osy m = ArcMidPoint(s, e, alfa);
          EXPECT_NEAR(m.x, c.x + r * std::cos(from + alfa / 2), 1e-12L);
          EXPECT_NEAR(m.y, c.y + r * std::sin(from + alfa / 2), 1e-12L);

          Osy lo = s, hi = s;
          for (int i = 1; i <= Samples; ++i) {
            Extended t = from + alfa * i / Samples;
            Osy p{c.x + r * std::cos(t), c.y + r * std::sin(t)};
            lo = Osy{std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = Osy{std::max(hi.x, p.x), std::max(hi.y, p.y)};
          }
          Osy min, max;
          ArcBox(s, e, alfa, min, max);
          // Sampling can miss the very top of a bulge by r * (1 - cos(step / 2)).
          Extended slack = r * (1 - std::cos(sweep / Samples / 2)) + 1e-12L;
          EXPECT_NEAR(min.x, lo.x, slack);
          EXPECT_NEAR(min.y, lo.y, slack);
          EXPECT_NEAR(max.x, hi.x, slack);
          EXPECT_NEAR(max.y, hi.y, slack);
        }
      }
    }
  }
}

// The box of a short arc is taken from its chord without measuring its circle; the answer must be
// the full measure's, bit for bit: arcs on every side of the axis directions, just short of an axis
// and just across it, tiny and huge chords, far from the origin.
TEST(Arcs, BoxWithoutTrigIsTheFullBox) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> unit(0, 1);
  const Extended scales[] = {1e-5L, 1e-2L, 1, 100, 1e5L};
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    const Extended r = scales[i % 5] * (0.5L + unit(rng));
    const Extended sweep = (i % 7 == 0 ? 3 : 0.3L) * unit(rng) + 2e-6L;
    const Extended alfa = i % 2 ? sweep : -sweep;
    // Starts on, beside and just short of quadrant angles, and anywhere.
    const Extended quadrant = (i % 4) * HalfPi;
    const Extended from = i % 3 == 0 ? quadrant - alfa - (unit(rng) - 0.5L) * 1e-9L
                          : i % 3 == 1 ? quadrant + (unit(rng) - 0.5L) * 1e-12L
                                       : TwoPi * unit(rng);
    const Osy c{1e4L * (unit(rng) - 0.5L), 1e4L * (unit(rng) - 0.5L)};
    const Osy s{c.x + r * std::cos(from), c.y + r * std::sin(from)};
    const Osy e{c.x + r * std::cos(from + alfa), c.y + r * std::sin(from + alfa)};
    if (SamePoint(s, e)) continue;
    Osy min, max, fullMin, fullMax;
    ArcBox(s, e, alfa, min, max);
    ArcBoxOf(s, e, alfa, ArcGeom(s, e, alfa), fullMin, fullMax);
    ASSERT_TRUE(std::memcmp(&min.x, &fullMin.x, 10) == 0 && std::memcmp(&min.y, &fullMin.y, 10) == 0 &&
                std::memcmp(&max.x, &fullMax.x, 10) == 0 && std::memcmp(&max.y, &fullMax.y, 10) == 0)
        << "i=" << i << " alfa=" << static_cast<double>(alfa) << " from=" << static_cast<double>(from);
    ++checked;
  }
  EXPECT_GT(checked, 150000);  // chords too short to be arcs are skipped
}

struct TClipCase {
  const char* name;
  Osy a, b;
  bool insideA, insideB;
  bool minX, maxX, minY, maxY;
  Osy pMinX, pMaxX, pMinY, pMaxY;  // checked where the flag is set
};

// Window (0, 0)-(10, 10).
const TClipCase ClipCases[] = {
    {"both left", {-5, 1}, {-1, 5}, false, false, false, false, false, false, {}, {}, {}, {}},
    {"both above", {-5, 11}, {15, 12}, false, false, false, false, false, false, {}, {}, {}, {}},
    {"both inside", {1, 1}, {9, 9}, true, true, false, false, false, false, {}, {}, {}, {}},
    {"into the left side", {-5, 0}, {5, 10}, false, true, true, false, false, false, {0, 5}, {}, {}, {}},
    {"corner to corner",
     {-1, -1},
     {11, 11},
     false,
     false,
     true,
     true,
     true,
     true,
     {0, 0},
     {10, 10},
     {0, 0},
     {10, 10}},
    {"cuts the corner", {-2, 5}, {5, -2}, false, false, true, false, true, false, {0, 3}, {}, {3, 0}, {}},
    {"misses the corner", {-3, 1}, {1, -3}, false, false, false, false, false, false, {}, {}, {}, {}},
    {"vertical through", {5, -5}, {5, 15}, false, false, false, false, true, true, {}, {}, {5, 0}, {5, 10}},
    {"vertical out the top", {5, 5}, {5, 15}, true, false, false, false, false, true, {}, {}, {}, {5, 10}},
    {"vertical right of window",
     {15, -5},
     {15, 15},
     false,
     false,
     false,
     false,
     false,
     false,
     {},
     {},
     {},
     {}},
    {"horizontal through", {-5, 5}, {15, 5}, false, false, true, true, false, false, {0, 5}, {10, 5}, {}, {}},
    {"horizontal on the edge",
     {-5, 10},
     {5, 10},
     false,
     true,
     true,
     false,
     false,
     false,
     {0, 10},
     {},
     {},
     {}},
};

TEST(ClipSegment, Window) {
  const Osy min{0, 0}, max{10, 10};
  for (const TClipCase& c : ClipCases) {
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (reversed ? " reversed" : ""));
      TClipResult r = reversed ? ClipSegment(min, max, c.b, c.a) : ClipSegment(min, max, c.a, c.b);
      EXPECT_EQ(reversed ? r.InsideB : r.InsideA, c.insideA);
      EXPECT_EQ(reversed ? r.InsideA : r.InsideB, c.insideB);
      const std::tuple<bool, bool, Osy, Osy> sides[] = {{r.CrossMinX, c.minX, r.PMinX, c.pMinX},
                                                        {r.CrossMaxX, c.maxX, r.PMaxX, c.pMaxX},
                                                        {r.CrossMinY, c.minY, r.PMinY, c.pMinY},
                                                        {r.CrossMaxY, c.maxY, r.PMaxY, c.pMaxY}};
      for (const auto& [got, want, p, wantP] : sides) {
        EXPECT_EQ(got, want);
        if (got && want) {
          EXPECT_NEAR(p.x, wantP.x, 1e-18L);
          EXPECT_NEAR(p.y, wantP.y, 1e-18L);
        }
      }
    }
  }
}

// x87 images: 1.0 is the mantissa 0x8000000000000000 with the biased exponent 0x3FFF.
TEST(Records, PackedByteImages) {
  Adr buf = ArenaAlloc(48);
  ASSERT_NE(buf, 0);
  std::memset(AdrPtr(buf), 0xAB, 48);

  PutSeg(buf, Osy{-2, 1.0L / 3}, 1);
  const uint8_t one[ExtSize] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(std::memcmp(AdrPtr(buf), one, ExtSize), 0);  // Alfa first
  EXPECT_EQ(AdrPtr(buf)[OsySize + ExtSize], 0xAB);       // nothing written past the entry
  Extended alfa;
  Osy p;
  GetSeg(buf, alfa, p);
  EXPECT_EQ(alfa, 1);
  EXPECT_EQ(p.x, -2);
  EXPECT_EQ(p.y, 1.0L / 3);
  EXPECT_EQ(GetOsy(buf + ExtSize).y, 1.0L / 3);

  Osy3D q{1e4000L, -0.0L, 5e-4940L};
  PutSeg3D(buf + 1, q, -Pi);  // records are packed: any byte offset works
  EXPECT_EQ(AdrPtr(buf)[1 + SpaceSegSize], 0xAB);
  Osy3D back;
  GetSeg3D(buf + 1, alfa, back);
  EXPECT_EQ(alfa, -Pi);
  EXPECT_EQ(back.x, q.x);
  EXPECT_TRUE(std::signbit(back.y));
  EXPECT_EQ(back.z, q.z);
  EXPECT_EQ(GetOsy3D(buf + 1 + ExtSize).z, q.z);

  PutInt32(buf + 3, 0x12345678);
  const uint8_t le[4] = {0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(std::memcmp(AdrPtr(buf + 3), le, 4), 0);
  EXPECT_EQ(GetInt32(buf + 3), 0x12345678);
  ArenaFree(buf);
}

}  // namespace

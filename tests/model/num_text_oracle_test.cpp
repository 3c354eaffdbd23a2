// NumText against the formatting it replaced, kept here as the oracle: drawing, settings and tool
// files depend on the same value always giving the same characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "model/geom/geometry.h"

namespace {

// The former NumText: the library's extended formatting, scientific to find the exponent, then
// fixed with 18 decimals but no more than 18 significant digits.
std::string OracleNumText(Extended value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char sci[64];
  char* end = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 17).ptr;
  char* e = std::find(sci, end, 'e');
  int exp10 = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exp10);
  std::string text;
  if (exp10 >= 18) {
    std::copy_if(sci, e, std::back_inserter(text), [](char c) { return c != '.'; });
    text.append(size_t(exp10 + 1 - 18), '0');
  } else {
    char fixed[64];
    text.assign(fixed, std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed,
                                     exp10 < 0 ? 18 : 17 - exp10)
                           .ptr);
  }
  if (text.find('.') == std::string::npos) return text + ".0";
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text += '0';
  if (text == "-0.0") return "0.0";
  return text;
}

// Compares a value and its negation; stops the caller after a handful of differences.
class TOracleCheck {
 public:
  bool Check(Extended value) {
    for (const Extended v : {value, -value}) {
      const std::string expected = OracleNumText(v);
      const std::string got = NumText(v);
      if (got != expected) {
        ADD_FAILURE() << "value " << std::hexfloat << v << ": " << got << " instead of " << expected;
        ++Failures;
      }
    }
    return Failures < 10;
  }

 private:
  int Failures = 0;
};

constexpr int Values = 10'000'000;  // over the four kinds below, half of them negated

TEST(NumTextOracle, UniformInMagnitude) {
  std::mt19937_64 rng(20261213);
  std::uniform_real_distribution<Extended> exponent(-12, 12);
  TOracleCheck check;
  for (int i = 0; i < Values / 4 && check.Check(powl(10, exponent(rng))); i += 2) {
  }
}

// Decimal values of few digits (0.1, 123.456, 2.5e-7), whose binary forms lie just off a digit.
TEST(NumTextOracle, FewDigits) {
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<int> digits(1, 7), point(0, 12);
  TOracleCheck check;
  for (int i = 0; i < Values / 4; i += 2) {
    const int64_t whole = std::uniform_int_distribution<int64_t>(1, int64_t(std::pow(10, digits(rng))))(rng);
    if (!check.Check(Extended(whole) / powl(10, point(rng)))) break;
  }
}

// Values exactly halfway between two results: an odd multiple of 2^-(decimals + 1) at every
// number of decimals the form keeps (18 below 1, else the decimals of 18 significant digits).
TEST(NumTextOracle, HalfwayCases) {
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<int> exp10(-1, 17);
  TOracleCheck check;
  for (int i = 0; i < Values / 4; i += 2) {
    const int e = exp10(rng);
    const int decimals = e < 0 ? 18 : 17 - e;
    const Extended scale = ldexpl(1, decimals + 1);
    const Extended low = e < 0 ? 0 : powl(10, e) * scale, high = powl(10, e + 1) * scale;
    const uint64_t odd = std::uniform_int_distribution<uint64_t>(uint64_t(low), uint64_t(high) - 1)(rng) | 1;
    if (!check.Check(Extended(odd) / scale)) break;
  }
}

// Neighbours of powers of ten and of values that round up into a new digit, zeros, the extremes
// and the integer form's limit.
TEST(NumTextOracle, BoundariesAndExtremes) {
  TOracleCheck check;
  for (int e = -30; e <= 40; ++e) {
    Extended v = powl(10, e);
    for (int step = 0; step < 2000; ++step, v = nextafterl(v, 0)) check.Check(v);
    v = powl(10, e);
    for (int step = 0; step < 2000; ++step, v = nextafterl(v, INFINITY)) check.Check(v);
    v = powl(10, e) * (1 - 5e-19L);
    for (int step = 0; step < 2000; ++step, v = nextafterl(v, INFINITY)) check.Check(v);
  }
  for (Extended v : {0.0L, std::numeric_limits<Extended>::denorm_min(), std::numeric_limits<Extended>::min(),
                     std::numeric_limits<Extended>::max(), Extended(INFINITY), Extended(NAN), 1e18L,
                     nextafterl(1e18L, 0), 5e-19L, nextafterl(5e-19L, 0), nextafterl(5e-19L, 1)})
    check.Check(v);
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<Extended> exponent(-40, 40);  // both ends of the integer form
  for (int i = 0; i < Values / 4 - 2 * 71 * 6000; i += 2) {
    if (!check.Check(powl(10, exponent(rng)))) break;
  }
}

// Every number of the golden drawing files and of the drawing reader's fuzz corpus.
TEST(NumTextOracle, NumbersOfTheStoredFiles) {
  namespace fs = std::filesystem;
  const fs::path tests = fs::path(QM_TEST_DATA_DIR).parent_path();
  int numbers = 0;
  TOracleCheck check;
  for (const fs::path& folder : {tests / "scripts", tests / "data" / "kdf", tests.parent_path() / "fuzz" / "corpus" /
                                                                               "kdf_reader_fuzz"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().string().find(".kdf") == std::string::npos) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (size_t eq = text.find('='); eq != std::string::npos; eq = text.find('=', eq + 1)) {
        const size_t end = text.find_first_of(" \r\n", eq + 1);
        Extended value;
        if (!TextToExt(std::string_view(text).substr(eq + 1, end - eq - 1), value)) continue;
        check.Check(value);
        ++numbers;
      }
    }
  }
  EXPECT_GT(numbers, 100);
}

}  // namespace

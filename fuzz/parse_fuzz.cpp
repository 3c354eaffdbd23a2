// Fuzz target: arbitrary typed text through the number and point parsers.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/geom/geometry.h"
#include "model/state/state.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// A failure reports through the command line only when asked to, and leaves its output alone.
void CheckNumber(const std::string& text, bool report) {
  MainVars.ComLine2 = "?>";
  Extended value = 42;
  bool ok = ParseNumber(text, value, report);
  Require(MainVars.ComLine2 == (ok || !report ? "?>" : "?> = INVALID"));
  if (!ok) {
    Require(value == 42);
    return;
  }
  Require(std::isfinite(value));
  // What NumText writes reads back to the value (18 decimals, 18 significant digits).
  Extended back = 0;
  Require(ParseNumber(NumText(value), back, false));
  Extended unit = std::fabs(value) < 1 ? 1e-18L : std::fabs(value) * 1e-17L;
  Require(std::fabs(back - value) <= unit);
}

void CheckPoint(const std::string& text, const Osy& ref) {
  MainVars.ComLine2 = "?>";
  Osy p{42, 42};
  if (ParsePoint(text, ref, p)) {
    Require(std::isfinite(p.x) && std::isfinite(p.y));
    Require(MainVars.ComLine2 == "?>");
  } else {
    Require(p.x == 42 && p.y == 42);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  CheckNumber(text, false);
  CheckNumber(text, true);
  CheckPoint(text, Osy{0, 0});
  CheckPoint(text, Osy{-1e300L, 12.5L});
  return 0;
}

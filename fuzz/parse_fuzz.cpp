// Fuzz target: arbitrary typed text through the number and point parsers.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "commands/command_steps.h"
#include "model/geom/geometry.h"
#include "model/state/state.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// A failure reports through the command line only when asked to, and leaves its output alone; the
// geometry's own parser never reports and agrees.
void CheckNumber(const std::string& text, bool report) {
  MainVars.ComLine2 = "?>";
  Extended value = 42, pure = 42;
  bool ok = ParseNumberReported(text, value, report);
  Require(MainVars.ComLine2 == (ok || !report ? "?>" : "?> = INVALID"));
  MainVars.ComLine2 = "?>";
  Require(ParseNumber(text, pure) == ok && MainVars.ComLine2 == "?>");
  if (!ok) {
    Require(value == 42);
    return;
  }
  Require(std::isfinite(value));
  // What NumText writes reads back to the value (18 decimals, 18 significant digits).
  Extended back = 0;
  Require(ParseNumber(NumText(value), back));
  Extended unit = std::fabs(value) < 1 ? 1e-18L : std::fabs(value) * 1e-17L;
  Require(std::fabs(back - value) <= unit);
}

void CheckPoint(const std::string& text, const Osy& ref) {
  MainVars.ComLine2 = "?>";
  Osy p{42, 42};
  bool ok = ParsePointReported(text, ref, p);
  Require(MainVars.ComLine2 == (ok || !IsPointForm(text) ? "?>" : "?> = INVALID"));
  if (ok) {
    Require(std::isfinite(p.x) && std::isfinite(p.y));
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

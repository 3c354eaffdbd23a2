// Number texts and number fields of the tool files and the tool editor.
#include "cam/tool_numbers.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace {

bool FitsInt(Extended v) {
  return v >= static_cast<Extended>(INT_MIN) && v <= static_cast<Extended>(INT_MAX);
}

// Fixed notation with up to 18 decimals and no trailing zeros or point ("1e-7" -> "0.0000001").
std::string FixedTrimmed(Extended value) {
  std::string text = FixedNumText(value, 18);
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

}  // namespace

std::string GeneralFileNumText(Extended value) {
  if (value == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15Lg", value);
  const std::string text = buf;
  if (text.find('e') == std::string::npos) return text;
  // Round to 15 significant digits first, then show them without an exponent.
  return FixedTrimmed(std::strtold(buf, nullptr));
}

bool ParseIntRounded(const std::string& text, int& value) {
  Extended v = 0;
  if (!ParseNumber(text, v)) return false;
  v = std::round(v);
  if (!FitsInt(v)) return false;
  value = static_cast<int>(v);
  return true;
}

bool ParseIntTruncated(const std::string& text, int& value) {
  Extended v = 0;
  if (!ParseNumber(text, v)) return false;
  v = std::trunc(v);
  if (!FitsInt(v)) return false;
  value = static_cast<int>(v);
  return true;
}

// The lines of the 8-bit text files the machine and artwork readers take, as those programs write
// them: a line ends at LF or CR LF, a CR not followed by LF is dropped, blanks are trimmed at both
// ends and a..z upper-cased.
#pragma once
#include <algorithm>
#include <string>
#include <string_view>

inline bool IsLineBlank(char c) { return c == ' ' || c == '\t'; }

// Calls f(line, offset after it) for every line from offset from; with decimalComma the line's
// first "," becomes "." (a decimal comma in its first number). f answers whether to go on.
template <class F>
void ForEachTextLine(const std::string& bytes, size_t from, bool decimalComma, F f) {
  std::string line;
  size_t at = from;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    line.clear();
    bool comma = !decimalComma;
    for (size_t i = at; i < end; ++i) {
      char c = bytes[i];
      if (c == '\r') continue;
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
      if (c == ',' && !comma) c = '.', comma = true;
      line += c;
    }
    at = end + 1;
    size_t a = 0, b = line.size();
    while (a < b && IsLineBlank(line[a])) ++a;
    while (b > a && IsLineBlank(line[b - 1])) --b;
    if (!f(std::string_view(line).substr(a, b - a), std::min(at, bytes.size()))) return;
  }
}

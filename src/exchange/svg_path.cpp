// The SVG path-data grammar: commands in either case, implicit repeats, numbers run together.
#include "exchange/svg_path.h"

#include <charconv>
#include <cmath>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipSpace(std::string_view s, size_t& i) {
  while (i < s.size() && IsSpace(s[i])) ++i;
}

// A flag of an arc: a single 0 or 1, which may run into the next number ("a1 1 0 01 5 5").
bool ReadFlag(std::string_view s, size_t& i, bool& flag) {
  if (i >= s.size() || (s[i] != '0' && s[i] != '1')) return false;
  flag = s[i++] == '1';
  return true;
}

bool StartsNumber(std::string_view s, size_t i) {
  return i < s.size() && (IsDigit(s[i]) || s[i] == '.' || s[i] == '-' || s[i] == '+');
}

int ArgCount(char upper) {
  switch (upper) {
    case 'M': case 'L': case 'T': return 2;
    case 'H': case 'V': return 1;
    case 'C': return 6;
    case 'S': case 'Q': return 4;
    case 'A': return 7;
    case 'Z': return 0;
    default: return -1;
  }
}

}  // namespace

void SkipSvgSeparator(std::string_view s, size_t& i) {
  SkipSpace(s, i);
  if (i < s.size() && s[i] == ',') {
    ++i;
    SkipSpace(s, i);
  }
}

bool ReadSvgNumber(std::string_view s, size_t& i, double& value) {
  size_t j = i;
  if (j < s.size() && s[j] == '+') ++j;  // from_chars takes "-" but not "+"
  const size_t start = j;
  if (j < s.size() && s[j] == '-') ++j;
  // Only digits or a point may follow: from_chars would also take "inf" and "nan".
  if (j >= s.size() || !(IsDigit(s[j]) || (s[j] == '.' && j + 1 < s.size() && IsDigit(s[j + 1])))) return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data() + start, s.data() + s.size(), v);
  if (ec != std::errc() || !std::isfinite(v)) return false;
  value = v;
  i = size_t(end - s.data());
  return true;
}

bool ReadSvgNumbers(std::string_view s, std::vector<double>& values) {
  values.clear();
  size_t i = 0;
  SkipSpace(s, i);
  while (i < s.size()) {
    double v;
    if (!ReadSvgNumber(s, i, v)) return false;
    values.push_back(v);
    SkipSvgSeparator(s, i);
  }
  return true;
}

TSvgPathRead ParseSvgPath(std::string_view d, std::vector<TSvgSeg>& segs, size_t maxSegments) {
  segs.clear();
  size_t i = 0;
  Osy cur{0, 0}, start{0, 0};
  Osy lastCubic{0, 0}, lastQuad{0, 0};  // the last control point, for S and T
  char prev = 0;                        // the previous command, upper-cased
  char command = 0;
  double a[7];
  SkipSpace(d, i);
  while (i < d.size()) {
    if (!StartsNumber(d, i)) {
      command = d[i++];
      if (ArgCount(char(command & ~0x20)) < 0) return TSvgPathRead::Broken;
      SkipSpace(d, i);
    } else if (command == 0 || (command | 0x20) == 'z') {
      return TSvgPathRead::Broken;  // numbers with no command, or after a close
    }
    if (segs.empty() && (command | 0x20) != 'm') return TSvgPathRead::Broken;
    const char upper = char(command & ~0x20);
    const bool rel = command != upper;
    const int n = ArgCount(upper);
    for (int k = 0; k < n; ++k) {
      if (k > 0) SkipSvgSeparator(d, i);
      const bool flag = upper == 'A' && (k == 3 || k == 4);
      if (flag) {
        bool f;
        if (!ReadFlag(d, i, f)) return TSvgPathRead::Broken;
        a[k] = f ? 1 : 0;
      } else if (!ReadSvgNumber(d, i, a[k])) {
        size_t j = i;
        if (j < d.size() && d[j] == '+') ++j;
        if (j < d.size() && d[j] == '-') ++j;
        // A number that reads but does not fit a double is not a grammar error.
        const bool digits = j < d.size() && (IsDigit(d[j]) || d[j] == '.');
        return digits ? TSvgPathRead::NonFinite : TSvgPathRead::Broken;
      }
    }
    if (segs.size() >= maxSegments) return TSvgPathRead::TooLong;
    const Osy base = rel ? cur : Osy{0, 0};
    auto at = [&](int k) { return Osy{base.x + a[k], base.y + a[k + 1]}; };
    TSvgSeg s;
    switch (upper) {
      case 'M':
        s.Kind = TSvgSegKind::Move;
        s.P = start = at(0);
        // Further pairs after a move are lines.
        command = rel ? 'l' : 'L';
        break;
      case 'L': s.Kind = TSvgSegKind::Line; s.P = at(0); break;
      case 'H': s.Kind = TSvgSegKind::Line; s.P = Osy{base.x + a[0], cur.y}; break;
      case 'V': s.Kind = TSvgSegKind::Line; s.P = Osy{cur.x, (rel ? cur.y : 0) + a[0]}; break;
      case 'C':
        s.Kind = TSvgSegKind::Cubic;
        s.C1 = at(0), s.C2 = at(2), s.P = at(4);
        break;
      case 'S':
        s.Kind = TSvgSegKind::Cubic;
        s.C1 = prev == 'C' || prev == 'S' ? Osy{2 * cur.x - lastCubic.x, 2 * cur.y - lastCubic.y} : cur;
        s.C2 = at(0), s.P = at(2);
        break;
      case 'Q':
      case 'T': {
        const Osy q = upper == 'Q' ? at(0)
                      : prev == 'Q' || prev == 'T' ? Osy{2 * cur.x - lastQuad.x, 2 * cur.y - lastQuad.y}
                                                   : cur;
        s.Kind = TSvgSegKind::Cubic;
        s.P = upper == 'Q' ? at(2) : at(0);
        // The cubic equal to the quadratic cur-q-P.
        s.C1 = Osy{cur.x + 2 * (q.x - cur.x) / 3, cur.y + 2 * (q.y - cur.y) / 3};
        s.C2 = Osy{s.P.x + 2 * (q.x - s.P.x) / 3, s.P.y + 2 * (q.y - s.P.y) / 3};
        lastQuad = q;
        break;
      }
      case 'A':
        s.Kind = TSvgSegKind::Arc;
        s.Rx = a[0], s.Ry = a[1], s.Rotation = a[2];
        s.Large = a[3] != 0, s.Sweep = a[4] != 0;
        s.P = at(5);
        break;
      case 'Z': s.Kind = TSvgSegKind::Close; s.P = start; break;
    }
    if (s.Kind == TSvgSegKind::Cubic) lastCubic = s.C2;
    segs.push_back(s);
    cur = s.P;
    prev = upper;
    SkipSvgSeparator(d, i);
  }
  return TSvgPathRead::Ok;
}

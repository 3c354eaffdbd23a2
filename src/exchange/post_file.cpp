// Post files: one machine dialect of NC programs as data ("POST/<name>.post" in the program folder).
#include "exchange/post_file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>

#include "model/geom/geometry.h"
#include "model/state/log.h"
#include "platform/text_files.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t MaxPostBytes = 1 << 20;
constexpr size_t MaxBlockLines = 100;

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

bool ParseLong(const std::string& v, long lo, long hi, long& out) {
  long n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size() || n < lo || n > hi) return false;
  out = n;
  return true;
}

bool ParseInt(const std::string& v, int lo, int hi, int& out) {
  long n = 0;
  if (!ParseLong(v, lo, hi, n)) return false;
  out = static_cast<int>(n);
  return true;
}

bool ParseReal(const std::string& v, long double lo, long double hi, long double& out) {
  Extended x = 0;
  if (!TextToExt(v, x) || !(x >= lo && x <= hi)) return false;
  out = x;
  return true;
}

bool ParseYesNo(const std::string& v, bool& out) {
  if (v == "yes") out = true;
  else if (v == "no") out = false;
  else return false;
  return true;
}

// A template whose every "{...}" is a known placeholder.
bool GoodTemplate(const std::string& v) {
  static const char* const names[] = {"T", "D", "S", "P", "PMS", "F", "NAME", "LAYER", "PROGRAM"};
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '}') return false;
    if (v[i] != '{') continue;
    const size_t close = v.find('}', i);
    if (close == std::string::npos) return false;
    const std::string name = v.substr(i + 1, close - i - 1);
    if (std::find(std::begin(names), std::end(names), name) == std::end(names)) return false;
    i = close;
  }
  return true;
}

// A motion word or a tapping word: letters, digits and ".", nothing that could end a block.
bool GoodWord(const std::string& v) {
  if (v.empty() || v.size() > 16) return false;
  return std::all_of(v.begin(), v.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
  });
}

struct TKeyReader {
  TPost& Post;
  std::map<std::string, bool> BlockSeen;  // a block key's first line replaces the default

  TPostBlock* Block(const std::string& key) {
    static const std::pair<const char*, TPostBlock TPost::*> blocks[] = {
        {"start", &TPost::Start},           {"end", &TPost::End},
        {"tool_change", &TPost::ToolChange}, {"spindle_cw", &TPost::SpindleCw},
        {"spindle_ccw", &TPost::SpindleCcw}, {"spindle_off", &TPost::SpindleOff},
        {"dwell", &TPost::Dwell},           {"coolant_mist", &TPost::CoolantMist},
        {"coolant_flood", &TPost::CoolantFlood}, {"coolant_off", &TPost::CoolantOff},
        {"laser_on", &TPost::LaserOn},       {"laser_off", &TPost::LaserOff},
        {"air_on", &TPost::AirOn},           {"air_off", &TPost::AirOff}};
    for (const auto& [name, member] : blocks)
      if (key == name) return &(Post.*member);
    return nullptr;
  }

  // "" when the value was taken, else the reason.
  std::string Take(const std::string& key, const std::string& v) {
    if (TPostBlock* block = Block(key)) {
      if (!BlockSeen[key]) block->clear();
      BlockSeen[key] = true;
      if (v == "none") return block->empty() ? "" : "\"none\" in a block of several lines";
      if (!GoodTemplate(v)) return "unknown placeholder or brace in \"" + v + "\"";
      if (block->size() >= MaxBlockLines) return "too many lines in the block";
      block->push_back(v);
      return "";
    }
    bool ok = true;
    if (key == "title") Post.Title = v;
    else if (key == "extension") {
      ok = !v.empty() && v.size() <= 8 && std::all_of(v.begin(), v.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      });
      if (ok) Post.Extension = v;
    } else if (key == "units") {
      if (v == "mm") Post.Units = TPostUnits::Mm;
      else if (v == "inch") Post.Units = TPostUnits::Inch;
      else if (v == "um") Post.Units = TPostUnits::Micron;
      else ok = false;
    } else if (key == "decimals") ok = ParseInt(v, 0, 6, Post.Axis.Decimals);
    else if (key == "decimals_a") ok = ParseInt(v, 0, 6, Post.AxisA.Decimals);
    else if (key == "decimals_feed") ok = ParseInt(v, 0, 6, Post.Feed.Decimals);
    else if (key == "leading_zero") {
      bool b = true;
      ok = ParseYesNo(v, b);
      Post.Axis.LeadingZero = Post.AxisA.LeadingZero = Post.Feed.LeadingZero = b;
    } else if (key == "decimal_point") {
      if (v == "always" || v == "needed")
        Post.Axis.AlwaysPoint = Post.AxisA.AlwaysPoint = Post.Feed.AlwaysPoint = v == "always";
      else ok = false;
    } else if (key == "line_numbers") {
      if (v == "none" || v == "N") Post.LineNumbers = v == "N";
      else ok = false;
    } else if (key == "line_start") ok = ParseLong(v, 0, 999999999, Post.LineStart);
    else if (key == "line_step") ok = ParseLong(v, 1, 1000000, Post.LineStep);
    else if (key == "comment") {
      if (v == "paren") Post.Comment = TCommentStyle::Paren;
      else if (v == "semicolon") Post.Comment = TCommentStyle::Semicolon;
      else if (v == "none") Post.Comment = TCommentStyle::None;
      else ok = false;
    } else if (key == "rapid") ok = GoodWord(v) && (Post.Rapid = v, true);
    else if (key == "linear") ok = GoodWord(v) && (Post.Linear = v, true);
    else if (key == "arc_cw") ok = GoodWord(v) && (Post.ArcCw = v, true);
    else if (key == "arc_ccw") ok = GoodWord(v) && (Post.ArcCcw = v, true);
    else if (key == "arcs") {
      if (v == "ij") Post.Arcs = TArcForm::IjRelative;
      else if (v == "ij_absolute") Post.Arcs = TArcForm::IjAbsolute;
      else if (v == "r") Post.Arcs = TArcForm::Radius;
      else if (v == "none") Post.Arcs = TArcForm::None;
      else ok = false;
    } else if (key == "arc_max_angle") ok = ParseReal(v, 1, 360, Post.ArcMaxAngle);
    else if (key == "helical_arcs") ok = ParseYesNo(v, Post.HelicalArcs);
    else if (key == "chord_tolerance") ok = ParseReal(v, 1e-5L, 1, Post.ChordTolerance);
    else if (key == "feed") {
      Post.FeedBlock.clear();
      if (v != "word") {
        ok = GoodTemplate(v) && v.find("{F}") != std::string::npos;
        if (ok) Post.FeedBlock.push_back(v);
      }
    } else if (key == "feed_unit") {
      if (v == "per_minute" || v == "per_second") Post.FeedPerMinute = v == "per_minute";
      else ok = false;
    } else if (key == "modal") ok = ParseYesNo(v, Post.Modal);
    else if (key == "axis_a") {
      if (v == "none") Post.AxisALetter.clear();
      else ok = v.size() == 1 && v[0] >= 'A' && v[0] <= 'Z' && (Post.AxisALetter = v, true);
    } else if (key == "tapping") {
      if (v == "none") Post.Tapping.clear();
      else ok = GoodWord(v) && (Post.Tapping = v, true);
    } else return "unknown key \"" + key + "\"";
    return ok ? "" : "bad value \"" + v + "\" of " + key;
  }
};

}  // namespace

bool ParsePostLines(const std::string& file, const std::vector<std::string>& lines, TPost& post,
                    std::string& error) {
  TPost result = post;
  TKeyReader reader{result, {}};
  int arcLine = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trim(lines[i]);
    if (line.empty() || line[0] == '#') continue;
    const std::string where = "Err:Bad post file " + file + " line " + std::to_string(i + 1) + ": ";
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      error = where + "no \"=\"";
      return false;
    }
    const std::string key = Trim(std::string_view(line).substr(0, eq));
    const std::string reason = reader.Take(key, Trim(std::string_view(line).substr(eq + 1)));
    if (!reason.empty()) {
      error = where + reason;
      return false;
    }
    if (key == "arcs" || key == "arc_max_angle") arcLine = static_cast<int>(i + 1);
  }
  // A radius names two arcs of the same chord, a short and a long one: half a turn or more is
  // ambiguous.
  if (result.Arcs == TArcForm::Radius && result.ArcMaxAngle >= 180) {
    error = "Err:Bad post file " + file + " line " + std::to_string(arcLine) +
            ": arcs by radius need arc_max_angle below 180";
    return false;
  }
  result.Name = post.Name;
  post = result;
  return true;
}

std::string PostFolder(const std::string& programDir) { return programDir + "/POST"; }

bool ReadPostFile(const std::string& path, TPost& post, std::string& error) {
  std::vector<std::string> lines;
  std::string reason;
  const std::string file = fs::path(path).filename().string();
  if (!ReadTextLines(path, lines, MaxPostBytes, &reason)) {
    error = "Err:Bad post file " + file + ": " + reason;
    return false;
  }
  TPost read;
  read.Name = fs::path(path).stem().string();
  if (!ParsePostLines(file, lines, read, error)) return false;
  post = read;
  return true;
}

std::vector<TPost> LoadPosts(const std::string& programDir) {
  std::vector<std::string> paths;
  std::error_code ec;
  for (auto it = fs::directory_iterator(PostFolder(programDir), ec); !ec && it != fs::end(it); it.increment(ec)) {
    if (it->path().extension() == ".post") paths.push_back(it->path().string());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<TPost> posts;
  for (const std::string& path : paths) {
    TPost post;
    std::string error;
    if (ReadPostFile(path, post, error)) posts.push_back(post);
    else Log(error);
  }
  return posts;
}

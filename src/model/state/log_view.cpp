// The log viewer's lines: colours by category, indentation by the phases that open and close.
#include "model/state/log_view.h"

#include <algorithm>

#include "model/geom/geometry.h"

namespace {

constexpr TColor Red = 0x0000FF;
constexpr TColor Orange = 0x00BBFF;
constexpr TColor Yellow = 0x00FFFF;
constexpr TColor Fuchsia = 0xFF00FF;
constexpr TColor Aqua = 0xFFFF00;
constexpr TColor Lime = 0x00FF00;

// A phase opens after "START" beyond the sixth character and closes with "END" from the seventh on,
// so that a message beginning with either word does not count.
constexpr size_t WordFrom = 6;

// "[hh:nn:ss.zzz] " and the text after it; an entry without a time stamp is all text.
void SplitEntry(std::string_view entry, std::string_view& time, std::string_view& text) {
  const size_t end = entry.size() > 1 && entry.front() == '[' ? entry.find("] ") : std::string_view::npos;
  time = end == std::string_view::npos ? std::string_view() : entry.substr(0, end + 2);
  text = entry.substr(time.size());
}

// "Sys:", "Usr:", "Err:" ...: three letters and a colon; empty when the text has none.
std::string_view CategoryOf(std::string_view text) {
  if (text.size() < 4 || text[3] != ':') return {};
  for (size_t i = 0; i < 3; ++i) {
    const char c = text[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return {};
  }
  return text.substr(0, 4);
}

bool Shown(const TLogView& view, const std::string& upper) {
  return !view.Options.ErrorsOnly || upper.find("ERR:") != std::string::npos;
}

TLogViewLine LineOf(TLogView& view, const std::string& entry) {
  std::string_view time, text;
  SplitEntry(entry, time, text);
  const std::string upper = UpCaseText(std::string(text));
  if (upper.find("-----[") != std::string::npos) {
    view.Depth = 0;
  } else if (upper.find("END", WordFrom) != std::string::npos || upper.find("CLOSE") != std::string::npos) {
    view.Depth = std::max(view.Depth - 1, 0);
  }
  const std::string_view category = CategoryOf(text);
  TLogViewLine line;
  if (view.Options.ShowTime) line.Text = std::string(time);
  line.Text += std::string(category);
  if (view.Options.Indent) line.Text += std::string(static_cast<size_t>(view.Depth), ' ');
  line.Text += std::string(text.substr(category.size()));
  line.Color = LogEntryColor(entry);
  if (upper.find("START", WordFrom) != std::string::npos || upper.find("OPEN") != std::string::npos) {
    view.Depth += 1;
  }
  return line;
}

void KeepLimit(TLogView& view) {
  const size_t limit = static_cast<size_t>(std::max(view.Limit, 0));
  while (view.Lines.size() > limit) view.Lines.pop_front();
}

}  // namespace

std::string LogViewCaption(int limit) {
  return "SysLog (" + std::to_string(limit) + ")";
}

TColor LogEntryColor(std::string_view entry) {
  const std::string upper = UpCaseText(std::string(entry));
  const std::pair<const char*, TColor> categories[] = {
      {"ERR:", Red}, {"USR:", Orange}, {"OPS:", Yellow}, {"CAM:", Fuchsia}, {"OUT:", Aqua}};
  for (const auto& [category, color] : categories) {
    if (upper.find(category) != std::string::npos) return color;
  }
  return Lime;
}

void LogViewFill(TLogView& view, const std::vector<std::string>& entries) {
  view.Lines.clear();
  view.Depth = 0;
  for (const std::string& entry : entries) LogViewAppend(view, entry);
}

bool LogViewAppend(TLogView& view, const std::string& entry) {
  std::string_view time, text;
  SplitEntry(entry, time, text);
  if (!Shown(view, UpCaseText(std::string(text)))) return false;
  view.Lines.push_back(LineOf(view, entry));
  KeepLimit(view);
  return true;
}

// The import report's counting and its lines.
#include "exchange/import_report.h"

#include "model/state/log.h"

namespace {

// Names come from the file: past this many, the rest are counted together, so that a file of
// endless invented kinds neither grows the report nor slows the search.
constexpr size_t MaxNames = 64;
constexpr const char* OtherNames = "others";

template <class T>
T& Entry(std::vector<T>& list, const std::string& name) {
  for (T& e : list)
    if (e.Name == name) return e;
  if (list.size() >= MaxNames && name != OtherNames) return Entry(list, OtherNames);
  list.push_back(T{});
  list.back().Name = name;
  return list.back();
}

std::string CountList(const std::vector<TNamedCount>& list) {
  std::string out;
  for (const TNamedCount& e : list) {
    if (!out.empty()) out += ", ";
    out += e.Name + " " + std::to_string(e.Count);
  }
  return out;
}

}  // namespace

TImportKind& ReportKind(TImportReport& report, const std::string& kind) {
  return Entry(report.Kinds, kind);
}

void ReportCount(std::vector<TNamedCount>& list, const std::string& name, int64_t count) {
  Entry(list, name).Count += count;
}

void ReportDropped(TImportReport& report, const std::string& kind, const std::string& why) {
  ReportCount(report.Dropped, kind + ": " + why);
}

bool ReportWorthShowing(const TImportReport& report) {
  return !report.Dropped.empty() || !report.PassedOver.empty() || !report.Fonts.empty();
}

std::vector<std::string> ImportReportLines(const TImportReport& report) {
  std::vector<std::string> lines;
  for (const TImportKind& k : report.Kinds)
    lines.push_back(k.Name + " read " + std::to_string(k.Read) + ", made " + std::to_string(k.Made));
  if (lines.empty() && report.PassedOver.empty()) lines.push_back("nothing read");
  if (report.Merged > 0) lines.push_back("vertices merged by the input filter " + std::to_string(report.Merged));
  for (const TNamedCount& d : report.Dropped) lines.push_back("dropped " + d.Name + " (" + std::to_string(d.Count) + ")");
  if (!report.PassedOver.empty()) lines.push_back("passed over: " + CountList(report.PassedOver));
  for (const TImportLayer& l : report.Layers)
    lines.push_back("layer " + l.Name + " -> " + std::to_string(l.Layer));
  for (const TNamedCount& f : report.Fonts)
    lines.push_back("font replaced " + f.Name + " (" + std::to_string(f.Count) + ")");
  if (report.Curves > 0) lines.push_back("curves approximated " + std::to_string(report.Curves));
  if (!report.Colours.empty()) lines.push_back("colours: " + CountList(report.Colours));
  lines.insert(lines.end(), report.Notes.begin(), report.Notes.end());
  return lines;
}

void LogImportReport(const TImportReport& report) {
  for (const std::string& line : ImportReportLines(report)) Log("Sys:Import report: " + line);
}

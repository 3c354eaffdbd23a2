// What an import read, made, merged, dropped and passed over: filled by every reader, logged after
// every import and shown when something was lost.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Counts kept in the order their names first appeared.
struct TNamedCount {
  std::string Name;  // UTF-8
  int64_t Count = 0;
};

struct TImportKind {
  std::string Name;  // the file's kind name ("LINE", "TEXT")
  int64_t Read = 0;  // entities of the kind met
  int64_t Made = 0;  // records they made
};

struct TImportLayer {
  std::string Name;  // the file's layer name, UTF-8
  int Layer = 0;     // the drawing layer it went to
};

struct TImportReport {
  std::vector<TImportKind> Kinds;
  int64_t Merged = 0;                  // vertices merged by the input filter
  std::vector<TNamedCount> Dropped;    // "ARC: angle above 360" -> count
  std::vector<TNamedCount> PassedOver; // kinds the reader does not take
  std::vector<TImportLayer> Layers;
  std::vector<TNamedCount> Fonts;      // "ARIALX -> KF01.SHP" -> texts
  int64_t Curves = 0;                  // curves replaced by arcs or straight segments
  std::vector<TNamedCount> Colours;    // "stroke #ff0000" -> elements made
  std::vector<std::string> Notes;      // what the reader assumed ("scale 0.2645 mm per user unit")
};

// The kind's entry, added on first use.
TImportKind& ReportKind(TImportReport& report, const std::string& kind);
// Adds count to the entry of name, added on first use.
void ReportCount(std::vector<TNamedCount>& list, const std::string& name, int64_t count = 1);
void ReportDropped(TImportReport& report, const std::string& kind, const std::string& why);

// Whether the user should see the report: something dropped, passed over or replaced.
bool ReportWorthShowing(const TImportReport& report);
// The report as lines without the log prefix; one line saying so when nothing was read.
std::vector<std::string> ImportReportLines(const TImportReport& report);
// Logs each line as "Sys:Import report: " + line.
void LogImportReport(const TImportReport& report);

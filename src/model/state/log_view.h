// The log viewer's model ("SysLog (800)"): which log entries it shows, in which colour, with which
// indentation; the window in src/ui only draws the lines.
#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "model/state/glob.h"

struct TLogViewOptions {
  bool ShowTime = true;     // "Čas": the entry's time stamp first
  bool Indent = true;       // "Odsazení": the message indented by the phases open around it
  bool ErrorsOnly = false;  // only entries with "Err:" (in any letter case)
};

struct TLogViewLine {
  std::string Text;
  TColor Color = 0;  // 0x00BBGGRR
};

struct TLogView {
  TLogViewOptions Options;
  int Limit = 800;  // at most this many lines (Glob.MaxShowLogCount; below 0 counts as 0)
  int Depth = 0;    // the indentation of the next line, never below 0
  std::deque<TLogViewLine> Lines;
};

// "SysLog (" + limit + ")".
std::string LogViewCaption(int limit);

// By the entry's category, tested in upper case anywhere in it: "ERR:" red, "USR:" orange
// (0x00BBFF), "OPS:" yellow, "CAM:" fuchsia, "OUT:" aqua, anything else lime.
TColor LogEntryColor(std::string_view entry);

// The view rebuilt from entries (oldest first, "[hh:nn:ss.zzz] text" as the ring holds them): the
// indentation followed from the first entry on, the last Limit lines kept.
void LogViewFill(TLogView& view, const std::vector<std::string>& entries);

// One new entry: its line added and the oldest line dropped beyond Limit. False when the view does
// not show the entry (the "Err:" view).
bool LogViewAppend(TLogView& view, const std::string& entry);

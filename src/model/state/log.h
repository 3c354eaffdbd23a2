// The program log: categorised one-line entries in a ring, saved to Logs/ at shutdown.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr int DefaultLogSize = 9999;

struct TLogRing {
  std::vector<std::string> Entries;  // "[hh:nn:ss.zzz] text"; empty = never written
  int WriteIndex = 0;
  std::string LastLogLine;
  bool FlushMode = false;
  // Called with each stored entry as it is written (quillmark-cli --log, the log viewer).
  std::function<void(const std::string&)> Echo;
  // Called likewise while the log viewer is open.
  std::function<void(const std::string&)> Viewer;
};

// text with its control characters shown as "\xNN" (hexadecimal, upper case): C0 controls but the
// tab (grids are logged as tab-separated rows), DEL, and the C1 controls U+0080..U+009F. Text quoted
// from files or typed input thus never reaches a terminal or the log as a control sequence.
std::string PrintableText(std::string_view text);

// Appends one entry: "[" + local time "hh:nn:ss.zzz" + "] " + text, text made printable. The text "FirstEntry" stores
// the date line "-----[yyyy-mm-dd]-----" and saves the ring after every entry from then until an
// entry containing "System init End", so that a failed start-up still leaves its log file.
void Log(const std::string& text);
// Writes the ring, oldest first, to ProgramDir/Logs/Quillmark-<build>.log (Windows-1250, CR LF).
// False when there is no program folder yet or the file cannot be written; outside the start-up
// the failure is also logged as an "Err:" line.
bool SaveLog();
// Sizes the ring to count entries (at least 1), keeping the newest entries in order.
void SetLogSize(int count);
// The saved form of the ring: entries oldest first, one per line.
std::vector<std::string> LogEntriesInOrder();
// The log file of this build under the program folder.
std::string LogFilePath();

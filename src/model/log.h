// The program log: categorised one-line entries in a ring, saved to Logs/ at shutdown.
#pragma once
#include <functional>
#include <string>
#include <vector>

constexpr int DefaultLogSize = 9999;

struct TLogRing {
  std::vector<std::string> Entries;  // "[hh:nn:ss.zzz] text"; empty = never written
  int WriteIndex = 0;
  std::string LastLogLine;
  bool FlushMode = false;
  // Called with each stored entry as it is written (quillmark-cli --log, the log viewer).
  std::function<void(const std::string&)> Echo;
};

// Appends one entry: "[" + local time "hh:nn:ss.zzz" + "] " + text.
void Log(const std::string& text);
// Writes the ring, oldest first, to ProgramDir/Logs/Quillmark-<build>.log.
bool SaveLog();
void SetLogSize(int count);
// The saved form of the ring: entries oldest first, one per line.
std::vector<std::string> LogEntriesInOrder();

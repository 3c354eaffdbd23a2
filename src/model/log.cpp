// The program log: the ring of entries, their time stamps and the log file.
#include "model/log.h"

#include <algorithm>
#include <cstdio>

#include "model/state.h"
#include "platform/text_files.h"

#ifndef QM_BUILD_ID
#define QM_BUILD_ID "dev"
#endif

namespace {

// Big enough for any program run, small enough never to be a memory problem.
constexpr int MaxLogSize = 1000000;

std::string TimeText(const TLocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", t.Hour, t.Minute, t.Second, t.Millisecond);
  return text;
}

// ISO dates: the log is read on machines of every locale.
std::string DateText(const TLocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.Year, t.Month, t.Day);
  return text;
}

}  // namespace

void Log(const std::string& text) {
  TLogRing& ring = Glob.LogRing;
  if (ring.Entries.empty()) SetLogSize(DefaultLogSize);
  if (text.find("System init End") != std::string::npos) ring.FlushMode = false;

  const TLocalTime now = MainVars.Ports.Clock->Now();
  std::string body = text;
  if (text == "FirstEntry") {
    ring.FlushMode = true;
    body = "-----[" + DateText(now) + "]-----";
  }
  std::string& entry = ring.Entries[ring.WriteIndex];
  entry = "[" + TimeText(now) + "] " + body;
  ring.WriteIndex = (ring.WriteIndex + 1) % static_cast<int>(ring.Entries.size());
  ring.LastLogLine = text;
  if (ring.Echo) ring.Echo(entry);
  if (ring.FlushMode) SaveLog();
}

std::vector<std::string> LogEntriesInOrder() {
  const TLogRing& ring = Glob.LogRing;
  std::vector<std::string> lines;
  const int size = static_cast<int>(ring.Entries.size());
  for (int i = 0; i < size; ++i) {
    const std::string& entry = ring.Entries[(ring.WriteIndex + i) % size];
    if (!entry.empty()) lines.push_back(entry);
  }
  return lines;
}

void SetLogSize(int count) {
  count = std::clamp(count, 1, MaxLogSize);
  std::vector<std::string> kept = LogEntriesInOrder();
  if (static_cast<int>(kept.size()) > count) kept.erase(kept.begin(), kept.end() - count);
  TLogRing& ring = Glob.LogRing;
  ring.WriteIndex = static_cast<int>(kept.size()) % count;
  kept.resize(count);
  ring.Entries = std::move(kept);
}

std::string LogFilePath() {
  return ProgramFilePath(Glob.ProgramDir, std::string("\\Logs\\Quillmark-") + QM_BUILD_ID + ".log");
}

bool SaveLog() {
  if (Glob.ProgramDir.empty()) return false;
  const std::string path = LogFilePath();
  std::string error;
  const std::string folder = path.substr(0, path.find_last_of('/'));
  bool saved = MakeDirs(folder);
  if (!saved) {
    error = "cannot create " + folder;
  } else {
    saved = WriteTextLinesAtomic(path, LogEntriesInOrder(), &error);
  }
  // While flushing, every entry saves again: logging the failure would only repeat it.
  if (!saved && !Glob.LogRing.FlushMode) Log("Err:Save log FAILED (" + error + ")");
  return saved;
}

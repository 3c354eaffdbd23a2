// The program log: the ring of entries, their time stamps and the log file.
#include "model/state/log.h"

#include <algorithm>
#include <cstdio>

#include "model/state/state.h"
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

void AppendHex(std::string& out, unsigned char byte) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  out += "\\x";
  out += Digits[byte >> 4];
  out += Digits[byte & 15];
}

// The length of a control character at text[i] (1 for C0 and DEL, 2 for a C1 in UTF-8), else 0.
size_t ControlAt(std::string_view text, size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return 1;
  if (byte == 0xC2 && i + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if (next >= 0x80 && next <= 0x9F) return 2;
  }
  return 0;
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  size_t done = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t length = ControlAt(text, i);
    if (length == 0) continue;
    out.append(text.substr(done, i - done));
    AppendHex(out, static_cast<unsigned char>(text[i + length - 1]));
    done = i + length;
    i = done - 1;
  }
  if (done == 0) return std::string(text);
  out.append(text.substr(done));
  return out;
}

void Log(const std::string& text) {
  TLogRing& ring = Glob.LogRing;
  if (ring.Entries.empty()) SetLogSize(DefaultLogSize);
  if (text.find("System init End") != std::string::npos) ring.FlushMode = false;

  const TLocalTime now = MainVars.Ports.Clock->Now();
  std::string body = PrintableText(text);
  if (text == "FirstEntry") {
    ring.FlushMode = true;
    body = "-----[" + DateText(now) + "]-----";
  }
  std::string& entry = ring.Entries[ring.WriteIndex];
  entry = "[" + TimeText(now) + "] " + body;
  ring.WriteIndex = (ring.WriteIndex + 1) % static_cast<int>(ring.Entries.size());
  ring.LastLogLine = body;
  if (ring.Echo) ring.Echo(entry);
  if (ring.Viewer) ring.Viewer(entry);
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

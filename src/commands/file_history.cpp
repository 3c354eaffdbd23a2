// The file history: its file, its order and the list it shows.
#include "commands/file_history.h"

#include <algorithm>
#include <filesystem>

#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

// A history file holds at most 100 paths; anything this large is not one.
constexpr size_t MaxFileHistBytes = size_t(1) << 22;

// Each non-empty line of the file through AddToFileHist; false when it cannot be read.
bool AddFileLines(const std::string& path) {
  std::vector<std::string> lines;
  if (!ReadTextLines(path, lines, MaxFileHistBytes)) return false;
  for (const std::string& line : lines) {
    if (!line.empty()) AddToFileHist(line);
  }
  return true;
}

}  // namespace

std::string FileHistPath() {
  return ProgramFilePath(Glob.ProgramDir, "\\FileHist");
}

void FileToFileHist(const std::string& path) {
  Log("Sys:Load file history Start");
  if (!AddFileLines(path)) Log("Err:Load file history FAILED, file not found");
  Log("Sys:Load file history End");
}

void AddToFileHist(const std::string& path) {
  std::vector<std::string>& hist = Glob.FileHist;
  hist.erase(std::remove(hist.begin(), hist.end(), path), hist.end());
  const size_t limit = static_cast<size_t>(std::max(Glob.MaxFileHist, 1));
  while (hist.size() >= limit) hist.erase(hist.begin());
  hist.push_back(path);
}

bool SaveFileHist(bool readAtStart) {
  if (Glob.ProgramDir.empty()) return false;
  if (!readAtStart) {
    const std::vector<std::string> added = std::move(Glob.FileHist);
    Glob.FileHist.clear();
    AddFileLines(FileHistPath());
    for (const std::string& path : added) AddToFileHist(path);
  }
  std::string error;
  if (WriteTextLinesAtomic(FileHistPath(), Glob.FileHist, &error)) return true;
  Log("Err:Save file history FAILED (" + FileHistPath() + ": " + error + ")");
  return false;
}

std::vector<std::string> FileHistToEdit(bool fullPath) {
  std::vector<std::string> items;
  for (auto entry = Glob.FileHist.rbegin(); entry != Glob.FileHist.rend(); ++entry) {
    const std::string prefix = FileExists(*entry) ? "" : MissingFilePrefix;
    items.push_back(prefix + (fullPath ? *entry : std::filesystem::path(*entry).filename().string()));
  }
  return items;
}

int FileHistEntry(int item) {
  const int count = static_cast<int>(Glob.FileHist.size());
  return item < 0 || item >= count ? -1 : count - 1 - item;
}

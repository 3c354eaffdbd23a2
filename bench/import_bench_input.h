// What the import benchmarks share: their generated input read once, and the peak memory they report.
#pragma once
#include <sys/resource.h>

#include <string>

#include "platform/text_files.h"

// The whole file, read on first use and kept for the program's run; a program reads one input.
inline const std::string& BenchInput(const char* path) {
  static const std::string bytes = [path] {
    std::string b;
    ReadFileBytes(path, b);
    return b;
  }();
  return bytes;
}

inline double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

// A fresh temporary program folder for each test, removed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "model/state/state.h"
#include "platform/text_files.h"

class TempHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/qm_shell_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    Home = name;
  }
  void TearDown() override {
    MainVars.Ports = DefaultPorts();
    Glob.LogRing.Echo = nullptr;
    std::system(("rm -rf '" + Home + "'").c_str());
  }

  // The log entries' texts, without their time stamps.
  static std::vector<std::string> LogTexts() {
    std::vector<std::string> texts;
    for (const std::string& entry : LogEntriesInOrder()) texts.push_back(entry.substr(entry.find("] ") + 2));
    return texts;
  }

  std::string Home;
};

// True when every one of wanted occurs in lines, in this order (other lines may come between).
inline ::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& wanted) {
  size_t next = 0;
  for (const std::string& line : lines) {
    if (next < wanted.size() && line.find(wanted[next]) != std::string::npos) ++next;
  }
  if (next == wanted.size()) return ::testing::AssertionSuccess();
  std::string all;
  for (const std::string& line : lines) all += "\n  " + line;
  return ::testing::AssertionFailure() << "missing \"" << wanted[next] << "\" (in order) in:" << all;
}

// Fresh settings with the default materials, tool types and tools for each test, the log and the
// messages recorded.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cam/tool_defaults.h"
#include "model/state/state.h"

struct TMessageDialogs : TDialogHost {
  std::vector<std::string> Messages;
  void Message(const std::string& text) override { Messages.push_back(text); }
};

class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGlobDefaults(Glob);
    MainVars = TMainVars{};
    MainVars.Ports.Dialogs = &Dialogs;
    Glob.LogRing.Echo = [this](const std::string& entry) { Logged.push_back(entry.substr(entry.find("] ") + 2)); };
    InitMaterial();
    InitToolType();
    InitTool();
    Logged.clear();
  }
  void TearDown() override {
    Glob.LogRing.Echo = nullptr;
    MainVars = TMainVars{};
  }
  bool LoggedLine(const std::string& line) const {
    for (const std::string& entry : Logged) {
      if (entry == line) return true;
    }
    return false;
  }

  TMessageDialogs Dialogs;
  std::vector<std::string> Logged;
};

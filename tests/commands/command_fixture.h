// A fresh editor with the default command table for each test, driven by typed lines, with the log
// and the dialogs recorded.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "commands/comset_file.h"
#include "commands/dispatcher.h"
#include "model/records/pline_builder.h"
#include "model/records/records.h"
#include "model/state/state.h"

struct TRecordingUi : TUiHost {
  int Closes = 0;
  void CloseMainWindow() override { Closes++; }
};

struct TRecordingDialogs : TDialogHost {
  std::vector<std::string> Messages;
  std::string TextTitle, Text;
  void Message(const std::string& text) override { Messages.push_back(text); }
  void ShowText(const std::string& title, const std::string& text) override {
    TextTitle = title;
    Text = text;
  }
};

// Types a line and presses Enter; ":esc" presses Escape instead.
inline void Type(const std::string& line) {
  if (line == ":esc") {
    EscapeKey();
    return;
  }
  TypeText(line);
  EnterKey();
}

inline void TypeAll(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Type(line);
}

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArenaReset();
    SetGlobDefaults(Glob);
    MainVars = TMainVars{};
    MainVars.Ports.Ui = &Ui;
    MainVars.Ports.Dialogs = &Dialogs;
    ASSERT_TRUE(InitPlineBuilder());
    SetComTableDefaults();
    ResetCommandState();
    Glob.LogRing.Echo = [this](const std::string& entry) {
      Logged.push_back(entry.substr(entry.find("] ") + 2));
    };
    Home = std::filesystem::path(testing::TempDir()) /
           ("qm_commands_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(Home);
    std::filesystem::create_directories(Home);
    Glob.ProgramDir = Home.string();
  }
  void TearDown() override {
    Glob.LogRing.Echo = nullptr;
    MainVars = TMainVars{};
    ArenaReset();
    std::filesystem::remove_all(Home);
  }

  // Writes ComSet.cfg in the program folder as raw bytes (CR LF added) and loads it.
  void LoadComSetBytes(const std::vector<std::string>& lines) {
    std::ofstream file(ComSetPath(), std::ios::binary);
    for (const std::string& line : lines) file << line << "\r\n";
    file.close();
    ASSERT_TRUE(LoadComSet());
    Logged.clear();
  }

  static std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  // The records of the drawing list in order.
  static std::vector<Adr> Drawing() {
    std::vector<Adr> recs;
    for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) recs.push_back(rec);
    return recs;
  }

  TRecordingUi Ui;
  TRecordingDialogs Dialogs;
  std::vector<std::string> Logged;
  std::filesystem::path Home;
};

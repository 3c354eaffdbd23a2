// A fresh editor state, a fixed clock and a scratch folder for each drawing-file test, with helpers
// that build drawings and read files.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/golden.h"
#include "document/kdf_reader.h"
#include "document/kdf_writer.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "platform/font_service.h"
#include "text/font_table.h"

// Saves are dated 24.12.2024 15:30:45 whenever they run.
struct TFixedClock : TClock {
  TLocalTime Now() const override { return TLocalTime{2024, 12, 24, 15, 30, 45, 0}; }
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The build label of a drawing file's version line replaced by "<build>", so that golden files do
// not depend on the build.
inline std::string WithBuildPlaceholder(const std::string& file) {
  if (file.rfind(KdfVersionLine, 0) != 0) return file;
  return KdfVersionLine + std::string("<build>") + file.substr(file.find("\r\n"));
}

// Compares a drawing file, its build label replaced, with the golden file tests/data/kdf/NAME.
inline void ExpectGolden(const std::string& name, const std::string& file) {
  ExpectGoldenBytes(std::string(QM_TEST_DATA_DIR) + "/kdf/" + name, WithBuildPlaceholder(file));
}

inline std::string GoldenFile(const std::string& name) {
  return ReadBytes(std::string(QM_TEST_DATA_DIR) + "/kdf/" + name);
}

class KdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArenaReset();
    SetGlobDefaults(Glob);
    MainVars = TMainVars{};
    MainVars.Ports.Clock = &Clock;
    MainVars.Ports.Fonts = Fonts.get();
    ASSERT_TRUE(InitPlineBuilder());
    FontFreeMem();
    ASSERT_TRUE(LoadInternalFont());
    Glob.LogRing.Echo = [this](const std::string& entry) {
      Logged.push_back(entry.substr(entry.find("] ") + 2));
    };
    char name[] = "/tmp/qm_kdf_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    Dir = name;
  }
  void TearDown() override {
    Glob.LogRing.Echo = nullptr;
    FontFreeMem();
    MainVars = TMainVars{};
    ArenaReset();
    std::system(("rm -rf '" + Dir + "'").c_str());
  }

  // The drawing as saved now, its build label replaced (golden files hold it so).
  static std::string Saved() { return WithBuildPlaceholder(DrawingFileText(true, false)); }

  // Reads file's bytes into the drawing list as OPEN would (operation links kept).
  static void Read(const std::string& file) {
    Osy max{-1000000, -1000000}, min{1000000, 1000000};
    ReadKdfObjects(file, MainVars.DataStart, MainVars.DataEnd, max, min, true);
  }

  // Reads file into a fresh drawing and gives what it saves as.
  static std::string Resaved(const std::string& file) {
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    Glob.OpLinks.clear();
    Read(file);
    return Saved();
  }

  static std::vector<Adr> Drawing() {
    std::vector<Adr> recs;
    for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) recs.push_back(rec);
    return recs;
  }

  bool LoggedWith(const std::string& part) const {
    for (const std::string& line : Logged) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  TFixedClock Clock;
  // The tests' fixed font folder, for texts in faces.
  std::unique_ptr<TFontService> Fonts = NewFreeTypeFontService(QM_TEST_FONTS_CONF);
  std::vector<std::string> Logged;
  std::string Dir;
};

// Equal files, or the first line in which they differ.
inline ::testing::AssertionResult SameFile(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::istringstream a(actual), e(expected);
  std::string lineA, lineE;
  for (int n = 1;; ++n) {
    const bool moreA = bool(std::getline(a, lineA)), moreE = bool(std::getline(e, lineE));
    if (lineA != lineE || moreA != moreE) {
      return ::testing::AssertionFailure() << "line " << n << " is\n  " << (moreA ? lineA : "(none)")
                                           << "\ninstead of\n  " << (moreE ? lineE : "(none)");
    }
  }
}

// A drawing file of the given record lines (CR LF added), between the header and EOF.
inline std::string KdfFile(const std::vector<std::string>& objectLines, const std::string& eol = "\r\n") {
  std::string file =
      "Ver=2.5 beta 10 test" + eol + "Date=01.01.2024" + eol + "Time=10:00:00" + eol + "OBJECTS" + eol;
  for (const std::string& line : objectLines) file += line + eol;
  return file + "ENDOBJECTS" + eol + "EOF" + eol;
}

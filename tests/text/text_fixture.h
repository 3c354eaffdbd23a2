// A fresh font table and log for each test, fonts made from byte rows, and a sink that records.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/records/pline_builder.h"
#include "model/state/state.h"
#include "text/font_table.h"
#include "text/shp_interpreter.h"

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArenaReset();
    MainVars = TMainVars{};
    SetGlobDefaults(Glob);
    FontFreeMem();
    ASSERT_TRUE(InitPlineBuilder());
    Glob.LogRing.Echo = [this](const std::string& entry) {
      Logged.push_back(entry.substr(entry.find("] ") + 2));
    };
    Dir = std::filesystem::path(testing::TempDir()) /
          ("qm_text_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override {
    Glob.LogRing.Echo = nullptr;
    FontFreeMem();
    MainVars = TMainVars{};
    ArenaReset();
    std::filesystem::remove_all(Dir);
  }

 public:
  // Puts a font into the table directly: shape number -> its bytes. Shape 0 is added with a
  // capital height of 10 when not given.
  static const TFontSlot* InstallFont(const std::string& name,
                                      std::vector<std::pair<int, std::vector<uint8_t>>> shapes) {
    TFontSlot parsed;
    parsed.Data.resize(ShapeCount);
    parsed.Data[0] = {10, 0};
    for (auto& [number, bytes] : shapes) {
      parsed.Len[number] = uint16_t(bytes.size());
      parsed.Data[number] = bytes;
    }
    TFontSlot* slot = ChooseFontSlot(name);
    StoreShapes(*slot, name, parsed);
    return slot;
  }

  // A text of height 10 in font "T.SHP" at the origin: with the capital height 10, one font unit
  // is one drawing unit.
  static ParText Text(const std::string& characters, const std::string& font = "T.SHP") {
    ParText text = DefaultTextStyle(font);
    text.Vyska = 10;
    text.Text = characters;
    return text;
  }

 protected:
  void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  bool LoggedLine(const std::string& part) const {
    for (const std::string& line : Logged) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::string> Logged;
  std::filesystem::path Dir;
};

// What a sink was given, in order.
struct TStrokeEvent {
  enum TKind { ShapeStart, PenDown, PenUp, Jump, SubShape, ShapeEnd, Line, Arc } Kind;
  Osy A, B;          // Line: from, to; PenDown, ShapeStart, Jump: A
  TFontArc FontArc;  // Arc
};

class TRecordingSink : public TStrokeSink {
 public:
  // With arcs = false, arcs come as chords through Line like in the drawing modes.
  explicit TRecordingSink(bool arcs = true, Extended tolerance = 0.01L) : Arcs(arcs), Tolerance(tolerance) {}
  void ShapeStart(const Osy& t) override { Events.push_back({TStrokeEvent::ShapeStart, t, {}, {}}); }
  void PenDown(const Osy& t) override { Events.push_back({TStrokeEvent::PenDown, t, {}, {}}); }
  void PenUp() override { Events.push_back({TStrokeEvent::PenUp, {}, {}, {}}); }
  void Jump(const Osy& t, bool) override { Events.push_back({TStrokeEvent::Jump, t, {}, {}}); }
  void SubShapeCall() override { Events.push_back({TStrokeEvent::SubShape, {}, {}, {}}); }
  void ShapeEnd() override { Events.push_back({TStrokeEvent::ShapeEnd, {}, {}, {}}); }
  void Line(const Osy& from, const Osy& to, bool) override {
    Events.push_back({TStrokeEvent::Line, from, to, {}});
  }
  void Arc(const TStrokeXform& xf, const TFontArc& arc) override {
    if (!Arcs) {
      TStrokeSink::Arc(xf, arc);
      return;
    }
    Events.push_back({TStrokeEvent::Arc, xf.Apply(arc.From), xf.Apply(arc.End), arc});
  }
  Extended ChordTolerance() const override { return Tolerance; }

  std::vector<TStrokeEvent> Of(TStrokeEvent::TKind kind) const {
    std::vector<TStrokeEvent> out;
    for (const TStrokeEvent& e : Events) {
      if (e.Kind == kind) out.push_back(e);
    }
    return out;
  }

  bool Arcs;
  Extended Tolerance;
  std::vector<TStrokeEvent> Events;
};

inline void ExpectNear(const Osy& actual, const Osy& expected, Extended tolerance = 1e-12L) {
  EXPECT_NEAR(double(actual.x), double(expected.x), double(tolerance));
  EXPECT_NEAR(double(actual.y), double(expected.y), double(tolerance));
}

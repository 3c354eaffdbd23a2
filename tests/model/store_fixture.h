// A fresh arena and editor state for each test, with helpers that build and read record lists.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

// Counts what the core asks of the window.
struct TRecordingUi : TUiHost {
  int Redraws = 0, CommandLineChanges = 0, LayerPanelRefreshes = 0;
  std::vector<std::string> DebugText;
  void Redraw() override { Redraws++; }
  void CommandLineChanged() override { CommandLineChanges++; }
  void RefreshLayerPanel() override { LayerPanelRefreshes++; }
  void ShowDebugText(const std::vector<std::string>& lines) override { DebugText = lines; }
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArenaReset();
    MainVars = TMainVars{};
    MainVars.Ports.Ui = &Ui;
    SetGlobDefaults(Glob);  // every test starts from the start-up settings
  }
  void TearDown() override {
    MainVars = TMainVars{};
    SetGlobDefaults(Glob);
    ArenaReset();
  }

  // A point record at (x, 0) linked to the list.
  static Adr AddPoint(Adr& startAdr, Adr& endAdr, uint8_t layer = LayerOrig, Extended x = 0) {
    Adr rec = NewRecord(PointRecSize, KindPoint, layer);
    PutOsy(rec + OffPointPos, Osy{x, 0});
    return LinkRec(rec, startAdr, endAdr);
  }

  // A list of n points with x = 0 .. n-1, returned in order.
  static std::vector<Adr> AddPoints(int n, Adr& startAdr, Adr& endAdr) {
    std::vector<Adr> recs;
    for (int i = 0; i < n; i++) recs.push_back(AddPoint(startAdr, endAdr, LayerOrig, i));
    return recs;
  }

  // Makes the whole list one group and links the group to the target list.
  static Adr AddGroup(Adr& memberStart, Adr& memberEnd, Adr& startAdr, Adr& endAdr) {
    return LinkRec(GroupList(false, memberStart, memberEnd), startAdr, endAdr);
  }

  // A text record owning a group of one point, on the given layer.
  static Adr AddText(Adr& startAdr, Adr& endAdr, uint8_t layer) {
    Adr text = NewRecord(TextRecSize, KindText, layer);
    Adr memberStart = 0, memberEnd = 0;
    AddPoint(memberStart, memberEnd, layer);
    SetTextAdrGroup(text, GroupList(false, memberStart, memberEnd));
    return LinkRec(text, startAdr, endAdr);
  }

  TRecordingUi Ui;
};

// Checks a list in both directions: head and tail ends, every Next and every Prev.
inline void ExpectList(Adr startAdr, Adr endAdr, const std::vector<Adr>& expected) {
  std::vector<Adr> forward, backward;
  for (Adr rec = startAdr; rec != 0 && forward.size() <= expected.size(); rec = RecNext(rec))
    forward.push_back(rec);
  for (Adr rec = endAdr; rec != 0 && backward.size() <= expected.size(); rec = RecPrev(rec)) {
    backward.insert(backward.begin(), rec);
  }
  EXPECT_EQ(forward, expected) << "following Next";
  EXPECT_EQ(backward, expected) << "following Prev";
  if (!expected.empty()) {
    EXPECT_EQ(RecPrev(startAdr), 0);
    EXPECT_EQ(RecNext(endAdr), 0);
  } else {
    EXPECT_EQ(startAdr, 0);
    EXPECT_EQ(endAdr, 0);
  }
}

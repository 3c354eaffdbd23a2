// A fresh operation list over a fresh arena, with small records to name and the log recorded.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cam/op_list.h"
#include "cam/tool_defaults.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

class OpListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArenaReset();
    SetGlobDefaults(Glob);
    MainVars = TMainVars{};
    InitMaterial();
    InitToolType();
    InitTool();
    Glob.LogRing.Echo = [this](const std::string& entry) { Logged.push_back(entry.substr(entry.find("] ") + 2)); };
  }
  void TearDown() override {
    Glob.LogRing.Echo = nullptr;
    MainVars = TMainVars{};
    ArenaReset();
  }

  TOpList& List() { return MainVars.OpList; }

  // A point record appended to the drawing.
  static Adr Point(uint8_t layer = 1) {
    const Adr rec = NewRecord(PointRecSize, KindPoint, layer);
    LinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
    return rec;
  }
  // A group of n points appended to the drawing; members receives them.
  static Adr Group(int n, std::vector<Adr>& members) {
    const Adr group = NewRecord(GroupRecSize, KindGroup, 1);
    Adr start = 0, end = 0;
    for (int i = 0; i < n; ++i) members.push_back(LinkRec(NewRecord(PointRecSize, KindPoint, 1), start, end));
    SetGroupStart(group, start);
    SetGroupEnd(group, end);
    SetGroupCount(group, n);
    LinkRec(group, MainVars.DataStart, MainVars.DataEnd);
    return group;
  }
  // A committed operation at the end of the list.
  int AddOp(const std::string& name, int type = 1, int master = -1, int la1 = 1, int la2 = 0) {
    const int op = List().CamCnt++;
    TCamOp& rec = List().Cam[op];
    rec.Name = name;
    rec.OpType = type;
    rec.MasterOp = master;
    rec.La1 = la1;
    rec.La2 = la2;
    return op;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int op = 0; op < MainVars.OpList.CamCnt; ++op) names.push_back(MainVars.OpList.Cam[op].Name);
    return names;
  }
  static int DrawingCount() {
    int n = 0;
    for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) ++n;
    return n;
  }
  bool LoggedLine(const std::string& line) const {
    for (const std::string& entry : Logged) {
      if (entry == line) return true;
    }
    return false;
  }

  std::vector<std::string> Logged;
};

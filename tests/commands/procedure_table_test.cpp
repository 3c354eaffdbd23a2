// Tests of the procedure tables handed to plug-ins.
#include "commands/procedure_table.h"

#include <gtest/gtest.h>

#include <set>

#include "command_fixture.h"

namespace {

template <size_t N>
void ExpectNullExactly(const std::array<void*, N>& table, const std::set<int>& nulls, const char* name) {
  for (int k = 0; k < int(N); k++) EXPECT_EQ(table[size_t(k)] == nullptr, nulls.count(k) == 1) << name << " " << k;
}

TEST(ProcedureTablesTest, LengthsAndTheEntriesTheProgramLeavesNull) {
  const TProcTables& t = ProcTables();
  EXPECT_EQ(t.Global.size(), 66u);
  EXPECT_EQ(t.Point.size(), 12u);
  EXPECT_EQ(t.Pline.size(), 57u);
  EXPECT_EQ(t.Main.size(), 10u);
  EXPECT_EQ(t.Space.size(), 17u);
  EXPECT_EQ(t.Text.size(), 21u);
  EXPECT_EQ(t.Group.size(), 22u);
  ExpectNullExactly(t.Global, {52}, "Global");
  ExpectNullExactly(t.Point, {0}, "Point");
  ExpectNullExactly(t.Pline, {0}, "Pline");
  ExpectNullExactly(t.Main, {2, 3, 4, 5, 6, 7, 8, 9}, "Main");
  ExpectNullExactly(t.Space, {0}, "Space");
  ExpectNullExactly(t.Text, {5}, "Text");
  ExpectNullExactly(t.Group, {3}, "Group");
}

TEST(ProcedureTablesTest, TheOrderOfEveryTable) {
  const TProcTables& t = ProcTables();
  EXPECT_EQ(t.Global[0], reinterpret_cast<void*>(&NumText));
  EXPECT_EQ(t.Global[3], reinterpret_cast<void*>(&ParsePointReported));
  EXPECT_EQ(t.Global[45], reinterpret_cast<void*>(&SegCross));
  EXPECT_EQ(t.Global[47], reinterpret_cast<void*>(&ClipSegment));
  EXPECT_EQ(t.Global[48], reinterpret_cast<void*>(&DrawPointSymbol));
  EXPECT_EQ(t.Global[51], reinterpret_cast<void*>(&DrawOsnapMarker));
  EXPECT_EQ(t.Global[53], reinterpret_cast<void*>(&SelectAll));
  EXPECT_EQ(t.Global[65], reinterpret_cast<void*>(&HasKindOnLayer));
  EXPECT_EQ(t.Text[0], reinterpret_cast<void*>(&FontFreeMem));
  EXPECT_EQ(t.Text[1], reinterpret_cast<void*>(&LoadFont));
  EXPECT_EQ(t.Text[6], reinterpret_cast<void*>(&TextSelect));
  // Every Draw entry and Main 0 and 1 only ask for a redraw.
  const void* draw = t.Point[1];
  for (const void* entry : {t.Pline[1], t.Space[1], t.Text[4], t.Group[4]}) EXPECT_EQ(entry, draw);
  EXPECT_EQ(t.Main[0], t.Main[1]);
}

struct TRedrawCount : TUiHost {
  int Redraws = 0;
  void Redraw() override { Redraws++; }
};

class ProcedureCallsTest : public CommandTest {};

// Entity operations called through the tables at their indices, as a plug-in calls them.
TEST_F(ProcedureCallsTest, EntriesOfEachTableCalledThroughIt) {
  const TProcTables& t = ProcTables();
  Osy p{};
  ASSERT_TRUE(QmProc<QmGlobal::TParsePoint>(t.Global.data(), 3)("3 4", Osy{}, p));
  Adr point = QmProc<QmPoint::TAdd>(t.Point.data(), 11)(p, 2, MainVars.DataStart, MainVars.DataEnd);
  ASSERT_NE(point, 0u);
  EXPECT_TRUE(QmProc<QmPoint::TMove>(t.Point.data(), 3)(point, Osy{1, 1}));
  EXPECT_EQ(EnPoint.Position(point).x, 4);

  Adr square = QmProc<QmPline::TRectangleAdd>(t.Pline.data(), 6)(Osy{0, 0}, Osy{10, 10}, 2, MainVars.DataStart,
                                                               MainVars.DataEnd);
  ASSERT_NE(square, 0u);
  EXPECT_EQ(QmProc<QmPline::TLength>(t.Pline.data(), 18)(square), 40);
  EXPECT_TRUE(QmProc<QmPline::TPointInside>(t.Pline.data(), 29)(square, Osy{5, 5}));

  Adr group = QmProc<QmGlobal::TGroupList>(t.Global.data(), 28)(false, MainVars.DataStart, MainVars.DataEnd);
  ASSERT_NE(group, 0u);
  Osy min{}, max{};
  ASSERT_TRUE(QmProc<QmGroup::TEnvelope>(t.Group.data(), 6)(group, min, max));
  EXPECT_EQ(min.x, 0);
  EXPECT_EQ(max.y, 10);
  EXPECT_TRUE(QmProc<QmGroup::TContents>(t.Group.data(), 2)(2, group));

  TRedrawCount ui;
  MainVars.Ports.Ui = &ui;
  QmProc<QmMain::TRedraw>(t.Main.data(), 0)();
  QmProc<QmPline::TDraw>(t.Pline.data(), 1)(square);
  EXPECT_EQ(ui.Redraws, 2);
  MainVars.Ports.Ui = &Ui;
}

}  // namespace

namespace {

// A plug-in built against records of another layout must never match: every figure of the layout
// handed over enters the interface version.
TEST(PlugInInterfaceTest, TheVersionChangesWithEveryFigureOfTheLayout) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  const std::vector<uint64_t> layout{QM_INTERFACE_LAYOUT};
#pragma GCC diagnostic pop
  auto hash = [](const std::vector<uint64_t>& figures) {
    uint64_t h = QmLayoutHash();
    for (uint64_t f : figures) h = QmMixLayout(h, f);
    return h;
  };
  EXPECT_EQ(hash(layout), QmInterfaceVersion);
  for (size_t k = 0; k < layout.size(); k++) {
    std::vector<uint64_t> other = layout;
    other[k]++;
    EXPECT_NE(hash(other), QmInterfaceVersion) << k;
  }
}

}  // namespace

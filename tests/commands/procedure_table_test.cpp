// Tests of the plug-in procedure table of the geometry library.
#include "commands/procedure_table.h"

#include <gtest/gtest.h>

#include <string>

#include "model/geom/seg_cross.h"

namespace {

TEST(ProcedureTableTest, PlugInOrderWithTheUnfilledRowsEmpty) {
  const auto& table = GlobalProcTable();
  EXPECT_STREQ(table[0].Name, "NumText");
  EXPECT_STREQ(table[38].Name, "Pline3DEnd");
  EXPECT_STREQ(table[47].Name, "ClipSegment");
  EXPECT_STREQ(table[53].Name, "SelectAll");
  EXPECT_STREQ(table[65].Name, "HasKindOnLayer");
  const char* crossings[] = {"PerpLine",   "PerpArc",    "SegCrossLL", "SegCrossLA",
                             "SegCrossAL", "SegCrossAA", "SegCross"};
  for (int k = 0; k < 7; k++) EXPECT_STREQ(table[size_t(39 + k)].Name, crossings[k]);
  EXPECT_EQ(table[41].Adr, reinterpret_cast<void*>(&SegCrossLL));
  EXPECT_EQ(table[45].Adr, reinterpret_cast<void*>(&SegCross));
  for (int k = 0; k < GlobalProcCount; k++) {
    bool empty = k >= 48 && k <= 52;
    EXPECT_EQ(table[size_t(k)].Adr == nullptr, empty) << k;
    EXPECT_EQ(table[size_t(k)].Name == nullptr, empty) << k;
  }
}

}  // namespace

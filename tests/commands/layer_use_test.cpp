// The layer panel's marks, kept by counting the records each command adds, against a full walk of
// the drawing after random command sequences.
#include <array>
#include <random>

#include "command_fixture.h"

namespace {

using TCounts = std::array<int32_t, LayerCount + 1>;

// The plain count: every record of the list at any depth, groups counting only for their members.
void WalkCount(Adr first, TCounts& counts) {
  for (Adr rec = first; rec != 0; rec = RecNext(rec)) {
    if (RecKind(rec) == KindGroup) {
      WalkCount(GroupStart(rec), counts);
    } else if (RecLayer(rec) >= 1 && RecLayer(rec) <= LayerCount) {
      ++counts[RecLayer(rec)];
    }
  }
}

class LayerUseTest : public CommandTest {
 protected:
  std::string Point() {
    return std::to_string(int(Random() % 7)) + " " + std::to_string(int(Random() % 7));  // repeats happen
  }

  // One command, chosen at random, as a user would type it; some are cut short by Escape.
  void RandomCommand() {
    Glob.LayerDraw = uint8_t(1 + Random() % 6);
    switch (Random() % 10) {
      case 0:
        TypeAll({"LINE", Point(), Point(), Point(), ":esc"});
        break;
      case 1:
        TypeAll({"POINT", Point()});
        break;
      case 2:
        TypeAll({"CIRCLE", Point(), std::to_string(Random() % 3)});  // radius 0 is refused
        break;
      case 3:
        TypeAll({"RECTANGLE", Point(), Point()});
        break;
      case 4:
        TypeAll({"ARC", Point(), Point(), "4"});
        break;
      case 5:
        TypeAll({"POLYLINE", Point(), Point(), "a", Point(), Point(), ":esc"});
        break;
      case 6:
        TypeAll({"UNDO"});
        break;
      case 7:  // every record selected, a circle's centre becomes a point
        for (Adr rec : Drawing()) SetRecFlags(rec, RecFlags(rec) | FlagSelected);
        TypeAll({"POINTTOCIR", ""});
        break;
      case 8:
        TypeAll({"LINE", Point(), ":esc"});
        break;
      default:
        if (Random() % 4 == 0) TypeAll({"NEW"});  // unsaved changes given up
        break;
    }
  }

  std::mt19937 Random{43};
};

TEST_F(LayerUseTest, CountsMatchAFullWalkAfterRandomCommands) {
  Glob.MaxUndo = 8;
  for (int step = 0; step < 600; ++step) {
    RandomCommand();
    TCounts walked{};
    WalkCount(MainVars.DataStart, walked);
    ASSERT_EQ(MainVars.LayerRecords, walked) << "after step " << step << ", " << MainVars.ComLine1;
    for (int n = 1; n <= LayerCount; ++n) {
      ASSERT_EQ(Glob.TabLayer[n].Use, walked[n] > 0 ? 1 : 0) << "layer " << n << " after step " << step;
    }
  }
  EXPECT_GT(Drawing().size(), 10u);  // the sequence did build a drawing
}

}  // namespace

// The per-layer time estimate that the statistics and the export report share.
#include "cam/machining_time.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "tool_fixture.h"

namespace {

class MachiningTimeTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    ArenaReset();
    TTool& t = Glob.Tool[1];
    for (int i = 1; i <= PassCount; ++i) t.Pruchod[i] = TPruchod{};
    t.Pruchod[1] = TPruchod{1, 0.5L, 5, 10000};
    t.VretTime = 0;
  }
  void TearDown() override {
    ArenaReset();
    ToolTest::TearDown();  // drops the log echo that points at this fixture
  }
  Adr S = 0, E = 0;
};

// One point at (10, 0), a pass 1 mm deep at plunge feed 0.5 mm/s, rapid 50 mm/s, travel height 1:
// there and back is 20 mm, the plunge 2 s, the rapids ((2 + 1 + 0) + 20) / 50 = 0.46 s.
TEST_F(MachiningTimeTest, APointDrilledOnce) {
  Adr rec = NewRecord(PointRecSize, KindPoint, 1);
  PutOsy(rec + OffPointPos, Osy{10, 0});
  LinkRec(rec, S, E);
  const TLayerWalk walk = WalkLayer(S, 1);
  EXPECT_EQ(walk.N, 1);
  EXPECT_NEAR(double(walk.D), 20, 1e-12);
  TLayerTimes t = LayerTimes(Glob.Tool[1], Glob.SpolParObr, walk);
  EXPECT_NEAR(double(t.Plunge), 2, 1e-12);
  EXPECT_NEAR(double(t.Rapid), 0.46, 1e-12);
  EXPECT_EQ(t.Feed, 0);
  EXPECT_EQ(t.Dwell, 0);

  Glob.Tool[1].VretTime = 2;
  EXPECT_NEAR(double(LayerTimes(Glob.Tool[1], Glob.SpolParObr, walk).Dwell), 8, 1e-12);
  // Object by object the chain is travelled once and each object returns to its start (0 here).
  Glob.Tool[1].Obrob = CelyObjekt;
  EXPECT_NEAR(double(LayerTimes(Glob.Tool[1], Glob.SpolParObr, walk).Rapid), (20 + 3) / 50.0, 1e-12);
  // A free first row: no rapid time, the later rows still cut.
  Glob.Tool[1].Pruchod[2] = Glob.Tool[1].Pruchod[1];
  Glob.Tool[1].Pruchod[1] = TPruchod{};
  t = LayerTimes(Glob.Tool[1], Glob.SpolParObr, walk);
  EXPECT_EQ(t.Rapid, 0);
  EXPECT_NEAR(double(t.Plunge), 2, 1e-12);
  EXPECT_EQ(LayerTimes(Glob.Tool[1], Glob.SpolParObr, TLayerWalk{}).Total(), 0);
}

}  // namespace

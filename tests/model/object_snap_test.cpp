// Object snap search: each kind, the choice between kinds, the aperture, hidden layers and the index.
#include "model/editor/object_snap.h"

#include <cmath>

#include "entity_fixture.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"
#include "model/state/state.h"

namespace {

class ObjectSnapTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    Glob.TabLayer[LayerOrig].Show = true;
    MainVars.Mouse.OsnapAuto.Enabled = true;
    MainVars.Mouse.OsnapAuto.Search = true;
  }
  Adr& DS() { return MainVars.DataStart; }
  Adr& DE() { return MainVars.DataEnd; }
  void Kinds(std::initializer_list<TOsnapKind> kinds) {
    for (auto k : {OsnapCentre, OsnapMid, OsnapEnd, OsnapPerp, OsnapTan, OsnapInt}) SetOsnapKind(k, false);
    for (auto k : kinds) SetOsnapKind(k, true);
  }
  // Searches at pos and expects the kind and point (kind 0: nothing found).
  void Expect(const Osy& pos, uint8_t kind, const Osy& p, const Osy& pick = Osy{}, Extended rho = 1) {
    OsnapSearch(pos, pick, rho);
    const TOsnapAuto& os = MainVars.Mouse.OsnapAuto;
    EXPECT_EQ(os.Index, kind);
    EXPECT_EQ(os.PointFound, kind != 0);
    EXPECT_NEAR(double(os.LastPoint.x), double(p.x), 1e-9);
    EXPECT_NEAR(double(os.LastPoint.y), double(p.y), 1e-9);
  }
  const Osy None{1e5L, 1e5L};
};

TEST_F(ObjectSnapTest, CentreOnTheRimAndTheVertexWithinTheAperture) {
  EnPline.CircleAdd(Osy{0, 0}, 10, LayerOrig, DS(), DE());
  Kinds({OsnapEnd, OsnapCentre});
  const Extended r = 10 / sqrtl(2);
  Expect(Osy{r + 0.2L, r}, OsnapCentre, Osy{0, 0});
  Expect(Osy{10.2L, 0.3L}, OsnapEnd, Osy{10, 0});
  Expect(Osy{30, 30}, 0, None);
}

TEST_F(ObjectSnapTest, EachKindOnLines) {
  EnPline.LineAdd(Osy{0, 0}, Osy{10, 0}, LayerOrig, DS(), DE());
  EnPline.LineAdd(Osy{4, -5}, Osy{4, 5}, LayerOrig, DS(), DE());
  Kinds({OsnapInt});
  Expect(Osy{4.3L, 0.2L}, OsnapInt, Osy{4, 0});
  Kinds({OsnapMid});
  Expect(Osy{5.5L, 0.2L}, OsnapMid, Osy{5, 0});
  Kinds({OsnapPerp});
  Expect(Osy{7, 0.1L}, OsnapPerp, Osy{8, 0}, Osy{8, 6});
  // Without a vertex in the aperture the end nearer along the nearest segment.
  Kinds({OsnapEnd});
  Expect(Osy{7, 0.5L}, OsnapEnd, Osy{10, 0});
}

TEST_F(ObjectSnapTest, TangentFromThePickPointAndNotFromInside) {
  EnPline.CircleAdd(Osy{0, 0}, 5, LayerOrig, DS(), DE());
  Kinds({OsnapTan});
  const Osy touch{2.5L, 5 * sqrtl(75) / 10};
  Expect(Osy{touch.x + 0.2L, touch.y + 0.3L}, OsnapTan, touch, Osy{10, 0});
  Expect(Osy{touch.x + 0.2L, touch.y + 0.3L}, 0, None, Osy{1, 0});
}

// Texts compete only within the aperture: a far text does not pull every click to itself.
TEST_F(ObjectSnapTest, PointsAndTextsOfferTheirCentreOnlyWithinTheAperture) {
  Adr text = NewRecord(TextRecSize, KindText, LayerOrig);
  PutOsy(text + OffTextOrigin, Osy{50, 50});
  LinkRec(text, DS(), DE());
  EnPoint.Add(Osy{3, 3}, LayerOrig, DS(), DE());
  Kinds({OsnapCentre});
  Expect(Osy{0, 0}, 0, None);
  Expect(Osy{49.5L, 50}, OsnapCentre, Osy{50, 50});
  Expect(Osy{3.2L, 3}, OsnapCentre, Osy{3, 3});
}

TEST_F(ObjectSnapTest, HiddenLayersAndASwitchedOffSnapFindNothing) {
  Glob.TabLayer[1].Show = false;
  EnPline.LineAdd(Osy{0, 0}, Osy{10, 0}, 1, DS(), DE());
  Kinds({OsnapEnd});
  Expect(Osy{0.1L, 0}, 0, None);
  Glob.TabLayer[1].Show = true;
  Expect(Osy{0.1L, 0}, OsnapEnd, Osy{0, 0});
  MainVars.Mouse.OsnapAuto.Search = false;
  OsnapSearch(Osy{0.1L, 0}, Osy{}, 1);
  EXPECT_FALSE(MainVars.Mouse.OsnapAuto.PointFound);
}

// The index follows the drawing: records added, and records changed in place by a command step.
TEST_F(ObjectSnapTest, TheIndexFollowsTheDrawing) {
  Kinds({OsnapEnd});
  Adr line = MakePline(Osy{0, 0}, {{0, Osy{10, 0}}}, DS(), DE());
  Expect(Osy{0.1L, 0}, OsnapEnd, Osy{0, 0});
  EnPline.LineAdd(Osy{20, 0}, Osy{30, 0}, LayerOrig, DS(), DE());
  Expect(Osy{20.1L, 0}, OsnapEnd, Osy{20, 0});
  EnPline.Move(line, Osy{100, 0});
  SnapIndexChanged();
  Expect(Osy{100.1L, 0}, OsnapEnd, Osy{100, 0});
  Expect(Osy{0.1L, 0}, 0, None);
}

// Of two records in the aperture the nearer decides.
TEST_F(ObjectSnapTest, TheNearestRecordDecides) {
  EnPline.LineAdd(Osy{0, 1}, Osy{10, 1}, LayerOrig, DS(), DE());
  EnPline.LineAdd(Osy{0, -1}, Osy{20, -1}, LayerOrig, DS(), DE());
  Kinds({OsnapMid});
  Expect(Osy{9, 0}, OsnapMid, Osy{5, 1}, Osy{}, 2);
  Expect(Osy{9, -0.5L}, OsnapMid, Osy{10, -1}, Osy{}, 2);
}

}  // namespace

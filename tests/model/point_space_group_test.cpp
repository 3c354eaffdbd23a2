// Tests of points, 3D polylines and groups, and of the store procedures that walk entity kinds.
#include <gtest/gtest.h>

#include <cmath>

#include "entity_fixture.h"
#include "model/editor/selection.h"
#include "model/entities/group.h"
#include "model/entities/point.h"
#include "model/entities/space.h"

namespace {

// Tolerance for results that pass through Pi in a rotation or mirror; results that are exact are
// checked with a tolerance of 0 instead.
constexpr double Tol = 1e-12;

// ---- Points -------------------------------------------------------------------------------------

using PointTest = EntityTest;

// Each transform acts on the position left by the one before it: (3,4) rotated a quarter turn
// about the origin gives (-4,3), mirrored in the y axis gives (4,3), scaled by 3 about (2,1) gives
// (2+3·2, 1+3·2) = (8,7), and scaled by (0.5,2) gives (4,14).
TEST_F(PointTest, AddCopyAndTransforms) {
  Adr p = EnPoint.Add({3, 4}, 9, S, E);
  ASSERT_NE(p, 0);
  EXPECT_EQ(RecSize(p), PointRecSize);
  EXPECT_EQ(RecKind(p), KindPoint);
  EXPECT_EQ(RecFlags(p), FlagNew);
  EXPECT_EQ(RecExtra(p), 0);
  // A coordinate that is not a number gives no record: Add returns 0.
  EXPECT_EQ(EnPoint.Add({NAN, 0}, 9, S, E), 0);

  SetRecFlags(p, FlagNew | FlagSelected);
  SetRecSavedFlags(p, 2);
  // Copy shifts the position by the offset, keeps the layer, starts with saved flags 0 and leaves
  // the source unselected; CopyIdent below keeps the saved flags.
  Adr c = EnPoint.Copy(p, {1, 1}, S, E);
  EXPECT_FALSE(RecSelected(p));
  EXPECT_EQ(RecSavedFlags(c), 0);
  EXPECT_EQ(RecLayer(c), 9);
  EXPECT_PT_NEAR(EnPoint.Position(c), 4, 5, 0);
  Adr ident = EnPoint.CopyIdent(p, S, E);
  EXPECT_EQ(RecSavedFlags(ident), 2);

  EXPECT_TRUE(EnPoint.Rotate(p, {0, 0}, Pi / 2));
  EXPECT_PT_NEAR(EnPoint.Position(p), -4, 3, Tol);
  EXPECT_TRUE(EnPoint.Mirror(p, {0, 0}, {0, 1}));
  EXPECT_PT_NEAR(EnPoint.Position(p), 4, 3, Tol);
  EXPECT_TRUE(EnPoint.Scale(p, {2, 1}, 3));
  EXPECT_PT_NEAR(EnPoint.Position(p), 8, 7, Tol);
  EXPECT_TRUE(EnPoint.NpropScale(p, {0, 0}, {0.5L, 2}));
  EXPECT_PT_NEAR(EnPoint.Position(p), 4, 14, Tol);
  // A zero factor is refused, and so is a move to infinity; neither changes the point, which stays
  // at (4,14).
  EXPECT_FALSE(EnPoint.NpropScale(p, {0, 0}, {0, 2}));
  EXPECT_FALSE(EnPoint.Move(p, {INFINITY, 0}));
  EXPECT_PT_NEAR(EnPoint.Position(p), 4, 14, Tol);
}

// With neither lead, Offset builds one closed circle of radius 2 about the point, on
// Glob.LayerDraw rather than the point's layer, starting at (2,0). A radius of 0 gives no path.
TEST_F(PointTest, OffsetWithoutLeadsIsTheCircle) {
  Adr p = EnPoint.Add({0, 0}, 1, S, E);
  Glob.LayerDraw = 5;
  Adr path = EnPoint.Offset(p, false, false, 2, 1, Pi / 2);
  ASSERT_NE(path, 0);
  EXPECT_EQ(RecNext(path), 0);
  EXPECT_EQ(RecLayer(path), 5);
  EXPECT_EQ(RecSize(path), 157);
  EXPECT_PT_NEAR(EnPline.StartPt(path), 2, 0, 0);
  EXPECT_EQ(RecExtra(path), 1);
  FreeLoose(path);
  EXPECT_EQ(EnPoint.Offset(p, false, false, 0, 1, 1), 0);
}

// The leads are quarter arcs of radius 1, from (3,-1) into the circle at (2,0) and from (2,0) out
// to (3,1). Each lead adds π/2 to the circle's 2π·2 = 4π, so the total length is 5π.
TEST_F(PointTest, OffsetWithLeadsInAndOut) {
  Adr p = EnPoint.Add({0, 0}, 1, S, E);
  Adr path = EnPoint.Offset(p, true, true, 2, 1, Pi / 2);
  ASSERT_NE(path, 0);
  std::vector<Osy> v = Vertices(path);
  ASSERT_EQ(v.size(), 7u);
  EXPECT_PT_NEAR(v[0], 3, -1, Tol);
  EXPECT_PT_NEAR(v[1], 2, 0, Tol);
  EXPECT_PT_NEAR(v[5], 2, 0, Tol);
  EXPECT_PT_NEAR(v[6], 3, 1, Tol);
  std::vector<Extended> a = Alfas(path);
  EXPECT_EQ(a.front(), -Pi / 2);
  EXPECT_EQ(a.back(), -Pi / 2);
  EXPECT_NEAR(double(EnPline.Length(path)), double(4 * Pi + Pi), 1e-12);
  // The path is returned loose and is not linked into the list, which still holds only the point.
  ExpectList(S, E, {p});  // the plain circle is gone
  FreeLoose(path);
}

// ---- 3D polylines -------------------------------------------------------------------------------

// A 3D polyline on layer 3 linked to the list.
Adr Make3D(const Osy3D& start, const std::vector<std::pair<Extended, Osy3D>>& segs, Adr& s, Adr& e) {
  // The record size is the offset of the first segment plus one segment size per segment; the
  // start point is written, then each segment's end point with its angle, and the record is linked
  // at the end of the list.
  Adr rec = NewRecord(OffSpaceFirstSeg + SpaceSegSize * int32_t(segs.size()), KindSpace, 3);
  PutOsy3D(rec + OffSpaceStart, start);
  for (size_t i = 0; i < segs.size(); i++)
    PutSeg3D(rec + OffSpaceFirstSeg + SpaceSegSize * int32_t(i), segs[i].second, segs[i].first);
  return LinkRec(rec, s, e);
}

// Builds 3D polylines straight into the fixture's S, E list.
class SpaceTest : public EntityTest {
 protected:
  Adr Make3D(const Osy3D& start, const std::vector<std::pair<Extended, Osy3D>>& segs) {
    return ::Make3D(start, segs, S, E);
  }
};

// The length is 10 level, 2 down and 10 level, so 22. Only2D keeps the two level segments (20
// long) as a 2D polyline on the same layer 3.
TEST_F(SpaceTest, LengthIsTheLevelPartPlusThePlunges) {
  Adr rec = Make3D({0, 0, 0}, {{0, {10, 0, 0}}, {0, {10, 0, -2}}, {0, {0, 0, -2}}});
  EXPECT_NEAR(double(EnSpace.Length(rec)), 22, Tol);
  Adr flat = EnSpace.Only2D(rec);
  ASSERT_NE(flat, 0);
  EXPECT_EQ(RecKind(flat), KindPline);
  EXPECT_EQ(RecLayer(flat), 3);
  EXPECT_EQ(PlineSegCount(flat), 2);
  EXPECT_NEAR(double(EnPline.Length(flat)), 20, Tol);
  FreeLoose(flat);
  Adr all = EnSpace.To2D(rec);
  EXPECT_EQ(PlineSegCount(all), 2);  // the plunge projects to nothing
  FreeLoose(all);
}

// Neither segment is level (z changes on both), so Only2D returns a point record at the start
// (1,2) instead of a polyline.
TEST_F(SpaceTest, Only2DWithoutLevelSegmentsIsAPoint) {
  Adr rec = Make3D({1, 2, 0}, {{0, {1, 2, -3}}, {0, {4, 2, -5}}});
  Adr flat = EnSpace.Only2D(rec);
  ASSERT_NE(flat, 0);
  EXPECT_EQ(RecKind(flat), KindPoint);
  EXPECT_EQ(RecSize(flat), PointRecSize);
  EXPECT_PT_NEAR(GetOsy(flat + OffPointPos), 1, 2, 0);
  FreeLoose(flat);
}

// A gap of 0.005 between the last point and the start counts as closed and sets extra to 1; moving
// the last vertex so the gap is 0.02 makes the path open and clears extra to 0.
TEST_F(SpaceTest, OpenPlineUsesTheJoinTolerance) {
  Adr rec = Make3D({0, 0, 0}, {{0, {10, 0, 0}}, {0, {10, 10, 0}}, {0, {0.005L, 0, 0}}});
  EXPECT_FALSE(EnSpace.OpenPline(rec));
  EXPECT_EQ(RecExtra(rec), 1);
  PutOsy3D(PlineEndAdr(rec) - Osy3DSize, {0.02L, 0, 0});
  EXPECT_TRUE(EnSpace.OpenPline(rec));
  EXPECT_EQ(RecExtra(rec), 0);
  Adr none = Make3D({0, 0, 0}, {});
  EXPECT_TRUE(EnSpace.OpenPline(none));  // a lone start point is no closed path
}

TEST_F(SpaceTest, FindDirFromTheLevelOutlineLeavesItsOwnBit) {
  // A clockwise square at z = -1 entered by a plunge.
  Adr rec = Make3D({0, 0, 0},
                   {{0, {0, 0, -1}}, {0, {0, 10, -1}}, {0, {10, 10, -1}}, {0, {10, 0, -1}}, {0, {0, 0, -1}}});
  PutOsy3D(rec + OffSpaceStart, {0, 0, -1});  // closed within JoinTol: start it at the level too
  // The square runs (0,0), (0,10), (10,10), (10,0), clockwise with y up, and FindDir reports true
  // for it.
  EXPECT_TRUE(EnSpace.FindDir(rec));
  EXPECT_EQ(RecExtra(rec), 1);  // the closed bit only
  EnSpace.ChangeDir(rec);
  EXPECT_FALSE(EnSpace.FindDir(rec));
  EXPECT_EQ(RecExtra(rec), 3);  // ChangeDir inverted the clockwise bit
}

// Reversed, the vertices run (10,10,-2), (10,10,5), (10,0,5), (0,0,5). The second segment now ends
// at (10,0) with its angle negated to -1. Each point keeps its own z, and a second reversal gives
// back the original bytes.
TEST_F(SpaceTest, ChangeDirCarriesZAndFlipsTheBitEvenWhenOpen) {
  Adr rec = Make3D({0, 0, 5}, {{0, {10, 0, 5}}, {1, {10, 10, 5}}, {0, {10, 10, -2}}});
  std::vector<uint8_t> before = Bytes(rec);
  EnSpace.ChangeDir(rec);
  EXPECT_EQ(RecExtra(rec), 2);
  Osy3D s = EnSpace.StartPt(rec), e = EnSpace.EndPt(rec);
  EXPECT_EQ(s.z, -2);
  EXPECT_EQ(e.z, 5);
  Extended alfa;
  Osy3D p;
  GetSeg3D(rec + OffSpaceFirstSeg + SpaceSegSize, alfa, p);
  EXPECT_EQ(alfa, -1);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 0);
  EnSpace.ChangeDir(rec);
  EXPECT_EQ(Bytes(rec), before);
}

// After the move by (1,2) and the mirror in the x axis, the end (10,10,-3) becomes (11,-12,-3) and
// the half circle's angle becomes -π. That arc runs from (11,-2) to (11,-12) about the centre
// (11,-7) with radius 5.
TEST_F(SpaceTest, PlanarTransformsKeepZ) {
  Adr rec = Make3D({0, 0, 1}, {{0, {10, 0, 1}}, {Pi, {10, 10, 1}}, {0, {10, 10, -3}}});
  ASSERT_TRUE(EnSpace.Move(rec, {1, 2}));
  ASSERT_TRUE(EnSpace.Mirror(rec, {0, 0}, {1, 0}));
  Osy3D e = EnSpace.EndPt(rec);
  EXPECT_NEAR(double(e.x), 11, Tol);
  EXPECT_NEAR(double(e.y), -12, Tol);
  EXPECT_EQ(e.z, -3);
  EXPECT_EQ(GetExt(rec + OffSpaceFirstSeg + SpaceSegSize), -Pi);
  Osy min, max;
  EnSpace.Envelope(rec, min, max);
  EXPECT_NEAR(double(max.x), 16, Tol);  // the mirrored half circle bulges to x = 16
  Adr adr = 0;
  // Unequal scaling cannot keep an arc, so NpropScale puts a new record in place of the old one in
  // the list and returns it in adr.
  ASSERT_TRUE(EnSpace.NpropScale(rec, {0, 0}, {1, 2}, S, E, false, adr));
  ExpectList(S, E, {adr});
  EXPECT_EQ(EnSpace.EndPt(adr).z, -3);
  EXPECT_EQ((RecSize(adr) - OffSpaceFirstSeg) / SpaceSegSize, 2 + 8);  // the half circle in eight
  Adr copy = EnSpace.Copy(adr, {0, 0}, S, E);
  EXPECT_EQ(RecSize(copy), RecSize(adr));
  // A scale factor of 0 is refused.
  EXPECT_FALSE(EnSpace.Scale(adr, {0, 0}, 0));
}

// ---- Groups -------------------------------------------------------------------------------------

class GroupTest : public EntityTest {
 protected:
  // A group on layer 2 of: a point on layer 10, an inner group (layer 3) of a square on layer 11
  // and a point on layer 12, and a line on layer 13.
  Adr MakeNested() {
    // Members are gathered in their own lists (ms/me outer, is/ie inner) and then turned into
    // groups by GroupList. The inner group is linked after the outer point, so it is the outer
    // group's second member.
    Adr ms = 0, me = 0, is = 0, ie = 0;
    EnPoint.Add({-1, -1}, 10, ms, me);
    Adr sq = MakeSquare({5, 5}, 2, is, ie);
    SetRecLayer(sq, 11);
    EnPoint.Add({8, 8}, 12, is, ie);
    Adr inner = GroupList(false, is, ie);
    SetRecLayer(inner, 3);
    LinkRec(inner, ms, me);
    EnPline.LineAdd({0, 20}, {4, 20}, 13, ms, me);
    Adr g = GroupList(false, ms, me);
    SetRecLayer(g, 2);
    return LinkRec(g, S, E);
  }
  static Adr Inner(Adr g) { return RecNext(GroupStart(g)); }
};

// ChangeLayer moves every leaf to layer 40 at any depth; the outer group stays on layer 2 and the
// inner one on layer 3.
TEST_F(GroupTest, ChangeLayerChangesLeavesNotGroups) {
  Adr g = MakeNested();
  EnGroup.ChangeLayer(g, 40);
  EXPECT_EQ(RecLayer(g), 2);
  EXPECT_EQ(RecLayer(Inner(g)), 3);
  EXPECT_EQ(RecLayer(GroupStart(g)), 40);
  EXPECT_EQ(RecLayer(GroupStart(Inner(g))), 40);
  EXPECT_EQ(RecLayer(GroupEnd(Inner(g))), 40);
  EXPECT_EQ(RecLayer(GroupEnd(g)), 40);
}

// The envelope's min (-1,-1) comes from the outer point, its max x 8 from the inner point and its
// max y 20 from the line. StartPt and EndPt look up the member on the given layer: the square
// (layer 11) starts at (3,3) and the line (13) ends at (4,20). No member is on layer 50, and an
// empty group has no envelope.
TEST_F(GroupTest, ContentsEnvelopeAndEndPoints) {
  Adr g = MakeNested();
  EXPECT_TRUE(EnGroup.Contents(12, g));
  EXPECT_FALSE(EnGroup.Contents(3, g));  // the inner group's own layer does not count
  Osy min, max;
  ASSERT_TRUE(EnGroup.Envelope(g, min, max));
  EXPECT_PT_NEAR(min, -1, -1, 0);
  EXPECT_PT_NEAR(max, 8, 20, 0);
  Osy p;
  ASSERT_TRUE(EnGroup.StartPt(g, 11, p));
  EXPECT_PT_NEAR(p, 3, 3, 0);
  ASSERT_TRUE(EnGroup.EndPt(g, 13, p));
  EXPECT_PT_NEAR(p, 4, 20, 0);
  ASSERT_TRUE(EnGroup.EndPt(g, 12, p));
  EXPECT_PT_NEAR(p, 8, 8, 0);
  EXPECT_FALSE(EnGroup.StartPt(g, 50, p));
  Adr empty = NewRecord(GroupRecSize, KindGroup, 1);
  EXPECT_FALSE(EnGroup.Envelope(empty, min, max));
  FreeLoose(empty);
}

// SelectAll selects the group and its members, and Move clears the mark on the group, the inner
// group and the leaves. Rotating half a turn takes (9,-1) to (-9,1). A NaN scale factor is refused
// and leaves every member where it was.
TEST_F(GroupTest, TransformsReachEveryLeafAndClearMarks) {
  Adr g = MakeNested();
  SelectAll(S, E);
  ASSERT_TRUE(EnGroup.Move(g, {10, 0}));
  EXPECT_PT_NEAR(EnPoint.Position(GroupStart(g)), 9, -1, 0);
  EXPECT_PT_NEAR(EnPoint.Position(GroupEnd(Inner(g))), 18, 8, 0);
  EXPECT_PT_NEAR(EnPline.EndPt(GroupEnd(g)), 14, 20, 0);
  EXPECT_FALSE(RecSelected(g));
  EXPECT_FALSE(RecSelected(Inner(g)));
  EXPECT_FALSE(RecSelected(GroupStart(Inner(g))));
  ASSERT_TRUE(EnGroup.Rotate(g, {0, 0}, Pi));
  EXPECT_PT_NEAR(EnPoint.Position(GroupStart(g)), -9, 1, Tol);
  EXPECT_FALSE(EnGroup.Scale(g, {0, 0}, NAN));
  EXPECT_PT_NEAR(EnPoint.Position(GroupStart(g)), -9, 1, Tol);
}

// A member that refuses leaves the whole group as it was, like a refused transform of one record.
TEST_F(GroupTest, ATransformOneMemberRefusesChangesNoMember) {
  Adr ms = 0, me = 0;
  EnPline.LineAdd({0, 20}, {4, 20}, 13, ms, me);
  EnPoint.Add({1e4932L, 0}, 10, ms, me);  // moved right it would leave the finite numbers
  const Adr g = LinkRec(GroupList(false, ms, me), S, E);
  const Adr line = GroupStart(g);
  const std::string before(reinterpret_cast<const char*>(AdrPtr(line)), size_t(RecSize(line)));
  EXPECT_FALSE(EnGroup.Move(g, {1e4932L, 0}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(AdrPtr(line)), size_t(RecSize(line))), before);
  EXPECT_EQ(EnPoint.Position(GroupEnd(g)).x, 1e4932L);
  // Moving by -1 takes the line's end from (4,20) to (3,20).
  ASSERT_TRUE(EnGroup.Move(g, {-1, 0}));  // a transform every member takes still applies to all
  EXPECT_PT_NEAR(EnPline.EndPt(line), 3, 20, 0);
}

// NpropScale replaces the square with a new record inside the inner group's own list and frees the
// old one; the inner point keeps its record. The square's start (3,3) becomes (6,3) and the point
// (8,8) becomes (16,8). A negative factor is refused.
TEST_F(GroupTest, NpropScaleReplacesMembersInTheirOwnLists) {
  Adr g = MakeNested();
  Adr inner = Inner(g), oldSquare = GroupStart(inner), innerPoint = GroupEnd(inner);
  ASSERT_TRUE(EnGroup.NpropScale(g, {0, 0}, {2, 1}));
  Adr newSquare = GroupStart(inner);
  EXPECT_NE(newSquare, oldSquare);
  EXPECT_FALSE(ArenaIsLive(oldSquare));
  ExpectList(GroupStart(inner), GroupEnd(inner), {newSquare, innerPoint});
  EXPECT_EQ(GroupCount(inner), 2);
  EXPECT_PT_NEAR(EnPline.StartPt(newSquare), 6, 3, 0);
  EXPECT_PT_NEAR(EnPoint.Position(innerPoint), 16, 8, 0);
  EXPECT_EQ(RecLayer(newSquare), 11);
  EXPECT_FALSE(EnGroup.NpropScale(g, {0, 0}, {-1, 1}));
}

// Copy rebuilds every level with new records, offset by (0,100), with saved flags reset to 0;
// CopyIdent keeps the saved flags. Deleting the source afterwards leaves both copies intact.
TEST_F(GroupTest, CopiesAreDeepAndIndependent) {
  Adr g = MakeNested();
  SetRecSavedFlags(g, 2);
  Adr copy = EnGroup.Copy(g, {0, 100}, S, E);
  ASSERT_NE(copy, 0);
  ExpectList(S, E, {g, copy});
  EXPECT_EQ(RecSavedFlags(copy), 0);
  EXPECT_EQ(GroupCount(copy), 3);
  Adr innerCopy = Inner(copy);
  ASSERT_EQ(RecKind(innerCopy), KindGroup);
  EXPECT_NE(innerCopy, Inner(g));
  EXPECT_EQ(GroupCount(innerCopy), 2);
  EXPECT_EQ(RecLayer(innerCopy), 3);
  // New records of their own, the square then the point, linked both ways.
  const Adr square = GroupStart(innerCopy), point = GroupEnd(innerCopy);
  EXPECT_NE(square, GroupStart(Inner(g)));
  EXPECT_NE(point, GroupEnd(Inner(g)));
  ASSERT_EQ(RecKind(square), KindPline);
  ASSERT_EQ(RecKind(point), KindPoint);
  ExpectList(GroupStart(innerCopy), GroupEnd(innerCopy), {square, point});
  EXPECT_PT_NEAR(EnPline.StartPt(square), 3, 103, 0);
  EXPECT_PT_NEAR(EnPoint.Position(point), 8, 108, 0);
  EXPECT_PT_NEAR(EnPline.StartPt(GroupStart(Inner(g))), 3, 3, 0);  // the source stays

  Adr ident = EnGroup.CopyIdent(g, S, E);
  EXPECT_EQ(RecSavedFlags(ident), 2);
  EXPECT_EQ(Bytes(GroupStart(Inner(ident))).size(), Bytes(GroupStart(Inner(g))).size());
  EnGroup.Delete(g, S, E);
  ExpectList(S, E, {copy, ident});
  EXPECT_PT_NEAR(EnPoint.Position(GroupEnd(Inner(ident))), 8, 8, 0);
}

// CopyIdent gives the copied text an outline group of its own, distinct from the source text's, so
// freeing the list frees each group once.
TEST_F(GroupTest, CopyIdentGivesATextItsOwnOutlineGroup) {
  Adr ms = 0, me = 0;
  Adr text = AddText(ms, me, 7);
  Adr g = LinkRec(GroupList(false, ms, me), S, E);
  Adr copy = EnGroup.CopyIdent(g, S, E);
  Adr textCopy = GroupStart(copy);
  ASSERT_NE(textCopy, 0);
  EXPECT_EQ(RecKind(textCopy), KindText);
  EXPECT_NE(TextOwnedGroup(textCopy), 0);
  EXPECT_NE(TextOwnedGroup(textCopy), TextOwnedGroup(text));
  FreeList(S, E);  // each text frees its own outline group: no double free
}

// Each pass wraps the whole list into a group and links that group back as the list's only record,
// which gives 100000 levels above the point. Envelope and Contents must reach the point through
// all of them.
TEST_F(GroupTest, DeepNestingIsWalkedWithoutRecursion) {
  Adr inner = 0;
  Adr ms = 0, me = 0;
  EnPoint.Add({1, 2}, 5, ms, me);
  for (int depth = 0; depth < 100000; depth++) {
    inner = GroupList(false, ms, me);
    LinkRec(inner, ms, me);
  }
  Adr g = TakeOnly(ms, me);
  Osy min, max;
  ASSERT_TRUE(EnGroup.Envelope(g, min, max));
  EXPECT_PT_NEAR(min, 1, 2, 0);
  EXPECT_TRUE(EnGroup.Contents(5, g));
  FreeLoose(g);
}

// ---- Store procedures over kinds ----------------------------------------------------------------

using StoreKindsTest = GroupTest;

// Layer 20 is hidden. The 3D polyline is left out of every copy, and points only come along when
// the fourth argument is true.
TEST_F(StoreKindsTest, CopyShownByLayerSelectionAndKind) {
  Glob.TabLayer[20].Show = false;
  Glob.TabLayer[LayerOrig].Show = false;  // layer 68 counts as shown regardless
  Adr shown = EnPline.RectangleAdd({0, 0}, {1, 1}, 1, S, E);
  Adr hidden = EnPline.RectangleAdd({0, 0}, {2, 2}, 20, S, E);
  EnPline.RectangleAdd({0, 0}, {3, 3}, LayerOrig, S, E);
  EnPoint.Add({5, 5}, 1, S, E);
  Make3D({0, 0, 0}, {{0, {1, 1, 0}}}, S, E);  // never copied
  MakeNested();                               // its leaves are on shown layers 10..13

  Adr ts = 0, te = 0;
  CopyShown(S, E, true, false, ts, te, false);
  EXPECT_EQ(ListLength(ts), 2 + 2);  // two polylines, and from the group the square and the line
  FreeList(ts, te);
  // Three top-level records (the two shown rectangles and the point), plus the group's four
  // leaves: square, line and two points.
  CopyShown(S, E, true, true, ts, te, false);
  EXPECT_EQ(ListLength(ts), 3 + 4);  // with the points, also the group's
  FreeList(ts, te);

  // With the third argument false, the layer filter is dropped and only the selected record is
  // taken, here the rectangle on hidden layer 20.
  SetRecFlags(hidden, FlagNew | FlagSelected);
  CopyShown(S, E, false, true, ts, te, false);
  ASSERT_EQ(ListLength(ts), 1);
  EXPECT_EQ(RecSize(ts), RecSize(hidden));
  FreeList(ts, te);
  (void)shown;
}

// Saved flags on the group take in all four of its leaves at any depth, while the rectangle has no
// saved flags and is left out.
TEST_F(StoreKindsTest, CopySavedTakesWholeSavedGroups) {
  EnPline.RectangleAdd({0, 0}, {1, 1}, 1, S, E);
  Adr g = MakeNested();
  SetRecSavedFlags(g, FlagNew | FlagSelected);
  Adr ts = 0, te = 0;
  CopySaved(S, E, ts, te);
  EXPECT_EQ(ListLength(ts), 4);  // two points, the square and the line of the group
  FreeList(ts, te);
}

// With no data the envelope is left inverted, from (10000,10000) down to (-10000,-10000). With
// data, only the selected records count, so the point at (-50,-50) does not. The circle gives x
// 19995..20005 and y -5..5, and the point (20010,30) widens both ranges. The four corners come in
// the order lower left, lower right, upper right, upper left.
TEST_F(StoreKindsTest, SelEnvelopeOfSelectedRecordsOnly) {
  MainVars.DataStart = 0;
  SelEnvelope();
  EXPECT_PT_NEAR(MainVars.SelEnv1, 10000, 10000, 0);
  EXPECT_PT_NEAR(MainVars.SelEnv3, -10000, -10000, 0);
  Adr a = EnPline.CircleAdd({20000, 0}, 5, 1, MainVars.DataStart, MainVars.DataEnd);
  Adr b = EnPoint.Add({20010, 30}, 1, MainVars.DataStart, MainVars.DataEnd);
  EnPoint.Add({-50, -50}, 1, MainVars.DataStart, MainVars.DataEnd);
  SetRecFlags(a, FlagNew | FlagSelected);
  SetRecFlags(b, FlagNew | FlagSelected);
  SelEnvelope();
  EXPECT_PT_NEAR(MainVars.SelEnv1, 19995, -5, 0);
  EXPECT_PT_NEAR(MainVars.SelEnv2, 20010, -5, 0);
  EXPECT_PT_NEAR(MainVars.SelEnv3, 20010, 30, 0);
  EXPECT_PT_NEAR(MainVars.SelEnv4, 19995, 30, 0);
  FreeList(MainVars.DataStart, MainVars.DataEnd);
}

// The square's direction bits are cleared and its direction reversed first. FindDirAll reaches the
// square inside the nested group and sets extra to 3 on it.
TEST_F(StoreKindsTest, FindDirAllReachesGroupMembers) {
  Adr g = MakeNested();
  Adr sq = GroupStart(Inner(g));
  SetRecExtra(sq, 0);
  EnPline.ChangeDir(sq);
  FindDirAll(S, E);
  EXPECT_EQ(RecExtra(sq), 3);
}

}  // namespace

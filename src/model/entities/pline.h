// TEnPline: the polyline entity (record kind 2), a stateless set of operations over records.
#pragma once
#include <cstdint>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

// Every operation takes the record's address (Adresa) and works on the record in place; lists are
// (StartAdr, EndAdr) pairs passed by reference. Creation appends to the given list. No operation
// stores a non-finite coordinate: where degenerate input would produce one, it refuses and leaves
// the record as it was. Address 0 does nothing (queries return 0 / false / the origin).
class TEnPline {
 public:
  // Creation. Degenerate input (coincident points, zero radius, zero-width rectangle) makes nothing;
  // the Add operations return the new record, 0 when nothing was made.
  void LineAdd(const Osy& s, const Osy& e, uint8_t layer, Adr& startAdr, Adr& endAdr) const;
  Adr ArcAdd(const Osy& s, const Osy& e, Extended alfa, uint8_t layer, Adr& startAdr, Adr& endAdr) const;
  // Four counter-clockwise quarter arcs starting at (C.x + R, C.y); Extra 1.
  Adr CircleAdd(const Osy& c, Extended r, uint8_t layer, Adr& startAdr, Adr& endAdr) const;
  // S -> (E.x, S.y) -> E -> (S.x, E.y) -> S, then FindDir.
  Adr RectangleAdd(const Osy& s, const Osy& e, uint8_t layer, Adr& startAdr, Adr& endAdr) const;
  // A copy moved by rel (SavedFlags 0); the source loses its selected mark.
  Adr Copy(Adr adresa, const Osy& rel, Adr& startAdr, Adr& endAdr) const;
  // A byte-exact copy (from Size on).
  Adr CopyIdent(Adr adresa, Adr& startAdr, Adr& endAdr) const;
  // One-segment polylines, one per segment, appended to the list; then the source, which must be
  // in that list, is deleted from it.
  void Explode(Adr adresa, Adr& startAdr, Adr& endAdr) const;
  // A new, unlinked polyline of chords whose deviation from each arc is at most os; same layer and
  // Extra. 0 when os is not a positive finite number or the chords would outgrow the builder.
  Adr ArcToLine(Adr adresa, Extended os) const;

  // Queries.
  Osy StartPt(Adr adresa) const;
  Osy EndPt(Adr adresa) const;
  Extended TanStart(Adr adresa) const;  // direction of travel at the start
  Extended TanEnd(Adr adresa) const;    // direction of travel at the end
  Extended Length(Adr adresa) const;
  Extended FirstLength(Adr adresa) const;
  Osy HalfPoint(Adr adresa) const;  // the point at half the length, measured along the polyline
  void Envelope(Adr adresa, Osy& min, Osy& max) const;
  // True when open; stores the answer in Extra bit 0 (closed) and keeps the other bits.
  bool OpenPline(Adr adresa) const;
  // A closed polyline of arcs of one centre and radius turning 2pi in all; c and r are the origin
  // and 0 otherwise. Reads Extra bit 0 as last stored.
  bool IsCircle(Adr adresa, Osy& c, Extended& r) const;
  // Runs OpenPline; for a closed polyline stores the clockwise bit (or Extra 2 alone when it crosses
  // itself) and returns it; false for an open one.
  bool FindDir(Adr adresa) const;
  // Distance from pt to the polyline and the nearest segment's entry; ties within Eps go to the
  // segment whose end points are nearer to pt.
  Extended DistPoint(Adr adresa, const Osy& pt, Adr& adrSect) const;
  // Distance along the polyline from its start to pt, which lies on the segment adrPt.
  Extended DistOnPline(Adr adresa, Adr adrPt, const Osy& pt) const;
  bool PointRight(Adr adresa, const Osy& pt) const;
  // Inside a closed polyline (the envelope's edges count); false for an open one.
  bool PointInside(Adr adresa, const Osy& pt) const;
  // Whether the middle of adresa's first segment lies inside the closed polyline closeLimPline.
  bool PlineInside(Adr adresa, Adr closeLimPline) const;
  // The first self-intersection: 0, 1 or 2 points and the segment it reports (adrP).
  int LoopTest(Adr adresa, Osy& p1, Osy& p2, Adr& adrP) const;

  // Changes in place; each clears the selected mark and returns false, changing nothing, when the
  // input is not finite or the result would not be.
  bool Move(Adr adresa, const Osy& rel) const;
  bool Rotate(Adr adresa, const Osy& base, Extended angle) const;
  // A zero factor is refused: it would collapse every segment into one point.
  bool Scale(Adr adresa, const Osy& base, Extended scale) const;
  // Mirror at the line p1->p2; arcs change their sense, Extra is kept.
  bool Mirror(Adr adresa, const Osy& p1, const Osy& p2) const;
  // Reverses the direction of travel; a closed polyline's clockwise bit is inverted.
  void ChangeDir(Adr adresa) const;
  // Scales by scale.x and scale.y from base; the rebuilt record replaces the old one in the list and
  // adr returns it. Factors must be positive and finite; false (nothing changed) otherwise.
  bool NpropScale(Adr adresa, const Osy& base, const Osy& scale, Adr& startAdr, Adr& endAdr, bool draw,
                  Adr& adr) const;
  // A new, unlinked closed polyline starting at the vertex or outline point picked at pos (window
  // min..max around it); 0 when the start does not move. The caller replaces the record with it.
  Adr ChangeStart(Adr adresa, const Osy& pos, const Osy& min, const Osy& max) const;
  // Splits the polyline at pt on segment adrSect into up to two new records appended to the list;
  // the given record, which is in that list or in none, is deleted.
  void BreakPlineOnPoint(const Osy& pt, Adr adresa, Adr adrSect, Adr& startAdr, Adr& endAdr) const;

  // Intersection, trimming, extending, breaking, joining and welding. Results that go to the drawing
  // go to MainVars.DataStart..DataEnd (Trim, Extend and BreakPline then redraw; their forms on any
  // list are in pline_ops/pline_edits.h); the others to the list given.
  // Whether the polylines meet at all (end to end included); cross is the first meeting point.
  bool CrossTest(Adr adresa1, Adr adresa2, Osy& cross) const;
  // The first meeting that is not an end point of both; its point and the segment of each.
  bool CrossTestSect(Adr adr1, Adr adr2, Adr& sect1, Adr& sect2, Osy& cross) const;
  // Breaks the polyline (in the drawing list) at its point nearest to pt.
  void BreakPline(Adr adresa, const Osy& pt) const;
  // Replaces the polyline in the list by its pieces between self-intersections, at its place.
  void Divide(Adr adresa, Adr& startAdr, Adr& endAdr) const;
  // Cuts every polyline of the list where another one crosses it or ends on it.
  void PlineTrunc(Adr& startAdr, Adr& endAdr) const;
  // Removes the part of the polyline picked by the box min..max between the nearest cuts by the
  // polylines of the list from startAdr; the kept pieces (0 when none) go to the drawing list.
  void Trim(Adr adresa, const Osy& min, const Osy& max, Adr startAdr, Adr endAdr, Adr& rPline1,
            Adr& rPline2) const;
  // Lengthens the end picked by the box min..max to the nearest boundary of the list from startAdr;
  // the lengthened polyline replaces it at the end of the drawing list and ok is set.
  void Extend(Adr adresa, const Osy& min, const Osy& max, Adr startAdr, Adr endAdr, bool& ok) const;
  // Glues selected polylines of the layer (any layer for 0) whose ends meet within Glob.JoinTol.
  void Join(uint8_t layer, Adr& startAdr, Adr& endAdr) const;
  // Whether the two polylines describe the same path.
  bool Duplicity(Adr adr1, Adr adr2) const;
  // Replaces the closed outlines of the list by the outline of their union.
  void Weld(Adr& startAdr, Adr& endAdr) const;
  // Turns a list of polylines into a network of border pieces for SelectArea.
  void SelectBorder(Adr& startAdr, Adr& endAdr) const;
  // A new unlinked group: the boundary of the smallest area of the network around pt, then the
  // islands inside it; 0 when there is none.
  Adr SelectArea(const Osy& pt, Adr startAdr, Adr endAdr) const;
  // Merges the areas (groups) of the list that share border segments.
  void AreaJoin(Adr& startAdr, Adr& endAdr) const;
  // A new unlinked group of count points spaced evenly along the polyline; 0 for count < 3.
  Adr Mark(Adr adresa, int32_t count) const;

  // Selection by a box min..max (model/editor/selection_window.cpp): toggles the selected mark when the box
  // hits the record (window: wholly inside; crossing: touching) and returns the mark.
  bool Select(Adr adresa, const Osy& min, const Osy& max, bool window) const;
  // The same test without changing the mark.
  bool RawSelect(Adr adresa, const Osy& min, const Osy& max, bool window) const;
  // Offsets, fillets and the centre line. The source is never changed; result lists are set to empty
  // first and receive new records on layer la. A distance must be positive and finite.
  // The offset pieces of an open polyline at dist to the right or left; empty for a self-crossing one.
  void GenOffsetOpen(Adr adresa, Extended dist, bool right, Adr& offsStart, Adr& offsEnd, uint8_t la) const;
  // The closed offsets of a closed polyline, inside or outside. Without analyza the raw offset (loops
  // and all) is the result; with it the loops are removed and each result starts near the source's
  // start.
  void GenOffsetClose(Adr adresa, Extended dist, bool inside, bool analyza, Adr& offsStart, Adr& offsEnd,
                      uint8_t la) const;
  // Joins offset pieces end to start (cont false: only at a turn, the sharpest first; true: any);
  // closed results go to the output list.
  void OffsPlineJoin(bool cont, Adr& inStart, Adr& inEnd, Adr& outStart, Adr& outEnd) const;
  // Drops the forks of a closed offset's pieces and joins the rest into loops in the output list.
  void SpecOffsPlineJoin(Adr& inStart, Adr& inEnd, Adr& outStart, Adr& outEnd) const;

  // The fillet of radius between segment 1 (s1->e1) and segment 2 (s2->e2, s2 = e1): its tangent points
  // fs and fe and angle fAlfa, and the angles of the trimmed arcs; false when there is none.
  bool GenFillet(Extended radius, Osy& s1, Osy& e1, Osy& s2, Osy& e2, Extended& alfa1, Extended& alfa2, Osy& fs,
                 Osy& fe, Extended& fAlfa) const;
  // A new, unlinked polyline with the corner nearest to pt (FilletOne) or every corner (FilletAll)
  // rounded by radius (a cove when negative) or chamfered; 0 for one segment, for the first point
  // of an open polyline, and for a zero or non-finite radius. Failed corners stay sharp.
  Adr FilletOne(Adr adresa, Extended radius, const Osy& pt, bool chamfer) const;
  Adr FilletAll(Adr adresa, Extended radius, bool chamfer) const;
  // The centre line between the polyline and the limiting polylines of the list from limStart, on the
  // side toRight or left, at most maxDist from the polyline.
  void Axis(Adr adresa, Adr limStart, Adr limEnd, bool toRight, Extended maxDist, Adr& startAdr, Adr& endAdr,
            uint8_t la) const;

  // Preview variants: the same transforms; the preview is drawn by the rendering.
  bool RawMove(Adr adresa, const Osy& rel) const;
  bool RawRotate(Adr adresa, const Osy& base, Extended angle) const;
  bool RawScale(Adr adresa, const Osy& base, Extended scale) const;
  bool RawMirror(Adr adresa, const Osy& p1, const Osy& p2) const;
  bool RawNpropScale(Adr adresa, const Osy& base, const Osy& scale, Adr& startAdr, Adr& endAdr,
                     Adr& adr) const;
};

extern const TEnPline EnPline;

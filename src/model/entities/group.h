// TEnGroup: the group entity (record kind 3): records bound together, at any depth.
#pragma once
#include <cstdint>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

// Operations apply each member kind's own operation to every member, descending into groups
// without recursion (a nesting of any depth cannot exhaust the stack). Text members are
// transformed, copied with an offset and asked for their ends through MainVars.TextHooks; without
// the text entity these pass over texts. A text without strokes has no ends: StartPt and EndPt go
// on to the next member. Address 0 does nothing.
class TEnGroup {
 public:
  // Whether a member at any depth that is not a group lies on the layer.
  bool Contents(uint8_t layer, Adr adresa) const;
  // The first point of the first point or polyline (also a 3D one) on the layer, searching from
  // the first member; EndPt the last point of the last one, searching backwards.
  bool StartPt(Adr adresa, uint8_t layer, Osy& s) const;
  bool EndPt(Adr adresa, uint8_t layer, Osy& e) const;
  // Union of the members' envelopes; false when no member has one (min and max then untouched).
  bool Envelope(Adr adresa, Osy& min, Osy& max) const;
  // Deletes the members (groups with theirs) and the group record from the list.
  void Delete(Adr adresa, Adr& startAdr, Adr& endAdr) const;

  // Each clears the selected marks of the group and its members; false when the input is not
  // finite (nothing changed) or some member refused.
  bool Move(Adr adresa, const Osy& rel) const;
  bool Rotate(Adr adresa, const Osy& base, Extended angle) const;
  bool Scale(Adr adresa, const Osy& base, Extended scale) const;
  bool Mirror(Adr adresa, const Osy& p1, const Osy& p2) const;
  // Each member's rebuilt record takes its place in its group's list. Factors must be positive
  // and finite.
  bool NpropScale(Adr adresa, const Osy& base, const Osy& scale) const;

  // A new group appended to the list whose members are copies of every member, recursively: moved
  // by rel, or byte-identical (texts with their own outline groups).
  Adr Copy(Adr adresa, const Osy& rel, Adr& startAdr, Adr& endAdr) const;
  Adr CopyIdent(Adr adresa, Adr& startAdr, Adr& endAdr) const;
  // Every point, polyline, text and 3D polyline at any depth gets the layer; groups keep theirs.
  void ChangeLayer(Adr adresa, uint8_t layer) const;

  // Selection by a box min..max (model/editor/selection_window.cpp): toggles the selected mark when the box
  // hits the record (window: wholly inside; crossing: touching) and returns the mark.
  bool Select(Adr adresa, const Osy& min, const Osy& max, bool window) const;
  // Preview variants: the same transforms; the preview is drawn by the rendering.
  bool RawMove(Adr adresa, const Osy& rel) const;
  bool RawRotate(Adr adresa, const Osy& base, Extended angle) const;
  bool RawScale(Adr adresa, const Osy& base, Extended scale) const;
  bool RawMirror(Adr adresa, const Osy& p1, const Osy& p2) const;
  bool RawNpropScale(Adr adresa, const Osy& base, const Osy& scale) const;
};

extern const TEnGroup EnGroup;

// A copy of any record by its kind's Copy (moved by rel) or CopyIdent, in no list; a text with its
// own outline group (moved only through MainVars.TextHooks). 0 for a kind that cannot be copied, a
// refused move or a full arena.
Adr CopyRecordOfKind(Adr rec, bool moved, const Osy& rel);

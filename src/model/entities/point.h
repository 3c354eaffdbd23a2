// TEnPoint: the point entity (record kind 1): drill positions, markers, single picked points.
#pragma once
#include <cstdint>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

// A point moves exactly like a polyline vertex. Transforms clear the selected mark and return
// false, changing nothing, when the input or the result is not finite. Address 0 does nothing.
class TEnPoint {
 public:
  // A 37-byte record at s appended to the list; 0 when s is not finite or the arena is exhausted.
  Adr Add(const Osy& s, uint8_t layer, Adr& startAdr, Adr& endAdr) const;
  Osy Position(Adr adresa) const;
  void Envelope(Adr adresa, Osy& min, Osy& max) const;

  bool Move(Adr adresa, const Osy& rel) const;
  // A moved copy (SavedFlags 0) appended to the list; the source loses its selected mark.
  Adr Copy(Adr adresa, const Osy& rel, Adr& startAdr, Adr& endAdr) const;
  Adr CopyIdent(Adr adresa, Adr& startAdr, Adr& endAdr) const;
  bool Rotate(Adr adresa, const Osy& base, Extended angle) const;
  bool Scale(Adr adresa, const Osy& base, Extended scale) const;
  // Factors must be positive and finite.
  bool NpropScale(Adr adresa, const Osy& base, const Osy& scale) const;
  bool Mirror(Adr adresa, const Osy& p1, const Osy& p2) const;

  // The circular path of a tool of radius dist around the point, for machining it as a round hole
  // edge: the circle from (P.x + dist, P.y) counter-clockwise, with tangent lead arcs of radius
  // tgPolomer and angle tgUhel in (tgIn) and out (tgOut). A new record in no list, on
  // Glob.LayerDraw; 0 when dist < Eps or a value is not finite.
  Adr Offset(Adr adresa, bool tgIn, bool tgOut, Extended dist, Extended tgPolomer, Extended tgUhel) const;

  // Selection by a box min..max (model/editor/selection_window.cpp): toggles the selected mark when the box
  // hits the record (window: wholly inside; crossing: touching) and returns the mark.
  bool Select(Adr adresa, const Osy& min, const Osy& max, bool window) const;
  // Preview variants: the same transforms; the preview is drawn by the rendering.
  bool RawMove(Adr adresa, const Osy& rel) const;
  bool RawRotate(Adr adresa, const Osy& base, Extended angle) const;
  bool RawScale(Adr adresa, const Osy& base, Extended scale) const;
  bool RawNpropScale(Adr adresa, const Osy& base, const Osy& scale) const;
  bool RawMirror(Adr adresa, const Osy& p1, const Osy& p2) const;
};

extern const TEnPoint EnPoint;

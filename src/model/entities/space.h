// TEnSpace: the 3D polyline entity (record kind 5), a stateless set of operations over records.
#pragma once
#include <cstdint>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

// Toolpaths: level moves (lines and arcs of constant z) and straight plunge or ramp moves. Planar
// transforms act on x and y only; z stays. Transforms clear the selected mark and return false,
// changing nothing, when the input or the result is not finite. Address 0 does nothing.
class TEnSpace {
 public:
  Osy3D StartPt(Adr adresa) const;
  Osy3D EndPt(Adr adresa) const;
  void Envelope(Adr adresa, Osy& min, Osy& max) const;  // planar
  // The planar length of the level part plus the spatial length of every plunge or ramp.
  Extended Length(Adr adresa) const;
  // True when open: the end is farther than Glob.JoinTol from the start, or there is no segment.
  // Stores Extra bit 0 (closed).
  bool OpenPline(Adr adresa) const;
  // The clockwise answer of the planar polyline of the level segments; false when open. The
  // record's own clockwise bit is not changed.
  bool FindDir(Adr adresa) const;
  // New planar records in no list, same layer: of the level segments only (a point record at the
  // start when there is none), or of all segments with z dropped. 0 when the arena is exhausted.
  Adr Only2D(Adr adresa) const;
  Adr To2D(Adr adresa) const;

  bool Move(Adr adresa, const Osy& rel) const;
  bool Rotate(Adr adresa, const Osy& base, Extended angle) const;
  bool Scale(Adr adresa, const Osy& base, Extended scale) const;  // a zero factor is refused
  bool Mirror(Adr adresa, const Osy& p1, const Osy& p2) const;
  // As TEnPline::NpropScale: the rebuilt record replaces the old one in the list.
  bool NpropScale(Adr adresa, const Osy& base, const Osy& scale, Adr& startAdr, Adr& endAdr, bool draw,
                  Adr& adr) const;
  Adr Copy(Adr adresa, const Osy& rel, Adr& startAdr, Adr& endAdr) const;
  Adr CopyIdent(Adr adresa, Adr& startAdr, Adr& endAdr) const;
  // Reverses the direction; the clockwise bit is inverted, closed or not.
  void ChangeDir(Adr adresa) const;

  // Selection by a box min..max (model/editor/selection_window.cpp): toggles the selected mark when the box
  // hits the record (window: wholly inside; crossing: touching) and returns the mark.
  bool Select(Adr adresa, const Osy& min, const Osy& max, bool window) const;
  // Preview variants: the same transforms; the preview is drawn by the rendering.
  bool RawMove(Adr adresa, const Osy& rel) const;
  bool RawRotate(Adr adresa, const Osy& base, Extended angle) const;
  bool RawScale(Adr adresa, const Osy& base, Extended scale) const;
  bool RawMirror(Adr adresa, const Osy& p1, const Osy& p2) const;
  bool RawNpropScale(Adr adresa, const Osy& base, const Osy& scale, Adr& startAdr, Adr& endAdr,
                     Adr& adr) const;
};

extern const TEnSpace EnSpace;

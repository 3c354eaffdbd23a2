// The selection edits' transforms of one record by its kind, as the commands apply them and their
// previews show them.
#pragma once
#include <cstdint>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

enum class TEditOp : uint8_t { Move, Rotate, Mirror, Scale, NpropScale };

// Move: by A. Rotate: about A by Value radians, counter-clockwise. Mirror: at the line A->B.
// Scale: about A by Value. NpropScale: about A by B.x along x and B.y along y.
struct TEditTransform {
  TEditOp Op = TEditOp::Move;
  Osy A, B;
  Extended Value = 0;
};

// Applies t to rec, which stands in the list startAdr..endAdr, through its kind's own transform
// (texts through MainVars.TextHooks; without them a text stays where it is and counts as done).
// raw keeps the selection marks (the previews). Returns the record that now stands for rec: rec
// itself, or for a per-axis scale of a polyline or 3D polyline the rebuilt record that took its
// place; 0 when the kind refused (a group may then have moved some of its members).
Adr TransformRecord(Adr rec, const TEditTransform& t, bool raw, Adr& startAdr, Adr& endAdr);

// Whether the factors of a per-axis scale are ones every kind takes: positive and finite.
bool NpropFactorsValid(const Osy& scale);

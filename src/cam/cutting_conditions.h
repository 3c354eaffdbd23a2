// The cutting conditions of the editor's "RezPod" page: spindle speed, cutting speed, feed per
// tooth, feed per revolution and feed, each recomputed from the one edited.
#pragma once
#include "model/state/tool_records.h"

// The values as shown: Vf in mm/s or mm/min after the unit.
struct TCutValues {
  Extended D = 0;  // tool diameter
  int Z = 0;       // teeth
  Extended N = 0, Vc = 0, Fz = 0, Fn = 0, Vf = 0;
};

enum class TCutField { None, D, Z, N, Vc, Fz, Fn, Vf };

// Recomputes the values that follow from the edited one: n -> Vc, Vf; Vc -> n (rounded), Vf;
// Fz -> Fn, Vf; Fn -> Fz, Vf; Vf -> Fn, Fz. Vc = pi*D*n/1000, Fn = Fz*z, Vf = Fz*z*n mm/min.
// The field that is missing, zero or negative where a positive value is needed (the edited one, or
// the diameter or teeth a division needs) is returned, and nothing is recomputed; None when done.
TCutField RecalcCutting(TCutValues& v, TCutField edited, TVelUnit unit);

// The profile of a layer's tool: how wide it cuts at a depth, and how deep its passes go. The CAM
// rules (cam/tool_geometry.h) and the view's tool pens both measure a tool by these.
#pragma once
#include "model/state/tool_records.h"

// Effective cutting radius of tool at depth h (h below Eps: the tip). The tool's type switches off
// the geometry values it does not use (counted 0; a type outside Glob.MillToolType counts as type
// 0, every value used); type 1 takes the top diameter equal to the bottom one. The radius is the
// largest the tool's profile reaches between the tip and h, so a tool narrower above its tip
// (a top diameter below the bottom one) still offsets by its widest part. False, dist unchanged,
// for a negative or non-finite diameter or corner radius, or a tip angle outside 0..180 degrees.
bool ToolRadiusAt(const TTool& tool, Extended h, Extended& dist);

// A pass row that is not free (its depth not below -Eps).
inline bool UsedPass(const TPruchod& pass) {
  return pass.Hloubka > -Eps;
}
// The depth of the tool's deepest used pass; false and 0 when it has none.
bool DeepestPass(const TTool& tool, Extended& depth);

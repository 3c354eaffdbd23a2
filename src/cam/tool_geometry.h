// The geometry and pass-table rules of a tool layer: the effective cutting radius at a depth, the
// final depth, the pass table rebuilt for a depth, the edge-length check, the comparisons that
// tell which layers changed, and the tip angle from the cone height.
#pragma once
#include "model/state/tool_profile.h"
#include "model/state/tool_records.h"

// Glob.Tool, or the tool editor's working copy when tmpCopy is set.
TToolArr& ToolTable(bool tmpCopy);

// ToolRadiusAt for layer num (1..64) at depth hloubka, -1 meaning the layer's final depth. False,
// dist unchanged, for a layer outside 1..64, a layer with no used pass (for -1) or impossible tool
// data ("Err:Wrong tool (La:" + num + ")"); a type outside the type list logs an "Err:" line too.
bool ToolDistLa(int num, Extended& dist, Extended hloubka, bool tmpCopy);

// The depth of the deepest used pass; false and 0 when the layer has none (or la is not 1..64).
bool MaxDepth(int la, Extended& maxDepth, bool tmpCopy);
// The final depth by the last row whose depth is not exactly -1 (0 when every row is free).
Extended LastPassDepth(const TTool& tool);

// Rebuilds layer la's passes for the total depth from the tool's Ap (mm, or % of the bottom
// diameter): steps of Ap, a last pass at depth when a fraction remains, feeds and speeds left unset
// taken from the row before, speeds held to MaxN, the rest free. Nothing happens for a depth up to
// Eps, a step up to Eps, or more than 255 passes.
void DepthToTool(Extended depth, int la, bool tmpCopy);

// Equal tool geometry and identity (name, material, T and D numbers, type, diameters, radius,
// angle, cone height, edge length, teeth).
bool CompareTool(const TTool& a, const TTool& b);
// Equal plunge sets 0..4 in method, helix diameter and the tangential lead values.
bool ComparePlunge(const TPlungeObjects& a, const TPlungeObjects& b);
// Equal final depths (LastPassDepth).
bool CompareDepth(const TTool& a, const TTool& b);

// No depth increment of layer la's used passes (from the surface on) exceeds its edge length.
// Otherwise logs "Err:Edge length too short", shows "Pro zvolené hloubky je délka britu malá" and
// returns false. A layer without used passes passes.
bool CheckEdgeLength(int la, bool tmpCopy = true);

// The tip angle (degrees, to 0.1) of a cone of height v between the bottom diameter ds with corner
// radius r and the top diameter dh ("Doplnit z V"); u is written only when Done. TopTooNarrow: the
// top is narrower than the bottom with its corner radius; NoTangent: the corner radius does not fit
// under the flank (the tangent length would be the root of a negative number).
enum class TTipAngle { Done, TopTooNarrow, NoTangent };
TTipAngle TipAngleFromCone(Extended ds, Extended r, Extended dh, Extended v, Extended& u);

// The previews of the selection edits' pointer modes: the selection and its envelope as a click at
// the pointer would leave them.
#pragma once
#include "model/editor/edit_transforms.h"
#include "model/state/main_vars.h"
#include "platform/canvas.h"

// The transform a left click at p would make the running command apply in move (mmDragEnv,
// mmRotEnv, mmMirEnv, mmScalEnv, mmSizeEnv), from the numbers the click types (rounded as it rounds
// them); false in other modes and where the click would change nothing (a zero factor or size).
bool PreviewTransform(TMouseMove move, const Osy& p, TEditTransform& t);
// Scratch copies of the selected top-level records and of the selection envelope (SelEnv1..SelEnv3)
// in the list startAdr..endAdr, transformed by t with the kinds' preview transforms. The drawing,
// its marks and FileSaved stay as they are; the caller frees the list.
void BuildEditPreview(const TEditTransform& t, Adr& startAdr, Adr& endAdr);
// Draws the preview for the pointer at p in PrevObjColor.
void DrawEditPreview(TCanvas& canvas, TMouseMove move, const Osy& p);

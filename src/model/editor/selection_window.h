// Selection by a window, a crossing or a pick box over the drawing's top-level records.
#pragma once
#include "model/geom/geometry.h"
#include "model/records/arena.h"

// The selection modes of SelectByWindow.
enum TSelectMode : int { SelWindow = 0, SelCrossing = 1, SelPick = 2 };

// A text's Select: hit when its envelope lies within min..max; when the envelopes only overlap, a
// crossing hits when a stroke of its outline group, or of an SHP text its strokes
// (MainVars.TextHooks), pass through the box. A text on a hidden layer is never hit. The text and
// its outline group toggle together.
bool TextSelect(Adr adresa, const Osy& min, const Osy& max, bool window);

// Each top-level record of the drawing is offered to its kind's Select with window = (mode 0); in
// vSort only records of the current layer and groups are. Mode 2, the single pick, stops changing
// marks after the first record whose mark changed. PanelSelect shows the count; then a redraw.
// min <= max is the caller's business (a swapped box hits nothing).
void SelectByWindow(const Osy& min, const Osy& max, int mode);

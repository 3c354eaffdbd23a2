// Text records with the fields a drawing file stores, read and made without laying the text out.
#pragma once
#include <cstdint>

#include "model/entities/par_text.h"
#include "model/records/arena.h"

// The parameters held in a text record. A length byte beyond its field's size reads as the size.
ParText StoredText(Adr rec);

// A 516-byte text record holding the stored fields of text (Text and JmFontu cut to 255 and 37
// bytes), appended to the list. Laying a text out needs its font, which the text entity does; until
// it has, the baseline start, frame and envelope of a text made here are its insertion point.
// Makes nothing (0) for an empty text or one that both starts and ends with a blank, as the text
// entity would, and when the arena is exhausted.
Adr AddStoredText(const ParText& text, uint8_t layer, Adr& startAdr, Adr& endAdr);

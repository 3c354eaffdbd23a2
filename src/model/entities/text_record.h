// The fields of a text record as ParText, and back.
#pragma once
#include "model/entities/par_text.h"
#include "model/records/arena.h"

// The record's parameters; MeziRadky (not kept in records) is 0. A length byte beyond its field's
// size reads as the size.
ParText ReadTextRecord(Adr rec);
// Writes every stored field of text into the record, header and links untouched: MirrorY as 0 or
// 255, Text and JmFontu cut to 255 and 37 bytes.
void WriteTextRecord(Adr rec, const ParText& text);

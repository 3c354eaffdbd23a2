// Selection marks, the selection's envelope, copies of shown or saved records and FindDirAll;
// recursive procedures descend into group member lists.
#pragma once
#include "model/records/arena.h"

void SelectAll(Adr startAdr, Adr endAdr);
void DeselectAll(Adr startAdr, Adr endAdr);
void SaveSelection();
void ApplySelection();
void CountSelection();
void SelEnvelope();
// Steps whose envelope only a preview or a later step may read mark it to be measured when first
// read: a typed command then never measures it (arcs make measuring costly on large selections).
void SelEnvelopeWhenRead();
// Measures the envelope if it was marked; every reader of SelEnv1..SelEnv4 after such a step calls it.
void ReadySelEnvelope();
void CopyShown(Adr startAdr, Adr endAdr, bool all, bool points, Adr& targetStart, Adr& targetEnd, bool texts);
void CopySaved(Adr startAdr, Adr endAdr, Adr& targetStart, Adr& targetEnd);
void FindDirAll(Adr startAdr, Adr endAdr);

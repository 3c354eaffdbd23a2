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
void CopyShown(Adr startAdr, Adr endAdr, bool all, bool points, Adr& targetStart, Adr& targetEnd, bool texts);
void CopySaved(Adr startAdr, Adr endAdr, Adr& targetStart, Adr& targetEnd);
void FindDirAll(Adr startAdr, Adr endAdr);

// Layers of records and the layer panel's use counts; recursive procedures descend into group
// member lists.
#pragma once
#include <cstdint>

#include "model/records/arena.h"

void RelayerAll(Adr startAdr, Adr endAdr, uint8_t from, uint8_t to);
bool LayerEmpty(Adr startAdr, Adr endAdr, uint8_t layer);
void DeleteLayerRecs(Adr& startAdr, Adr& endAdr, uint8_t layer);
bool HasKindOnLayer(uint8_t kind, uint8_t layer, Adr startAdr, Adr endAdr);
// The layer panel's marks: TLayer.Use of layers 1..68 is 1 while MainVars.LayerRecords counts a
// record of the drawing on the layer. RecalcLayerUse counts the whole drawing anew and refreshes
// the panel: for a command that replaced the drawing (OPEN, NEW, UNDO) or may have changed any of
// it (a plug-in). A command that appends records to the drawing calls LayerUseAppended with the
// drawing's last record from before (0 when it was empty), which counts only the new ones, and
// refreshes the panel. A step that leaves the records' layers as they were only refreshes the
// panel (TUiHost::RefreshLayerPanel); one that changes the drawing otherwise must recount.
void RecalcLayerUse();
void LayerUseAppended(Adr lastBefore);
// Writes Logs/AdrDump.txt under the program folder; false when it cannot be written.
bool AdrDump();

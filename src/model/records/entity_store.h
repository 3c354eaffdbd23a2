// The entity store: doubly linked record lists, the polyline builder, selection marks and layers.
#pragma once
#include <cstdint>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

// Lists are (StartAdr, EndAdr) pairs passed by reference; an empty list has both 0.
// Every operation given address 0 or an empty list does nothing.

Adr LinkRec(Adr rec, Adr& startAdr, Adr& endAdr);
void UnlinkRec(Adr rec, Adr& startAdr, Adr& endAdr);
void DeleteRec(Adr rec, Adr& startAdr, Adr& endAdr);
void FreeList(Adr& startAdr, Adr& endAdr);
void InsertRec(Adr after, Adr rec, Adr& startAdr, Adr& endAdr);
void ReplaceRec(Adr oldRec, Adr newRec, Adr& startAdr, Adr& endAdr);
void SwapRec(Adr a, Adr b, Adr& startAdr, Adr& endAdr);
void AppendList(Adr& startAdr1, Adr& endAdr1, Adr& startAdr2, Adr& endAdr2);
void ReverseList(Adr& startAdr, Adr& endAdr);
Adr GroupList(bool draw, Adr& startAdr, Adr& endAdr);
// A point on the entity for inside/outside tests: a polyline's first segment midpoint, a point's
// position; groups and texts answer with their first member's.
Osy TestPoint(Adr rec);
void NestIslands(Adr& startAdr, Adr& endAdr, uint8_t layer);

// The outline group a text record owns: 0 for other kinds, for none, and for an address that
// does not name a live group record.
Adr TextOwnedGroup(Adr rec);

// Allocates a record of size bytes with the header filled (Size, Layer, Flags 1, Kind),
// not linked anywhere; 0 when the arena is exhausted.
Adr NewRecord(int32_t size, uint8_t kind, uint8_t layer);

// The polyline builder: one growing buffer in the arena (MainVars.AdrBasePline / AdrPline).
// Returns false / 0 when the arena cannot hold the record.
bool InitPlineBuilder();
void PlineBegin(const Osy& p);
bool PlineSeg(const Osy& p, Extended alfa, Extended tol);
void PlineLineTo(const Osy& p);
Adr PlineEnd(uint8_t layer, Adr& startAdr, Adr& endAdr);  // the new record, 0 if none
void Pline3DBegin(const Osy3D& p);
bool Pline3DSeg(const Osy3D& p, Extended alfa, Extended tol);
Adr Pline3DEnd(uint8_t layer, Adr& startAdr, Adr& endAdr);

// Selection marks and layers; recursive ones descend into group member lists.
void SelectAll(Adr startAdr, Adr endAdr);
void DeselectAll(Adr startAdr, Adr endAdr);
void SaveSelection();
void ApplySelection();
void CountSelection();
void SelEnvelope();
void RelayerAll(Adr startAdr, Adr endAdr, uint8_t from, uint8_t to);
bool LayerEmpty(Adr startAdr, Adr endAdr, uint8_t layer);
void DeleteLayerRecs(Adr& startAdr, Adr& endAdr, uint8_t layer);
bool HasKindOnLayer(uint8_t kind, uint8_t layer, Adr startAdr, Adr endAdr);
void CopyShown(Adr startAdr, Adr endAdr, bool all, bool points, Adr& targetStart, Adr& targetEnd, bool texts);
void CopySaved(Adr startAdr, Adr endAdr, Adr& targetStart, Adr& targetEnd);
void FindDirAll(Adr startAdr, Adr endAdr);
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

// The polyline builder: one growing buffer in the arena (MainVars.AdrBasePline / AdrPline).
#pragma once
#include <cstdint>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

// Returns false / 0 when the arena cannot hold the record.
bool InitPlineBuilder();
void PlineBegin(const Osy& p);
bool PlineSeg(const Osy& p, Extended alfa, Extended tol);
void PlineLineTo(const Osy& p);
Adr PlineEnd(uint8_t layer, Adr& startAdr, Adr& endAdr);  // the new record, 0 if none
void Pline3DBegin(const Osy3D& p);
bool Pline3DSeg(const Osy3D& p, Extended alfa, Extended tol);
Adr Pline3DEnd(uint8_t layer, Adr& startAdr, Adr& endAdr);

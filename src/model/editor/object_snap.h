// The object snap search: which point of the records near the pointer a click would take.
#pragma once
#include <cstdint>

#include "model/geom/geometry.h"

// Object snap kinds as the marker and the search number them.
enum TOsnapKind : uint8_t {
  OsnapCentre = 1,
  OsnapMid = 2,
  OsnapEnd = 3,
  OsnapPerp = 4,
  OsnapTan = 5,
  OsnapInt = 6
};

// The search of one pointer position, run at every pointer update: Index and PointFound cleared,
// then, when object snap is enabled and the command is searching, the records within the aperture
// radius rho (drawing units) of pos compete for the switched-on kinds; pickPoint is the point the
// perpendicular and tangent kinds start from. Sets Index, LastIndex, LastPoint and PointFound of
// MainVars.Mouse.OsnapAuto. Texts and points compete only within the aperture, as polylines do.
void OsnapSearch(const Osy& pos, const Osy& pickPoint, Extended rho);

// A snap-kind button: the kind's switch and osNone.
void SetOsnapKind(TOsnapKind kind, bool on);
bool OsnapKindOn(TOsnapKind kind);

// The snap index is built afresh before the next search. It follows the drawing's changes by itself;
// this is for measuring and checking a fresh build.
void SnapIndexChanged();

// Steps shared by the drawing commands: the closing of their last step and the bulge of an arc.
#pragma once
#include "model/geom/geometry.h"

// The last step of a drawing command, before it stores anything: the command ends, the pointer
// leaves its preview, object snap stops searching, PickPoint is back at SavePick; redraw.
void EndDrawingStep();

// The included angle of the shorter arc of radius |r| over a chord of length c, counter-clockwise
// for a positive r; a radius not above half the chord gives the half circle.
Extended AlfaFromRadius(Extended r, Extended c);

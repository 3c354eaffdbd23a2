// Pointer buttons on the drawing, and the switches of the pointer: grid snap, ortho, the snap steps.
#pragma once
#include "commands/dispatcher.h"

// A button pressed on the drawing at the pointer's current pixel (PointerMoved first): the left
// button with the point the object snap or the pointer gives (mdCoord types it, mdSel starts a
// selection window), the right as Enter, the middle the start of a pan.
void PointerPress(TMouseButton button);
// A button released: the left button ends a selection window started at its press (window,
// crossing or single pick by where it ends); the others do nothing here.
void PointerRelease(TMouseButton button);

// SNAPUP / SNAPDN: both grid steps times / over SnapRatio while snap is on and both stay within
// 9.9999999e-5 .. 100; PanelSnap shows the x step. False (nothing changed) otherwise.
bool SnapStepUp();
bool SnapStepDown();
// "U-Krok +" / "U-Krok -": the angle step times / over SnapRatio while the angle step is on, limited
// as the grid step; PanelASnap shows it.
bool AngleStepUp();
bool AngleStepDown();
// PanelSnap and PanelASnap from the settings.
void ShowSnapPanels();

// LAYER and its dialog ViewDg ("Zobrazení"): layers shown, their colours, the current layer, the
// view mode, the direction and order displays, and the tool layer operations.
#pragma once
#include <string>
#include <vector>

#include "commands/text_dialog.h"
#include "model/state/glob.h"
#include "platform/ports.h"

// The control suffix of a layer: "T1" .. "T64", "Mat", "Upin", "Koty", "Orig".
std::string LayerControlName(int layer);
// The mode panel's short name of a view mode: "Hlad", "NásH", "NásS", "Směr", "Poř.".
std::string ViewModeName(TView view);

// The form from Glob: the page of the current view mode open, every layer's "Aktivní" radio
// button (RBtnLayActive + layer), colour (EditLayColor + layer, 0x00BBGGRR as a decimal) and
// "Zobrazit" check box (ChBoxLayShow + layer), the view modes, the direction classes and the
// order display.
TDialogForm ViewDgForm();
// OK: every value into Glob; the view mode from the open page.
void ApplyViewDg(const TDialogForm& form);
// The buttons that act at once: "Vše zobrazit", "Nic nezobrazit" and the three layer operations
// (their field holds the input box's answer; "TRUE" asks for it through the dialog host).
void PressViewDgButton(const std::string& button, TDialogForm& form);

void ComLayer();

const std::vector<TControlMeaning>& ViewDgMeanings();

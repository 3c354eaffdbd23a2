// The plunge page the contour, pocket and surface dialogs share: the method buttons, the speed and
// the two angles of one plunge set of a tool, as the form shows them and as the set keeps them.
#pragma once
#include <string>

#include "model/state/tool_records.h"
#include "platform/ports.h"

struct TPlungeValues {
  int Method = 0;  // 0 vertical, 1 tangential, 2 ramp, 3 helix
  std::string Speed = "20";
  std::string RampAngle = "5";
  std::string SpiralAngle = "5";
};

// The set's values. Without tangent (pockets offer no tangential entry) a tangential set shows as
// vertical, as does a method out of range.
TPlungeValues PlungeValuesOf(const TToolPlunge& p, bool tangent);

// The method buttons ("RBtnPlungeVert" + suffix, ... "RBtnPlungeTang" only with tangent), then
// "EditPlungeSpeed", "EditRampAngle" and "EditSpiralAngle", each + suffix.
void AddPlungeFields(TDialogForm& form, const TPlungeValues& v, bool tangent, const std::string& suffix = "");

// The answered form into v. A method button that became TRUE against before (the form as it was
// shown) picks its method; fields the form lacks keep their values.
void TakePlungeFields(const TDialogForm& form, const TDialogForm& before, TPlungeValues& v,
                      const std::string& suffix = "");

// The values into the set; one that does not parse keeps the set's own.
void ApplyPlungeValues(const TPlungeValues& v, TToolPlunge& p);

// The rows of a dialog's validation table for the page, in its order: the speed, the helix angle
// (helix), the ramp angle (ramp); each must parse and exceed smallest. True when all pass.
bool CheckPlungeValues(const TPlungeValues& v, Extended smallest);

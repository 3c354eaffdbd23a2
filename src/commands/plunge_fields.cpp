// The plunge page shared by the machining dialogs.
#include "commands/plunge_fields.h"

#include "commands/form_checks.h"
#include "commands/form_fields.h"

namespace {

constexpr const char* PlungeButtons[] = {"RBtnPlungeVert", "RBtnPlungeTang", "RBtnPlungeRamp", "RBtnPlungeHelix"};

bool Offered(int method, bool tangent) {
  return method >= 0 && method < 4 && (tangent || method != 1);
}

}  // namespace

TPlungeValues PlungeValuesOf(const TToolPlunge& p, bool tangent) {
  TPlungeValues v;
  v.Method = Offered(p.Method, tangent) ? p.Method : 0;
  v.Speed = NumText(p.FeedPercent ? p.FeedPct : p.FeedTime);
  v.RampAngle = NumText(p.RampAngle);
  v.SpiralAngle = NumText(p.SpiralAngle);
  return v;
}

void AddPlungeFields(TDialogForm& form, const TPlungeValues& v, bool tangent, const std::string& suffix) {
  for (int m = 0; m < 4; ++m)
    if (Offered(m, tangent)) form.Fields.push_back({PlungeButtons[m] + suffix, FormFlag(v.Method == m)});
  form.Fields.insert(form.Fields.end(), {{"EditPlungeSpeed" + suffix, v.Speed},
                                         {"EditRampAngle" + suffix, v.RampAngle},
                                         {"EditSpiralAngle" + suffix, v.SpiralAngle}});
}

void TakePlungeFields(const TDialogForm& form, const TDialogForm& before, TPlungeValues& v, const std::string& suffix) {
  for (int m = 0; m < 4; ++m) {
    const std::string button = PlungeButtons[m] + suffix;
    // Only buttons the form offers count: a pocket's form has no tangential one.
    if (FormValue(before, button) != nullptr && FormTrue(form, button) && !FormTrue(before, button)) {
      v.Method = m;
      break;
    }
  }
  TakeFormValue(form, "EditPlungeSpeed" + suffix, v.Speed);
  TakeFormValue(form, "EditRampAngle" + suffix, v.RampAngle);
  TakeFormValue(form, "EditSpiralAngle" + suffix, v.SpiralAngle);
}

void ApplyPlungeValues(const TPlungeValues& v, TToolPlunge& p) {
  p.Method = static_cast<uint8_t>(v.Method);
  Extended value = 0;
  if (ParseNumber(v.Speed, value)) (p.FeedPercent ? p.FeedPct : p.FeedTime) = value;
  if (ParseNumber(v.RampAngle, value)) p.RampAngle = value;
  if (ParseNumber(v.SpiralAngle, value)) p.SpiralAngle = value;
}

bool CheckPlungeValues(const TPlungeValues& v, Extended smallest) {
  bool ok = CheckAbove(v.Speed, smallest, "Plunge feed value wrong", "Chyba:Špatně definovaná rychlost zápichu",
                       "Plunge feed value zero", "Chyba:Rychlost zápichu je příliš malá");
  if (v.Method == 3)
    ok = CheckAbove(v.SpiralAngle, smallest, "Spiral angle value wrong", "Chyba:Špatně definovaný úhel šroubovice zápichu",
                    "Spiral angle value zero", "Chyba:Úhel zápichu je příliš malý") && ok;
  if (v.Method == 2)
    ok = CheckAbove(v.RampAngle, smallest, "Ramp angle value wrong", "Chyba:Špatně definovaný úhel rampy zápichu",
                    "Ramp angle value zero", "Chyba:Úhel rampy je příliš malý") && ok;
  return ok;
}

// The contour dialog's form model and its validation.
#include "commands/contour_dialog.h"

#include <cmath>

#include "cam/tool_geometry.h"
#include "commands/form_checks.h"
#include "commands/form_fields.h"
#include "commands/plunge_fields.h"
#include "model/state/state.h"

namespace {

constexpr Extended SmallestValue = 0.01L;  // speeds, angles and radii below it are refused

std::string Shown(Extended value) {
  return NumText(value);
}

// Set 2 of the layer's tool is the contour's plunge set; la is not range-checked here, so every
// caller passes a layer in 1..ToolCount.
TToolPlunge& ContourPlunge(int la) {
  return Glob.Tool[la].Material.Zapich[2];
}

void PlungeToValues(int la, TContourDgValues& v) {
  v.Plunge = PlungeValuesOf(ContourPlunge(la), true);
}

// Falls back to layer 1, so Glob.Tool is always indexed in range.
int CurrentToolLayer() {
  return Glob.LayerDraw >= 1 && Glob.LayerDraw <= ToolCount ? Glob.LayerDraw : 1;
}

// Parse, then more than SmallestValue: two rows of the table.
bool CheckPositive(const std::string& text, const char* wrongLog, const char* wrongMsg, const char* zeroLog,
                   const char* zeroMsg) {
  return CheckAbove(text, SmallestValue, wrongLog, wrongMsg, zeroLog, zeroMsg);
}

}  // namespace

// contours counts the existing contours: with 2 the name is "Kontura3". When MaxDepth fails, the
// depth falls back to the settings text.
TContourDgValues NewContourDgValues(int contours) {
  TContourDgValues v;
  v.Name = "Kontura" + std::to_string(contours + 1);
  const int la = CurrentToolLayer();
  v.Tool = std::to_string(la);
  Extended depth = 0;
  v.Depth = MaxDepth(la, depth, false) ? Shown(depth) : Glob.Dialogs.ContDepth;
  // ContSide Inside gives Inside only, Outside gives Outside only, and any other value sets both
  // (the "Oboje" button).
  v.Inside = Glob.Dialogs.ContSide != TContSide::Outside;
  v.Outside = Glob.Dialogs.ContSide != TContSide::Inside;
  v.Sousledne = Glob.Dialogs.ContSousl;
  v.Addition = Glob.Dialogs.ContAdd;
  PlungeToValues(la, v);
  return v;
}

// Angles are held in radians and shown in degrees: a TgUhel of Pi/4 shows as 45. For a layer
// outside 1..ToolCount the page keeps the default plunge values.
TContourDgValues ContourDgValuesOf(const TContourPar& par, const std::string& name, Extended depth) {
  TContourDgValues v;
  v.Name = name;
  v.Tool = std::to_string(par.La);
  v.Depth = Shown(depth);
  v.Fillet = par.Fillet;
  v.Inside = par.Inside;
  v.Outside = par.Outside;
  v.Revers = par.Revers;
  v.Sousledne = par.Sousledne;
  v.Addition = Shown(par.Pridavek);
  v.Corner3D = par.Corner3D;
  v.Corner3DUhel = Shown(par.Corner3DUhel * 180 / Pi);
  v.TgIn = par.TgIn;
  v.TgOut = par.TgOut;
  v.TgPolomer = Shown(par.TgPolomer);
  v.TgUhel = Shown(par.TgUhel * 180 / Pi);
  if (par.La >= 1 && par.La <= ToolCount) PlungeToValues(par.La, v);
  return v;
}

// A depth that does not parse is passed to ToolDistLa as -1. A distance of 0.5 shows as "Odstup:
// 0.500mm".
std::string OffsetLabelText(int la, const std::string& depth) {
  Extended h = -1, dist = 0;
  if (!ParseNumber(depth, h)) h = -1;
  if (la < 1 || la > ToolCount || !ToolDistLa(la, dist, h, false)) return "Špatně zadaný nástroj!";
  return "Odstup: " + FixedNumText(dist, 3) + "mm";
}

// Of the three side buttons, exactly one is TRUE when a side is set; none is when both flags are
// false. The plunge page's fields go between the 3D-corner and tangent fields.
TDialogForm ContourDgForm(const TContourDgValues& v) {
  TDialogForm form{"ContourDg",
                   {{"EditName", v.Name},
                    {"EditTool", v.Tool},
                    {"LabOdstup", OffsetLabelText(ContourDgLayer(v), v.Depth)},
                    {"EditDepth", v.Depth},
                    {"EditFeed", v.Feed},
                    {"ChBoxFillet", FormFlag(v.Fillet)},
                    {"RBtnInside", FormFlag(v.Inside && !v.Outside)},
                    {"RBtnOutside", FormFlag(v.Outside && !v.Inside)},
                    {"RBtnBoth", FormFlag(v.Inside && v.Outside)},
                    {"ChBoxInsideRevers", FormFlag(v.Revers)},
                    {"RBtnSousledne", FormFlag(v.Sousledne)},
                    {"RBtnNesousledne", FormFlag(!v.Sousledne)},
                    {"EditAddition", v.Addition},
                    {"ChBox3DCorner", FormFlag(v.Corner3D)},
                    {"EditCorner3DUhel", v.Corner3DUhel}}};
  AddPlungeFields(form, v.Plunge, true);
  form.Fields.insert(form.Fields.end(), {{"ChBoxTgIn", FormFlag(v.TgIn)},
                                         {"ChBoxTgOut", FormFlag(v.TgOut)},
                                         {"EditTgPolomer", v.TgPolomer},
                                         {"EditTgUhel", v.TgUhel}});
  return form;
}

void ApplyContourDg(const TDialogForm& form, TContourDgValues& v) {
  // A radio button that became TRUE picks its choice (the first such); one left as it was keeps it.
  const TDialogForm before = ContourDgForm(v);
  auto picked = [&](const char* control) { return FormTrue(form, control) && !FormTrue(before, control); };
  TakeFormValue(form, "EditName", v.Name);
  TakeFormValue(form, "EditTool", v.Tool);
  // Without AutoApplyToolOpen, edits to the depth and feed are ignored and v keeps its values.
  if (Glob.AutoApplyToolOpen) {
    TakeFormValue(form, "EditDepth", v.Depth);
    TakeFormValue(form, "EditFeed", v.Feed);
  }
  TakeFormFlag(form, "ChBoxFillet", v.Fillet);
  if (picked("RBtnInside")) {
    v.Inside = true;
    v.Outside = false;
  } else if (picked("RBtnOutside")) {
    v.Inside = false;
    v.Outside = true;
  } else if (picked("RBtnBoth")) {
    v.Inside = v.Outside = true;
  }
  TakeFormFlag(form, "ChBoxInsideRevers", v.Revers);
  if (picked("RBtnSousledne"))
    v.Sousledne = true;
  else if (picked("RBtnNesousledne"))
    v.Sousledne = false;
  TakeFormValue(form, "EditAddition", v.Addition);
  TakeFormFlag(form, "ChBox3DCorner", v.Corner3D);
  TakeFormValue(form, "EditCorner3DUhel", v.Corner3DUhel);
  // The plunge page also gets the shown form, so its radio buttons follow the same rule.
  TakePlungeFields(form, before, v.Plunge);
  TakeFormFlag(form, "ChBoxTgIn", v.TgIn);
  TakeFormFlag(form, "ChBoxTgOut", v.TgOut);
  TakeFormValue(form, "EditTgPolomer", v.TgPolomer);
  TakeFormValue(form, "EditTgUhel", v.TgUhel);
}

bool CheckDgParam(const TContourDgValues& v) {
  // Each check is written before "&& ok" so that it is never short-circuited. Every failing field
  // is then logged and shown in one pass, not just the first.
  bool ok = CheckPlungeValues(v.Plunge, SmallestValue);
  // Only for plunge method 1 are the lead radius and angle checked.
  if (v.Plunge.Method == 1) {
    ok = CheckPositive(v.TgPolomer, "Tangent radius value wrong", "Chyba:Špatne definovaný poloměr tangenty",
                       "Tangent radius value zero", "Chyba:Špatně definovaný rádius tangenty") && ok;
    Extended angle = 0;
    // A lead of no angle or of a whole turn is no lead.
    const bool angleOk = ParseNumber(v.TgUhel, angle) && angle > 0 && angle < 360;
    ok = CheckRow(angleOk, "Tangent angle value wrong", v.TgUhel, "Chyba:Špatne definovaný úhel tangenty") && ok;
  }
  Extended addition = 0;
  // The allowance only has to parse; zero and negative values pass.
  ok = CheckRow(ParseNumber(v.Addition, addition), "Addition value wrong", v.Addition,
             "Chyba:Špatne definovaný přídavek") && ok;
  // The corner angle is checked only when 3D corners are on.
  if (v.Corner3D)
    ok = CheckPositive(v.Corner3DUhel, "3d angle value wrong", "Chyba:Špatne definovaný limit úhel vytažení rohu",
                       "3d angle value zero", "Chyba:Úhel vytažení rohu je příliě malý") && ok;
  return ok;
}

int ContourDgLayer(const TContourDgValues& v) {
  Extended n = 0;
  // A whole number is required: "2.5", "0", "x" and anything above ToolCount give 0.
  if (!ParseNumber(v.Tool, n) || n != std::floor(n) || n < 1 || n > ToolCount) return 0;
  return static_cast<int>(n);
}

void ApplyContourPlunge(const TContourDgValues& v, int la) {
  // A layer out of range leaves every tool unchanged.
  if (la < 1 || la > ToolCount) return;
  ApplyPlungeValues(v.Plunge, ContourPlunge(la));
}

bool RunContourDialog(TContourDgValues& v) {
  TDialogHost& host = *MainVars.Ports.Dialogs;
  Log("Sys:ContourDg Open");
  bool ok = false;
  // Each pass rebuilds the form from v, so a failed OK shows the user's own values again. A
  // cancelled form ends the loop as a cancel, and so does a failed check the host reports as
  // unanswered, which stops the dialog from being shown over and over.
  for (;;) {
    TDialogForm form = ContourDgForm(v);
    if (!host.ShowForm(form)) break;
    ApplyContourDg(form, v);
    if (CheckDgParam(v)) {
      ok = true;
      break;
    }
    if (host.FormUnanswered()) break;
  }
  Log(ok ? "Usr:ok" : "Usr:cancel");
  Log("Sys:ContourDg Close");
  return ok;
}

const std::vector<TControlMeaning>& ContourDgMeanings() {
  // Built once, on the first call, and listed in the form's field order.
  static const std::vector<TControlMeaning> meanings = {
      {"EditName", "\"Název operace\": the operation's name (Kontura1, Kontura2, ...)"},
      {"EditTool", "\"Aktuální nástroj:\": the tool layer 1..64 (the current drawing layer, else 1)"},
      {"LabOdstup", "\"Odstup:\" the offset distance at the depth, or \"Špatně zadaný nástroj!\" (read only)"},
      {"EditDepth", "\"Hloubka\": the cutting depth; taken only with AutoApplyToolOpen, which rebuilds the passes"},
      {"EditFeed", "\"Posuv\": the feed of the rebuilt passes (mm/s); taken only with AutoApplyToolOpen"},
      {"ChBoxFillet", "\"Orig. před generováním kontury zaoblit.\": round the drawn geometry first"},
      {"RBtnInside", "\"Zevnitř / Vlevo\""},
      {"RBtnOutside", "\"Zvenčí / Vpravo\" (default from the settings ContInside/ContOutside)"},
      {"RBtnBoth", "\"Oboje\""},
      {"ChBoxInsideRevers", "\"Vnitřky z druhé strany\": islands machined from the other side"},
      {"RBtnSousledne", "\"Sousledně\" (climb; default from the setting ContSousl)"},
      {"RBtnNesousledne", "\"Nesousledně\""},
      {"EditAddition", "\"Přídavek\" (mm), added to the offset distance (setting ContAdd)"},
      {"ChBox3DCorner", "\"3D vytažení rohů do úhlu\": 3D paths lifted into sharp corners"},
      {"EditCorner3DUhel", "the limit angle of the 3D corners (°), default 170"},
      {"RBtnPlungeVert", "page \"Zápich\": vertical plunge (plunge set 2 of the layer's tool)"},
      {"RBtnPlungeTang", "tangential plunge"},
      {"RBtnPlungeRamp", "ramp plunge"},
      {"RBtnPlungeHelix", "helix plunge"},
      {"EditPlungeSpeed", "\"Rychlost\": plunge speed (% of the feed or mm/s, as the set keeps it)"},
      {"EditRampAngle", "ramp angle (°)"},
      {"EditSpiralAngle", "helix descent angle (°)"},
      {"ChBoxTgIn", "\"Nájezd\": tangent lead-in arc"},
      {"ChBoxTgOut", "\"Výjezd\": tangent lead-out arc"},
      {"EditTgPolomer", "\"R - Poloměr\": radius of the lead arcs, default 1"},
      {"EditTgUhel", "\"A - Úhel\": angle of the lead arcs (°), default 45"},
  };
  return meanings;
}

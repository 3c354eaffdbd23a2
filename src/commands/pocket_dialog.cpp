// The pocket dialog's form model, its values and the reading of them.
#include "commands/pocket_dialog.h"

#include <cmath>

#include "cam/tool_geometry.h"
#include "commands/form_fields.h"
#include "commands/plunge_fields.h"
#include "model/state/state.h"

namespace {

// The limit is compared in the same units as the value it guards: against the step S1 or S2 in
// ReadFillDgValues, and against the 3D corner limit in degrees before that limit becomes radians.
constexpr Extended SmallestStep = 0.01L;  // a step or angle below it is refused: a fill would never end

// A valid tool layer runs from 1 to ToolCount inclusive; every Glob.Tool[la] lookup in this file
// is guarded by it.
bool ToolLayer(int la) {
  return la >= 1 && la <= ToolCount;
}

// Takes only a whole number within 1..ToolCount. A missing control, unparsable text, 2.5 or 0
// leaves la as it was, so a bad entry keeps the previous layer rather than failing.
void TakeLayer(const TDialogForm& form, const std::string& control, int& la) {
  Extended n = 0;
  if (const std::string* v = FormValue(form, control); v && ParseNumber(*v, n) && n == std::floor(n) && n >= 1 &&
                                                       n <= ToolCount)
    la = static_cast<int>(n);
}

// Fills both plunge pages from sets 3 and 4 of layer la, with tangent false, so a tangential set
// shows as vertical. With an invalid layer both pages keep what they held.
void PlungesToValues(int la, TFillDgValues& v) {
  if (!ToolLayer(la)) return;
  v.Rough = PlungeValuesOf(Glob.Tool[la].Material.Zapich[3], false);
  v.Fin = PlungeValuesOf(Glob.Tool[la].Material.Zapich[4], false);
}

// Gives the next layer, except that ToolCount − 1 and ToolCount map to themselves. A rest tool
// equal to the main tool is refused for strategy 2 in ReadFillDgValues.
int RestLayerOf(int la1) {
  return la1 >= ToolCount - 1 ? la1 : la1 + 1;
}

// A fill angle in degrees as radians in [0, pi).
Extended FillAngle(Extended degrees) {
  // std::fmod keeps the sign of its dividend, so a negative angle needs 2π added before the half
  // turn is folded away: −45° gives 7π/4 and then 3π/4, 270° gives π/2, and 180° gives 0.
  Extended a = std::fmod(degrees * Pi / 180, 2 * Pi);
  if (a < 0) a += 2 * Pi;
  if (a >= Pi) a -= Pi;
  return a;
}

}  // namespace

// La1 is settled first because the rest layer, the depth and the plunge pages all derive from it.
// With 2 pockets already present the name is "Výplň3".
TFillDgValues NewFillDgValues(int pockets) {
  TFillDgValues v;
  v.Name = "Výplň" + std::to_string(pockets + 1);
  const TOpList& list = MainVars.OpList;
  // AutoLayNum with a valid LastLa wins, then a valid drawing layer; otherwise the main tool is
  // layer 1.
  v.La1 = Glob.AutoLayNum && ToolLayer(list.LastLa) ? list.LastLa
          : ToolLayer(Glob.LayerDraw)                  ? Glob.LayerDraw
                                                       : 1;
  v.La2 = RestLayerOf(v.La1);
  Extended depth = 0;
  // When MaxDepth fails, Depth keeps its default "1".
  if (MaxDepth(v.La1, depth, false)) v.Depth = NumText(depth);
  const TDialogFields& d = Glob.Dialogs;
  v.AllError = d.MeaAllErr;
  v.ThinError = d.MeaThinErr;
  v.AngleMain = d.MeaHatAngle;
  v.OverlapMain = d.MeaHatOver;
  v.AdditionMain = d.MeaHatAdd;
  v.Sousledne = d.MeaFinSousl;
  v.AngleSmall = d.SmallHatAngle;
  v.OverlapSmall = d.SmallHatOver;
  v.AdditionSmall = d.SmallHatAdd;
  PlungesToValues(v.La1, v);
  return v;
}

// Angles are stored in radians and shown in degrees, so π/2 shows as 90. A FillType other than 1
// shows as 0, and a Strategy above 2 shows as 0. The plunge pages come from the tool's current
// sets, not from the record.
TFillDgValues FillDgValuesOf(const TCamOp& op) {
  TFillDgValues v;
  v.Name = op.Name;
  v.Depth = NumText(op.Depth);
  v.FillType = op.FillType == 1 ? 1 : 0;
  v.Strategy = op.Strategy <= 2 ? op.Strategy : 0;
  v.ThinError = NumText(op.ThinError);
  v.AllError = NumText(op.AllError);
  v.Crossing = op.Crossing;
  v.AngleMain = NumText(op.MFillUhel * 180 / Pi);
  v.OverlapMain = NumText(op.MFillPresah);
  v.AdditionMain = NumText(op.MfillPridavek);
  v.AngleSmall = NumText(op.RFillUhel * 180 / Pi);
  v.OverlapSmall = NumText(op.RFillPresah);
  v.AdditionSmall = NumText(op.RFillPridavek);
  v.Sousledne = op.Sousledne;
  v.Corner3D = op.Corner3D;
  v.Corner3DUhel = NumText(op.Corner3DUhel * 180 / Pi);
  v.La1 = op.La1;
  v.La2 = op.La2;
  PlungesToValues(v.La1, v);
  return v;
}

std::string FillToolNameText(int la) {
  if (!ToolLayer(la)) return "Jméno: ";
  return "Jméno: " + Glob.Tool[la].JmNastroje;
}

// When the depth text does not parse, −1 is passed to ToolDistLa as the depth. The distance is
// shown with three decimals, so 0.5 reads "0.500mm".
std::string FillToolDistText(int la, const std::string& depth) {
  Extended h = -1, dist = 0;
  if (!ParseNumber(depth, h)) h = -1;
  if (!ToolLayer(la) || !ToolDistLa(la, dist, h, false)) return "Špatně zadaný nástroj!";
  return "Odstup.: " + FixedNumText(dist, 3) + "mm";
}

// Besides being shown, this form is rebuilt from the same values in ApplyFillDg as the "before"
// snapshot, so its flags must depend on v alone.
TDialogForm FillDgForm(const TFillDgValues& v) {
  TDialogForm form{"FillDg",
                   {{"EditName", v.Name},
                    {"EditDepth", v.Depth},
                    {"RBtnMeandr", FormFlag(v.FillType == 0)},
                    {"RBtnOffset", FormFlag(v.FillType == 1)},
                    {"RBtnSingleTool", FormFlag(v.Strategy == 0)},
                    {"RBtnSingleToolErr", FormFlag(v.Strategy == 1)},
                    {"RBtnDoubleTool", FormFlag(v.Strategy == 2)},
                    {"EditThinError", v.ThinError},
                    {"EditWide", v.AllError},
                    {"ChBoxCrossing", FormFlag(v.Crossing)},
                    {"EditAngleMain", v.AngleMain},
                    {"EditOverlapMain", v.OverlapMain},
                    {"EditAdditionMain", v.AdditionMain},
                    {"EditAngleSmall", v.AngleSmall},
                    {"EditOverlapSmall", v.OverlapSmall},
                    {"EditAdditionSmall", v.AdditionSmall},
                    {"RBtnSousl", FormFlag(v.Sousledne)},
                    {"RBtnNesousl", FormFlag(!v.Sousledne)},
                    {"ChBox3DCorner", FormFlag(v.Corner3D)},
                    {"EditCorner3DUhel", v.Corner3DUhel},
                    {"GrBoxMainTool", std::to_string(v.La1)},
                    {"LabToolNameMain", FillToolNameText(v.La1)},
                    {"LabDistanceMain", FillToolDistText(v.La1, v.Depth)},
                    {"GrBoxSmallTool", std::to_string(v.La2)},
                    {"LabToolNameSmall", FillToolNameText(v.La2)},
                    {"LabDistanceSmall", FillToolDistText(v.La2, v.Depth)}}};
  // The suffixes must match the control names listed in FillDgMeanings. Tangent is false, so no
  // tangential button is added.
  AddPlungeFields(form, v.Rough, false, "Rough");
  AddPlungeFields(form, v.Fin, false, "Fin");
  return form;
}

// The form reports every radio flag, so a flag that is TRUE alone does not prove a choice. Only
// one that was FALSE when shown counts. Example: with FillType 0 shown, a reply with RBtnMeandr
// and RBtnOffset both TRUE picks Offset, giving 1.
void ApplyFillDg(const TDialogForm& form, TFillDgValues& v) {
  // A radio button that became TRUE picks its choice (the first such); one left as it was keeps it.
  const TDialogForm before = FillDgForm(v);
  // before is built from v before any field of v is changed; built later, the comparison would use
  // the new values.
  auto picked = [&](const std::string& control) { return FormTrue(form, control) && !FormTrue(before, control); };
  TakeFormValue(form, "EditName", v.Name);
  // Without AutoApplyToolOpen the depth typed in the form is ignored and v.Depth stays as it was.
  if (Glob.AutoApplyToolOpen) TakeFormValue(form, "EditDepth", v.Depth);
  if (picked("RBtnMeandr")) v.FillType = 0;
  else if (picked("RBtnOffset")) v.FillType = 1;
  if (picked("RBtnSingleTool")) v.Strategy = 0;
  else if (picked("RBtnSingleToolErr")) v.Strategy = 1;
  else if (picked("RBtnDoubleTool")) v.Strategy = 2;
  TakeFormValue(form, "EditThinError", v.ThinError);
  TakeFormValue(form, "EditWide", v.AllError);
  TakeFormFlag(form, "ChBoxCrossing", v.Crossing);
  TakeFormValue(form, "EditAngleMain", v.AngleMain);
  TakeFormValue(form, "EditOverlapMain", v.OverlapMain);
  TakeFormValue(form, "EditAdditionMain", v.AdditionMain);
  TakeFormValue(form, "EditAngleSmall", v.AngleSmall);
  TakeFormValue(form, "EditOverlapSmall", v.OverlapSmall);
  TakeFormValue(form, "EditAdditionSmall", v.AdditionSmall);
  if (picked("RBtnSousl")) v.Sousledne = true;
  else if (picked("RBtnNesousl")) v.Sousledne = false;
  TakeFormFlag(form, "ChBox3DCorner", v.Corner3D);
  TakeFormValue(form, "EditCorner3DUhel", v.Corner3DUhel);
  // The old main layer is saved so that a change made through GrBoxMainTool can be detected below.
  const int la1 = v.La1;
  TakeLayer(form, "GrBoxMainTool", v.La1);
  TakeLayer(form, "GrBoxSmallTool", v.La2);
  // Another main tool shows its own plunge sets; what the pages were given still applies.
  if (v.La1 != la1) PlungesToValues(v.La1, v);
  // before still holds the old tool's plunge values, so a method button clicked on the page
  // overrides the reloaded set, while fields the form lacks keep the reloaded values.
  TakePlungeFields(form, before, v.Rough, "Rough");
  TakePlungeFields(form, before, v.Fin, "Fin");
}

// Writes into the global tool table. An invalid layer changes nothing.
void ApplyFillPlunges(const TFillDgValues& v, int la) {
  if (!ToolLayer(la)) return;
  ApplyPlungeValues(v.Rough, Glob.Tool[la].Material.Zapich[3]);
  ApplyPlungeValues(v.Fin, Glob.Tool[la].Material.Zapich[4]);
}

// v changes only on OK; a cancelled dialog leaves it as given.
bool RunFillDialog(TFillDgValues& v) {
  Log("Sys:FillDg Open");
  TDialogForm form = FillDgForm(v);
  const bool ok = MainVars.Ports.Dialogs->ShowForm(form);
  if (ok) ApplyFillDg(form, v);
  Log(ok ? "Usr:ok" : "Usr:cancel");
  Log("Sys:FillDg Close");
  return ok;
}

// Every check runs even after a failure, so errors collects all messages in one pass. The switches
// and layers are copied into the record unconditionally.
bool ReadFillDgValues(const TFillDgValues& v, TFillRead& read, std::vector<std::string>& errors) {
  bool ok = true;
  auto fail = [&](const std::string& log, const std::string& message) {
    Log(log);
    errors.push_back(message);
    ok = false;
  };
  auto number = [](const std::string& text, Extended& value) { return ParseNumber(text, value); };
  TCamOp& op = read.Op;
  op.Name = v.Name;
  op.La1 = v.La1;
  op.La2 = v.La2;
  op.FillType = static_cast<uint8_t>(v.FillType);
  op.Strategy = static_cast<uint8_t>(v.Strategy);
  op.Crossing = v.Crossing;
  op.Sousledne = v.Sousledne;
  op.Corner3D = v.Corner3D;

  Extended h = 0;
  bool depthOk = number(v.Depth, h);
  // Without AutoApplyToolOpen the depth is the main layer's final depth, not the user's.
  if (Extended last = 0; !Glob.AutoApplyToolOpen && ToolLayer(v.La1) && MaxDepth(v.La1, last, false)) {
    h = last;
    depthOk = true;
  }
  if (!depthOk) fail("Err:Wrong depth (" + v.Depth + ")", "Špatně zadaná hloubka");
  // H and Depth are set even when the depth failed.
  read.H = h;
  op.Depth = h;
  if (!number(v.AllError, op.AllError)) fail("Err:Wrong widen (" + v.AllError + ")", "Chyba:Špatně definované rozšíření");
  if (!number(v.ThinError, op.ThinError))
    fail("Err:Wrong widen (" + v.ThinError + ")", "Chyba:Špatně definované rozšíření");
  // Without a depth no distance can be asked for: the depth's own row says what is wrong.
  const bool tool1 = ToolLayer(v.La1) && depthOk && ToolDistLa(v.La1, read.D1, h, false);
  if (!tool1 && depthOk)
    fail("Err:Wrong tool or depth of cut (La1:" + std::to_string(v.La1) + ")",
         "Chyba:Špatne definovaný nástroj nebo hloubka řezu");
  else
    read.R1 = Glob.Tool[v.La1].SpodniPrumer / 2;
  Extended angle = 0;
  if (!number(v.AngleMain, angle)) fail("Err:Wrong angle of fill (" + v.AngleMain + ")", "Chyba:Špatně definovaný úhel");
  op.MFillUhel = FillAngle(angle);
  if (!number(v.OverlapMain, op.MFillPresah)) {
    fail("Err:Wrong fill overhang (" + v.OverlapMain + ")", "Chyba:Špatně definovaný přesah");
  } else if (tool1) {
    // The step between passes is twice the radius minus the overlap: R1 3 with overlap 0.1 gives
    // 5.9, and an overlap of 6 gives 0, which is refused.
    read.S1 = 2 * read.R1 - op.MFillPresah;
    if (read.S1 < SmallestStep) fail("Err:Wrong overhang, too big", "Chyba:Velký přesah");
  }
  if (!number(v.AdditionMain, op.MfillPridavek))
    fail("Err:Wrong fill overhang (" + v.AdditionMain + ")", "Chyba:Špatne definovaný přídavek");
  Extended limit = 0;
  // The limit must parse and be at least 0.01°. It is reported only with Corner3D checked;
  // otherwise a bad limit quietly becomes 170°, about 2.967 rad.
  const bool limitOk = number(v.Corner3DUhel, limit) && limit >= SmallestStep;
  if (v.Corner3D && !limitOk)
    fail("Err:Wrong 3D corner limit angle (" + v.Corner3DUhel + ")", "Chyba:Špatne definovaný limit úhel vytažení rohu");
  op.Corner3DUhel = (limitOk ? limit : 170) * Pi / 180;

  if (v.Strategy == 2) {
    // RestLayerOf returns the main layer itself for the last two layers, which lands here.
    if (!ToolLayer(v.La2) || v.La2 == v.La1) {
      fail("Err:Wrong rest tool (La2:" + std::to_string(v.La2) + ")", "Chyba:Nástroje musí být rozdílné");
    } else if (depthOk && !ToolDistLa(v.La2, read.D2, h, false)) {
      fail("Err:Wrong tool or depth of cut", "Chyba:Špatne definovaný nástroj nebo hloubka řezu");
    } else {
      read.R2 = Glob.Tool[v.La2].SpodniPrumer / 2;
      // The rest tool must have a smaller distance than the main tool, checked only when the main
      // tool was read.
      if (tool1 && read.D2 >= read.D1)
        fail("Err:Rest tool must be smaller then main tool", "Chyba:Menší nástroj musí být menší");
    }
    if (!number(v.AngleSmall, angle)) fail("Err:Wrong fill angle (" + v.AngleSmall + ")", "Chyba:Špatně definovaný úhel");
    op.RFillUhel = FillAngle(angle);
    if (!number(v.OverlapSmall, op.RFillPresah)) {
      fail("Err:Wrong widen of rest tool", "Chyba:Špatně definovaný přesah");
    } else if (read.R2 > 0) {
      read.S2 = 2 * read.R2 - op.RFillPresah;
      if (read.S2 < SmallestStep) fail("Err:Wrong overhang of rest tool, too big", "Chyba:Velký přesah");
    }
    if (!number(v.AdditionSmall, op.RFillPridavek))
      fail("Err:Wrong overhang of rest tool", "Chyba:Špatne definovaný přídavek");
  } else {
    // Unused by the other strategies, the rest values are kept as far as they read.
    op.RFillUhel = FillAngle(number(v.AngleSmall, angle) ? angle : 135);
    // The results are ignored: a value that does not parse leaves the record's field as it was,
    // and the run is not failed.
    number(v.OverlapSmall, op.RFillPresah);
    number(v.AdditionSmall, op.RFillPridavek);
  }
  return ok;
}

// Built once on first call. The keys must match the control names in FillDgForm and the suffixed
// plunge names from AddPlungeFields.
const std::vector<TControlMeaning>& FillDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"EditName", "\"Název operace\": the operation's name (Výplň1, Výplň2, ...)"},
      {"EditDepth", "\"Hloubka\": the depth; taken only with AutoApplyToolOpen, which rebuilds the passes"},
      {"RBtnMeandr", "\" Typ výplní \": \"Meandry\" (parallel lines linked along the boundary)"},
      {"RBtnOffset", "\"Offsety\" (concentric offsets)"},
      {"RBtnSingleTool", "\" Strategie \": \"Jedním nástrojem\""},
      {"RBtnSingleToolErr", "\"Jedním  + rozšířit úzká místa o:\" (centre lines in narrow places)"},
      {"RBtnDoubleTool", "\"Dvěmi nástroji = Zbytkové obrábění\" (main tool and rest tool)"},
      {"EditThinError", "the narrow widening (mm), default 0,03"},
      {"EditWide", "\"Rozšířit celý objekt o:\" (mm): every path moved this much towards the boundary"},
      {"ChBoxCrossing", "\"Přejezd po dně výplně\": link fill paths at depth where the link stays inside"},
      {"EditAngleMain", "\" Výplň hlavním nástrojem \": \"Úhel\" (°), default 90"},
      {"EditOverlapMain", "\"Přesah\" (mm) of neighbouring passes, default 0.1"},
      {"EditAdditionMain", "\"Přídavek\" (mm) left for the finishing contour, default 0.05"},
      {"EditAngleSmall", "\" Výplň menším nástrojem \": \"Úhel\" (°), default 135"},
      {"EditOverlapSmall", "\"Přesah\" (mm) of the rest tool, default 0"},
      {"EditAdditionSmall", "\"Přídavek\" (mm) of the rest tool, default 0"},
      {"RBtnSousl", "\" Finish \": \"Sousledně\" (climb)"},
      {"RBtnNesousl", "\"Nesousledně\""},
      {"ChBox3DCorner", "\"3D vytažení rohů do úhlu\": the finishing contour lifted into sharp corners"},
      {"EditCorner3DUhel", "the limit angle of the 3D corners (°), default 170"},
      {"GrBoxMainTool", "\" Hlavní nástroj \": the main tool's layer 1..64"},
      {"LabToolNameMain", "\"Jméno:\" the main tool's name (read only)"},
      {"LabDistanceMain", "\"Odstup.:\" the main tool's distance at the depth (read only)"},
      {"GrBoxSmallTool", "\" Menší nástroj \": the rest tool's layer 1..64"},
      {"LabToolNameSmall", "\"Jméno:\" the rest tool's name (read only)"},
      {"LabDistanceSmall", "\"Odstup.:\" the rest tool's distance at the depth (read only)"},
      {"RBtnPlungeVertRough", "page \"Zápich hrubování\": vertical plunge (plunge set 3 of the main tool)"},
      {"RBtnPlungeRampRough", "ramp plunge"},
      {"RBtnPlungeHelixRough", "helix plunge"},
      {"EditPlungeSpeedRough", "\"Rychlost\": plunge speed (% of the feed or mm/s, as the set keeps it)"},
      {"EditRampAngleRough", "ramp angle (°)"},
      {"EditSpiralAngleRough", "helix descent angle (°)"},
      {"RBtnPlungeVertFin", "page \"Zápich finish\": vertical plunge (plunge set 4 of the main tool)"},
      {"RBtnPlungeRampFin", "ramp plunge"},
      {"RBtnPlungeHelixFin", "helix plunge"},
      {"EditPlungeSpeedFin", "\"Rychlost\": plunge speed"},
      {"EditRampAngleFin", "ramp angle (°)"},
      {"EditSpiralAngleFin", "helix descent angle (°)"},
  };
  return meanings;
}

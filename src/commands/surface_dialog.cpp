// The surface dialog's form model, its validation and the reading of its values.
#include "commands/surface_dialog.h"

#include <cmath>

#include "cam/tool_geometry.h"
#include "commands/contour_dialog.h"
#include "commands/form_checks.h"
#include "commands/form_fields.h"
#include "commands/plunge_fields.h"
#include "commands/tool_dialog.h"
#include "model/state/state.h"

namespace {

constexpr const char* EdgeButtons[] = {"RBtnInside", "RBtnOnEdge", "RBtnOutside"};
constexpr Extended SmallestValue = 0.01L;  // speeds, angles, lengths and steps below it are refused
constexpr int SurfacePlungeSet = 5;

bool ToolLayer(int la) {
  return la >= 1 && la <= ToolCount;
}

void PlungeToValues(int la, TSurfaceDgValues& v) {
  if (!ToolLayer(la)) return;
  const TToolPlunge& p = Glob.Tool[la].Material.Zapich[SurfacePlungeSet];
  v.Plunge = PlungeValuesOf(p, true);
  v.RampLength = NumText(p.RampLength);
  v.TgPolomer = NumText(p.TangRad);
  v.TgUhel = NumText(p.TangAngle);
}

// The layer as the tool editor's confirmation leaves it: its final depth and plunge set 5; a new
// operation with AutoApplyToolOpen also takes the direction and "where" of its cutting data.
void TakeLayer(int la, TSurfaceDgValues& v) {
  v.La = la;
  if (Extended depth = 0; MaxDepth(la, depth, false)) v.Depth = NumText(depth);
  PlungeToValues(la, v);
  if (!Glob.AutoApplyToolOpen || Glob.OpEdit || !ToolLayer(la)) return;
  const TToolTech& tech = Glob.Tool[la].Material.Tech;
  if (tech.Method == 1 || tech.Method == 2) v.Sousledne = tech.Method == 1;
  if (tech.Edge <= 2) v.EdgeMode = tech.Edge;
}

}  // namespace

TSurfaceDgValues NewSurfaceDgValues(int surfaces) {
  TSurfaceDgValues v;
  v.Name = "Povrch" + std::to_string(surfaces + 1);
  const TDialogFields& d = Glob.Dialogs;
  v.EdgeMode = d.SurfEdgeMode;
  v.Sousledne = d.SurfSousledne;
  v.AlongY = d.SurfAlongY;
  const int last = MainVars.OpList.LastLa;
  const int la = Glob.AutoLayNum ? last : ToolLayer(Glob.LayerDraw) ? Glob.LayerDraw : 1;
  v.La = la;
  if (Extended depth = 0; MaxDepth(la, depth, false)) v.Depth = NumText(depth);
  PlungeToValues(la, v);
  return v;
}

TSurfaceDgValues SurfaceDgValuesOf(const TCamOp& op) {
  TSurfaceDgValues v;
  v.Name = op.Name;
  v.La = op.La1;
  v.Depth = NumText(op.Depth);
  v.EdgeMode = op.EdgeMode <= 2 ? op.EdgeMode : 1;
  v.EdgeDist = NumText(op.MfillPridavek);
  v.Overlap = NumText(op.MFillPresah);
  v.Sousledne = op.Sousledne;
  v.AlongY = op.MFillUhel != 0;
  PlungeToValues(op.La1, v);
  return v;
}

std::string SurfaceOffsetText(int la, const std::string& depth) {
  return OffsetLabelText(la, depth);
}

std::string SurfaceToolText(int la) {
  return ToolLayer(la) ? Glob.Tool[la].JmNastroje : "Hladina bez nástroje!";
}

TDialogForm SurfaceDgForm(const TSurfaceDgValues& v) {
  TDialogForm form{"SurfaceDg",
                   {{"EditName", v.Name},
                    {"GrBoxTool", std::to_string(v.La)},
                    {"LabToolName", SurfaceToolText(v.La)},
                    {"LabOdstup", SurfaceOffsetText(v.La, v.Depth)},
                    {"EditDepth", v.Depth},
                    {"EditFeed", v.Feed}}};
  for (int m = 0; m < 3; ++m) form.Fields.push_back({EdgeButtons[m], FormFlag(v.EdgeMode == m)});
  form.Fields.insert(form.Fields.end(), {{"EditEdgeDist", v.EdgeDist},
                                         {"EditOverlap", v.Overlap},
                                         {"RBtnSousledne", FormFlag(v.Sousledne)},
                                         {"RBtnNesousledne", FormFlag(!v.Sousledne)},
                                         {"RBtnAlongX", FormFlag(!v.AlongY)},
                                         {"RBtnAlongY", FormFlag(v.AlongY)}});
  AddPlungeFields(form, v.Plunge, true);
  form.Fields.insert(form.Fields.end(), {{"EditRampLength", v.RampLength},
                                         {"EditTgPolomer", v.TgPolomer},
                                         {"EditTgUhel", v.TgUhel}});
  return form;
}

void ApplySurfaceDg(const TDialogForm& form, TSurfaceDgValues& v) {
  // A radio button that became TRUE picks its choice (the first such); one left as it was keeps it.
  const TDialogForm before = SurfaceDgForm(v);
  auto picked = [&](const char* control) { return FormTrue(form, control) && !FormTrue(before, control); };
  // The tool first: the layer brings its depth and plunge set, which typed fields then override.
  if (const std::string* text = FormValue(form, "GrBoxTool"); text != nullptr && *text != std::to_string(v.La)) {
    Extended n = 0;
    if (ParseNumber(*text, n) && n == std::floor(n) && n >= 1 && n <= ToolCount) TakeLayer(static_cast<int>(n), v);
  }
  TakeFormValue(form, "EditName", v.Name);
  if (Glob.AutoApplyToolOpen) {
    TakeFormValue(form, "EditDepth", v.Depth);
    TakeFormValue(form, "EditFeed", v.Feed);
  }
  for (int m = 0; m < 3; ++m)
    if (picked(EdgeButtons[m])) {
      v.EdgeMode = m;
      break;
    }
  // Disabled on the edge, the field keeps the text it had for when it is enabled again.
  if (v.EdgeMode != 1) TakeFormValue(form, "EditEdgeDist", v.EdgeDist);
  TakeFormValue(form, "EditOverlap", v.Overlap);
  if (picked("RBtnSousledne")) v.Sousledne = true;
  else if (picked("RBtnNesousledne")) v.Sousledne = false;
  if (picked("RBtnAlongX")) v.AlongY = false;
  else if (picked("RBtnAlongY")) v.AlongY = true;
  TakePlungeFields(form, before, v.Plunge);
  TakeFormValue(form, "EditRampLength", v.RampLength);
  TakeFormValue(form, "EditTgPolomer", v.TgPolomer);
  TakeFormValue(form, "EditTgUhel", v.TgUhel);
}

bool CheckDgParam(const TSurfaceDgValues& v) {
  bool ok = CheckPlungeValues(v.Plunge, SmallestValue);
  if (v.Plunge.Method == 2)
    ok = CheckAbove(v.RampLength, SmallestValue, "Ramp length value wrong", "Chyba:Špatně definovaná délka rampy",
                    "Ramp length value zero", "Chyba:Délka rampy je příliš malá") && ok;
  if (v.Plunge.Method == 1) {
    ok = CheckAbove(v.TgPolomer, SmallestValue, "Tangent radius value wrong", "Chyba:Špatně definovaný rádius tangenty",
                    "Tangent radius value zero", "Chyba:Špatne definovaný poloměr tangenty") && ok;
    Extended angle = 0;
    ok = CheckRow(ParseNumber(v.TgUhel, angle), "Tangent angle value wrong", v.TgUhel,
               "Chyba:Špatne definovaný úhel tangenty") && ok;
  }
  Extended overlap = 0;
  if (CheckRow(ParseNumber(v.Overlap, overlap), "Fill overhang value wrong", v.Overlap, "Chyba:Špatně definovaný přesah"))
    ok = CheckRow(overlap >= 0, "Fill overhang value zero", v.Overlap, "Chyba:Přesah je příliš malý") && ok;
  else
    ok = false;
  Extended dist = 0;
  ok = CheckRow(ParseNumber(v.EdgeDist, dist), "Edge dist value wrong", v.EdgeDist, "Chyba:Špatne definovaný přídavek") && ok;
  return ok;
}

void ApplySurfacePlunge(const TSurfaceDgValues& v, int la) {
  if (!ToolLayer(la)) return;
  TToolPlunge& p = Glob.Tool[la].Material.Zapich[SurfacePlungeSet];
  ApplyPlungeValues(v.Plunge, p);
  Extended value = 0;
  if (ParseNumber(v.RampLength, value)) p.RampLength = value;
  if (ParseNumber(v.TgPolomer, value)) p.TangRad = value;
  if (ParseNumber(v.TgUhel, value)) p.TangAngle = value;
}

bool ChooseSurfaceTool(TDialogForm& form) {
  Log("Usr:Select tool");
  TSurfaceDgValues v;
  Extended n = 0;
  if (const std::string* la = FormValue(form, "GrBoxTool"); la != nullptr && ParseNumber(*la, n)) v.La = int(n);
  TakeFormValue(form, "EditName", v.Name);
  TakeFormValue(form, "EditDepth", v.Depth);
  TakeFormValue(form, "EditFeed", v.Feed);
  v.EdgeMode = FormTrue(form, "RBtnInside") ? 0 : FormTrue(form, "RBtnOutside") ? 2 : 1;
  TakeFormValue(form, "EditEdgeDist", v.EdgeDist);
  TakeFormValue(form, "EditOverlap", v.Overlap);
  v.Sousledne = !FormTrue(form, "RBtnNesousledne");
  v.AlongY = FormTrue(form, "RBtnAlongY");
  const TToolArr before = Glob.Tool;
  if (Extended h = 0; Glob.AutoApplyToolOpen && ToolLayer(v.La) && ParseNumber(v.Depth, h)) DepthToTool(h, v.La, false);
  int shown = v.La;
  if (!RunToolDialog(v.La, &shown)) {
    Glob.Tool = before;
    return false;
  }
  TakeLayer(shown, v);
  form.Fields = SurfaceDgForm(v).Fields;
  return true;
}

bool RunSurfaceDialog(TSurfaceDgValues& v, int opNum) {
  TDialogHost& host = *MainVars.Ports.Dialogs;
  Log("Sys:SurfaceDg Open");
  bool ok = false;
  for (;;) {
    TDialogForm form = SurfaceDgForm(v);
    if (!host.ShowForm(form)) break;
    ApplySurfaceDg(form, v);
    Log("Usr:ok");
    if (CheckDgParam(v)) {
      ok = true;
      break;
    }
    if (host.FormUnanswered()) break;
  }
  if (ok) {
    ApplySurfacePlunge(v, v.La);
    TDialogFields& d = Glob.Dialogs;
    d.SurfEdgeMode = v.EdgeMode;
    d.SurfSousledne = v.Sousledne;
    d.SurfAlongY = v.AlongY;
  } else {
    Log("Usr:cancel");
  }
  const int tid = ToolLayer(v.La) ? Glob.Tool[v.La].TID : -1;
  Log("Sys:SurfaceDg Close (OpJm:" + v.Name + ", OpNum:" + std::to_string(opNum) + ", SurfaceLa:" +
      std::to_string(v.La) + ", TID:" + std::to_string(tid) + ")");
  return ok;
}

bool ReadSurfaceDgValues(const TSurfaceDgValues& v, TSurfaceRead& read, std::vector<std::string>& errors) {
  bool ok = true;
  auto fail = [&](const std::string& log, const std::string& message) {
    if (!log.empty()) Log(log);
    errors.push_back(message);
    ok = false;
  };
  TCamOp& op = read.Op;
  op.Name = v.Name;
  op.La1 = v.La;
  op.La2 = 0;
  op.FillType = 0;
  op.Strategy = 1;
  op.EdgeMode = static_cast<uint8_t>(v.EdgeMode);
  op.Sousledne = v.Sousledne;
  op.MFillUhel = v.AlongY ? Pi / 2 : 0;

  Extended h = 0;
  bool depthOk = ParseNumber(v.Depth, h);
  // Without AutoApplyToolOpen the depth is the layer's final depth, not the user's.
  if (Extended last = 0; !Glob.AutoApplyToolOpen && ToolLayer(v.La) && MaxDepth(v.La, last, false)) {
    h = last;
    depthOk = true;
  }
  if (!depthOk) fail("Err:Wrong depth (" + v.Depth + ")", "Špatně zadaná hloubka");
  op.Depth = h;
  read.EdgeDist = 0;
  if (v.EdgeMode != 1 && !ParseNumber(v.EdgeDist, read.EdgeDist))
    fail("Err:Wrong Dist. over (" + v.EdgeDist + ")", "Chyba:Špatně definované rozšíření");
  op.MfillPridavek = read.EdgeDist;
  Extended dist = 0;
  const bool toolOk = ToolLayer(v.La) && depthOk && ToolDistLa(v.La, dist, h, false);
  if (!toolOk) fail("", "Chyba:Špatne definovaný nástroj nebo hloubka řezu");
  read.D = ToolLayer(v.La) ? Glob.Tool[v.La].SpodniPrumer : 0;
  op.ThinError = 0.9L * read.D;
  if (!ParseNumber(v.Overlap, op.MFillPresah)) {
    fail("Err:Wrong hangover (" + v.Overlap + ")", "Chyba:Špatně definovaný přesah");
  } else {
    read.Step = read.D - op.MFillPresah;
    if (read.Step < SmallestValue) fail("Wrong fill dist. too low", "Chyba:Velký přesah");
  }
  return ok;
}

const std::vector<TControlMeaning>& SurfaceDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"EditName", "\"Název operace\": the operation's name (Povrch1, Povrch2, ...)"},
      {"GrBoxTool", "group \" Nástroj \": the tool layer 1..64; clicking it opens the tool editor, whose confirmed "
                    "tab becomes the layer (headless: the layer number)"},
      {"LabToolName", "\"Aktuální nástroj:\" the tool's name, or \"Hladina bez nástroje!\" (read only)"},
      {"LabOdstup", "\"Odstup:\" the offset distance at the depth, or \"Špatně zadaný nástroj!\" (read only)"},
      {"EditDepth", "\"Hloubka\": the depth; taken only with AutoApplyToolOpen, which rebuilds the passes"},
      {"EditFeed", "\"Posuv\": the feed of the rebuilt passes; taken only with AutoApplyToolOpen"},
      {"RBtnInside", "\" Kde obrábět \": \"Uvnitř\" (the tool keeps \"Od hrany\" from the outline)"},
      {"RBtnOnEdge", "\"Na hraně\" (the tool centre up to the outline; default when first shown)"},
      {"RBtnOutside", "\"Zvenčí\" (the tool centre \"Od hrany\" beyond the tool's radius outside)"},
      {"EditEdgeDist", "\"Od hrany\" (mm); disabled on \"Na hraně\", keeping its text"},
      {"EditOverlap", "\"Přesah\" (mm) of neighbouring passes, 0 up to below the tool diameter"},
      {"RBtnSousledne", "\" Jak obrábět \": \"Sousledně\" (outer boundary counter-clockwise)"},
      {"RBtnNesousledne", "\"Nesousledně\""},
      {"RBtnAlongX", "\"Směr obrábění\": \"Podél X\""},
      {"RBtnAlongY", "\"Podél Y\""},
      {"RBtnPlungeVert", "page \"Zápich\": vertical plunge (plunge set 5 of the layer's tool)"},
      {"RBtnPlungeTang", "tangential approach"},
      {"RBtnPlungeRamp", "ramp plunge"},
      {"RBtnPlungeHelix", "helix plunge"},
      {"EditPlungeSpeed", "\"Rychlost\": plunge speed (% of the feed or mm/s, as the set keeps it)"},
      {"EditRampAngle", "ramp angle (°)"},
      {"EditRampLength", "ramp length (mm)"},
      {"EditSpiralAngle", "helix descent angle (°)"},
      {"EditTgPolomer", "tangent radius (mm)"},
      {"EditTgUhel", "tangent angle (°)"},
  };
  return meanings;
}

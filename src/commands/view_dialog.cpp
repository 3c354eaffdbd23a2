// LAYER and ViewDg.
#include "commands/view_dialog.h"

#include <array>
#include <charconv>
#include <map>
#include <sstream>

#include "commands/layer_renumber.h"
#include "model/editor/layers.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {

constexpr const char* Pages[] = {"TabLayer", "TabDir", "TabSort"};
constexpr const char* ModeButtons[] = {"RBtnZero", "RBtnUp", "RBtnDn"};
// The direction classes of Glob.Direct[1..5]: counter-clockwise, clockwise, open, self-crossing, texts.
constexpr const char* DirClasses[] = {"Left", "Right", "Open", "Cross", "Text"};

std::string Bool(bool value) {
  return value ? "TRUE" : "FALSE";
}

// The fields by control name, for reading an answered form.
class TFields {
 public:
  explicit TFields(const TDialogForm& form) {
    for (const TFormField& f : form.Fields) Values[f.Control] = f.Value;
  }
  bool True(const std::string& control) const {
    const auto it = Values.find(control);
    return it != Values.end() && UpCaseText(it->second) == "TRUE";
  }
  void Flag(const std::string& control, bool& value) const {
    if (Values.count(control) != 0) value = True(control);
  }
  // A colour 0..0xFFFFFF as a decimal; anything else keeps the old colour and says so.
  void Colour(const std::string& control, TColor& value) const {
    const auto it = Values.find(control);
    if (it == Values.end()) return;
    const std::string& text = it->second;
    uint32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || parsed > 0xFFFFFF) {
      Log("Err:Wrong color " + control + " (" + text + ")");
      return;
    }
    value = parsed;
  }
  // Of a group of radio buttons, the one the user turned on: the first TRUE other than the former
  // choice; the former choice while no other is on.
  int Chosen(const std::vector<std::string>& controls, int former) const {
    for (size_t i = 0; i < controls.size(); ++i) {
      if (static_cast<int>(i) != former && True(controls[i])) return static_cast<int>(i);
    }
    return former;
  }

 private:
  std::map<std::string, std::string> Values;
};

std::vector<std::string> Controls(const std::string& prefix, int from, int to) {
  std::vector<std::string> names;
  for (int la = from; la <= to; ++la) names.push_back(prefix + LayerControlName(la));
  return names;
}

int OpenPage(TView view) {
  return view == vDir ? 1 : view == vSort ? 2 : 0;
}

void SetAll(TDialogForm& form, const std::string& prefix, const std::string& value) {
  for (TFormField& f : form.Fields) {
    if (f.Control.rfind(prefix, 0) == 0) f.Value = value;
  }
}

// Asks the input box "T1...T64" unless the button's field already holds the answer (a script's).
bool LayerAnswer(const std::string& title, std::string& given, std::string& answer) {
  if (UpCaseText(given) != "TRUE") {
    answer = given;
    given.clear();
    return true;
  }
  answer.clear();
  return MainVars.Ports.Dialogs->InputText(title, "T1...T64", answer);
}

// The layer of an answer, or 0 after the error line and the message.
int AskedLayer(const std::string& title, std::string& given, const char* errorPrefix) {
  std::string answer;
  if (!LayerAnswer(title, given, answer)) return -1;
  const int n = ToolLayerOfName(answer);
  if (n < 1 || n > ToolLayerCount) {
    Log(std::string(errorPrefix) + std::to_string(n));
    MainVars.Ports.Dialogs->Message("Neplatná hladina");
    return 0;
  }
  return n;
}

void DeleteLayer(std::string& given) {
  Log("Usr:delete layer");
  const int n = AskedLayer("Vyjmout hladinu", given, "Err:Invalid layer, T");
  if (n <= 0) return;
  if (!LayerEmpty(MainVars.DataStart, MainVars.DataEnd, static_cast<uint8_t>(n)) &&
      !MainVars.Ports.Dialogs->Question("Hladina není prázdná, objekty této hladiny nenávratně zmizí. Pokračovat?"))
    return;
  DeleteToolLayer(n);
}

void InsertLayer(std::string& given) {
  Log("Usr:insert layer");
  const int n = AskedLayer("Vlozit hladinu", given, "Err:Invalid layer, T");
  if (n <= 0) return;
  if (!LayerEmpty(MainVars.DataStart, MainVars.DataEnd, ToolLayerCount) &&
      !MainVars.Ports.Dialogs->Question("Hladina T64 není prázdná, objekty této hladiny nenávratně zmizí. Pokračovat?"))
    return;
  InsertToolLayer(n);
}

// A script answers both input boxes in one value: "T1 T2".
void ExchangeLayers(std::string& given) {
  Log("Usr:Change layer");
  std::string first = given, second = given;
  if (UpCaseText(given) != "TRUE") {
    std::istringstream words(given);
    first.clear();
    second.clear();
    words >> first >> second;
  }
  const int a = AskedLayer("První hladina", first, "Err:Invalid layer, T");
  if (a <= 0) return;
  const int b = AskedLayer("Druhá hladina", second, "Err:Invalid layer2, T");
  if (b <= 0) return;
  ExchangeToolLayers(a, b);
}

}  // namespace

std::string LayerControlName(int layer) {
  static const char* const shared[] = {"Mat", "Upin", "Koty", "Orig"};
  if (layer >= LayerMat && layer <= LayerOrig) return shared[layer - LayerMat];
  return "T" + std::to_string(layer);
}

std::string ViewModeName(TView view) {
  static const char* const names[] = {"Hlad", "NásH", "NásS", "Směr", "Poř."};
  return names[view <= vSort ? view : vLayer];
}

TDialogForm ViewDgForm() {
  TDialogForm form{"ViewDg", {}};
  auto add = [&](const std::string& control, const std::string& value) { form.Fields.push_back({control, value}); };
  for (int page = 0; page < 3; ++page) add(Pages[page], Bool(page == OpenPage(Glob.View)));
  for (int la = 1; la <= LayerCount; ++la) {
    const TLayer& layer = Glob.TabLayer[la];
    add("RBtnLayActive" + LayerControlName(la), Bool(Glob.LayerDraw == la));
    add("EditLayColor" + LayerControlName(la), std::to_string(layer.Color));
    add("ChBoxLayShow" + LayerControlName(la), Bool(layer.Show));
  }
  add("BtnShowAll", "FALSE");
  add("BtnShowNone", "FALSE");
  // While another page's mode is on, the page "Hladina" offers its first choice.
  for (int mode = 0; mode < 3; ++mode) add(ModeButtons[mode], Bool(Glob.View == mode || (Glob.View > vToolDn && mode == 0)));
  add("BtnInsert", "FALSE");
  add("BtnDelete", "FALSE");
  add("BtnChange", "FALSE");
  for (int d = 1; d <= DirectCount; ++d) {
    add(std::string("ChBoxDir") + DirClasses[d - 1], Bool(Glob.Direct[d].Show));
    add(std::string("EditDirColor") + DirClasses[d - 1], std::to_string(Glob.Direct[d].Color));
  }
  add("ChBoxArrow", Bool(Glob.Arrow));
  add("ChBoxPrejezdy", Bool(Glob.Sort.Prejezdy));
  add("ChBoxCisla", Bool(Glob.Sort.Cisla));
  add("ChBoxSortArrow", Bool(Glob.Arrow));
  add("EditSortColorPoint", std::to_string(Glob.Sort.PointColor));
  add("EditSortColorPline", std::to_string(Glob.Sort.PlineColor));
  add("EditSortColorText", std::to_string(Glob.Sort.TextColor));
  add("EditSortColorGroup", std::to_string(Glob.Sort.GroupColor));
  add("EditSortColorSpace", std::to_string(Glob.Sort.SpaceColor));
  return form;
}

void ApplyViewDg(const TDialogForm& form) {
  const TFields fields(form);
  for (int la = 1; la <= LayerCount; ++la) {
    fields.Flag("ChBoxLayShow" + LayerControlName(la), Glob.TabLayer[la].Show);
    fields.Colour("EditLayColor" + LayerControlName(la), Glob.TabLayer[la].Color);
  }
  const int layer = fields.Chosen(Controls("RBtnLayActive", 1, LayerCount), Glob.LayerDraw - 1) + 1;
  if (layer >= 1 && layer <= LayerCount) Glob.LayerDraw = static_cast<uint8_t>(layer);
  for (int d = 1; d <= DirectCount; ++d) {
    fields.Flag(std::string("ChBoxDir") + DirClasses[d - 1], Glob.Direct[d].Show);
    fields.Colour(std::string("EditDirColor") + DirClasses[d - 1], Glob.Direct[d].Color);
  }
  // Both arrow boxes set the one switch; the page "Pořadí" has the last word.
  fields.Flag("ChBoxArrow", Glob.Arrow);
  fields.Flag("ChBoxSortArrow", Glob.Arrow);
  fields.Flag("ChBoxPrejezdy", Glob.Sort.Prejezdy);
  fields.Flag("ChBoxCisla", Glob.Sort.Cisla);
  fields.Colour("EditSortColorPoint", Glob.Sort.PointColor);
  fields.Colour("EditSortColorPline", Glob.Sort.PlineColor);
  fields.Colour("EditSortColorText", Glob.Sort.TextColor);
  fields.Colour("EditSortColorGroup", Glob.Sort.GroupColor);
  fields.Colour("EditSortColorSpace", Glob.Sort.SpaceColor);
  const int page = fields.Chosen({Pages[0], Pages[1], Pages[2]}, OpenPage(Glob.View));
  if (page == 1) {
    Glob.View = vDir;
  } else if (page == 2) {
    Glob.View = vSort;
  } else {
    const int former = Glob.View <= vToolDn ? Glob.View : 0;
    Glob.View = static_cast<TView>(fields.Chosen({ModeButtons[0], ModeButtons[1], ModeButtons[2]}, former));
  }
}

void PressViewDgButton(const std::string& button, TDialogForm& form) {
  for (TFormField& field : form.Fields) {
    if (field.Control != button) continue;
    if (button == "BtnShowAll") {
      Log("Usr:show all");
      SetAll(form, "ChBoxLayShow", "TRUE");
    } else if (button == "BtnShowNone") {
      Log("Usr:show none");
      SetAll(form, "ChBoxLayShow", "FALSE");
    } else if (button == "BtnDelete") {
      DeleteLayer(field.Value);
    } else if (button == "BtnInsert") {
      InsertLayer(field.Value);
    } else if (button == "BtnChange") {
      ExchangeLayers(field.Value);
    }
    break;
  }
  for (TFormField& field : form.Fields) {
    if (field.Control.rfind("Btn", 0) == 0) field.Value = "FALSE";
  }
}

// The layer operations act at once: Cancel drops only the settings not yet confirmed.
void ComLayer() {
  Log("Sys:ViewDg Open");
  TDialogForm form = ViewDgForm();
  form.Press = [](const std::string& button, TDialogForm& fields) {
    PressViewDgButton(button, fields);
    return false;
  };
  if (MainVars.Ports.Dialogs->ShowForm(form)) {
    Log("Usr:ok");
    ApplyViewDg(form);
    MainVars.Ports.Ui->RefreshStatusBar();
    MainVars.Ports.Ui->Redraw();
  } else {
    Log("Usr:cancel");
  }
  Log("Sys:ViewDg close");
}

const std::vector<TControlMeaning>& ViewDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"TabLayer", "page \"Hladina\" open at OK: the view mode is the one of RBtnZero, RBtnUp, RBtnDn"},
      {"TabDir", "page \"Směr\" open at OK: the view mode is the directions (\"Směr\")"},
      {"TabSort", "page \"Pořadí\" open at OK: the view mode is the machining order (\"Poř.\")"},
      {"RBtnLayActiveT1", "\"Aktivní\" of layer T1 (likewise T2 .. T64, Mat, Upin, Koty, Orig): the current drawing layer"},
      {"EditLayColorT1", "\"Barva\" of layer T1 (likewise every layer): 0x00BBGGRR as a decimal"},
      {"ChBoxLayShowT1", "\"Zobrazit\" of layer T1 (likewise every layer): the layer is drawn"},
      {"BtnShowAll", "\"Vše zobrazit\": every \"Zobrazit\" ticked"},
      {"BtnShowNone", "\"Nic nezobrazit\": every \"Zobrazit\" cleared"},
      {"RBtnZero", "\"Nulová šířka\": records in their layer colours (\"Hlad\")"},
      {"RBtnUp", "\"Nástroj nahoře\": toolpaths as wide as the tool at the top of the cut (\"NásH\")"},
      {"RBtnDn", "\"Nástroj dole\": toolpaths as wide as the tool at the bottom of the cut (\"NásS\")"},
      {"BtnInsert", "\"Vložit hladinu\": its value answers \"T1...T64\"; T64's records go, the layers from the one "
                    "named up move up one with their tools; T64's question takes a queued :yes/:no"},
      {"BtnDelete", "\"Vyjmout hladinu\": its value answers \"T1...T64\"; the layer's records go, the layers above "
                    "move down one with their tools; the question takes a queued :yes/:no"},
      {"BtnChange", "\"Výměna 2 hladin\": its value answers both input boxes (\"T1 T2\"); records and tools swap"},
      {"ChBoxDirLeft", "\"Levotočivé\" shown (likewise ChBoxDirRight \"Pravotočivé\", ChBoxDirOpen \"Otevřené\", "
                       "ChBoxDirCross \"Překřížené\", ChBoxDirText \"Texty\")"},
      {"EditDirColorLeft", "colour of \"Levotočivé\" (likewise EditDirColorRight .. EditDirColorText)"},
      {"ChBoxArrow", "\"Šipky\" on the page \"Směr\": direction arrows, unless ChBoxSortArrow says otherwise"},
      {"ChBoxPrejezdy", "\"Přejezdy mezi objekty\": rapid moves shown in machining order"},
      {"ChBoxCisla", "\"Číselné popisky objektů\": order numbers shown"},
      {"ChBoxSortArrow", "\"Šipky (směry)\": direction arrows; decides over ChBoxArrow"},
      {"EditSortColorPoint", "order colours of points (likewise EditSortColorPline polylines, EditSortColorText "
                             "texts, EditSortColorGroup groups, EditSortColorSpace 3D polylines)"},
  };
  return meanings;
}

// The new-drawing wizard's form model.
#include "commands/new_file_dialog.h"

#include <cstdlib>

#include "commands/com_file.h"
#include "commands/command_steps.h"
#include "commands/file_history.h"
#include "commands/form_fields.h"
#include "model/editor/layers.h"
#include "model/entities/pline.h"
#include "model/state/state.h"

namespace {

constexpr int JobCount = 5;
constexpr int StockShapeCount = 4;
constexpr int OriginCount = 9;
constexpr int StockPage = 2;
constexpr int OpenRecentJob = 4;
enum { ShapeNone, ShapeBox, ShapeCylinder, ShapeFile };

constexpr const char* JobLogs[JobCount] = {"2.5D", "2.5D + 4 axis index", "2.5D + 4 axis continuous",
                                           "2.5D milling/turning", "open existing"};
constexpr const char* ShapeLogs[] = {"none", "box", "cylinder"};
constexpr const char* OriginLogs[OriginCount] = {"left-down", "mid-down",  "right-down", "left-mid", "center",
                                                 "right-mid", "left-top", "mid-top",    "right-top"};

// The history's entries, newest first.
std::vector<std::string> HistoryNewestFirst() {
  return std::vector<std::string>(Glob.FileHist.rbegin(), Glob.FileHist.rend());
}

// A list item given by its text or its position from 1; -1 for none.
int ItemOf(const std::vector<std::string>& items, const std::string& value) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == value) return static_cast<int>(i);
  }
  Extended n = 0;
  if (ParseNumber(value, n) && n >= 1 && n <= static_cast<Extended>(items.size()) && n == static_cast<int>(n)) {
    return static_cast<int>(n) - 1;
  }
  return -1;
}

std::vector<std::string> MaterialNames() {
  std::vector<std::string> names;
  for (const TMaterial& m : Glob.Material) names.push_back(m.Jmeno);
  return names;
}

void SelectJob(TNewFileWizard& w, int job) {
  // The hidden jobs cannot be chosen; opening a recent drawing needs a history.
  if (job >= 1 && job <= 3) return;
  if (job == OpenRecentJob && Glob.FileHist.empty()) return;
  w.JobType = job;
  Log(std::string("Usr:select job:") + (job == OpenRecentJob ? "" : " ") + JobLogs[job]);
}

void SelectHistory(TNewFileWizard& w, int entry, bool open) {
  const std::vector<std::string> history = HistoryNewestFirst();
  if (entry < 0 || entry >= static_cast<int>(history.size())) return;
  w.History = entry;
  Log((open ? "Usr:Select and Open file:" : "Usr:Select file:") + history[static_cast<size_t>(entry)]);
  w.JobType = OpenRecentJob;
  if (open) PressNewFileNext(w);
}

void SelectMaterial(TNewFileWizard& w, int m) {
  if (m < 0 || m >= static_cast<int>(Glob.Material.size())) return;
  w.Material = m;
  Log("Usr:select material:" + Glob.Material[static_cast<size_t>(m)].Jmeno + "(MID:" + std::to_string(m) + ")");
}

void SelectShape(TNewFileWizard& w, int shape) {
  w.Shape = shape;
  if (shape < ShapeFile) Log(std::string("Usr:Selet stock:") + ShapeLogs[shape]);
}

void SelectOrigin(TNewFileWizard& w, int origin) {
  w.Origin = origin;
  Log(std::string("Usr:Select origin to:") + OriginLogs[origin - 1]);
}

// A stock size field: a number, > 0 when positive is asked. Logs and shows the refusal.
bool StockNumber(const std::string& text, const char* letter, bool positive, Extended& value) {
  if (ParseNumber(text, value) && (!positive || value > 0)) return true;
  Log(std::string("Err:Wrong number: stock size ") + letter + " (" + text + ")");
  MainVars.Ports.Dialogs->Message(std::string("Špatně zadaný rozměr polotovaru ") + letter);
  return false;
}

// Where the stock's lower-left corner lies from the drawing origin for a width w and height h.
Osy OriginOffset(int origin, Extended w, Extended h) {
  const int column = (origin - 1) % 3;
  const int row = (origin - 1) / 3;
  return {-w * column / 2, -h * row / 2};
}

void AddStockOutline(const Osy& lowerLeft, const Osy& upperRight, bool circle) {
  const Adr lastBefore = MainVars.DataEnd;
  const Osy centre{(lowerLeft.x + upperRight.x) / 2, (lowerLeft.y + upperRight.y) / 2};
  const Adr made = circle ? EnPline.CircleAdd(centre, (upperRight.x - lowerLeft.x) / 2, LayerMat, MainVars.DataStart,
                                              MainVars.DataEnd)
                          : EnPline.RectangleAdd(lowerLeft, upperRight, LayerMat, MainVars.DataStart, MainVars.DataEnd);
  if (made == 0) {
    Log("Err:Stock outline not stored");
    return;
  }
  LayerUseAppended(lastBefore);
  MainVars.Ports.Ui->Redraw();
}

// The stock page's end: false (wizard stays) when a size does not read.
bool FinishStock(TNewFileWizard& w) {
  Glob.StockShape = static_cast<uint8_t>(w.Shape);
  Glob.JobType = static_cast<uint8_t>(w.JobType);
  Glob.StockOrigin = static_cast<uint8_t>(w.Origin);
  if (w.Material >= 0 && w.Material < static_cast<int>(Glob.Material.size())) {
    const TMaterial& m = Glob.Material[static_cast<size_t>(w.Material)];
    Glob.MID = m.MID;
    Glob.SpolParObr.MatIndex = w.Material;
    Glob.SpolParObr.MatPolot = m.Jmeno;
  }
  Osy3D& sizes = MainVars.NewFileSizes;
  if (w.Shape == ShapeBox) {
    Extended x = 0, y = 0, z = 0;
    if (!StockNumber(w.X, "X", true, x) || !StockNumber(w.Y, "Y", true, y) || !StockNumber(w.Z, "Z", false, z)) {
      return false;
    }
    Log("Sys:Stock size X:" + GeneralNumText(x) + " Y:" + GeneralNumText(y) + " Z:" + GeneralNumText(z) + ")");
    const Osy low = OriginOffset(w.Origin, x, y);
    AddStockOutline(low, {low.x + x, low.y + y}, false);
    sizes = {x, y, z};
  } else if (w.Shape == ShapeCylinder) {
    Extended d = 0, v = 0;
    if (!StockNumber(w.X, "X", true, d) || !StockNumber(w.Y, "Y", false, v)) return false;
    Log("Sys:Stock size Dia:" + GeneralNumText(d) + " Height:" + GeneralNumText(v));
    const Osy low = OriginOffset(w.Origin, d, d);
    AddStockOutline(low, {low.x + d, low.y + d}, true);
    sizes.x = d;
    sizes.y = v;
  }
  Glob.StockSize = sizes;
  if (w.Shape != ShapeNone) {
    Glob.SpolParObr.RozmerPolot =
        GeneralNumText(sizes.x) + "x" + GeneralNumText(sizes.y) + "x" + GeneralNumText(sizes.z);
  }
  return true;
}

}  // namespace

std::vector<std::string> NewFileToolsOf(int m) {
  std::vector<std::string> names;
  if (m >= 0 && m < static_cast<int>(Glob.Material.size())) {
    const int mid = Glob.Material[static_cast<size_t>(m)].MID;
    for (const TToolLib& entry : Glob.ToolLib) {
      for (const TMaterial& own : entry.Material) {
        if (own.MID != mid) continue;
        names.push_back(entry.Tool.JmNastroje);
        break;
      }
    }
  }
  if (names.empty()) names.push_back("( Žádné nástroje )");
  return names;
}

TDialogForm NewFileDgForm(const TNewFileWizard& w) {
  TDialogForm form{"NewFileDg", {}};
  for (int j = 0; j < JobCount; ++j) form.Fields.push_back({"RBtnJob" + std::to_string(j), FormFlag(w.JobType == j)});
  const std::vector<std::string> history = FileHistToEdit(w.FullPath);
  form.Fields.push_back(
      {"EditHistory", w.History >= 0 && w.History < static_cast<int>(history.size()) ? history[static_cast<size_t>(w.History)] : ""});
  form.Fields.push_back({"ChBoxFullPath", FormFlag(w.FullPath)});
  const bool hasMaterial = w.Material >= 0 && w.Material < static_cast<int>(Glob.Material.size());
  form.Fields.push_back({"EditMaterial", hasMaterial ? Glob.Material[static_cast<size_t>(w.Material)].Jmeno : ""});
  std::string memo;
  for (const std::string& line : NewFileToolsOf(w.Material)) memo += (memo.empty() ? "" : "\n") + line;
  form.Fields.push_back({"MemoTools", memo});
  for (int s = 0; s < StockShapeCount; ++s) form.Fields.push_back({"RBtnShape" + std::to_string(s), FormFlag(w.Shape == s)});
  form.Fields.push_back({"EditX", w.X});
  form.Fields.push_back({"EditY", w.Y});
  form.Fields.push_back({"EditZ", w.Z});
  for (int o = 1; o <= OriginCount; ++o) form.Fields.push_back({"RBtnOrigin" + std::to_string(o), FormFlag(w.Origin == o)});
  form.Fields.push_back({"PageIndex", std::to_string(w.Page)});
  for (const char* button : {"BtnBack", "BtnNext", "BtnOpenHistory"}) form.Fields.push_back({button, "FALSE"});
  return form;
}

void ApplyNewFileDg(const TDialogForm& form, const std::vector<std::string>& answered, TNewFileWizard& w) {
  std::vector<std::string> order = answered;
  if (order.empty()) {
    for (const TFormField& field : form.Fields) order.push_back(field.Control);
  }
  for (const std::string& control : order) {
    if (w.Closed) return;
    std::string value;
    bool found = false;
    for (const TFormField& field : form.Fields) {
      if (field.Control == control) value = field.Value, found = true;
    }
    if (!found) continue;
    const std::string shown = [&] {
      for (const TFormField& field : NewFileDgForm(w).Fields) {
        if (field.Control == control) return field.Value;
      }
      return std::string();
    }();
    if (value == shown) continue;
    const auto numbered = [&](const char* prefix, int& n) {
      const std::string p = prefix;
      if (control.compare(0, p.size(), p) != 0) return false;
      n = std::atoi(control.c_str() + p.size());
      return true;
    };
    int n = 0;
    if (numbered("RBtnJob", n)) {
      if (TrueText(value) && n >= 0 && n < JobCount) SelectJob(w, n);
    } else if (numbered("RBtnShape", n)) {
      if (TrueText(value) && n >= 0 && n < StockShapeCount) SelectShape(w, n);
    } else if (numbered("RBtnOrigin", n)) {
      if (TrueText(value) && n >= 1 && n <= OriginCount) SelectOrigin(w, n);
    } else if (control == "EditHistory") {
      SelectHistory(w, ItemOf(FileHistToEdit(w.FullPath), value), false);
    } else if (control == "ChBoxFullPath") {
      w.FullPath = TrueText(value);
    } else if (control == "EditMaterial") {
      SelectMaterial(w, ItemOf(MaterialNames(), value));
    } else if (control == "EditX") {
      w.X = value;
    } else if (control == "EditY") {
      w.Y = value;
    } else if (control == "EditZ") {
      w.Z = value;
    } else if (control == "BtnNext" && TrueText(value)) {
      PressNewFileNext(w);
    } else if (control == "BtnBack" && TrueText(value)) {
      PressNewFileBack(w);
    } else if (control == "BtnOpenHistory" && TrueText(value)) {
      SelectHistory(w, w.History < 0 ? 0 : w.History, true);
    }
  }
}

void PressNewFileNext(TNewFileWizard& w) {
  const bool last = w.Page == StockPage || (w.Page == 0 && w.JobType == OpenRecentJob);
  Log(last ? "Usr:ok" : "Usr:Next");
  if (w.Page == 0 && w.JobType == OpenRecentJob) {
    const std::vector<std::string> history = HistoryNewestFirst();
    if (history.empty()) return;
    w.Closed = true;
    w.OpenPath = history[static_cast<size_t>(w.History < 0 ? 0 : w.History)];
    return;
  }
  if (w.Page < StockPage) {
    ++w.Page;
    // Showing the material page selects its first material.
    if (w.Page == 1 && w.Material < 0) SelectMaterial(w, 0);
    return;
  }
  w.Closed = FinishStock(w);
}

void PressNewFileBack(TNewFileWizard& w) {
  if (w.Page == 0) return;
  Log("Usr:Back");
  --w.Page;
}

const std::vector<TControlMeaning>& NewFileDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"RBtnJob0..4", "\"Možnosti\": 0 \"2,5D frézování / gravírování\" (default); 1..3 hidden; 4 \"Otevřít nedávno "
                      "uložený\" (only with a file history)"},
      {"EditHistory", "\"Naposledy uložené soubory:\", newest first: an entry by its text or position from 1 (a click: "
                      "job 4)"},
      {"BtnOpenHistory", "a double click on the chosen history entry: job 4 and the drawing opened"},
      {"ChBoxFullPath", "\"Zobrazit celou cestu\": the history with full paths"},
      {"EditMaterial", "\"Materiál\": a material of the library by its name or position from 1"},
      {"MemoTools", "the library tools of that material, or \"( Žádné nástroje )\" (read only)"},
      {"RBtnShape0..3", "\"Tvar\": \"Žádný\" (default), \"Čtvercový (deska)\", \"Kruhový (válec)\", \"Vlastní (Soubor)\""},
      {"EditX", "X (mm), default 100; the diameter D of a cylinder; > 0"},
      {"EditY", "Y (mm), default 50; the height V of a cylinder; > 0 for the box"},
      {"EditZ", "Z (mm), default 10; hidden for a cylinder"},
      {"RBtnOrigin1..9", "\"Počátek\": 1 left-down (default), 2 mid-down, 3 right-down, 4 left-mid, 5 center, "
                         "6 right-mid, 7 left-top, 8 mid-top, 9 right-top"},
      {"PageIndex", "the page shown: 0 \"Nový soubor\", 1 \"Materiál\", 2 \"Polotovar\" (read only)"},
      {"BtnBack", "\"Zpět\""},
      {"BtnNext", "\"Další\"; \"Ok\" on the last page and for job 4"},
  };
  return meanings;
}

bool RunNewFileDialog() {
  Log("Sys:NewFileDg Open");
  TNewFileWizard wizard;
  TDialogHost& host = *MainVars.Ports.Dialogs;
  while (!wizard.Closed) {
    TDialogForm form = NewFileDgForm(wizard);
    form.Press = [&wizard](const std::string& button, TDialogForm& shown) {
      // The choices as they stand first (the buttons only by the one pressed); the host may still
      // be walking shown's fields, so they are read from a copy.
      TDialogForm choices = shown;
      std::erase_if(choices.Fields, [](const TFormField& f) { return f.Control.rfind("Btn", 0) == 0; });
      ApplyNewFileDg(choices, {}, wizard);
      if (button == "BtnNext") PressNewFileNext(wizard);
      else if (button == "BtnBack") PressNewFileBack(wizard);
      else if (button == "BtnOpenHistory") SelectHistory(wizard, wizard.History < 0 ? 0 : wizard.History, true);
      // Only the fields: shown.Press is this very function, still running.
      shown.Fields = NewFileDgForm(wizard).Fields;
      return wizard.Closed;
    };
    if (!host.ShowForm(form)) {
      // Escape, or the window closed after its last page or an opened drawing.
      if (!wizard.Closed) Log("Usr:cancel");
      break;
    }
    ApplyNewFileDg(form, host.AnsweredControls(), wizard);
    // One answer runs "Další" through to the end; a refused stock page stops it there.
    while (!wizard.Closed) {
      const int page = wizard.Page;
      PressNewFileNext(wizard);
      if (wizard.Page == page && !wizard.Closed) break;
    }
    if (!wizard.Closed && host.FormUnanswered()) break;
  }
  Log("Sys:NewFileDg Close");
  // Opened after the wizard has gone, as OPEN would.
  if (!wizard.OpenPath.empty()) OpenDrawingFile(wizard.OpenPath);
  return wizard.Closed;
}

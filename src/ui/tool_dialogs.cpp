// The tool editor and its two small dialogs over the form models ToolDg, GenParamDg and
// CopyFromToolDg.
#include "ui/tool_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <unordered_map>

#include "cam/tool_numbers.h"
#include "commands/tool_dialog.h"
#include "model/state/state.h"

namespace {

constexpr Extended FeedPerMin = 60;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

QString Flag(bool on) {
  return on ? "TRUE" : "FALSE";
}

std::string FieldValue(const TDialogForm& form, const std::string& control) {
  for (const TFormField& field : form.Fields) {
    if (field.Control == control) return field.Value;
  }
  return "";
}

void SetField(TDialogForm& form, const std::string& control, const std::string& value) {
  for (TFormField& field : form.Fields) {
    if (field.Control == control) field.Value = value;
  }
}

// The window's row of a control: its label (a check box, radio button or button carries it).
struct TRow {
  const char* Control;
  const char* Label;
};

const TRow InfoGeoRows[] = {
    {"EditToolType", "Typ nástroje"}, {"EditToolName", "Název"},      {"EditToolMaterial", "Materiál"},
    {"EditTnum", "T"},                {"EditDnum", "D"},              {"EditToolDSpodni", "Ds"},
    {"EditToolR", "R"},               {"EditToolU", "U"},             {"EditToolV", "V"},
    {"EditToolDHorni", "Dh"},         {"EditToolBrit", "B"},          {"EditPocetBritu", "z"},
    {"BtnToolCalculateAngle", "Doplnit z V"}, {"BtnOpenTool", "Otevřít .geo"}, {"BtnSaveTool", "Uložit .geo"},
};

const TRow RezPodRows[] = {
    {"EditN", "n (1/min)"},
    {"EditMaxN", "Max. n (1/min)"},
    {"EditMaxPwr", "Max. zatížení (W)"},
    {"EditVc", "Vc (m/min)"},
    {"EditFz", "Fz (mm)"},
    {"EditFn", "Fn (mm)"},
    {"EditVf", "Vf"},
    {"EditAe", "Ae"},
    {"ChBoxAePercent", "Ae v %"},
    {"EditAp", "Ap"},
    {"ChBoxApPercent", "Ap v %"},
    {"RBtnMethod0", "Oboje"},
    {"RBtnMethod1", "Sousled."},
    {"RBtnMethod2", "Nesousled."},
};

const TRow OutputRows[] = {
    {"ChBoxLaserUse", "Laser"},
    {"EditLaserTime", "Prodleva laseru (s)"},
    {"RBtnCoolantType0", "Bez chlazení"},
    {"RBtnCoolantType1", "Vzduch"},
    {"RBtnCoolantType2", "Mlha"},
    {"RBtnCoolantType3", "Kapalina"},
    {"EditCoolantTime", "Prodleva chlazení (s)"},
    {"ChBoxCoolantRapid", "Chlazení při přejezdech"},
    {"ChBoxOfukUse", "Ofuk"},
    {"EditOfukCount", "Počet ofuků"},
    {"EditOfukTime", "Délka ofuku (s)"},
};

const TRow LayerRows[] = {
    {"EditLayNote", "Poznámka"},
    {"EditLaySpindleWait", "Prodleva po startu vřetene (s)"},
    {"EditLayAIndexAxisAngle", "Úhel osy A (°)"},
    {"EditLayDepthByRapid", "Hloubka rychloposuvem"},
    {"ChBoxLayNoRetreat", "Bez výjezdu mezi průchody"},
    {"RBtnLayRapidFeedRate", "Výjezd rychloposuvem"},
    {"RBtnLayPlungeRate", "Výjezd rychlostí zápichu"},
    {"RBtnLayPlungeRateRevers", "Výjezd se zpětným chodem"},
    {"RBtnLayCycleG63", "Cyklus G63"},
    {"RBtnLayObject", "Po objektech"},
    {"RBtnLayPassage", "Po průchodech"},
    {"RBtnChlaz0", "Bez chlazení"},
    {"RBtnChlaz1", "Vzduch"},
    {"RBtnChlaz2", "Mlha"},
    {"RBtnChlaz3", "Kapalina"},
    {"EditLayCoolWait", "Prodleva chlazení (s)"},
    {"ChBoxToolCoolCross", "Chlazení při přejezdech"},
    {"ChBoxLayaserUse", "Laser / plazma / voda"},
    {"EditToolLaserWaitStart", "Prodleva po zapnutí (s)"},
    {"EditLaserTime2", "Prodleva po vypnutí (s)"},
    {"ChBoxLayAirClearingUse", "Ofuk po výjezdu"},
    {"EditLayAirClearingCount", "Počet ofuků"},
    {"EditLayAirClearingTime", "Délka ofuku (s)"},
};

const char* const PlungeSetNames[PlungeSetCount] = {"Body", "Otevřené", "Kontury", "Kapsa Hrub", "Kapsa Fin", "Povrch"};
const char* const PlungeMethodNames[PlungeMethodCount] = {"Vertikálně", "Tangenciálně", "Po rampě", "Po šroubovici"};
const TRow PlungeFieldRows[] = {
    {"FeedTime", "Prodleva (s)"},      {"FeedPct", "Rychlost"},         {"FeedPercent", "Rychlost v %"},
    {"RampAngle", "Úhel rampy"},       {"RampLength", "Délka rampy"},   {"RampPercent", "Délka v %"},
    {"SpiralPitch", "Stoupání"},       {"SpiralRad", "Poloměr"},        {"SpiralAngle", "Úhel"},
    {"SpiralRadPercent", "Poloměr v %"}, {"SpiralLeft", "Levotočivě"},  {"SpiralDownStep", "Po krocích"},
    {"SpiralOuter", "Zvenku"},         {"TangAngle", "A - Úhel"},       {"TangRad", "R - Poloměr"},
    {"TangEntry", "Nájezd"},           {"TangExit", "Výjezd"},          {"TangCenter", "Ze středu"},
    {"TangRadPercent", "Poloměr v %"}, {"IgnoreDepthDiv", "Bez dělení hloubky"},
};

const char* const CutControls[] = {"EditN", "EditVc", "EditFz", "EditFn", "EditVf"};
// The fields whose values the recalculation reads, re-checked for red on every key press.
const char* const RedCheckControls[] = {"EditToolDSpodni", "EditPocetBritu", "EditAp", "EditAe"};

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The choice a radio button belongs to: the leaving and the order of the layer by their buttons,
// the others named as their choice with a number after.
std::string ChoiceOf(const std::string& control) {
  for (const char* leave : {"RBtnLayRapidFeedRate", "RBtnLayPlungeRate", "RBtnLayPlungeRateRevers", "RBtnLayCycleG63"}) {
    if (control == leave) return "Leave";
  }
  if (control == "RBtnLayObject" || control == "RBtnLayPassage") return "Order";
  return control.substr(0, control.size() - 1);
}

// "OK" and "Storno" at the end of row; Storno rejects, OK is the caller's to connect.
QPushButton* AddOkCancel(QDialog* dialog, QBoxLayout* row) {
  auto* ok = new QPushButton("OK", dialog);
  ok->setObjectName("BitBtnOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Storno", dialog);
  cancel->setObjectName("BitBtnCancel");
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  row->addWidget(ok);
  row->addWidget(cancel);
  return ok;
}

class TToolDialog : public QDialog {
 public:
  TToolDialog(const TDialogForm& form, QWidget* parent) : QDialog(parent), Form(form) {
    setObjectName("ToolDg");
    Caption = "Parametry obrábění";
    setWindowTitle(Q(Caption));
    auto* layout = new QVBoxLayout(this);
    Tabs = new QTabBar(this);
    Tabs->setObjectName("TabsT");
    Tabs->setUsesScrollButtons(true);
    Tabs->setExpanding(false);
    for (int n = 1; n <= ToolCount; ++n) Tabs->addTab("T" + QString::number(n));
    layout->addWidget(Tabs);

    auto* body = new QHBoxLayout;
    auto* pages = new QTabWidget(this);
    pages->setObjectName("PagesTool");
    pages->addTab(FormPage(InfoGeoRows), "Info/Geo");
    pages->addTab(FormPage(RezPodRows), "RezPod");
    pages->addTab(PlungePage(), "Zápich");
    pages->addTab(FormPage(OutputRows), "Výstupy");
    pages->setMinimumWidth(340);
    body->addWidget(pages);
    body->addWidget(TechnologyGroup(), 1);
    layout->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    for (const TRow& row : {TRow{"BtnCopyTool", "Kopírovat T"}, TRow{"BtnGeneralParam", "Společné par. obrábění"},
                            TRow{"BtnReport", "Návodka"}, TRow{"BtnOpenSet", "Otevřít .set"},
                            TRow{"BtnSaveSet", "Uložit .set"}}) {
      buttons->addWidget(Control(row, this));
    }
    buttons->addStretch();
    connect(AddOkCancel(this, buttons), &QPushButton::clicked, this, [this] {
      Collect();
      accept();
    });
    layout->addLayout(buttons);

    Show("");
    connect(Tabs, &QTabBar::currentChanged, this, [this](int index) { Press("TabT" + std::to_string(index + 1)); });
    for (const char* cut : CutControls) {
      connect(Edits.at(cut), &QLineEdit::textEdited, this, [this, cut] {
        LastCut = cut;
        Press(cut);
      });
    }
    for (const char* percent : {"ChBoxApPercent", "ChBoxAePercent"}) {
      connect(Switches.at(percent), &QAbstractButton::clicked, this, [this, percent] { Press(percent); });
    }
    for (const char* checked : RedCheckControls) {
      connect(Edits.at(checked), &QLineEdit::textEdited, this, [this] {
        Collect();
        ShowRed();
      });
    }
  }

  const TDialogForm& Result() const { return Form; }

 private:
  // A widget for control: an edit field (a list of the tool types for EditToolType), a check box,
  // a radio button or a button, named as the control.
  QWidget* Control(const TRow& row, QWidget* parent) {
    const std::string control = row.Control;
    QWidget* widget = nullptr;
    if (control == "EditToolType") {
      auto* types = new QComboBox(parent);
      for (const TToolType& type : Glob.MillToolType) types->addItem(Q(type.Name));
      TypeBox = types;
      widget = types;
    } else if (StartsWith(control, "Edit")) {
      auto* edit = new QLineEdit(parent);
      Edits[control] = edit;
      widget = edit;
    } else if (StartsWith(control, "ChBox")) {
      auto* box = new QCheckBox(QString::fromUtf8(row.Label), parent);
      Switches[control] = box;
      widget = box;
    } else if (StartsWith(control, "RBtn")) {
      auto* radio = new QRadioButton(QString::fromUtf8(row.Label), parent);
      Switches[control] = radio;
      auto& buttonGroup = Groups[ChoiceOf(control)];
      if (buttonGroup == nullptr) buttonGroup = new QButtonGroup(this);
      buttonGroup->addButton(radio);
      widget = radio;
    } else {
      auto* button = new QPushButton(QString::fromUtf8(row.Label), parent);
      connect(button, &QPushButton::clicked, this, [this, control] { Press(control); });
      widget = button;
    }
    widget->setObjectName(Q(control));
    return widget;
  }

  // Edit fields with their labels in two columns; the others across both.
  template <size_t N>
  QWidget* FormPage(const TRow (&rows)[N]) {
    auto* page = new QWidget(this);
    auto* grid = new QFormLayout(page);
    for (const TRow& row : rows) {
      QWidget* widget = Control(row, page);
      if (StartsWith(row.Control, "Edit")) {
        auto* label = new QLabel(QString::fromUtf8(row.Label), page);
        label->setObjectName(Q("Lab" + std::string(row.Control).substr(4)));
        label->setBuddy(widget);
        grid->addRow(label, widget);
      } else {
        grid->addRow(widget);
      }
    }
    return page;
  }

  // The six plunge sets, each with the controls the form gives it ("RBtnPlunge<set>Method<m>",
  // "EditPlunge<set><field>", "ChBoxPlunge<set><field>").
  QWidget* PlungePage() {
    auto* sets = new QTabWidget(this);
    sets->setObjectName("PagesPlunge");
    for (int set = 0; set < PlungeSetCount; ++set) {
      auto* page = new QWidget(sets);
      auto* grid = new QGridLayout(page);
      const std::string method = "RBtnPlunge" + std::to_string(set) + "Method";
      const std::string edit = "EditPlunge" + std::to_string(set), box = "ChBoxPlunge" + std::to_string(set);
      int row = PlungeMethodCount / 2;
      for (const TFormField& field : Form.Fields) {
        const std::string& name = field.Control;
        if (StartsWith(name, method.c_str())) {
          const int m = name.back() - '0';
          grid->addWidget(Control({name.c_str(), PlungeMethodNames[m]}, page), m / 2, m % 2);
          continue;
        }
        const bool isEdit = StartsWith(name, edit.c_str()), isBox = StartsWith(name, box.c_str());
        if (!isEdit && !isBox) continue;
        const std::string key = name.substr((isEdit ? edit : box).size());
        const char* text = key.c_str();
        for (const TRow& known : PlungeFieldRows) {
          if (key == known.Control) text = known.Label;
        }
        QWidget* widget = Control({name.c_str(), text}, page);
        if (isBox) {
          grid->addWidget(widget, row, 0, 1, 2);
        } else {
          auto* label = new QLabel(QString::fromUtf8(text), page);
          label->setBuddy(widget);
          grid->addWidget(label, row, 0);
          grid->addWidget(widget, row, 1);
        }
        ++row;
      }
      sets->addTab(page, QString::fromUtf8(PlungeSetNames[set]));
    }
    return sets;
  }

  QWidget* TechnologyGroup() {
    auto* group = new QGroupBox("Technologie", this);
    group->setObjectName("GroupTechnology");
    auto* layout = new QHBoxLayout(group);
    auto* gridColumn = new QVBoxLayout;
    Grid = new QTableWidget(PassCount, GridColumns, group);
    Grid->setObjectName("GridPasses");
    QStringList rows;
    for (int j = 1; j <= PassCount; ++j) rows << QString::number(j) + ".";
    Grid->setVerticalHeaderLabels(rows);
    for (int r = 0; r < PassCount; ++r) {
      for (int c = 0; c < GridColumns; ++c) Grid->setItem(r, c, new QTableWidgetItem);
    }
    Grid->setMinimumWidth(380);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gridColumn->addWidget(Grid, 1);
    auto* hint = new QLabel("Vyplňte poslední průchod, nechte\ndoplnit a případně upravte.", group);
    gridColumn->addWidget(hint);
    auto* gridButtons = new QHBoxLayout;
    gridButtons->addWidget(Control({"BtnLayConstIncrement", "Konst. přírůstek hloubky"}, group));
    gridButtons->addWidget(Control({"BtnLayClearTab", "Smazat tabulku"}, group));
    gridColumn->addLayout(gridButtons);
    layout->addLayout(gridColumn, 1);
    layout->addWidget(FormPage(LayerRows));
    return group;
  }

  void ShowGridHeader() {
    const QString feed = Glob.SpolParObr.VelUnit == MmPerMin ? "(mm/min)" : "(mm/s)";
    Grid->setHorizontalHeaderLabels({"Hloubka\n(mm)", "Zápich\n" + feed, "Posuv\n" + feed, "Otáčky\n(1/min)"});
  }

  // The form's values into the widgets, except the field being typed into (keep its cursor).
  void Show(const std::string& typing) {
    Index.clear();
    for (size_t i = 0; i < Form.Fields.size(); ++i) Index[Form.Fields[i].Control] = i;
    QSignalBlocker blockTabs(Tabs);
    for (int n = 1; n <= ToolCount; ++n) {
      if (FieldValue(n) == "TRUE") Tabs->setCurrentIndex(n - 1);
    }
    for (auto& [control, edit] : Edits) {
      if (control != typing) edit->setText(Q(FieldValue(control)));
    }
    for (auto& [control, box] : Switches) box->setChecked(FieldValue(control) == "TRUE");
    if (TypeBox != nullptr) {
      const QString type = Q(FieldValue("EditToolType"));
      if (TypeBox->findText(type) < 0) TypeBox->addItem(type);
      TypeBox->setCurrentText(type);
    }
    for (int r = 0; r < PassCount; ++r) {
      for (int c = 0; c < GridColumns; ++c) Grid->item(r, c)->setText(Q(FieldValue(CellName(r, c))));
    }
    ShowGridHeader();
    ShowRed();
  }

  void ShowRed() {
    const std::vector<std::string> red = ToolDgRedControls(Form, LastCut);
    for (auto& [control, edit] : Edits) {
      const bool isRed = std::find(red.begin(), red.end(), control) != red.end();
      edit->setStyleSheet(isRed ? "QLineEdit { color: red; }" : "");
    }
  }

  void Collect() {
    for (auto& [control, edit] : Edits) Set(control, edit->text().toStdString());
    for (auto& [control, box] : Switches) Set(control, Flag(box->isChecked()).toStdString());
    if (TypeBox != nullptr) Set("EditToolType", TypeBox->currentText().toStdString());
    for (int r = 0; r < PassCount; ++r) {
      for (int c = 0; c < GridColumns; ++c) Set(CellName(r, c), Grid->item(r, c)->text().toStdString());
    }
  }

  void Press(const std::string& control) {
    Collect();
    PressToolDg(control, Form, Caption);
    setWindowTitle(Q(Caption));
    Show(StartsWith(control, "Edit") ? control : std::string());
  }

  static std::string CellName(int row, int column) {
    return std::string("Cell") + "ABCD"[column] + std::to_string(row + 1);
  }
  std::string FieldValue(int tab) const { return FieldValue("TabT" + std::to_string(tab)); }
  std::string FieldValue(const std::string& control) const {
    const auto at = Index.find(control);
    return at == Index.end() ? std::string() : Form.Fields[at->second].Value;
  }
  void Set(const std::string& control, const std::string& value) {
    const auto at = Index.find(control);
    if (at != Index.end()) Form.Fields[at->second].Value = value;
  }

  TDialogForm Form;
  std::string Caption;
  std::string LastCut;
  std::unordered_map<std::string, size_t> Index;
  QTabBar* Tabs = nullptr;
  QTableWidget* Grid = nullptr;
  QComboBox* TypeBox = nullptr;
  std::map<std::string, QLineEdit*> Edits;
  std::map<std::string, QAbstractButton*> Switches;
  std::map<std::string, QButtonGroup*> Groups;
};

}  // namespace

bool ShowToolDialog(TDialogForm& form, QWidget* parent) {
  TToolDialog dialog(form, parent);
  dialog.resize(1100, 720);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // The tabs and buttons acted on the editor while the window was open: its fields stand either way.
  form.Fields = dialog.Result().Fields;
  return ok;
}

bool ShowGenParamDialog(TDialogForm& form, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName("GenParamDg");
  dialog.setWindowTitle("Společné parametry obrábění");
  auto* layout = new QFormLayout(&dialog);
  auto* perSec = new QRadioButton("mm/s", &dialog);
  perSec->setObjectName("RBtnMmPerSec");
  auto* perMin = new QRadioButton("mm/min", &dialog);
  perMin->setObjectName("RBtnMmPerMin");
  (FieldValue(form, "RBtnMmPerMin") == "TRUE" ? perMin : perSec)->setChecked(true);
  auto* units = new QHBoxLayout;
  units->addWidget(perSec);
  units->addWidget(perMin);
  layout->addRow("Jednotka rychlosti obrábění", units);
  std::map<std::string, QLineEdit*> edits;
  auto* rateLabel = new QLabel(&dialog);
  auto addEdit = [&](const char* control, QLabel* label) {
    auto* edit = new QLineEdit(Q(FieldValue(form, control)), &dialog);
    edit->setObjectName(control);
    edits[control] = edit;
    layout->addRow(label, edit);
  };
  auto label = [&](const char* text) { return new QLabel(QString::fromUtf8(text), &dialog); };
  addEdit("EditCrossingRate", rateLabel);
  addEdit("EditMatCrossHeight", label("Výška přejezdu nad materálem (mm)"));
  addEdit("EditClampCrossHeight", label("Výška přejezdu nad upínkami (mm)"));
  addEdit("EditDepthToPlunge", label("Výška zápichu k řezu (mm)"));
  addEdit("EditStartXYNote", label("Počátek X,Y na polotovaru (v přípravku a pod.)"));
  addEdit("EditSizeNote", label("Rozměr polotovaru (mm)"));
  auto* material = new QComboBox(&dialog);
  material->setObjectName("EditMaterialNote");
  for (const TMaterial& m : Glob.Material) material->addItem(Q(m.Jmeno));
  material->setCurrentText(Q(FieldValue(form, "EditMaterialNote")));
  layout->addRow(label("Materiál polotovaru"), material);
  addEdit("EditNote", label("Poznámka"));
  auto showUnit = [rateLabel, perMin] {
    rateLabel->setText(perMin->isChecked() ? "Rychloposuv [mm/min]" : "Rychloposuv [mm/s]");
  };
  showUnit();
  // The shown rapid speed follows the unit at once.
  QObject::connect(perMin, &QRadioButton::toggled, &dialog, [&, showUnit](bool toMin) {
    Extended v = 0;
    QLineEdit* rate = edits["EditCrossingRate"];
    if (ParseNumber(rate->text().toStdString(), v)) {
      rate->setText(Q(GeneralFileNumText(toMin ? v * FeedPerMin : v / FeedPerMin)));
    }
    showUnit();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QObject::connect(AddOkCancel(&dialog, buttons), &QPushButton::clicked, &dialog, &QDialog::accept);
  layout->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  SetField(form, "RBtnMmPerSec", Flag(perSec->isChecked()).toStdString());
  SetField(form, "RBtnMmPerMin", Flag(perMin->isChecked()).toStdString());
  for (const auto& [control, edit] : edits) SetField(form, control, edit->text().toStdString());
  SetField(form, "EditMaterialNote", material->currentText().toStdString());
  return true;
}

bool ShowCopyFromToolDialog(TDialogForm& form, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName("CopyFromToolDg");
  dialog.setWindowTitle("Kopírovat nastavení hladiny");
  auto* layout = new QHBoxLayout(&dialog);
  layout->addWidget(new QLabel("Kopírovat z", &dialog));
  layout->addWidget(new QLabel("T", &dialog));
  auto* edit = new QLineEdit(Q(FieldValue(form, "EditCopy")), &dialog);
  edit->setObjectName("EditCopy");
  edit->setMaximumWidth(60);
  layout->addWidget(edit);
  QObject::connect(AddOkCancel(&dialog, layout), &QPushButton::clicked, &dialog, &QDialog::accept);
  if (dialog.exec() != QDialog::Accepted) return false;
  SetField(form, "EditCopy", edit->text().toStdString());
  return true;
}

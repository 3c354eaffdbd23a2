// The pocket dialog's window.
#include "ui/fill_params_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "commands/pocket_dialog.h"
#include "model/state/state.h"

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

TFillParamsDialog::TFillParamsDialog(const TDialogForm& form, QWidget* parent) : QDialog(parent), Form(form) {
  setWindowTitle("Výplně objektů");
  setObjectName("FillDg");
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  tabs->addTab(BuildMainPage(), "Obrábění");
  tabs->addTab(BuildPlungePage("Rough"), "Zápich hrubování");
  tabs->addTab(BuildPlungePage("Fin"), "Zápich finish");
  layout->addWidget(tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText("Storno");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  for (const TFormField& field : Form.Fields) {
    if (auto edit = Edits.find(field.Control); edit != Edits.end()) edit->second->setText(Q(field.Value));
    if (auto box = Switches.find(field.Control); box != Switches.end()) box->second->setChecked(field.Value == "TRUE");
    if (auto layer = Layers.find(field.Control); layer != Layers.end()) layer->second->setValue(std::atoi(field.Value.c_str()));
  }
  ShowTools();
  for (auto& [control, spin] : Layers) connect(spin, &QSpinBox::valueChanged, this, &TFillParamsDialog::ShowTools);
  connect(Edits["EditDepth"], &QLineEdit::textChanged, this, &TFillParamsDialog::ShowTools);
}

QLineEdit* TFillParamsDialog::Edit(const std::string& control, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(Q(control));
  Edits[control] = edit;
  return edit;
}

QAbstractButton* TFillParamsDialog::Check(const std::string& control, const char* caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(Q(control));
  Switches[control] = box;
  return box;
}

QAbstractButton* TFillParamsDialog::Radio(const std::string& control, const char* caption, QWidget* parent) {
  auto* button = new QRadioButton(caption, parent);
  button->setObjectName(Q(control));
  Switches[control] = button;
  return button;
}

QWidget* TFillParamsDialog::ToolGroup(const char* caption, const char* control, const char* name, const char* dist,
                                      QWidget* parent) {
  auto* group = new QGroupBox(caption, parent);
  auto* layout = new QFormLayout(group);
  auto* spin = new QSpinBox(group);
  spin->setRange(1, ToolCount);
  spin->setObjectName(control);
  Layers[control] = spin;
  layout->addRow("Hladina", spin);
  for (const char* label : {name, dist}) {
    auto* text = new QLabel(group);
    text->setObjectName(label);
    Labels[label] = text;
    layout->addRow(text);
  }
  return group;
}

QWidget* TFillParamsDialog::BuildMainPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* top = new QFormLayout;
  top->addRow("Název operace", Edit("EditName", page));
  top->addRow("Hloubka", Edit("EditDepth", page));
  // The depth rebuilds the layers' passes, which only AutoApplyToolOpen allows.
  Edits["EditDepth"]->setEnabled(Glob.AutoApplyToolOpen);
  layout->addLayout(top);

  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* type = new QGroupBox(" Typ výplní ", page);
  auto* typeLayout = new QHBoxLayout(type);
  auto* types = new QButtonGroup(type);
  for (auto [control, caption] : {std::pair{"RBtnMeandr", "Meandry"}, std::pair{"RBtnOffset", "Offsety"}}) {
    QAbstractButton* b = Radio(control, caption, type);
    types->addButton(b);
    typeLayout->addWidget(b);
  }
  left->addWidget(type);
  auto* strategy = new QGroupBox(" Strategie ", page);
  auto* strategyLayout = new QFormLayout(strategy);
  auto* strategies = new QButtonGroup(strategy);
  QAbstractButton* single = Radio("RBtnSingleTool", "Jedním nástrojem", strategy);
  QAbstractButton* thin = Radio("RBtnSingleToolErr", "Jedním  + rozšířit úzká místa o:", strategy);
  QAbstractButton* twoTools = Radio("RBtnDoubleTool", "Dvěmi nástroji = Zbytkové obrábění", strategy);
  for (QAbstractButton* b : {single, thin, twoTools}) strategies->addButton(b);
  strategyLayout->addRow(single);
  strategyLayout->addRow(thin, Edit("EditThinError", strategy));
  strategyLayout->addRow(twoTools);
  left->addWidget(strategy);
  auto* wide = new QFormLayout;
  wide->addRow("Rozšířit celý objekt o: (mm)", Edit("EditWide", page));
  left->addLayout(wide);
  left->addWidget(Check("ChBoxCrossing", "Přejezd po dně výplně", page));
  auto* finish = new QGroupBox(" Finish ", page);
  auto* finishLayout = new QFormLayout(finish);
  auto* directions = new QButtonGroup(finish);
  QAbstractButton* climb = Radio("RBtnSousl", "Sousledně", finish);
  QAbstractButton* conventional = Radio("RBtnNesousl", "Nesousledně", finish);
  directions->addButton(climb);
  directions->addButton(conventional);
  finishLayout->addRow(climb, conventional);
  finishLayout->addRow(Check("ChBox3DCorner", "3D vytažení rohů do úhlu (°)", finish), Edit("EditCorner3DUhel", finish));
  left->addWidget(finish);
  columns->addLayout(left);

  auto* right = new QVBoxLayout;
  for (auto [caption, suffix] : {std::pair{" Výplň hlavním nástrojem ", "Main"}, std::pair{" Výplň menším nástrojem ", "Small"}}) {
    auto* fill = new QGroupBox(caption, page);
    auto* fillLayout = new QFormLayout(fill);
    fillLayout->addRow("Úhel (°)", Edit(std::string("EditAngle") + suffix, fill));
    fillLayout->addRow("Přesah (mm)", Edit(std::string("EditOverlap") + suffix, fill));
    fillLayout->addRow("Přídavek (mm)", Edit(std::string("EditAddition") + suffix, fill));
    right->addWidget(fill);
  }
  right->addWidget(ToolGroup(" Hlavní nástroj ", "GrBoxMainTool", "LabToolNameMain", "LabDistanceMain", page));
  right->addWidget(ToolGroup(" Menší nástroj ", "GrBoxSmallTool", "LabToolNameSmall", "LabDistanceSmall", page));
  columns->addLayout(right);
  layout->addLayout(columns);
  return page;
}

QWidget* TFillParamsDialog::BuildPlungePage(const std::string& suffix) {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* methods = new QButtonGroup(page);
  for (auto [control, caption] : {std::pair{"RBtnPlungeVert", "Vertikálně (zápich v ose Z)"},
                                  std::pair{"RBtnPlungeRamp", "Po rampě (sestup v ose Z)"},
                                  std::pair{"RBtnPlungeHelix", "Po šroubovici (sestup v ose Z)"}}) {
    QAbstractButton* b = Radio(control + suffix, caption, page);
    methods->addButton(b);
    layout->addWidget(b);
  }
  auto* values = new QFormLayout;
  values->addRow("Rychlost", Edit("EditPlungeSpeed" + suffix, page));
  values->addRow("Úhel rampy (°)", Edit("EditRampAngle" + suffix, page));
  values->addRow("Úhel šroubovice (°)", Edit("EditSpiralAngle" + suffix, page));
  layout->addLayout(values);
  layout->addStretch();
  return page;
}

void TFillParamsDialog::ShowTools() {
  const std::string depth = Edits["EditDepth"]->text().toStdString();
  for (auto [control, suffix] : {std::pair{"GrBoxMainTool", "Main"}, std::pair{"GrBoxSmallTool", "Small"}}) {
    const int la = Layers[control]->value();
    Labels[std::string("LabToolName") + suffix]->setText(Q(FillToolNameText(la)));
    Labels[std::string("LabDistance") + suffix]->setText(Q(FillToolDistText(la, depth)));
  }
}

void TFillParamsDialog::Collect(TDialogForm& form) const {
  for (TFormField& field : form.Fields) {
    if (auto edit = Edits.find(field.Control); edit != Edits.end()) field.Value = edit->second->text().toStdString();
    if (auto box = Switches.find(field.Control); box != Switches.end())
      field.Value = box->second->isChecked() ? "TRUE" : "FALSE";
    if (auto layer = Layers.find(field.Control); layer != Layers.end())
      field.Value = std::to_string(layer->second->value());
    if (auto label = Labels.find(field.Control); label != Labels.end()) field.Value = label->second->text().toStdString();
  }
}

bool ShowFillParamsDialog(TDialogForm& form, QWidget* parent) {
  TFillParamsDialog dialog(form, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Collect(form);
  return true;
}

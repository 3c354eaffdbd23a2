// The pocket dialog's window.
#include "ui/fill_params_dialog.h"

#include <QButtonGroup>
#include <QAbstractButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "commands/pocket_dialog.h"
#include "model/state/state.h"

TFillParamsDialog::TFillParamsDialog(const TDialogForm& form, QWidget* parent)
    : TFormWindow(form, "Výplně objektů", parent) {
  QTabWidget* tabs = AddTabsAndButtons();
  tabs->addTab(BuildMainPage(), "Obrábění");
  tabs->addTab(BuildPlungePage("Rough"), "Zápich hrubování");
  tabs->addTab(BuildPlungePage("Fin"), "Zápich finish");
  ShowFields(Form);
  ShowTools();
  for (auto& [control, spin] : Layers) connect(spin, &QSpinBox::valueChanged, this, &TFillParamsDialog::ShowTools);
  connect(Edits["EditDepth"], &QLineEdit::textChanged, this, &TFillParamsDialog::ShowTools);
}

QWidget* TFillParamsDialog::ToolGroup(const char* caption, const char* control, const char* name, const char* dist,
                                      QWidget* parent) {
  auto* group = new QGroupBox(caption, parent);
  auto* layout = new QFormLayout(group);
  layout->addRow("Hladina", LayerSpin(control, group));
  for (const char* label : {name, dist}) layout->addRow(Label(label, group));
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
  RadioGroup({{"RBtnMeandr", "Meandry"}, {"RBtnOffset", "Offsety"}}, typeLayout, type);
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
  PlungeMethods(layout, page, false, suffix);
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
    Labels[std::string("LabToolName") + suffix]->setText(QString::fromStdString(FillToolNameText(la)));
    Labels[std::string("LabDistance") + suffix]->setText(QString::fromStdString(FillToolDistText(la, depth)));
  }
}

// The contour dialog's window.
#include "ui/contour_params_dialog.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "commands/contour_dialog.h"
#include "model/state/state.h"

TContourParamsDialog::TContourParamsDialog(const TDialogForm& form, QWidget* parent)
    : TFormWindow(form, "Parametry obrábění kontury", parent) {
  QTabWidget* tabs = AddTabsAndButtons();
  tabs->addTab(BuildContourPage(), "Kontura");
  tabs->addTab(BuildPlungePage(), "Zápich");
  ShowFields(Form);
  ShowOffset();
  connect(Edits["EditTool"], &QLineEdit::textChanged, this, &TContourParamsDialog::ShowOffset);
  connect(Edits["EditDepth"], &QLineEdit::textChanged, this, &TContourParamsDialog::ShowOffset);
}

QWidget* TContourParamsDialog::BuildContourPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* top = new QFormLayout;
  top->addRow("Název operace", Edit("EditName", page));
  layout->addLayout(top);

  auto* tool = new QGroupBox(" Nástroj ", page);
  auto* toolLayout = new QFormLayout(tool);
  toolLayout->addRow("Aktuální nástroj:", Edit("EditTool", tool));
  toolLayout->addRow(Label("LabOdstup", tool));
  toolLayout->addRow("Hloubka", Edit("EditDepth", tool));
  toolLayout->addRow("Posuv", Edit("EditFeed", tool));
  // Depth and feed rebuild the layer's passes, which only AutoApplyToolOpen allows.
  const bool passes = Glob.AutoApplyToolOpen;
  Edits["EditDepth"]->setEnabled(passes);
  Edits["EditFeed"]->setEnabled(passes);
  layout->addWidget(tool);

  layout->addWidget(Check("ChBoxFillet", "Orig. před generováním kontury zaoblit.", page));
  auto* where = new QGroupBox(page);
  auto* whereLayout = new QVBoxLayout(where);
  RadioGroup({{"RBtnInside", "Zevnitř / Vlevo"}, {"RBtnOutside", "Zvenčí / Vpravo"}, {"RBtnBoth", "Oboje"}}, whereLayout,
             where);
  whereLayout->addWidget(Check("ChBoxInsideRevers", "Vnitřky z druhé strany", where));
  layout->addWidget(where);
  auto* direction = new QGroupBox(page);
  RadioGroup({{"RBtnSousledne", "Sousledně"}, {"RBtnNesousledne", "Nesousledně"}}, new QHBoxLayout(direction),
             direction);
  layout->addWidget(direction);
  auto* rest = new QFormLayout;
  rest->addRow("Přídavek (mm)", Edit("EditAddition", page));
  rest->addRow(Check("ChBox3DCorner", "3D vytažení rohů do úhlu", page), Edit("EditCorner3DUhel", page));
  layout->addLayout(rest);
  return page;
}

QWidget* TContourParamsDialog::BuildPlungePage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  PlungeMethods(layout, page, true);
  auto* values = new QFormLayout;
  values->addRow("Rychlost", Edit("EditPlungeSpeed", page));
  values->addRow("Úhel rampy (°)", Edit("EditRampAngle", page));
  values->addRow("Úhel šroubovice (°)", Edit("EditSpiralAngle", page));
  layout->addLayout(values);
  auto* tangent = new QGroupBox("Tangenciálně", page);
  auto* tangentLayout = new QFormLayout(tangent);
  tangentLayout->addRow(Check("ChBoxTgIn", "Nájezd", tangent), Check("ChBoxTgOut", "Výjezd", tangent));
  tangentLayout->addRow("R - Poloměr", Edit("EditTgPolomer", tangent));
  tangentLayout->addRow("A - Úhel", Edit("EditTgUhel", tangent));
  layout->addWidget(tangent);
  layout->addStretch();
  return page;
}

void TContourParamsDialog::ShowOffset() {
  TContourDgValues v;
  v.Tool = Edits["EditTool"]->text().toStdString();
  const std::string depth = Edits["EditDepth"]->text().toStdString();
  Labels["LabOdstup"]->setText(QString::fromStdString(OffsetLabelText(ContourDgLayer(v), depth)));
}

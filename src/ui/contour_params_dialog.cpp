// The contour dialog's window.
#include "ui/contour_params_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "commands/contour_dialog.h"
#include "model/state/state.h"

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

TContourParamsDialog::TContourParamsDialog(const TDialogForm& form, QWidget* parent) : QDialog(parent), Form(form) {
  setWindowTitle("Parametry obrábění kontury");
  setObjectName("ContourDg");
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  tabs->addTab(BuildContourPage(), "Kontura");
  tabs->addTab(BuildPlungePage(), "Zápich");
  layout->addWidget(tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText("Storno");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  for (const TFormField& field : Form.Fields) {
    if (auto edit = Edits.find(field.Control); edit != Edits.end()) edit->second->setText(Q(field.Value));
    if (auto box = Switches.find(field.Control); box != Switches.end()) box->second->setChecked(field.Value == "TRUE");
  }
  ShowOffset();
  connect(Edits["EditTool"], &QLineEdit::textChanged, this, &TContourParamsDialog::ShowOffset);
  connect(Edits["EditDepth"], &QLineEdit::textChanged, this, &TContourParamsDialog::ShowOffset);
}

QLineEdit* TContourParamsDialog::Edit(const char* control, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(control);
  Edits[control] = edit;
  return edit;
}

QAbstractButton* TContourParamsDialog::Check(const char* control, const char* caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(control);
  Switches[control] = box;
  return box;
}

QAbstractButton* TContourParamsDialog::Radio(const char* control, const char* caption, QWidget* parent) {
  auto* button = new QRadioButton(caption, parent);
  button->setObjectName(control);
  Switches[control] = button;
  return button;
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
  Offset = new QLabel(tool);
  Offset->setObjectName("LabOdstup");
  toolLayout->addRow(Offset);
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
  auto* sides = new QButtonGroup(where);
  for (auto [control, caption] : {std::pair{"RBtnInside", "Zevnitř / Vlevo"}, std::pair{"RBtnOutside", "Zvenčí / Vpravo"},
                                  std::pair{"RBtnBoth", "Oboje"}}) {
    QAbstractButton* b = Radio(control, caption, where);
    sides->addButton(b);
    whereLayout->addWidget(b);
  }
  whereLayout->addWidget(Check("ChBoxInsideRevers", "Vnitřky z druhé strany", where));
  layout->addWidget(where);
  auto* direction = new QGroupBox(page);
  auto* directionLayout = new QHBoxLayout(direction);
  auto* directions = new QButtonGroup(direction);
  for (auto [control, caption] : {std::pair{"RBtnSousledne", "Sousledně"}, std::pair{"RBtnNesousledne", "Nesousledně"}}) {
    QAbstractButton* b = Radio(control, caption, direction);
    directions->addButton(b);
    directionLayout->addWidget(b);
  }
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
  auto* methods = new QButtonGroup(page);
  for (auto [control, caption] : {std::pair{"RBtnPlungeVert", "Vertikálně (zápich v ose Z)"},
                                  std::pair{"RBtnPlungeTang", "Tangencialně (příjezd v osách XY)"},
                                  std::pair{"RBtnPlungeRamp", "Po rampě (sestup v ose Z)"},
                                  std::pair{"RBtnPlungeHelix", "Po šroubovici (sestup v ose Z)"}}) {
    QAbstractButton* b = Radio(control, caption, page);
    methods->addButton(b);
    layout->addWidget(b);
  }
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
  Offset->setText(Q(OffsetLabelText(ContourDgLayer(v), Edits["EditDepth"]->text().toStdString())));
}

void TContourParamsDialog::Collect(TDialogForm& form) const {
  for (TFormField& field : form.Fields) {
    if (auto edit = Edits.find(field.Control); edit != Edits.end()) field.Value = edit->second->text().toStdString();
    if (auto box = Switches.find(field.Control); box != Switches.end())
      field.Value = box->second->isChecked() ? "TRUE" : "FALSE";
    if (field.Control == "LabOdstup") field.Value = Offset->text().toStdString();
  }
}

bool ShowContourParamsDialog(TDialogForm& form, QWidget* parent) {
  TContourParamsDialog dialog(form, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Collect(form);
  return true;
}

// IMPORT's placement window over its form model.
#include "ui/import_dialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

std::string* ValueOf(TDialogForm& form, const std::string& control) {
  for (TFormField& field : form.Fields)
    if (field.Control == control) return &field.Value;
  return nullptr;
}

}  // namespace

bool ShowDxfInDialog(TDialogForm& form, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Parametry vstupu KDF a DXF");
  dialog.setObjectName("DxfInDg");
  auto* layout = new QVBoxLayout(&dialog);
  auto* origin = new QGroupBox("Umístění", &dialog);
  auto* originLayout = new QVBoxLayout(origin);
  auto* zero = new QRadioButton("0,0 KDF nebo DXF souřadnic", origin);
  zero->setObjectName("RBtnZeroDxfCoord");
  auto* leftBottom = new QRadioButton("Levý, spodní roh", origin);
  leftBottom->setObjectName("RBtnLeftBottom");
  originLayout->addWidget(zero);
  originLayout->addWidget(leftBottom);
  layout->addWidget(origin);
  auto* fields = new QFormLayout();
  auto* x = new QLineEdit(&dialog);
  x->setObjectName("EditDestX");
  auto* y = new QLineEdit(&dialog);
  y->setObjectName("EditDestY");
  fields->addRow("osa X", x);
  fields->addRow("osa Y", y);
  layout->addLayout(fields);
  QCheckBox* tools = nullptr;
  if (const std::string* v = ValueOf(form, "ChBoxTools")) {
    tools = new QCheckBox("Načíst i nástroje", &dialog);
    tools->setObjectName("ChBoxTools");
    tools->setChecked(*v == "TRUE");
    layout->addWidget(tools);
  }
  if (const std::string* v = ValueOf(form, "RBtnLeftBottom"); v && *v == "TRUE") leftBottom->setChecked(true);
  else zero->setChecked(true);
  if (const std::string* v = ValueOf(form, "EditDestX")) x->setText(QString::fromStdString(*v));
  if (const std::string* v = ValueOf(form, "EditDestY")) y->setText(QString::fromStdString(*v));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Cancel)->setText("Storno");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  const auto set = [&](const char* control, const std::string& value) {
    if (std::string* v = ValueOf(form, control)) *v = value;
  };
  set("RBtnZeroDxfCoord", zero->isChecked() ? "TRUE" : "FALSE");
  set("RBtnLeftBottom", leftBottom->isChecked() ? "TRUE" : "FALSE");
  set("EditDestX", x->text().toStdString());
  set("EditDestY", y->text().toStdString());
  if (tools != nullptr) set("ChBoxTools", tools->isChecked() ? "TRUE" : "FALSE");
  return true;
}

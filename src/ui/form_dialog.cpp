// A form dialog shown from its fields alone.
#include "ui/form_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

bool IsSwitch(const std::string& value) {
  return value == "TRUE" || value == "FALSE";
}

}  // namespace

TFormDialog::TFormDialog(const TDialogForm& form, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromStdString(form.Name));
  setObjectName(QString::fromStdString(form.Name));
  auto* layout = new QFormLayout(this);
  for (const TFormField& field : form.Fields) {
    const QString control = QString::fromStdString(field.Control);
    QCheckBox* check = nullptr;
    QLineEdit* line = nullptr;
    if (IsSwitch(field.Value)) {
      check = new QCheckBox(this);
      check->setChecked(field.Value == "TRUE");
      check->setObjectName(control);
      layout->addRow(control, check);
    } else {
      line = new QLineEdit(QString::fromStdString(field.Value), this);
      line->setObjectName(control);
      layout->addRow(control, line);
    }
    Checks.push_back(check);
    Lines.push_back(line);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText("Storno");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addRow(buttons);
}

void TFormDialog::Collect(TDialogForm& form) const {
  for (size_t i = 0; i < form.Fields.size() && i < Lines.size(); ++i) {
    if (Checks[i]) form.Fields[i].Value = Checks[i]->isChecked() ? "TRUE" : "FALSE";
    if (Lines[i]) form.Fields[i].Value = Lines[i]->text().toStdString();
  }
}

bool ShowFormDialog(TDialogForm& form, QWidget* parent) {
  TFormDialog dialog(form, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Collect(form);
  return true;
}

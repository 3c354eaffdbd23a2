// The base of the machining dialogs' windows.
#include "ui/form_window.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <cstdlib>

#include "model/state/state.h"

TFormWindow::TFormWindow(const TDialogForm& form, const char* title, QWidget* parent) : QDialog(parent), Form(form) {
  setWindowTitle(title);
  setObjectName(QString::fromStdString(form.Name));
}

QTabWidget* TFormWindow::AddTabsAndButtons() {
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  layout->addWidget(tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText("Storno");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  return tabs;
}

void TFormWindow::ShowFields(const TDialogForm& form) {
  for (const TFormField& field : form.Fields) {
    const QString value = QString::fromStdString(field.Value);
    if (auto edit = Edits.find(field.Control); edit != Edits.end()) edit->second->setText(value);
    if (auto box = Switches.find(field.Control); box != Switches.end()) box->second->setChecked(field.Value == "TRUE");
    if (auto spin = Layers.find(field.Control); spin != Layers.end()) spin->second->setValue(std::atoi(field.Value.c_str()));
    if (auto label = Labels.find(field.Control); label != Labels.end()) label->second->setText(value);
  }
}

void TFormWindow::Collect(TDialogForm& form) const {
  for (TFormField& field : form.Fields) {
    if (auto edit = Edits.find(field.Control); edit != Edits.end()) field.Value = edit->second->text().toStdString();
    if (auto box = Switches.find(field.Control); box != Switches.end())
      field.Value = box->second->isChecked() ? "TRUE" : "FALSE";
    if (auto spin = Layers.find(field.Control); spin != Layers.end()) field.Value = std::to_string(spin->second->value());
    if (auto label = Labels.find(field.Control); label != Labels.end()) field.Value = label->second->text().toStdString();
  }
}

QLineEdit* TFormWindow::Edit(const std::string& control, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromStdString(control));
  Edits[control] = edit;
  return edit;
}

QAbstractButton* TFormWindow::Check(const std::string& control, const char* caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromStdString(control));
  Switches[control] = box;
  return box;
}

QAbstractButton* TFormWindow::Radio(const std::string& control, const char* caption, QWidget* parent) {
  auto* button = new QRadioButton(caption, parent);
  button->setObjectName(QString::fromStdString(control));
  Switches[control] = button;
  return button;
}

QLabel* TFormWindow::Label(const std::string& control, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromStdString(control));
  Labels[control] = label;
  return label;
}

QSpinBox* TFormWindow::LayerSpin(const std::string& control, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(1, ToolCount);
  spin->setObjectName(QString::fromStdString(control));
  Layers[control] = spin;
  return spin;
}

void TFormWindow::RadioGroup(std::initializer_list<std::pair<const char*, const char*>> buttons, QBoxLayout* layout,
                             QWidget* parent, const std::string& suffix) {
  auto* group = new QButtonGroup(parent);
  for (auto [control, caption] : buttons) {
    QAbstractButton* b = Radio(control + suffix, caption, parent);
    group->addButton(b);
    layout->addWidget(b);
  }
}

void TFormWindow::PlungeMethods(QBoxLayout* layout, QWidget* parent, bool tangent, const std::string& suffix) {
  if (tangent)
    RadioGroup({{"RBtnPlungeVert", "Vertikálně (zápich v ose Z)"},
                {"RBtnPlungeTang", "Tangencialně (příjezd v osách XY)"},
                {"RBtnPlungeRamp", "Po rampě (sestup v ose Z)"},
                {"RBtnPlungeHelix", "Po šroubovici (sestup v ose Z)"}},
               layout, parent, suffix);
  else
    RadioGroup({{"RBtnPlungeVert", "Vertikálně (zápich v ose Z)"},
                {"RBtnPlungeRamp", "Po rampě (sestup v ose Z)"},
                {"RBtnPlungeHelix", "Po šroubovici (sestup v ose Z)"}},
               layout, parent, suffix);
}

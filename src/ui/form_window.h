// The base of the machining dialogs' windows over their form models: the controls by form name
// (line edits, check and radio buttons, layer spin boxes, labels), filled from the form and
// collected back into it, the OK/"Storno" buttons and the plunge method buttons.
#pragma once
#include <QDialog>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "platform/ports.h"

class QAbstractButton;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

class TFormWindow : public QDialog {
  Q_OBJECT
 public:
  // The user's values back into form: edits their text, switches "TRUE"/"FALSE", spin boxes their
  // number, labels their text.
  virtual void Collect(TDialogForm& form) const;

 protected:
  TFormWindow(const TDialogForm& form, const char* title, QWidget* parent);

  // The window's tabs above the OK and "Storno" buttons; call once, then add the pages.
  QTabWidget* AddTabsAndButtons();
  // Every control named by a field shows the field's value.
  void ShowFields(const TDialogForm& form);

  QLineEdit* Edit(const std::string& control, QWidget* parent);
  QAbstractButton* Check(const std::string& control, const char* caption, QWidget* parent);
  QAbstractButton* Radio(const std::string& control, const char* caption, QWidget* parent);
  QLabel* Label(const std::string& control, QWidget* parent);
  QSpinBox* LayerSpin(const std::string& control, QWidget* parent);
  // Radio buttons of one choice, added to layout in order.
  void RadioGroup(std::initializer_list<std::pair<const char*, const char*>> buttons, QBoxLayout* layout,
                  QWidget* parent, const std::string& suffix = "");
  // The plunge method buttons ("RBtnPlungeVert" + suffix, ...; tangential only with tangent).
  void PlungeMethods(QBoxLayout* layout, QWidget* parent, bool tangent, const std::string& suffix = "");

  TDialogForm Form;
  std::map<std::string, QLineEdit*> Edits;
  std::map<std::string, QAbstractButton*> Switches;
  std::map<std::string, QSpinBox*> Layers;
  std::map<std::string, QLabel*> Labels;
};

// Shows a window of type T modally; true for OK with the form updated, false for Cancel.
template <class T>
bool ShowFormWindow(TDialogForm& form, QWidget* parent) {
  T window(form, parent);
  if (window.exec() != QDialog::Accepted) return false;
  window.Collect(form);
  return true;
}

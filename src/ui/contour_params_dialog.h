// "Parametry obrábění kontury": the contour dialog's window over its form model ContourDg.
#pragma once
#include <QDialog>
#include <map>
#include <string>

#include "platform/ports.h"

class QAbstractButton;
class QLabel;
class QLineEdit;

// Two pages: the contour's own values and "Zápich" (plunge set 2 of the layer's tool, with the
// operation's tangent leads). The label "Odstup:" follows the tool layer and depth as they are typed.
class TContourParamsDialog : public QDialog {
  Q_OBJECT
 public:
  TContourParamsDialog(const TDialogForm& form, QWidget* parent = nullptr);
  void Collect(TDialogForm& form) const;

 private:
  QWidget* BuildContourPage();
  QWidget* BuildPlungePage();
  QLineEdit* Edit(const char* control, QWidget* parent);
  QAbstractButton* Check(const char* control, const char* caption, QWidget* parent);
  QAbstractButton* Radio(const char* control, const char* caption, QWidget* parent);
  void ShowOffset();

  TDialogForm Form;
  QLabel* Offset = nullptr;
  std::map<std::string, QLineEdit*> Edits;
  std::map<std::string, QAbstractButton*> Switches;
};

bool ShowContourParamsDialog(TDialogForm& form, QWidget* parent);

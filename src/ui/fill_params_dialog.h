// "Výplně objektů": the pocket dialog's window over its form model FillDg.
#pragma once
#include <QDialog>
#include <map>
#include <string>

#include "platform/ports.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QSpinBox;

// Three pages: "Obrábění" (fill, strategy, widening, fills of both tools, finish, tools) and the
// plunge sets 3 and 4 of the main tool. The tool groups show the picked layer's name and distance
// as layer and depth change.
class TFillParamsDialog : public QDialog {
  Q_OBJECT
 public:
  TFillParamsDialog(const TDialogForm& form, QWidget* parent = nullptr);
  void Collect(TDialogForm& form) const;

 private:
  QWidget* BuildMainPage();
  QWidget* BuildPlungePage(const std::string& page);
  QWidget* ToolGroup(const char* caption, const char* control, const char* name, const char* dist, QWidget* parent);
  QLineEdit* Edit(const std::string& control, QWidget* parent);
  QAbstractButton* Check(const std::string& control, const char* caption, QWidget* parent);
  QAbstractButton* Radio(const std::string& control, const char* caption, QWidget* parent);
  void ShowTools();

  TDialogForm Form;
  std::map<std::string, QLineEdit*> Edits;
  std::map<std::string, QAbstractButton*> Switches;
  std::map<std::string, QSpinBox*> Layers;
  std::map<std::string, QLabel*> Labels;
};

bool ShowFillParamsDialog(TDialogForm& form, QWidget* parent);

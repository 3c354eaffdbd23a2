// "SurfacingDialog": the surface dialog's window over its form model SurfaceDg.
#pragma once
#include <QDialog>
#include <map>
#include <string>

#include "platform/ports.h"

class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;

// Two pages: "Obrábění" with the operation's values, the tool group (a click opens the tool editor)
// and the picture of the chosen way of working, and "Zápich" (plunge set 5 of the layer's tool).
class TSurfaceParamsDialog : public QDialog {
  Q_OBJECT
 public:
  TSurfaceParamsDialog(const TDialogForm& form, QWidget* parent = nullptr);
  void Collect(TDialogForm& form) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildMainPage();
  QWidget* BuildPlungePage();
  QLineEdit* Edit(const char* control, QWidget* parent);
  QAbstractButton* Radio(const char* control, const char* caption, QWidget* parent);
  void Fill(const TDialogForm& form);
  void Switch();
  void SetPlungeType();
  void ChooseTool();

  TDialogForm Form;
  QGroupBox* ToolGroup = nullptr;
  QLabel* EdgePicture = nullptr;
  QLabel* PlungePicture = nullptr;
  std::string KeptEdgeDist;  // "Od hrany" while "Na hraně" disables it
  std::map<std::string, QLineEdit*> Edits;
  std::map<std::string, QAbstractButton*> Switches;
  std::map<std::string, QLabel*> Labels;
};

bool ShowSurfaceParamsDialog(TDialogForm& form, QWidget* parent);

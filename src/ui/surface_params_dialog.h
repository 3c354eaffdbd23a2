// "SurfacingDialog": the surface dialog's window over its form model SurfaceDg.
#pragma once
#include <string>

#include "ui/form_window.h"

class QGroupBox;

// Two pages: "Obrábění" with the operation's values, the tool group (a click opens the tool editor)
// and the picture of the chosen way of working, and "Zápich" (plunge set 5 of the layer's tool).
class TSurfaceParamsDialog : public TFormWindow {
  Q_OBJECT
 public:
  TSurfaceParamsDialog(const TDialogForm& form, QWidget* parent = nullptr);
  void Collect(TDialogForm& form) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildMainPage();
  QWidget* BuildPlungePage();
  void Fill(const TDialogForm& form);
  void Switch();
  void SetPlungeType();
  void ChooseTool();

  QGroupBox* ToolGroup = nullptr;
  QLabel* EdgePicture = nullptr;
  QLabel* PlungePicture = nullptr;
  std::string KeptEdgeDist;  // "Od hrany" while "Na hraně" disables it
};

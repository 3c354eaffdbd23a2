// "Parametry obrábění kontury": the contour dialog's window over its form model ContourDg.
#pragma once
#include "ui/form_window.h"

// Two pages: the contour's own values and "Zápich" (plunge set 2 of the layer's tool, with the
// operation's tangent leads). The label "Odstup:" follows the tool layer and depth as they are typed.
class TContourParamsDialog : public TFormWindow {
  Q_OBJECT
 public:
  TContourParamsDialog(const TDialogForm& form, QWidget* parent = nullptr);

 private:
  QWidget* BuildContourPage();
  QWidget* BuildPlungePage();
  void ShowOffset();
};

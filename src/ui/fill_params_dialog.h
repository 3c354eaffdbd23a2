// "Výplně objektů": the pocket dialog's window over its form model FillDg.
#pragma once
#include <string>

#include "ui/form_window.h"

// Three pages: "Obrábění" (fill, strategy, widening, fills of both tools, finish, tools) and the
// plunge sets 3 and 4 of the main tool. The tool groups show the picked layer's name and distance
// as layer and depth change.
class TFillParamsDialog : public TFormWindow {
  Q_OBJECT
 public:
  TFillParamsDialog(const TDialogForm& form, QWidget* parent = nullptr);

 private:
  QWidget* BuildMainPage();
  QWidget* BuildPlungePage(const std::string& suffix);
  QWidget* ToolGroup(const char* caption, const char* control, const char* name, const char* dist, QWidget* parent);
  void ShowTools();
};

// The operations panel of the main window: the operations in their status colours, the three
// filters, hover marking with the status as hint, a click making an operation current, "Smazat".
#pragma once
#include <QWidget>
#include <vector>

#include "cam/op_panel.h"

class QCheckBox;
class QListWidget;
class QPushButton;

class TOpPanelWidget : public QWidget {
 public:
  // panel is the model the UI port keeps (TScriptUi::Panel); the widget shows it and acts on it.
  TOpPanelWidget(TOpPanel& panel, QWidget* parent = nullptr);
  // Shows the model's items and filters again.
  void Show();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TOpPanel& Panel;
  QListWidget* List;
  std::vector<QCheckBox*> Filters;
  QPushButton* Delete;
};

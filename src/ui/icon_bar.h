// The icon bar: a page selector with the top-level menu names above the buttons of the chosen page.
#pragma once
#include <QWidget>
#include <string>
#include <vector>

#include "commands/menu_layout.h"

class QAction;
class QTabBar;
class TCommandButton;

class TIconBar : public QWidget {
  Q_OBJECT
 public:
  explicit TIconBar(QWidget* parent = nullptr);
  void SelectPage(int page);
  int Page() const;
  // Shows the checked state of the page's toggle buttons as the core has it.
  void ShowSwitches();
  // Shows the buttons' enabled state and captions as the core has them (menu_layout.h: MenuItemState).
  void ShowItemStates();
  // Captions instead of icons, for users who prefer them; also the bar's context menu switch
  // "Text místo ikon".
  void SetTextOnly(bool textOnly);
  bool TextOnly() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ShowPage(int page);
  void FitButtons();

  QTabBar* Pages;
  QAction* TextOnlyAction;
  std::vector<TCommandButton*> Buttons;  // MaxIconButtons, the unused ones hidden
  std::vector<std::string> Switches;     // per button: the switch it shows, empty for none
  std::vector<TMenuEntry> Items;         // the page's items, one per shown button
  std::vector<std::string> Captions;     // the captions the shown buttons carry
};

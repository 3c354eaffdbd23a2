// The icon bar: a page selector with the top-level menu names above the buttons of the chosen page.
#pragma once
#include <QWidget>
#include <string>
#include <vector>

class QTabBar;
class TCaptionButton;

class TIconBar : public QWidget {
  Q_OBJECT
 public:
  explicit TIconBar(QWidget* parent = nullptr);
  void SelectPage(int page);
  int Page() const;
  // Shows the checked state of the page's toggle buttons as the core has it.
  void ShowSwitches();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ShowPage(int page);
  void FitButtons();

  QTabBar* Pages;
  std::vector<TCaptionButton*> Buttons;  // MaxIconButtons, the unused ones hidden
  std::vector<std::string> Switches;     // per button: the switch it shows, empty for none
};

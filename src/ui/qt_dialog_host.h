// The dialog port in the desktop program: Qt message boxes, questions, file dialogs and text windows.
#pragma once
#include <QString>
#include <string>

#include "platform/ports.h"

class QWidget;

class QtDialogHost : public TDialogHost {
 public:
  explicit QtDialogHost(QWidget* parent) : Parent(parent) {}
  void Message(const std::string& text) override;
  bool Question(const std::string& text) override;
  TSaveAnswer SaveQuestion(const std::string& text) override;
  bool OpenFile(const std::string& title, const std::string& filter, std::string& path) override;
  bool OpenFileFiltered(const std::string& title, const std::string& filter, std::string& path,
                        int& filterIndex) override;
  bool SaveFile(const std::string& title, const std::string& filter, std::string& path) override;
  void ShowText(const std::string& title, const std::string& text) override;
  bool InputText(const std::string& title, const std::string& prompt, std::string& text) override;
  bool ShowForm(TDialogForm& form) override;
  void ShowGrids(const std::string& name, const std::string& title, const std::vector<TDialogGrid>& grids) override;
  bool ShowGridsModal(const std::string& name, const std::string& title,
                      const std::vector<TDialogGrid>& grids) override;
  bool FormUnanswered() const override { return false; }

 private:
  QWidget* Parent;
};

// A filter in "Name (*.ext)|*.ext|Other|*.a;*.b" notation as Qt's ";;"-separated name filters.
QString QtFileFilter(const std::string& filter);

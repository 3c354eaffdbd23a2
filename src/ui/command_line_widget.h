// The command line under the drawing: the echo line ComLine1 above the prompt-and-input line ComLine2.
#pragma once
#include <QWidget>
#include <string>

class QLineEdit;

class TCommandLineWidget : public QWidget {
  Q_OBJECT
 public:
  explicit TCommandLineWidget(QWidget* parent = nullptr);
  // Shows the texts the dispatcher keeps in MainVars; an echo line that reports an error is shown in
  // the error colour.
  void Show(const std::string& comLine1, bool comLine1Error, const std::string& comLine2);

 private:
  QLineEdit* ComLine1;
  QLineEdit* ComLine2;
};

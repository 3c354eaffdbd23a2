// The log viewer window: the log's last entries in their colours, with new entries appended live.
#pragma once
#include <QDialog>

#include "model/state/log_view.h"

class QPlainTextEdit;
class QPushButton;

class TLogViewerWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TLogViewerWindow(QWidget* parent = nullptr);
  ~TLogViewerWindow() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The whole view again from the log ring (a button changed, or the window opened).
  void Refill();
  void Append(const std::string& entry);
  void ShowLines();

  TLogView View;
  QPlainTextEdit* Text;
  QPushButton* Time;
  QPushButton* Indent;
  QPushButton* Errors;
};

// The modal read-only text window of HISTORY: caret at the end, Home/End jump, Escape closes.
#pragma once
#include <QDialog>

class QPlainTextEdit;

class THistoryWindow : public QDialog {
  Q_OBJECT
 public:
  THistoryWindow(const QString& title, const QString& text, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPlainTextEdit* Text;
};

// Shows the window modally and returns when the user closes it.
void ShowHistoryWindow(const QString& title, const QString& text, QWidget* parent);

// The modal read-only text window of HISTORY.
#include "ui/history_window.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/window_state.h"

THistoryWindow::THistoryWindow(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent), Text(new QPlainTextEdit(this)) {
  setWindowTitle(title);
  setObjectName("HistDg");
  Text->setObjectName("HistText");
  Text->setReadOnly(true);
  // Read-only text still shows the caret, so Home/End have something visible to move.
  Text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  Text->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text->setPlainText(text);
  Text->moveCursor(QTextCursor::End);
  Text->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(Text);
  resize(520, 360);
}

// Home and End move to the start and end of the whole text, not of the line.
bool THistoryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
      Text->moveCursor(key->key() == Qt::Key_Home ? QTextCursor::Start : QTextCursor::End);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ShowHistoryWindow(const QString& title, const QString& text, QWidget* parent) {
  THistoryWindow window(title, text, parent);
  const QByteArray kept = HistoryGeometry();
  if (!kept.isEmpty()) window.restoreGeometry(kept);
  window.exec();
  SaveHistoryGeometry(window.saveGeometry());
}

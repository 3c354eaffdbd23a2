// The log viewer window over the core's log view.
#include "ui/log_viewer_window.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "model/state/log.h"
#include "model/state/state.h"

namespace {

QColor FromBgr(TColor color) {
  return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

QPushButton* Toggle(const QString& caption, const QString& name, bool down, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setCheckable(true);
  button->setChecked(down);
  return button;
}

void AppendLine(QPlainTextEdit* text, const TLogViewLine& line) {
  QTextCharFormat format;
  format.setForeground(FromBgr(line.Color));
  QTextCursor cursor(text->document());
  cursor.movePosition(QTextCursor::End);
  if (!text->document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(QString::fromStdString(line.Text), format);
}

}  // namespace

TLogViewerWindow::TLogViewerWindow(QWidget* parent)
    : QDialog(parent),
      Text(new QPlainTextEdit(this)),
      Time(Toggle("Čas", "BtnTime", true, this)),
      Indent(Toggle("Odsazení", "BtnIndent", true, this)),
      Errors(Toggle("Err:", "BtnErrors", false, this)) {
  setObjectName("SysLogDg");
  Text->setObjectName("LogText");
  Text->setReadOnly(true);
  Text->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text->setStyleSheet("QPlainTextEdit { background: black; font-family: monospace; }");
  auto* close = new QPushButton("Zavřít", this);
  close->setObjectName("BtnClose");
  for (QPushButton* button : {Time, Indent, Errors}) connect(button, &QPushButton::toggled, this, [this] { Refill(); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Time);
  buttons->addWidget(Indent);
  buttons->addWidget(Errors);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text, 1);
  layout->addLayout(buttons);
  resize(800, 500);
}

TLogViewerWindow::~TLogViewerWindow() {
  Glob.LogRing.Viewer = nullptr;
}

void TLogViewerWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Refill();
  Glob.LogRing.Viewer = [this](const std::string& entry) { Append(entry); };
}

void TLogViewerWindow::closeEvent(QCloseEvent* event) {
  Glob.LogRing.Viewer = nullptr;
  Log("Sys:Syslog Close");
  QDialog::closeEvent(event);
}

void TLogViewerWindow::Refill() {
  View.Options = TLogViewOptions{Time->isChecked(), Indent->isChecked(), Errors->isChecked()};
  View.Limit = Glob.MaxShowLogCount;
  setWindowTitle(QString::fromStdString(LogViewCaption(View.Limit)));
  LogViewFill(View, LogEntriesInOrder());
  ShowLines();
}

void TLogViewerWindow::ShowLines() {
  Text->clear();
  for (const TLogViewLine& line : View.Lines) AppendLine(Text, line);
  Text->moveCursor(QTextCursor::End);
}

// The new line at the end, the oldest shown line removed when the view dropped it.
void TLogViewerWindow::Append(const std::string& entry) {
  const size_t before = View.Lines.size();
  if (!LogViewAppend(View, entry)) return;
  if (View.Lines.empty()) {
    Text->clear();
    return;
  }
  if (View.Lines.size() <= before) {
    QTextCursor first(Text->document()->firstBlock());
    if (first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor)) {
      first.removeSelectedText();
    } else {
      Text->clear();
    }
  }
  AppendLine(Text, View.Lines.back());
  Text->moveCursor(QTextCursor::End);
}

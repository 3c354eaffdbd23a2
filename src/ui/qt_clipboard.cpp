// The desktop's clipboard as plain text.
#include "ui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

std::string QtClipboard::Text() const {
  return QGuiApplication::clipboard()->text().toStdString();
}

void QtClipboard::SetText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

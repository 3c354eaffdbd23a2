// The command line under the drawing.
#include "ui/command_line_widget.h"

#include <QApplication>
#include <QColor>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

namespace {

// Errors are red, as in the log viewer.
constexpr QRgb ErrorColour = 0xFFC00000;

// Typed coordinates line up and read easily in the desktop's fixed-width face, a little larger
// than the general text.
constexpr qreal CommandFontScale = 1.15;

QFont CommandLineFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const QFont general = QApplication::font();
  if (general.pointSizeF() > 0) {
    font.setPointSizeF(general.pointSizeF() * CommandFontScale);
  } else if (general.pixelSize() > 0) {
    font.setPixelSize(qRound(general.pixelSize() * CommandFontScale));
  }
  return font;
}

// Keys typed anywhere in the window reach the dispatcher, so the lines only display.
QLineEdit* CommandLineEdit(const char* name, QWidget* parent) {
  auto* line = new QLineEdit(parent);
  line->setObjectName(name);
  line->setReadOnly(true);
  line->setFocusPolicy(Qt::NoFocus);
  line->setFont(CommandLineFont());
  return line;
}

}  // namespace

TCommandLineWidget::TCommandLineWidget(QWidget* parent)
    : QWidget(parent),
      ComLine1(CommandLineEdit("ComLine1", this)),
      ComLine2(CommandLineEdit("ComLine2", this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(1);
  layout->addWidget(ComLine1);
  layout->addWidget(ComLine2);
}

void TCommandLineWidget::Show(const std::string& comLine1, bool comLine1Error, const std::string& comLine2) {
  ComLine1->setText(QString::fromStdString(comLine1));
  QPalette palette = ComLine1->palette();
  palette.setColor(QPalette::Text,
                   comLine1Error ? QColor(ErrorColour) : ComLine2->palette().color(QPalette::Text));
  ComLine1->setPalette(palette);
  ComLine2->setText(QString::fromStdString(comLine2));
  ComLine2->setCursorPosition(ComLine2->text().size());
}

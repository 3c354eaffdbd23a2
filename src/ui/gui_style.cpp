// The look of the desktop program from the settings.
#include "ui/gui_style.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>

#include "model/state/state.h"

namespace {

constexpr int MinFontPixels = 6;
constexpr int MaxFontPixels = 72;
// The settings' default names the system look of the original platform.
constexpr const char* SystemLook = "Windows";

}  // namespace

void ApplyProgramFont() {
  if (Glob.ProgramFontSize < MinFontPixels || Glob.ProgramFontSize > MaxFontPixels) {
    Log("Err:Program font size " + std::to_string(Glob.ProgramFontSize) + " out of range, font kept");
    return;
  }
  QFont font(QString::fromStdString(Glob.ProgramFont));
  font.setPixelSize(Glob.ProgramFontSize);
  QApplication::setFont(font);
}

void ApplyGuiStyle() {
  const QString name = QString::fromStdString(Glob.GuiStyle);
  if (name.isEmpty() || name.compare(SystemLook, Qt::CaseInsensitive) == 0) return;
  for (const QString& key : QStyleFactory::keys()) {
    if (key.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (QApplication::style()->name().compare(key, Qt::CaseInsensitive) != 0) QApplication::setStyle(key);
    return;
  }
  Log("Err:GUI style " + Glob.GuiStyle + " not available, style kept");
}

// The look of the desktop program from the settings.
#include "ui/gui_style.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "model/state/state.h"

namespace {

constexpr int MinFontPixels = 6;
constexpr int MaxFontPixels = 72;
// The settings' default names the platform's own look.
constexpr const char* SystemLook = "Windows";

// Our looks: Qt's Fusion style with a palette of their own, made from a button and a window colour
// and the colour of selections.
struct TLook {
  const char* Name;
  QRgb Button;
  QRgb Window;
  QRgb Highlight;
};
constexpr TLook Looks[] = {
    {"Aqua Graphite", 0xc8cacd, 0xd9dbde, 0x6e7b8b},
    {"Auric", 0xe3d3a4, 0xf1e8cf, 0xb8860b},
    {"Glossy", 0xeef3fa, 0xf9fbfe, 0x3d8ee0},
    {"Luna", 0xdfe9f5, 0xece9d8, 0x316ac5},
    {"Windows 10", 0xe1e1e1, 0xf0f0f0, 0x0078d7},
};

// The platform's style and palette as the program started, for "Windows".
struct TSystemLook {
  QString Style;
  QPalette Palette;
};
const TSystemLook& SystemLookAtStart() {
  static const TSystemLook look{QApplication::style()->name(), QApplication::palette()};
  return look;
}

void SetStyle(const QString& key, const QPalette& palette) {
  if (QApplication::style()->name().compare(key, Qt::CaseInsensitive) != 0) QApplication::setStyle(key);
  QApplication::setPalette(palette);
}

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

bool ApplyLook(const std::string& look) {
  const TSystemLook& system = SystemLookAtStart();
  const QString name = QString::fromStdString(look);
  if (name.isEmpty() || name.compare(SystemLook, Qt::CaseInsensitive) == 0) {
    SetStyle(system.Style, system.Palette);
    return true;
  }
  for (const TLook& ours : Looks) {
    if (name.compare(ours.Name, Qt::CaseInsensitive) != 0) continue;
    QPalette palette(QColor::fromRgb(ours.Button), QColor::fromRgb(ours.Window));
    palette.setColor(QPalette::Highlight, QColor::fromRgb(ours.Highlight));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    SetStyle("Fusion", palette);
    return true;
  }
  for (const QString& key : QStyleFactory::keys()) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) {
      SetStyle(key, system.Palette);
      return true;
    }
  }
  return false;
}

void ApplyGuiStyle() {
  if (!ApplyLook(Glob.GuiStyle)) Log("Err:GUI style " + Glob.GuiStyle + " not available, style kept");
}

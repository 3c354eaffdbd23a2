// The commands' icons, rendered from SVG at the size and device pixel ratio asked for.
#include "ui/command_icons.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

#include "commands/menu_layout.h"

namespace {

// The drawings' main colour, replaced by the palette's text colour when painted.
constexpr char DrawnTextColour[] = "#1f2933";
// Their accent colour, kept but for disabled icons.
constexpr char DrawnAccentColour[] = "#2f7de1";

class TSvgIconEngine : public QIconEngine {
 public:
  explicit TSvgIconEngine(QByteArray svg) : Svg(std::move(svg)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State /*state*/) override {
    QSvgRenderer renderer(Coloured(mode));
    renderer.render(painter, rect);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  // Drawn at the device's pixels, so that strokes stay sharp at 150 % and 200 %.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    QPixmap pixmap(size * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(&painter, QRect(QPoint(0, 0), pixmap.size()), mode, state);
    painter.end();
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
  }

  QIconEngine* clone() const override { return new TSvgIconEngine(Svg); }

 private:
  QByteArray Coloured(QIcon::Mode mode) const {
    const QPalette palette = QApplication::palette();
    const bool disabled = mode == QIcon::Disabled;
    const QColor text = palette.color(disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
    QByteArray svg = Svg;
    svg.replace(DrawnTextColour, text.name().toLatin1());
    if (disabled) svg.replace(DrawnAccentColour, text.name().toLatin1());
    return svg;
  }

  QByteArray Svg;
};

}  // namespace

QIcon CommandIcon(const std::string& itemName) {
  QFile file(":/icons/" + QString::fromStdString(IconName(itemName)) + ".svg");
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QIcon(new TSvgIconEngine(file.readAll()));
}

// Draws the sample sheet of a stroke font: every shape large, then lines of text at falling sizes.
//
// Usage: font_sample OUT.png [FONT.SHP]
// Without a font file the built-in KF01.SHP is shown. The strokes go through the same stroke engine
// and view strokes as the drawing area, so the sheet shows what the program draws; only the large
// specimen line is drawn finer, to show the curves as designed.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <string>
#include <vector>

#include "model/state/state.h"
#include "platform/text_files.h"
#include "text/font_table.h"
#include "text/shp_loader.h"
#include "text/stroke_sinks.h"
#include "ui/qt_canvas.h"
#include "view/view_transform.h"

namespace {

constexpr int SheetWidth = 1600;
constexpr int Columns = 12;
constexpr int CellWidth = SheetWidth / Columns;
constexpr int CellHeight = 150;
constexpr Extended GlyphHeight = 70;  // capital height in the cells, pixels
constexpr uint32_t Ink = 0x000000, Guide = 0xE0C8A0, Label = 0x909090, Paper = 0xFFFFFF;

// The Windows-1250 bytes of a UTF-8 sample; the diameter sign is stroked from code 164.
std::string Shapes(const std::string& utf8) {
  std::string out;
  const std::string diameter = "\xE2\x88\x85";
  size_t start = 0;
  for (size_t pos = utf8.find(diameter); pos != std::string::npos; pos = utf8.find(diameter, start)) {
    out += Utf8ToCp1250(utf8.substr(start, pos - start)) + char(164);
    start = pos + diameter.size();
  }
  return out + Utf8ToCp1250(utf8.substr(start));
}

ParText TextAt(const std::string& fontName, const std::string& bytes, Extended x, Extended y,
               Extended height) {
  ParText text = DefaultTextStyle(fontName);
  text.Base = Osy{x, y};
  text.Vyska = height;
  text.Text = bytes;
  return text;
}

void Stroke(TDrawPass& pass, const ParText& text) {
  TDrawSink sink(pass);
  StrokeText(text, sink);
  sink.Finish();
}

// The large specimen shows the design itself rather than the screen's half-pixel chords: fine
// chords in unrounded coordinates, antialiased.
class TSpecimenSink : public TStrokeSink {
 public:
  TSpecimenSink(QPainter& painter, int height) : Painter(painter), Height(height) {}
  void Line(const Osy& from, const Osy& to, bool /*mark*/) override {
    Painter.drawLine(QPointF(double(from.x), double(Height - from.y)),
                     QPointF(double(to.x), double(Height - to.y)));
  }
  Extended ChordTolerance() const override { return 0.02L; }

 private:
  QPainter& Painter;
  int Height;
};

void GuideLine(TCanvas& canvas, Extended x0, Extended x1, Extended y) {
  TPixelPt a, b;
  if (WorldToPixel(Osy{x0, y}, a) && WorldToPixel(Osy{x1, y}, b)) canvas.Line(a, b);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: font_sample OUT.png [FONT.SHP]\n");
    return 2;
  }
  // A picture needs no window.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  SetGlobDefaults(Glob);
  FontFreeMem();
  LoadInternalFont();
  std::string fontName = BuiltInFontName;
  if (argc > 2) {
    const std::string path = argv[2];
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!LoadFont(folder, file)) {
      std::fprintf(stderr, "font_sample: %s cannot be loaded\n", path.c_str());
      return 1;
    }
    fontName = FontSlotName(file);
  }
  const TFontSlot* font = FindFont(fontName);

  std::vector<int> codes;
  for (int code = 1; code < ShapeCount; code++) {
    if (!font->Data[code].empty() && code != 10) codes.push_back(code);
  }
  const int rows = (int(codes.size()) + Columns - 1) / Columns;
  const std::vector<std::string> lines = {
      "Příliš žluťoučký kůň úpěl ďábelské ódy",      "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY",
      "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG", "the quick brown fox jumps over the lazy dog.",
      "0123456789 (A+B)/2=C, 50% & \"x\"?!",         "∅25 ±0,05  45°  #12-3:4*5  Ťuk, ďas!",
  };
  // A few curved shapes very large, where any kink or flat would show.
  const std::string large = "Sg8&eRŮž";
  constexpr Extended LargeHeight = 200;
  // Each size shows this many of the lines.
  const std::vector<std::pair<Extended, size_t>> sizes = {
      {32, lines.size()}, {16, lines.size()}, {10, 2}, {6, 1}};
  int textHeight = 0;
  for (const auto& [size, count] : sizes) textHeight += int(size * 2 * count) + 20;
  const int height = int(LargeHeight * 1.6L) + rows * CellHeight + textHeight + 40;

  Glob.Okno = Osy{SheetWidth, Extended(height)};
  Glob.OknoStart = Osy{0, 0};
  Glob.ZoomMin = Osy{0, 0};
  Glob.BoduNaMm = 1;
  Glob.ZoomMax = Osy{SheetWidth, Extended(height)};
  Glob.View = vLayer;

  QImage image(SheetWidth, height, QImage::Format_RGB32);
  QPainter painter(&image);
  TQtPictureCache pictures;
  TQtCanvas canvas(painter, pictures);
  canvas.BeginFrame();
  canvas.FillRect(0, 0, SheetWidth, height, Paper);
  TDrawPass pass(canvas);

  for (size_t i = 0; i < codes.size(); i++) {
    const Extended left = Extended(i % Columns) * CellWidth + 20;
    const Extended base = height - (Extended(i / Columns) + 1) * CellHeight + 40;
    canvas.SetPen(Guide, 1, 1);
    GuideLine(canvas, left - 8, left + CellWidth - 24, base);
    GuideLine(canvas, left - 8, left + CellWidth - 24, base + GlyphHeight);
    canvas.SetPen(Label, 1, 1);
    canvas.Text(TPixelPt{int(left) - 8, int(height - base) + 14}, std::to_string(codes[i]));
    canvas.SetPen(Ink, 2, 1);
    Stroke(pass, TextAt(fontName, std::string(1, char(codes[i])), left, base, GlyphHeight));
  }

  Extended y = height - rows * CellHeight - 20 - LargeHeight * 1.6L;
  const ParText specimen = TextAt(fontName, Shapes(large), 20, y + LargeHeight * 0.3L, LargeHeight);
  for (const auto& [size, count] : sizes) {
    for (size_t k = 0; k < count; k++) {
      y -= size * 2;
      canvas.SetPen(Ink, size >= 20 ? 2 : 1, 1);
      Stroke(pass, TextAt(fontName, Shapes(lines[k]), 20, y, size));
    }
    y -= 20;
  }
  canvas.EndFrame();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(QColor(0, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  TSpecimenSink specimenSink(painter, height);
  StrokeText(specimen, specimenSink);
  painter.end();
  if (!image.save(QString::fromStdString(argv[1]))) {
    std::fprintf(stderr, "font_sample: %s cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}

// Benchmarks of the drawing area through the raster canvas on a drawing of a million segments: a
// full redraw after a zoom, and a pointer move over the kept picture.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "ui/qt_canvas.h"
#include "view/overlay.h"
#include "view/zoom.h"

namespace {

constexpr int AreaWidth = 1000, AreaHeight = 700;
constexpr int Copies = 10000;  // outlines, 100 x 100 over the limits (0,0)-(300,200)
constexpr int Teeth = 50;      // each outline: 50 teeth of a line and an arc, 100 segments
constexpr Extended Radius = 1.2L;

struct TBenchUi : TUiHost {
  void DrawingAreaSize(int& width, int& height) const override {
    width = AreaWidth;
    height = AreaHeight;
  }
};

// The texts of the canvas need the application object; made once, on the windowless platform.
void EnsureApplication() {
  static int argc = 3;
  static char name[] = "view_bench", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  static std::unique_ptr<QGuiApplication> app;
  if (QGuiApplication::instance() == nullptr) app = std::make_unique<QGuiApplication>(argc, argv);
}

// One closed outline of 100 segments about centre: the tips of the teeth are arcs.
void AddOutline(const Osy& centre) {
  Adr rec = NewRecord(OffPlineFirstSeg + PlineSegSize * 2 * Teeth, KindPline, LayerOrig);
  auto at = [&](int k, Extended r) {
    const Extended a = 2 * Pi * k / (2 * Teeth);
    return Osy{centre.x + r * cosl(a), centre.y + r * sinl(a)};
  };
  PutOsy(rec + OffPlineStart, at(0, Radius * 0.8L));
  for (int k = 0; k < 2 * Teeth; ++k) {
    const bool tip = k % 2 == 1;
    PutSeg(rec + OffPlineFirstSeg + PlineSegSize * k, at(k + 1, (k + 1) % 2 == 1 ? Radius : Radius * 0.8L),
           tip ? 0.6L : 0);
  }
  SetRecExtra(rec, ExtraClosed);
  LinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
}

// The drawing, built once for all benchmarks.
TBenchUi& Drawing() {
  static TBenchUi ui;
  static bool built = false;
  if (!built) {
    EnsureApplication();
    ArenaReset();
    SetGlobDefaults(Glob);
    MainVars = TMainVars{};
    MainVars.Ports.Ui = &ui;
    Glob.TabLayer[LayerOrig].Show = true;
    Glob.TabLayer[LayerOrig].Color = 0xFFFFFF;
    for (int i = 0; i < Copies; ++i) AddOutline(Osy{1.5L + 3 * (i % 100), 1 + 2 * (i / 100)});
    built = true;
  }
  MainVars.Ports.Ui = &ui;
  return ui;
}

// A full redraw of the static picture and the overlay after a zoom: at the limits (every segment
// in view), or after range(0) ZOOMINs about the middle.
void BM_FullRedrawAfterZoom(benchmark::State& state) {
  Drawing();
  ComZoomLim();
  MainVars.PosMouse = Osy{150, 100};
  for (int i = 0; i < state.range(0); ++i) ComZoomIn();
  QImage image(AreaWidth, AreaHeight, QImage::Format_RGB32);
  TQtPictureCache pictures;
  for (auto _ : state) {
    PaintStatic(image, pictures);
    QPainter painter(&image);
    PaintOverlay(painter, pictures);
  }
  state.SetItemsProcessed(state.iterations() * Copies * 2 * Teeth);
}
BENCHMARK(BM_FullRedrawAfterZoom)->Arg(0)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

// A pointer move: the pointer's state, the kept picture put back, the crosshair over it.
void BM_PointerMove(benchmark::State& state) {
  Drawing();
  ComZoomLim();
  Glob.CursorType = 1;
  MainVars.Mouse.Move = mmCross;
  TQtPictureCache pictures;
  QImage kept(AreaWidth, AreaHeight, QImage::Format_RGB32);
  PaintStatic(kept, pictures);
  QImage shown(AreaWidth, AreaHeight, QImage::Format_RGB32);
  int x = 0;
  for (auto _ : state) {
    x = (x + 7) % AreaWidth;
    PointerMoved(TPixelPt{x, AreaHeight / 2});
    QPainter painter(&shown);
    painter.drawImage(0, 0, kept);
    PaintOverlay(painter, pictures);
  }
  Glob.CursorType = 0;
}
BENCHMARK(BM_PointerMove)->Unit(benchmark::kMicrosecond);

}  // namespace

// Benchmarks of the drawing area through the raster canvas on a drawing of a million segments: a
// full redraw after a zoom, and a pointer move over the kept picture.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "million_segments.h"
#include "model/records/record_lists.h"
#include "model/editor/selection.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "ui/qt_canvas.h"
#include "view/overlay.h"
#include "view/zoom.h"

namespace {

constexpr int AreaWidth = 1000, AreaHeight = 700;
constexpr int Copies = MillionCopies;
constexpr int Teeth = MillionTeeth;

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
    AddMillionSegments();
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

// Pointer moves along the row y: the pointer's state, the kept picture put back, the overlay over it.
void MovePointerAlong(benchmark::State& state, int y) {
  TQtPictureCache pictures;
  QImage kept(AreaWidth, AreaHeight, QImage::Format_RGB32);
  PaintStatic(kept, pictures);
  QImage shown(AreaWidth, AreaHeight, QImage::Format_RGB32);
  int x = 0;
  for (auto _ : state) {
    x = (x + 7) % AreaWidth;
    PointerMoved(TPixelPt{x, y});
    QPainter painter(&shown);
    painter.drawImage(0, 0, kept);
    PaintOverlay(painter, pictures);
  }
}

// A pointer move with the crosshair.
void BM_PointerMove(benchmark::State& state) {
  Drawing();
  ComZoomLim();
  Glob.CursorType = 1;
  MainVars.Mouse.Move = mmCross;
  MovePointerAlong(state, AreaHeight / 2);
  Glob.CursorType = 0;
}
BENCHMARK(BM_PointerMove)->Unit(benchmark::kMicrosecond);

// A pointer move in the drag (range 0 = mmDragEnv) or rotate preview (mmRotEnv) with everything
// selected: the selection copied, transformed and drawn over the kept picture, in the preview pen of
// the settings (range 1 = 0: 5 pixels wide, half opaque) or a thin opaque one (1). Compare with
// BM_FullRedrawAfterZoom/0.
void BM_EditPreviewMove(benchmark::State& state) {
  Drawing();
  const int width = Glob.PrevObjWidth;
  const float opacity = Glob.PrevObjOpac;
  if (state.range(1) != 0) {
    Glob.PrevObjWidth = 1;
    Glob.PrevObjOpac = 1;
  }
  ComZoomLim();
  SelectAll(MainVars.DataStart, MainVars.DataEnd);
  SelEnvelope();
  MainVars.SavePick = Osy{150, 100};
  MainVars.Mouse.NextMove = static_cast<TMouseMove>(state.range(0));
  MovePointerAlong(state, AreaHeight / 3);
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  MainVars.Mouse.NextMove = mmCross;
  Glob.PrevObjWidth = width;
  Glob.PrevObjOpac = opacity;
}
BENCHMARK(BM_EditPreviewMove)
    ->Args({mmDragEnv, 0})
    ->Args({mmRotEnv, 0})
    ->Args({mmDragEnv, 1})
    ->Args({mmRotEnv, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

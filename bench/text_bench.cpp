// Benchmarks of the text entity: 1,000 ten-character serial numbers laid out (Add) in a system face
// and in the built-in stroke font, then exploded into polylines; the arena bytes an outline
// character takes; a full redraw of 10,000 texts through the raster canvas.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <memory>
#include <string>

#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"
#include "platform/font_service.h"
#include "text/font_table.h"
#include "text/text_entity.h"
#include "ui/qt_canvas.h"
#include "view/zoom.h"

namespace {

constexpr int TextCount = 1000;
constexpr int CharacterCount = TextCount * 10;

// The system's faces (fonts-dejavu-core gives DejaVu Sans) and the built-in font, on a fresh arena.
std::unique_ptr<TFontService> Prepare() {
  ArenaReset();
  MainVars = TMainVars{};
  SetGlobDefaults(Glob);
  InitPlineBuilder();
  FontFreeMem();
  LoadInternalFont();
  std::unique_ptr<TFontService> fonts = NewFreeTypeFontService();
  MainVars.Ports.Fonts = fonts.get();
  return fonts;
}

// "SN-0000001" ... on lines 10 mm apart.
void AddSerials(const std::string& font, uint8_t justify) {
  for (int i = 0; i < TextCount; ++i) {
    char serial[16];
    std::snprintf(serial, sizeof serial, "SN-%07d", i + 1);
    Glob.CurText = DefaultTextStyle(font);
    Glob.CurText.Text = serial;
    Glob.CurText.Justify = justify;
    Glob.CurText.Origin = Osy{Extended(i % 10) * 60, Extended(i / 10) * 10};
    EnText.Add(1, MainVars.DataStart, MainVars.DataEnd, false);
  }
}

void Layout(benchmark::State& state, const std::string& font, uint8_t justify) {
  const std::unique_ptr<TFontService> fonts = Prepare();
  for (auto _ : state) {
    AddSerials(font, justify);
    state.PauseTiming();
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * CharacterCount);
  MainVars.Ports.Fonts = nullptr;
}

void BM_LayoutFace(benchmark::State& state) { Layout(state, "DejaVu Sans", JustifyTrueType); }
void BM_LayoutStroke(benchmark::State& state) { Layout(state, BuiltInFontName, 0); }
BENCHMARK(BM_LayoutFace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutStroke)->Unit(benchmark::kMillisecond);

void Explode(benchmark::State& state, const std::string& font, uint8_t justify) {
  const std::unique_ptr<TFontService> fonts = Prepare();
  const size_t before = ArenaBytesInUse();
  AddSerials(font, justify);
  state.counters["arena bytes a character"] = double(ArenaBytesInUse() - before) / CharacterCount;
  for (auto _ : state) {
    Adr start = 0, end = 0;
    for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) EnText.Explode(rec, false, start, end);
    state.PauseTiming();
    FreeList(start, end);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * CharacterCount);
  MainVars.Ports.Fonts = nullptr;
}

void BM_ExplodeFace(benchmark::State& state) { Explode(state, "DejaVu Sans", JustifyTrueType); }
void BM_ExplodeStroke(benchmark::State& state) { Explode(state, BuiltInFontName, 0); }
BENCHMARK(BM_ExplodeFace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplodeStroke)->Unit(benchmark::kMillisecond);

constexpr int AreaWidth = 1000, AreaHeight = 700;

struct TBenchUi : TUiHost {
  void DrawingAreaSize(int& width, int& height) const override {
    width = AreaWidth;
    height = AreaHeight;
  }
};

// 10,000 serial numbers 5 mm high, every other one in DejaVu Sans, 100 x 100 over (0, 0)-(300, 200),
// then a full redraw after range(0) ZOOMINs about the middle (0: the limits, all of them in view).
void BM_FullRedrawOfTexts(benchmark::State& state) {
  static int argc = 3;
  static char name[] = "text_bench", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  // Never destroyed: at the program's exit Qt's own statics are gone before a static owner would
  // delete it, and the deletion crashes.
  if (QGuiApplication::instance() == nullptr) new QGuiApplication(argc, argv);
  const std::unique_ptr<TFontService> fonts = Prepare();
  TBenchUi ui;
  MainVars.Ports.Ui = &ui;
  InstallTextHooks();
  Glob.TabLayer[1].Show = true;
  for (int i = 0; i < 10000; ++i) {
    char serial[16];
    std::snprintf(serial, sizeof serial, "SN-%07d", i + 1);
    const bool face = i % 2 == 0;
    Glob.CurText = DefaultTextStyle(face ? "DejaVu Sans" : BuiltInFontName);
    Glob.CurText.Justify = face ? JustifyTrueType : 0;
    Glob.CurText.Text = serial;
    Glob.CurText.Origin = Osy{1.5L + 3 * (i % 100), 1 + 2 * Extended(i / 100)};
    EnText.Add(1, MainVars.DataStart, MainVars.DataEnd, false);
  }
  ComZoomLim();
  MainVars.PosMouse = Osy{150, 100};
  for (int i = 0; i < state.range(0); ++i) ComZoomIn();
  QImage image(AreaWidth, AreaHeight, QImage::Format_RGB32);
  TQtPictureCache pictures;
  for (auto _ : state) PaintStatic(image, pictures);
  state.counters["shown part of the limits"] = double((Glob.ZoomMax.x - Glob.ZoomMin.x) *
                                                      (Glob.ZoomMax.y - Glob.ZoomMin.y) / (300.0 * 200.0));
  MainVars.Ports.Fonts = nullptr;
  MainVars.Ports.Ui = nullptr;
}
BENCHMARK(BM_FullRedrawOfTexts)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

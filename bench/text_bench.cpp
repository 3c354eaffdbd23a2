// Benchmarks of the text entity: 1,000 ten-character serial numbers laid out (Add) in a system face
// and in the built-in stroke font, then exploded into polylines; the arena bytes an outline
// character takes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "model/entity_store.h"
#include "model/state.h"
#include "platform/font_service.h"
#include "text/font_table.h"
#include "text/text_entity.h"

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

}  // namespace

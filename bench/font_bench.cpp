// Benchmarks of the stroke engine: 10,000 characters of the built-in font measured (envelope, as on
// every layout and selection) and turned into polylines (text to polylines).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"
#include "text/font_table.h"
#include "text/stroke_sinks.h"

namespace {

constexpr int CharacterCount = 10000;
constexpr int TextLength = 250;  // texts hold at most 255 characters

// 40 texts of 250 characters, every shape of the font in turn, on lines 10 apart.
std::vector<ParText> SampleTexts() {
  SetGlobDefaults(Glob);
  FontFreeMem();
  LoadInternalFont();
  std::string shapes;
  const TFontSlot& font = *FindFont(BuiltInFontName);
  for (int c = 33; c < ShapeCount; c++) {
    if (!font.Data[c].empty() && c != '<' && c != '>') shapes += char(c);
  }
  std::vector<ParText> texts;
  for (int i = 0; i < CharacterCount / TextLength; i++) {
    ParText text = DefaultTextStyle(BuiltInFontName);
    text.Base = Osy{0, Extended(-10 * i)};
    for (int k = 0; k < TextLength; k++) text.Text += shapes[(i * TextLength + k) % shapes.size()];
    texts.push_back(text);
  }
  return texts;
}

void BM_StrokeEnvelope(benchmark::State& state) {
  const std::vector<ParText> texts = SampleTexts();
  for (auto _ : state) {
    for (const ParText& text : texts) {
      TEnvelopeSink sink;
      StrokeText(text, sink);
      benchmark::DoNotOptimize(sink.Max);
    }
  }
  state.SetItemsProcessed(state.iterations() * CharacterCount);
}
BENCHMARK(BM_StrokeEnvelope);

void BM_StrokeBuild(benchmark::State& state) {
  const std::vector<ParText> texts = SampleTexts();
  ArenaReset();
  InitPlineBuilder();
  for (auto _ : state) {
    Adr start = 0, end = 0;
    for (const ParText& text : texts) {
      TBuildSink sink(1, start, end);
      StrokeText(text, sink);
    }
    state.PauseTiming();
    FreeList(start, end);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * CharacterCount);
}
BENCHMARK(BM_StrokeBuild);

}  // namespace

// Benchmarks of the drawing file: writing and reading a drawing of a million segments, against a
// bare scan of the same file's lines and numbers.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/kdf_reader.h"
#include "document/kdf_writer.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

constexpr int Plines = 10000;
constexpr int SegsPerPline = 100;

// 10,000 polylines of 100 segments, every third one an arc, with coordinates of full precision.
void BuildDrawing() {
  ArenaReset();
  MainVars = TMainVars{};
  SetGlobDefaults(Glob);
  Glob.LogRing.Entries.resize(1);
  InitPlineBuilder();
  for (int p = 0; p < Plines; ++p) {
    const Extended y = Extended(p) / 7;
    PlineBegin(Osy{0, y});
    for (int s = 1; s <= SegsPerPline; ++s) {
      PlineSeg(Osy{Extended(s) / 3, y + Extended(s % 2) / 11}, s % 3 == 0 ? Pi / 5 : 0, Eps);
    }
    PlineEnd(uint8_t(1 + p % LayerCount), MainVars.DataStart, MainVars.DataEnd);
  }
}

const std::string& FileText() {
  static const std::string text = [] {
    BuildDrawing();
    return DrawingFileText(true, false);
  }();
  return text;
}

std::string TempPath() {
  static const std::string folder = [] {
    char name[] = "/tmp/qm_kdf_bench_XXXXXX";
    return std::string(mkdtemp(name));
  }();
  return folder + "/drawing.kdf";
}

void BM_KdfWriteText(benchmark::State& state) {
  const size_t bytes = FileText().size();
  for (auto _ : state) benchmark::DoNotOptimize(DrawingFileText(true, false));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_KdfWriteText)->Unit(benchmark::kMillisecond);

// Text, scratch file, sync and rename.
void BM_KdfSave(benchmark::State& state) {
  const size_t bytes = FileText().size();
  Glob.SaveBakFiles = false;
  for (auto _ : state) benchmark::DoNotOptimize(SaveDrawing(TempPath(), true, false));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_KdfSave)->Unit(benchmark::kMillisecond);

void BM_KdfReadText(benchmark::State& state) {
  const std::string& text = FileText();
  for (auto _ : state) {
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    Osy max{-1000000, -1000000}, min{1000000, 1000000};
    ReadKdfObjects(text, MainVars.DataStart, MainVars.DataEnd, max, min, false);
    benchmark::DoNotOptimize(MainVars.DataEnd);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_KdfReadText)->Unit(benchmark::kMillisecond);

// The file read from disk, then its records.
void BM_KdfLoad(benchmark::State& state) {
  const std::string& text = FileText();
  WriteFileAtomic(TempPath(), text);
  for (auto _ : state) {
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    Osy max{-1000000, -1000000}, min{1000000, 1000000};
    benchmark::DoNotOptimize(LoadDrawing(TempPath(), TKdfReadFlags{}, max, min));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_KdfLoad)->Unit(benchmark::kMillisecond);

// The least any reader of the file must do: split it into lines and convert every number after an
// "=" to an extended value with the standard library.
void BM_BareLineScan(benchmark::State& state) {
  const std::string& text = FileText();
  for (auto _ : state) {
    Extended sum = 0;
    std::string_view rest = text;
    while (!rest.empty()) {
      const size_t lf = rest.find('\n');
      const std::string_view line = rest.substr(0, lf);
      rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
      for (size_t eq = line.find('='); eq != std::string_view::npos; eq = line.find('=', eq + 1)) {
        Extended value = 0;
        std::from_chars(line.data() + eq + 1, line.data() + line.size(), value);
        sum += value;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_BareLineScan)->Unit(benchmark::kMillisecond);

}  // namespace

// Benchmarks of the plot-file writer and reader on gear_N100000.txt copied onto T1..T8, and of the
// G-code reader on a generated program of 1,000,000 lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_outlines.h"
#include "exchange/hpgl_reader.h"
#include "exchange/hpgl_writer.h"
#include "exchange/nc_import.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

// The gear eight times, on T1..T8; false (the benchmark skipped) when its file is missing.
bool GearsOnEightLayers(benchmark::State& state) {
  SetGlobDefaults(Glob);
  Glob.LogRing.Entries.resize(1);
  if (LoadFreshOutlines(state, "gear_N100000.txt", MainVars.DataStart, MainVars.DataEnd).empty()) return false;
  for (int layer = 2; layer <= 8; ++layer)
    for (Adr r : LoadBenchOutlines("gear_N100000.txt", MainVars.DataStart, MainVars.DataEnd)) SetRecLayer(r, uint8_t(layer));
  for (Adr r = MainVars.DataStart; r != 0; r = RecNext(r))
    if (RecLayer(r) == LayerOrig) SetRecLayer(r, 1);
  for (int layer = 1; layer <= 8; ++layer) Glob.TabLayer[layer].Show = true;
  InitPlineBuilder();
  return true;
}

std::string PlotPath() { return (std::filesystem::temp_directory_path() / "qm_bench_gears.plt").string(); }

void BM_HpglExportGears(benchmark::State& state) {
  if (!GearsOnEightLayers(state)) return;
  THpglOptions options;
  options.Pens = Glob.Dialogs.HpOutPens;
  for (auto _ : state) {
    TExportResult result;
    benchmark::DoNotOptimize(SaveHpgl(MainVars.DataStart, PlotPath(), options, result));
  }
}
BENCHMARK(BM_HpglExportGears)->Unit(benchmark::kMillisecond);

void BM_HpglReadGears(benchmark::State& state) {
  if (!GearsOnEightLayers(state)) return;
  THpglOptions options;
  options.Pens = Glob.Dialogs.HpOutPens;
  TExportResult result;
  SaveHpgl(MainVars.DataStart, PlotPath(), options, result);
  std::string bytes;
  ReadFileBytes(PlotPath(), bytes);
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  for (auto _ : state) {
    TImportReport report;
    Osy min, max;
    LoadHpglBytes(bytes, THpglScale{80, 80}, min, max, report);
    FreeList(MainVars.DataStart, MainVars.DataEnd);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_HpglReadGears)->Unit(benchmark::kMillisecond);

// G0..G3 moves, tool changes and comments, fixed seed.
std::string GeneratedProgram(int lines) {
  std::mt19937 random(1000000);
  std::uniform_real_distribution<double> at(0, 300);
  std::string text = "%\n(generated)\nG90 G17\n";
  char buf[160];
  for (int i = 0; i < lines; ++i) {
    const int kind = int(random() % 10);
    if (kind == 0) std::snprintf(buf, sizeof buf, "T%d M6 (tool change)\n", int(random() % 8) + 1);
    else if (kind == 1) std::snprintf(buf, sizeof buf, "G0 X%.3f Y%.3f Z5.000\n", at(random), at(random));
    else if (kind <= 3) std::snprintf(buf, sizeof buf, "G%d X%.3f Y%.3f I%.3f J%.3f F600 ; arc\n", 2 + kind % 2,
                                      at(random), at(random), at(random) - 150, at(random) - 150);
    else std::snprintf(buf, sizeof buf, "G1 X%.3f Y%.3f Z-0.500 F1200\n", at(random), at(random));
    text += buf;
  }
  return text;
}

void BM_NcImportMillionLines(benchmark::State& state) {
  SetGlobDefaults(Glob);
  Glob.LogRing.Entries.resize(1);
  ArenaReset();
  InitPlineBuilder();
  const std::string program = GeneratedProgram(1000000);
  for (auto _ : state) {
    TImportReport report;
    std::vector<std::string> errors;
    Osy min, max;
    ImportNcBytes(program, min, max, report, errors);
    state.PauseTiming();
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(program.size()));
}
BENCHMARK(BM_NcImportMillionLines)->Unit(benchmark::kMillisecond);

}  // namespace

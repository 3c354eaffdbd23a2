// Benchmarks of the clipboard: CLIPCOPY's text and CLIPPASTE's reading of gear_N100000.txt as one
// polyline, beside the drawing file's reader on the same records.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_outlines.h"
#include "document/kdf_reader.h"
#include "document/kdf_writer.h"
#include "model/editor/selection.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"

namespace {

// The gear selected in a fresh editor; false (the benchmark skipped) when its file is missing.
bool SelectedGear(benchmark::State& state) {
  SetGlobDefaults(Glob);
  Glob.LogRing.Entries.resize(1);
  if (LoadFreshOutlines(state, "gear_N100000.txt", MainVars.DataStart, MainVars.DataEnd).empty()) return false;
  InitPlineBuilder();
  SelectAll(MainVars.DataStart, MainVars.DataEnd);
  return true;
}

void BM_ClipCopyText(benchmark::State& state) {
  if (!SelectedGear(state)) return;
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = ClipboardRecordsText(Osy{10, 10});
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_ClipCopyText)->Unit(benchmark::kMillisecond);

// CLIPPASTE's reading: the text into the private list.
void BM_ClipPasteRead(benchmark::State& state) {
  if (!SelectedGear(state)) return;
  const std::string text = ClipboardRecordsText(Osy{10, 10});
  Adr start = 0, end = 0;
  for (auto _ : state) {
    FreeList(start, end);
    benchmark::DoNotOptimize(ReadClipboardObjects(text, start, end));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ClipPasteRead)->Unit(benchmark::kMillisecond);

// The drawing file's reader on the same records, the figure the paste is measured against.
void BM_KdfReadGear(benchmark::State& state) {
  if (!SelectedGear(state)) return;
  const std::string text = DrawingFileText(true, false);
  Adr start = 0, end = 0;
  for (auto _ : state) {
    FreeList(start, end);
    Osy max{-1000000, -1000000}, min{1000000, 1000000};
    benchmark::DoNotOptimize(ReadKdfObjects(text, start, end, max, min, false));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_KdfReadGear)->Unit(benchmark::kMillisecond);

}  // namespace

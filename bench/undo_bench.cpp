// Benchmarks of the undo ring on a drawing of a million segments: a snapshot, the memory the ring
// takes, and UNDO.
#include <benchmark/benchmark.h>

#include "model/editor/undo.h"
#include "model/records/pline_builder.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

constexpr int Plines = 10000;
constexpr int SegsPerPline = 100;  // 10,000 x 100 = 1,000,000 segments

// A fresh store holding 10,000 zigzag polylines of 100 segments, built with the builder.
void BuildDrawing() {
  ArenaReset();
  MainVars = TMainVars{};
  Glob.MaxUndo = 4;
  InitPlineBuilder();
  for (int p = 0; p < Plines; ++p) {
    PlineBegin(Osy{0, Extended(p)});
    for (int i = 1; i <= SegsPerPline; ++i) PlineSeg(Osy{Extended(i), Extended(p) + (i % 2) * 0.5L}, 0, Eps);
    PlineEnd(LayerOrig, MainVars.DataStart, MainVars.DataEnd);
  }
}

double Mebibytes(size_t bytes) {
  return double(bytes) / (1024.0 * 1024.0);
}

// Steady state of a full ring: each snapshot frees the oldest and copies the whole drawing.
// Counters: the drawing's size, and the arena with the drawing plus MaxUndo snapshots.
void BM_TakeSnapshot(benchmark::State& state) {
  BuildDrawing();
  const size_t drawing = ArenaBytesInUse();
  for (int i = 0; i < Glob.MaxUndo; ++i) TakeSnapshot("LINE");
  for (auto _ : state) benchmark::DoNotOptimize(TakeSnapshot("LINE"));
  state.counters["drawing_MiB"] = Mebibytes(drawing);
  state.counters["ring_MiB"] = Mebibytes(ArenaBytesInUse() - drawing);
  state.counters["MaxUndo"] = Glob.MaxUndo;
  state.SetItemsProcessed(state.iterations() * Plines * SegsPerPline);
}
BENCHMARK(BM_TakeSnapshot)->Unit(benchmark::kMillisecond);

// UNDO: the drawing freed and the snapshot's records made the drawing.
void BM_RestoreSnapshot(benchmark::State& state) {
  BuildDrawing();
  for (auto _ : state) {
    state.PauseTiming();
    TakeSnapshot("LINE");
    state.ResumeTiming();
    benchmark::DoNotOptimize(RestoreSnapshot());
  }
  state.SetItemsProcessed(state.iterations() * Plines * SegsPerPline);
}
BENCHMARK(BM_RestoreSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

// Benchmarks of polyline queries on the shared gear outlines of 1,000 to 100,000 vertices.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_outlines.h"
#include "model/entities/pline.h"
#include "model/pline_ops/loop_test.h"
#include "model/state/state.h"

namespace {

// A fresh store holding the gear of n vertices; its address, 0 when the file is missing.
Adr LoadGear(benchmark::State& state) {
  ArenaReset();
  MainVars = TMainVars{};
  Adr s = 0, e = 0;
  std::vector<Adr> loops = LoadBenchOutlines("gear_N" + std::to_string(state.range(0)) + ".txt", s, e);
  if (loops.size() != 1) {
    state.SkipWithError("gear outline not found");
    return 0;
  }
  state.SetComplexityN(state.range(0));
  return loops[0];
}

void BM_Length(benchmark::State& state) {
  Adr gear = LoadGear(state);
  for (auto _ : state) benchmark::DoNotOptimize(EnPline.Length(gear));
}
BENCHMARK(BM_Length)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_Envelope(benchmark::State& state) {
  Adr gear = LoadGear(state);
  for (auto _ : state) {
    Osy min, max;
    EnPline.Envelope(gear, min, max);
    benchmark::DoNotOptimize(max);
  }
}
BENCHMARK(BM_Envelope)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// FindDir runs on every polyline made or read, so its self-crossing test must stay near-linear.
void BM_FindDir(benchmark::State& state) {
  Adr gear = LoadGear(state);
  for (auto _ : state) benchmark::DoNotOptimize(EnPline.FindDir(gear));
  if (gear != 0 && RecExtra(gear) != ExtraClosed)
    state.SkipWithError("gear not found closed and counter-clockwise");
}
BENCHMARK(BM_FindDir)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The plain ordered scan FindDir would need without the sweep, for comparison (quadratic).
void BM_LoopTestScan(benchmark::State& state) {
  Adr gear = LoadGear(state);
  for (auto _ : state) benchmark::DoNotOptimize(LoopTestScan(gear).Count);
}
BENCHMARK(BM_LoopTestScan)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PointInside(benchmark::State& state) {
  Adr gear = LoadGear(state);
  EnPline.FindDir(gear);
  const Osy centre{0, 0}, nearRim{155, 3};
  for (auto _ : state) {
    benchmark::DoNotOptimize(EnPline.PointInside(gear, centre));
    benchmark::DoNotOptimize(EnPline.PointInside(gear, nearRim));
  }
  if (gear != 0 && !(EnPline.PointInside(gear, centre) && EnPline.PointInside(gear, nearRim)))
    state.SkipWithError("test points not found inside");
}
BENCHMARK(BM_PointInside)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

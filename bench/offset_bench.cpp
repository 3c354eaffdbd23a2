// Benchmarks of polyline offsets: the gears offset in and out, and pockets cleared by repeated offsets.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_outlines.h"
#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/state/state.h"

namespace {

// GenOffsetClose of the gear of range(0) vertices by range(1) / 100 mm, inward when range(2) is 1.
void BM_GenOffsetCloseGear(benchmark::State& state) {
  Adr s, e;
  std::vector<Adr> loops = LoadFreshOutlines(state, "gear_N" + std::to_string(state.range(0)) + ".txt", s, e);
  if (loops.size() != 1) return;
  Extended dist = Extended(state.range(1)) / 100;
  bool inside = state.range(2) == 1;
  Adr os = 0, oe = 0;
  int64_t pieces = 0;
  for (auto _ : state) {
    EnPline.GenOffsetClose(loops[0], dist, inside, true, os, oe, 1);
    pieces = 0;
    for (Adr r = os; r != 0; r = RecNext(r)) pieces++;
    FreeList(os, oe);
  }
  state.counters["loops"] = double(pieces);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GenOffsetCloseGear)
    ->ArgsProduct({{1000, 10000, 100000}, {150, 25}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// Repeated offsets with a 0.4 mm step until the boundaries give nothing: counter-clockwise loops
// offset inward, the clockwise islands outward.
void PocketSteps(benchmark::State& state, const std::string& name) {
  Adr s, e;
  std::vector<Adr> loops = LoadFreshOutlines(state, name, s, e);
  if (loops.empty()) return;
  std::vector<bool> island;
  for (Adr loop : loops) island.push_back(EnPline.FindDir(loop));
  int64_t steps = 0, offsets = 0;
  for (auto _ : state) {
    steps = offsets = 0;
    for (int k = 1;; k++) {
      bool boundaryLeft = false;
      for (size_t i = 0; i < loops.size(); i++) {
        Adr os = 0, oe = 0;
        EnPline.GenOffsetClose(loops[i], 0.4L * k, !island[i], true, os, oe, 1);
        for (Adr r = os; r != 0; r = RecNext(r)) offsets++;
        if (!island[i] && os != 0) boundaryLeft = true;
        FreeList(os, oe);
      }
      if (!boundaryLeft) break;
      steps++;
    }
  }
  state.counters["steps"] = double(steps);
  state.counters["loops"] = double(offsets);
}

void BM_PocketRect(benchmark::State& state) {
  PocketSteps(state, "pocket_rect.txt");
}
BENCHMARK(BM_PocketRect)->Unit(benchmark::kMillisecond);

void BM_PocketText(benchmark::State& state) {
  PocketSteps(state, "pocket_text.txt");
}
BENCHMARK(BM_PocketText)->Unit(benchmark::kMillisecond);

}  // namespace

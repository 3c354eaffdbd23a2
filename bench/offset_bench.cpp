// Benchmarks of polyline offsets: the gears offset in and out, and pockets cleared by repeated offsets.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_outlines.h"
#include "cam/pocket_paths.h"
#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/offset/pline_offset.h"
#include "model/offset_oracle.h"
#include "model/records/record_lists.h"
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

// The same offsets through the all-extended clean-up the tests hold the program to, measured in
// the same run.
void BM_GenOffsetCloseGearOracle(benchmark::State& state) {
  Adr s, e;
  std::vector<Adr> loops = LoadFreshOutlines(state, "gear_N" + std::to_string(state.range(0)) + ".txt", s, e);
  if (loops.size() != 1) return;
  Extended dist = Extended(state.range(1)) / 100;
  Adr os = 0, oe = 0;
  for (auto _ : state) {
    offset_oracle::GenOffsetClose(loops[0], dist, state.range(2) == 1, os, oe, 1);
    FreeList(os, oe);
  }
}
BENCHMARK(BM_GenOffsetCloseGearOracle)
    ->ArgsProduct({{10000, 100000}, {150, 25}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// Repeated offsets with a 0.4 mm step until the boundaries give nothing: counter-clockwise loops
// offset inward, the clockwise islands outward. offset is GenOffsetClose's program or oracle form.
template <class FOffset>
void PocketSteps(benchmark::State& state, const std::string& name, FOffset offset) {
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
        offset(loops[i], 0.4L * k, !island[i], os, oe);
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

void ProgramOffset(Adr src, Extended dist, bool inside, Adr& os, Adr& oe) {
  EnPline.GenOffsetClose(src, dist, inside, true, os, oe, 1);
}
void OracleOffset(Adr src, Extended dist, bool inside, Adr& os, Adr& oe) {
  offset_oracle::GenOffsetClose(src, dist, inside, os, oe, 1);
}

void BM_PocketRect(benchmark::State& state) {
  PocketSteps(state, "pocket_rect.txt", ProgramOffset);
}
BENCHMARK(BM_PocketRect)->Unit(benchmark::kMillisecond);

void BM_PocketText(benchmark::State& state) {
  PocketSteps(state, "pocket_text.txt", ProgramOffset);
}
BENCHMARK(BM_PocketText)->Unit(benchmark::kMillisecond);

void BM_PocketRectOracle(benchmark::State& state) {
  PocketSteps(state, "pocket_rect.txt", OracleOffset);
}
BENCHMARK(BM_PocketRectOracle)->Unit(benchmark::kMillisecond);

void BM_PocketTextOracle(benchmark::State& state) {
  PocketSteps(state, "pocket_text.txt", OracleOffset);
}
BENCHMARK(BM_PocketTextOracle)->Unit(benchmark::kMillisecond);

// Pockets by levels: each level offsets the previous level's regions, every one as a group (its
// outer loop inward, its islands outward, cut where they meet and rejoined), by 0.4 mm, until no
// outer loop remains.
void PocketLevels(benchmark::State& state, const std::string& name) {
  Adr s, e;
  std::vector<Adr> loops = LoadFreshOutlines(state, name, s, e);
  if (loops.empty()) return;
  for (Adr loop : loops) EnPline.FindDir(loop);
  int64_t levels = 0, offsets = 0;
  for (auto _ : state) {
    levels = offsets = 0;
    std::vector<std::vector<Adr>> regions = NestRegions(s);
    Adr prevStart = 0, prevEnd = 0;
    while (!regions.empty()) {
      Adr levelStart = 0, levelEnd = 0;
      for (const std::vector<Adr>& region : regions) RegionOffset(region, 0.4L, 1, levelStart, levelEnd);
      FreeList(prevStart, prevEnd);
      prevStart = levelStart;
      prevEnd = levelEnd;
      if (levelStart == 0) break;
      levels++;
      for (Adr r = levelStart; r != 0; r = RecNext(r)) offsets++;
      regions = NestRegions(levelStart);
    }
    FreeList(prevStart, prevEnd);
  }
  state.counters["levels"] = double(levels);
  state.counters["loops"] = double(offsets);
}

void BM_PocketRegionRect(benchmark::State& state) {
  PocketLevels(state, "pocket_rect.txt");
}
BENCHMARK(BM_PocketRegionRect)->Unit(benchmark::kMillisecond);

void BM_PocketRegionText(benchmark::State& state) {
  PocketLevels(state, "pocket_text.txt");
}
BENCHMARK(BM_PocketRegionText)->Unit(benchmark::kMillisecond);

}  // namespace
